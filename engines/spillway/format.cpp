#include "format.h"

#include <cmath>
#include <cstdio>

#ifdef QUELDA_HAVE_ENGINE_COMMON
#include "engines/common/editfmt.h"
#endif

namespace spill {

#ifdef QUELDA_HAVE_ENGINE_COMMON
// The engines' shared edit-format writer: one rounding rule for every report.
std::string fmtF(float v, int w, int d) { return quelda::engine::fmtF(static_cast<double>(v), w, d); }
std::string fmtI(long v, int w) { return quelda::engine::fmtI(v, w); }
std::string fmtA(std::string_view s, int w) { return quelda::engine::fmtA(s, w); }
#else
// Fixed point with the engines' rounding: an exact tie rounds away from
// zero, and a value shown as zero carries no minus sign.
std::string fmtF(float v, int w, int d) {
    if (w <= 0) return {};
    const auto stars = std::string(static_cast<std::size_t>(w), '*');
    if (!std::isfinite(v) || d < 0 || d > 30) return stars;
    // The exact decimal expansion of a float needs at most 150 places; 160
    // keep every digit that decides the rounding.
    char buf[512];
    const double x = std::fabs(static_cast<double>(v));
    const int n = std::snprintf(buf, sizeof buf, "%.160f", x);
    if (n <= 0 || n >= static_cast<int>(sizeof buf)) return stars;
    std::string digits(buf);
    const auto point = digits.find('.');
    std::string whole = digits.substr(0, point);
    std::string frac = digits.substr(point + 1);
    std::string keep = whole + frac.substr(0, static_cast<std::size_t>(d));
    if (frac[static_cast<std::size_t>(d)] >= '5') {
        int i = static_cast<int>(keep.size()) - 1;
        while (i >= 0 && keep[static_cast<std::size_t>(i)] == '9') keep[static_cast<std::size_t>(i--)] = '0';
        if (i < 0) keep.insert(keep.begin(), '1');
        else keep[static_cast<std::size_t>(i)] += 1;
    }
    const std::size_t nw = keep.size() - static_cast<std::size_t>(d);
    std::string ip = keep.substr(0, nw), fp = keep.substr(nw);
    const bool zero = keep.find_first_not_of('0') == std::string::npos;
    ip.erase(0, std::min(ip.find_first_not_of('0'), ip.size()));
    std::string s = (v < 0.0f && !zero ? "-" : "") + (ip.empty() ? std::string("0") : ip) + "." + fp;
    if (static_cast<int>(s.size()) > w && ip.empty()) s.erase(s.find('0'), 1);  // drop the leading zero
    if (static_cast<int>(s.size()) > w) return stars;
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

#endif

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
