// MarloSim on fixture jobs: the pass sections of the report, the result
// values, the hydrograph file and the graph files of the passes.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/test_files.h"

namespace fs = std::filesystem;

namespace {

using quelda::testsupport::readLines;

bool Contains(const std::vector<std::string>& lines, const std::string& want)
{
    for (const auto& l : lines)
        if (l == want) return true;
    return false;
}

std::size_t Count(const std::vector<std::string>& lines, const std::string& want)
{
    std::size_t n = 0;
    for (const auto& l : lines)
        if (l == want) ++n;
    return n;
}

// Runs MarloSim on a copy of the fixture job in a fresh folder, which is
// also the current directory (the graph files land there).
class SpillOutput : public testing::Test {
protected:
    fs::path dir;
    std::string base;

    void Run(const char* job) { RunCopyOf(fs::path(QUELDA_TEST_DATA) / "spillway" / job); }
    void RunCopyOf(const fs::path& source)
    {
        const std::string job = source.filename().string();
        dir = fs::temp_directory_path() /
              ("spill_out_" + std::to_string(::getpid()) + "_" +
               testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
        fs::copy_file(source, dir / job);
        base = fs::path(job).stem().string();
        const std::string cmd = "cd '" + dir.string() + "' && '" + std::string(QUELDA_BIN_DIR) + "/MarloSim' '" +
                                (dir / job).string() + "' >/dev/null 2>&1";
        ASSERT_EQ(std::system(cmd.c_str()), 0);
    }
    std::vector<std::string> File(const std::string& ext) { return readLines(dir / (base + "." + ext)); }
    void TearDown() override
    {
        if (!dir.empty()) fs::remove_all(dir);
    }
};

}  // namespace

TEST_F(SpillOutput, TwoWidthsGiveTwoPassesAndTwoResultBlocks)
{
    Run("pass_basic.P2D");
    const auto out = File("OUT");
    const auto dis = File("DIS");
    ASSERT_EQ(dis.size(), 68u);  // 34 lines per completed pass
    // Both blocks begin with the label, peak, duration, crest and width.
    const std::vector<std::string> head1 = {"SPW1      ", "    3200.0", "      10.5", "     105.0", "      50.0"};
    const std::vector<std::string> head2 = {"SPW1      ", "    3200.0", "      10.5", "     105.0", "     100.0"};
    for (std::size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(dis[i], head1[i]) << i;
        EXPECT_EQ(dis[34 + i], head2[i]) << i;
    }
    for (std::size_t blk : {0u, 34u}) {
        EXPECT_EQ(dis[blk + 18], "     85.00");  // valley floor
        for (std::size_t i = 19; i <= 26; ++i) EXPECT_EQ(dis[blk + i], "N/A") << i;  // no barrier, no Orlec
        EXPECT_EQ(dis[blk + 32], "         0");
        // Eroded area within the profile area, percentage within 0-100.
        const float area = std::stof(dis[blk + 29]);
        const float eroded = std::stof(dis[blk + 30]);
        const float pct = std::stof(dis[blk + 31]);
        EXPECT_GE(eroded, 0.0f);
        EXPECT_LE(eroded, area);
        EXPECT_GE(pct, 0.0f);
        EXPECT_LE(pct, 100.0f);
    }
    EXPECT_EQ(dis[5 + 0].size(), 10u);
    // Profile area above the valley floor downstream of the level crest
    // reach (station 150): 100 x 20 + 200 x 15 + 50 x 5.
    EXPECT_EQ(dis[29], "   5250.00");

    // The pass tables: duration from the first flow above 0.1 cfs (point 2)
    // to the last above 0 (point 21), plus a step each side.
    EXPECT_EQ(Count(out, std::string(24, ' ') + "  Duration    Dist. from most U/S"), 2u);
    EXPECT_EQ(Count(out, std::string(11, ' ') + "Auxiliary         Hrs      Aux. Crest, ft "), 2u);
    std::size_t rows = 0;
    for (const auto& l : out)
        if (l.rfind(std::string(11, ' ') + "Spillway ---     10.5        ", 0) == 0 && l.size() == 47) ++rows;
    EXPECT_EQ(rows, 2u);
    EXPECT_TRUE(Contains(out, "           Aux. Spillway Crest -  105.00, Bottom Width -    50.0"));
    EXPECT_TRUE(Contains(out, "           Aux. Spillway Crest -  105.00, Bottom Width -   100.0"));
    EXPECT_TRUE(Contains(out, "            (The auxiliary spillway began flow at time   0.00 hours"));
    EXPECT_TRUE(Contains(out, "         and peaked at time   3.50 hours with a discharge of    3200. cfs .)"));
    EXPECT_TRUE(Contains(out, "             Reach   4: from Station      250. to      450. on    5.0% slope."));

    // The hydrograph file holds the job's hydrograph twice, identical.
    const auto dhy = File("DHY");
    ASSERT_EQ(dhy.size(), 44u);
    for (std::size_t i = 0; i < 22; ++i) EXPECT_EQ(dhy[i], dhy[22 + i]);
    EXPECT_EQ(dhy[0], "5       0.00       0.00       0.00       0.00");
    EXPECT_EQ(dhy[7], "5       3.50    3200.00       0.00       0.00");

    // Graph 4 and graph 6: one block per width, each with its header.
    const auto g4 = File("DG4");
    EXPECT_EQ(Count(g4, "GRAPH 4 VOSK  1.1.13  pass_basic.DG4 HYDROGRAPHS In+Out"), 2u);
    const auto g6 = File("DG6");
    EXPECT_TRUE(Contains(g6, "GRAPH 6 VOSK  1.1.13  pass_basic.DG6 FINAL ERODED+GEOL. BW=   50"));
    EXPECT_TRUE(Contains(g6, "GRAPH 6 VOSK  1.1.13  pass_basic.DG6 FINAL ERODED+GEOL. BW=  100"));
}

TEST_F(SpillOutput, BreachIsReportedWithItsDepth)
{
    Run("pass_breach.P2D");
    const auto out = File("OUT");
    const auto dis = File("DIS");
    ASSERT_EQ(dis.size(), 34u);
    EXPECT_TRUE(Contains(out, "             The headcut BREACHED the spillway crest at"));
    EXPECT_TRUE(Contains(out, "             Computations terminated at that point!"));
    bool row = false;
    for (std::size_t i = 0; i + 1 < out.size(); ++i)
        if (out[i].rfind("           Spillway ---", 0) == 0 && out[i].size() == 53 &&
            out[i].substr(32) == std::string(9, ' ') + ">>>BREACH<<<") {
            row = true;
            // The breach depth: the crest 20 ft above the valley floor.
            EXPECT_EQ(out[i + 1], "           Depth =   20.0 ft");
        }
    EXPECT_TRUE(row);
    // Lines 6 to 8: the headcut at the level crest reach, "Breach" and a time.
    EXPECT_EQ(dis[5], "      150.");
    EXPECT_EQ(dis[6], "Breach");
    EXPECT_EQ(dis[7].size(), 8u);
    EXPECT_EQ(dis[8], "      20.0");
}

TEST_F(SpillOutput, NoSignificantFlowWritesItsMessageAndNoResultBlock)
{
    Run("pass_noflow.P2D");
    const auto out = File("OUT");
    EXPECT_TRUE(Contains(out, " ***** Message - No Integrity Analysis, hydrograph has no significant"));
    EXPECT_TRUE(Contains(out, std::string(17, ' ') + "Auxiliary Spillway flow."));
    EXPECT_FALSE(Contains(out, std::string(11, ' ') + "Integrity Analysis - Reach Surface Performance Summary"));
    EXPECT_TRUE(File("DIS").empty());
    EXPECT_EQ(File("DHY").size(), 2u * 7u);  // trimmed to one point after the last flow
}

TEST_F(SpillOutput, NoFlowAtAllSaysTheCrestWasNotReached)
{
    Run("pass_zeroflow.P2D");
    const auto out = File("OUT");
    EXPECT_TRUE(Contains(out, " ***** Message - No Integrity Analysis, Max. Discharge is below Aux. Crest."));
    EXPECT_FALSE(Contains(out, " ***** Message - No Integrity Analysis, hydrograph has no significant"));
    EXPECT_TRUE(File("DIS").empty());
    EXPECT_TRUE(File("DHY").empty());
}

TEST_F(SpillOutput, ChannelWithoutSectionIsAPassErrorNotAHang)
{
    // Bottom widths 0 and 50 with side slope 0: the first pass has no flow
    // section and ends with an error; the second is analysed.
    Run("pass_nosection.P2D");
    const auto out = File("OUT");
    EXPECT_TRUE(Contains(out, " ***** Error(111) - Integrity Analysis terminated."));
    EXPECT_TRUE(Contains(out, std::string(20, ' ') + "Bottom width and side slope are both zero: the"));
    const auto dis = File("DIS");
    ASSERT_EQ(dis.size(), 34u);
    EXPECT_EQ(dis[4], "      50.0");
    EXPECT_EQ(dis[32], "         1");  // the error of the first pass counts
}

TEST_F(SpillOutput, BarrierStopsTheHeadcut)
{
    Run("pass_barrier.P2D");
    const auto out = File("OUT");
    EXPECT_TRUE(Contains(out, "             Barrier placed at Station   200.0"));
    EXPECT_TRUE(Contains(out, "             and progressed upstream to station    200.00"));
    EXPECT_TRUE(Contains(out, "             Upstream progress of Headcut stopped by Barrier."));
    EXPECT_TRUE(Contains(out, "           Spillway ---     18.5           50.0"));
    const auto dis = File("DIS");
    ASSERT_EQ(dis.size(), 34u);
    EXPECT_EQ(dis[5], "      200.");
    EXPECT_EQ(dis[6], "       50.");  // distance to the level crest reach at 150
    EXPECT_EQ(dis[7], "N/A");
    EXPECT_EQ(dis[19], "    200.00");  // barrier station
}

TEST_F(SpillOutput, CrestBarrierSummaryAndBarrierExceedValues)
{
    Run("pass_crestbarrier.P2D");
    const auto out = File("OUT");
    // The crest barrier stands 0.1 ft downstream of the point before the crest.
    EXPECT_TRUE(Contains(out, "             Crest Barrier placed at Station    150.10 with a depth of     3.00 feet."));
    EXPECT_TRUE(Contains(out, "             The most upstream headcut(s) reached the crest barrier."));
    EXPECT_TRUE(Contains(out, std::string(17, ' ') +
                                  "The first headcut to exceed barrier depth at the crest barrier began at station    250.00"));
    EXPECT_TRUE(Contains(out, std::string(17, ' ') + "Computations for this headcut terminated at that time."));
    EXPECT_TRUE(Contains(out, std::string(17, ' ') +
                                  "The headcut with the greatest height when first reaching the crest barrier began"));
    const auto dis = File("DIS");
    ASSERT_EQ(dis.size(), 34u);
    EXPECT_EQ(dis[6], "Breach");
    EXPECT_EQ(dis[7].size(), 8u);
    EXPECT_EQ(dis[8], "      20.0");  // height on reaching the barrier
}

TEST_F(SpillOutput, OrlecValuesInTheResultLines)
{
    // Semi-log rate law (flag 0) with constant 5: line 25 carries it, line 26
    // (the log-log exponent) is N/A.
    Run("pass_orlec.P2D");
    EXPECT_TRUE(Contains(File("OUT"), "      (Note: Using Orlec Threshold and Rating values.)"));
    const auto dis = File("DIS");
    ASSERT_EQ(dis.size(), 34u);
    const std::vector<std::string> want = {"     2.000", "     1.500", "    -1.000", "     5.000", "N/A", "     0.500"};
    for (std::size_t i = 0; i < want.size(); ++i) EXPECT_EQ(dis[21 + i], want[i]) << 22 + i;
}

TEST_F(SpillOutput, ProfileEndingAtTheCrestGetsAVerticalExitReach)
{
    Run("pass_crestlast.P2D");
    const auto out = File("OUT");
    EXPECT_TRUE(Contains(out, " ***** Warning(s) from Integrity Analysis follow:"));
    EXPECT_TRUE(Contains(out, std::string(15, ' ') + "No exit reach entered: vertical assumed from crest"));
    EXPECT_TRUE(Contains(out, std::string(15, ' ') + "to valley floor."));
    // No reach below the crest is listed; the headcut at the added drop
    // works upstream to the level crest reach.
    for (const auto& l : out) EXPECT_NE(l.rfind("             Reach ", 0), 0u) << l;
    EXPECT_TRUE(Contains(out, "             and progressed upstream to station    150.00"));
    const auto dis = File("DIS");
    ASSERT_EQ(dis.size(), 34u);
    EXPECT_NE(dis[33], "         0");  // the warning is counted
}

TEST_F(SpillOutput, ProfileStartingAtTheCrestGetsALevelApproach)
{
    // The crest is the first point: a level 1-ft reach is put in front of
    // it, so the reaches below are numbered from 2.
    Run("pass_crestfirst.P2D");
    const auto out = File("OUT");
    EXPECT_TRUE(Contains(out, "             Reach   2: from Station      250. to      450. on    5.0% slope."));
    EXPECT_TRUE(Contains(out, "             and progressed upstream to station    249.00"));
    EXPECT_EQ(File("DIS").size(), 34u);
    // The located points follow the inserted point: the crest's upstream
    // end stays at 250 and the exit channel's end at 500.
    const auto g6 = File("DG6");
    ASSERT_GE(g6.size(), 3u);
    EXPECT_EQ(g6[2], "N        250.00        250.00        500.00         85.00");
}

TEST_F(SpillOutput, TwoNearVerticalReachesBecomeOneStep)
{
    Run("pass_vertical.P2D");
    const auto out = File("OUT");
    EXPECT_TRUE(Contains(out, "             Reach   3:  10.00 ft Vertical at Station      250."));
    EXPECT_TRUE(Contains(out, "             Reach   4: from Station      250. to      450. on    2.5% slope."));
    // The drop's reach below fails at the first step with flow.
    EXPECT_TRUE(Contains(out, "                at time =   0.50 hours."));
}

namespace {

struct Surface {
    std::vector<float> x, y;
};

// The profile and the final eroded surface of each graph-6 block.
void ReadGraph6(const std::vector<std::string>& g6, std::vector<Surface>& profiles, std::vector<Surface>& finals)
{
    for (std::size_t i = 0; i < g6.size(); ++i) {
        if (g6[i].rfind("GRAPH 6", 0) != 0) continue;
        std::size_t j = i + 3;
        auto block = [&](int width) {
            Surface s;
            const int n = std::stoi(g6[j].substr(0, static_cast<std::size_t>(width)));
            ++j;
            for (int k = 0; k < n; ++k, ++j) {
                s.x.push_back(std::stof(g6[j].substr(0, 10)));
                s.y.push_back(std::stof(g6[j].substr(14, 10)));
            }
            return s;
        };
        profiles.push_back(block(2));
        finals.push_back(block(3));
    }
}

float At(const Surface& s, float x)
{
    if (x <= s.x.front()) return s.y.front();
    for (std::size_t i = 1; i < s.x.size(); ++i)
        if (x <= s.x[i]) {
            const float dx = s.x[i] - s.x[i - 1];
            return dx > 0.0f ? s.y[i - 1] + (x - s.x[i - 1]) / dx * (s.y[i] - s.y[i - 1]) : std::min(s.y[i - 1], s.y[i]);
        }
    return s.y.back();
}

}  // namespace

TEST_F(SpillOutput, LayeredGeologyErodedSurfaceInvariants)
{
    // Weak silt over rock over clay under a 100-point profile: perched and
    // material-end headcuts come into play.
    Run("pass_layers.P2D");
    const auto dis = File("DIS");
    ASSERT_EQ(dis.size(), 68u);
    std::vector<Surface> profiles, finals;
    ReadGraph6(File("DG6"), profiles, finals);
    ASSERT_EQ(finals.size(), 2u);
    const float evvf = 85.0f;
    for (std::size_t b = 0; b < finals.size(); ++b) {
        const Surface& f = finals[b];
        ASSERT_GE(f.x.size(), 2u);
        for (std::size_t i = 0; i < f.x.size(); ++i) {
            EXPECT_GE(f.y[i], evvf - 0.005f) << b << " " << f.x[i];
            EXPECT_LE(f.y[i], At(profiles[b], f.x[i]) + 0.011f) << b << " " << f.x[i];
            if (i > 0) {
                EXPECT_GE(f.x[i], f.x[i - 1]);
            }
        }
        const std::size_t blk = 34 * b;
        const float area = std::stof(dis[blk + 29]), eroded = std::stof(dis[blk + 30]);
        const float pct = std::stof(dis[blk + 31]);
        EXPECT_GE(eroded, 0.0f);
        EXPECT_LE(eroded, area);
        EXPECT_NEAR(pct, 100.0f * eroded / area, 0.01f);
    }
}

// The example job: its most downstream headcut cuts down to the valley
// floor at a station near 670 ft. The graph-6 final surface puts that
// face's foot on the valley floor the result values name, runs on the floor
// to the end, and the result values' areas are those of the graph's
// surfaces (within what the two decimals of the graph file allow).
TEST_F(SpillOutput, HeadcutOnTheValleyFloorAgreesWithTheResultValues)
{
    RunCopyOf(fs::path(QUELDA_TEST_DATA).parent_path().parent_path() / "examples" / "Example-spillway" /
              "EXAMPLE1_0.P2D");
    const auto dis = File("DIS");
    ASSERT_EQ(dis.size(), 34u);
    const auto g6 = File("DG6");
    std::vector<Surface> profiles, finals;
    ReadGraph6(g6, profiles, finals);
    ASSERT_EQ(finals.size(), 1u);
    const Surface& f = finals[0];
    const float evvf = std::stof(dis[18]);
    // The block's third line starts with the station the areas are counted from.
    ASSERT_GE(g6.size(), 3u);
    const float xp = std::stof(g6[2].substr(1, 14));
    EXPECT_EQ(dis[18], "   1020.00");
    std::size_t foot = 0;
    for (std::size_t i = 1; i < f.x.size(); ++i)
        if (f.x[i] == f.x[i - 1] && f.y[i] < f.y[i - 1]) foot = i;
    ASSERT_GT(foot, 0u);
    EXPECT_GT(f.x[foot], 600.0f);
    for (std::size_t i = foot; i < f.x.size(); ++i) EXPECT_EQ(f.y[i], evvf) << f.x[i];

    // Areas above the valley floor from that station on.
    const double from = xp, floor = evvf;
    auto area = [&](const Surface& s) {
        double a = 0.0;
        for (std::size_t i = 1; i < s.x.size(); ++i) {
            double x0 = s.x[i - 1], y0 = s.y[i - 1];
            const double x1 = s.x[i], y1 = s.y[i];
            if (x1 <= from) continue;
            if (x0 < from) {
                y0 += (from - x0) / (x1 - x0) * (y1 - y0);
                x0 = from;
            }
            a += 0.5 * (y0 - floor + y1 - floor) * (x1 - x0);
        }
        return a;
    };
    const double profileArea = std::stod(dis[29]), eroded = std::stod(dis[30]), pct = std::stod(dis[31]);
    EXPECT_NEAR(profileArea, area(profiles[0]), 0.05);
    EXPECT_NEAR(eroded, profileArea - area(f), 1.5);
    EXPECT_NEAR(pct, 100.0 * eroded / profileArea, 0.01);
}

TEST_F(SpillOutput, ArrivalRecordsStartAfreshInEveryPass)
{
    // Width 50: the headcut reaches and exceeds the crest barrier. Width
    // 2000: no headcut gets there, and nothing of the first pass shows.
    Run("pass_crestbarrier2.P2D");
    const auto out = File("OUT");
    EXPECT_EQ(Count(out, "             The most upstream headcut(s) reached the crest barrier."), 1u);
    const auto dis = File("DIS");
    ASSERT_EQ(dis.size(), 68u);
    EXPECT_EQ(dis[6], "Breach");
    EXPECT_EQ(dis[34 + 4], "    2000.0");
    EXPECT_NE(dis[34 + 6], "Breach");
    EXPECT_EQ(dis[34 + 7], "N/A");
}

TEST_F(SpillOutput, BareSurfaceFailsAsNonVegetated)
{
    // Manning n 0.03, no cover, rooting depth 0.499: the reaches below the
    // crest are reported as non-vegetated with their failure times.
    Run("pass_bare.P2D");
    const auto out = File("OUT");
    EXPECT_EQ(Count(out, std::string(16, ' ') + "Non-vegetated conditions implied: flow concentration"), 2u);
    EXPECT_TRUE(Contains(out, std::string(16, ' ') + " assumed with minimal flow: Time =   0.50 hours."));
    EXPECT_FALSE(Contains(out, std::string(16, ' ') + "Vegetal cover failed and concentrated flow developed "));
}

namespace {

// True when `block` occurs as consecutive lines of `lines`.
bool HasBlock(const std::vector<std::string>& lines, const std::vector<std::string>& block)
{
    for (std::size_t i = 0; i + block.size() <= lines.size(); ++i) {
        bool ok = true;
        for (std::size_t j = 0; j < block.size() && ok; ++j) ok = lines[i + j] == block[j];
        if (ok) return true;
    }
    return false;
}

}  // namespace

TEST_F(SpillOutput, PassSectionsLineByLineWithTheirBlankLines)
{
    // The whole report of a breaching pass, from its first section to its
    // duration row: every blank line of the section layouts in place.
    Run("pass_crestlast.P2D");
    const std::string b11(11, ' '), b13(13, ' ');
    const std::vector<std::string> want = {
        "",
        b11 + "Integrity Analysis - Reach Surface Performance Summary",
        "",
        b11 + "Aux. Spillway Crest -  105.00, Bottom Width -    50.0",
        "",
        "",
        "      ***Note*** - Headcut advance distance of    11.55 feet in a single time step",
        "      may be larger than optimal for computation.",
        "",
        "            (The auxiliary spillway began flow at time   0.00 hours",
        "         and peaked at time   3.50 hours with a discharge of    3200. cfs .)",
        "",
        "",
        b11 + "Integrity Analysis - Headcut Erosion Damage Summary",
        "",
        b13 + "The most upstream headcut began at station    250.00",
        b13 + "and progressed upstream to station    150.00",
        b13 + "The final height of the headcut was   20.00 ft.",
        "",
        b13 + "The headcut BREACHED the spillway crest at",
        b13 + "time equal approximately    7.50 hours.",
        b13 + "Computations terminated at that point!",
        "",
        b13 + "The deepest headcut is also the furthest upstream.",
        "",
        b11 + "***Note***: Each potential headcut scenario was evaluated as if it were ",
        b13 + "the only headcut in the spillway at that time.",
        "",
        " ***** Warning(s) from Integrity Analysis follow:",
        std::string(15, ' ') + "No exit reach entered: vertical assumed from crest",
        std::string(15, ' ') + "to valley floor.",
        "",
        "",
        std::string(24, ' ') + "  Duration    Dist. from most U/S",
        b11 + "                 Flow      Headcut to U/S edge",
        b11 + "Auxiliary         Hrs      Aux. Crest, ft ",
        b11 + "Spillway ---     10.5         >>>BREACH<<<",
        b11 + "Depth =   20.0 ft",
    };
    EXPECT_TRUE(HasBlock(File("OUT"), want));
}

TEST_F(SpillOutput, CrestBarrierSummaryLineByLine)
{
    Run("pass_crestbarrier.P2D");
    const std::string b13(13, ' '), b17(17, ' ');
    const std::vector<std::string> want = {
        "",
        std::string(11, ' ') + "Integrity Analysis - Headcut Erosion Damage Summary",
        b13 + "Crest Barrier placed at Station    150.10 with a depth of     3.00 feet.",
        "",
        b13 + "The most upstream headcut(s) reached the crest barrier.",
        "",
        b17 + "The first headcut to reach the crest barrier began at station    250.00",
        b17 + "and reached the barrier at    8.00 hours with a height of   20.00 ft.",
        "",
        b17 + "The first headcut to exceed barrier depth at the crest barrier began at station    250.00",
        b17 + "and reached the barrier at    8.00 hours with a height of   20.00 ft and reached a depth ",
        b17 + "greater than the barrier at   8.00hours",
        b17 + "Computations for this headcut terminated at that time.",
        "",
        b17 + "The headcut with the greatest height when first reaching the crest barrier began",
        b17 + "at station    250.00 and reached the crest barrier at    8.00 hours with a height of   20.00 ft.",
        "",
        b13 + "The deepest headcut is also the furthest upstream.",
        "",
        std::string(11, ' ') + "***Note***: Each potential headcut scenario was evaluated as if it were ",
        b13 + "the only headcut in the spillway at that time.",
        "",
        std::string(24, ' ') + "  Duration    Dist. from most U/S",
    };
    EXPECT_TRUE(HasBlock(File("OUT"), want));
}
