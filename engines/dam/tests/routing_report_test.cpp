// Whole runs without erosion: the routing table against an independent
// routing, heading variants, the rating table, the listings and the order of
// the report's sections.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <map>

#include "deck_helpers.h"

using namespace damdeck;
namespace fs = std::filesystem;

namespace {

// The prismatic deck with its rated spillway repeated `ns` times (0 to 3);
// with none, the outflow comes from a principal-spillway column instead.
std::vector<std::string> prism(int ns) {
    auto lines = readLines(QUELDA_TEST_DATA "/dam/PRISM.QLC");
    std::vector<std::string> out;
    std::vector<std::string> rating;
    bool inRating = false;
    for (const auto& l : lines) {
        // The rating block goes to `rating`, its ENDTABLE included, and not to `out`. It has to
        // come before the OUTPUT line in the deck, since the copies are written there from what
        // has been collected so far; a block after it would be dropped altogether.
        if (l.rfind("ASRATING", 0) == 0) inRating = true;
        if (inRating) {
            rating.push_back(l);
            if (l == "ENDTABLE") inRating = false;
            continue;
        }
        // The whole line must match: with other text or trailing blanks the copies would not be
        // written, and the deck would have no rated spillway whatever `ns` is.
        if (l == "OUTPUT    ALL")
            for (int j = 1; j <= ns; ++j)
                for (auto r : rating) {
                    // `r` is a copy, so `rating` keeps its own header. Column 11 holds the
                    // spillway number, and three copies become 1, 2 and 3: the reader stops on a
                    // number given twice.
                    if (r.rfind("ASRATING", 0) == 0) r[10] = char('0' + j);
                    out.push_back(r);
                }
        out.push_back(l);
    }
    // With `ns` 0 the loop above wrote no copy, so without a discharge column in the structure
    // table the deck would have no spillway at all.
    if (ns == 0) {
        for (auto& l : out) {
            if (l.rfind("OPTION", 0) == 0) l = fld("OPTION") + fld("SIMPLE") + fld("EARTH") + fld("") + fld("NOBREACH");
            // Principal spillway discharges: 0 at 110 ft, then 100 cfs per ft.
            if (l.size() > 30 && l.rfind(std::string(20, ' '), 0) == 0 && l.find("50") != std::string::npos) {
                double e = std::strtod(l.substr(20, 10).c_str(), nullptr);
                char q[16];
                // At 110 ft and below the discharge is 0; 112 ft gives (112 - 110) * 100 = 200
                // cfs.
                std::snprintf(q, sizeof q, "%g", e <= 110 ? 0.0 : (e - 110) * 100);
                // Ten-column fields after the blanks: elevation in 21-30, discharge in 31-40,
                // volume left empty in 41-50 and the 50-acre area in 51-60.
                l = std::string(20, ' ') + fld(l.substr(20, 10)) + fld(q) + fld("") + fld("50");
            }
        }
    }
    return out;
}

// Index of the first line that holds `text` anywhere in it, or -1. Callers must test for -1 before
// they index with the result, and a text that also occurs earlier in the report would be found
// there.
int lineOf(const std::vector<std::string>& r, const std::string& text) {
    for (std::size_t i = 0; i < r.size(); ++i)
        if (r[i].find(text) != std::string::npos) return static_cast<int>(i);
    return -1;
}

}  // namespace

