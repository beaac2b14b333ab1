// Time-loop limits: the inflow refinement's resizing, a run that fills its
// step capacity, and the size limit of the expanded stage table.
#include <gtest/gtest.h>

#include "deck_helpers.h"
#include "engines/dam/timeloop.h"

using namespace quelda::dam;
using damdeck::fld;

TEST(DamLoop, StrechArraysKeepsValuesAndGrowsTheTimes) {
    DamState s;
    s.hin.flow.alloc(10);
    s.hydtime.alloc(10);
    s.hin.n = 4;
    for (int k = 1; k <= 10; ++k) {
        s.hin.flow(k) = k * 10.0;
        s.hydtime(k) = k;
    }
    StrechArrays(s, 5);   // shortens to just above the count in use
    EXPECT_EQ(s.hin.flow.size(), 5);
    EXPECT_DOUBLE_EQ(s.hin.flow(4), 40.0);
    EXPECT_DOUBLE_EQ(s.hin.flow(5), 0.0);
    EXPECT_EQ(s.hydtime.size(), 10);   // never shrinks
    s.hin.n = 5;
    StrechArrays(s, 13);
    EXPECT_EQ(s.hin.flow.size(), 13);
    EXPECT_EQ(s.hydtime.size(), 13);   // grows with the flows
    EXPECT_DOUBLE_EQ(s.hin.flow(3), 30.0);
    EXPECT_DOUBLE_EQ(s.hin.flow(13), 0.0);
    EXPECT_DOUBLE_EQ(s.hydtime(10), 10.0);
}

TEST(DamLoop, FullStepCapacityStoresTheLastRowAndWarns) {
    // Eleven inflow values give a capacity of 110 steps; a cut-off rate of
    // almost zero keeps the slow recession going until the capacity is full.
    auto d = damdeck::baseDeck();
    d[1] = fld("OPTION") + fld("SIMPLE") + fld("EARTH") + fld("") + fld("NOBREACH");
    d[2] = fld("HYD") + fld("TEST") + fld("1.0") + fld("0.0") + "0C" + std::string(28, ' ') + "0.0000001";
    d[3] = std::string(20, ' ') + fld("10") + fld("50") + fld("100") + fld("50") + fld("10");
    d.insert(d.begin() + 4, {std::string(20, ' ') + fld("10") + fld("10") + fld("10") + fld("10") + fld("10"),
                             std::string(20, ' ') + fld("10")});
    // Principal spillway discharges in the structure table: 0 at 90 ft to
    // 100 cfs at 115 ft.
    for (auto& l : d)
        if (l.rfind(std::string(20, ' ') + fld("90.0"), 0) == 0) l = std::string(20, ' ') + fld("90.0") + fld("0") + fld("") + fld("20");
        else if (l.rfind(std::string(20, ' ') + fld("115.0"), 0) == 0)
            l = std::string(20, ' ') + fld("115.0") + fld("100") + fld("") + fld("20");
    damdeck::TempDir dir;
    auto r = damdeck::run(dir.write("FULL.QLC", damdeck::joinCrLf(d)));
    ASSERT_FALSE(r.report.empty());
    EXPECT_EQ(r.report.back(), "End of Run");
    int warn = damdeck::find(r.report, "     ^^^^^ Warning -- Step capacity of 110 steps reached", true);
    ASSERT_NE(warn, -1);
    EXPECT_EQ(r.report[static_cast<std::size_t>(warn)],
              "     ^^^^^ Warning -- Step capacity of 110 steps reached; the routing stopped at      108.0 hours.");
    // The routing table ends with the stored last step (row 109, 108 h).
    int head = damdeck::find(r.report, std::string(53, ' ') + " Hydrograph Routing");
    ASSERT_NE(head, -1);
    int last = head + 5;
    while (!r.report[static_cast<std::size_t>(last + 1)].empty()) ++last;
    EXPECT_EQ(r.report[static_cast<std::size_t>(last)].substr(0, 10), "     108.0");
}

TEST(DamLoop, ExpandedTableSizeIsLimited) {
    auto d = damdeck::baseDeck();
    for (auto& l : d)
        if (l.rfind(std::string(20, ' ') + fld("115.0"), 0) == 0) l = std::string(20, ' ') + fld("99999.0") + fld("") + fld("") + fld("20");
    d.insert(d.end() - 2, fld("INTERNAL") + fld("0.01"));
    damdeck::TempDir dir;
    auto r = damdeck::run(dir.write("HUGE.QLC", damdeck::joinCrLf(d)));
    ASSERT_FALSE(r.report.empty());
    EXPECT_EQ(r.report[r.report.size() - 1],
              "     ***** Error -- Expanded stage-storage table would need more than 2000000 points.");
    EXPECT_EQ(r.status, 0);
}
