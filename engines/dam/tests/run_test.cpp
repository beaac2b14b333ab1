// The run driver: command line, output names, reader results in the report,
// banner and echo.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>

#include "deck_helpers.h"
#include "engines/common/record_word.h"
#include "engines/common/run_outputs.h"
#include "tests/support/small_fs.h"

using namespace damdeck;
namespace fs = std::filesystem;

namespace {

RunResult runArgs(int argc, const char* const* argv) {
    std::ostringstream out, err;
    RunResult r;
    r.status = quelda::dam::runProgram(argc, argv, out, err);
    r.out = out.str();
    r.err = err.str();
    return r;
}

std::vector<std::string> replaceRec(std::vector<std::string> d, const std::string& word, const std::string& rec) {
    for (auto& l : d)
        if (l.rfind(word, 0) == 0) l = rec;
    return d;
}

}  // namespace

TEST(DamCommandLine, Failures) {
    RunResult none = runArgs(0, nullptr);
    EXPECT_EQ(none.status, 0);
    EXPECT_EQ(none.out, " Fatal Error--file name not given on command line.\n\n Execution terminated.\n\n");
    EXPECT_EQ(none.err, "STOP Program Terminated\n");

    TempDir dir;
    std::string missing = (dir.path / "nothere.QLC").string();
    const char* a1[] = {missing.c_str()};
    RunResult gone = runArgs(1, a1);
    EXPECT_EQ(gone.status, 0);
    EXPECT_NE(gone.out.find("\n Fatal Error--file name given does not exist.\n\n Execution terminated.\n\n"),
              std::string::npos);
    EXPECT_EQ(gone.err, "STOP Program Terminated\n");
    EXPECT_FALSE(fs::exists(dir.path / "nothere.OUT"));
}

// A deck that is there but cannot be read, or a report that cannot be
// written, is said as such, naming the file and the reason: the stop text
// of a missing deck is kept for the deck that is not there. A report that
// cannot be written is a failure of the run (status 1); the inputs are
// errors of the input (status 0, as every diagnosed input error). A folder
// given as the deck is a failure of the call: status 1, the reason alone on
// the error stream.
TEST(DamCommandLine, FilesThatCannotBeUsedAreNamed) {
    TempDir dir;
    fs::create_directory(dir.path / "FOLDER.QLC");
    dir.write("BLOCKED.QLC", joinCrLf(baseDeck()));
    // A folder where the report would be: it cannot be opened for writing.
    fs::create_directory(dir.path / "BLOCKED.OUT");
    struct Case {
        std::string arg;
        int status;
        std::string first;  // the first console line
        std::string stop;   // the Fatal Error line
    };
    const std::string folder = (dir.path / "FOLDER.QLC").string();
    const std::string blocked = (dir.path / "BLOCKED.QLC").string();
    const std::string missing = (dir.path / "NONE.QLC").string();
    const Case cases[] = {
        {missing, 0, " " + missing + ": No such file or directory", " Fatal Error--file name given does not exist."},
        {(dir.path / "NONE" / "X.QLC").string(), 0,
         " " + (dir.path / "NONE" / "X.QLC").string() + ": No such file or directory",
         " Fatal Error--file name given does not exist."},
        {blocked, 1, " " + (dir.path / "BLOCKED.OUT").string() + ": Is a directory",
         " Fatal Error--the report cannot be written."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arg);
        const char* argv[] = {c.arg.c_str()};
        RunResult r = runArgs(1, argv);
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(r.out, c.first + "\n" + c.stop + "\n\n Execution terminated.\n\n");
        EXPECT_EQ(r.err, "STOP Program Terminated\n");
    }
    for (const std::string& arg : {folder, folder + "/"}) {
        const char* argv[] = {arg.c_str()};
        RunResult r = runArgs(1, argv);
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err, "QueldaSim: " + arg + " is a folder, not a deck\n");
    }
    EXPECT_FALSE(fs::exists(dir.path / "FOLDER.OUT"));
    EXPECT_TRUE(fs::is_directory(dir.path / "BLOCKED.OUT"));
}

