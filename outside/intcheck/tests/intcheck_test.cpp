#include "outside/intcheck/intcheck.h"
#include "common/linked_job.h"
#include "tests/support/test_files.h"
#include "tests/support/unwritable_output.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace quelda::intcheck;

namespace {

const std::string kDataDir = std::string(QUELDA_TEST_DATA) + "/intcheck";
const std::string kProgram = std::string(QUELDA_BIN_DIR) + "/IntCheck";

using quelda::testsupport::applyEdits;
using quelda::testsupport::Edit;
using quelda::testsupport::joinCrLf;
using quelda::testsupport::Op;
using quelda::testsupport::ProgramRun;
using quelda::testsupport::readFile;
using quelda::testsupport::splitLines;
using quelda::testsupport::writeFile;

std::string f(std::initializer_list<std::string> fields) { return quelda::testsupport::fields10(fields); }
std::string row(std::initializer_list<std::string> fields) { return std::string(10, ' ') + f(fields); }

std::vector<std::string> cleanJob() { return splitLines(readFile(kDataDir + "/clean.AS1")); }

struct TempDir : quelda::testsupport::TempDir {
    TempDir() : quelda::testsupport::TempDir("intcheck") {}
};

ProgramRun runProgram(const fs::path& dir, const std::string* arg) {
    return quelda::testsupport::runProgram(kProgram, dir, arg);
}

std::string checkWithProgram(const std::string& jobText) {
    TempDir tmp;
    fs::path job = tmp.path / "DAM.AS1";
    writeFile(job, jobText);
    std::string arg = job.string();
    ProgramRun r = runProgram(tmp.path, &arg);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.stdoutText, "");
    return readFile(tmp.path / "DAM.ER1");
}

// The columns the error table and Check File read: the flag alone in the
// first five columns, a single-digit screen, a message of the catalogue.
void expectReadableLayout(const std::string& text, const std::string& name) {
    auto lines = splitLines(text);
    ASSERT_FALSE(lines.empty()) << name;
    std::string head = lines[0];
    EXPECT_GT(head.find_last_not_of(' ') - head.find_first_not_of(' ') + 1, 5u) << name;
    int errors = std::stoi(head.substr(0, 5)), warnings = std::stoi(head.substr(5, 5));
    EXPECT_EQ(errors + warnings, static_cast<int>(lines.size()) - 1) << name;
    int e = 0, w = 0;
    for (std::size_t k = 1; k < lines.size(); ++k) {
        const std::string& l = lines[k];
        ASSERT_GE(l.size(), 31u) << name << ": " << l;
        EXPECT_TRUE(l[0] == 'F' || l[0] == 'W') << name << ": " << l;
        (l[0] == 'F' ? e : w)++;
        EXPECT_EQ(l.substr(1, 4), "    ") << name << ": " << l;
        EXPECT_TRUE(l[5] >= '1' && l[5] <= '9') << name << ": " << l;
        int msg = std::stoi(l.substr(26, 5));
        EXPECT_TRUE(msg >= 1 && msg <= kLastMessage) << name << ": " << l;
        EXPECT_TRUE(l.size() == 31 || l.size() == 41 || l.size() == 51 || l.size() == 61) << name << ": " << l;
    }
    EXPECT_EQ(e, errors) << name;
    EXPECT_EQ(w, warnings) << name;
}

}  // namespace

TEST(IntCheckRun, CleanJobHasNoFindings) {
    EXPECT_EQ(checkWithProgram(joinCrLf(cleanJob())), "    0    0\r\n");
    EXPECT_EQ(formatFindings(checkJob(cleanJob())), "    0    0\r\n");
}

TEST(IntCheckRun, ExampleProjectJobsAreClean) {
    fs::path examples = fs::path(QUELDA_TEST_DATA).parent_path().parent_path() / "examples";
    std::vector<fs::path> jobs = {examples / "Example-spillway/EXAMPLE1_0.P2D"};
    for (int n = 1; n <= 3; ++n) jobs.push_back(examples / "Example" / ("EXAMPLE.AS" + std::to_string(n)));
    bool any = false;
    for (const fs::path& job : jobs) {
        if (!fs::exists(job)) continue;
        any = true;
        EXPECT_EQ(formatFindings(checkJob(splitLines(readFile(job)))), "    0    0\r\n") << job;
    }
    if (!any) GTEST_SKIP() << "the example project has no spillway job file";
}

TEST(IntCheckRun, FindingsPathReplacesTheLastThreeCharacters) {
    EXPECT_EQ(findingsPath("/p/DAM.AS1"), "/p/DAM.ER1");
    EXPECT_EQ(findingsPath("/p/x.AS3"), "/p/x.ER1");
    EXPECT_EQ(findingsPath("job"), "ER1");
    EXPECT_FALSE(findingsPath("/p/ab").has_value());
}

// A job named like its findings file is refused before anything is
// written: the job stays byte for byte and no other file appears.
TEST(IntCheckRun, JobNamedLikeItsFindingsFileIsRefused) {
    struct Case {
        const char* what;
        const char* job;      // the file holding the job (the path given)
        const char* link;     // a second name of the job, or ""
        bool symbolic;        // the second name is a symbolic link
        const char* refused;  // the findings file named in the refusal, or "" when checked
    };
    const Case cases[] = {
        {"job named .ER1", "SP.ER1", "", false, "SP.ER1"},
        {"a name of three characters", "ER1", "", false, "ER1"},
        {"findings name is a hard link to the job", "SP.AS1", "SP.ER1", false, "SP.ER1"},
        {"findings name is a symbolic link to the job", "SP.AS1", "SP.ER1", true, "SP.ER1"},
        {"lower-case extension: another file", "sp.er1", "", false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir tmp;
        const std::string text = joinCrLf(cleanJob());
        writeFile(tmp.path / c.job, text);
        if (*c.link && c.symbolic) fs::create_symlink(c.job, tmp.path / c.link);
        if (*c.link && !c.symbolic) fs::create_hard_link(tmp.path / c.job, tmp.path / c.link);
        std::string arg = (tmp.path / c.job).string();
        ProgramRun r = runProgram(tmp.path, &arg);
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(readFile(tmp.path / c.job), text);
        std::vector<std::string> files;
        for (const auto& e : fs::directory_iterator(tmp.path)) files.push_back(e.path().filename().string());
        std::sort(files.begin(), files.end());
        if (*c.refused) {
            EXPECT_EQ(r.stdoutText, "IntCheck: the job file name must differ from the findings file " +
                                        (tmp.path / c.refused).string() + "; the job is not overwritten.\n");
            std::vector<std::string> want = {c.job, "stdout.txt"};
            if (*c.link) want.push_back(c.link);
            std::sort(want.begin(), want.end());
            EXPECT_EQ(files, want);
        } else {
            EXPECT_EQ(r.stdoutText, "");
            EXPECT_EQ(readFile(tmp.path / "sp.ER1"), "    0    0\r\n");
        }
    }
}

TEST(IntCheckRun, UnreadableInputsNeverCrash) {
    TempDir tmp;
    // No argument: a console line, nothing written.
    ProgramRun none = runProgram(tmp.path, nullptr);
    EXPECT_EQ(none.status, 0);
    EXPECT_EQ(none.stdoutText, "IntCheck: no job file given. Usage: IntCheck <job file>\n");

    // A missing job: one error finding, message 26.
    std::string missing = (tmp.path / "GONE.AS2").string();
    writeFile(tmp.path / "GONE.ER1", "old\r\n");
    ProgramRun m = runProgram(tmp.path, &missing);
    EXPECT_EQ(m.status, 0);
    EXPECT_EQ(readFile(tmp.path / "GONE.ER1"), "    1    0\r\nF    9    0    0    0    0   26\r\n");

    EXPECT_EQ(checkWithProgram(""), "    1    0\r\nF    9    0    0    0    0   26\r\n");

    // Very long lines and binary junk: findings, no hang.
    std::string junk(200000, 'x');
    junk += "\r\n";
    junk += std::string(300, '\0');
    junk += "\n\xff\xfe\r\n";
    std::string out = checkWithProgram(junk);
    expectReadableLayout(out, "junk");
    // Three unknown words, then no hydrograph, pool data, widths or GO,HYD;
    // no header is a warning.
    EXPECT_EQ(out.substr(0, 10), "    7    1");

    // A job with long comment-free lines past column 80 is read to column 80.
    auto job = cleanJob();
    job[0] += std::string(5000, 'z');
    EXPECT_EQ(checkWithProgram(joinCrLf(job)), "    0    0\r\n");
    // LF line ends.
    std::string lf;
    for (const auto& l : cleanJob()) lf += l + "\n";
    EXPECT_EQ(checkWithProgram(lf), "    0    0\r\n");
}

// An unknown option, a second argument or a job name too short to name its
// findings file is a usage error: status 2, the reason and the usage line on
// the standard error; a folder is a failure: status 1 and the reason alone.
// Either way no file is written anywhere (an option would otherwise name a
// findings file after itself, "--boER1", and a folder one beside it).
TEST(IntCheckRun, UsageErrorsWriteNothing) {
    struct Case {
        std::vector<std::string> args;   // "@" stands for the temporary folder
        std::string why;
        int status = 2;
    };
    const std::vector<Case> cases = {
        {{"--bogus", "X.AS1"}, "unknown option --bogus"},
        {{"X.AS1", "--bogus"}, "unknown option --bogus"},
        {{"-x"}, "unknown option -x"},
        {{"X.AS1", "Y.AS1"}, "one job file only: Y.AS1"},
        {{"@/ab"}, "the job file name ab is too short to name its findings file (its last three characters give way "
                   "to ER1)"},
        {{"@/DIR.AS1"}, "@/DIR.AS1 is a folder, not a job file", 1},
        {{"@/DIR.AS1/"}, "@/DIR.AS1/ is a folder, not a job file", 1},
    };
    for (const Case& c : cases) {
        TempDir tmp;
        const fs::path work = tmp.path / "work";
        fs::create_directories(work / "DIR.AS1");
        writeFile(work / "X.AS1", joinCrLf(cleanJob()));
        auto expand = [&](std::string a) {
            if (const auto at = a.find('@'); at != std::string::npos) a.replace(at, 1, work.string());
            return a;
        };
        std::string cmd = "cd '" + work.string() + "' && '" + kProgram + "'";
        for (const std::string& a : c.args) cmd += " '" + expand(a) + "'";
        cmd += " > '" + (tmp.path / "out.txt").string() + "' 2> '" + (tmp.path / "err.txt").string() + "'";
        const int status = std::system(cmd.c_str());
        SCOPED_TRACE(cmd);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == c.status) << status;
        EXPECT_EQ(readFile(tmp.path / "out.txt"), "");
        EXPECT_EQ(readFile(tmp.path / "err.txt"),
                  "IntCheck: " + expand(c.why) + "\n" + (c.status == 2 ? "Usage: IntCheck <job file>\n" : ""));
        std::vector<std::string> files;
        for (const auto& e : fs::recursive_directory_iterator(tmp.path)) files.push_back(e.path().filename().string());
        std::sort(files.begin(), files.end());
        EXPECT_EQ(files, (std::vector<std::string>{"DIR.AS1", "X.AS1", "err.txt", "out.txt", "work"}));
    }
    // --help or -h, alone or with a job, asks for the usage line: no error,
    // nothing read.
    for (const std::vector<std::string>& args : {std::vector<std::string>{"--help"}, {"-h"}, {"--help", "X.AS1"}}) {
        std::ostringstream out, err;
        EXPECT_EQ(runIntCheck(args, out, err), 0);
        EXPECT_EQ(out.str(), "Usage: IntCheck <job file>\n");
        EXPECT_EQ(err.str(), "");
    }
}

