#include "format.h"

#include <cstdio>

namespace spill {

std::string fmtF(float v, int w, int d) {
    if (w <= 0) return {};
    char buf[128];
    const double x = static_cast<double>(v);
    int n = std::snprintf(buf, sizeof buf, "%.*f", d, x);
    std::string s = (n > 0 && n < static_cast<int>(sizeof buf)) ? std::string(buf, static_cast<std::size_t>(n))
                                                                 : std::string(static_cast<std::size_t>(w) + 1, '*');
    if (s.find_first_of("ni") != std::string::npos) return std::string(static_cast<std::size_t>(w), '*');
    if (d == 0) s += '.';
    if (static_cast<int>(s.size()) > w) {
        // Drop the optional leading zero of a magnitude below 1.
        if (s.rfind("0.", 0) == 0)
            s.erase(0, 1);
        else if (s.rfind("-0.", 0) == 0)
            s.erase(1, 1);
    }
    if (static_cast<int>(s.size()) > w) return std::string(static_cast<std::size_t>(w), '*');
    return std::string(static_cast<std::size_t>(w) - s.size(), ' ') + s;
}

std::string fmtI(long v, int w) {
    if (w <= 0) return {};
    std::string s = std::to_string(v);
    if (static_cast<int>(s.size()) > w) return std::string(static_cast<std::size_t>(w), '*');
    return std::string(static_cast<std::size_t>(w) - s.size(), ' ') + s;
}

std::string fmtA(std::string_view s, int w) {
    if (w <= 0) return {};
    const auto uw = static_cast<std::size_t>(w);
    if (s.size() >= uw) return std::string(s.substr(0, uw));
    return std::string(uw - s.size(), ' ') + std::string(s);
}

std::string padTo(std::string_view s, std::size_t n) {
    std::string r(s.substr(0, n));
    r.resize(n, ' ');
    return r;
}

std::string rtrim(std::string_view s) {
    const auto e = s.find_last_not_of(' ');
    return e == std::string_view::npos ? std::string() : std::string(s.substr(0, e + 1));
}

void FreeLine::sep(Last next) {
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