// A spillway job is not the dam engine's to run: its report would replace
// the one of the run it belongs to (the dam report beside a saved job, the
// job's own report in a run folder). The first record decides where it
// tells: a deck begins with QUELDA (the decks a run derives, <deck>.P2D, and
// those Convert All writes, .P2C, too), a job with its VOSK header; a file
// that begins with neither is a job by a saved job's name (.AS1-.AS3).
// Refused: status 1, the reason on the error stream, nothing written or
// removed.

// The dam engine's refusal of a spillway job, naming the report it leaves.
static std::string JobRefusal(const std::string& arg, const std::string& why, const fs::path& report) {
    return "QueldaSim: " + arg + " is a spillway job, not a deck (" + why +
           "); the dam engine runs decks. Nothing was written: " + report.string() +
           ", the report it would have replaced, is left as it was.\n";
}

TEST(DamCommandLine, SpillwayJobIsRefusedBeforeAnythingIsWritten) {
    const std::string job = "VOSK      10/06/20221         RIGHT AUX";
    const std::vector<std::string> deck = baseDeck();
    std::vector<std::string> commented = {"*         a job", job};
    std::vector<std::string> noHeader = {"HYD       9         1         C", "ENDRUN"};
    struct Case {
        std::string name;
        std::vector<std::string> text;
        std::string why;  // empty: a deck, run as such
    };
    const std::string byHeader = "its first record is the spillway job's header VOSK";
    const Case cases[] = {
        {"EXAMPLE.AS1", {job, "ENDRUN"}, byHeader},
        {"EXAMPLE1_0.P2D", {job, "ENDRUN"}, byHeader},
        {"a.P2C", {job, "ENDRUN"}, byHeader},
        {"J.QLC", commented, byHeader},
        {"EXAMPLE.as2", noHeader, "its name ends in .as2, the name of a saved spillway job"},
        {"EXAMPLE.AS3", noHeader, "its name ends in .AS3, the name of a saved spillway job"},
        {"DERIVED.P2D", deck, ""},
        {"DERIVED48.P2D", deck, ""},
        {"NEWP.P2C", deck, ""},
        {"ODD.AS1", deck, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const auto input = dir.write(c.name, joinCrLf(c.text));
        const fs::path report = fs::path(input).replace_extension(".OUT");
        const fs::path headcut = fs::path(input).replace_extension(".HCT");
        dir.write(report.filename().string(), "another run's report\r\n");
        dir.write(headcut.filename().string(), "another run's headcut file\r\n");
        const std::string arg = input.string();
        const char* argv[] = {arg.c_str()};
        RunResult r = runArgs(1, argv);
        if (c.why.empty()) {
            EXPECT_EQ(r.status, 0);
            EXPECT_EQ(r.err, "");
            const auto lines = readLines(report);
            ASSERT_FALSE(lines.empty());
            EXPECT_EQ(lines.back(), "End of Run");
            continue;
        }
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err, JobRefusal(arg, c.why, report));
        EXPECT_EQ(readFile(report), "another run's report\r\n");
        EXPECT_EQ(readFile(headcut), "another run's headcut file\r\n");
        EXPECT_EQ(readFile(input), joinCrLf(c.text));
    }
}

