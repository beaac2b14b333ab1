// The MarloSim program itself: console behaviour and the example job.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "engines/common/run_outputs.h"
#include "spill_job.h"
#include "tests/support/small_fs.h"

using namespace spilltest;

namespace {

std::string program() { return std::string(QUELDA_BIN_DIR) + "/MarloSim"; }

}  // namespace

TEST(SpillProgram, MissingJobFile) {
    JobDir d("missing");
    const std::string cmd = "cd '" + d.path("").string() + "' && '" + program() + "' '" + d.path("NOPE.P2D").string() +
                            "' 2> err.txt";
    EXPECT_EQ(std::system(cmd.c_str()), 0);
    // The stop line its callers know, then the job and the reason.
    EXPECT_EQ(d.lines("err.txt"), (std::vector<std::string>{"STOP Program Terminated - Specified Input File not found.",
                                                            "MarloSim: " + d.path("NOPE.P2D").string() +
                                                                ": No such file or directory"}));
    EXPECT_FALSE(d.exists("NOPE.OUT"));
    // No argument at all: the same line.
    const std::string cmd2 = "cd '" + d.path("").string() + "' && '" + program() + "' 2> err2.txt";
    EXPECT_EQ(std::system(cmd2.c_str()), 0);
    EXPECT_EQ(d.lines("err2.txt"), (std::vector<std::string>{"STOP Program Terminated - Specified Input File not found."}));
}

// A job named like one of the run's outputs is refused before anything is
// written or removed: the job stays byte for byte and no file appears.
TEST(SpillProgram, JobNamedLikeAnOutputIsRefused) {
    struct Case {
        const char* job;      // the job file, below the folder the program runs in
        const char* refused;  // the output named in the refusal, or "" when the job runs
    };
    const Case cases[] = {
        {"run/JOB.OUT", "run/JOB.OUT"},  // the report
        {"run/JOB.DHY", "run/JOB.DHY"},  // the hydrograph file
        {"run/JOB.DIS", "run/JOB.DIS"},  // the result file
        {"run/JOB.DG3", "run/JOB.DG3"},  // graph files of an earlier run are removed
        {"run/JOB.DWS", "run/JOB.DWS"},  // side files are emptied
        {"JOB.DG1", "JOB.DG1"},          // graph files are appended to in the current folder
        {"run/job.out", ""},             // another file than job.OUT: the job runs
    };
    const std::string text = quelda::testsupport::joinCrLf(fixture("base.p2d"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.job);
        JobDir d("refuse");
        fs::create_directories(d.path("run"));
        quelda::testsupport::writeFile(d.path(c.job), text);
        const std::string cmd = "cd '" + d.path("").string() + "' && '" + program() + "' '" +
                                d.path(c.job).string() + "' 2> err.txt";
        EXPECT_EQ(std::system(cmd.c_str()), 0);
        EXPECT_EQ(quelda::testsupport::readFile(d.path(c.job)), text);
        std::vector<std::string> files;
        for (const auto& e : fs::recursive_directory_iterator(d.path("")))
            files.push_back(fs::relative(e.path(), d.path("")).string());
        std::sort(files.begin(), files.end());
        if (*c.refused) {
            EXPECT_EQ(d.lines("err.txt"),
                      (std::vector<std::string>{"STOP Program Terminated - Input file name must differ from the "
                                                "output file " + d.path(c.refused).string() +
                                                "; input file not overwritten."}));
            std::vector<std::string> want = {c.job, "err.txt", "run"};
            std::sort(want.begin(), want.end());
            EXPECT_EQ(files, want);
        } else {
            EXPECT_TRUE(d.lines("err.txt").empty());
            EXPECT_TRUE(hasBlock(d.lines("run/job.OUT"), {" VOSK.....Computations Complete."}));
        }
    }
}

TEST(SpillProgram, ExampleJobRuns) {
    const fs::path example = fs::path(QUELDA_TEST_DATA).parent_path().parent_path() / "examples" / "Example-spillway" /
                             "EXAMPLE1_0.P2D";
    ASSERT_TRUE(fs::exists(example)) << example;
    JobDir d("example");
    fs::create_directories(d.path("run"));
    fs::copy_file(example, d.path("run/EXAMPLE1_0.P2D"));
    // Graph files of an earlier run beside the job are removed; the new ones
    // are written in the current directory.
    d.write("run/EXAMPLE1_0.DG1", {"old"});
    d.write("run/EXAMPLE1_0.DWS", {"old side file", "two lines"});
    const std::string cmd = "cd '" + d.path("").string() + "' && '" + program() + "' '" +
                            d.path("run/EXAMPLE1_0.P2D").string() + "' 2> err.txt";
    EXPECT_EQ(std::system(cmd.c_str()), 0);
    EXPECT_TRUE(d.lines("err.txt").empty());
    const auto out = d.lines("run/EXAMPLE1_0.OUT");
    EXPECT_TRUE(hasBlock(out, {" VOSK.....Computations Complete."}));
    for (const auto& l : out) EXPECT_EQ(l.find("***** Error"), std::string::npos) << l;
    EXPECT_FALSE(d.exists("run/EXAMPLE1_0.DG1"));
    EXPECT_TRUE(d.exists("EXAMPLE1_0.DG1"));
    EXPECT_TRUE(d.exists("EXAMPLE1_0.DG5"));
    EXPECT_EQ(d.lines("run/EXAMPLE1_0.DWS"), (std::vector<std::string>{"  "}));
    EXPECT_FALSE(d.exists("run/EXAMPLE1_0.DSP"));
    EXPECT_FALSE(d.lines("run/EXAMPLE1_0.DHY").empty());
}

