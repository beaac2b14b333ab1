#include "engines/common/editfmt.h"

#include <charconv>
#include <cmath>
#include <vector>

namespace quelda::engine {

namespace {

std::string stars(int w) { return std::string(w > 0 ? static_cast<std::size_t>(w) : 0, '*'); }

std::string printFixed(double v, int d) {
    // A finite double has at most 309 digits before the point.
    std::vector<char> buf(static_cast<std::size_t>(d) + 340);
    auto res = std::to_chars(buf.data(), buf.data() + buf.size(), v, std::chars_format::fixed, d);
    return std::string(buf.data(), res.ptr);
}

// True when v lies exactly half-way between two values with d decimals.
bool exactTie(double v, int d) {
    // A tie has at most d+1 decimals, so a print with many more digits is
    // exact for it; anything non-zero beyond digit d+1 means no tie.
    std::string s = printFixed(v, d + 40);
    std::size_t dot = s.find('.');
    if (dot == std::string::npos) return false;
    std::size_t pos = dot + 1 + static_cast<std::size_t>(d);
    if (pos >= s.size() || s[pos] != '5') return false;
    for (std::size_t k = pos + 1; k < s.size(); ++k)
        if (s[k] != '0') return false;
    return true;
}

}  // namespace

std::string fmtF(double value, int w, int d) {
    if (w <= 0) return {};
    if (d < 0) d = 0;
    if (!std::isfinite(value)) return stars(w);
    double v = value;
    if (exactTie(v, d)) v = std::nextafter(v, v < 0 ? -INFINITY : INFINITY);
    std::string s = printFixed(v, d);
    bool neg = !s.empty() && s[0] == '-';
    std::string mag = neg ? s.substr(1) : s;
    bool allZero = true;
    for (char c : mag)
        if (c >= '1' && c <= '9') allZero = false;
    if (allZero) neg = false;
    if (d == 0) mag += '.';
    std::string out = (neg ? "-" : "") + mag;
    if (static_cast<int>(out.size()) > w && d > 0 && mag.size() > 1 && mag[0] == '0' && mag[1] == '.') {
        mag.erase(0, 1);
        out = (neg ? "-" : "") + mag;
    }
    if (static_cast<int>(out.size()) > w) return stars(w);
    return std::string(static_cast<std::size_t>(w) - out.size(), ' ') + out;
}

std::string fmtI(long long value, int w) {
    if (w <= 0) return {};
    std::string s = std::to_string(value);
    if (static_cast<int>(s.size()) > w) return stars(w);
    return std::string(static_cast<std::size_t>(w) - s.size(), ' ') + s;
}

std::string fmtA(std::string_view text, int w) {
    if (w <= 0) return {};
    if (static_cast<int>(text.size()) >= w) return std::string(text.substr(0, static_cast<std::size_t>(w)));
    return std::string(static_cast<std::size_t>(w) - text.size(), ' ') + std::string(text);
}

std::string format(const Field& f) {
    switch (f.kind) {
    case Field::F: return fmtF(f.f, f.w, f.d);
    case Field::I: return fmtI(f.i, f.w);
    case Field::A: return fmtA(f.a, f.w);
    case Field::X: return std::string(f.w > 0 ? static_cast<std::size_t>(f.w) : 0, ' ');
    }
    return {};
}

std::string line(std::initializer_list<Field> fields) {
    std::string out;
    for (const Field& f : fields) out += format(f);
    return out;
}

}  // namespace quelda::engine