// A job whose VOSK header is missing is still a job (the spillway engine
// computes it): records only the spillway engine reads, before the ENDRUN
// that would end a deck, make it one, whichever of them it is. Refused like
// a job with its header: nothing written or removed.
TEST(DamCommandLine, SpillwayJobWithoutItsHeaderIsKnownByItsRecords) {
    struct Case {
        std::string name;
        std::vector<std::string> text;
        std::string why;  // empty: read as a deck
    };
    std::vector<Case> cases;
    // The example's job without its VOSK line.
    {
        const auto lines = readLines(fs::path(QUELDA_SOURCE_DIR) / "examples" / "Example-spillway" / "EXAMPLE1_0.P2D");
        ASSERT_EQ(lines.front().rfind("VOSK", 0), 0u);
        std::vector<std::string> job(lines.begin() + 1, lines.end());
        std::size_t pool = 0;
        while (pool < job.size() && job[pool].rfind("POOLDATA", 0) != 0) ++pool;
        ASSERT_LT(pool, job.size());
        cases.push_back({"J.P2D", job,
                         "it has no VOSK header, but its record POOLDATA on line " + std::to_string(pool + 1) +
                             " is a spillway job's, which the dam engine does not read"});
    }
    // Every record the spillway engine reads and the dam engine does not.
    const std::string hyd = "HYD       9                   C";
    int words = 0;
    for (const auto& w : quelda::engine::kSpillwayRecordWords) {
        const std::string record = std::string(w.word) + std::string(10 - std::string(w.word).size(), ' ') + "1";
        if (std::string(w.word).empty() || quelda::engine::DamRecordIndex(record) != 0) continue;
        ++words;
        cases.push_back({std::string("W") + std::to_string(words) + ".P2D", {"*  no header", hyd, record, "ENDRUN"},
                         "it has no VOSK header, but its record " + std::string(w.word) +
                             " on line 3 is a spillway job's, which the dam engine does not read"});
    }
    EXPECT_GE(words, 18);
    // After the ENDRUN that ends a deck, such a record is no deck's reading,
    // and records both engines read make no job.
    cases.push_back({"AFTER.QLC", {hyd, "ENDRUN", "GO,HYD", "ENDJOB"}, ""});
    cases.push_back({"SHARED.QLC", {hyd, "ASSURFACE", "ENDTABLE", "ENDRUN"}, ""});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const auto input = dir.write(c.name, joinCrLf(c.text));
        const fs::path report = fs::path(input).replace_extension(".OUT");
        dir.write(report.filename().string(), "the spillway engine's report\r\n");
        const std::string arg = input.string();
        const char* argv[] = {arg.c_str()};
        RunResult r = runArgs(1, argv);
        if (c.why.empty()) {
            EXPECT_EQ(r.status, 0);
            EXPECT_EQ(r.err, "");
            EXPECT_NE(readFile(report), "the spillway engine's report\r\n");
            continue;
        }
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err, JobRefusal(arg, c.why, report));
        EXPECT_EQ(readFile(report), "the spillway engine's report\r\n");
        EXPECT_EQ(readFile(input), joinCrLf(c.text));
    }
}

// The side files of an earlier run go whatever the letter case of their
// names, as the graphs find them (DamRunFile): a breach run's DAM.BRE saved
// as DAM.bre must not be drawn as this run's. A name whose stem is in
// another case is another deck's while that deck is there.
TEST(DamCommandLine, EarlierSideFilesGoInAnyLetterCase) {
    struct Case {
        std::string deck;
        std::vector<std::string> others;  // decks beside it
        std::vector<std::string> earlier;
        std::vector<std::string> kept;  // of `earlier`
    };
    const Case cases[] = {
        {"DAM.QLC", {}, {"DAM.HCT", "DAM.bre", "dam.hct", "Dam.Bri", "DAM.BRE", "dAm.BrE"}, {}},
        {"dam.qlc", {}, {"DAM.HCT", "dam.BRE", "dam.bri"}, {}},
        {"flood.2024.QLC", {}, {"FLOOD.2024.hct", "flood.2024.bre"}, {}},
        // The deck dam.QLC (its extension in any case) owns dam.*.
        {"DAM.QLC", {"dam.QLC"}, {"dam.hct", "DAM.bre", "dam.BRI"}, {"dam.hct", "dam.BRI"}},
        {"DAM.QLC", {"dam.qlc"}, {"dam.HCT", "Dam.bre"}, {"dam.HCT"}},
        // Not the engine's: other extensions, longer names, a folder.
        {"DAM.QLC", {}, {"DAM.hct.bak", "DAM2.bre", "DAM.BREX", "DAM.lhi"}, {"DAM.hct.bak", "DAM2.bre", "DAM.BREX", "DAM.lhi"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.deck + (c.others.empty() ? "" : " beside " + c.others.front()));
        TempDir dir;
        const auto deck = dir.write(c.deck, joinCrLf(baseDeck()));
        for (const std::string& other : c.others) dir.write(other, joinCrLf(baseDeck()));
        for (const std::string& name : c.earlier) dir.write(name, "an earlier run's\r\n");
        fs::create_directory(dir.path / (fs::path(c.deck).stem().string() + ".hct"));
        const RunResult r = run(deck);
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.err, "");
        std::vector<std::string> left;
        for (const auto& e : fs::directory_iterator(dir.path))
            if (e.is_regular_file()) left.push_back(e.path().filename().string());
        std::vector<std::string> want = c.kept;
        want.push_back(c.deck);
        want.push_back(fs::path(c.deck).replace_extension(".OUT").string());
        for (const std::string& other : c.others) want.push_back(other);
        std::sort(left.begin(), left.end());
        std::sort(want.begin(), want.end());
        EXPECT_EQ(left, want);
        // A folder of such a name is no file of the run's, and stays.
        EXPECT_TRUE(fs::is_directory(dir.path / (fs::path(c.deck).stem().string() + ".hct")));
    }
}