TEST(SpillProgram, OutputsStartEmptyEachRun) {
    // A run that stops on an input error leaves no stale hydrograph or result file.
    JobDir d("stale");
    auto job = replaceLine(fixture("base.p2d"), "VOSK", {"VOSK      01/01/1999"});
    d.write("J.P2D", job);
    d.write("J.DIS", {"stale", "values"});
    d.write("J.DHY", {"stale"});
    EXPECT_EQ(d.run("J.P2D"), 0);
    EXPECT_TRUE(d.lines("J.DIS").empty());
    EXPECT_TRUE(d.lines("J.DHY").empty());
}

// A job whose tables would outgrow the memory limit ends before anything is
// allocated: the message on the error stream, status 1, the report opened
// and empty. The tables grow with the square of the longest material layer
// table: 2,000 rows in one (the screens write at most 34) need gigabytes.
TEST(SpillProgram, JobPastTheMemoryLimitEndsBeforeAllocating) {
    auto withRows = [](int rows) {
        std::vector<std::string> job;
        bool added = false;
        for (const std::string& l : fixture("base.p2d")) {
            job.push_back(l);
            if (added || l.rfind("ASCOORD", 0) != 0) continue;
            added = true;
            for (int k = 0; k < rows; ++k)
                job.push_back(rec("", {std::to_string(3 * k), "1000", std::to_string(3 * k + 1), "1000",
                                       std::to_string(3 * k + 2), "1000"}));
        }
        return job;
    };
    const std::string tables = "MarloSim: out of memory: the job's tables would take ";
    const std::string over1024 = " MB, more than the 1024 MB allowed (QUELDA_SPILL_MEMORY_MB).";
    struct Case {
        const char* what;
        const char* env;  // the variable's setting, or "" for none
        int rows;         // rows added to the first material layer table
        std::string args;  // after the job path
        std::vector<std::string> notes;  // lines before the last one
        std::string last;                // the last line (its start when `tail` is given)
        std::string tail;                // the last line's end
    };
    const std::vector<Case> cases = {
        {"the default limit", "", 2000, "", {}, tables, over1024},
        {"a limit of 1 MB: the records alone", "QUELDA_SPILL_MEMORY_MB=1", 5000, "", {},
         "MarloSim: out of memory: the job's records alone would take more than the 1 MB allowed "
         "(QUELDA_SPILL_MEMORY_MB).",
         ""},
        {"a limit of 2 MB: the tables", "QUELDA_SPILL_MEMORY_MB=2", 200, "", {}, tables,
         " MB, more than the 2 MB allowed (QUELDA_SPILL_MEMORY_MB)."},
        {"a value that is no whole number", "QUELDA_SPILL_MEMORY_MB=0", 2000, "",
         {"MarloSim: QUELDA_SPILL_MEMORY_MB=0 is not a whole number of at least 1; the limit stays 1024 MB."}, tables,
         over1024},
        {"a value too large to hold", "QUELDA_SPILL_MEMORY_MB=99999999999999999999", 2000, "",
         {"MarloSim: QUELDA_SPILL_MEMORY_MB=99999999999999999999 is too large (at most 8796093022207); the limit "
          "stays 1024 MB."},
         tables, over1024},
        {"one past the largest", "QUELDA_SPILL_MEMORY_MB=0008796093022208", 2000, "",
         {"MarloSim: QUELDA_SPILL_MEMORY_MB=0008796093022208 is too large (at most 8796093022207); the limit "
          "stays 1024 MB."},
         tables, over1024},
        // The option a run gives each engine: the variable is not read, and
        // the refusal names the option as what set the limit.
        {"the limit given after the job", "QUELDA_SPILL_MEMORY_MB=x", 200, " --memory-mb 2", {}, tables,
         " MB, more than the 2 MB allowed (--memory-mb)."},
        {"the limit given before the job", "QUELDA_SPILL_MEMORY_MB=4000", 200, " --memory-mb 3 BIG.P2D", {}, tables,
         " MB, more than the 3 MB allowed (--memory-mb)."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        JobDir d("memory");
        d.write("BIG.P2D", withRows(c.rows));
        d.write("BIG.OUT", {"an earlier report"});
        // The job path first, unless the arguments name it.
        const std::string job = c.args.ends_with("BIG.P2D") ? "" : " '" + d.path("BIG.P2D").string() + "'";
        const std::string cmd = "cd '" + d.path("").string() + "' && env -u QUELDA_SPILL_MEMORY_MB " + c.env + " '" +
                                program() + "'" + job + c.args + " 2> err.txt";
        const int status = std::system(cmd.c_str());
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 1);
        const auto err = d.lines("err.txt");
        ASSERT_EQ(err.size(), c.notes.size() + 1) << dump(err);
        for (std::size_t k = 0; k < c.notes.size(); ++k) EXPECT_EQ(err[k], c.notes[k]);
        const std::string& last = err.back();
        if (c.tail.empty()) {
            EXPECT_EQ(last, c.last);
        } else {
            ASSERT_TRUE(last.starts_with(c.last) && last.ends_with(c.tail)) << last;
            const std::string mb = last.substr(c.last.size(), last.size() - c.last.size() - c.tail.size());
            EXPECT_EQ(mb.find_first_not_of("0123456789"), std::string::npos) << mb;
        }
        // The report as far as it was written: opened, nothing in it yet.
        EXPECT_TRUE(d.exists("BIG.OUT"));
        EXPECT_TRUE(d.lines("BIG.OUT").empty());
    }
}

