/*
 * Finds a record's word in columns 1-10 by two rules, one for the dam engine and one for the
 * spillway engine. Each rule first normalises the ten columns, then looks up their first five
 * characters in its table, and the index found leads to the full word. The job and end-of-job
 * tests are built on these lookups, so a change to a rule reaches them all.
 */
#include "engines/common/record_word.h"

namespace quelda::engine {

namespace {

// Columns 1-10 of a line without its line end, blank-padded.
std::string wordColumns(std::string_view line) {
    while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.remove_suffix(1);
    std::string cols(line.substr(0, 10));
    cols.resize(10, ' ');
    return cols;
}

// Gives the 1-based place in the table, which keeps 0 free for a word not found; callers subtract
// 1 to get back to the entry.
template <std::size_t N>
int indexOf(const std::array<RecordWordKey, N>& words, std::string_view key) {
    for (std::size_t i = 0; i < N; ++i)
        if (key == words[i].key) return static_cast<int>(i) + 1;
    return 0;
}

}  // namespace

std::string DamWordColumns(std::string_view line) {
    std::string cols = wordColumns(line);
    const std::size_t first = cols.find_first_not_of(' ');
    // The blanks cut from the front are added at the end, so the length stays 10: "  hyd" gives
    // "hyd" and seven blanks. Blanks inside the word stay where they are.
    if (first != std::string::npos && first > 0) cols = cols.substr(first) + std::string(first, ' ');
    for (char& c : cols)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return cols;
}

int DamRecordIndex(std::string_view line) {
    const std::string cols = DamWordColumns(line);
    if (cols.find_first_not_of(' ') == std::string::npos) return 0;
    return indexOf(kDamRecordWords, std::string_view(cols).substr(0, 5));
}

std::string DamRecordWord(std::string_view line) {
    const int index = DamRecordIndex(line);
    return index == 0 ? std::string() : kDamRecordWords[static_cast<std::size_t>(index - 1)].word;
}

std::string SpillwayWordColumns(std::string_view line) {
    std::string squeezed;
    for (const char c : wordColumns(line))
        if (c != ' ') squeezed += c;
    squeezed.resize(10, ' ');
    return squeezed;
}

int SpillwayRecordIndex(std::string_view line) {
    // The view looks into a temporary string that lives until the end of this statement, so the
    // lookup has to stay within it.
    return indexOf(kSpillwayRecordWords, std::string_view(SpillwayWordColumns(line)).substr(0, 5));
}

std::string SpillwayRecordWord(std::string_view line) {
    const int index = SpillwayRecordIndex(line);
    return index == 0 ? std::string() : kSpillwayRecordWords[static_cast<std::size_t>(index - 1)].word;
}

std::string JobRecordWord(std::string_view line) {
    if (std::string word = SpillwayRecordWord(line); !word.empty()) return word;
    std::string squeezed = SpillwayWordColumns(line);
    // For blank columns find_last_not_of gives npos, and npos + 1 wraps to 0, so the whole string
    // is erased.
    squeezed.erase(squeezed.find_last_not_of(' ') + 1);
    return squeezed;
}

bool EndsSpillwayJob(std::string_view line) {
    // Both rules are needed: "endrun" is known only to the dam engine's, "END RUN" only to the
    // spillway engine's.
    return DamRecordWord(line) == "ENDRUN" || SpillwayRecordWord(line) == "ENDRUN";
}

bool HoldsNoRecord(std::string_view line) {
    // The word rules drop only the space character, so a line of a single tab would look like a
    // word to them; this test catches it first.
    if (line.find_first_not_of(" \t\f\r\n\x1A") == std::string_view::npos) return true;
    return SpillwayWordColumns(line).find_first_not_of(' ') == std::string::npos &&
           DamWordColumns(line).find_first_not_of(' ') == std::string::npos;
}

}  // namespace quelda::engine