// A report whose last lines cannot be written (a full disk: they reach the
// file when it is closed) is a failure of the run, not a short report.
TEST(DamCommandLine, ReportCutShortByAFullDiskIsAFailure) {
    if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full to fail a write";
    TempDir dir;
    // Fewer than two crest profile rows: a report of four lines.
    auto deck = baseDeck();
    deck.erase(deck.begin() + 7);
    const std::string arg = dir.write("FULL.QLC", joinCrLf(deck)).string();
    fs::create_symlink("/dev/full", dir.path / "FULL.OUT");
    const char* argv[] = {arg.c_str()};
    RunResult r = runArgs(1, argv);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "QueldaSim: cannot write the report " + (dir.path / "FULL.OUT").string() +
                         ": No space left on device\n");
}

// An option or more than one argument is a usage error: status 2, the
// reason and the usage on the error stream, nothing written. --help or -h
// asks for the usage line: on the standard output, status 0, nothing read.
TEST(DamCommandLine, ExtraArgumentIsAUsageError) {
    TempDir dir;
    auto deck = dir.write("X.QLC", joinCrLf(baseDeck()));
    const std::string arg = deck.string();
    struct Case {
        std::vector<std::string> args;
        int status;
        std::string out, err;
    };
    const std::string usage = "usage: QueldaSim <deck.QLC>\n";
    const Case cases[] = {
        {{arg, "Y.QLC"}, 2, "", "QueldaSim: one deck only: Y.QLC\n" + usage},
        {{arg, ""}, 2, "", "QueldaSim: one deck only: \n" + usage},
        {{arg, "--verbose"}, 2, "", "QueldaSim: unknown option --verbose\n" + usage},
        {{"--bogus", arg}, 2, "", "QueldaSim: unknown option --bogus\n" + usage},
        {{"-x"}, 2, "", "QueldaSim: unknown option -x\n" + usage},
        {{"--help"}, 0, usage, ""},
        {{"-h"}, 0, usage, ""},
        {{arg, "--help"}, 0, usage, ""},
    };
    for (const Case& c : cases) {
        std::vector<const char*> argv;
        for (const std::string& a : c.args) argv.push_back(a.c_str());
        SCOPED_TRACE(c.args.back());
        RunResult r = runArgs(static_cast<int>(argv.size()), argv.data());
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(r.out, c.out);
        EXPECT_EQ(r.err, c.err);
        EXPECT_FALSE(fs::exists(dir.path / "X.OUT"));
    }
}

TEST(DamCommandLine, NoDotInFileNameWritesNothing) {
    TempDir dir;
    fs::create_directory(dir.path / "dir.x");
    auto deck = dir.write("dir.x/deck", joinCrLf(baseDeck()));
    std::string arg = deck.string();
    const char* argv[] = {arg.c_str()};
    RunResult r = runArgs(1, argv);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, " Fatal Error--must have complete file name, including extention.\n\n Execution terminated.\n\n");
    EXPECT_EQ(r.err, "STOP Program Terminated\n");
    // Only the deck itself: nothing beside it, nothing in the parent folder.
    int count = 0;
    for (auto& e : fs::recursive_directory_iterator(dir.path)) count += e.is_regular_file() ? 1 : 0;
    EXPECT_EQ(count, 1);
}