// An ordinary job needs far less than a megabyte: even the smallest limit
// leaves it running.
TEST(SpillProgram, OrdinaryJobFitsTheSmallestLimit) {
    JobDir d("memory_ok");
    d.write("J.P2D", fixture("base.p2d"));
    const std::string cmd = "cd '" + d.path("").string() + "' && QUELDA_SPILL_MEMORY_MB=1 '" + program() + "' '" +
                            d.path("J.P2D").string() + "' 2> err.txt";
    const int status = std::system(cmd.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_TRUE(d.lines("err.txt").empty());
    EXPECT_TRUE(hasBlock(d.lines("J.OUT"), {" VOSK.....Computations Complete."}));
}

namespace {

struct Ran {
    int status = -1;               // -1: ended by a signal
    std::vector<std::string> err;  // the standard error, by lines
};

// Runs the program from folder `dir` with `args` (already quoted), the
// memory variable unset; its standard error is read and not left there.
Ran runIn(const fs::path& dir, const std::string& args) {
    const fs::path errFile = dir.parent_path() / (dir.filename().string() + ".err");
    const std::string cmd = "cd '" + dir.string() + "' && env -u QUELDA_SPILL_MEMORY_MB '" + program() + "' " + args +
                            " 2> '" + errFile.string() + "'";
    const int rc = std::system(cmd.c_str());
    Ran r;
    r.status = WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
    r.err = quelda::testsupport::readLines(errFile);
    fs::remove(errFile);
    return r;
}

std::string shellArg(const fs::path& p) { return "'" + p.string() + "'"; }

// Every file below `dir` with its content, folders marked.
std::vector<std::pair<std::string, std::string>> snapshot(const fs::path& dir) {
    std::vector<std::pair<std::string, std::string>> files;
    for (const auto& e : fs::recursive_directory_iterator(dir))
        files.emplace_back(fs::relative(e.path(), dir).string(),
                           e.is_directory() ? "<folder>" : quelda::testsupport::readFile(e.path()));
    std::sort(files.begin(), files.end());
    return files;
}

const fs::path kExample = fs::path(QUELDA_TEST_DATA).parent_path().parent_path() / "examples" / "Example";

}  // namespace

// A spillway job as the deck saves it (its QUELDA link record, a placeholder
// hydrograph) is named after the deck: run as it stands, its report and
// result file would replace the dam report and the run summary. It is
// refused before anything is written, and the message names the job a run
// writes for it. In the project after a run, and copied anywhere else.
TEST(SpillProgram, SavedJobIsRefusedBeforeAnythingIsWritten) {
    struct Case {
        const char* what;
        bool project;       // in the project, beside the deck and its run's outputs
        const char* saved;  // the saved job's name
        const char* runJob;  // the job named as the one to run, below the folder
        const char* sample;  // its name for sample i
    };
    const Case cases[] = {
        {"the saved job in its project", true, "EXAMPLE.AS1", "EXAMPLE/EXAMPLE1_0.P2D", "EXAMPLE1_<i>.P2D"},
        {"a copy of it alone", false, "EXAMPLE.AS1", "EXAMPLE/EXAMPLE1_0.P2D", "EXAMPLE1_<i>.P2D"},
        {"a second spillway's job", true, "EXAMPLE.AS2", "EXAMPLE/EXAMPLE2_0.P2D", "EXAMPLE2_<i>.P2D"},
        {"a saved job under another name", false, "dam.job", "dam/dam1_0.P2D", "dam1_<i>.P2D"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        JobDir d("saved");
        const fs::path dir = d.path("");
        fs::copy_file(kExample / "EXAMPLE.AS1", dir / c.saved);
        if (c.project) {
            fs::copy_file(kExample / "EXAMPLE.QLC", dir / "EXAMPLE.QLC");
            fs::copy_file(kExample / "SUMMARY.IDE", dir / "SUMMARY.IDE");
            d.write("EXAMPLE.OUT", {"the dam report"});
            d.write("EXAMPLE.DIS", {"the dam run summary"});
            d.write("EXAMPLE.DG1", {"a graph file of the run"});
        }
        const auto before = snapshot(dir);
        const fs::path job = dir / c.saved;
        const Ran r = runIn(dir, shellArg(job));
        EXPECT_EQ(r.status, 1);
        const std::string stem = job.stem().string();
        EXPECT_EQ(r.err, (std::vector<std::string>{
                             "MarloSim: " + job.string() +
                                 " is a spillway job as the deck saves it: its QUELDA record links it to the dam run, "
                                 "and its hydrograph is a placeholder. Nothing was written.",
                             "MarloSim: run the deck (quelda_run " + (dir / (stem + ".QLC")).string() +
                                 "); the job to run is then the one the run writes, " + (dir / c.runJob).string() +
                                 " (" + c.sample + " for sample i).",
                         }));
        EXPECT_EQ(snapshot(dir), before);
    }
}

// A dam deck is not a spillway job: its first record is the deck's QUELDA
// record (never a saved job's link record, which follows GO,HYD). Refused
// as a deck, naming the engine that runs it, before anything is written; a
// folder given as the job is refused too (status 1, the reason alone).
TEST(SpillProgram, DamDeckAndFolderAreRefused) {
    JobDir d("deck");
    const fs::path dir = d.path("");
    fs::copy_file(fs::path(QUELDA_TEST_DATA) / "dam" / "HOOD.QLC", dir / "HOOD.QLC");
    fs::copy_file(kExample / "EXAMPLE.QLC", dir / "EXAMPLE.QLC");
    d.write("EXAMPLE.OUT", {"the dam report"});
    d.write("C.QLC", {"*         a comment first", "QUELDA    10/06/2022A dam", "ENDRUN"});
    fs::create_directory(dir / "F.P2D");
    const auto before = snapshot(dir);
    for (const char* name : {"HOOD.QLC", "EXAMPLE.QLC", "C.QLC"}) {
        SCOPED_TRACE(name);
        const std::string deck = (dir / name).string();
        const Ran r = runIn(dir, shellArg(deck));
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.err, (std::vector<std::string>{
                             "MarloSim: " + deck +
                                 " is a dam deck, not a spillway job: its first record is the deck's QUELDA record. "
                                 "Nothing was written.",
                             "MarloSim: the dam engine runs it (QueldaSim " + deck + "); quelda_run " + deck +
                                 " runs the deck and its spillway jobs."}));
        EXPECT_EQ(snapshot(dir), before);
    }
    for (const fs::path& folder : {dir / "F.P2D", dir / "F.P2D/"}) {
        const Ran r = runIn(dir, shellArg(folder));
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.err, (std::vector<std::string>{"MarloSim: " + folder.string() + " is a folder, not a job"}));
        EXPECT_EQ(snapshot(dir), before);
    }
}

