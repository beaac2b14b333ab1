// Starts one program and waits for its end without a time limit.
#pragma once

#include <string>
#include <vector>

namespace quelda {

// Runs `program` with `args` (each reaches the child as one argument, never
// through a shell, so blanks, quotes or ";" in a path change nothing) in
// `workingDir` (the caller's current directory when empty). Returns the
// child's exit code, 128 + the signal number when a signal ended it, or -1
// when the program cannot be started.
int ExecCmd(const std::string& program, const std::vector<std::string>& args,
            const std::string& workingDir = {});

}  // namespace quelda
