// Stops of a run from inside a computation.
//
// RunStop: a diagnosed error that ends the run after its message has been
// written into the report (the run ends with exit status 0 and without "End
// of Run"). FatalConvergence: an iteration that does not converge; marches
// and bisections that could run for ever on an infinite or NaN bracket carry
// a step cap, and reaching it throws this, whose text is the one report line
// that the run driver writes before it ends the run.
#pragma once

#include <stdexcept>
#include <string>

namespace quelda::dam {

// Cap of the iterations that have no limit of their own.
inline constexpr int kIterationCap = 10000;

class RunStop : public std::runtime_error {
public:
    // line: a report line still to be written (empty when the message is
    // already in the report).
    explicit RunStop(const std::string& line = std::string())
        : std::runtime_error(line.empty() ? "run stopped" : line), line_(line) {}
    const std::string& line() const { return line_; }

private:
    std::string line_;
};

class FatalConvergence : public RunStop {
public:
    // what: the computation that failed, e.g. "critical depth (DCrit)".
    explicit FatalConvergence(const std::string& what)
        : RunStop("     ***** Fatal Convergence Error in " + what + ".") {}
};

}  // namespace quelda::dam