// A job beside a deck of its name would write the deck run's report and
// summary (<name>.OUT, <name>.DIS): refused before anything is written. A
// job of a name of its own runs.
TEST(SpillProgram, JobBesideADeckOfItsNameIsRefused) {
    // The file beside the job J.P2D, or "" for none.
    for (const char* deck : {"J.QLC", "J.qlc", "j.QLC", ""}) {
        SCOPED_TRACE(deck);
        JobDir d("beside");
        const fs::path dir = d.path("");
        d.write("J.P2D", fixture("base.p2d"));
        d.write("J.OUT", {"the dam report"});
        d.write("J.DIS", {"the dam run summary"});
        if (*deck) d.write(deck, {"a deck"});
        const auto before = snapshot(dir);
        const Ran r = runIn(dir, shellArg(dir / "J.P2D"));
        // Another name than J.QLC in any case ("j.QLC") is another deck's.
        if (*deck && std::string(deck) != "j.QLC") {
            EXPECT_EQ(r.status, 1);
            EXPECT_EQ(r.err, (std::vector<std::string>{"MarloSim: " + (dir / "J").string() + ".OUT and " +
                                                       (dir / "J").string() + ".DIS belong to the run of the deck " +
                                                       (dir / deck).string() + "; the job " +
                                                       (dir / "J.P2D").string() +
                                                       " is not run and nothing was written. Give the job a name "
                                                       "of its own."}));
            EXPECT_EQ(snapshot(dir), before);
        } else {
            EXPECT_EQ(r.status, 0);
            EXPECT_TRUE(r.err.empty()) << dump(r.err);
            EXPECT_TRUE(hasBlock(d.lines("J.OUT"), {" VOSK.....Computations Complete."}));
        }
    }
}

