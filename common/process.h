// Starts programs: `ExecCmd` starts one and blocks until its end without a
// time limit; `RunProgram` waits while calling back about every 50 ms, so
// that the caller can repaint its windows and cancel the run; a
// `ChildProcess` is started without waiting, so that one thread can drive
// several side by side (`WaitForChildren` sleeps until one of them ends).
//
// All take the program's path, its arguments (each reaches the child as one
// argument, never through a shell, so blanks, quotes or ";" in a path change
// nothing) and the working directory (the caller's current directory when
// empty).
#pragma once

#include <sys/types.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace quelda {

// Returns the child's exit code, 128 + the signal number when a signal ended
// it, or -1 when the program cannot be started.
int ExecCmd(const std::string& program, const std::vector<std::string>& args,
            const std::string& workingDir = {});

// How a program run by RunProgram ended.
struct ProcessResult {
  enum class End {
    NotStarted,  // no such program, not executable, or a bad working directory
    Exited,      // ended by itself: `code` is its exit code
    Signalled,   // ended by a signal it did not ask for: `code` is the signal
    Cancelled,   // the poll asked to stop it, and it has ended
  };
  End end = End::NotStarted;
  int code = 0;
};

// Called while the child runs; returning false cancels the run: the child
// gets SIGTERM, and SIGKILL when it is still running `killDelay` later.
using ProcessPoll = std::function<bool()>;

struct RunProgramOptions {
  std::chrono::milliseconds pollInterval{50};
  std::chrono::milliseconds killDelay{2000};
};

// Runs the program, calling `poll` (when set) every poll interval until the
// child has ended. Always waits for the child, also after a cancel, so no
// process is left behind.
ProcessResult RunProgram(const std::string& program, const std::vector<std::string>& args,
                         const std::string& workingDir, const ProcessPoll& poll,
                         const RunProgramOptions& options = {});

// A program started without waiting for its end. Move-only; a child still
// running when its object goes is killed (SIGKILL) and collected, so none is
// left behind whatever path the caller leaves by.
class ChildProcess {
 public:
  // Starts the program; a start failure (no such program, not executable, a
  // bad working directory) is known when this returns: `End()` then gives
  // NotStarted at once.
  static ChildProcess Start(const std::string& program, const std::vector<std::string>& args,
                            const std::string& workingDir);

  ChildProcess() = default;
  ChildProcess(ChildProcess&& other) noexcept;
  ChildProcess& operator=(ChildProcess&& other) noexcept;
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;
  ~ChildProcess();

  // How the child ended, once it has (it is then collected); nullopt while it
  // runs. Never blocks. A child ended by Terminate or Kill gives Signalled
  // (or Exited when it caught the signal); the caller knows it asked.
  std::optional<ProcessResult> End();
  // SIGTERM, or SIGKILL, to a child still running.
  void Terminate();
  void Kill();
  // A descriptor that becomes readable when the child ends (-1 when the
  // system gives none, or the child has been collected).
  int EndDescriptor() const { return pidfd_; }

 private:
  void Release();
  pid_t pid_ = -1;
  int pidfd_ = -1;
  std::optional<ProcessResult> end_;
};

// Sleeps until one of `descriptors` (EndDescriptor of running children) is
// readable or `timeout` has passed; an empty list just sleeps.
void WaitForChildren(const std::vector<int>& descriptors, std::chrono::milliseconds timeout);

// SIGINT, SIGTERM and SIGHUP as a cancel, for a console program that runs
// others: once CatchTerminationSignals has been called, such a signal no
// longer ends the program at once but is noted (TerminationSignal gives it;
// 0 until one came), so that the program's poll can cancel what it runs
// (every child is stopped and collected) before it ends with that signal
// (EndWithSignal: its parent sees it ended by the signal, as without the
// handler). The programs it starts get the default handling again. A signal
// the program was started with ignored (SIGHUP under nohup) stays ignored,
// and so it does for the programs it starts.
void CatchTerminationSignals();
int TerminationSignal();
[[noreturn]] void EndWithSignal(int signal);
// The signal's name as the shell's kill -l gives it with "SIG" before it
// ("SIGKILL"), or "signal <n>" for a number without one.
std::string SignalName(int signal);
// True when the process was started with `signal` ignored (nohup's SIGHUP):
// a handler must not replace that.
bool SignalIgnored(int signal);

// How many programs a phase may run side by side: the environment variable
// QUELDA_JOBS when it holds a whole number from 1 to kMaxConcurrentJobs,
// otherwise the number of cores this process may run on (at least 1). A
// value that is ignored is said once a program on the standard error
// (IgnoredJobsNote).
inline constexpr int kMaxConcurrentJobs = 999999;
int ConcurrentJobs();
// The same rule on a given variable value (null when unset) and core count.
int ConcurrentJobs(const char* jobsVariable, int cores);
// What is said of a QUELDA_JOBS value that is ignored: the value and how
// many programs run at once instead; empty when the variable is unset, empty
// or taken.
std::string IgnoredJobsNote(const char* jobsVariable, int cores);

}  // namespace quelda
