/*
 * Checks the graph files line by line, either from a whole job run on the base fixture or by
 * calling GFileOpen on a state filled by hand. The direct tests make the job folder the current
 * directory, write one file, then move to the temporary folder before reading it back. They fill
 * just the fields their graph needs, so a change in what a graph reads has to be matched in that
 * setup.
 */
#include <gtest/gtest.h>

#include "engine.h"
#include "format.h"
#include "graphs.h"
#include "spill_job.h"

using namespace spill;
using namespace spilltest;

namespace {

const std::string kTitle = "1         RIGHT AUX" + std::string(33, ' ') + "10/06/2022    12:34:56";

// The smaller of the two sizes is taken so that a file shorter than expected fails the comparison
// instead of reading past its end.
std::vector<std::string> head(const std::vector<std::string>& v, std::size_t n) {
    return std::vector<std::string>(v.begin(), v.begin() + static_cast<long>(std::min(n, v.size())));
}

// A state whose report goes to R.OUT and whose graph files are S1_0.DGn in
// the folder d, made the current directory; tables for `profileCapacity`
// profile points and four surface rows.
void startGraphs(SpillState& st, const JobDir& d, int profileCapacity) {
    // The graph name set below has no folder, so its files land in the current directory; without
    // this step they would miss the folder that the tests read.
    fs::current_path(d.path(""));
    StampRun(st, 1665059696LL);
    st.io.prnt.open(d.path("R.OUT").string());
    st.io.graphic = "S1_0";
    // The extents are reset and set before AllocateTables, which sizes the tables from them.
    st.ext = Extents{};
    st.ext.profileCapacity = profileCapacity;
    st.ext.surfaceRowCount = 4;
    AllocateTables(st);
}

}  // namespace

TEST(SpillGraphs, GeologyAndProfileBlocks) {
    JobDir d("graphs");
    d.write("J.P2D", fixture("base.p2d"));
    SpillState st;
    ASSERT_EQ(d.run("J.P2D", st), 0);
    const std::vector<std::string> dg1 = {
        "GRAPH 1 VOSK  1.1.13  J.DG1 GEOLOGY SURFACES",
        kTitle,
        "N          0.00          0.00        700.00       1020.00",
        " 2" + std::string(34, ' '),
        " 8    Lean clay               N                   ",
        "   -350.00       1046.00",
        "   -100.00       1047.50",
        "      0.00       1048.50",
        "    150.00       1047.50",
        "    300.00       1042.00",
        "    500.00       1034.00",
        "    700.00       1026.00",
        "    850.00       1018.00",
        " 5    Shale     " + std::string(34, ' '),
        "   -350.00       1038.00",
        "      0.00       1040.00",
        "    300.00       1036.00",
        "    600.00       1026.00",
        "    850.00       1012.00",
    };
    EXPECT_EQ(d.lines("J.DG1"), dg1) << dump(d.lines("J.DG1"));
    // Both profiles end at the valley floor, elevation 1020, while the geology above keeps its
    // full length. The existing surface falls 8 ft from station 700 to 850, so the 6 ft from 1026
    // down to 1020 take 6 / 8 x 150 = 112.5 ft and the last point is 812.50.
    const std::vector<std::string> dg5 = {
        "GRAPH 5 VOSK  1.1.13  J.DG5 EXIST.+ASPROFILE CR= 1048.00",
        kTitle,
        "N          0.00          0.00        700.00       1020.00",
        "          N                   ",
        " 8",
        "   -350.00       1046.00",
        "   -100.00       1047.50",
        "      0.00       1048.50",
        "    150.00       1047.50",
        "    300.00       1042.00",
        "    500.00       1034.00",
        "    700.00       1026.00",
        "    812.50       1020.00",
        " 8",
        "   -300.00       1045.00",
        "   -100.00       1047.00",
        "      0.00       1048.00",
        "    100.00       1047.80",
        "    250.00       1044.00",
        "    450.00       1036.00",
        "    700.00       1026.00",
        "    785.71       1020.00",
    };
    EXPECT_EQ(d.lines("J.DG5"), dg5) << dump(d.lines("J.DG5"));
    EXPECT_FALSE(d.exists("J.DG2"));
    EXPECT_FALSE(d.exists("J.DG3"));
    // The graph files land in the current directory, named after the job.
    EXPECT_TRUE(d.exists("J.DG6"));
    EXPECT_EQ(d.lines("J.DG6").front(), "GRAPH 6 VOSK  1.1.13  J.DG6 FINAL ERODED+GEOL. BW=  100");
}

