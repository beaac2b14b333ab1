// The fixed-column record image of a deck or job line: the line without its
// line end (CR LF or LF), blank-padded or cut to 80 columns, read by 1-based
// column ranges.
#pragma once

#include <string>
#include <string_view>

namespace quelda::engine {

class Record {
public:
    static constexpr int kWidth = 80;
    Record() : text_(kWidth, ' ') {}
    explicit Record(std::string_view raw);

    const std::string& text() const { return text_; }
    // Columns a..b (1-based, inclusive); out-of-range parts read as blanks.
    std::string cols(int a, int b) const;
    char col(int a) const { return (a >= 1 && a <= kWidth) ? text_[static_cast<std::size_t>(a - 1)] : ' '; }
    bool blank(int a, int b) const;

private:
    std::string text_;
};

// Remove a trailing CR (and LF) from a line read with std::getline.
std::string stripLineEnd(std::string_view s);

}  // namespace quelda::engine
