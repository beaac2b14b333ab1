/*
 * Checks how job text is turned into indices, numbers and table sizes, from single words and
 * fields up to whole tables. PreScan works on raw 80-column records and gives the capacities to
 * allocate, while RecCount looks ahead through records already reduced to an index and a text. The
 * word and field tests are tables of cases, and their outputs start at values such as -1 or -99
 * that no case expects, so a result that was never written shows up.
 */
#include <gtest/gtest.h>

#include "engine.h"
#include "records.h"
#include "spill_job.h"

using namespace spill;
using spilltest::rec;

// Cntrl drops the blanks inside a word and pads it back to ten columns: "GO, HYD" and "  GO,HYD"
// both end as "GO,HYD" plus four blanks with index 5. Index 0 means the word is not known, while a
// blank word has an index of its own, 25. Letter case matters, and ASSURFACE may be cut to five
// letters but not to four.
TEST(SpillCntrl, ControlWordTable) {
    struct Case { const char* word; int index; const char* squeezed; };
    const Case cases[] = {
        {"VOSK      ", 1, "VOSK      "},      {"HYD       ", 2, "HYD       "},
        {"GO, HYD   ", 5, "GO,HYD    "},      {"  GO,HYD  ", 5, "GO,HYD    "},
        {"*         ", 6, "*         "},      {"*comment  ", 0, "*comment  "},
        {"ENDTABLE  ", 7, "ENDTABLE  "},      {"ENDTABLE", 7, "ENDTABLE  "},
        {"END TABLE ", 7, "ENDTABLE  "},      {"endtable  ", 0, "endtable  "},
        {"ASSURFACE ", 20, "ASSURFACE "},     {"ASSURF    ", 20, "ASSURF    "},
        {"ASSUR     ", 20, "ASSUR     "},     {"ASSU      ", 0, "ASSU      "},
        {"QUELDA    ", 0, "QUELDA    "},      {"MODIFIED  ", 0, "MODIFIED  "},
        {"LHS       ", 0, "LHS       "},      {"          ", 25, "          "},
        {"ORLEC     ", 26, "ORLEC     "},     {"ASCOORD   ", 17, "ASCOORD   "},
        {"ASINCREASE", 15, "ASINCREASE"},    {"GRAPHICS  ", 10, "GRAPHICS  "},
    };
    for (const auto& c : cases) {
        std::string w = c.word;
        int idx = -1;
        Cntrl(idx, w);
        EXPECT_EQ(idx, c.index) << c.word;
        EXPECT_EQ(w, c.squeezed) << c.word;
    }
}

// Ixlc gives the length of the path up to its extension, folders included: "/p/S/S1_0.P2D" has 13
// characters, less 4 for ".P2D" gives 9.
TEST(SpillIxlc, BaseNameLength) {
    struct Case { const char* path; int want; };
    const Case cases[] = {
        {"C:\\p\\S\\S1_0.P2D", 11},  // four-character extension cut
        {"/p/S/S1_0.P2D", 9},
        {"C:\\a.b\\job", 10},        // the dot belongs to a folder
        {"/a.b/job", 8},
        {"job", 3},
        {".job", 4},                 // a dot in position 1 is no extension
        {"job.AS1   ", 3},           // trailing blanks ignored
        {"", 0},
    };
    for (const auto& c : cases) EXPECT_EQ(Ixlc(c.path, static_cast<int>(std::string(c.path).size())), c.want) << c.path;
    // A negative length counts as an empty path.
    EXPECT_EQ(Ixlc("abc", -5), 0);
}

TEST(SpillFields, RealAndWholeFields) {
    struct R { const char* text; bool ok; float v; };
    // Blanks are dropped before reading, so "1 5" is 15, and an empty field is a valid 0. An
    // exponent may start with E, e, D or just its sign: "1.5+2" is 1.5 x 100 = 150.
    const R reals[] = {
        {"   1.5    ", true, 1.5f}, {"1 5", true, 15.0f},     {"          ", true, 0.0f},
        {"1.5E2", true, 150.0f},    {"-2.5e-1", true, -0.25f}, {"1.5+2", true, 150.0f},
        {"2.D1", true, 20.0f},      {"+.5", true, 0.5f},       {"abc", false, 0.0f},
        {"1.2.3", false, 0.0f},     {"--1", false, 0.0f},      {"1E", false, 0.0f},
        {"-", false, 0.0f},         {"1-", false, 0.0f},
    };
    for (const auto& c : reals) {
        float v = -99.0f;
        EXPECT_EQ(parseReal(c.text, v), c.ok) << c.text;
        if (c.ok) {
            // Exact comparison works because the expected values are all exact in a float.
            EXPECT_EQ(v, c.v) << c.text;
        }
    }
    struct W { const char* text; bool ok; int v; };
    const W wholes[] = {{"41", true, 41}, {" 4 1 ", true, 41}, {"-3", true, -3}, {"", true, 0},
                        {"2.5", false, 0}, {"x", false, 0},   {"+", false, 0}};
    for (const auto& c : wholes) {
        int v = -99;
        EXPECT_EQ(parseWhole(c.text, v), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(v, c.v) << c.text;
        }
    }
}