// Every run leaves only its own outputs: the graph files of an earlier run
// in the current folder are replaced, not appended to, and a job without
// GRAPHICS leaves no earlier hydrograph or result file beside its report.
TEST(SpillProgram, EarlierOutputsAreReplacedOrRemoved) {
    const auto blocks = [](const std::vector<std::string>& lines) {
        return std::count_if(lines.begin(), lines.end(), [](const std::string& l) { return l.rfind("GRAPH ", 0) == 0; });
    };
    struct Case {
        const char* what;
        bool graphics;
        std::vector<const char*> graphFiles;  // written in the current folder
    };
    const Case cases[] = {
        {"with GRAPHICS", true, {"J.DG1", "J.DG4", "J.DG5", "J.DG6"}},
        {"without GRAPHICS", false, {"J.DG1", "J.DG4", "J.DG5", "J.DG6"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        JobDir d("earlier");
        fs::create_directories(d.path("run"));
        auto job = fixture("base.p2d");
        if (!c.graphics) job = replaceLine(job, "GRAPHICS", {});
        d.write("run/J.P2D", job);
        d.write("run/J.DHY", {"an earlier hydrograph file"});
        d.write("run/J.DIS", {"earlier result values"});
        for (int n = 1; n <= 6; ++n) d.write("J.DG" + std::to_string(n), {"GRAPH " + std::to_string(n) + " earlier"});
        // Twice: the second run finds the first one's graph files.
        for (int run = 1; run <= 2; ++run) {
            SCOPED_TRACE(run);
            const Ran r = runIn(d.path(""), shellArg(d.path("run/J.P2D")));
            EXPECT_EQ(r.status, 0) << dump(r.err);
            EXPECT_TRUE(hasBlock(d.lines("run/J.OUT"), {" VOSK.....Computations Complete."}));
            for (int n = 1; n <= 6; ++n) {
                const std::string name = "J.DG" + std::to_string(n);
                const bool written =
                    std::find(c.graphFiles.begin(), c.graphFiles.end(), name) != c.graphFiles.end();
                ASSERT_EQ(d.exists(name), written) << name;
                // One bottom width: one block in each file.
                if (written) {
                    EXPECT_EQ(blocks(d.lines(name)), 1) << name;
                }
                for (const auto& l : d.lines(name)) EXPECT_EQ(l.find("earlier"), std::string::npos) << name;
            }
            EXPECT_EQ(d.exists("run/J.DHY"), c.graphics);
            EXPECT_EQ(d.exists("run/J.DIS"), c.graphics);
            if (c.graphics) {
                EXPECT_NE(d.lines("run/J.DIS"), (std::vector<std::string>{"earlier result values"}));
            }
        }
    }
}

// A graph file that cannot be written stops the run with status 1: the
// report's open-error lines are followed by one naming the file and the
// reason, and the error stream names the file by its whole path.
TEST(SpillProgram, GraphFileThatCannotBeWrittenStopsTheRun) {
    JobDir d("graphfail");
    d.write("J.P2D", fixture("base.p2d"));
    // Folders in the place of the graph files (with a file each, so that no
    // removal takes them away): none can be opened for writing.
    for (int n = 1; n <= 6; ++n) {
        fs::create_directories(d.path("J.DG" + std::to_string(n)));
        d.write("J.DG" + std::to_string(n) + "/keep", {"x"});
    }
    const Ran r = runIn(d.path(""), shellArg(d.path("J.P2D")));
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, (std::vector<std::string>{"MarloSim: cannot write the graph file " + d.path("J.DG1").string() +
                                               ": Is a directory"}));
    const auto out = d.lines("J.OUT");
    ASSERT_GE(out.size(), 3u);
    EXPECT_EQ(out[out.size() - 3], "  ERROR IN OPENING FILE, UNIT =           18");
    EXPECT_EQ(out[out.size() - 2], "  GFileOpen Open file error, iostat =           21");
    EXPECT_EQ(out.back(), " ***** Error - Graph file J.DG1 cannot be written: Is a directory.  Run stopped.");
}

// A number that cannot be read names the job and its line on the error
// stream: runs of many samples share one console.
TEST(SpillProgram, UnreadableNumberNamesTheJobAndLine) {
    struct Case {
        const char* key;   // the record replaced
        std::string with;
        int line;          // its line in the job
        const char* what;  // the rest of the message
    };
    const Case cases[] = {
        {"POOLDATA", "POOLDATA  ELEV                                              10x0", 7,
         "unreadable number in columns 61-70 of POOLDATA record"},
        {"          2         10        0.5", "          2         1O        0.5       15        130       0.8", 26,
         "unreadable number in columns 21-30 of ASMATERIAL table record"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        JobDir d("field_line");
        d.write("J.P2D", replaceLine(fixture("base.p2d"), c.key, {c.with}));
        ASSERT_EQ(d.lines("J.P2D")[static_cast<std::size_t>(c.line - 1)], c.with);
        const Ran r = runIn(d.path(""), shellArg(d.path("J.P2D")));
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.err, (std::vector<std::string>{"MarloSim: " + d.path("J.P2D").string() + ", line " +
                                                   std::to_string(c.line) + ": " + c.what}));
    }
}

// Arguments the engine cannot take are usage errors: status 2, what was
// wrong and the usage on the error stream, nothing read or written (the
// earlier report and graph files stay as they were).
TEST(SpillProgram, UsageErrorsWriteNothing) {
    JobDir d("usage");
    const fs::path dir = d.path("");
    d.write("J.P2D", fixture("base.p2d"));
    d.write("J.OUT", {"an earlier report"});
    d.write("J.DG1", {"an earlier graph file"});
    const std::string job = (dir / "J.P2D").string();
    const std::string other = (dir / "K.P2D").string();
    const std::string range = ": a whole number of megabytes from 1 to 8796093022207";
    struct Case {
        std::vector<std::string> args;
        std::string why;
    };
    const std::vector<Case> cases = {
        {{job, "--bogus"}, "unknown option --bogus"},
        {{"--bogus", job}, "unknown option --bogus"},
        {{job, "--memory-mb=5"}, "unknown option --memory-mb=5"},
        {{job, "--memory-mb"}, "--memory-mb without its value"},
        {{job, "--memory-mb", "2.5"}, "--memory-mb 2.5" + range},
        {{job, "--memory-mb", "0"}, "--memory-mb 0" + range},
        {{job, "--memory-mb", "-5"}, "--memory-mb -5" + range},
        {{job, "--memory-mb", ""}, "--memory-mb " + range},
        {{job, "--memory-mb", "8796093022208"}, "--memory-mb 8796093022208" + range},
        {{job, "--memory-mb", "5", "--memory-mb", "6"}, "--memory-mb given twice"},
        {{job, other}, "one job only: " + other},
        {{job, job}, "one job only: " + job},
        {{"--memory-mb", "5"}, "no job given"},
    };
    const auto before = snapshot(dir);
    for (const Case& c : cases) {
        std::string args;
        for (const std::string& a : c.args) args += " " + shellArg(a);
        SCOPED_TRACE(args);
        const Ran r = runIn(dir, args);
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.err, (std::vector<std::string>{"MarloSim: " + c.why, "usage: MarloSim <job> [--memory-mb <N>]"}));
        EXPECT_EQ(snapshot(dir), before);
    }
}