// A findings file that cannot be written ends the check with status 1 and
// the file and the reason on the error stream; no earlier findings file is
// left to be read as this check's.
TEST(IntCheckRun, FindingsFileThatCannotBeWrittenIsNotLeftFromAnEarlierCheck) {
    quelda::testsupport::ExpectUnwritableFindingsFail("IntCheck", runIntCheck, "X.AS1", joinCrLf(cleanJob()), "X.ER1");
}

// One small job per check: the clean fixture with the edits shown, and its
// whole findings file.
TEST(IntCheckChecks, EachCheckFromItsOwnJob) {
    struct Case {
        const char* name;
        std::vector<Edit> edits;
        std::vector<std::string> want;
    };
    const std::string reach = "";
    const std::vector<Case> cases = {
        {"25 program date", {{"VOSK", Op::Record, {"VOSK      10/06/2021" + f({"1"}) + "SPW1"}}},
         {"    1    0", "F    9    0    0    0    1   25"}},
        {"25 no header at all: the job is computed untitled", {{"VOSK", Op::Record, {}}}, {"    0    1", "W    9    0    0    0    0   25"}},
        {"1 special characters in the title", {{"VOSK", Op::Record, {"VOSK      10/06/2022" + f({"1"}) + "SP\tW1"}}},
         {"    0    1", "W    9    0    0    0    1    1"}},
        // Not linked to a dam run (a linked job's hydrograph is replaced by the run).
        {"33 hydrograph without records", {{"HYD", Op::Table, {"HYD       X", "ENDTABLE"}}, {"QUELDA", Op::Record, {}}},
         {"    1    0", "F    5    0    0    0    2   33"}},
        {"67 time increment", {{"HYD", Op::Table, {"HYD       X", row({"", "", "0"}), row({"", "10", "50", "20", "0"}), "ENDTABLE"}},
                               {"QUELDA", Op::Record, {}}},
         {"    1    0", "F    5    0    0    0    3   67     0.000"}},
        {"33 hydrograph without flows", {{"HYD", Op::Table, {"HYD       X", row({"", "0.1", "0"}), row({"", "0", "0"}), "ENDTABLE"}},
                                         {"QUELDA", Op::Record, {}}},
         {"    1    0", "F    5    0    0    0    2   33"}},
        {"a real hydrograph passes", {{"HYD", Op::Table, {"HYD       X", row({"", "0.1", "0"}), row({"", "0", "5", "9", "4", "0"}), "ENDTABLE"}}},
         {"    0    0"}},
        {"33 no hydrograph block", {{"HYD", Op::Table, {}}}, {"    1    0", "F    5    0    0    0    0   33"}},
        {"30 valley floor blank", {{"POOLDATA", Op::Record, {"POOLDATA  ELEV"}}},
         {"    1    0", "F    8    2    0    0    5   30     0.000"}},
        {"54 no pool data", {{"POOLDATA", Op::Record, {}}}, {"    1    0", "F    8    2    0    0    0   54"}},
        {"31 ASDATA profile number", {{"ASDATA", Op::Record, {"ASDATA    0" + std::string(29, ' ') + "3"}}},
         {"    1    0", "F    8    1    0    0   16   31     0.000     1.000    50.000"}},
        {"31 ASSPRFL profile number", {{"ASSPRFL", Op::Record, {"ASSPRFL   40        0.5"}}},
         {"    1    0", "F    8    1    0    0    6   31    40.000    41.000    50.000"}},
        {"26 a point in a whole-number field", {{"ASSPRFL", Op::Record, {"ASSPRFL   41.5      0.5"}}},
         {"    2    0", "F    8    0    0    0    6   26", "F    8    1    0    0    6   31     0.000    41.000    50.000"}},
        {"26 unreadable ASDATA field the engine reads", {{"ASDATA", Op::Record, {"ASDATA    41" + std::string(28, ' ') + "3" + std::string(9, ' ') + "abc"}}},
         {"    1    0", "F    8    0    0    0   16   26"}},
        {"26 unreadable hydrograph start time", {{"HYD", Op::Table, {"HYD       X", row({"", "0.1", "0h"}), row({"", "0", "5", "9", "4", "0"}), "ENDTABLE"}}},
         {"    1    0", "F    8    0    0    0    3   26"}},
        {"44 profile station without elevation",
         {{"ASSPRFL", Op::Table, {"ASSPRFL   41        0.5", row({"0", "1000", "50", "", "100", "1005"}), row({"150", "1004", "300", "990"}), "ENDTABLE"}}},
         {"    0    1", "W    8    1    2    0    7   44    50.000     0.000"}},
        {"26 profile stations decrease (45 is about reaches)",
         {{"ASSPRFL", Op::Table, {"ASSPRFL   41        0.5", row({"0", "1000", "100", "1005", "50", "1005"}), row({"150", "1004", "300", "990"}), "ENDTABLE"}}},
         {"    1    0", "F    8    1    3    0    7   26    50.000   100.000"}},
        {"43 and 62 one profile point",
         {{"ASSPRFL", Op::Table, {"ASSPRFL   41        0.5", row({"0", "1000"}), "ENDTABLE"}}},
         {"    1    1", "F    8    1    0    0    6   43     1.000", "W    8    1    4    0   13   62   300.000     0.000"}},
        // The engine takes a reach from the end of the one before: begin
        // stations that are blank, fall or leave a gap are warnings.
        {"28 and 47 reach without its begin station",
         {{"          50        100", Op::Record, {row({"", "100", "5", "0.5", "2", "1"})}}},
         {"    0    2", "W    8    1    2    0   12   28", "W    8    1    2    0   12   47     0.000    50.000"}},
        // The engine takes the reaches in the order of their end stations and
        // runs the values it ends with to the valley floor.
        {"91 last reach without its end station, with the values of the reach before: run to the floor",
         {{"          150       300", Op::Record, {row({"150", "", "5", "0.5", "2", "1"})}}},
         {"    0    1", "W    8    1    4    0   14   91"}},
        {"29 last reach without its end station, with values of its own: lost",
         {{"          150       300", Op::Record, {row({"150", "", "7", "0.5", "2", "1"})}}},
         {"    1    0", "F    8    1    4    0   14   29"}},
        {"46 last reach ending at a negative station, with values of its own: lost",
         {{"          150       300", Op::Record, {row({"150", "-20", "7", "0.5", "2", "1"})}}},
         {"    1    0", "F    8    1    4    0   14   46   -20.000   150.000"}},
        {"29, 46 and 47 a reach before the last without its end station",
         {{"          50        100", Op::Record, {row({"50", "", "5", "0.5", "2", "1"})}}},
         {"    2    1", "F    8    1    2    0   12   29", "F    8    1    2    0   12   46     0.000    50.000",
          "W    8    1    3    0   13   47   100.000     0.000"}},
        {"46 and 47 a reach ending before it begins",
         {{"          100       150", Op::Record, {row({"100", "40", "5", "0.5", "2", "1"})}}},
         {"    1    1", "F    8    1    3    0   13   46    40.000   100.000", "W    8    1    4    0   14   47   150.000    40.000"}},
        {"90 reaches 2 and 3 listed the other way round",
         {{"          50        100", Op::Record, {}}, {"          150       300", Op::InsertBefore, {row({"50", "100", "5", "0.5", "2", "1"})}}},
         {"    0    1", "W    8    1    3    0   13   90   100.000   150.000"}},
        {"90 last two reaches listed the other way round",
         {{"          150       300", Op::Record, {}}, {"          100       150", Op::InsertBefore, {row({"150", "300", "5", "0.5", "2", "1"})}}},
         {"    0    1", "W    8    1    4    0   14   90   150.000   300.000"}},
        // A material listed twice in its table: the last line stands.
        {"89 a material listed twice with other values",
         {{"          2         5", Op::InsertBefore, {row({"2", "6", "0.5", "-0.3", "110", "1.0"})}}},
         {"    1    0", "F    8    3    2    0   21   89    20.000"}},
        {"89 a material listed twice alike",
         {{"          2         5", Op::InsertBefore, {row({"2", "5", "0.5", "-0.3", "110", "1.0"})}}},
         {"    0    1", "W    8    3    2    0   21   89    20.000"}},
        {"89 the general fill listed twice with other values",
         {{"          4         15", Op::InsertBefore, {row({"4", "15", "0.05", "30", "105", "0.3"})}}},
         {"    1    0", "F    8    6    4    0   22   89    21.000"}},
        {"45 and 47 reach begin stations decrease",
         {{"          100       150", Op::Record, {row({"40", "150", "5", "0.5", "2", "1"})}}},
         {"    0    2", "W    8    1    3    0   13   45    40.000    50.000", "W    8    1    3    0   13   47    40.000   100.000"}},
        {"47 reach stations do not meet",
         {{"          50        100", Op::Record, {row({"55", "100", "5", "0.5", "2", "1"})}}},
         {"    0    1", "W    8    1    2    0   12   47    55.000    50.000"}},
        {"61 first reach off the profile start",
         {{"          0         50", Op::Record, {row({"10", "50", "5", "0.5", "2", "1"})}}},
         {"    0    1", "W    8    1    1    0   11   61    10.000     0.000"}},
        // No retardance index: ASDATA gives none, so the engine's n of 0.04.
        {"74 retardance missing",
         {{"          0         50", Op::Record, {row({"0", "50", "", "0.5", "2", "1"})}}},
         {"    0    1", "W    8    1    1    0   11   74     0.040"}},
        {"24 retardance above 15",
         {{"          0         50", Op::Record, {row({"0", "50", "16", "0.5", "2", "1"})}}},
         {"    1    0", "F    8    1    1    0   11   24    16.000    15.000"}},
        {"24 retardance above 10",
         {{"          0         50", Op::Record, {row({"0", "50", "12", "0.5", "2", "1"})}}},
         {"    0    1", "W    8    1    1    0   11   24    12.000    10.000"}},
        {"23 retardance small",
         {{"          0         50", Op::Record, {row({"0", "50", "1.5", "0.5", "2", "1"})}}},
         {"    0    1", "W    8    1    1    0   11   23     1.500     2.000"}},
        {"21 Manning n small",
         {{"          0         50", Op::Record, {row({"0", "50", "0.005", "0.5", "2", "1"})}}},
         {"    0    1", "W    8    1    1    0   11   21     0.005     0.010"}},
        {"22 Manning n large",
         {{"          0         50", Op::Record, {row({"0", "50", "0.3", "0.5", "2", "1"})}}},
         {"    0    1", "W    8    1    1    0   11   22     0.300     0.200"}},
        {"48 cover factor negative",
         {{"          0         50", Op::Record, {row({"0", "50", "5", "-0.1", "2", "1"})}}},
         {"    1    0", "F    8    1    1    0   11   48    -0.100"}},
        {"20 cover factor 1.2",
         {{"          0         50", Op::Record, {row({"0", "50", "5", "1.2", "2", "1"})}}},
         {"    1    0", "F    8    1    1    0   11   20     1.200     1.000"}},
        {"20 cover factor 0.95",
         {{"          0         50", Op::Record, {row({"0", "50", "5", "0.95", "2", "1"})}}},
         {"    0    1", "W    8    1    1    0   11   20     0.950     0.900"}},
        {"cover factor 0.9 passes",
         {{"          0         50", Op::Record, {row({"0", "50", "5", "0.9", "2", "1"})}}}, {"    0    0"}},
        {"75 maintenance code missing",
         {{"          0         50", Op::Record, {row({"0", "50", "5", "0.5", "", "1"})}}},
         {"    0    1", "W    8    1    1    0   11   75     3.000"}},
        {"51 maintenance code 4",
         {{"          0         50", Op::Record, {row({"0", "50", "5", "0.5", "4", "1"})}}},
         {"    0    1", "W    8    1    1    0   11   51     4.000"}},
        {"51 maintenance code 2.5",
         {{"          0         50", Op::Record, {row({"0", "50", "5", "0.5", "2.5", "1"})}}},
         {"    0    1", "W    8    1    1    0   11   51     2.500"}},
        {"52 rooting depth negative",
         {{"          0         50", Op::Record, {row({"0", "50", "5", "0.5", "2", "-1"})}}},
         {"    0    1", "W    8    1    1    0   11   52    -1.000"}},
        {"59 exit channel end missing", {{"ASSURFACE", Op::Record, {"ASSURFACE 41"}}},
         {"    0    1", "W    8    2    0    0   10   59"}},
        {"65 surface table without reaches", {{"ASSURFACE", Op::Table, {"ASSURFACE 41        300", "ENDTABLE"}}},
         {"    1    0", "F    8    1    0    0   10   65"}},
        {"65 no surface table", {{"ASSURFACE", Op::Table, {}}}, {"    1    0", "F    8    1    0    0    0   65"}},
        {"66 and 56 surface without profile", {{"ASSPRFL", Op::Table, {}}, {"ASDATA", Op::Record, {"ASDATA    41"}}},
         {"    2    0", "F    8    1    0    0    0   66", "F    8    2    0    0   12   56"}},
        {"57 tie-in station off the materials",
         {{"ASDATA", Op::Record, {"ASDATA    41 500   " + std::string(21, ' ') + "3"}}},
         {"    0    1", "W    8    2    0    0   16   57   500.000     0.000   300.000"}},
        {"32 no bottom width", {{"BTMWIDTH", Op::Record, {"BTMWIDTH  FEET"}}},
         {"    1    0", "F    8    2    1    0   17   32"}},
        {"32 no bottom width record", {{"BTMWIDTH", Op::Record, {}}}, {"    1    0", "F    8    2    0    0    0   32"}},
        {"2 bottom widths too small", {{"BTMWIDTH", Op::Record, {f({"BTMWIDTH", "FEET", "5", "0", "100"})}}},
         {"    0    2", "W    8    2    1    0   17    2     5.000", "W    8    2    2    0   17    2     0.000"}},
        {"26 bottom width not a number", {{"BTMWIDTH", Op::Record, {f({"BTMWIDTH", "FEET", "5O"})}}},
         {"    2    0", "F    8    0    0    0   17   26", "F    8    2    1    0   17   32"}},
        {"37 plasticity index negative",
         {{"          1         10", Op::Record, {row({"1", "-1", "0.1", "20", "100", "0.5"})}}},
         {"    1    0", "F    8    3    1    0   19   37    -1.000     0.000  1000.000"}},
        {"19 plasticity index above 100",
         {{"          1         10", Op::Record, {row({"1", "150", "0.1", "20", "100", "0.5"})}}},
         {"    0    1", "W    8    3    1    0   19   19   150.000   100.000"}},
        {"38 diameter zero",
         {{"          1         10", Op::Record, {row({"1", "10", "0", "20", "100", "0.5"})}}},
         {"    1    0", "F    8    3    1    0   19   38     0.000"}},
        {"9 and 14 diameter above 120",
         {{"          1         10", Op::Record, {row({"1", "10", "150", "20", "100", "0.5"})}}},
         {"    0    2", "W    8    3    1    0   19    9   150.000   120.000", "W    8    3    1    0   19   14   150.000   100.000"}},
        {"27 detachment rate without a value",
         {{"          2         5", Op::Record, {row({"2", "5", "0.5", "-", "110", "1.0"})}}},
         {"    1    0", "F    8    3    2    0   20   27"}},
        {"42 percent clay missing",
         {{"          1         10", Op::Record, {row({"1", "10", "0.1", "", "100", "0.5"})}}},
         {"    0    1", "W    8    3    1    0   19   42     0.000"}},
        {"39 percent clay above 100",
         {{"          1         10", Op::Record, {row({"1", "10", "0.1", "120", "100", "0.5"})}}},
         {"    1    0", "F    8    3    1    0   19   39   120.000   100.000"}},
        {"10 erosion rate coefficient",
         {{"          2         5", Op::Record, {row({"2", "5", "0.5", "-12", "110", "1.0"})}}},
         {"    0    1", "W    8    3    2    0   20   10   -12.000   -10.000"}},
        {"41 dry density missing",
         {{"          1         10", Op::Record, {row({"1", "10", "0.1", "20", "", "0.5"})}}},
         {"    0    1", "W    8    3    1    0   19   41     0.000"}},
        {"7 dry density small",
         {{"          1         10", Op::Record, {row({"1", "10", "0.1", "20", "60", "0.5"})}}},
         {"    0    1", "W    8    3    1    0   19    7    60.000    75.000"}},
        {"40 headcut index missing",
         {{"          1         10", Op::Record, {row({"1", "10", "0.1", "20", "100", ""})}}},
         {"    0    1", "W    8    3    1    0   19   40     0.000"}},
        {"8 headcut index out of limits",
         {{"          1         10", Op::Record, {row({"1", "10", "0.1", "20", "100", "0.0001"})}}},
         {"    0    1", "W    8    3    1    0   19    8     0.000     0.001100000.000"}},
        {"11, 12, 13 against a high density",
         {{"          1         10", Op::Record, {row({"1", "10", "0.1", "20", "150", "0.5"})}}},
         {"    0    3", "W    8    3    1    0   19   11     0.100   150.000", "W    8    3    1    0   19   12    10.000   150.000",
          "W    8    3    1    0   19   13    20.000   150.000"}},
        {"16, 17, 18 against density and headcut index",
         {{"          1         10", Op::Record, {row({"1", "10", "0.1", "20", "130", "2"})}}},
         {"    0    3", "W    8    3    1    0   19   16     2.000     0.100   130.000",
          "W    8    3    1    0   19   17     2.000    10.000   130.000",
          "W    8    3    1    0   19   18     2.000    20.000   130.000"}},
        {"16 coarse plastic material of low headcut index",
         {{"          1         10", Op::Record, {row({"1", "10", "20", "20", "130", "0.5"})}}},
         {"    0    1", "W    8    3    1    0   19   16     0.500    20.000   130.000"}},
        {"external general fill is on its own tab",
         {{"          4         15", Op::Record, {row({"4", "15", "0.05", "30", "60", "0.2"})}}},
         {"    0    1", "W    8    6    4    0   21    7    60.000    75.000"}},
        {"26 material number of no material",
         {{"          4         15", Op::Record, {row({"7", "15", "0.05", "30", "105", "0.2"})}}},
         {"    1    1", "F    8    3    7    0   21   26", "W    8    4    4    0   18   60"}},
        {"58 topsoil fill of no material", {{"ASMATERIAL", Op::Record, {"ASMATERIAL3         4"}}},
         {"    0    1", "W    8    4    3    0   18   58"}},
        {"no topsoil fill: the engine's default topsoil", {{"ASMATERIAL", Op::Record, {"ASMATERIAL          4"}}},
         {"    0    0"}},
        {"34 material table with one point",
         {{"ASCOORD   2", Op::Table, {f({"ASCOORD", "2"}) + "Rock", row({"0", "990"}), "ENDTABLE"}}},
         {"    1    0", "F    8    3    2    0   26   34     0.000"}},   // a point at station 0 does not count
        {"36 material point without elevation: the engine reads 0",
         {{"ASCOORD   2", Op::Table, {f({"ASCOORD", "2"}) + "Rock", row({"0", "990", "150", "", "300", "970"}), "ENDTABLE"}}},
         {"    0    1", "W    8    3    2    0   27   36   150.000     0.000"}},
        {"35 material stations decrease",
         {{"ASCOORD   2", Op::Table, {f({"ASCOORD", "2"}) + "Rock", row({"0", "990", "300", "982", "200", "983"}), "ENDTABLE"}}},
         {"    1    0", "F    8    3    2    0   27   35   200.000   300.000"}},
        {"lower layers below the valley floor pass",
         {{"ASCOORD   2", Op::Table, {f({"ASCOORD", "2"}) + "Rock", row({"0", "990", "300", "975"}), "ENDTABLE"}}},
         {"    0    0"}},
        {"53 top layer wholly below the valley floor",
         {{"ASCOORD   1", Op::Table, {f({"ASCOORD", "1", "Topsoil", "N", "", ""}) + "N", row({"0", "978", "300", "970"}), "ENDTABLE"}}},
         {"    0    1", "W    8    3    1    0   23   53   978.000   980.000"}},
        {"55 materials without their properties", {{"ASMATERIAL", Op::Table, {}}},
         {"    1    0", "F    8    3    0    0   18   55"}},
        {"a stability job has no materials",
         {{"ASMATERIAL", Op::Table, {}}, {"ASCOORD", Op::Table, {}}, {"ASCOORD", Op::Table, {}}}, {"    0    0"}},
        {"26 a point in the maintenance-code switch", {{"GO,HYD", Op::Record, {"GO,HYD    L" + std::string(29, ' ') + "1.0"}}},
         {"    1    0", "F    8    0    0    0   30   26"}},
        {"headcut law coefficients pass", {{"GRAPHICS", Op::InsertBefore, {f({"ORLEC", "2.5", "0.5", "1.2", "0.8", "10"}) + "1"}}},
         {"    0    0"}},
        {"26 headcut law coefficient not a number", {{"GRAPHICS", Op::InsertBefore, {f({"ORLEC", "2.5", "x", "1.2", "0.8", "10"}) + "1"}}},
         {"    1    0", "F    8    0    0    0   29   26"}},
        {"26 unknown record word", {{"GRAPHICS", Op::InsertBefore, {"BOGUS     1"}}},
         {"    1    0", "F    8    0    0    0   29   26"}},
        {"26 lower-case word", {{"GRAPHICS", Op::Record, {"graphics  I"}}}, {"    1    0", "F    8    0    0    0   29   26"}},
        {"comments, indented words and a blank GO, HYD pass",
         {{"GRAPHICS", Op::Record, {"*", "  GRAPHICSI"}}, {"GO,HYD", Op::Record, {"GO, HYD   L" + std::string(29, ' ') + "1"}}},
         {"    0    0"}},
        {"79 no GO,HYD: the engine computes nothing", {{"GO,HYD", Op::Record, {}}},
         {"    1    0", "F    8    0    0    0    0   79"}},
        {"26 a second GO,HYD", {{"LHS", Op::InsertBefore, {"GO,HYD    L"}}},
         {"    1    0", "F    8    0    0    0   33   26"}},
        // A run gives the engine the job cut at its sampling block.
        {"a second GO,HYD after the sampling block is cut off with it",
         {{"ENDJOB", Op::InsertBefore, {"GO,HYD    L"}}}, {"    0    0"}},
        {"26 records after ENDJOB; comments, GRAPHICS and TITLE pass",
         {{"LHS", Op::Table, {}},
          {"ENDRUN", Op::InsertBefore, {"*", "GRAPHICS  I", "TITLE     x", "BTMWIDTH  FEET      50"}}},
         {"    1    0", "F    8    0    0    0   37   26"}},
        {"94 a distribution row after the sampling block's ENDTABLE is read by nothing",
         {{"ENDJOB", Op::InsertBefore, {"3    1    1         1                   10        20"}}},
         {"    1    0", "F    8    0    0    0   36   94"}},
        {"26 a table left open stops the check",
         {{"ASCOORD   2", Op::Table, {f({"ASCOORD", "2"}) + "Rock", row({"0", "990", "300", "982"})}},
          {"GRAPHICS", Op::Record, {}}, {"GO,HYD", Op::Record, {}}, {"QUELDA", Op::Record, {}}, {"MODIFIED", Op::Record, {}},
          {"LHS", Op::Table, {}}, {"ENDJOB", Op::Record, {}}, {"ENDRUN", Op::Record, {}}},
         {"    1    0", "F    8    0    0    0   26   26"}},
    };
    for (const Case& c : cases) {
        auto job = applyEdits(cleanJob(), c.edits);
        std::string want = joinCrLf(c.want);
        std::string got = checkWithProgram(joinCrLf(job));
        EXPECT_EQ(got, want) << c.name;
        EXPECT_EQ(formatFindings(checkJob(job)), want) << c.name;
        expectReadableLayout(got, c.name);
    }
}

