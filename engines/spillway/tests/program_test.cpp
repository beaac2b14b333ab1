// The MarloSim program itself: console behaviour and the example job.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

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