TEST(SpillGraphs, ExistingSiteGoesToGraphTwo) {
    // The record now carries Y as its surface kind, which moves the geology block from graph 1 to
    // graph 2 and leaves out graph 5.
    auto job = replaceLine(fixture("base.p2d"), "ASCOORD   1",
                           {"ASCOORD   1         Lean clay Y                             N"});
    JobDir d("graphs2");
    d.write("J.P2D", job);
    SpillState st;
    ASSERT_EQ(d.run("J.P2D", st), 0);
    const auto dg2 = d.lines("J.DG2");
    EXPECT_EQ(head(dg2, 5), (std::vector<std::string>{"GRAPH 2 VOSK  1.1.13  J.DG2 GEOLOGY SURFACES", kTitle,
                                                      "Y          0.00          0.00        700.00       1020.00",
                                                      " 2" + std::string(34, ' '),
                                                      " 8    Lean clay               N                   "}));
    EXPECT_FALSE(d.exists("J.DG1"));
    EXPECT_FALSE(d.exists("J.DG5"));
    // The topsoil depth of the profile record is not used with an existing site.
    EXPECT_TRUE(hasBlock(d.lines("J.OUT"), {"", " ***** Warning - Constructed Topsoil depth of  0.5 ft. notused with existing",
                                            std::string(17, ' ') + "site; depth reset to 0.0 ft."}));
}

TEST(SpillGraphs, HydrographBlockCount) {
    struct Case { int n; int dropAt; int count; };
    // dropAt: the point k after the last drop of more than 0.1 cfs.
    const Case cases[] = {{60, 41, 43}, {60, 59, 60}, {60, 0, 0}};
    for (const auto& c : cases) {
        JobDir d("g4");
        fs::current_path(d.path(""));
        SpillState st;
        StampRun(st, 1665059696LL);
        st.io.graphic = d.path("S1_0").string();
        st.var.nhpts = c.n;
        st.var.delth = 0.25f;
        st.hydro.hydro.alloc(c.n + 3);
        for (int k = 1; k <= c.n; ++k) st.hydro.hydro(k) = 5.0f;
        if (c.dropAt > 0) {
            // The step from 5.0 to 4.8 is the one drop above 0.1; the later ones are 0.001 each,
            // so they cannot move the end of the block.
            for (int k = c.dropAt; k <= c.n; ++k) st.hydro.hydro(k) = 4.8f - 0.001f * static_cast<float>(k - c.dropAt);
        }
        GFileOpen(st, 4, 0.0f, 20.0f, 1, 20.0f);
        // The current directory belongs to the whole process, so it is moved off the job folder
        // rather than left for the next test to inherit.
        fs::current_path(fs::temp_directory_path());
        const auto g = d.lines("S1_0.DG4");
        ASSERT_GE(g.size(), 5u);
        EXPECT_EQ(g[0], "GRAPH 4 VOSK  1.1.13  S1_0.DG4 HYDROGRAPHS In+Out");
        EXPECT_EQ(g[2], " 1          0.00       20.");
        EXPECT_EQ(g[3], " 2");
        EXPECT_EQ(g[4], " 0.25000    " + fmtI(c.count, 3));
        // Five header lines, then one line for each counted point.
        EXPECT_EQ(g.size(), static_cast<std::size_t>(5 + c.count));
    }
}