// A run ended by SIGINT or SIGTERM removes the graph files it wrote in the
// current directory and ends with the signal: half a run's graphs are never
// left to be read as a run's. The report is a pipe that the test stops
// reading once the graph files of the geometry set-up are written, so that
// the engine waits, in the middle of its run, for the signal.
TEST(SpillProgram, SignalRemovesTheGraphFilesOfTheRun) {
    for (const int sig : {SIGINT, SIGTERM}) {
        SCOPED_TRACE(sig);
        JobDir d("signal");
        const fs::path dir = d.path("");
        fs::create_directories(dir / "run");
        // Five bottom widths: far more report after the set-up than the pipe holds.
        d.write("run/J.P2D", replaceLine(fixture("base.p2d"), "BTMWIDTH",
                                         {rec("BTMWIDTH", {"FEET", "100", "80", "60", "40", "20"})}));
        const std::string report = (dir / "run" / "J.OUT").string();
        ASSERT_EQ(::mkfifo(report.c_str(), 0600), 0);
        const int fd = ::open(report.c_str(), O_RDONLY | O_NONBLOCK);
        ASSERT_GE(fd, 0);
        ::fcntl(fd, F_SETPIPE_SZ, 4096);
        const std::string exe = program();
        const std::string job = (dir / "run" / "J.P2D").string();
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            if (::chdir(dir.c_str()) == 0) ::execl(exe.c_str(), exe.c_str(), job.c_str(), static_cast<char*>(nullptr));
            ::_exit(127);
        }
        // The report up to the hydrograph lines, written after the set-up;
        // nothing to read yet while the engine has not opened or filled it.
        std::string text;
        char buf[512];
        int status = 0;
        bool ended = false;
        while (text.find(" VOSK Hydrograph provided.") == std::string::npos) {
            const ssize_t n = ::read(fd, buf, sizeof buf);
            if (n > 0) {
                text.append(buf, static_cast<std::size_t>(n));
                continue;
            }
            if (::waitpid(pid, &status, WNOHANG) == pid) {
                ended = true;
                break;
            }
            // Wait for the engine's next lines (or, now and then, to look
            // whether it ended).
            pollfd ready{fd, POLLIN, 0};
            ::poll(&ready, 1, 100);
        }
        ASSERT_FALSE(ended) << "the engine ended before its report reached the hydrograph: " << status;
        EXPECT_TRUE(d.exists("J.DG1"));
        EXPECT_TRUE(d.exists("J.DG5"));
        ::kill(pid, sig);
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        ::close(fd);
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == sig) << status;
        for (int n = 1; n <= 6; ++n) EXPECT_FALSE(d.exists("J.DG" + std::to_string(n))) << n;
    }
}

// A run ended by a signal leaves no hydrograph or result file (half a
// hydrograph, an empty result file), and its report ends with the line
// saying it was interrupted, where the report stops. The hydrograph file is
// a pipe the test never reads: the engine, writing a hydrograph far longer
// than the pipe holds, waits in the middle of its run for the signal.
namespace {

// The base job with a hydrograph of 1500 values: far more than a pipe holds.
std::vector<std::string> longFloodJob() {
    std::vector<std::string> hyd = {"HYD                           Long flood", "                    0.5       1.0"};
    for (int row = 0; row < 300; ++row) {
        std::vector<std::string> values;
        for (int k = 0; k < 5; ++k) {
            const int j = row * 5 + k;
            values.push_back(std::to_string(j < 750 ? j : 1500 - j) + ".0");
        }
        hyd.push_back(rec("", {"", values[0], values[1], values[2], values[3], values[4]}));
    }
    hyd.push_back("ENDTABLE");
    std::vector<std::string> job = fixture("base.p2d");
    const auto from = std::find_if(job.begin(), job.end(), [](const std::string& l) { return l.rfind("HYD", 0) == 0; });
    const auto to = std::find_if(from, job.end(), [](const std::string& l) { return l.rfind("ENDTABLE", 0) == 0; });
    EXPECT_NE(to, job.end());
    if (to == job.end()) return job;
    job.erase(from, to + 1);
    job.insert(job.begin() + 1, hyd.begin(), hyd.end());
    return job;
}

}  // namespace

