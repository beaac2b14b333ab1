/*
 * Starts small real programs, such as shell scripts, sleep and true, and checks what is reported
 * about their end. ExecCmd folds the outcome into one int. RunProgram calls a poll function
 * meanwhile and cancels the program when that returns false. ChildProcess objects are started
 * first and then asked for their end in a loop. The process tests share a fixture with a fresh
 * folder, and the children leave their evidence there as files. The other tests cover signal
 * names, signal handling in forked copies of the test process, and the job count taken from
 * QUELDA_JOBS.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <csignal>
#include <chrono>
#include <optional>
#include <utility>
#include <vector>

#include "common/process.h"
#include "tests/support/test_files.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace quelda;
namespace fs = std::filesystem;

namespace {
using quelda::testsupport::readFile;
using quelda::testsupport::writeFile;

// The folder name built in SetUp contains blanks, so the tests that pass it as working directory
// also show that such a path survives intact.
struct ProcessTest : ::testing::Test {
  fs::path dir;
  void SetUp() override {
    // Each test has its own folder: ctest runs them in parallel.
    dir = fs::temp_directory_path() /
          ("quelda process " + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) +
           " " + std::to_string(::getpid()));
    // The process id in the name can come round again, so leftovers of an earlier run go first; a
    // stale out.txt could otherwise satisfy a test whose child wrote nothing.
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }
};
}  // namespace

// The script writes to a relative name, so finding the file in dir proves that the child ran there
// and not in the folder of the test process.
TEST_F(ProcessTest, ChildWritesInItsWorkingDirectoryAndItsExitCodeIsReturned) {
  int rc = ExecCmd("/bin/sh", {"-c", "echo done > out.txt; exit 3"}, dir.string());
  EXPECT_EQ(rc, 3);
  EXPECT_EQ(readFile(dir / "out.txt"), "done\n");
}

TEST_F(ProcessTest, NormalEndGivesZero) { EXPECT_EQ(ExecCmd("/bin/true", {}), 0); }

// An exit code lies between 0 and 255, so -1 cannot be mistaken for one. A missing working
// directory counts as a failed start too, even though /bin/true exists.
TEST_F(ProcessTest, MissingProgramGivesMinusOne) {
  EXPECT_EQ(ExecCmd("/no/such/program", {"x"}), -1);
  EXPECT_EQ(ExecCmd("/bin/true", {}, (dir / "missing").string()), -1);
}

TEST_F(ProcessTest, ArgumentWithBlanksQuotesAndSemicolonArrivesWhole) {
  // If a shell read this text again on the way, it would split it at the blanks and the semicolon
  // and try to run x and y.
  const std::string arg = "a b\"c;d 'e' $(x) `y`";
  // With sh -c the first word after the script becomes $0, so the extra "sh" fills that place and
  // arg arrives as $1. The file then starts with "1|", the count of arguments.
  int rc = ExecCmd("/bin/sh", {"-c", "printf '%s|%s' \"$#\" \"$1\" > arg.txt", "sh", arg}, dir.string());
  EXPECT_EQ(rc, 0);
  EXPECT_EQ(readFile(dir / "arg.txt"), "1|" + arg);
}

// $$ is the shell's own process id, so the shell kills itself. The result follows the shell
// convention of 128 plus the signal number, here 137.
TEST_F(ProcessTest, SignalEndIsReported) {
  EXPECT_EQ(ExecCmd("/bin/sh", {"-c", "kill -9 $$"}), 128 + 9);
}

// ---- RunProgram: the polling runner of the run commands

TEST_F(ProcessTest, PollingRunReportsHowTheProgramEnded) {
  // The meaning of code depends on end: the exit code for Exited, the signal number for Signalled,
  // and 0 for NotStarted. Unlike ExecCmd's single int, the pair keeps an exit code of 139 apart
  // from death by signal 11.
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
    // A poll that returns true lets the program go on, so the outcomes here are the programs' own.
    const ProcessResult r = RunProgram(c.program, c.args, c.workingDir, [] { return true; });
    EXPECT_EQ(r.end, c.end);
    EXPECT_EQ(r.code, c.code);
  }
  EXPECT_EQ(readFile(dir / "out.txt"), "done\n");
}

// Half a second leaves time for at least one poll. The exact count depends on the polling interval
// and the load of the machine, so it is not checked.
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
  // The limit is half of the 60 seconds the program would sleep, which leaves a busy machine
  // plenty of room and still proves the early end.
  EXPECT_LT(elapsed, std::chrono::seconds(30));
}

TEST_F(ProcessTest, ProgramIgnoringTermIsKilledAfterTheDelay) {
  // The shell ignores SIGTERM; only the SIGKILL that follows ends it.
  writeFile(dir / "stubborn.sh", "trap '' TERM\necho started > started.txt\nwhile true; do sleep 0.05; done\n");
  RunProgramOptions options;
  options.killDelay = std::chrono::milliseconds(200);
  const auto start = std::chrono::steady_clock::now();
  // The poll asks for the end once started.txt exists, and the script writes that file after
  // setting its trap. Cancelling sooner could let SIGTERM end the shell before the trap is in
  // place, and the code would then not be SIGKILL.
  const ProcessResult r = RunProgram(
      "/bin/sh", {(dir / "stubborn.sh").string()}, dir.string(),
      [&] { return !fs::exists(dir / "started.txt"); }, options);
  const auto elapsed = std::chrono::steady_clock::now() - start;
  EXPECT_EQ(r.end, ProcessResult::End::Cancelled);
  // For a cancelled program the code names the signal that ended it, which shows here that SIGTERM
  // was not enough.
  EXPECT_EQ(r.code, SIGKILL);
  EXPECT_LT(elapsed, std::chrono::seconds(30));
}

// ---- ChildProcess: programs side by side, driven from one thread

TEST_F(ProcessTest, ChildrenStartedWithoutWaitingRunSideBySide) {
  // The first child ends only once the second has written its file: one
  // child at a time would never end.
  ChildProcess first = ChildProcess::Start(
      "/bin/sh", {"-c", "while [ ! -f second.txt ]; do sleep 0.01; done; echo first > first.txt; exit 4"},
      dir.string());
  ChildProcess second = ChildProcess::Start("/bin/sh", {"-c", "echo second > second.txt"}, dir.string());
  std::optional<ProcessResult> a, b;
  // Both children are driven from this one thread: wait briefly, then ask those whose end is not
  // yet known. A result already held is not asked for again inside the loop.
  while (!a || !b) {
    WaitForChildren({first.EndDescriptor(), second.EndDescriptor()}, std::chrono::milliseconds(50));
    if (!a) a = first.End();
    if (!b) b = second.End();
  }
  EXPECT_EQ(a->end, ProcessResult::End::Exited);
  EXPECT_EQ(a->code, 4);
  EXPECT_EQ(b->end, ProcessResult::End::Exited);
  EXPECT_EQ(readFile(dir / "first.txt"), "first\n");
  EXPECT_EQ(first.End()->code, 4) << "the end stays known";
}

TEST_F(ProcessTest, ChildThatCannotStartEndsAtOnce) {
  for (const auto& [program, workingDir] : std::vector<std::pair<std::string, std::string>>{
           {"/no/such/program", ""}, {"/bin/true", (dir / "missing").string()}}) {
    SCOPED_TRACE(program + " in '" + workingDir + "'");
    ChildProcess child = ChildProcess::Start(program, {}, workingDir);
    const auto end = child.End();
    // An assertion that stops the test, because the next line reads through the optional.
    ASSERT_TRUE(end);
    EXPECT_EQ(end->end, ProcessResult::End::NotStarted);
    // No process exists, so there is no descriptor to wait on, and -1 stands for that.
    EXPECT_EQ(child.EndDescriptor(), -1);
  }
}

TEST_F(ProcessTest, TerminatedOrDroppedChildrenAreEndedAndCollected) {
  ChildProcess terminated = ChildProcess::Start("/bin/sleep", {"60"}, "");
  // Declared outside the block so that the process id outlives the ChildProcess object, whose
  // destruction is what is tested.
  pid_t dropped = 0;
  {
    ChildProcess child = ChildProcess::Start("/bin/sh", {"-c", "echo $$ > pid.txt; exec sleep 60"}, dir.string());
    // The line feed marks the number as complete; without that check a half-written 12345 could be
    // read as 123. The script's exec keeps the shell's process id, so the number in the file is
    // also that of the sleep.
    while (readFile(dir / "pid.txt").empty() || readFile(dir / "pid.txt").back() != '\n')
      WaitForChildren({}, std::chrono::milliseconds(10));
    dropped = static_cast<pid_t>(std::stol(readFile(dir / "pid.txt")));
    // An empty result means still running, so the child was alive just before its object went.
    EXPECT_FALSE(child.End());
  }
  // Signal 0 delivers nothing and just tests whether the process exists. An ended child that
  // nobody has waited for would still be found, so a failure here shows that it was collected as
  // well.
  EXPECT_NE(::kill(dropped, 0), 0) << "a child whose object went is killed and collected";
  EXPECT_FALSE(terminated.End());
  terminated.Terminate();
  std::optional<ProcessResult> end;
  while (!(end = terminated.End())) WaitForChildren({terminated.EndDescriptor()}, std::chrono::milliseconds(50));
  // After Terminate the end reads Signalled, whereas RunProgram reports Cancelled for a program
  // stopped through its poll.
  EXPECT_EQ(end->end, ProcessResult::End::Signalled);
  EXPECT_EQ(end->code, SIGTERM);
}

// Messages name a signal as the shell does.
TEST(SignalNameTest, NamesTheSignalOrGivesItsNumber) {
  EXPECT_EQ(SignalName(SIGKILL), "SIGKILL");
  EXPECT_EQ(SignalName(SIGSEGV), "SIGSEGV");
  EXPECT_EQ(SignalName(SIGXFSZ), "SIGXFSZ");
  EXPECT_EQ(SignalName(SIGHUP), "SIGHUP");
  // A number without a signal name falls back to plain text instead of failing.
  EXPECT_EQ(SignalName(200), "signal 200");
}

// In a child of its own (the test process keeps its handlers): SIGINT,
// SIGTERM and SIGHUP are caught, except one the process started with
// ignored, which stays ignored (nohup's SIGHUP), and stays so in the
// programs it starts.
TEST_F(ProcessTest, CatchingTerminationSignalsKeepsAnIgnoredOne) {
  const fs::path seen = dir / "seen.txt";
  const pid_t pid = ::fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    ::signal(SIGHUP, SIG_IGN);
    // Must come after SIGHUP has been set to ignored, since the call is expected to respect the
    // state it finds.
    CatchTerminationSignals();
    std::string text = SignalIgnored(SIGHUP) ? "HUP ignored" : "HUP caught";
    text += SignalIgnored(SIGTERM) ? ", TERM ignored" : ", TERM caught";
    // A started program's ignored signals: the fourth field of SigIgn's
    // mask is SIGHUP's bit (1).
    text += ExecCmd("/bin/sh", {"-c", "grep -q '^SigIgn:.*[13579bdf]$' /proc/self/status"}) == 0
                ? ", HUP ignored in the child"
                : ", HUP not ignored in the child";
    // The temporary stream closes at the end of this statement, so the text is on disk before
    // _Exit, which would not flush an open stream.
    std::ofstream(seen) << text;
    // Leaves without destructors or exit handlers. Returning instead would let the forked copy run
    // TearDown, delete the shared folder and go on with the tests.
    std::_Exit(0);
  }
  int status = 0;
  // Waiting first ensures that seen.txt is complete before it is read.
  ASSERT_EQ(::waitpid(pid, &status, 0), pid);
  EXPECT_EQ(readFile(seen), "HUP ignored, TERM caught, HUP ignored in the child");
  // Without nohup SIGHUP is caught as the others.
  const pid_t plain = ::fork();
  ASSERT_GE(plain, 0);
  if (plain == 0) {
    ::signal(SIGHUP, SIG_DFL);
    CatchTerminationSignals();
    ::raise(SIGHUP);
    // Reaching this line already proves that SIGHUP was caught, since its default action would
    // have ended the child. The exit code then tells whether the signal was remembered.
    std::_Exit(TerminationSignal() == SIGHUP ? 0 : 1);
  }
  ASSERT_EQ(::waitpid(plain, &status, 0), plain);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
}

TEST(ConcurrentJobsTest, TheVariableOverridesTheCoresWhenItIsAWholeNumber) {
  // Unset and empty values both fall back to the cores without a note, while "0", signs, blanks,
  // fractions and numbers above 999999 fall back with one. A valid value is not capped by the
  // cores: "16" on 2 cores gives 16. Zero cores still give one job.
  struct Case {
    const char* variable;
    int cores;
    int jobs;
    bool said;  // the value is said to be ignored
  };
  const std::vector<Case> cases = {
      {nullptr, 8, 8, false}, {nullptr, 0, 1, false}, {"1", 8, 1, false},        {"3", 8, 3, false},
      {"16", 2, 16, false},   {"999999", 2, 999999, false}, {"", 8, 8, false},   {"0", 8, 8, true},
      {"abc", 8, 8, true},    {"-3", 8, 8, true},     {"-2", 8, 8, true},         {"2x", 8, 8, true},
      {" 2", 8, 8, true},     {"2.5", 4, 4, true},    {"99999999999", 4, 4, true}, {"0", 0, 1, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string("QUELDA_JOBS=") + (c.variable ? c.variable : "(unset)"));
    EXPECT_EQ(ConcurrentJobs(c.variable, c.cores), c.jobs);
    const std::string note = IgnoredJobsNote(c.variable, c.cores);
    if (c.said)
      EXPECT_EQ(note, "QUELDA_JOBS=\"" + std::string(c.variable) +
                          "\" is ignored (not a whole number from 1 to 999999): " + std::to_string(c.jobs) +
                          " spillway runs at once, one per core this process may use");
    else
      EXPECT_EQ(note, "");
  }
}

// The program says an ignored value once, however many phases ask.
TEST(ConcurrentJobsTest, AnIgnoredValueIsSaidOnceOnTheStandardError) {
  const char* before = std::getenv("QUELDA_JOBS");
  // The value is copied because setenv may invalidate the pointer that getenv returned.
  const std::optional<std::string> kept = before ? std::optional<std::string>(before) : std::nullopt;
  ::setenv("QUELDA_JOBS", "abc", 1);
  ::testing::internal::CaptureStderr();
  const int first = ConcurrentJobs();
  const int second = ConcurrentJobs();
  const std::string err = ::testing::internal::GetCapturedStderr();
  if (kept)
    ::setenv("QUELDA_JOBS", kept->c_str(), 1);
  else
    ::unsetenv("QUELDA_JOBS");
  EXPECT_EQ(first, second);
  // Comparing the whole captured text shows that the second call added nothing. The count depends
  // on the machine, so the expected line is built from the result of the first call.
  EXPECT_EQ(err, "QUELDA_JOBS=\"abc\" is ignored (not a whole number from 1 to 999999): " +
                     std::to_string(first) + " spillway runs at once, one per core this process may use\n");
}
