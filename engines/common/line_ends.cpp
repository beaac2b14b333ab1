/*
 * Runs a text through LineSplitter and gathers what it hands on as lines, as spans, or as one text
 * with CR LF ends. Feeding alone leaves CRs and an unended last line held back in the splitter;
 * finish brings them out.
 */
#include "engines/common/line_ends.h"

#include <algorithm>

namespace quelda::engine {

std::vector<std::string> SplitLines(std::string_view text) {
    std::vector<std::string> lines;
    LineSplitter split;
    auto take = [&](std::string_view line, std::string_view) { lines.emplace_back(line); };
    split.feed(text, take);
    split.finish(take);
    return lines;
}

std::vector<LineSpan> SplitLineSpans(std::string_view text) {
    std::vector<LineSpan> spans;
    std::size_t at = 0;
    LineSplitter split;
    auto take = [&](std::string_view line, std::string_view end) {
        spans.push_back({at, line.size(), end.size()});
        at += line.size() + end.size();
    };
    split.feed(text, take);
    split.finish(take);
    return spans;
}

std::string_view PopLine(std::string_view& rest) {
    LineSplitter split;
    std::size_t length = 0, taken = 0;
    bool found = false;
    auto first = [&](std::string_view line, std::string_view end) {
        // One character can complete several lines: in "a<CR><CR>b" the b releases both CRs, and
        // only the first call counts, so length is 1, taken is 2 and "<CR>b" stays in rest.
        if (found) return;
        found = true;
        length = line.size();
        taken = line.size() + end.size();
    };
    // Fed one character at a time, so that no more of a long text is read than its first line
    // needs.
    for (std::size_t k = 0; k < rest.size() && !found; ++k) split.feed(rest.substr(k, 1), first);
    if (!found) split.finish(first);
    const std::string_view line = rest.substr(0, length);
    rest.remove_prefix(std::min(taken, rest.size()));
    return line;
}

std::string WithCrLfEnds(std::string_view text) {
    std::string out;
    out.reserve(text.size() + text.size() / 32 + 2);
    LineSplitter split;
    auto take = [&](std::string_view line, std::string_view end) {
        out += line;
        if (!end.empty()) out += "\r\n";
    };
    split.feed(text, take);
    split.finish(take);
    return out;
}

}  // namespace quelda::engine
