// Fortran-style edit-format fields of the engines' reports (Fw.d, Iw, Aw).
//
// Fw.d: the value rounded to d decimals (an exact binary tie rounds half away
// from zero), right-aligned in w columns; with d = 0 the point is still
// written ("12."); a magnitude below 1 gets its leading zero only when the
// field has room (" 0.50", ".50"); a value that rounds to zero never shows a
// minus sign; a value too wide, NaN or an infinity fills the field with '*'.
// Iw: the integer right-aligned, '*' when too wide. Aw: a text right-aligned
// behind blanks in a wider field, cut to its first w characters otherwise.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace quelda::engine {

std::string fmtF(double value, int w, int d);
// fmtF appended to `out` (report rows are built in one string).
void appendF(std::string& out, double value, int w, int d);
std::string fmtI(long long value, int w);
std::string fmtA(std::string_view text, int w);

// One field of a report line, for building a line from a list of fields.
struct Field {
    enum Kind { F, I, A, X } kind;
    double f = 0;
    long long i = 0;
    std::string a;
    int w = 0, d = 0;
};
inline Field F(double v, int w, int d) { return Field{Field::F, v, 0, {}, w, d}; }
inline Field I(long long v, int w) { return Field{Field::I, 0, v, {}, w, 0}; }
inline Field A(std::string_view s, int w) { return Field{Field::A, 0, 0, std::string(s), w, 0}; }
// A literal text written as it stands.
inline Field T(std::string_view s) { return Field{Field::A, 0, 0, std::string(s), static_cast<int>(s.size()), 0}; }
// n blanks.
inline Field X(int n) { return Field{Field::X, 0, 0, {}, n, 0}; }

std::string format(const Field& f);
std::string line(std::initializer_list<Field> fields);

}  // namespace quelda::engine