TEST(DamCommandLine, OutputNamesFromTheLastDotOfTheFileName) {
    TempDir dir;
    auto deck = dir.write("flood.2024.QLC", joinCrLf(baseDeck()));
    RunResult r = run(deck);
    EXPECT_TRUE(fs::exists(dir.path / "flood.2024.OUT"));
    // A quoted argument is the same path.
    std::string quoted(1, '"');
    quoted += deck.string();
    quoted += '"';
    const char* argv[] = {quoted.c_str()};
    fs::remove(dir.path / "flood.2024.OUT");
    runArgs(1, argv);
    EXPECT_TRUE(fs::exists(dir.path / "flood.2024.OUT"));
}

TEST(DamCommandLine, DeckNamedLikeAnOutputIsRefused) {
    TempDir dir;
    for (const char* name : {"x.OUT", "x.HCT", "x.BRE", "x.BRI"}) {
        const std::string text = joinCrLf(baseDeck());
        auto deck = dir.write(name, text);
        std::string arg = deck.string();
        const char* argv[] = {arg.c_str()};
        RunResult r = runArgs(1, argv);
        EXPECT_EQ(r.status, 0);
        EXPECT_NE(r.out.find("Fatal Error--input file name must differ from the output file"), std::string::npos);
        EXPECT_EQ(readFile(deck), text) << name;
    }
}

TEST(DamCommandLine, LongPathIsNotCut) {
    TempDir dir;
    fs::path sub = dir.path;
    for (int i = 0; i < 6; ++i) sub /= std::string(50, char('a' + i));
    fs::create_directories(sub);
    auto deck = sub / "LONG.QLC";
    std::ofstream(deck, std::ios::binary) << joinCrLf(baseDeck());
    ASSERT_GT(deck.string().size(), 300u);
    RunResult r = run(deck);
    EXPECT_EQ(r.status, 0);
    EXPECT_TRUE(fs::exists(sub / "LONG.OUT"));
    ASSERT_FALSE(r.report.empty());
    EXPECT_EQ(r.report.back(), "End of Run");
    EXPECT_NE(find(r.report, "Input File - " + deck.string(), true), -1);
}

TEST(DamReport, BannerAndEcho) {
    TempDir dir;
    auto d = baseDeck();
    d.insert(d.begin() + 2, "*         a comment");
    auto deck = dir.write("BANNER.QLC", joinCrLf(d));
    RunResult r = run(deck);
    ASSERT_GE(r.report.size(), 6u);
    EXPECT_EQ(r.report[0], "Tarvelon Basin Study Program                    Execution Date-01/02/2026");
    EXPECT_EQ(r.report[1], " Program Date-10/06/2022        Version Date-1.1.13              Time-03:04:05");
    EXPECT_EQ(r.report[2], "");
    EXPECT_EQ(r.report[3], " Listing of Input Data-          Small test dam" + std::string(36, ' '));
    // Every record up to ENDRUN, one blank and 80 columns.
    for (std::size_t i = 0; i < d.size(); ++i) {
        std::string want(" ");
        want += d[i];
        want.resize(81, ' ');
        EXPECT_EQ(r.report[4 + i], want);
    }
}