TEST(DamRoutingRun, PrismaticReservoirMatchesIndependentRouting) {
    // Reference: tests/data/dam/prism_reference.py, an independent level-pool
    // routing of the same reservoir and spillway solved to 1e-10 ft.
    std::vector<std::array<double, 3>> ref;
    for (const auto& l : readLines(QUELDA_TEST_DATA "/dam/prism_reference.txt")) {
        if (l.empty() || l[0] == '#') continue;
        // Zeroed first, so a row with fewer than three numbers leaves zeros and fails the
        // comparison instead of giving stray values.
        std::array<double, 3> v{};
        std::sscanf(l.c_str(), "%lf %lf %lf", &v[0], &v[1], &v[2]);
        ref.push_back(v);
    }
    ASSERT_EQ(ref.size(), 31u);
    TempDir dir;
    RunResult r = run(dir.write("PRISM.QLC", joinCrLf(prism(1))));
    int head = lineOf(r.report, " Hydrograph Routing");
    ASSERT_NE(head, -1);
    double peak = 0;
    std::size_t rows = 0;
    // The title is followed by four heading lines, so the first row is at `head` + 5; the table
    // ends at the first empty line.
    for (std::size_t i = static_cast<std::size_t>(head) + 5; i < r.report.size() && !r.report[i].empty(); ++i, ++rows) {
        const std::string& l = r.report[i];
        // Checked before `ref` is indexed: a report with more rows than the reference stops here,
        // not on a read past the end.
        ASSERT_LT(rows, ref.size());
        EXPECT_NEAR(num(l, 1, 10), ref[rows][0], 1e-9);
        EXPECT_NEAR(num(l, 91, 100), ref[rows][1], 0.01) << l;       // reservoir elevation
        // The tolerance is a fixed 0.05 cfs plus 0.1 % of the flow, so 300 cfs may differ by 0.35.
        EXPECT_NEAR(num(l, 81, 90), ref[rows][2], 0.05 + 0.001 * ref[rows][2]) << l;   // total outflow
        EXPECT_EQ(cut(l, 31, 40), cut(l, 81, 90));   // the spillway carries all of it
        peak = std::max(peak, ref[rows][1]);
    }
    // The loop accepts a table that ends early; this comparison catches the missing rows.
    EXPECT_EQ(rows, ref.size());
    int pool = lineOf(r.report, "Max Pool Elevation:");
    ASSERT_NE(pool, -1);
    // `peak` is the highest reference elevation, not the highest one in the report, so the summary
    // is also held to the independent routing.
    EXPECT_NEAR(num(r.report[pool], 45, 54), peak, 0.01);
    EXPECT_EQ(cut(r.report[pool], 55, 59), " feet");
}

TEST(DamRoutingRun, HeadingVariants) {
    // Indexed by the number of spillways; each name is right-aligned in a ten-column field.
    const std::string ids[] = {"", "     RATED", "     RATED     RATED", "     RATED     RATED     RATED"};
    const std::string p1 = "                     Principal Auxiliary Auxiliary Auxiliary            Internal           Reservoir";
    const std::string p2 = "                     Principal  Auxiliary Auxiliary Auxiliary            Internal           Reservoir";
    const std::string rest = "OverTop   Erosion     Total   Surface Tailwater";
    auto rep = [](const std::string& x, int n) {
        std::string o;
        for (int i = 0; i < n; ++i) o += x;
        return o;
    };
    const std::string out6 = rep("   Outflow", 6), elev2 = " Elevation Elevation";
    const std::string cfs8 = "     (hrs)" + rep("     (cfs)", 8) + "    (feet)    (feet)";
    // One entry per spillway count, four lines each, with spacing that differs by case. After
    // "Spillway " the word OverTop follows 33 columns on with none or one (10 + 23), but 34 on
    // with two (1 + 20 + 13) or three (1 + 30 + 3). Deriving the lines from one common pattern
    // would lose these shifts.
    const std::vector<std::vector<std::string>> want = {
        {p1, "                     Spillway " + std::string(33, ' ') + rest,
         "      Time    Inflow" + rep("   Outflow", 7) + elev2, cfs8},
        {p1, "                     Spillway " + ids[1] + std::string(23, ' ') + rest,
         "      Time    Inflow    Outflow" + out6 + elev2, cfs8},
        {p2, "                     Spillway  " + ids[2] + std::string(13, ' ') + rest,
         "      Time    Inflow    Outflow" + out6 + elev2, cfs8},
        {p2, "                     Spillway  " + ids[3] + "   " + rest, "      Time    Inflow  Outflow" + out6 + elev2,
         "     (hrs)      (cfs)" + rep("     (cfs)", 7) + "    (feet)    (feet)"},
    };
    TempDir dir;
    for (int ns = 0; ns <= 3; ++ns) {
        std::string name = std::to_string(ns);
        name.insert(0, 1, 'H');
        name += ".QLC";
        RunResult r = run(dir.write(name, joinCrLf(prism(ns))));
        int head = lineOf(r.report, " Hydrograph Routing");
        ASSERT_NE(head, -1) << ns;
        EXPECT_EQ(r.report[head - 2], std::string(51, ' ') + "Hydrograph ID=TRI-1500  ");
        EXPECT_EQ(r.report[head], std::string(53, ' ') + " Hydrograph Routing");
        for (int i = 0; i < 4; ++i) EXPECT_EQ(r.report[head + 1 + i], want[ns][i]) << ns << " line " << i + 1;
        // A row: time, inflow, the spillway columns, total, elevation and
        // tailwater in their 10-column fields, 122 characters in all.
        const std::string& row = r.report[head + 6];
        EXPECT_EQ(row.size(), 122u);
        EXPECT_EQ(cut(row, 1, 10), "       0.5");
        EXPECT_EQ(cut(row, 11, 20), "    100.00");
        EXPECT_EQ(cut(row, 101, 110), "    100.00");   // no tailwater table: the dam base
        if (ns >= 1) {
            EXPECT_EQ(cut(row, 21, 30), std::string(10, ' '));   // no principal spillway
            // Both sides are booleans: field `j` must be blank exactly when `j` exceeds `ns`. With
            // one spillway, columns 31-40 are filled and 41-50 and 51-60 are blank.
            for (int j = 1; j <= 3; ++j)
                EXPECT_EQ(cut(row, 21 + 10 * j, 30 + 10 * j) == std::string(10, ' '), j > ns) << ns << " " << j;
        } else {
            EXPECT_NE(cut(row, 21, 30), std::string(10, ' '));
        }
        EXPECT_EQ(r.report.back(), "End of Run");
    }
}

