// Helpers of the deck and run tests: building decks from fields, running the
// engine in-process on a temporary folder and reading the report back.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engines/dam/run.h"
#include "tests/support/test_files.h"

namespace damdeck {

// A field of w columns: the text left-justified, blank-padded or cut.
inline std::string fld(const std::string& t, int w = 10) {
    std::string r = t.substr(0, static_cast<std::size_t>(w));
    r.resize(static_cast<std::size_t>(w), ' ');
    return r;
}

using quelda::testsupport::joinCrLf;
using quelda::testsupport::readFile;
using quelda::testsupport::readLines;

// A temporary folder removed at the end of the test.
struct TempDir : quelda::testsupport::TempDir {
    TempDir() : quelda::testsupport::TempDir("damtest") {}
};

struct RunResult {
    int status = 0;
    std::string out, err;
    std::vector<std::string> report;
};

// Runs the engine in-process on `deck` with the fixed test clock.
inline RunResult run(const std::filesystem::path& deck) {
    setenv("QUELDA_SIM_CLOCK", "01/02/2026 03:04:05", 1);
    std::ostringstream out, err;
    std::string arg = deck.string();
    const char* argv[] = {arg.c_str()};
    RunResult r;
    r.status = quelda::dam::runProgram(1, argv, out, err);
    r.out = out.str();
    r.err = err.str();
    auto rpt = deck;
    rpt.replace_extension(".OUT");
    if (std::filesystem::exists(rpt)) r.report = readLines(rpt);
    return r;
}

// Runs the engine in-process on `deck` into the caller's state, so that its
// tables can be checked after the run, and closes the state's report files.
// The result is the exit status; `err` (when given) receives the error text.
inline int runInto(quelda::dam::DamState& s, const std::filesystem::path& deck,
                   std::string* err = nullptr) {
    std::ostringstream out, errText;
    const std::string arg = deck.string();
    const char* argv[] = {arg.c_str()};
    const int status = quelda::dam::runDeck(s, 1, argv, out, errText);
    for (std::FILE** f : {&s.rpt, &s.hct}) {
        if (*f) std::fclose(*f);
        *f = nullptr;
    }
    if (err) *err = errText.str();
    return status;
}

// Columns a to b (1-based) of a report line; shorter lines give what they have.
inline std::string cut(const std::string& l, int a, int b) {
    if (static_cast<int>(l.size()) < a) return {};
    return l.substr(static_cast<std::size_t>(a - 1), static_cast<std::size_t>(b - a + 1));
}

// The number in columns a to b of a report line.
inline double num(const std::string& l, int a, int b) { return std::strtod(cut(l, a, b).c_str(), nullptr); }

// Index of the first line equal to `text` (or starting with it when
// `prefix`), -1 when none.
inline int find(const std::vector<std::string>& lines, const std::string& text, bool prefix = false) {
    for (std::size_t i = 0; i < lines.size(); ++i)
        if (prefix ? lines[i].rfind(text, 0) == 0 : lines[i] == text) return static_cast<int>(i);
    return -1;
}

// The smallest complete deck: NOPS, no spillway, a prismatic reservoir. The
// records can be replaced by name (first ten columns) through `edit`.
inline std::vector<std::string> baseDeck() {
    return {
        "QUELDA    10/06/2022Small test dam",
        fld("OPTION") + fld("SIMPLE") + fld("EARTH") + fld("NOPS") + fld("NOBREACH"),
        fld("HYD") + fld("TEST") + fld("1.0") + fld("0.0") + "0C",
        std::string(20, ' ') + fld("10") + fld("50") + fld("100") + fld("50") + fld("10"),
        "ENDTABLE",
        "CRESTPRFL",
        std::string(10, ' ') + fld("0") + fld("110.0"),
        std::string(10, ' ') + fld("100") + fld("110.0"),
        "ENDTABLE",
        fld("STROUTE") + fld("100.0") + fld("90.0") + "ELEV",
        fld("STRUCTURE") + "S",
        std::string(20, ' ') + fld("90.0") + fld("") + fld("") + fld("20"),
        std::string(20, ' ') + fld("115.0") + fld("") + fld("") + fld("20"),
        "ENDTABLE",
        fld("UPSTREAM") + fld("3.0") + "5.0",
        fld("DAMCREST") + fld("12.0") + fld("5.0") + fld("3.0"),
        fld("DWNSTREAM") + fld("3.0") + fld("5.0") + fld("0.8") + fld("1") + fld("15") + "0.02",
        "TAILWATER",
        "ENDTABLE",
        "OUTPUT    ALL",
        "ENDRUN",
    };
}

}  // namespace damdeck
