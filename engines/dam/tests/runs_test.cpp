// End-to-end runs of the built program, one fixture deck per kind of run:
// section order, title widths, "End of Run", key values against the
// routing table and the side files, and golden reports.
//
// Checked independently of the report's own summary: the peak pool
// elevation and the peak outflow against the routing table rows; the breach
// widths of .BRE against each other and its first time against the cover
// failure time of table 4. The golden reports (tests/data/dam/golden) are
// the engine's own output, kept to catch unintended changes; after an
// intended change they are rewritten by running the tests with
// QUELDA_UPDATE_GOLDEN=1.
#include <gtest/gtest.h>

#include <cstdlib>

#include "deck_helpers.h"

using namespace damdeck;
namespace fs = std::filesystem;

namespace {

int lineOf(const std::vector<std::string>& r, const std::string& text, int from = 0) {
    for (std::size_t i = static_cast<std::size_t>(from); i < r.size(); ++i)
        if (r[i].rfind(text, 0) == 0) return static_cast<int>(i);
    return -1;
}

struct Fixture {
    const char* name;
    bool breach;        // .BRE and .HCT expected
    bool internal;      // .BRI expected
};

const Fixture kFixtures[] = {
    {"PROFILE", false, false},        // profiled auxiliary spillway, no breach
    {"PRISM", false, false},          // rated auxiliary spillway, no principal spillway
    {"BREACH_ENERGY", true, false},   // overtopping breach, energy law
    {"BREACH_STRESS", true, false},   // overtopping breach, stress law
    {"RIPRAP", true, false},          // riprap face
    {"HOOD", false, false},           // hood inlet
    {"INTERNAL", false, true},        // internal erosion
    {"DRAWDOWN", false, false},       // drawdown
};

struct Ran {
    fs::path dir;
    std::vector<std::string> report;
    std::string console;
};

Ran runFixture(const TempDir& tmp, const std::string& name) {
    Ran r;
    r.dir = tmp.path / name;
    fs::create_directories(r.dir);
    fs::copy_file(fs::path(QUELDA_TEST_DATA) / "dam" / (name + ".QLC"), r.dir / (name + ".QLC"));
    const std::string cmd = "cd '" + r.dir.string() + "' && QUELDA_SIM_CLOCK='01/02/2026 03:04:05' '" +
                            std::string(QUELDA_BIN_DIR) + "/QueldaSim' \"" + (r.dir / (name + ".QLC")).string() +
                            "\" > console.txt 2>&1";
    EXPECT_EQ(std::system(cmd.c_str()), 0);
    r.console = readFile(r.dir / "console.txt");
    r.report = readLines(r.dir / (name + ".OUT"));
    return r;
}

}  // namespace

TEST(DamRuns, SectionsSideFilesAndKeyValues) {
    TempDir tmp;
    for (const Fixture& fx : kFixtures) {
        SCOPED_TRACE(fx.name);
        Ran r = runFixture(tmp, fx.name);
        const auto& rep = r.report;
        ASSERT_FALSE(rep.empty());
        EXPECT_EQ(rep.back(), "End of Run");
        EXPECT_EQ(r.console, "\n\nEnd of Run\n Execution terminated.\n\n");
        // Sections in their order.
        const std::vector<std::string> order = {"Tarvelon Basin Study Program", "----------", "********** Elevation Summary 1 ",
                               "********** Flow Summary 2 ", "********** Spillways Summary 3 ",
                               "********** Overtopping Summary Table 4 ", "********** Internal Erosion Summary Table 5 ",
                               "********** Drawdown Summary Table 6 ",
                               std::string(51, ' ') + "Hydrograph ID=", "End of Run"};
        int at = -1;
        for (const auto& t : order) {
            int next = lineOf(rep, t, at + 1);
            EXPECT_GT(next, at) << t;
            if (next > at) at = next;
        }
        for (const auto& l : rep) {
            if (l.rfind("********** ", 0) == 0) {
                EXPECT_EQ(l.size(), 88u) << l;
            }
            EXPECT_EQ(l.find("nan"), std::string::npos) << l;
        }
        EXPECT_EQ(std::count(rep.begin(), rep.end(), "End of Run"), 1);
        // Side files of the kind of run.
        EXPECT_EQ(fs::exists(r.dir / (std::string(fx.name) + ".BRE")), fx.breach);
        EXPECT_EQ(fs::exists(r.dir / (std::string(fx.name) + ".HCT")), fx.breach);
        EXPECT_EQ(fs::exists(r.dir / (std::string(fx.name) + ".BRI")), fx.internal);

        // Peak pool elevation and peak outflow against the routing table.
        int head = lineOf(rep, std::string(53, ' ') + " Hydrograph Routing");
        ASSERT_NE(head, -1);
        double maxElev = -1e30, maxTotal = 0;
        for (int i = head + 5; i < static_cast<int>(rep.size()) && !rep[static_cast<std::size_t>(i)].empty(); ++i) {
            const auto& l = rep[static_cast<std::size_t>(i)];
            maxElev = std::max(maxElev, num(l, 91, 100));
            maxTotal = std::max(maxTotal, num(l, 81, 90));
        }
        int pool = lineOf(rep, "Max Pool Elevation:");
        int peak = lineOf(rep, "Peak Outflow:");
        ASSERT_NE(pool, -1);
        ASSERT_NE(peak, -1);
        if (std::string(fx.name) != "DRAWDOWN") {
            EXPECT_NEAR(num(rep[static_cast<std::size_t>(pool)], 45, 54), maxElev, 0.006);
            EXPECT_NEAR(num(rep[static_cast<std::size_t>(peak)], 45, 54), maxTotal, 0.006);
        }
        if (fx.breach) {
            auto bre = readLines(r.dir / (std::string(fx.name) + ".BRE"));
            ASSERT_GT(bre.size(), 5u);
            EXPECT_EQ(bre[0], std::string(41, ' ') + "Breach Erosion Details");
            double w = -1;
            for (std::size_t i = 4; i < bre.size(); ++i) {
                EXPECT_EQ(bre[i].size(), 80u);
                double wi = num(bre[i], 41, 50);
                EXPECT_GE(wi, w) << bre[i];
                w = wi;
            }
            int failed = lineOf(rep, "Surface Cover Failed at:");
            ASSERT_NE(failed, -1);
            EXPECT_EQ(cut(bre[4], 1, 10), cut(rep[static_cast<std::size_t>(failed)], 45, 54));
            EXPECT_EQ(bre[1], "                 Breach Area Location                               Unit    Overtop    Hydraulic");
            EXPECT_EQ(bre[2], "       Time      Low Edge   High Edge  Center Line     Width   Discharge   Discharge     Control");
            EXPECT_EQ(bre[3], "       (hrs)      (feet)      (feet)      (feet)      (feet)    (cfs/ft)     (cfs)       (elev)");
            auto hct = readLines(r.dir / (std::string(fx.name) + ".HCT"));
            ASSERT_GT(hct.size(), 4u);
            EXPECT_EQ(hct[0], std::string(24, ' ') + "Breach Progression Table");
            EXPECT_EQ(hct[1], "              Water Surf.    Head Cut    Head Cut    Head Cut   Tailwater");
            EXPECT_EQ(hct[2], "        Time   Elevation     Station    Base Elev.  Stability   Elevation");
            EXPECT_EQ(hct[3], "       (hrs)      (feet)      (feet)      (feet)      (code)      (feet)");
            for (std::size_t i = 4; i < hct.size(); ++i) {
                EXPECT_EQ(hct[i].size(), 72u) << hct[i];
                EXPECT_EQ(cut(hct[i], 57, 60), "    ");
            }
        }
    }
}

