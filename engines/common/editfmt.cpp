#include "engines/common/editfmt.h"

#include <charconv>
#include <cmath>
#include <cstdint>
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
    if (d <= 20) {
        // v·10^d = k + 1/2 holds exactly when v·2^(d+1) is an odd integer
        // (the factor 5^d of the denominator must then divide the numerator).
        // Scaling by a power of two is exact; a value too large to scale is an
        // even integer.
        const double t = std::ldexp(v, d + 1);
        return std::isfinite(t) && t == std::trunc(t) && std::fmod(t, 2.0) != 0.0;
    }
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

// The general form: the tie moved one step away from zero, then the correctly
// rounded print of the standard library.
void appendFSlow(std::string& out, double value, int w, int d) {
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
    std::string f = (neg ? "-" : "") + mag;
    if (static_cast<int>(f.size()) > w && d > 0 && mag.size() > 1 && mag[0] == '0' && mag[1] == '.') {
        mag.erase(0, 1);
        f = (neg ? "-" : "") + mag;
    }
    if (static_cast<int>(f.size()) > w) {
        out.append(static_cast<std::size_t>(w), '*');
        return;
    }
    out.append(static_cast<std::size_t>(w) - f.size(), ' ');
    out += f;
}

constexpr double kPow10[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9};
constexpr std::uint64_t kIPow10[] = {1,      10,      100,      1000,      10000,
                                     100000, 1000000, 10000000, 100000000, 1000000000};

}  // namespace

void appendF(std::string& out, double value, int w, int d) {
    if (w <= 0) return;
    if (d < 0) d = 0;
    if (!std::isfinite(value)) {
        out.append(static_cast<std::size_t>(w), '*');
        return;
    }
    // Fast form: |v|·10^d below 2^32 and not within 1e-6 of a half. The
    // product's rounding error is then below 2^-21 (10^d is exact), so the
    // nearest integer of the computed product is that of the exact one.
    if (d <= 9) {
        const double x = std::fabs(value) * kPow10[d];
        if (x < 4294967296.0) {
            const double whole = std::floor(x);
            const double frac = x - whole;   // exact
            if (std::fabs(frac - 0.5) > 1e-6) {
                std::uint64_t n = static_cast<std::uint64_t>(whole) + (frac > 0.5 ? 1 : 0);
                const bool neg = value < 0 && n != 0;
                const std::uint64_t ip = n / kIPow10[d], fp = n % kIPow10[d];
                char buf[32];
                char* e = buf + sizeof buf;
                char* p = e;
                // Decimals, the point, then the integer part (none when it is
                // zero and the field has no room for the leading zero).
                std::uint64_t f = fp;
                for (int k = 0; k < d; ++k) {
                    *--p = static_cast<char>('0' + f % 10);
                    f /= 10;
                }
                *--p = '.';
                std::uint64_t i = ip;
                do {
                    *--p = static_cast<char>('0' + i % 10);
                    i /= 10;
                } while (i != 0);
                if (neg) *--p = '-';
                std::size_t len = static_cast<std::size_t>(e - p);
                if (static_cast<int>(len) > w && d > 0 && ip == 0) {
                    // "0.50" → ".50", "-0.50" → "-.50"
                    if (neg) p[1] = '-';
                    ++p;
                    --len;
                }
                if (static_cast<int>(len) > w) {
                    out.append(static_cast<std::size_t>(w), '*');
                    return;
                }
                out.append(static_cast<std::size_t>(w) - len, ' ');
                out.append(p, len);
                return;
            }
        }
    }
    appendFSlow(out, value, w, d);
}

std::string fmtF(double value, int w, int d) {
    std::string out;
    appendF(out, value, w, d);
    return out;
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