TEST(DamRoutingRun, RatingTableAndListings) {
    TempDir dir;
    RunResult r = run(dir.write("RATE.QLC", joinCrLf(prism(1))));
    int t = lineOf(r.report, "Spillway and Overtop Discharge Rating");
    ASSERT_NE(t, -1);
    EXPECT_EQ(r.report[t], std::string(26, ' ') + "Spillway and Overtop Discharge Rating");
    EXPECT_EQ(r.report[t + 2], " Elevation          " + std::string("     RATED") + std::string(20, ' ') +
                                   "   OverTop     Total   TW Elev");
    // Expanded table: 100 to 125 ft at 0.1 ft plus 51 points above.
    const int N = 251 + 51;
    // Rows start three lines below the title, one for each 0.1 ft from 100 ft, so row (112 - 100)
    // / 0.1 = 120 is 112 ft and row 210 is 121 ft.
    const std::string& first = r.report[t + 3];
    EXPECT_EQ(first, "    100.00" + std::string(10, ' ') + "      0.00" + std::string(20, ' ') + "      0.00      0.00    100.00");
    const std::string& at112 = r.report[t + 3 + 120];
    EXPECT_EQ(cut(at112, 1, 10), "    112.00");
    EXPECT_EQ(cut(at112, 21, 30), "    300.00");   // the rated spillway
    EXPECT_EQ(cut(at112, 61, 70), "    300.00");   // total
    // Above the top of dam (120 ft) the crest carries flow.
    const std::string& at121 = r.report[t + 3 + 210];
    EXPECT_EQ(cut(at121, 1, 10), "    121.00");
    EXPECT_GT(num(at121, 51, 60), 0.0);   // overtopping
    // The three figures are each rounded to two decimals, so the printed sum can miss the printed
    // total by 0.01; the extra 0.001 absorbs the floating-point error.
    EXPECT_NEAR(num(at121, 61, 70), num(at121, 21, 30) + num(at121, 51, 60), 0.011);
    EXPECT_EQ(cut(at121, 71, 80), "    100.00");   // tailwater column: the dam base
    // The 302 rows fill `t` + 3 to `t` + 304, and the line after them must be blank.
    EXPECT_EQ(r.report[t + 3 + N], "");

    // Listings after the rating table, in order: no principal spillway, so
    // the rated spillway has no diagnostic rating; areas given, no volumes.
    int area = lineOf(r.report, " Listing of Tabular Data-Expanded Area");
    int gen = lineOf(r.report, " Listing of Tabular Data-Generated Volume");
    int vol = lineOf(r.report, " Listing of Tabular Data-Expanded Volume");
    ASSERT_NE(area, -1);
    EXPECT_GT(area, t);
    EXPECT_GT(gen, area);
    EXPECT_GT(vol, gen);
    EXPECT_EQ(r.report[area - 1], "");
    EXPECT_EQ(r.report[area - 2], "");
    // Each listing line starts with the number of its first pair and holds up to five pairs of
    // elevation and value, so the second line starts at 6. The 50-acre area gives 50 * (105 - 100)
    // = 250 acre-ft at 105 ft.
    EXPECT_EQ(r.report[gen + 1], "     1   100.00    0.00  105.00  250.00  110.00  500.00  115.00  750.00  120.00 1000.00");
    EXPECT_EQ(r.report[gen + 2], "     6   125.00 1250.00");
    // The same volumes at 0.1 ft spacing: 50 * 0.1 = 5 acre-ft more at each point.
    EXPECT_EQ(r.report[vol + 1], "     1   100.00    0.00  100.10    5.00  100.20   10.00  100.30   15.00  100.40   20.00");
    EXPECT_EQ(lineOf(r.report, "Prin. Spw. Rating"), -1);
}