// Every record and table the engine reads afresh when the job gives it
// again, keeping what the last one holds: given first with other values,
// the earlier one is lost (an error); given twice alike, nothing the engine
// computes changes (a warning). The finding is on the later one and shows
// the line of the earlier one.
TEST(IntCheckChecks, RecordsAndTablesGivenTwice) {
    const std::string orlec = "ORLEC            2.0       1.5      -1.0       5.0       0.5         0";
    const std::vector<std::string> job = applyEdits(cleanJob(), {{"GRAPHICS", Op::InsertBefore, {orlec}}});
    ASSERT_EQ(formatFindings(checkJob(job)), "    0    0\r\n");
    struct Case {
        const char* key;
        bool table;
        int message, screen, tab;
        std::vector<std::string> other;   // the record or table with other values
    };
    const std::vector<Case> cases = {
        {"VOSK", false, kVoskRepeated, 9, 0, {"VOSK      10/06/20221         SPW2"}},
        {"HYD", true, kHydRepeated, 5, 0, {"HYD       X", row({"", "0.1", "0"}), row({"", "0", "5", "9", "4", "0"}), "ENDTABLE"}},
        {"POOLDATA", false, kPoolDataRepeated, 8, 2, {"POOLDATA  ELEV" + std::string(46, ' ') + "979"}},
        {"BTMWIDTH", false, kBtmWidthRepeated, 8, 2, {"BTMWIDTH  FEET      60"}},
        {"ASDATA", false, kAsDataRepeated, 8, 2, {"ASDATA    41" + std::string(28, ' ') + "2.5"}},
        {"ORLEC", false, kOrlecRepeated, 8, 2, {"ORLEC     1.5       0.5       2.0       0.3       1.0       0"}},
        {"ASSPRFL", true, kProfileRepeated, 8, 1,
         {"ASSPRFL   41        0.5", row({"0", "1000", "50", "1006", "100", "1005"}), row({"150", "1004", "300", "990"}),
          "ENDTABLE"}},
        {"ASSURFACE", true, kSurfaceRepeated, 8, 1,
         {"ASSURFACE 41        300", row({"0", "150", "4", "0.5", "2", "1"}), row({"150", "300", "4", "0.5", "2", "1"}),
          "ENDTABLE"}},
        {"ASMATERIAL", true, kMaterialTableRepeated, 8, 3,
         {"ASMATERIAL1         4", row({"1", "12", "0.1", "20", "100", "0.5"}), row({"2", "5", "0.5", "-0.3", "110", "1.0"}),
          "ENDTABLE"}},
    };
    auto finding = [](char flag, const Case& c, int line, int earlier) {
        char text[64];
        std::snprintf(text, sizeof text, "%c%5d%5d%5d%5d%5d%5d%10.3f", flag, c.screen, c.tab, 0, 0, line, c.message,
                      static_cast<double>(earlier));
        return std::string(text);
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        const auto at = std::find_if(job.begin(), job.end(), [&](const std::string& l) { return l.rfind(c.key, 0) == 0; });
        ASSERT_NE(at, job.end());
        auto end = at + 1;
        if (c.table)
            while (end != job.end() && end[-1].rfind("ENDTABLE", 0) != 0) ++end;
        const std::vector<std::string> given(at, end);
        const int line = static_cast<int>(at - job.begin()) + 1;
        // The other values first, the job's own last.
        std::vector<std::string> twice = job;
        twice.insert(twice.begin() + (line - 1), c.other.begin(), c.other.end());
        EXPECT_EQ(formatFindings(checkJob(twice)),
                  joinCrLf({"    1    0", finding('F', c, line + static_cast<int>(c.other.size()), line)}));
        // The same again right after it.
        std::vector<std::string> copy = job;
        copy.insert(copy.begin() + (line - 1) + static_cast<int>(given.size()), given.begin(), given.end());
        EXPECT_EQ(formatFindings(checkJob(copy)),
                  joinCrLf({"    0    1", finding('W', c, line + static_cast<int>(given.size()), line)}));
    }
}

