/*
 * Number and text fields go straight to the shared writer, while padding and trimming are done
 * here; a free-format line grows by appends that each call sep first to settle the blank before
 * the item.
 */
#include "format.h"

#include "engines/common/editfmt.h"

namespace spill {

// The engines' shared edit-format writer: one rounding rule for every report.
std::string fmtF(float v, int w, int d) { return quelda::engine::fmtF(static_cast<double>(v), w, d); }
std::string fmtI(long v, int w) { return quelda::engine::fmtI(v, w); }
std::string fmtA(std::string_view s, int w) { return quelda::engine::fmtA(s, w); }

std::string padTo(std::string_view s, std::size_t n) {
    // The cut must come first, since resize then only ever adds blanks: "AB" to 4 gives "AB" and
    // two blanks.
    std::string r(s.substr(0, n));
    r.resize(n, ' ');
    return r;
}

std::string rtrim(std::string_view s) {
    // Only blanks count, so a trailing carriage return or tab stays, with any blanks before it.
    const auto e = s.find_last_not_of(' ');
    return e == std::string_view::npos ? std::string() : std::string(s.substr(0, e + 1));
}

void FreeLine::sep(Last next) {
    // The line already starts with a blank, so the first item adds none; a number after a number
    // or text always does.
    if (last_ != Last::None && !(last_ == Last::Text && next == Last::Text)) line_ += ' ';
    last_ = next;
}

FreeLine& FreeLine::text(std::string_view s) {
    sep(Last::Text);
    line_ += s;
    return *this;
}

FreeLine& FreeLine::integer(long v) {
    sep(Last::Number);
    line_ += fmtI(v, 11);
    return *this;
}

}  // namespace spill