// The engine started in `d` on a long job whose hydrograph file is a pipe
// (read end `fd`, a small buffer), with SIGHUP ignored first where asked;
// back once the hydrograph has begun: the run is under way (its handlers
// set), and cannot end while the rest of it waits for the pipe.
struct PipedRun {
    pid_t pid = -1;
    int fd = -1;
};
PipedRun StartOnAPipe(JobDir& d, bool hangupIgnored) {
    PipedRun run;
    const fs::path dir = d.path("");
    d.write("LONG.P2D", longFloodJob());
    const std::string hydrograph = (dir / "LONG.DHY").string();
    EXPECT_EQ(::mkfifo(hydrograph.c_str(), 0600), 0);
    run.fd = ::open(hydrograph.c_str(), O_RDONLY | O_NONBLOCK);
    EXPECT_GE(run.fd, 0);
    ::fcntl(run.fd, F_SETPIPE_SZ, 4096);
    const std::string exe = program();
    const std::string path = (dir / "LONG.P2D").string();
    run.pid = ::fork();
    EXPECT_GE(run.pid, 0);
    if (run.pid == 0) {
        if (hangupIgnored) ::signal(SIGHUP, SIG_IGN);
        if (::chdir(dir.c_str()) == 0) ::execl(exe.c_str(), exe.c_str(), path.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    int status = 0;
    for (;;) {
        pollfd ready{run.fd, POLLIN, 0};
        if (::poll(&ready, 1, 100) > 0 && (ready.revents & POLLIN)) break;
        if (::waitpid(run.pid, &status, WNOHANG) == run.pid) {
            ADD_FAILURE() << "the engine ended before it wrote its hydrograph: " << status;
            run.pid = -1;
            break;
        }
    }
    return run;
}

TEST(SpillProgram, InterruptedRunSaysSoAndLeavesNoHydrographOrResults) {
    for (const int sig : {SIGINT, SIGTERM, SIGHUP}) {
        SCOPED_TRACE(sig);
        JobDir d("interrupted");
        d.write("LONG.DIS", {"an earlier run's results"});
        const auto [pid, fd] = StartOnAPipe(d, false);
        ASSERT_GT(pid, 0);
        int status = 0;
        ::kill(pid, sig);
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        ::close(fd);
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == sig) << status;
        EXPECT_FALSE(d.exists("LONG.DHY"));
        EXPECT_FALSE(d.exists("LONG.DIS"));
        for (int n = 1; n <= 6; ++n) EXPECT_FALSE(d.exists("LONG.DG" + std::to_string(n))) << n;
        const std::string name = sig == SIGINT ? "SIGINT" : sig == SIGTERM ? "SIGTERM" : "SIGHUP";
        const std::vector<std::string> report = d.lines("LONG.OUT");
        ASSERT_GE(report.size(), 3u);
        EXPECT_EQ(std::vector<std::string>(report.end() - 3, report.end()),
                  (std::vector<std::string>{"", " ***** Error - The run was interrupted by " + name +
                                                    ": this report is cut short, and no hydrograph",
                                            "               or result file (.DHY, .DIS) is left."}));
    }
}

// Input the engine cannot compute with ends in an error of its own, never
// in "Computations Complete" over an empty result file or negative times: a
// bottom width list without a width above 0, a hydrograph time increment of
// 0 or below, a valley floor at the crest (the profile it cuts away is not
// a profile that was never given).
TEST(SpillProgram, InputTheEngineCannotComputeWithIsAnError) {
    const std::string stepLine = "                    0.5       1.0";
    const std::vector<std::string> noWidth = {" ***** Error - No bottom width above 0 on the BTMWIDTH record: the",
                                              "                   spillway has no flow section to analyse."};
    struct Case {
        const char* name;
        std::string prefix;                   // the line replaced
        std::vector<std::string> with;        // by these
        std::vector<std::string> message;     // the error, as the report holds it after a blank line
    };
    const std::vector<Case> cases = {
        {"bottom width 0", "BTMWIDTH", {"BTMWIDTH  FEET      0"}, noWidth},
        {"bottom width -10", "BTMWIDTH", {"BTMWIDTH  FEET      -10"}, noWidth},
        {"no BTMWIDTH record", "BTMWIDTH", {}, noWidth},
        {"time increment -0.25", stepLine, {rec("", {"", "-0.25", "1.0"})},
         {" ***** Error - Hydrograph time increment of  -0.250 hours is not above 0:",
          "                   times and durations cannot be computed."}},
        {"time increment 0", stepLine, {rec("", {"", "0", "1.0"})},
         {" ***** Error - Hydrograph time increment of   0.000 hours is not above 0:",
          "                   times and durations cannot be computed."}},
        {"valley floor at the crest, 0.17 cfs", stepLine,
         {stepLine, rec("", {"", "0.0", "0.17", "0.0"})},
         {" ***** Error(111) - Integrity Analysis terminated.", "",
          "                    Auxiliary spillway crest at or below valley floor."}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> job = replaceLine(fixture("base.p2d"), c.prefix, c.with);
        if (std::string(c.name).starts_with("valley")) {
            // Only the 0.17 cfs row: the two rows of flows that followed go.
            const auto at = std::find(job.begin(), job.end(), stepLine);
            job.erase(at + 2, at + 4);
            job = replaceLine(job, "POOLDATA", {rec("POOLDATA", {"ELEV", "", "", "", "", "1048.0"})});
        }
        JobDir d("cannot");
        spill::SpillState st;
        const auto report = d.runJob(job, st);
        EXPECT_TRUE(hasMessage(report, c.message)) << dump(report);
        EXPECT_FALSE(hasBlock(report, {" VOSK.....Computations Complete."}));
        EXPECT_TRUE(d.lines("J.DIS").empty());
        EXPECT_EQ(st.var.nerr, 1);
    }
}

// A run started with SIGHUP ignored (nohup) keeps it ignored: a hang-up of
// the terminal in the middle of the run, while the engine waits on its
// hydrograph file (a pipe), leaves it running to its end, its report whole.
TEST(SpillProgram, ARunStartedWithHangupIgnoredOutlivesTheHangup) {
    JobDir d("nohup");
    const auto [pid, fd] = StartOnAPipe(d, true);
    ASSERT_GT(pid, 0);
    int status = 0;
    std::string written;
    char buf[4096];
    ::kill(pid, SIGHUP);
    // The whole hydrograph, up to the engine's close of the pipe.
    for (;;) {
        pollfd ready{fd, POLLIN, 0};
        ::poll(&ready, 1, 100);
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n > 0) {
            written.append(buf, static_cast<std::size_t>(n));
            continue;
        }
        if (n == 0 && (ready.revents & POLLHUP)) break;
    }
    ::close(fd);
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    const std::vector<std::string> report = d.lines("LONG.OUT");
    EXPECT_TRUE(hasBlock(report, {" VOSK.....Computations Complete."})) << dump(report);
    for (const std::string& line : report) EXPECT_EQ(line.find("interrupted"), std::string::npos) << line;
    // Far more than the pipe held when the hang-up came: the run went on.
    EXPECT_GT(written.size(), 16384u);
}

// An earlier output the run removes but cannot (another file mounted over
// it) stops the run before its report is opened: the earlier report stays
// as it was, never emptied; the file and the reason are named, status 1.
// Every output an earlier run leaves that a run removes first: the graph
// files, and the hydrograph and result files of a job without GRAPHICS (the
// report is replaced, the two side files rewritten).
TEST(SpillOutputs, AnEarlierOutputThatCannotBeRemovedLeavesTheEarlierReport) {
    std::vector<std::string> job = fixture("base.p2d");
    job.erase(std::remove_if(job.begin(), job.end(), [](const std::string& l) { return l.rfind("GRAPH", 0) == 0; }),
              job.end());
    for (const std::string_view ext : quelda::engine::kSpillwayEngineOutputs) {
        if (ext == "OUT" || ext == "DWS" || ext == "DSP") continue;
        SCOPED_TRACE(std::string(ext));
        JobDir d("pinned");
        d.write("J.P2D", job);
        d.write("J.OUT", {"the earlier report"});
        const fs::path earlier = d.path("J." + std::string(ext));
        const quelda::testsupport::PinnedFile pinned(earlier, "an earlier run's\r\n");
        if (!pinned.mounted()) GTEST_SKIP() << "cannot mount over a file: " << pinned.why();
        const Ran r = runIn(d.path(""), shellArg(d.path("J.P2D")));
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.err, (std::vector<std::string>{"MarloSim: cannot remove the earlier " + earlier.string() +
                                                   ": Device or resource busy"}));
        EXPECT_EQ(d.lines("J.OUT"), (std::vector<std::string>{"the earlier report"}));
    }
}