TEST(IntCheckChecks, FieldReadingFollowsTheEngine) {
    // Numbers in the engine's fixed fields: blanks inside are ignored, an
    // exponent is allowed; a sign alone or a letter is not a number.
    struct Case {
        const char* width;
        bool ok;
    };
    const Case cases[] = {{"5 0", true}, {"1.5E1", true}, {"1.5D1", true}, {"+", false}, {"1.2.3", false}, {"12a", false}, {"-.5", true},
                          // As the engine: a sign alone starts an exponent; a value
                          // beyond single precision is not a number.
                          {"1.5+1", true}, {"2.5-1", true}, {"1e39", false}, {"-1e39", false}, {"1e-50", false},
                          {"3.4e38", true}};
    for (const Case& c : cases) {
        auto job = applyEdits(cleanJob(), {{"BTMWIDTH", Op::Record, {f({"BTMWIDTH", "FEET", c.width})}}});
        auto result = checkJob(job);
        bool invalid = std::any_of(result.findings.begin(), result.findings.end(),
                                   [](const Finding& x) { return x.message == 26; });
        EXPECT_EQ(!invalid, c.ok) << c.width;
    }
    // "5 0" reads 50 and "1.5E1" 15: both wide enough.
    auto wide = checkJob(applyEdits(cleanJob(), {{"BTMWIDTH", Op::Record, {f({"BTMWIDTH", "FEET", "1.5E1", "5 0"})}}}));
    EXPECT_TRUE(wide.findings.empty());
}

TEST(IntCheckChecks, TwentyReachesNeedNotCoverALongerProfile) {
    // A profile of 24 points: the job holds 20 reaches, as many as it can.
    std::vector<std::string> prof = {"ASSPRFL   41        0.5"};
    for (int line = 0; line < 8; ++line) {
        std::string l = std::string(10, ' ');
        for (int k = 0; k < 3; ++k) {
            int p = 3 * line + k;
            l += f({std::to_string(10 * p), std::to_string(1010 - p)});
        }
        prof.push_back(l);
    }
    prof.push_back("ENDTABLE");
    std::vector<std::string> surf = {"ASSURFACE 41        230"};
    for (int r = 0; r < 20; ++r) surf.push_back(row({std::to_string(10 * r), std::to_string(10 * r + 10), "5", "0.5", "2", "1"}));
    surf.push_back("ENDTABLE");
    auto job = applyEdits(cleanJob(), {{"ASSPRFL", Op::Table, prof}, {"ASSURFACE", Op::Table, surf}});
    EXPECT_EQ(formatFindings(checkJob(job)), "    0    0\r\n");
    // With 19 reaches the end of the profile is missed.
    surf.erase(surf.end() - 2);
    job = applyEdits(cleanJob(), {{"ASSPRFL", Op::Table, prof}, {"ASSURFACE", Op::Table, surf}});
    auto result = checkJob(job);
    ASSERT_EQ(result.findings.size(), 1u);
    EXPECT_EQ(result.findings[0].message, 62);
}

