// Starts one program and waits for its end: `ExecCmd` blocks without a time
// limit; `RunProgram` waits while calling back about every 50 ms, so that the
// caller can repaint its windows and cancel the run.
//
// Both take the program's path, its arguments (each reaches the child as one
// argument, never through a shell, so blanks, quotes or ";" in a path change
// nothing) and the working directory (the caller's current directory when
// empty).
#pragma once

#include <chrono>
#include <functional>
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

}  // namespace quelda
