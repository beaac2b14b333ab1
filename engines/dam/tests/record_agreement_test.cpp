// The pre-scan sizes the engine's tables from the deck's records, the
// reading pass fills them record by record: where a deck makes the two
// disagree (an OPTION record that changes DETAILED around the TEMPLATE
// table, two spillway tables with one number), the run stops on an input
// error said in the report, as every input error, never on an index of a
// table the program did not size.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "deck_helpers.h"
#include "engines/dam/reader.h"
#include "test_report.h"

using namespace damdeck;
namespace fs = std::filesystem;

namespace {

const fs::path kData = fs::path(QUELDA_SOURCE_DIR) / "tests" / "data";

// The records of a fixture deck up to and including its ENDRUN record (the
// spillway jobs after it are never read).
std::vector<std::string> deckRecords(const fs::path& path) {
    std::vector<std::string> out;
    for (const std::string& l : readLines(path)) {
        out.push_back(l);
        if (l.rfind("ENDRUN", 0) == 0) break;
    }
    return out;
}

std::string reasonLine(const std::string& text) {
    std::string line = " Reason--" + text;
    line.resize(9 + 50, ' ');
    return line;
}

// The report's last four lines after a reader stop with `reason`.
std::vector<std::string> reasonTail(const std::string& reason) {
    return {"", "", " Execution terminated.", reasonLine(reason)};
}

std::vector<std::string> lastLines(const std::vector<std::string>& report, std::size_t n) {
    if (report.size() < n) return report;
    return {report.end() - static_cast<long>(n), report.end()};
}

// True when both reading passes take the deck without an input error.
bool readsWithoutError(const std::vector<std::string>& records) {
    quelda::dam::DamState s;
    damtest::ReportCapture report(s);
    quelda::dam::Deck deck(records);
    int linecount = -100;
    int code = quelda::dam::Set_Max(s, deck);
    if (code == 0) code = quelda::dam::Load_Data(s, deck, linecount);
    return code == 0;
}

int indexOf(const std::vector<std::string>& deck, const std::string& word) {
    for (std::size_t i = 0; i < deck.size(); ++i)
        if (deck[i].rfind(word, 0) == 0) return static_cast<int>(i);
    return -1;
}

}  // namespace

// Every upstream option word for the deck's OPTION record and for a second
// OPTION record, placed before ENDRUN or just before TEMPLATE, on the
// detailed-embankment fixture (its TEMPLATE rows given a cover index in
// columns 31-40): the template is read under the OPTION record in force
// where it stands, its tables sized for the last one.
TEST(DamRecordAgreement, SecondOptionRecordAroundTheTemplate) {
    std::vector<std::string> base = deckRecords(kData / "dam" / "graphs" / "TEMPLATE.QLC");
    const int templ = indexOf(base, "TEMPLATE");
    const int option = indexOf(base, "OPTION");
    ASSERT_GT(templ, option);
    ASSERT_GT(option, 0);
    for (int i = templ + 1; i < static_cast<int>(base.size()) && base[i].rfind("ENDTABLE", 0) != 0; ++i)
        base[i] = fld(base[i], 30) + fld("5.0");
    const std::string words[] = {"COEFF", "SIMPLE", "DETAILED", ""};
    TempDir dir;
    int n = 0;
    for (const std::string& first : words)
        for (const std::string& second : words)
            for (const bool beforeTemplate : {false, true}) {
                std::vector<std::string> deck = base;
                const std::string own = fld(deck[option], 80);
                deck[option] = fld("OPTION") + fld(first) + own.substr(20);
                const std::string other = fld("OPTION") + fld(second) + own.substr(20);
                deck.insert(deck.begin() + (beforeTemplate ? templ : static_cast<int>(deck.size()) - 1), other);
                const std::string atTemplate = beforeTemplate ? second : first;
                SCOPED_TRACE(first + " then " + second + (beforeTemplate ? " before TEMPLATE" : " before ENDRUN"));
                const RunResult r = run(dir.write("O" + std::to_string(n++) + ".QLC", joinCrLf(deck)));
                EXPECT_EQ(r.status, 0);
                EXPECT_EQ(r.err, "");
                ASSERT_FALSE(r.report.empty());
                if ((atTemplate == "DETAILED") != (second == "DETAILED")) {
                    // The pre-scan's stop: the report holds the reason alone.
                    EXPECT_EQ(r.report, reasonTail("TEMPLATE and the last OPTION differ on DETAILED."));
                } else {
                    // Run, or stopped on another input error with its reason.
                    EXPECT_TRUE(r.report.back() == "End of Run" || r.report.back().rfind(" Reason--", 0) == 0)
                        << r.report.back();
                }
            }
}

// Every spillway table of every fixture deck the reader takes without an
// error, given a second time before ENDRUN, with its rows and without: the
// spillways counted are the tables, so one number twice leaves another
// spillway without a table. The reading stops at the second table, its
// error line after its header's echo.
TEST(DamRecordAgreement, SpillwayNumberGivenTwice) {
    TempDir dir;
    int n = 0, tables = 0;
    for (const auto& e : fs::recursive_directory_iterator(kData)) {
        if (!e.is_regular_file() || e.path().extension() != ".QLC") continue;
        const std::vector<std::string> deck = deckRecords(e.path());
        if (deck.empty() || deck.back().rfind("ENDRUN", 0) != 0 || !readsWithoutError(deck)) continue;
        for (std::size_t i = 0; i < deck.size(); ++i) {
            if (deck[i].rfind("ASSURFACE", 0) != 0 && deck[i].rfind("ASRATING", 0) != 0) continue;
            const std::string header = fld(deck[i], 80);
            if (header[10] < '1' || header[10] > '3') continue;
            ++tables;
            std::vector<std::string> rows;
            for (std::size_t j = i + 1; j < deck.size() && fld(deck[j]).find_first_not_of(' ') == std::string::npos;
                 ++j)
                rows.push_back(deck[j]);
            for (const bool withRows : {true, false}) {
                std::vector<std::string> twice(deck.begin(), deck.end() - 1);
                twice.push_back(deck[i]);
                if (withRows) twice.insert(twice.end(), rows.begin(), rows.end());
                twice.push_back("ENDTABLE");
                twice.push_back(deck.back());
                SCOPED_TRACE(e.path().string() + ": " + deck[i] + (withRows ? " with its rows" : " without rows"));
                const RunResult r = run(dir.write("S" + std::to_string(n++) + ".QLC", joinCrLf(twice)));
                EXPECT_EQ(r.status, 0);
                EXPECT_EQ(r.err, "");
                std::vector<std::string> want = {
                    " " + header, "",
                    "     ***** Error -- Auxiliary spillway number " + header.substr(10, 1) + " is given twice."};
                if (withRows)
                    for (const std::string& row : rows) want.push_back(" " + fld(row, 80));
                for (const std::string& line : {" " + fld("ENDTABLE", 80), std::string(), std::string(),
                                                std::string(" Execution terminated.")})
                    want.push_back(line);
                want.push_back(reasonLine("Auxiliary spillway number given twice."));
                EXPECT_EQ(lastLines(r.report, want.size()), want);
            }
        }
    }
    // The fixtures hold spillway tables of both kinds.
    EXPECT_GE(tables, 10);
}