namespace {

// The spillway engine's verdict on a job: its first error line (empty when
// it computed the job) and its report.
struct EngineRun {
    std::string firstError;
    std::vector<std::string> report;
    std::string summary;   // the summary file J.DIS
};

EngineRun runEngine(const std::string& jobText) {
    TempDir tmp;
    writeFile(tmp.path / "J.P2D", jobText);
    const std::string cmd = "cd '" + tmp.path.string() + "' && '" + QUELDA_BIN_DIR + "/MarloSim' '" +
                            (tmp.path / "J.P2D").string() + "' > out.txt 2>&1";
    const int status = std::system(cmd.c_str());
    EngineRun run;
    run.report = splitLines(readFile(tmp.path / "J.OUT"));
    run.summary = readFile(tmp.path / "J.DIS");
    for (const std::string& l : run.report)
        if (l.find("***** Error") != std::string::npos || l.rfind(" Error", 0) == 0) {
            run.firstError = l;
            break;
        }
    if (run.firstError.empty() && !(WIFEXITED(status) && WEXITSTATUS(status) == 0))
        run.firstError = "status " + std::to_string(status) + ": " + readFile(tmp.path / "out.txt");
    if (run.firstError.empty() && readFile(tmp.path / "J.DIS").empty()) run.firstError = "no summary";
    return run;
}

}  // namespace