TEST(SpillPreScan, Extents) {
    // Builds a complete table: a header, the given number of rows and ENDTABLE, which the cut-off
    // cases below remove again with pop_back.
    auto table = [](const std::string& word, int rows) {
        std::vector<std::string> t{rec(word, {"1"})};
        for (int i = 0; i < rows; ++i) t.push_back(rec("", {"1", "2", "3", "4"}));
        t.push_back("ENDTABLE");
        return t;
    };
    auto join = [](std::initializer_list<std::vector<std::string>> parts) {
        std::vector<std::string> all;
        for (const auto& p : parts) all.insert(all.end(), p.begin(), p.end());
        // Pads at the end, since PreScan takes full records and the tables above are built without
        // trailing blanks.
        for (auto& l : all) l = record80(l);
        return all;
    };
    {
        const Extents e = PreScan(join({{rec("VOSK")}, {rec("GO,HYD")}}));
        EXPECT_EQ(e.materialCount, 0);
        EXPECT_EQ(e.pointCapacity, 0);
        EXPECT_EQ(e.profileCapacity, 5);
        EXPECT_EQ(e.reachCapacity, 0);
        EXPECT_EQ(e.surfaceRowCount, 4);
        EXPECT_FALSE(e.graphics);
    }
    {
        const Extents e = PreScan(join({table("ASCOORD", 4)}));
        EXPECT_EQ(e.materialCount, 1);
        // The point capacities in this test equal 3 x (rows + 1): 4 rows give 15, 7 rows give 24
        // and 1 row gives 6.
        EXPECT_EQ(e.pointCapacity, 15);
        EXPECT_EQ(e.layerCapacity, 40);
        EXPECT_EQ(e.profileCapacity, 45);
        EXPECT_EQ(e.reachCapacity, 49);
    }
    {
        const Extents e = PreScan(join({table("ASCOORD", 4), table("ASCOORD", 7), {"GRAPHICS  I"}}));
        // Materials add up over the tables, but the point capacity follows the longest one, 7 rows
        // here.
        EXPECT_EQ(e.materialCount, 2);
        EXPECT_EQ(e.pointCapacity, 24);
        EXPECT_TRUE(e.graphics);
    }
    // Each closed table adds one to its rows, so 2 + 1 and 3 + 1 make 7. The result does not drop
    // below 4, which is why the one-row table on the next line gives 4.
    EXPECT_EQ(PreScan(join({table("ASSURFACE", 2), table("ASSURFACE", 3)})).surfaceRowCount, 7);
    EXPECT_EQ(PreScan(join({table("ASSURFACE", 1)})).surfaceRowCount, 4);
    {
        // A cut-off ASCOORD table is not compared; the rows of a cut-off
        // surface table stay counted.
        std::vector<std::string> cut = table("ASCOORD", 2);
        cut.pop_back();
        EXPECT_EQ(PreScan(join({table("ASCOORD", 1), cut})).pointCapacity, 6);
        std::vector<std::string> s = table("ASSURFACE", 5);
        s.pop_back();
        EXPECT_EQ(PreScan(join({s})).surfaceRowCount, 5);
    }
    {
        // A 100-point profile fits whatever the material tables need.
        const Extents e = PreScan(join({table("ASSPRFL", 34), table("ASCOORD", 1)}));
        EXPECT_GE(e.profileCapacity, 100);
        // 34 rows of three points each can hold 102 points, so 100 must fit even without an
        // ASCOORD table.
        const Extents e0 = PreScan(join({table("ASSPRFL", 34)}));
        EXPECT_GE(e0.profileCapacity, 100);
    }
}

TEST(SpillRecCount, CountsAndStepsBack) {
    SpillState st;
    // The first member is the word index: 25 is a blank word, 7 is ENDTABLE and 17 is ASCOORD.
    // Counting from position 0 passes four records before the 7.
    st.io.scratch.recs = {{25, ""}, {25, ""}, {17, ""}, {25, ""}, {7, ""}, {25, ""}};
    st.io.scratch.pos = 0;
    int c = -1, stop = 0;
    RecCount(st, c, stop);
    EXPECT_EQ(c, 4);  // the following header counts too
    EXPECT_EQ(st.io.scratch.pos, 0u);
    // Starting on the ENDTABLE record itself leaves nothing to count.
    st.io.scratch.pos = 4;
    RecCount(st, c, stop);
    EXPECT_EQ(c, 0);
    // Missing ENDTABLE: stop set, count untouched; a set flag is never cleared.
    st.io.scratch.pos = 5;
    c = -1;
    RecCount(st, c, stop);
    EXPECT_EQ(c, -1);
    EXPECT_EQ(stop, 1);
    st.io.scratch.pos = 0;
    RecCount(st, c, stop);
    EXPECT_EQ(stop, 1);
}
