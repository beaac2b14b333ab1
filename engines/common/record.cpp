/*
 * Builds the 80-column image of a line and reads column ranges from it through col, which gives a
 * blank outside columns 1 to 80.
 */
#include "engines/common/record.h"

namespace quelda::engine {

std::string stripLineEnd(std::string_view s) {
    while (!s.empty() && (s.back() == '\r' || s.back() == '\n')) s.remove_suffix(1);
    return std::string(s);
}

Record::Record(std::string_view raw) {
    text_ = stripLineEnd(raw);
    if (static_cast<int>(text_.size()) > kWidth) text_.resize(kWidth);
    text_.resize(kWidth, ' ');
}

// Gives b - a + 1 characters even where the range passes column 80, and an empty string when b is
// less than a.
std::string Record::cols(int a, int b) const {
    std::string out;
    for (int c = a; c <= b; ++c) out += col(c);
    return out;
}

bool Record::blank(int a, int b) const {
    for (int c = a; c <= b; ++c)
        if (col(c) != ' ') return false;
    return true;
}

}  // namespace quelda::engine
