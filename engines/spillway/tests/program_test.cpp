// The MarloSim program itself: console behaviour and the example job.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include <sys/wait.h>

#include "spill_job.h"

using namespace spilltest;

namespace {

std::string program() { return std::string(QUELDA_BIN_DIR) + "/MarloSim"; }

}  // namespace

TEST(SpillProgram, MissingJobFile) {
    JobDir d("missing");
    const std::string cmd = "cd '" + d.path("").string() + "' && '" + program() + "' '" + d.path("NOPE.P2D").string() +
                            "' 2> err.txt";
    EXPECT_EQ(std::system(cmd.c_str()), 0);
    EXPECT_EQ(d.lines("err.txt"), (std::vector<std::string>{"STOP Program Terminated - Specified Input File not found."}));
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
        // The option a run gives each engine: the variable is not read.
        {"the limit given after the job", "QUELDA_SPILL_MEMORY_MB=x", 200, " --memory-mb 2", {}, tables,
         " MB, more than the 2 MB allowed (QUELDA_SPILL_MEMORY_MB)."},
        {"a bad limit given after the job", "", 2000, " --memory-mb 2.5",
         {"MarloSim: --memory-mb 2.5 is not a whole number of at least 1; the limit stays 1024 MB."}, tables,
         over1024},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        JobDir d("memory");
        d.write("BIG.P2D", withRows(c.rows));
        d.write("BIG.OUT", {"an earlier report"});
        const std::string cmd = "cd '" + d.path("").string() + "' && env -u QUELDA_SPILL_MEMORY_MB " + c.env + " '" +
                                program() + "' '" + d.path("BIG.P2D").string() + "'" + c.args + " 2> err.txt";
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
