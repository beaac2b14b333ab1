// Guards added by an independent pass over the dam engine: behaviours whose
// earlier tests would still pass with the behaviour broken.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <numbers>

#include "deck_helpers.h"
#include "engines/dam/reader.h"
#include "engines/dam/stress.h"

using namespace quelda::dam;

// Riprap on a face steeper than 2.5:1: the stability term takes the face angle
// atan(1/slope) and the repose angle converted from degrees. For faces flatter
// than 1:1 that term has no real value and the through-flow capacity controls
// exactly; on a face steeper than 1:1 the stability term is a positive number
// and controls where it is the smaller (hand values below, D50 0.5 ft, u 1.7,
// t 1.2 ft, porosity 0.4).
TEST(DamAcceptance, RiprapSteepFaceUsesAnglesInRadians) {
    const double D = 0.5, u = 1.7, t = 1.2, p = 0.4;
    auto qt = [&](double slope) {
        return t * p * 2.48 * std::sqrt(32.174 * D) * std::pow(1 / slope, 0.58) / std::pow(u, 2.22);
    };
    auto qs = [&](double slope, double reposeDeg) {
        const double a = std::atan(1 / slope), phi = reposeDeg * std::numbers::pi / 180;
        const double r = std::sin(a) / ((std::cos(a) - std::sin(a)) * std::tan(phi) * 2.65 *
                                        (std::cos(a) - 1));
        return 3.459 * std::pow(u, 0.481) * std::pow(D, 1.923) * std::pow(1 / slope, 1.442) *
               std::pow(r, -2.135);
    };
    struct Case {
        double slope, repose, expected;
    };
    const Case cases[] = {
        {2.0, 40, qt(2.0)},        // 0.98341 (stability term not real)
        {1.5, 30, qt(1.5)},        // 1.16199
        {2.4, 35, qt(2.4)},
        {0.5, 40, qs(0.5, 40)},    // 1.13145 < through-flow 2.19751
        {0.5, 30, qs(0.5, 30)},    // 0.50929
        {0.8, 40, qs(0.8, 40)},    // 0.03553
    };
    EXPECT_NEAR(qt(2.0), 0.98341, 1e-5);
    EXPECT_NEAR(qs(0.5, 40), 1.13145, 1e-5);
    for (const Case& c : cases) {
        const double q = RRAllow(D, c.slope, u, t, p, c.repose);
        EXPECT_NEAR(q, c.expected, 1e-5 * c.expected) << c.slope << " " << c.repose;
    }
}

// A DETAILED embankment whose template has only two points has no cross
// section to build: the deck is refused with the template reason (without the
// check the run goes on with a section of a single segment).
TEST(DamAcceptance, DetailedTemplateOfTwoPointsIsRefused) {
    using damdeck::fld;
    const std::string b10(10, ' ');
    auto d = damdeck::baseDeck();
    for (auto& r : d)
        if (r.rfind("OPTION", 0) == 0) r = fld("OPTION") + fld("DETAILED") + fld("EARTH") + fld("NOPS");
    d.insert(d.end() - 2, {fld("TEMPLATE") + fld("0"), b10 + fld("0") + fld("90") + fld("1.0"),
                           b10 + fld("50") + fld("110") + fld("2.0"), "ENDTABLE"});
    damdeck::TempDir dir;
    const damdeck::RunResult r = damdeck::run(dir.write("T2.QLC", damdeck::joinCrLf(d)));
    EXPECT_EQ(r.status, 0);
    ASSERT_GE(r.report.size(), 2u);
    EXPECT_EQ(r.report[r.report.size() - 2], " Execution terminated.");
    EXPECT_EQ(r.report.back(), " Reason--" + fld("TEMPLATE: Station for slope not in table.", 50));
}