// The example job on a small file system that fills up at every point of
// its writing, a page at a time: the run either goes through with the
// hydrograph and result files a run with room writes, or fails (status 1)
// naming the full disk, and then leaves neither file, never one cut short
// or empty (the files are written as the run goes, and removed when it
// fails, as when it is interrupted).
TEST(SpillOutputs, AFullDiskLeavesNoHydrographOrResultFileCutShort) {
    const fs::path example = fs::path(QUELDA_TEST_DATA).parent_path().parent_path() / "examples" / "Example-spillway" /
                             "EXAMPLE1_0.P2D";
    JobDir reference("fullref");
    fs::copy_file(example, reference.path("J.P2D"));
    ASSERT_EQ(runIn(reference.path(""), shellArg(reference.path("J.P2D"))).status, 0);
    const std::string dhy = quelda::testsupport::readFile(reference.path("J.DHY"));
    const std::string dis = quelda::testsupport::readFile(reference.path("J.DIS"));
    ASSERT_FALSE(dhy.empty());
    ASSERT_FALSE(dis.empty());
    // In pages, with room for a temporary beside the file it replaces.
    std::size_t total = 0;
    for (const auto& e : fs::directory_iterator(reference.path(""))) total += (fs::file_size(e.path()) / 4096 + 2) * 4096;
    int failed = 0, passed = 0;
    for (std::size_t room = 0; room <= total; room += 4096) {
        SCOPED_TRACE("room " + std::to_string(room));
        JobDir d("full");
        const quelda::testsupport::SmallFileSystem small(d.path("small"), static_cast<unsigned>(total / 1024 + 256));
        QUELDA_SMALL_FS_OR_SKIP(small);
        fs::copy_file(example, small.path() / "J.P2D");
        small.fill(room);
        const Ran r = runIn(small.path(), shellArg(small.path() / "J.P2D"));
        const bool dhyThere = fs::exists(small.path() / "J.DHY"), disThere = fs::exists(small.path() / "J.DIS");
        if (r.status == 0) {
            ASSERT_TRUE(dhyThere && disThere);
            EXPECT_EQ(quelda::testsupport::readFile(small.path() / "J.DHY"), dhy);
            EXPECT_EQ(quelda::testsupport::readFile(small.path() / "J.DIS"), dis);
            ++passed;
            continue;
        }
        ++failed;
        EXPECT_EQ(r.status, 1);
        ASSERT_FALSE(r.err.empty());
        EXPECT_NE(r.err.back().find("No space left on device"), std::string::npos) << r.err.back();
        EXPECT_FALSE(dhyThere);
        EXPECT_FALSE(disThere);
    }
    EXPECT_GT(failed, 0) << "the disk filled up";
    EXPECT_GT(passed, 0) << "with room the run goes through";
}
