// Run set-up: starting from a discharge, and the checks that stop the run.
#include <gtest/gtest.h>

#include "deck_helpers.h"

using namespace damdeck;

namespace {

// The small deck with a principal spillway rated in the structure table:
// no discharge at 90 ft, 100 cfs at 115 ft (80 cfs at the top of dam, 110 ft).
std::vector<std::string> ratedDeck(const std::string& stroute) {
    // The lines are replaced by index, so the deck from baseDeck has to keep its OPTION line at 1,
    // its starting line at 9 and the two structure rows at 11 and 12.
    auto d = baseDeck();
    d[1] = fld("OPTION") + fld("SIMPLE") + fld("EARTH") + fld("") + fld("NOBREACH");
    const std::string b20(20, ' ');
    d[9] = stroute;
    d[11] = b20 + fld("90.0") + fld("0") + fld("") + fld("20");
    d[12] = b20 + fld("115.0") + fld("100") + fld("") + fld("20");
    return d;
}

double startElevation(const RunResult& r) {
    // Gives -1 when the line is absent, as in a stopped run, so the caller's comparison fails
    // instead of the report being indexed with -1. The number is read from columns 45 to 54.
    int i = find(r.report, "Start Routing Elevation:", true);
    return i < 0 ? -1 : std::strtod(r.report[static_cast<std::size_t>(i)].substr(44, 10).c_str(), nullptr);
}

}  // namespace

TEST(DamSetup, StartFromADischarge) {
    TempDir dir;
    RunResult mid = run(dir.write("Q50.QLC", joinCrLf(ratedDeck(fld("STROUTE") + fld("50") + fld("90.0") + "DISCH"))));
    EXPECT_EQ(mid.report.back(), "End of Run");
    EXPECT_NEAR(startElevation(mid), 102.5, 0.0011);   // 90 + 50/4 ft

    RunResult zero = run(dir.write("Q0.QLC", joinCrLf(ratedDeck(fld("STROUTE") + fld("0.0") + fld("90.0") + "DISCH"))));
    // A starting discharge of 0 is refused by the reader (code 3).
    EXPECT_EQ(zero.report.back(), " Reason--Must have Elev. to Start Routing." + std::string(17, ' '));

    // The rating rises 4 cfs per foot between its two rows, so the top of dam passes 4 * (110 -
    // 90) = 80 cfs and a start at 200 cfs lies above it.
    RunResult high = run(dir.write("Q200.QLC", joinCrLf(ratedDeck(fld("STROUTE") + fld("200") + fld("90.0") + "DISCH"))));
    ASSERT_GE(high.report.size(), 2u);
    EXPECT_EQ(high.report[high.report.size() - 2],
              "     ***** Error - Given discharge to start routing (   200.000) is above top of dam discharge (    80.000).");
    EXPECT_EQ(high.report.back(), "");
    EXPECT_EQ(find(high.report, "End of Run"), -1);
}

TEST(DamSetup, AreaOrVolumeRequired) {
    auto d = baseDeck();
    const std::string b20(20, ' ');
    // Both rows keep their elevation, but the last field, 20 in ratedDeck, is 0 and the one before
    // it stays blank, so neither row gives an area or a volume.
    d[11] = b20 + fld("90.0") + fld("") + fld("") + fld("0");
    d[12] = b20 + fld("115.0") + fld("") + fld("") + fld("0");
    TempDir dir;
    RunResult r = run(dir.write("NOAV.QLC", joinCrLf(d)));
    ASSERT_GE(r.report.size(), 2u);
    EXPECT_EQ(r.report[r.report.size() - 2], " ***** Error--must have either Area or Volume.");
    EXPECT_EQ(r.report.back(), "");
}

TEST(DamSetup, ConduitStationPastTheEndOfDam) {
    auto d = baseDeck();
    d[1] = fld("OPTION") + fld("SIMPLE") + fld("EARTH") + fld("NOPS") + fld("INTERNAL");
    d.insert(d.begin() + 2, fld("IEMODEL") + fld("2") + fld("120") + fld("0.5") + fld("200") + fld("0.3"));
    // d.end() is taken after the IEMODEL insertion, which may have moved the vector's storage. The
    // last field, 150, is the station that the message compares with the end of dam at 100.
    d.insert(d.end() - 2, fld("CONDUIT") + fld("2") + fld("2") + fld("92") + fld("150"));
    TempDir dir;
    RunResult r = run(dir.write("IEPAST.QLC", joinCrLf(d)));
    ASSERT_GE(r.report.size(), 2u);
    EXPECT_EQ(r.report[r.report.size() - 2],
              "     ***** Error -- Conduit station (  150.00) is past the end of dam (  100.00).");
}