// A HYD record without rows where the hydrograph scan still found flow (a
// second HYD record, or an empty table ended by a record with numbers): the
// scan sizes the series from it (no values), so the deck is refused with a
// reason instead of indexing an empty inflow series (which ended the program
// with status 2).
TEST(DamAcceptance, HydRecordWithoutRowsIsRefused) {
    using damdeck::fld;
    auto d = damdeck::baseDeck();
    d.insert(d.begin() + 5, {fld("HYD") + fld("SECOND") + fld("1.0") + fld("0.0") + "0C", "ENDTABLE"});
    damdeck::TempDir dir;
    const damdeck::RunResult r = damdeck::run(dir.write("H2.QLC", damdeck::joinCrLf(d)));
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    ASSERT_GE(r.report.size(), 2u);
    EXPECT_EQ(r.report[r.report.size() - 2], " Execution terminated.");
    EXPECT_EQ(r.report.back(), " Reason--" + fld("HYD record without inflow values.", 50));
    // A single HYD record whose table is empty, followed by a record that has
    // numbers where the scan looks for flows (STROUTE): the same reason.
    auto single = damdeck::baseDeck();
    const std::string hyd = single[2];
    single.erase(single.begin() + 2, single.begin() + 5);
    for (std::size_t i = 0; i < single.size(); ++i)
        if (single[i].rfind("STROUTE", 0) == 0) {
            single.insert(single.begin() + static_cast<long>(i), hyd);
            break;
        }
    const damdeck::RunResult one = damdeck::run(dir.write("H1.QLC", damdeck::joinCrLf(single)));
    EXPECT_EQ(one.status, 0) << one.err;
    ASSERT_FALSE(one.report.empty());
    EXPECT_EQ(one.report.back(), " Reason--" + fld("HYD record without inflow values.", 50));
    // The same record repeated with its rows reads as before.
    auto twice = damdeck::baseDeck();
    twice.insert(twice.begin() + 5, twice.begin() + 2, twice.begin() + 5);
    const damdeck::RunResult t = damdeck::run(dir.write("H3.QLC", damdeck::joinCrLf(twice)));
    EXPECT_EQ(t.status, 0) << t.err;
    EXPECT_NE(std::find(t.report.begin(), t.report.end(), "End of Run"), t.report.end());
}

// The exit-channel stability table is written for an auxiliary spillway whose
// analysis type (column 40 of ASSURFACE) is 2 (Stability), never for Integrity
// (1) or None (0). The example deck's spillway is an Integrity one.
TEST(DamAcceptance, StabilityTableOnlyForStabilityAnalysis) {
    const std::string title =
        "          Erosionally Effective Stress for Stability Analysis  of Aux. Exit Channel";
    const auto deck = damdeck::readLines(std::string(QUELDA_SOURCE_DIR) + "/examples/Example/EXAMPLE.QLC");
    damdeck::TempDir dir;
    for (char type : {'0', '1', '2'}) {
        std::vector<std::string> d;
        for (std::string l : deck) {
            if (l.rfind("ENDRUN", 0) == 0) {
                d.push_back(l);
                break;   // the dam deck ends here
            }
            if (l.rfind("ASSURFACE 1", 0) == 0) {
                ASSERT_GE(l.size(), 40u);
                l[39] = type;
            }
            d.push_back(l);
        }
        const auto r = damdeck::run(dir.write(std::string("S") + type + ".QLC", damdeck::joinCrLf(d)));
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(std::count(r.report.begin(), r.report.end(), title), type == '2' ? 1 : 0) << type;
        EXPECT_NE(std::find(r.report.begin(), r.report.end(), "End of Run"), r.report.end()) << type;
    }
}

// A retardance curve index far outside its range (99999999 on UPSTREAM) gives
// an infinite Manning n: the overtopping profile march stops the run with its
// Fatal line at once instead of marching every depth to overflow at every
// call (a run of minutes or more). Run by the built program under a time limit.
TEST(DamAcceptance, InfiniteRoughnessStopsTheOvertoppingMarch) {
    namespace fs = std::filesystem;
    damdeck::TempDir dir;
    for (const char* index : {"99999999", "1000"}) {
        auto d = damdeck::readLines(QUELDA_TEST_DATA "/dam/BREACH_ENERGY.QLC");
        for (auto& l : d)
            if (l.rfind("UPSTREAM", 0) == 0) {
                l.resize(80, ' ');
                l.replace(20, 10, damdeck::fld(index));
            }
        const fs::path deck = dir.write(std::string("CI") + index + ".QLC", damdeck::joinCrLf(d));
        const std::string cmd = "timeout 20 '" + std::string(QUELDA_BIN_DIR) + "/QueldaSim' '" + deck.string() +
                                "' >/dev/null 2>&1";
        EXPECT_EQ(std::system(cmd.c_str()), 0) << index;
        const auto rpt = damdeck::readLines(dir.path / (std::string("CI") + index + ".OUT"));
        ASSERT_FALSE(rpt.empty());
        EXPECT_EQ(rpt.back(), "     ***** Fatal Convergence Error in UQHead routine (overtopping profile march).");
    }
}

// Every fixture deck under tests/data/dam, with its lines, given to `each`;
// the number of decks `each` took (returned true for).
template <typename Each>
int ForEachFixtureDeck(Each each) {
    namespace fs = std::filesystem;
    int decks = 0;
    for (const auto& entry : fs::recursive_directory_iterator(fs::path(QUELDA_TEST_DATA) / "dam"))
        if (entry.path().extension() == ".QLC" && each(entry.path(), damdeck::readLines(entry.path()))) ++decks;
    return decks;
}