TEST(DamRoutingRun, ExampleProjectSectionOrder) {
    TempDir dir;
    // The run works on a copy because the report is written beside the deck; the example directory
    // stays as it is.
    fs::copy_file(QUELDA_SOURCE_DIR "/examples/Example/EXAMPLE.QLC", dir.path / "EXAMPLE.QLC");
    // The built program, as the interactive program starts it.
    const std::string cmd = "cd '" + dir.path.string() + "' && QUELDA_SIM_CLOCK='01/02/2026 03:04:05' '" +
                            std::string(QUELDA_BIN_DIR) + "/QueldaSim' \"" + (dir.path / "EXAMPLE.QLC").string() +
                            "\" > console.txt 2>&1";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    // Standard error is redirected to the same file, so this equality also shows that nothing
    // unexpected was written there.
    EXPECT_EQ(readFile(dir.path / "console.txt"), "\n\nEnd of Run\n Execution terminated.\n\n");
    auto report = readLines(dir.path / "EXAMPLE.OUT");
    const std::vector<std::string> order = {
        " Listing of Input Data-",
        "********** Elevation Summary 1 ",
        "********** Flow Summary 2 ",
        "********** Spillways Summary 3 ",
        "********** Overtopping Summary Table 4 ",
        "********** Internal Erosion Summary Table 5 ",
        "********** Drawdown Summary Table 6 ",
        "No stress occurred on embankment face.",
        " Hydrograph Routing",
        "Spillway and Overtop Discharge Rating",
        " Listing of Tabular Data-Prin. Spw. Rating",
        " Listing of Tabular Data-Expanded Volume",
        "End of Run",
    };
    // Starting at -1 makes a missing first title fail too, since `lineOf` then returns -1, which
    // is not greater.
    int last = -1;
    for (const auto& title : order) {
        int at = lineOf(report, title);
        EXPECT_GT(at, last) << title;
        // The maximum keeps the furthest position found, so one missing or misplaced title does
        // not loosen the check for the titles after it.
        last = std::max(last, at);
    }
    for (const auto& l : report) {
        if (l.rfind("********** ", 0) == 0) {
            EXPECT_EQ(l.size(), 88u) << l;
        }
    }
    EXPECT_EQ(report.back(), "End of Run");
    EXPECT_EQ(report[report.size() - 2], "");
    EXPECT_EQ(report[report.size() - 3], "");
    // Every line of the report ends with CR LF.
    const std::string raw = readFile(dir.path / "EXAMPLE.OUT");
    std::size_t lf = 0, crlf = 0;
    for (std::size_t i = 0; i < raw.size(); ++i)
        if (raw[i] == '\n') {
            ++lf;
            crlf += (i > 0 && raw[i - 1] == '\r') ? 1 : 0;
        }
    EXPECT_EQ(lf, crlf);
    EXPECT_EQ(lf, report.size());
}

