// Messages of a run in the printed report: a blank line, then the message
// lines. Warnings and errors are counted; an error also stops the run.
#pragma once

#include <initializer_list>
#include <string>

#include "state.h"

namespace spill {

// Indents of the continuation lines of the messages.
inline const std::string k17(17, ' ');
inline const std::string k19(19, ' ');
inline const std::string k20(20, ' ');

inline void msg(SpillState& st, std::initializer_list<std::string> lines) {
    st.io.prnt.blank();
    for (const auto& l : lines) st.io.prnt.line(l);
}

inline void warn(SpillState& st, std::initializer_list<std::string> lines) {
    msg(st, lines);
    st.var.nwarn += 1;
}

inline void fail(SpillState& st, std::initializer_list<std::string> lines) {
    msg(st, lines);
    st.var.nerr += 1;
    st.io.kstop = 1;
    st.var.istop = 1;
}

}  // namespace spill