// A spillway given by a surface profile whose ASSURFACE table has no rows
// has no crest and no flow: every deck of the test data with a profiled
// spillway, its table emptied, is refused with a reason, whether its routing
// starts at an elevation or at a discharge (a start by discharge used to
// reach past the empty profile and end the program on the index fault, with
// nothing in the report to say why).
TEST(DamAcceptance, ProfiledSpillwayWithoutPointsIsRefusedWithAReason) {
    namespace fs = std::filesystem;
    using damdeck::fld;
    damdeck::TempDir dir;
    const int decks = ForEachFixtureDeck([&](const fs::path& deckPath, const std::vector<std::string>& given) {
        // The profiled tables (a rating is read in place of a profile when
        // columns 31-39 hold no bottom width).
        std::vector<std::string> emptied;
        bool inTable = false, profiled = false;
        for (const std::string& l : given) {
            if (inTable && l.rfind("ENDTABLE", 0) != 0) continue;
            inTable = false;
            if (l.rfind("ASSURFACE", 0) == 0 && damdeck::num(l, 31, 39) != 0) inTable = profiled = true;
            emptied.push_back(l);
        }
        if (!profiled) return false;
        for (const char* start : {"ELEV", "DISCH"}) {
            SCOPED_TRACE(deckPath.filename().string() + " " + start);
            std::vector<std::string> deck = emptied;
            for (auto& l : deck)
                if (l.rfind("STROUTE", 0) == 0)
                    l = fld("STROUTE") + (std::string(start) == "DISCH" ? fld("100.0") : damdeck::cut(l, 11, 20)) +
                        damdeck::cut(l, 21, 30) + start;
            const fs::path path = dir.write("EMPTY.QLC", damdeck::joinCrLf(deck));
            const damdeck::RunResult r = damdeck::run(path);
            EXPECT_EQ(r.status, 0) << r.err;
            EXPECT_EQ(r.err, "");
            EXPECT_GE(r.report.size(), 4u);
            if (r.report.size() < 4) continue;
            EXPECT_EQ(std::vector<std::string>(r.report.end() - 4, r.report.end()),
                      (std::vector<std::string>{"", "", " Execution terminated.",
                                                " Reason--" + fld("ASSURFACE table without profile points.", 50)}));
        }
        return true;
    });
    EXPECT_GE(decks, 1);
}

// A downstream slope of 0 or below under a COEFF or SIMPLE embankment is a
// face no dam has: the engine would breach it at the start of routing and
// end well. It stops with its reason instead, on every fixture deck that
// has such a face, the slope blank, 0 or negative.
TEST(DamAcceptance, ADownstreamSlopeOfZeroOrBelowIsRefusedWithAReason) {
    namespace fs = std::filesystem;
    using damdeck::fld;
    damdeck::TempDir dir;
    const int decks = ForEachFixtureDeck([&](const fs::path& deckPath, const std::vector<std::string>& given) {
        const auto option = std::find_if(given.begin(), given.end(),
                                         [](const std::string& l) { return l.rfind("OPTION", 0) == 0; });
        if (option == given.end() || (quelda::dam::UpOption(*option) != 1 && quelda::dam::UpOption(*option) != 2))
            return false;
        const auto face = std::find_if(given.begin(), given.end(),
                                       [](const std::string& l) { return l.rfind("DWNSTREAM", 0) == 0; });
        if (face == given.end() || !(damdeck::num(*face, 11, 20) > 0)) return false;
        // The deck as given runs to its end (or stops for a reason of its own).
        for (const char* slope : {"", "0", "0.0", "-3.0"}) {
            SCOPED_TRACE(deckPath.filename().string() + " slope \"" + slope + "\"");
            std::vector<std::string> deck = given;
            std::string& d = deck[static_cast<std::size_t>(face - given.begin())];
            d = damdeck::cut(d, 1, 10) + fld(slope) + (d.size() > 20 ? d.substr(20) : std::string());
            const fs::path path = dir.write("FACE.QLC", damdeck::joinCrLf(deck));
            const damdeck::RunResult r = damdeck::run(path);
            EXPECT_EQ(r.status, 0) << r.err;
            EXPECT_GE(r.report.size(), 2u);
            if (r.report.size() < 2) continue;
            EXPECT_EQ(std::vector<std::string>(r.report.end() - 2, r.report.end()),
                      (std::vector<std::string>{" Execution terminated.",
                                                " Reason--" + fld("Downstream slope must be above 0.", 50)}));
        }
        return true;
    });
    EXPECT_GE(decks, 3);
}
