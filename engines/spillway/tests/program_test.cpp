// The MarloSim program itself: console behaviour and the example job.
#include <gtest/gtest.h>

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
