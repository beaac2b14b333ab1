// Writing lines of the dam run report: every line ends with CR LF.
#pragma once

#include <string>
#include <string_view>

#include "engines/common/editfmt.h"
#include "engines/dam/state.h"

namespace quelda::dam {

// One record of the report (the line end is added here).
void putLine(DamState& s, std::string_view text);
// A blank line.
inline void putBlank(DamState& s) { putLine(s, ""); }

using engine::appendF;
using engine::fmtA;
using engine::fmtF;
using engine::fmtI;

}  // namespace quelda::dam
