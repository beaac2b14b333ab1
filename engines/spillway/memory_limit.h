// The memory the spillway engine may take for a job: the environment
// variable QUELDA_SPILL_MEMORY_MB, or the option --memory-mb after the job
// path (a run that starts many engines reads the variable once and gives
// each engine the limit it takes). Header only: the run driver reads the
// variable by the same rule without linking the engine.
#pragma once

#include <algorithm>
#include <string>

namespace spill {

inline constexpr const char* kMemoryLimitVariable = "QUELDA_SPILL_MEMORY_MB";
inline constexpr const char* kMemoryLimitOption = "--memory-mb";
inline constexpr long long kDefaultMemoryLimitMB = 1024;
// The most megabytes whose bytes a 64-bit count still holds.
inline constexpr long long kMaxMemoryLimitMB = (1LL << 43) - 1;

// The limit in megabytes that `value` (the variable's text, or null when it
// is not set) gives: 1024 when unset. A value that is not a whole number of
// at least 1, or one past kMaxMemoryLimitMB, leaves 1024 and puts a line
// saying so in `note`, the value named as `name` gives it ("<variable>=" when
// null).
inline long long MemoryLimitMB(const char* value, std::string* note = nullptr, const char* name = nullptr) {
    if (value == nullptr) return kDefaultMemoryLimitMB;
    const std::string text(value);
    const bool digits = !text.empty() && text.find_first_not_of("0123456789") == std::string::npos;
    const std::string significant = digits ? text.substr(std::min(text.find_first_not_of('0'), text.size())) : "";
    const bool tooLarge = digits && (significant.size() > 13 || (significant.size() == 13 &&
                                                                  std::stoll(significant) > kMaxMemoryLimitMB));
    if (digits && !tooLarge && !significant.empty()) return std::stoll(significant);
    if (note) {
        const std::string what = tooLarge ? " is too large (at most " + std::to_string(kMaxMemoryLimitMB) + ")"
                                          : " is not a whole number of at least 1";
        *note = (name ? std::string(name) : std::string(kMemoryLimitVariable) + "=") + text + what +
                "; the limit stays " + std::to_string(kDefaultMemoryLimitMB) + " MB.";
    }
    return kDefaultMemoryLimitMB;
}

}  // namespace spill