TEST(SpillGraphs, FileNameAfterTheLastSeparator) {
    struct Case { const char* graphic; const char* name; const char* after; };
    // A backslash, a slash and a colon all end the folder part. Where nothing follows the
    // separator, the name becomes G and is also written back to the state, so graphic has to be
    // compared after the call.
    const Case cases[] = {
        {"C:\\p\\S\\S1_0", "S1_0.DG6", "C:\\p\\S\\S1_0"},
        {"/p/S/S1_0", "S1_0.DG6", "/p/S/S1_0"},
        {"D:S1_0", "S1_0.DG6", "D:S1_0"},
        {"/p/S/", "G.DG6", "/p/S/G"},
        {"", "G.DG6", "G"},
    };
    for (const auto& c : cases) {
        SpillState st;
        st.io.graphic = c.graphic;
        EXPECT_EQ(GraphFileName(st, 6), c.name) << c.graphic;
        EXPECT_EQ(st.io.graphic, c.after) << c.graphic;
    }
}

TEST(SpillGraphs, CountTooWideForItsFieldIsReported) {
    JobDir d("g5wide");
    SpillState st;
    // Room for 130 profile points holds the 120 set below; the trouble under test is the printed
    // width of the count, not the storage.
    startGraphs(st, d, 130);
    st.var.acsurf = "N";
    st.var.nesf = 120;
    st.var.nsp = 3;
    st.var.iuscr = st.var.ibg = 2;
    st.var.iece = 3;
    for (int j = 1; j <= 120; ++j) {
        st.reach.xesf(j) = static_cast<float>(j);
        st.reach.yesf(j) = 100.0f;
    }
    GFileOpen(st, 5, 0.0f, 90.0f, 0, 100.0f);
    // The report is closed before it is read back, so that its warning is on disk.
    st.io.prnt.close();
    fs::current_path(fs::temp_directory_path());
    const auto g = d.lines("S1_0.DG5");
    ASSERT_GE(g.size(), 125u);
    EXPECT_EQ(g[4], "**");
    // Four header lines, the first count and its 120 points, then the second count and its 3
    // points: the asterisks replace the number alone and no point is dropped.
    EXPECT_EQ(g.size(), 4u + 1 + 120 + 1 + 3);
    EXPECT_EQ(d.lines("R.OUT"), (std::vector<std::string>{
                                    "", " ***** Warning - Graph file S1_0.DG5: the count 120 does not fit its field",
                                    "                 of 2 columns and shows as asterisks."}));
}

TEST(SpillGraphs, GraphSixWidthTooWideShowsAsterisks) {
    // The bottom width goes into the header as a whole number of 5 columns;
    // a width beyond any integer still gives asterisks, never an undefined
    // conversion.
    for (float bw : {12345.9f, 123456.0f, 1.0e20f}) {
        JobDir d("g6wide");
        SpillState st;
        startGraphs(st, d, 10);
        st.var.nsp = 1;
        st.var.iuscr = st.var.iece = 1;
        // Empty eroded surface and no layers: the header line is all this test looks at.
        st.var.nfs = 0;
        st.var.nlayra = 0;
        GFileOpen(st, 6, 0.0f, 90.0f, 1, bw);
        st.io.prnt.close();
        fs::current_path(fs::temp_directory_path());
        const auto g = d.lines("S1_0.DG6");
        ASSERT_FALSE(g.empty());
        // The width is cut, not rounded: 12345.9 prints 12345, and from 100000 on it needs six
        // digits and shows asterisks.
        EXPECT_EQ(g[0], std::string("GRAPH 6 VOSK  1.1.13  S1_0.DG6 FINAL ERODED+GEOL. BW=") +
                            (bw < 100000.0f ? "12345" : "*****"))
            << bw;
    }
}
