#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <csignal>
#include <chrono>

#include "common/process.h"
#include "tests/support/test_files.h"

#include <unistd.h>

using namespace quelda;
namespace fs = std::filesystem;

namespace {
using quelda::testsupport::readFile;
using quelda::testsupport::writeFile;

struct ProcessTest : ::testing::Test {
  fs::path dir;
  void SetUp() override {
    // Each test has its own folder: ctest runs them in parallel.
    dir = fs::temp_directory_path() /
          ("quelda process " + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) +
           " " + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }
};
}  // namespace

TEST_F(ProcessTest, ChildWritesInItsWorkingDirectoryAndItsExitCodeIsReturned) {
  int rc = ExecCmd("/bin/sh", {"-c", "echo done > out.txt; exit 3"}, dir.string());
  EXPECT_EQ(rc, 3);
  EXPECT_EQ(readFile(dir / "out.txt"), "done\n");
}

TEST_F(ProcessTest, NormalEndGivesZero) { EXPECT_EQ(ExecCmd("/bin/true", {}), 0); }

TEST_F(ProcessTest, MissingProgramGivesMinusOne) {
  EXPECT_EQ(ExecCmd("/no/such/program", {"x"}), -1);
  EXPECT_EQ(ExecCmd("/bin/true", {}, (dir / "missing").string()), -1);
}

TEST_F(ProcessTest, ArgumentWithBlanksQuotesAndSemicolonArrivesWhole) {
  const std::string arg = "a b\"c;d 'e' $(x) `y`";
  int rc = ExecCmd("/bin/sh", {"-c", "printf '%s|%s' \"$#\" \"$1\" > arg.txt", "sh", arg}, dir.string());
  EXPECT_EQ(rc, 0);
  EXPECT_EQ(readFile(dir / "arg.txt"), "1|" + arg);
}

TEST_F(ProcessTest, SignalEndIsReported) {
  EXPECT_EQ(ExecCmd("/bin/sh", {"-c", "kill -9 $$"}), 128 + 9);
}

// ---- RunProgram: the polling runner of the run commands

TEST_F(ProcessTest, PollingRunReportsHowTheProgramEnded) {
  struct Case {
    std::string program;
    std::vector<std::string> args;
    std::string workingDir;
    ProcessResult::End end;
    int code;
  };
  const std::vector<Case> cases = {
      {"/bin/sh", {"-c", "echo done > out.txt; exit 3"}, dir.string(), ProcessResult::End::Exited, 3},
      {"/bin/true", {}, "", ProcessResult::End::Exited, 0},
      {"/no/such/program", {}, "", ProcessResult::End::NotStarted, 0},
      {"/bin/true", {}, (dir / "missing").string(), ProcessResult::End::NotStarted, 0},
      {"/bin/sh", {"-c", "kill -SEGV $$"}, "", ProcessResult::End::Signalled, SIGSEGV},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.program + " in '" + c.workingDir + "'");
    const ProcessResult r = RunProgram(c.program, c.args, c.workingDir, [] { return true; });
    EXPECT_EQ(r.end, c.end);
    EXPECT_EQ(r.code, c.code);
  }
  EXPECT_EQ(readFile(dir / "out.txt"), "done\n");
}

TEST_F(ProcessTest, PollIsCalledWhileTheProgramRuns) {
  int polls = 0;
  const ProcessResult r = RunProgram("/bin/sh", {"-c", "sleep 0.5"}, "", [&] {
    ++polls;
    return true;
  });
  EXPECT_EQ(r.end, ProcessResult::End::Exited);
  EXPECT_GE(polls, 1);
}

TEST_F(ProcessTest, CancelEndsTheProgramLongBeforeItsOwnEnd) {
  // A long sleep; the first poll cancels it. SIGTERM ends it at once.
  const auto start = std::chrono::steady_clock::now();
  const ProcessResult r = RunProgram("/bin/sleep", {"60"}, "", [] { return false; });
  const auto elapsed = std::chrono::steady_clock::now() - start;
  EXPECT_EQ(r.end, ProcessResult::End::Cancelled);
  EXPECT_LT(elapsed, std::chrono::seconds(30));
}

TEST_F(ProcessTest, ProgramIgnoringTermIsKilledAfterTheDelay) {
  // The shell ignores SIGTERM; only the SIGKILL that follows ends it.
  writeFile(dir / "stubborn.sh", "trap '' TERM\necho started > started.txt\nwhile true; do sleep 0.05; done\n");
  RunProgramOptions options;
  options.killDelay = std::chrono::milliseconds(200);
  const auto start = std::chrono::steady_clock::now();
  const ProcessResult r = RunProgram(
      "/bin/sh", {(dir / "stubborn.sh").string()}, dir.string(),
      [&] { return !fs::exists(dir / "started.txt"); }, options);
  const auto elapsed = std::chrono::steady_clock::now() - start;
  EXPECT_EQ(r.end, ProcessResult::End::Cancelled);
  EXPECT_EQ(r.code, SIGKILL);
  EXPECT_LT(elapsed, std::chrono::seconds(30));
}