// A run replaces every output of an earlier run of its deck: the side files
// it does not write (a breach switched off, no internal erosion, a stop on
// an input error) are gone after it, not left beside its report.
TEST(DamRuns, EarlierSideFilesOfTheDeckGo) {
    TempDir tmp;
    struct Run {
        std::string name;
        bool breach, internal;
        bool stops;  // the deck stops on an input error
    };
    std::vector<Run> runs;
    for (const Fixture& fx : kFixtures) runs.push_back({fx.name, fx.breach, fx.internal, false});
    runs.push_back({"BREACH_ENERGY", false, false, true});
    for (const Run& run : runs) {
        SCOPED_TRACE(run.name + (run.stops ? " stopped" : ""));
        const fs::path dir = tmp.path / (run.name + (run.stops ? "_stop" : ""));
        fs::create_directories(dir);
        auto deck = readLines(fs::path(QUELDA_TEST_DATA) / "dam" / (run.name + ".QLC"));
        if (run.stops) deck.insert(deck.begin() + 1, "NOSUCHWORD");
        const fs::path path = dir / (run.name + ".QLC");
        quelda::testsupport::writeFile(path, joinCrLf(deck));
        for (const char* ext : {".HCT", ".BRE", ".BRI"})
            quelda::testsupport::writeFile(dir / (run.name + ext), "an earlier run's file\r\n");
        const std::string cmd = "cd '" + dir.string() + "' && '" + std::string(QUELDA_BIN_DIR) + "/QueldaSim' '" +
                                path.string() + "' > console.txt 2>&1";
        EXPECT_EQ(std::system(cmd.c_str()), 0);
        const auto report = readLines(dir / (run.name + ".OUT"));
        ASSERT_FALSE(report.empty());
        EXPECT_EQ(report.back() == "End of Run", !run.stops);
        for (const auto& [ext, written] : {std::pair{".HCT", run.breach}, {".BRE", run.breach}, {".BRI", run.internal}}) {
            const fs::path side = dir / (run.name + ext);
            EXPECT_EQ(fs::exists(side), written) << ext;
            if (written) {
                EXPECT_EQ(readFile(side).find("earlier"), std::string::npos) << ext;
            }
        }
    }
}

TEST(DamRuns, GoldenReports) {
    TempDir tmp;
    const bool update = std::getenv("QUELDA_UPDATE_GOLDEN") != nullptr;
    for (const Fixture& fx : kFixtures) {
        SCOPED_TRACE(fx.name);
        Ran r = runFixture(tmp, fx.name);
        // The deck's folder differs from run to run: it is masked.
        std::vector<std::string> got;
        const std::string dir = r.dir.string();
        for (auto l : r.report) {
            for (std::size_t p; (p = l.find(dir)) != std::string::npos;) l.replace(p, dir.size(), "<DIR>");
            while (!l.empty() && l.back() == ' ') l.pop_back();
            got.push_back(l);
        }
        const fs::path golden = fs::path(QUELDA_TEST_DATA) / "dam" / "golden" / (std::string(fx.name) + ".OUT");
        if (update) {
            fs::create_directories(golden.parent_path());
            std::ofstream out(golden, std::ios::binary);
            for (const auto& l : got) out << l << "\r\n";
            continue;
        }
        ASSERT_TRUE(fs::exists(golden)) << golden;
        auto want = readLines(golden);
        ASSERT_EQ(got.size(), want.size());
        for (std::size_t i = 0; i < got.size(); ++i) ASSERT_EQ(got[i], want[i]) << "line " << i + 1;
    }
}
