/*
 * Reads fixed-column number fields into a float or an int. Both overloads first drop the blanks,
 * take an empty remainder as 0, and then demand that the whole field fits the form. On false, out
 * keeps the value it had.
 */
#include "engines/common/number_field.h"

#include <cctype>
#include <charconv>
#include <limits>
#include <string>
#include <system_error>

namespace quelda::engine {

bool ParseNumberField(std::string_view field, float& out) {
    std::string s;
    for (char c : field)
        if (c != ' ') s += c;
    if (s.empty()) {
        out = 0.0f;
        return true;
    }
    std::size_t i = 0;
    std::string mant;
    if (s[i] == '+' || s[i] == '-') {
        // Only a minus is copied, since from_chars takes no leading plus.
        if (s[i] == '-') mant += '-';
        ++i;
    }
    int digits = 0;
    bool point = false;
    while (i < s.size() && (std::isdigit(static_cast<unsigned char>(s[i])) || (s[i] == '.' && !point))) {
        if (s[i] == '.') point = true;
        else ++digits;
        mant += s[i++];
    }
    // A lone sign or point is no number, so at least one digit is required before any exponent.
    if (digits == 0) return false;
    std::string expo;
    if (i < s.size()) {
        // The exponent letter is skipped and a plain "e" put in later: "1.5D+03" becomes
        // "1.5e+03", and "2-3" becomes "2e-3".
        if (s[i] == 'E' || s[i] == 'e' || s[i] == 'D' || s[i] == 'd') ++i;
        else if (s[i] != '+' && s[i] != '-') return false;
        if (i < s.size() && (s[i] == '+' || s[i] == '-')) expo += s[i++];
        int ed = 0;
        while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) {
            expo += s[i++];
            ++ed;
        }
        if (ed == 0 || i != s.size()) return false;
    }
    std::string full = mant;
    if (!expo.empty()) full += "e" + expo;
    const char* end = full.data() + full.size();
    float v = 0.0f;
    auto r = std::from_chars(full.data(), end, v);
    // A well-formed value outside float's range, such as 1e50, is refused here.
    if (r.ec != std::errc() || r.ptr != end) return false;
    out = v;
    return true;
}

bool ParseNumberField(std::string_view field, int& out) {
    std::string s;
    for (char c : field)
        if (c != ' ') s += c;
    if (s.empty()) {
        out = 0;
        return true;
    }
    std::size_t i = 0;
    bool neg = false;
    if (s[0] == '+' || s[0] == '-') {
        neg = s[0] == '-';
        i = 1;
    }
    if (i == s.size()) return false;
    long long v = 0;
    for (; i < s.size(); ++i) {
        if (!std::isdigit(static_cast<unsigned char>(s[i]))) return false;
        v = v * 10 + (s[i] - '0');
        // Tested after each digit, so v is at most 2147483647 before the next multiplication and
        // the long long cannot overflow, however long the field.
        if (v > std::numeric_limits<int>::max()) return false;
    }
    out = static_cast<int>(neg ? -v : v);
    return true;
}

}  // namespace quelda::engine
