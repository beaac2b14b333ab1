// A console program's guard against writing over its own input: a program
// given an input named like one of the files it writes (a report, a findings
// file, a graph file) would destroy that input, so it refuses the input
// before it writes or removes anything.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace quelda::engine {

// True when the two paths name one file: the same text, or, when both exist,
// the same file reached another way ("./", a doubled separator, a link).
bool SameFile(const std::string& a, const std::string& b);

// The first of `outputs` that names the same file as `input`; none when no
// output does.
std::optional<std::string> OutputNamingInput(const std::string& input,
                                             const std::vector<std::string>& outputs);

}  // namespace quelda::engine