TEST(DamRoutingRun, NoOutflowStopsWithTheFatalLine) {
    // No principal spillway, no auxiliary spillway and a flood that never
    // reaches the crest: nothing ever leaves the reservoir.
    auto d = prism(1);
    std::vector<std::string> out;
    bool skip = false;
    for (const auto& l : d) {
        // The order of the three tests matters: `skip` is set before the copy and cleared after
        // it, so both the ASRATING header and its ENDTABLE are left out.
        if (l.rfind("ASRATING", 0) == 0) skip = true;
        if (!skip) out.push_back(l);
        if (skip && l == "ENDTABLE") skip = false;
    }
    TempDir dir;
    RunResult r = run(dir.write("DRY.QLC", joinCrLf(out)));
    ASSERT_FALSE(r.report.empty());
    EXPECT_EQ(r.report.back(), "Fatal Error -- No Outflow Hydrograph -- Processing Stopped.");
    // The run stops before the summaries, so not even the first one may be in the report.
    EXPECT_EQ(lineOf(r.report, "Elevation Summary 1"), -1);
    EXPECT_EQ(r.out, "");
}

TEST(DamRoutingRun, LowVolumeTableBelowTheStructureTable) {
    // The structure table starts at 105 ft with 250 acre-ft; routing starts
    // at 103 ft, below it: storage is ramped linearly from the dam base.
    auto d = prism(1);
    std::vector<std::string> out;
    for (const auto& l : d) {
        // Dropping the 100 ft row makes 105 ft the lowest elevation in the structure table.
        if (l.rfind(std::string(20, ' ') + "100.0", 0) == 0) continue;
        // The length test comes first because `substr` throws when its start lies past the end of
        // the line. Only rows with the area 50 from column 51 are rewritten.
        if (l.rfind(std::string(20, ' '), 0) == 0 && l.size() >= 60 && l.substr(50, 2) == "50") {
            const double e = std::strtod(l.substr(20, 10).c_str(), nullptr);
            char v[16];
            // Volume above the 100 ft base at a constant 50 acres: 105 ft gives 50 * 5 = 250
            // acre-ft.
            std::snprintf(v, sizeof v, "%g", 50.0 * (e - 100.0));
            out.push_back(std::string(20, ' ') + fld(l.substr(20, 10)) + fld("") + fld(v) + fld("50"));
            continue;
        }
        if (l.rfind("STROUTE", 0) == 0) {
            out.push_back(fld("STROUTE") + fld("103.0") + fld("100.0") + "ELEV");
            continue;
        }
        out.push_back(l);
    }
    TempDir dir;
    RunResult r = run(dir.write("LOW.QLC", joinCrLf(out)));
    ASSERT_FALSE(r.report.empty());
    EXPECT_EQ(r.report.back(), "End of Run");
    int low = lineOf(r.report, " Listing of Tabular Data-Expanded Low Volume");
    int vol = lineOf(r.report, " Listing of Tabular Data-Expanded Volume");
    ASSERT_NE(low, -1);
    EXPECT_GT(vol, low);
    EXPECT_EQ(lineOf(r.report, "Generated Volume"), -1);   // volumes were given
    // The ramp from 0 at 100 ft to 250 acre-ft at 105 ft is 50 per foot, so 5 for each 0.1 ft.
    EXPECT_EQ(r.report[static_cast<std::size_t>(low) + 1],
              "     1   100.00    0.00  100.10    5.00  100.20   10.00  100.30   15.00  100.40   20.00");
    // The main listing starts at the first row given, 105 ft, and goes on from the 250 acre-ft
    // where the ramp ends.
    EXPECT_EQ(r.report[static_cast<std::size_t>(vol) + 1],
              "     1   105.00  250.00  105.10  255.00  105.20  260.00  105.30  265.00  105.40  270.00");
    // Routing below the structure table: the summary warns before its banner.
    int warn = lineOf(r.report, "Volume set to zero at dam base and linear interpolation used.");
    int banner = lineOf(r.report, "Tarvelon Basin Study Program     Execution Date - ");
    ASSERT_NE(warn, -1);
    // A missing banner fails here as well: its index would be -1, below any line found.
    EXPECT_LT(warn, banner);
    EXPECT_EQ(r.report[static_cast<std::size_t>(warn) - 1],
              "     ^^^^^ Warning: Entered stage-storage table is not sufficient for the requested run.");
}