TEST(DamReport, ReasonLines) {
    struct Case { std::vector<std::string> deck; std::vector<std::string> tail; };
    const std::vector<Case> cases = {
        {replaceRec(replaceRec(baseDeck(), "OPTION", fld("OPTION") + fld("SIMPLE") + fld("RIPRAP") + fld("NOPS")),
                    "DWNSTREAM", fld("DWNSTREAM") + fld("3") + fld("") + fld("1.5") + fld("2.5")),
         {"", "", " Execution terminated.", " Reason--Riprap Thick. must be at least 2 times d50.       "}},
        {replaceRec(replaceRec(baseDeck(), "OPTION", fld("OPTION") + fld("SIMPLE") + fld("RIPRAP") + fld("NOPS")),
                    "DWNSTREAM", fld("DWNSTREAM") + fld("3") + fld("") + fld("2.5") + fld("6")),
         {"A riprap D50 of greater than two feet is outside of the primary data ",
          "base for the relations used to compute allowable discharge.", ""}},
        {replaceRec(baseDeck(), "OPTION",
                    fld("OPTION") + fld("SIMPLE") + fld("EARTH") + fld("NOPS") + fld("DRAWDOWN") + fld("150") +
                        fld("PERCENT")),
         {"", "     ^^^^^ Warning -- Drawdown reference percentage must be in the range of 0.0 to 100.",
          "Drawdown Option: Values are not in permitted range."}},
    };
    TempDir dir;
    for (std::size_t i = 0; i < cases.size(); ++i) {
        std::string name = std::to_string(i);
        name.insert(0, 1, 'R');
        name += ".QLC";
        auto deck = dir.write(name, joinCrLf(cases[i].deck));
        RunResult r = run(deck);
        ASSERT_GE(r.report.size(), cases[i].tail.size());
        std::vector<std::string> tail(r.report.end() - static_cast<long>(cases[i].tail.size()), r.report.end());
        EXPECT_EQ(tail, cases[i].tail) << "case " << i;
        EXPECT_EQ(r.out, "") << "case " << i;
    }
}

TEST(DamReport, InvalidWordAndPrescanStop) {
    TempDir dir;
    auto d = baseDeck();
    d.insert(d.end() - 2, {"BOGUS     1", "WRONG"});
    RunResult r = run(dir.write("BAD.QLC", joinCrLf(d)));
    int first = find(r.report, " BOGUS     1", true);
    ASSERT_NE(first, -1);
    EXPECT_EQ(r.report[first + 1], "");
    EXPECT_EQ(r.report[first + 2], "     ***** The above Control Word is invalid.");
    EXPECT_EQ(r.report.back(), " Reason--Invalid control word." + std::string(29, ' '));
    EXPECT_EQ(find(r.report, "End of Run"), -1);

    // Fewer than two crest profile rows: the report holds only the reason.
    auto one = baseDeck();
    one.erase(one.begin() + 7);
    RunResult p = run(dir.write("ONE.QLC", joinCrLf(one)));
    EXPECT_EQ(p.report, (std::vector<std::string>{"", "", " Execution terminated.",
                                                  " Reason--Must have two CRESTPRFL records." + std::string(18, ' ')}));

    // No ENDRUN: a clear stop instead of reading past the end.
    auto cut = baseDeck();
    cut.pop_back();
    RunResult c = run(dir.write("CUT.QLC", joinCrLf(cut)));
    EXPECT_EQ(c.report.back(), " Reason--Deck ends before the ENDRUN record." + std::string(15, ' '));
}

TEST(DamReport, RecordsAfterEndrunAreNotRead) {
    TempDir dir;
    auto d = baseDeck();
    d.push_back("VOSK      10/06/2022job text");
    d.push_back("garbage that is no control word");
    RunResult r = run(dir.write("JOBS.QLC", joinCrLf(d)));
    EXPECT_EQ(find(r.report, " VOSK", true), -1);
    EXPECT_EQ(r.report.back(), "End of Run");
    EXPECT_NE(r.out.find("End of Run\n Execution terminated.\n"), std::string::npos);
}

TEST(DamReport, DeckWithLfLineEndsReadsTheSame) {
    TempDir dir;
    std::string lf;
    for (const auto& l : baseDeck()) lf += l + "\n";
    RunResult a = run(dir.write("LF.QLC", lf));
    RunResult b = run(dir.write("CRLF.QLC", joinCrLf(baseDeck())));
    ASSERT_FALSE(a.report.empty());
    EXPECT_EQ(a.report.back(), "End of Run");
    ASSERT_EQ(a.report.size(), b.report.size());
    for (std::size_t i = 0; i < a.report.size(); ++i) {
        if (a.report[i].rfind("Input File - ", 0) == 0) continue;   // the deck names differ
        EXPECT_EQ(a.report[i], b.report[i]) << i;
    }
}

