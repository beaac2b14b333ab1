// Where a line of a deck or a job ends: the one rule of the engines' file
// reading, the checkers and every reading the interactive program and the
// run tools make of deck or job text.
//
// A line ends at LF, at CR LF, or at a CR that no LF follows. The CRs right
// before an LF all belong to that line end: CR CR LF (a CR LF file passed once
// more through a text-mode copy) is one line end, as the engines have always
// read it, so a deck that ran before still runs. A CR followed by anything
// but CR or LF ends the line by itself, so `14.0<CR>5.0` is two lines, as an
// editor shows it. Characters after the last line end are a line; a text
// that ends with a line end has no empty line after it.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace quelda::engine {

// Takes characters as they come (a whole text or blocks of a file) and hands
// each completed line, without its line end, to a callback together with
// its line end exactly as it stood (empty for a last line without one):
// line and end, one after the other, give the text back byte for byte.
class LineSplitter {
public:
    // Characters of a line past `keep` are dropped from what is handed on
    // (its end is still found): a reader that uses only the first columns
    // keeps no more of a very long line.
    explicit LineSplitter(std::size_t keep = std::string::npos) : keep_(keep) {}

    template <class OnLine>
    void feed(std::string_view chunk, OnLine&& onLine) {
        for (const char c : chunk) {
            if (c == '\n') {
                end_.push_back('\n');
                handOn(onLine);
            } else if (c == '\r') {
                end_.push_back('\r');
            } else {
                // CRs that no LF follows: each ends a line.
                flushLoneCrs(onLine);
                if (line_.size() < keep_) line_.push_back(c);
                open_ = true;
            }
        }
    }

    // The end of the text: what is left is the last line.
    template <class OnLine>
    void finish(OnLine&& onLine) {
        flushLoneCrs(onLine);
        if (open_) handOn(onLine);
    }

private:
    template <class OnLine>
    void handOn(OnLine& onLine) {
        onLine(std::string_view(line_), std::string_view(end_));
        line_.clear();
        end_.clear();
        open_ = false;
    }
    template <class OnLine>
    void flushLoneCrs(OnLine& onLine) {
        if (end_.empty()) return;
        const std::size_t crs = end_.size();
        end_ = "\r";
        handOn(onLine);
        for (std::size_t k = 1; k < crs; ++k) {
            end_ = "\r";
            handOn(onLine);
        }
    }

    std::size_t keep_;
    std::string line_;
    std::string end_;
    bool open_ = false;
};

// A line of a whole text: where it starts, its length without the line end,
// and the length of its line end (0 for a last line without one).
struct LineSpan {
    std::size_t begin = 0;
    std::size_t length = 0;
    std::size_t endLength = 0;
};

// The text's lines without their line ends.
std::vector<std::string> SplitLines(std::string_view text);
// The text's lines as spans of it, line ends included.
std::vector<LineSpan> SplitLineSpans(std::string_view text);
// Takes the first line off `rest` (its line end goes with it) and gives it
// without its line end; an empty `rest` gives an empty line.
std::string_view PopLine(std::string_view& rest);
// The text with every line end written as CR LF (a last line without one
// keeps none).
std::string WithCrLfEnds(std::string_view text);

}  // namespace quelda::engine
