// Report number fields of the spillway engine: right-aligned fixed-width
// fields, asterisks when a value does not fit, and the free-format lines that
// some report lines use.
#pragma once

#include <string>
#include <string_view>

namespace spill {

// Fixed point, width w, d decimals. d == 0 still writes the point ("12.").
// A magnitude below 1 gets its leading zero only when the field has room.
std::string fmtF(float v, int w, int d);
// Integer right-aligned in w columns.
std::string fmtI(long v, int w);
// Text into a field of w columns: right-aligned behind blanks when shorter,
// its first w characters when longer.
std::string fmtA(std::string_view s, int w);
// Text padded with blanks (or cut) to exactly n characters, left-aligned.
std::string padTo(std::string_view s, std::size_t n);
// Text without trailing blanks.
std::string rtrim(std::string_view s);

// A free-format line: one leading blank, items separated by one blank
// except two texts in a row, which are joined; integers take 11 columns.
class FreeLine {
public:
    FreeLine& text(std::string_view s);
    FreeLine& integer(long v);
    const std::string& str() const { return line_; }
    operator const std::string&() const { return line_; }

private:
    enum class Last { None, Text, Number };
    void sep(Last next);
    std::string line_ = " ";
    Last last_ = Last::None;
};

}  // namespace spill