// An earlier side output the run cannot remove stops it before the report
// is opened: the earlier report stays as it was, never emptied, and the
// file and the reason are named (status 1). Each side output the engine
// removes.
TEST(DamOutputs, AnEarlierOutputThatCannotBeRemovedLeavesTheEarlierReport) {
    for (const std::string_view ext : quelda::engine::kDamEngineOutputs) {
        if (ext == "OUT") continue;
        SCOPED_TRACE(std::string(ext));
        TempDir dir;
        const auto deck = dir.write("DAM.QLC", joinCrLf(baseDeck()));
        dir.write("DAM.OUT", "the earlier report\r\n");
        const fs::path side = dir.path / ("DAM." + std::string(ext));
        const quelda::testsupport::PinnedFile pinned(side, "an earlier run's\r\n");
        if (!pinned.mounted()) GTEST_SKIP() << "cannot mount over a file: " << pinned.why();
        const RunResult r = run(deck);
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.err, "QueldaSim: the earlier " + side.string() + " cannot be removed: Device or resource busy; " +
                             "the report " + (dir.path / "DAM.OUT").string() + " was left as it was\n");
        EXPECT_EQ(readFile(dir.path / "DAM.OUT"), "the earlier report\r\n");
    }
}

// A breach run on a small file system that fills up at every point of its
// writing, a page at a time: the run either goes through with the outputs a
// run with room writes, or fails (status 1) naming the full disk; a side
// file (headcut, breach, section points) is then this run's whole file or
// not there, never one cut short or empty (the report holds what the run
// wrote up to where it stopped).
TEST(DamOutputs, AFullDiskLeavesNoSideFileCutShort) {
    const fs::path fixture = fs::path(QUELDA_TEST_DATA) / "dam" / "BREACH_ENERGY.QLC";
    TempDir reference;
    fs::copy_file(fixture, reference.path / "BRE.QLC");
    ASSERT_EQ(run(reference.path / "BRE.QLC").status, 0);
    std::map<std::string, std::string> whole;
    std::size_t total = 0;
    for (const std::string_view ext : quelda::engine::kDamEngineOutputs) {
        const fs::path out = reference.path / ("BRE." + std::string(ext));
        if (!fs::exists(out)) continue;
        whole[std::string(ext)] = readFile(out);
        // In pages, with room for a temporary beside the file it replaces.
        total += (whole[std::string(ext)].size() / 4096 + 2) * 4096;
    }
    ASSERT_TRUE(whole.count("HCT") && whole.count("BRE")) << "a breach run writes its side files";
    int failed = 0, passed = 0;
    for (std::size_t room = 0; room <= total; room += 4096) {
        SCOPED_TRACE("room " + std::to_string(room));
        TempDir dir;
        const quelda::testsupport::SmallFileSystem small(dir.path / "small",
                                                         static_cast<unsigned>(total / 1024 + 256));
        QUELDA_SMALL_FS_OR_SKIP(small);
        fs::copy_file(fixture, small.path() / "BRE.QLC");
        small.fill(room);
        const RunResult r = run(small.path() / "BRE.QLC");
        if (r.status == 0) {
            ++passed;
            for (const auto& [ext, text] : whole) {
                if (ext == "OUT") continue;
                EXPECT_EQ(readFile(small.path() / ("BRE." + ext)), text) << ext;
            }
            continue;
        }
        ++failed;
        EXPECT_EQ(r.status, 1) << r.err;
        EXPECT_NE((r.out + r.err).find("No space left on device"), std::string::npos) << r.out << r.err;
        for (const auto& [ext, text] : whole) {
            const fs::path out = small.path() / ("BRE." + ext);
            // The report holds what was written up to the stop (it names
            // the deck by its path, which differs here).
            if (!fs::exists(out) || ext == "OUT") continue;
            EXPECT_EQ(readFile(out), text) << ext;
        }
    }
    EXPECT_GT(failed, 0) << "the disk filled up";
    EXPECT_GT(passed, 0) << "with room the run goes through";
}
