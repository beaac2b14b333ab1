// Drawdown results and table 6 on small decks.
#include <gtest/gtest.h>

#include "deck_helpers.h"

using namespace damdeck;

namespace {

// The small deck as a drawdown run with a principal spillway rated in the
// structure table (crest 95 ft: no discharge up to 95 ft, 100 cfs at 115 ft).
std::vector<std::string> drawdownDeck(const std::string& ref, const std::string& unit) {
    auto d = baseDeck();
    d[1] = fld("OPTION") + fld("SIMPLE") + fld("EARTH") + fld("") + fld("DRAWDOWN") + fld(ref) + fld(unit) + "20";
    const std::string b20(20, ' ');
    // Rows 11 and 12 are overwritten before the insert below, since inserting first would move the
    // 115 ft row to index 13.
    d[11] = b20 + fld("90.0") + fld("0") + fld("") + fld("20");
    d[12] = b20 + fld("115.0") + fld("100") + fld("") + fld("20");
    // Goes in between the two rows, so the elevations rise 90, 95, 115 with the discharge still 0
    // at 95.
    d.insert(d.begin() + 12, b20 + fld("95.0") + fld("0") + fld("") + fld("20"));
    return d;
}

// True when no line contains "nan" or "inf". The match is a case-sensitive substring, so "Inflow"
// passes but a lowercase "inflow" would count as a hit. An empty report also gives true, so the
// tests first assert that there is output.
bool clean(const std::vector<std::string>& report) {
    for (const auto& l : report)
        if (l.find("nan") != std::string::npos || l.find("inf") != std::string::npos) return false;
    return true;
}

}  // namespace

TEST(DamDrawdown, ReferenceBelowTheLowestCrestIsRaised) {
    TempDir dir;
    // 92 ft lies above the table's 90 ft row but below the 95 ft crest, so the reference must be
    // raised by 3 ft.
    RunResult r = run(dir.write("DD.QLC", joinCrLf(drawdownDeck("92", "FEET"))));
    ASSERT_FALSE(r.report.empty());
    EXPECT_EQ(r.report.back(), "End of Run");
    int a = find(r.report, "^^^^^ Warning -- Drawdown reference elevation less than minimum crest elevation.");
    ASSERT_NE(a, -1);
    EXPECT_EQ(r.report[static_cast<std::size_t>(a) + 1], std::string(17, ' ') + "Reference elevation set to minimum crest elevation.");
    int dnote = find(r.report, "^^^^^ Warning -- Times computed to correspond to near-zero reservoir discharge");
    // A missing text gives -1, so each ordering check also fails when its line is absent.
    EXPECT_GT(dnote, a);
    int t6 = find(r.report, "********** Drawdown Summary Table 6 ", true);
    ASSERT_GT(t6, dnote);
    int ref = find(r.report, "Drawdown Reference Elevation:", true);
    ASSERT_GT(ref, t6);
    // Cutting at 49 skips the label and leaves the value field, which shows the raised 95 ft and
    // not the 92 ft of the deck.
    EXPECT_EQ(r.report[static_cast<std::size_t>(ref)].substr(49), "     95.00 feet");
    // No side files of a breach in a drawdown run.
    EXPECT_FALSE(std::filesystem::exists(dir.path / "DD.BRE"));
    EXPECT_FALSE(std::filesystem::exists(dir.path / "DD.HCT"));
    EXPECT_TRUE(clean(r.report));
}

TEST(DamDrawdown, BoxLayout) {
    TempDir dir;
    RunResult r = run(dir.write("DB.QLC", joinCrLf(drawdownDeck("50", "PERCENT"))));
    int t6 = find(r.report, "********** Drawdown Summary Table 6 ", true);
    ASSERT_NE(t6, -1);
    // Four cells of 15 characters and their borders after 19 blanks put the borders in columns 20,
    // 36, 52, 68 and 84, hence the row length of 84.
    int rule = find(r.report, std::string(19, ' ') + "+---------------+---------------+---------------+---------------+");
    ASSERT_GT(rule, t6);
    EXPECT_EQ(r.report[static_cast<std::size_t>(rule) + 1],
              std::string(19, ' ') + "|    Time       |   Elevation   |    Storage    |      Flow     |");
    int start = find(r.report, "Start Routing      |", true);
    ASSERT_GT(start, rule);
    const std::string& l = r.report[static_cast<std::size_t>(start)];
    ASSERT_EQ(l.size(), 84u);
    // Columns count from 1 and string indexes from 0; the size assertion above keeps index 83 in
    // range.
    for (int c : {20, 36, 52, 68, 84}) EXPECT_EQ(l[static_cast<std::size_t>(c - 1)], '|') << c;
    // Each slice starts just after a border and takes 15 characters plus the closing border.
    EXPECT_EQ(l.substr(20, 16), "       0.0 hrs |");
    EXPECT_EQ(l.substr(36, 16), "    100.00 ft  |");
    EXPECT_EQ(r.report[static_cast<std::size_t>(start) + 1],
              std::string(19, ' ') + "|               |               |      0.00%    |               |");
    int vol = find(r.report, "Drawdown Reference Volume:", true);
    ASSERT_NE(vol, -1);
    EXPECT_EQ(r.report[static_cast<std::size_t>(vol)].substr(49), "     50.00%");
    EXPECT_TRUE(clean(r.report));
}

TEST(DamDrawdown, PairsDeckWithBlankStepGivesDefinedValues) {
    auto d = drawdownDeck("15", "PERCENT");
    const std::string b20(20, ' ');
    // Time and flow pairs, the step field left blank.
    d[2] = fld("HYD") + fld("PAIRS") + fld("") + fld("") + " V";
    // The first pair replaces the base deck's flow row and the other three follow it. The times 0,
    // 1.5, 4 and 6 are unevenly spaced, so no single step could be read off them.
    d[3] = b20 + fld("0") + fld("10");
    d.insert(d.begin() + 4, {b20 + fld("1.5") + fld("100"), b20 + fld("4") + fld("20"), b20 + fld("6") + fld("10")});
    TempDir dir;
    RunResult r = run(dir.write("DP.QLC", joinCrLf(d)));
    ASSERT_FALSE(r.report.empty());
    EXPECT_EQ(r.report.back(), "End of Run");
    EXPECT_NE(find(r.report, "End of Drawdown", true), -1);
    EXPECT_TRUE(clean(r.report));
}