// Each stop of the spillway engine's set-up from a job that stops the real
// engine: the engine's first error line in its report, and the job
// checker's whole findings file for the same job.
TEST(IntCheckSetUp, EachEngineStopFromAFailingJob) {
    struct Case {
        const char* fixture;
        std::string engineError;        // the report's first error line
        std::vector<std::string> want;  // the findings file
    };
    const std::vector<Case> cases = {
        {"order",
         " ***** Error(98) - Unable to re-order materials so no lower numbered material",
         {"    1    0", "F    8    3    2    0   26   69     2.000     1.000   100.000"}},
        {"floor_above",
         " ***** Error(101) - Elevation of Valley Floor   999.00 is higher than maximum",
         {"    1    1", "W    8    3    1    0   23   53   995.000   999.000",
          "F    8    2    0    0    5   70   999.000   995.000"}},
        {"last_point",
         " ***** Error(105) - Last surface point, Elevation   985.0 did not reach",
         {"    1    0", "F    8    3    0    0   23   71   985.000   980.000"}},
        {"crest_outside",
         " ***** Error(104) - Tie-in Station   100. is outside of existing surface range",
         {"    1    0", "F    8    1    0    0    6   72   100.000   120.000   275.000"}},
        {"asdata_ci",
         " ***** Error(114) - Vegetal Retardance Curve Index of  16.0 on ASDATA   ",
         {"    1    0", "F    8    2    1    0   16   24    16.000    15.000"}},
        {"exit_rise",
         " ***** Error(103) - Adverse slope found in Exit Channel of existing Aux. Spillway",
         {"    1    0", "F    8    1    4    0    8   73   150.000  1000.000  1002.000"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fixture);
        const std::string text = readFile(fs::path(kDataDir) / (std::string(c.fixture) + ".AS1"));
        ASSERT_FALSE(text.empty());
        EXPECT_EQ(runEngine(text).firstError, c.engineError);
        EXPECT_EQ(checkWithProgram(text), joinCrLf(c.want));
        expectReadableLayout(joinCrLf(c.want), c.fixture);
    }
}

// A job too large for the spillway engine's memory: a finding, never an
// abort. Past the limit in its size the job is not read further; within it,
// tables that would outgrow the limit are found from the material tables.
TEST(IntCheckSetUp, OversizedJobsEndWithTheirFinding) {
    auto run = [](const std::string& jobText, const char* env) {
        TempDir tmp;
        writeFile(tmp.path / "BIG.AS1", jobText);
        const std::string cmd = "cd '" + tmp.path.string() + "' && env -u QUELDA_SPILL_MEMORY_MB " + env + " '" +
                                kProgram + "' '" + (tmp.path / "BIG.AS1").string() + "' > out.txt";
        const int status = std::system(cmd.c_str());
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
        EXPECT_EQ(readFile(tmp.path / "out.txt"), "");
        return readFile(tmp.path / "BIG.ER1");
    };
    // Bigger than a 1 MB limit: the job is not read whole.
    std::string big = joinCrLf(cleanJob());
    while (big.size() <= 1024 * 1024) big += "* a comment line of the kind that fills a file\r\n";
    EXPECT_EQ(run(big, "QUELDA_SPILL_MEMORY_MB=1"), "    1    0\r\nF    9    0    0    0    0   68\r\n");

    // 2,000 rows in one material table, falling from 995 to 975: gigabytes
    // of the engine's tables.
    std::vector<std::string> rows = {f({"ASCOORD", "1", "Topsoil", "N", "", ""}) + "N"};
    auto point = [](int p) { return std::vector<std::string>{std::to_string(p), std::to_string(995.0 - p / 300.0)}; };
    for (int k = 0; k < 2000; ++k) {
        const auto a = point(3 * k), b = point(3 * k + 1), c = point(3 * k + 2);
        rows.push_back(row({a[0], a[1].substr(0, 7), b[0], b[1].substr(0, 7), c[0], c[1].substr(0, 7)}));
    }
    rows.push_back("ENDTABLE");
    const std::string tables = run(joinCrLf(applyEdits(cleanJob(), {{"ASCOORD   1", Op::Table, rows}})), "");
    const auto lines = splitLines(tables);
    ASSERT_EQ(lines.size(), 2u) << tables;
    EXPECT_EQ(lines[0], "    1    0");
    EXPECT_EQ(lines[1].substr(0, 31), "F    8    3    0    0    0   68");
    EXPECT_GT(std::stod(lines[1].substr(31, 10)), 1024.0) << lines[1];
    EXPECT_EQ(lines[1].substr(41), "  1024.000");
    // The same job within a limit that holds it is checked as usual.
    EXPECT_EQ(formatFindings(checkJob(splitLines(joinCrLf(applyEdits(cleanJob(), {{"ASCOORD   1", Op::Table, rows}}))),
                                      100000)),
              "    0    0\r\n");
}


// Each case from the example's spillway job with one edit, through the job
// checker and the real spillway engine: the checker has an error exactly
// when the engine stops or leaves input out without a word, and a warning
// names the value the engine goes on with (the engine's report shows it).
TEST(IntCheckEngine, VerdictMatchesTheEngine) {
    const fs::path example =
        fs::path(QUELDA_TEST_DATA).parent_path().parent_path() / "examples/Example-spillway/EXAMPLE1_0.P2D";
    const std::vector<std::string> base = splitLines(readFile(example));
    ASSERT_FALSE(base.empty());
    const std::string reach1 = "          -300      -100", reach2 = "          -100      0", reach5 = "          250       450";
    struct Case {
        const char* name;
        std::vector<Edit> edits;
        std::vector<std::string> findings;   // the whole findings file
        std::string engineError;             // the engine's first error line; empty: it computes
        bool dropped = false;                // it computes but leaves input out
        std::string reportLine;              // a line of the engine's report that shows what it did, or ""
        // The job with these edits instead gives the engine's summary
        // unchanged: the input the engine leaves out, or puts right.
        std::optional<std::vector<Edit>> sameAs = std::nullopt;
    };
    const std::vector<Case> cases = {
        {"reach retardance index blank: n 0.04", {{reach1, Op::Record, {row({"-300", "-100", "", "0.9", "1", "1.5"})}}},
         {"    0    1", "W    8    1    1    0   81   74     0.040"}, "", false,
         " ***** Message - Default Roughness of 0.04 used in  1 of the  6 input reaches."},
        {"reach retardance index negative: ASDATA's exit value",
         {{reach5, Op::Record, {row({"250", "450", "-2", "0.9", "2", "1.5"})}},
          {"ASDATA", Op::Record, {"ASDATA    41" + std::string(28, ' ') + "3.0       4.0"}}},
         {"    0    1", "W    8    1    5    0   85   74     4.000"}, "", false,
         "   5    250.    450.    4.0     4.0       0.90       2     1.5    EXIT  "},
        {"reach maintenance code blank: 3", {{reach2, Op::Record, {row({"-100", "0", "5.0", "0.9", "", "1.5"})}}},
         {"    0    1", "W    8    1    2    0   82   75     3.000"}, "", false,
         " ***** Warning - Maintenance Code for ASSURFACE Reach record  2"},
        {"gap between reaches", {{reach2, Op::Record, {row({"-90", "0", "5.0", "0.9", "1", "1.5"})}}},
         {"    0    1", "W    8    1    2    0   82   47   -90.000  -100.000"}, "", false, ""},
        {"trailing material point without elevation",
         {{"          700       1024.5", Op::Record, {row({"700", "1024.5", "850", "1018.0", "1200"})}}},
         {"    0    1", "W    8    3    1    0   99   76  1200.000"}, "", false, ""},
        {"valley floor between crest and surface top", {{"POOLDATA", Op::Record, {"POOLDATA  ELEV" + std::string(46, ' ') + "1048.01"}}},
         {"    1    0", "F    8    2    0    0   74   77  1048.000  1048.010"},
         " ***** Error(111) - Integrity Analysis terminated.", false, ""},
        {"material tables numbered past their count",
         {{"ASCOORD   3", Op::Record, {"ASCOORD   4         Shale"}},
          {"ASCOORD   2", Op::Record, {"ASCOORD   3         Silty sand"}},
          {"ASCOORD   1", Op::Record, {"ASCOORD   2         Lean clay N                             N"}}},
         {"    3    0", "F    8    3    1    0   96   78     2.000     1.000", "F    8    3    2    0  101   78     3.000     2.000",
          "F    8    3    3    0  105   78     4.000     3.000"},
         " ***** Error(125) - ASCOORD and ASMATERIAL Tables are required for an Integrity Analysis.", false, ""},
        {"material line numbered -1", {{"          1         15", Op::Record, {row({"-1", "15", "0.003", "30", "105", "0.5"})}}},
         {"    1    0", "F    8    3   -1    0   91   26"},
         " ***** Error(25) - Material -1 in the ASMATERIAL table Does not agree with ", false, ""},
        {"material line numbered past the tables and the fills: taken as the general fill",
         {{"          3         10", Op::Record, {row({"5", "10", "0.5", "15", "130", "0.8"})}}},
         {"    1    0", "F    8    3    5    0   93   26"}, "", true, ""},
        // Input the engine cannot compute with: it stops with an error of
        // its own (it used to end as if computed, its result file empty or
        // its times and durations negative), and the checker errs.
        {"bottom width 0: no pass", {{"BTMWIDTH", Op::Record, {"BTMWIDTH  FEET      0"}}},
         {"    1    0", "F    8    2    1    0   89   32"},
         " ***** Error - No bottom width above 0 on the BTMWIDTH record: the", false, ""},
        {"bottom width -10: no pass", {{"BTMWIDTH", Op::Record, {"BTMWIDTH  FEET      -10"}}},
         {"    1    0", "F    8    2    1    0   89   32"},
         " ***** Error - No bottom width above 0 on the BTMWIDTH record: the", false, ""},
        {"time increment -0.25: times run backwards",
         {{"                    0.25      0.000", Op::Record, {row({"", "-0.25", "0.000"})}}},
         {"    1    0", "F    5    0    0    0    3   67    -0.250"},
         " ***** Error - Hydrograph time increment of  -0.250 hours is not above 0:", false, ""},
        {"valley floor at the crest, a flow of 0.17 cfs",
         {{"HYD", Op::Table, {"HYD       9                   C         Aux Hyd", row({"", "0.25", "0.000"}),
                              row({"", "0", "0.17", "0"}), "ENDTABLE"}},
          {"POOLDATA", Op::Record, {"POOLDATA  ELEV" + std::string(46, ' ') + "1048.0"}}},
         {"    1    0", "F    8    2    0    0    6   77  1048.000  1048.000"},
         " ***** Error(111) - Integrity Analysis terminated.", false,
         "                    Auxiliary spillway crest at or below valley floor."},
        {"side slope leaving no flow section",
         {{"ASDATA", Op::Record, {"ASDATA    41" + std::string(28, ' ') + "-100"}}},
         {"    1    0", "F    8    2    1    0   89   32   100.000  -100.000"},
         " ***** Error(111) - Integrity Analysis terminated.", false,
         "                    Bottom width and side slope are both zero: the"},
        {"a flow whose critical depth the engine does not find",
         {{"                       1738.52", Op::Record,
           {"                       1738.52   1750.39   1744.93   1725.05   1693e25"}}},
         {"    1    0", "F    5    0    0    0   11   26**********"},
         " ***** Error(111) - Integrity Analysis terminated.", false, ""},
        {"a table end the engine's sizing pass misses hides GRAPHICS",
         {{"ENDTABLE", Op::Record, {"ENDTAB"}, 7}},
         {"    1    0", "F    8    0    0    0  108   26"}, "no summary", false, ""},
        {"existing site marked on table 2 without a profile",
         {{"ASSPRFL", Op::Table, {}},
          {"ASCOORD   2", Op::Record, {"ASCOORD   2         Silty sandY"}},
          {"ASDATA", Op::Record, {"ASDATA    41     100" + std::string(20, ' ') + "3.0"}}},
         {"    1    0", "F    8    1    0    0    0   66"},
         " ***** Error(122) - ASSURFACE Table should be used only with ASSPRF or", false, ""},
        {"material tables in the order 2, 1, 3",
         {{"ASCOORD   2", Op::Record, {"ASCOORD   1         Silty sand"}},
          {"ASCOORD   1", Op::Record, {"ASCOORD   2         Lean clay N                             N"}}},
         {"    2    0", "F    8    3    1    0   96   78     2.000     1.000", "F    8    3    2    0  101   78     1.000     2.000"},
         "", true, "                    15.      105.      0.50        30.0          --        0.00300"},
        {"material tables in the order 1, 3, 2",
         {{"ASCOORD   3", Op::Record, {"ASCOORD   2         Shale"}},
          {"ASCOORD   2", Op::Record, {"ASCOORD   3         Silty sand"}}},
         {"    2    0", "F    8    3    2    0  101   78     3.000     2.000", "F    8    3    3    0  105   78     2.000     3.000"},
         "", true, "                     4.      100.      0.05         --           1.200     0.01000"},
        // A record or table given twice: the engine keeps what the last one
        // holds.
        {"bottom width given twice, another width first: it is lost",
         {{"BTMWIDTH", Op::InsertBefore, {"BTMWIDTH  FEET      80"}}},
         {"    1    0", "F    8    2    0    0   90   83    89.000"}, "", true, "", std::vector<Edit>{}},
        {"bottom width given twice alike", {{"BTMWIDTH", Op::InsertBefore, {"BTMWIDTH  FEET      100"}}},
         {"    0    1", "W    8    2    0    0   90   83    89.000"}, "", false, "", std::vector<Edit>{}},
        {"hydrograph given twice: the first is lost",
         {{"POOLDATA", Op::InsertBefore, {"HYD       9                   C         Other", row({"", "0.25", "0.000"}),
                                          row({"", "0", "900", "1800", "900", "0"}), "ENDTABLE"}}},
         {"    1    0", "F    5    0    0    0   74   81     2.000"}, "", true, "",
         std::vector<Edit>{{"HYD", Op::Table, {"HYD       9                   C         Other", row({"", "0.25", "0.000"}),
                                              row({"", "0", "900", "1800", "900", "0"}), "ENDTABLE"}}}},
        {"a second surface table: the first is lost",
         {{"ASDATA", Op::InsertBefore, {"ASSURFACE 41        600", row({"-300", "700", "4.0", "0.9", "2", "1.5"}), "ENDTABLE"}}},
         {"    1    0", "F    8    1    0    0   88   87    80.000"}, "", true, "",
         std::vector<Edit>{{"ASSURFACE", Op::Table,
                            {"ASSURFACE 41        600", row({"-300", "700", "4.0", "0.9", "2", "1.5"}), "ENDTABLE"}}}},
        {"material table given twice: the first is lost",
         {{"ASMATERIAL", Op::InsertBefore, {"ASMATERIAL4", row({"1", "12", "0.003", "30", "105", "0.5"}), "ENDTABLE"}}},
         {"    1    0", "F    8    3    0    0   93   88    90.000"}, "", true, "", std::vector<Edit>{}},
        {"material table given twice, the first with a line the engine stops on",
         {{"ASMATERIAL", Op::InsertBefore, {"ASMATERIAL4", row({"0", "15", "0.003", "30", "105", "0.5"}), "ENDTABLE"}}},
         {"    2    0", "F    8    3    0    0   93   88    90.000", "F    8    3    0    0   91   26"},
         " ***** Error(25) - Material  0 in the ASMATERIAL table Does not agree with ", false, ""},
        {"a material listed twice, other values first: they are lost",
         {{"          1         15", Op::InsertBefore, {row({"1", "12", "0.003", "30", "105", "0.5"})}}},
         {"    1    0", "F    8    3    1    0   92   89    91.000"}, "", true, "", std::vector<Edit>{}},
        // Reaches the engine sorts by end station, and the last reach run
        // to the valley floor.
        {"reaches 1 and 2 the other way round: sorted",
         {{reach1, Op::Record, {}}, {"          0         100", Op::InsertBefore, {row({"-300", "-100", "5.0", "0.9", "1", "1.5"})}}},
         {"    0    1", "W    8    1    2    0   82   90  -100.000     0.000"}, "", false,
         "   1   -300.   -100.   -0.8     5.0       0.90       1     1.5    INLET ", std::vector<Edit>{}},
        {"last reach without its end station, with the values of the one before: run to the floor",
         {{"          450       700", Op::Record, {row({"450", "", "5.0", "0.9", "2", "1.5"})}}},
         {"    0    1", "W    8    1    6    0   86   91"}, "", false,
         " ***** Warning - Last record in ASSURFACE table should contain values to", std::vector<Edit>{}},
        {"last reach without its end station, with values of its own: they are lost",
         {{"          450       700", Op::Record, {row({"450", "", "7.0", "0.9", "3", "0.5"})}}},
         {"    1    0", "F    8    1    6    0   86   29"}, "", true,
         "   6    450.    700.    4.8     5.0       0.90       2     1.5    EXIT  "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string job = joinCrLf(applyEdits(base, c.edits));
        const std::string findings = checkWithProgram(job);
        EXPECT_EQ(findings, joinCrLf(c.findings));
        const EngineRun engine = runEngine(job);
        EXPECT_EQ(engine.firstError, c.engineError);
        if (!c.reportLine.empty()) {
            EXPECT_NE(std::find(engine.report.begin(), engine.report.end(), c.reportLine), engine.report.end())
                << c.reportLine;
        }
        if (c.sameAs) {
            EXPECT_EQ(engine.summary, runEngine(joinCrLf(applyEdits(base, *c.sameAs))).summary);
        }
        // The verdicts agree: an error finding exactly when the engine stops
        // or leaves input out.
        const int errors = std::stoi(splitLines(findings).at(0).substr(0, 5));
        EXPECT_EQ(errors > 0, !engine.firstError.empty() || c.dropped);
    }
}

namespace {

// The spillway engine's own fixture: a job it computes with every record.
std::vector<std::string> passBasic() { return splitLines(readFile(std::string(QUELDA_TEST_DATA) + "/spillway/pass_basic.P2D")); }

// The whole line of pass_basic.P2D that starts with key.
std::string lineOf(const std::string& key) {
    for (const std::string& l : passBasic())
        if (l.rfind(key, 0) == 0) return l;
    ADD_FAILURE() << key;
    return {};
}

// What the engine makes of a job against the job it was edited from.
enum class EngineDoes {
    Stops,             // an error line, a status other than 0 or no summary
    ComputesOtherwise, // a summary other than the unedited job's
    NeverReadsIt,      // the unedited job's summary: the edit is never read
};

void expectEngine(const std::string& job, EngineDoes does, const std::string& baseSummary) {
    const EngineRun run = runEngine(job);
    switch (does) {
    case EngineDoes::Stops: EXPECT_NE(run.firstError, ""); break;
    case EngineDoes::ComputesOtherwise:
        EXPECT_EQ(run.firstError, "");
        EXPECT_NE(run.summary, baseSummary);
        break;
    case EngineDoes::NeverReadsIt:
        EXPECT_EQ(run.firstError, "");
        EXPECT_EQ(run.summary, baseSummary);
        break;
    }
}

}  // namespace

// Where a record stands against GO,HYD, ENDRUN and a table's ENDTABLE, and
// the columns the engine reads: each edit of the engine's own fixture, the
// engine's verdict on it and the checker's whole findings file. An error
// wherever the engine stops or computes without input the job holds, a
// warning where it reads a comment or title line as data.
TEST(IntCheckPosition, RecordsWhereTheEngineReadsThem) {
    const std::vector<std::string> base = passBasic();
    ASSERT_EQ(formatFindings(checkJob(base)), "    0    0\r\n");
    const std::string baseSummary = runEngine(joinCrLf(base)).summary;
    ASSERT_NE(baseSummary, "");
    const std::string flows = "                        2000.0", lastFlows = "                          20.0";
    const std::string firstPoints = "                 0.0      99.0", lastPoints = "               450.0      94.0";
    const std::string material = "                   1      15.0";
    const std::string orlec = "ORLEC            2.0       1.5      -1.0       5.0       0.5         0";
    auto after = [](const std::string& key) {
        return std::vector<Edit>{{key, Op::Record, {}}, {"ENDJOB", Op::InsertBefore, {lineOf(key)}}};
    };
    auto goBefore = [](const std::string& key) {
        return std::vector<Edit>{{"GO,HYD", Op::Record, {}}, {key, Op::InsertBefore, {lineOf("GO,HYD")}}};
    };
    auto rowAfterEnd = [](const std::string& row, const std::string& next) {
        return std::vector<Edit>{{row, Op::Record, {}}, {next, Op::InsertBefore, {lineOf(row)}}};
    };
    struct Case {
        const char* name;
        std::vector<Edit> edits;
        EngineDoes engine;
        std::vector<std::string> findings;
        // The job with that input where the engine reads it, when not the
        // unedited job.
        std::optional<std::vector<Edit>> meant = std::nullopt;
    };
    const std::vector<Case> cases = {
        {"ENDRUN before GO,HYD", {{"ENDRUN", Op::Record, {}}, {"GO,HYD", Op::InsertBefore, {"ENDRUN"}}}, EngineDoes::Stops,
         {"    2    0", "F    8    0    0    0   30   93    29.000", "F    8    0    0    0    0   79"}},
        {"GO,HYD before ASCOORD", goBefore("ASCOORD"), EngineDoes::Stops,
         {"    2    0", "F    8    3    0    0   22   92    21.000", "F    8    3    0    0   26   92    21.000"}},
        {"GO,HYD before ASSURFACE", goBefore("ASSURFACE"), EngineDoes::Stops,
         {"    3    0", "F    8    1    0    0   19   92    18.000", "F    8    3    0    0   22   92    18.000",
          "F    8    3    0    0   26   92    18.000"}},
        {"GO,HYD before ASSPRFL", goBefore("ASSPRFL"), EngineDoes::Stops,
         {"    4    0", "F    8    1    0    0   14   92    13.000", "F    8    1    0    0   19   92    13.000",
          "F    8    3    0    0   22   92    13.000", "F    8    3    0    0   26   92    13.000"}},
        {"GO,HYD before POOLDATA", goBefore("POOLDATA"), EngineDoes::Stops,
         {"    9    0", "F    8    2    0    0   11   92    10.000", "F    8    2    0    0   12   92    10.000",
          "F    8    2    0    0   13   92    10.000", "F    8    1    0    0   14   92    10.000",
          "F    8    1    0    0   19   92    10.000", "F    8    3    0    0   22   92    10.000",
          "F    8    3    0    0   26   92    10.000", "F    8    2    0    0    0   54", "F    8    2    0    0    0   32"}},
        {"GO,HYD before HYD", goBefore("HYD"), EngineDoes::Stops,
         {"   11    0", "F    5    0    0    0    3   92     2.000", "F    8    2    0    0   11   92     2.000",
          "F    8    2    0    0   12   92     2.000", "F    8    2    0    0   13   92     2.000",
          "F    8    1    0    0   14   92     2.000", "F    8    1    0    0   19   92     2.000",
          "F    8    3    0    0   22   92     2.000", "F    8    3    0    0   26   92     2.000",
          "F    5    0    0    0    0   33", "F    8    2    0    0    0   54", "F    8    2    0    0    0   32"}},
        {"ASDATA after GO,HYD", after("ASDATA"), EngineDoes::ComputesOtherwise,
         {"    1    0", "F    8    2    0    0   29   92    28.000"}},
        {"ORLEC after GO,HYD", {{"ENDJOB", Op::InsertBefore, {orlec}}}, EngineDoes::ComputesOtherwise,
         {"    1    0", "F    8    2    0    0   30   92    29.000"}, std::vector<Edit>{{"GO,HYD", Op::InsertBefore, {orlec}}}},
        {"VOSK after GO,HYD", after("VOSK"), EngineDoes::ComputesOtherwise,
         {"    1    1", "F    9    0    0    0   29   92    28.000", "W    9    0    0    0    0   25"}},
        {"BTMWIDTH after GO,HYD", after("BTMWIDTH"), EngineDoes::Stops,
         {"    2    0", "F    8    2    0    0   29   92    28.000", "F    8    2    0    0    0   32"}},
        {"an ASCOORD line after GO,HYD", after(lastPoints), EngineDoes::Stops,
         {"    2    0", "F    8    3    0    0   29   94", "F    8    3    0    0   21   71   104.000    85.000"}},
        {"a comment line inside the HYD table", {{flows, Op::InsertBefore, {"*"}}}, EngineDoes::ComputesOtherwise,
         {"    0    1", "W    5    0    0    0    5   95"}},
        {"a TITLE record inside the HYD table", {{flows, Op::InsertBefore, {"TITLE     Storm"}}},
         EngineDoes::ComputesOtherwise, {"    0    1", "W    5    0    0    0    5   95"}},
        {"HYD's ENDTABLE one row early", rowAfterEnd(lastFlows, "POOLDATA"), EngineDoes::ComputesOtherwise,
         {"    1    0", "F    5    0    0    0    9   94"}},
        {"ASMATERIAL's ENDTABLE one row early", rowAfterEnd(material, "GRAPHICS"), EngineDoes::ComputesOtherwise,
         {"    1    0", "F    8    3    0    0   27   94"}},
        {"ASCOORD's ENDTABLE one row early", rowAfterEnd(lastPoints, "ASMATERIAL"), EngineDoes::Stops,
         {"    2    0", "F    8    3    0    0   24   94", "F    8    3    0    0   21   71   104.000    85.000"}},
        {"a sixth flow in columns 71-80", {{flows, Op::Record, {lineOf(flows).substr(0, 70) + "    3100.0"}}},
         EngineDoes::NeverReadsIt, {"    1    0", "F    5    0    0    0    5   97"}},
        {"a fourth ASCOORD pair past column 70", {{firstPoints, Op::Record, {lineOf(firstPoints) + "     700.0      90.0"}}},
         EngineDoes::NeverReadsIt, {"    1    0", "F    8    3    0    0   22   97"}},
        // Not a table: the engine passes over the word and the data lines
        // after it, with or without an ENDTABLE.
        {"a word the engine ignores, its data lines and no ENDTABLE",
         {{"GRAPHICS", Op::InsertBefore, {"ASEXSURF  41", row({"1", "2"}), row({"3", "4"})}}}, EngineDoes::NeverReadsIt,
         {"    0    0"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<std::string> job = applyEdits(base, c.edits);
        ASSERT_NE(job, base);
        const std::string text = joinCrLf(job);
        expectEngine(text, c.engine,
                     c.meant ? runEngine(joinCrLf(applyEdits(base, *c.meant))).summary : baseSummary);
        const std::string findings = checkWithProgram(text);
        EXPECT_EQ(findings, joinCrLf(c.findings));
        expectReadableLayout(findings, c.name);
    }
}

namespace {

// The records of pass_basic.P2D as [first, past last) line ranges: a table
// from its header to its ENDTABLE, any other record alone.
std::vector<std::pair<std::size_t, std::size_t>> blocksOf(const std::vector<std::string>& job) {
    std::vector<std::pair<std::size_t, std::size_t>> out;
    for (std::size_t i = 0; i < job.size();) {
        std::size_t end = i + 1;
        for (const char* table : {"HYD", "ASSPRFL", "ASSURFACE", "ASCOORD", "ASMATERIAL"})
            if (job[i].rfind(table, 0) == 0)
                while (end < job.size() && job[end - 1].rfind("ENDTABLE", 0) != 0) ++end;
        out.emplace_back(i, end);
        i = end;
    }
    return out;
}

}  // namespace

// Every record and table the engine reads values from, moved after GO,HYD
// (it is read after the computation) and after ENDRUN (it is never read):
// the engine stops or computes otherwise, and the checker has the error on
// the moved record, naming the line of GO,HYD or ENDRUN.
TEST(IntCheckPosition, EveryRecordMovedPastGoHydOrEndRun) {
    const std::vector<std::string> base = passBasic();
    const std::string baseSummary = runEngine(joinCrLf(base)).summary;
    int moved = 0;
    for (const auto& [first, end] : blocksOf(base)) {
        const std::string word = base[first].substr(0, std::min<std::size_t>(base[first].find(' '), 10));
        if (word == "GO,HYD" || word == "GRAPHICS" || word.rfind("END", 0) == 0) continue;
        ++moved;
        std::vector<std::string> rest = base;
        rest.erase(rest.begin() + static_cast<long>(first), rest.begin() + static_cast<long>(end));
        const std::vector<std::string> block(base.begin() + static_cast<long>(first), base.begin() + static_cast<long>(end));
        for (const char* anchor : {"GO,HYD", "ENDRUN"}) {
            SCOPED_TRACE(word + " after " + anchor);
            std::vector<std::string> job = rest;
            const auto at = std::find_if(job.begin(), job.end(), [&](const std::string& l) { return l.rfind(anchor, 0) == 0; });
            ASSERT_NE(at, job.end());
            const int anchorLine = static_cast<int>(at - job.begin()) + 1;
            job.insert(at + 1, block.begin(), block.end());
            const EngineRun run = runEngine(joinCrLf(job));
            EXPECT_TRUE(!run.firstError.empty() || run.summary != baseSummary);
            const CheckResult result = checkJob(job);
            const int message = std::string(anchor) == "GO,HYD" ? kAfterGoHyd : kAfterEndRun;
            const bool found = std::any_of(result.findings.begin(), result.findings.end(), [&](const Finding& f) {
                return f.kind == Kind::Error && f.message == message && f.line == anchorLine + 1 &&
                       f.values == std::vector<double>{static_cast<double>(anchorLine)};
            });
            EXPECT_TRUE(found) << formatFindings(result);
        }
    }
    EXPECT_EQ(moved, 9);
}

// A value in columns 71-80 of each line of the job: the engine never reads
// it. It is an error on a table row and on a record whose numbers run to
// column 70; elsewhere (a title, a record word's line) nothing is lost.
TEST(IntCheckPosition, AValuePastColumn70OfEveryLine) {
    const std::vector<std::string> base = passBasic();
    const std::string baseSummary = runEngine(joinCrLf(base)).summary;
    std::vector<bool> row(base.size(), false);
    for (const auto& [first, end] : blocksOf(base))
        for (std::size_t k = first + 1; k + 1 < end; ++k) row[k] = true;
    for (std::size_t k = 0; k < base.size(); ++k) {
        SCOPED_TRACE(base[k]);
        std::vector<std::string> job = base;
        job[k] = (job[k] + std::string(70, ' ')).substr(0, 70) + "      99.0";
        EXPECT_EQ(runEngine(joinCrLf(job)).summary, baseSummary);
        const bool numbers = row[k] || base[k].rfind("POOLDATA", 0) == 0 || base[k].rfind("BTMWIDTH", 0) == 0 ||
                             base[k].rfind("ASDATA", 0) == 0;
        const CheckResult result = checkJob(job);
        if (!numbers) {
            EXPECT_TRUE(result.findings.empty()) << formatFindings(result);
            continue;
        }
        ASSERT_EQ(result.findings.size(), 1u) << formatFindings(result);
        EXPECT_EQ(result.findings[0].message, kPastColumn70);
        EXPECT_EQ(result.findings[0].kind, Kind::Error);
        EXPECT_EQ(result.findings[0].line, static_cast<int>(k) + 1);
    }
}

// A comment or TITLE line as the first row of each table: the engine reads
// it as a row (of zeros where blank); the checker warns on that line, and
// any other finding is about the values the row gives.
TEST(IntCheckPosition, CommentOrTitleInEveryTable) {
    const std::vector<std::string> base = passBasic();
    int tables = 0;
    for (const auto& [first, end] : blocksOf(base)) {
        if (end - first < 3) continue;
        ++tables;
        for (const char* line : {"*", "TITLE     x"}) {
            SCOPED_TRACE(base[first] + " / " + line);
            std::vector<std::string> job = base;
            job.insert(job.begin() + static_cast<long>(first) + 1, line);
            const CheckResult result = checkJob(job);
            const auto it = std::find_if(result.findings.begin(), result.findings.end(),
                                         [](const Finding& f) { return f.message == kCommentInTable; });
            ASSERT_NE(it, result.findings.end()) << formatFindings(result);
            EXPECT_EQ(it->kind, Kind::Warning);
            EXPECT_EQ(it->line, static_cast<int>(first) + 2);
        }
    }
    EXPECT_EQ(tables, 5);
}

// More findings than the error table can count: the file lists the first
// ones, and the last line listed gives how many were found; the counts in
// its first line are those of the lines listed.
TEST(IntCheckRun, TooManyFindingsAreCountedNotOverflowed) {
    std::vector<std::string> job = passBasic();
    job.insert(job.begin() + 1, 100000, "BOGUS     1");
    const std::string text = formatFindings(checkJob(job));
    const std::vector<std::string> lines = splitLines(text);
    ASSERT_EQ(lines.size(), static_cast<std::size_t>(kMostListed) + 1);
    EXPECT_EQ(lines[0], "32767    0");
    EXPECT_EQ(lines[1], "F    8    0    0    0    2   26");
    EXPECT_EQ(lines.back(), "F    9    0    0    0    0   98100000.000");
    expectReadableLayout(text, "too many");
}

// Every number field the engine reads, given a text its number reading may
// refuse: each field of every line of the engine's own fixtures (ten-column
// fields 11-70, ASDATA's narrower ones) with each text put in. The engine's
// verdict is the expectation: where it stops on a number it cannot read, the
// checker has the unreadable-field error on that line, and nowhere else; and
// wherever the engine stops, the checker has an error.
TEST(IntCheckEngine, EveryNumberFieldReadAsTheEngineReadsIt) {
    const std::vector<std::string> texts = {"1e", "1e+", "--1", "1.2.3", "+", ".", "1d5", "2.5-1", "e5", "-", "1+"};
    struct Source {
        const char* fixture;
        const char* onlyWord;   // "": every line
    };
    const Source sources[] = {{"pass_orlec.P2D", ""},
                              // its first material table reads a barrier depth (no N in 61-70)
                              {"pass_crestbarrier.P2D", "ASCOORD"}};
    int unreadable = 0;
    for (const Source& s : sources) {
        const std::vector<std::string> base =
            splitLines(readFile(std::string(QUELDA_TEST_DATA) + "/spillway/" + s.fixture));
        ASSERT_EQ(runEngine(joinCrLf(base)).firstError, "") << s.fixture;
        for (std::size_t k = 0; k < base.size(); ++k) {
            if (base[k].rfind(s.onlyWord, 0) != 0) continue;
            std::vector<std::pair<int, int>> spans;
            if (base[k].rfind("ASDATA", 0) == 0) spans = {{11, 12}, {14, 20}};
            for (int a = base[k].rfind("ASDATA", 0) == 0 ? 21 : 11; a <= 61; a += 10) spans.emplace_back(a, a + 9);
            for (const auto& [first, last] : spans)
                for (const std::string& text : texts) {
                    const std::size_t width = static_cast<std::size_t>(last - first + 1);
                    if (text.size() > width) continue;
                    std::vector<std::string> job = base;
                    std::string& line = job[k];
                    line.resize(std::max<std::size_t>(line.size(), static_cast<std::size_t>(last)), ' ');
                    line.replace(static_cast<std::size_t>(first - 1), width, std::string(width - text.size(), ' ') + text);
                    SCOPED_TRACE(std::string(s.fixture) + " line " + std::to_string(k + 1) + " columns " +
                                 std::to_string(first) + "-" + std::to_string(last) + ": \"" + text + "\"");
                    const EngineRun engine = runEngine(joinCrLf(job));
                    const bool engineRefuses =
                        std::any_of(engine.report.begin(), engine.report.end(),
                                    [](const std::string& l) { return l.find("cannot be read") != std::string::npos; });
                    const CheckResult result = checkJob(job);
                    const bool checkerRefuses =
                        std::any_of(result.findings.begin(), result.findings.end(), [&](const Finding& x) {
                            // 27: the catalogue's own word for a detachment rate of "-" alone.
                            return x.kind == Kind::Error && x.line == static_cast<int>(k) + 1 &&
                                   ((x.message == 26 && x.tab == 0 && x.field == 0) || x.message == 27);
                        });
                    EXPECT_EQ(checkerRefuses, engineRefuses) << engine.firstError << "\n" << formatFindings(result);
                    if (!engine.firstError.empty()) {
                        EXPECT_GT(result.errors(), 0) << engine.firstError << "\n" << formatFindings(result);
                    }
                    unreadable += engineRefuses ? 1 : 0;
                }
        }
    }
    // The texts are refused in many fields: the enumeration reached them.
    EXPECT_GT(unreadable, 100);
}

namespace {

// The job as the spillway engine takes it from a run: a hydrograph of its
// own in place of the placeholder, the program's own records cut off.
std::string engineReady(std::vector<std::string> job) {
    job = applyEdits(job, {{"HYD", Op::Table, {"HYD       X", row({"", "0.1", "0"}), row({"", "0", "500", "900", "400", "0"}), "ENDTABLE"}},
                           {"QUELDA", Op::Record, {}},
                           {"MODIFIED", Op::Record, {}},
                           {"LHS", Op::Table, {}}});
    return joinCrLf(job);
}

}  // namespace

// The hydrograph block a run replaces in a linked job, whatever it holds, is
// no finding; the same block in a job the run takes as it stands is one.
// And ASDATA's retardance class beside an inlet or exit value: the engine
// warns that it ignores the class there.
TEST(IntCheckRun, TheReplacedHydrographAndTheIgnoredRetardanceClass) {
    const std::vector<std::string> titled = {"HYD       9         1         C         Aux Hyd", row({"1", "1"}), "ENDTABLE"};
    const std::string asdata = "ASDATA    41C                           3         5         ";
    struct Case {
        const char* name;
        std::vector<Edit> edits;
        std::vector<std::string> want;
    };
    const std::vector<Case> cases = {
        {"placeholder with a title, linked", {{"HYD", Op::Table, titled}}, {"    0    0"}},
        {"a hydrograph without flows, linked", {{"HYD", Op::Table, {"HYD       X", row({"", "0.1", "0"}), row({"", "0", "0"}), "ENDTABLE"}}},
         {"    0    0"}},
        // A run refreshes a linked job whatever its MODIFIED record holds, as
        // it runs the job's save, which always writes one.
        {"placeholder with a title, no MODIFIED date", {{"HYD", Op::Table, titled}, {"MODIFIED", Op::Record, {"MODIFIED"}}},
         {"    0    0"}},
        {"placeholder with a title, no MODIFIED record", {{"HYD", Op::Table, titled}, {"MODIFIED", Op::Record, {}}},
         {"    0    0"}},
        {"placeholder with a title, link and MODIFIED words spaced",
         {{"HYD", Op::Table, titled}, {"QUELDA", Op::Record, {"QUEL DA   1         /proj/EXAMPLE.OUT"}},
          {"MODIFIED", Op::Record, {"MODI FIED 12/16/2026 9:00:00 PM"}}},
         {"    0    0"}},
        {"placeholder with a title, a link record of exactly 20 characters",
         {{"HYD", Op::Table, titled}, {"QUELDA", Op::Record, {"QUELDA    1         "}}}, {"    0    0"}},
        {"placeholder with a title, link naming spillway 0",
         {{"HYD", Op::Table, titled}, {"QUELDA", Op::Record, {f({"QUELDA", "0"}) + "/proj/EXAMPLE.OUT"}}},
         {"    1    0", "F    5    0    0    0    2   33"}},
        {"retardance class with an exit value", {{"ASDATA", Op::Record, {asdata}}},
         {"    0    1", "W    8    2    2    0   16   99     5.000     5.600"}},
        {"retardance class with an inlet value",
         {{"ASDATA", Op::Record, {"ASDATA    41C                 2         3         "}}},
         {"    0    1", "W    8    2    1    0   16   99     2.000     5.600"}},
        {"retardance class alone", {{"ASDATA", Op::Record, {"ASDATA    41C                           3         "}}},
         {"    0    0"}},
    };
    for (const Case& c : cases) {
        const auto job = applyEdits(cleanJob(), c.edits);
        EXPECT_EQ(formatFindings(checkJob(job)), joinCrLf(c.want)) << c.name;
        EXPECT_EQ(checkWithProgram(joinCrLf(job)), joinCrLf(c.want)) << c.name;
    }
    // The block passed over is the one the run's job preparation replaces.
    const auto linked = applyEdits(cleanJob(), {{"HYD", Op::Table, titled}});
    ASSERT_TRUE(quelda::FindLinkedHydrograph(linked).hyd);
    EXPECT_EQ(*quelda::FindLinkedHydrograph(linked).hyd, 1u);
    // The engine's own word on the class beside an exit value.
    const EngineRun run = runEngine(engineReady(applyEdits(cleanJob(), {{"ASDATA", Op::Record, {asdata}}})));
    bool warned = false;
    for (const std::string& l : run.report) warned = warned || l.find("Retardance Class (col. 13) ignored in  EXIT.") != std::string::npos;
    EXPECT_TRUE(warned);
}
