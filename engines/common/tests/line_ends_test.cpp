#include "engines/common/line_ends.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace quelda::engine;

namespace {

struct Case {
    const char* name;
    std::string text;
    std::vector<std::string> lines;
    std::vector<std::string> ends;
};

// Every way a line can end, alone and mixed.
std::vector<Case> Cases() {
    return {
        {"CR LF", "A\r\nB\r\n", {"A", "B"}, {"\r\n", "\r\n"}},
        {"LF", "A\nB\n", {"A", "B"}, {"\n", "\n"}},
        {"CR", "A\rB\r", {"A", "B"}, {"\r", "\r"}},
        {"lone CR inside a CR LF line", "6.0 7.1\r44.4\r\nX\r\n", {"6.0 7.1", "44.4", "X"}, {"\r", "\r\n", "\r\n"}},
        {"CR CR LF is one line end", "A\r\r\nB\r\r\n", {"A", "B"}, {"\r\r\n", "\r\r\n"}},
        {"CR CR CR LF is one line end", "A\r\r\r\nB", {"A", "B"}, {"\r\r\r\n", ""}},
        {"two lone CRs: a line end and an empty line", "A\r\rB", {"A", "", "B"}, {"\r", "\r", ""}},
        {"no final line end", "A\r\nB", {"A", "B"}, {"\r\n", ""}},
        {"lone CR at the very end", "A\r\nB\r", {"A", "B"}, {"\r\n", "\r"}},
        {"empty lines", "\r\n\n\r", {"", "", ""}, {"\r\n", "\n", "\r"}},
        {"LF CR is two line ends", "A\n\rB", {"A", "", "B"}, {"\n", "\r", ""}},
        {"empty text", "", {}, {}},
        {"blanks only", "   ", {"   "}, {""}},
    };
}

}  // namespace

// The lines and their ends, the text given whole and in blocks of every
// size (a file's reading): the same lines, and line and end together give
// back the text byte for byte.
TEST(LineEnds, EveryLineEndVariantSplitsByTheOneRuleWholeOrInBlocks) {
    for (const Case& c : Cases()) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(SplitLines(c.text), c.lines);
        for (std::size_t block = 1; block <= c.text.size() + 1; ++block) {
            SCOPED_TRACE("block of " + std::to_string(block));
            std::vector<std::string> lines, ends;
            std::string back;
            LineSplitter split;
            auto take = [&](std::string_view line, std::string_view end) {
                lines.emplace_back(line);
                ends.emplace_back(end);
                back.append(line).append(end);
            };
            for (std::size_t at = 0; at < c.text.size(); at += block) split.feed(std::string_view(c.text).substr(at, block), take);
            split.finish(take);
            EXPECT_EQ(lines, c.lines);
            EXPECT_EQ(ends, c.ends);
            EXPECT_EQ(back, c.text);
        }
        // Spans, one line taken at a time, and the text with CR LF ends.
        const auto spans = SplitLineSpans(c.text);
        ASSERT_EQ(spans.size(), c.lines.size());
        std::string_view rest(c.text);
        std::string crlf;
        for (std::size_t k = 0; k < spans.size(); ++k) {
            EXPECT_EQ(c.text.substr(spans[k].begin, spans[k].length), c.lines[k]);
            EXPECT_EQ(c.text.substr(spans[k].begin + spans[k].length, spans[k].endLength), c.ends[k]);
            EXPECT_EQ(PopLine(rest), c.lines[k]);
            crlf += c.lines[k] + (c.ends[k].empty() ? "" : "\r\n");
        }
        EXPECT_TRUE(rest.empty());
        EXPECT_EQ(WithCrLfEnds(c.text), crlf);
    }
}

// A reader that keeps only the first columns still finds every line end.
TEST(LineEnds, AKeptLengthCutsTheLineNotItsEnd) {
    std::vector<std::string> lines;
    LineSplitter split(3);
    auto take = [&](std::string_view line, std::string_view) { lines.emplace_back(line); };
    split.feed("ABCDEFG\rHI\r\r\nJKLMN", take);
    split.finish(take);
    EXPECT_EQ(lines, (std::vector<std::string>{"ABC", "HI", "JKL"}));
}
