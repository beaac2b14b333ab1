// Record primitives, the pre-scan and the reading pass of the deck.
#include <gtest/gtest.h>

#include <map>

#include "deck_helpers.h"
#include "engines/dam/reader.h"

using namespace quelda::dam;
using damdeck::fld;

// Control both classifies a record and rewrites it: leading blanks go, the first ten columns turn
// to upper case, and the 80-column length stays. Five characters decide, so ENDTAB and ENDTABLE
// both give 17, while "Hydrograph" gives 0 because HYDRO is not HYD followed by blanks. An unknown
// word gives 0 but is still shifted and raised to upper case.
TEST(DamRecord, ControlIdentifiesByFirstFiveCharacters) {
    struct Case { std::string cols; int want; std::string after; };
    const Case cases[] = {
        {"  hyd     ", 3, "HYD       "},
        {"ENDTABLE  ", 17, "ENDTABLE  "},
        {"ENDTAB    ", 17, "ENDTAB    "},
        {"ENDRUN    ", 26, "ENDRUN    "},
        {"END       ", 0, "END       "},
        {"STRUCTURES", 2, "STRUCTURES"},
        {"OUTPUTS   ", 10, "OUTPUTS   "},
        {"Hydrograph", 0, "HYDROGRAPH"},
        {"*         ", 7, "*         "},
        {"*comment  ", 0, "*COMMENT  "},
        {"PSpINLET  ", 18, "PSPINLET  "},
        {"   quelda ", 1, "QUELDA    "},
    };
    for (const Case& c : cases) {
        std::string rec = c.cols + std::string(70, ' ');
        // Control edits rec in place, so the columns and the length below are those left by this
        // call.
        EXPECT_EQ(Control(rec), c.want) << c.cols;
        EXPECT_EQ(rec.substr(0, 10), c.after) << c.cols;
        EXPECT_EQ(rec.size(), 80u);
    }
}

// Xget skips characters it does not know instead of rejecting the field. The E of 1.5E3 drops out
// and its 3 becomes the next decimal, giving 1.53. Blanks and commas inside a number vanish too. A
// second point restarts the decimals, so 1.2.3 is 1 + 0.2 + 0.3 = 1.5. A sign counts wherever it
// stands, and the last one wins: 2- is -2 and +-+7 is 7.
TEST(DamRecord, XgetReadsDigitsPointAndSignsOnly) {
    struct Case { std::string field; double want; };
    const Case cases[] = {
        {"  12.50   ", 12.5},
        {"1,25.5    ", 125.5},
        {"1.2.3     ", 1.5},
        {"abc       ", 0.0},
        {"          ", 0.0},
        {"1.5E3     ", 1.53},
        {"-2        ", -2.0},
        {"2-        ", -2.0},
        {"12 3      ", 123.0},
        {"+-+7      ", 7.0},
        {".25       ", 0.25},
    };
    for (const Case& c : cases) {
        // Ten blanks ahead put the field in columns 11 to 20, since Xget counts columns from 1 and
        // includes both ends.
        std::string rec = std::string(10, ' ') + c.field;
        EXPECT_DOUBLE_EQ(Xget(rec, 11, 20), c.want) << "'" << c.field << "'";
    }
    EXPECT_EQ(Xget("123", 5, 4), 0.0);   // empty range
}

// Columns count from 1 with both ends included: 2 to 6 changes b, c, x and y but leaves the z in
// column 7. A range that ends before it starts changes nothing, and a blank test over zero or
// fewer columns is true.
TEST(DamRecord, UpperCaseAndAllBlank) {
    std::string r = "abc-xyz{}";
    UpperCase(r, 2, 6);
    EXPECT_EQ(r, "aBC-XYz{}");
    UpperCase(r, 5, 4);
    EXPECT_EQ(r, "aBC-XYz{}");
    EXPECT_TRUE(AllBlank("          ", 10));
    EXPECT_FALSE(AllBlank("         x", 10));
    EXPECT_TRUE(AllBlank("x", 0));
    EXPECT_TRUE(AllBlank("x", -3));
}

// SetDP returns the number of decimals as a character, '2' and not 2. It follows what was typed:
// 0.5 gives one, a bare "1." none, and a step with no point gets two. Long runs leave less room
// for decimals, so 0.083333 over 100 points gives 5 although six were typed.
TEST(DamRecord, SetDPTimeDecimals) {
    struct Case { std::string typed; double dt; int n; char want; };
    const Case cases[] = {
        {"0.25      ", 0.25, 10, '2'},
        {"1         ", 1.0, 10, '2'},
        {"0.5       ", 0.5, 10, '1'},
        {"1.        ", 1.0, 10, '0'},
        {"0.083333  ", 0.083333, 100, '5'},   // p = 2, x = 25, k = 2
        {"0.1234    ", 0.1234, 10, '4'},
        // A step typed far right with many decimals would give a negative
        // digit; it is kept at 0.
        {"  1.234567", 1.234567, 1000, '2'},   // p = 4, x = 3703.7, k = 4
        {"1234.56789", 1234.56789, 1000000000, '0'},   // p = 5, k = 5: 9 - 5 - 5 < 0
    };
    for (const Case& c : cases) EXPECT_EQ(SetDP(c.typed, c.dt, c.n), c.want) << c.typed;
}

namespace {

// Runs the counting pass alone. The state comes back even when Set_Max returns a nonzero code, so
// a test that cares about failure must pass a pointer for the code.
DamState prescan(const std::vector<std::string>& lines, int* code = nullptr) {
    DamState s;
    Deck deck = Deck::fromText(damdeck::joinCrLf(lines));
    int c = Set_Max(s, deck);
    if (code) *code = c;
    return s;
}

// The hydrograph of the base deck takes the three records at indexes 2 to 4, so a change to the
// order of that deck breaks this helper. The replacement must bring its own HYD record and its own
// ENDTABLE.
std::vector<std::string> withHyd(std::vector<std::string> hyd) {
    auto d = damdeck::baseDeck();
    d.erase(d.begin() + 2, d.begin() + 5);
    d.insert(d.begin() + 2, hyd.begin(), hyd.end());
    return d;
}

}  // namespace

TEST(DamPrescan, HydrographCountsAndCapacity) {
    const std::string blank20(20, ' ');
    struct Case { std::vector<std::string> hyd; int n; int cap; bool nohyd; };
    std::vector<std::string> six(1200, blank20 + fld("1") + fld("2") + fld("3") + fld("4") + fld("5"));
    std::vector<Case> cases = {
        // 3 rows, the last with two values: 12 points, ten points each.
        {{fld("HYD") + fld("A") + fld("1"), blank20 + fld("1") + fld("2") + fld("3") + fld("4") + fld("5"),
          blank20 + fld("1") + fld("2") + fld("3") + fld("4") + fld("5"), blank20 + fld("1") + fld("0"), "ENDTABLE"},
         12, 120, false},
        // 11 values: capacity 110.
        {{fld("HYD") + fld("A") + fld("1"), blank20 + fld("1") + fld("2") + fld("3") + fld("4") + fld("5"),
          blank20 + fld("1") + fld("2") + fld("3") + fld("4") + fld("5"), blank20 + fld("1"), "ENDTABLE"},
         11, 110, false},
        // Only zeros: no hydrograph, two points, capacity 10000.
        {{fld("HYD") + fld("A") + fld("1"), blank20 + fld("0") + fld("0"), "ENDTABLE"}, 2, 10000, true},
    };
    // 1200 rows of five make 6000 values. Ten points each would be 60000, which is held to 50000.
    std::vector<std::string> big = {fld("HYD") + fld("A") + fld("1")};
    big.insert(big.end(), six.begin(), six.end());
    big.push_back("ENDTABLE");
    cases.push_back({big, 6000, 50000, false});
    for (const Case& c : cases) {
        DamState s = prescan(withHyd(c.hyd));
        EXPECT_EQ(s.hin.n, c.n);
        // After the pre-scan hout.n holds the capacity for the routed hydrograph, not a number of
        // computed points. The inflow array gets that same length, well beyond the hin.n values
        // read.
        EXPECT_EQ(s.hout.n, c.cap);
        EXPECT_EQ(s.nohyd, c.nohyd);
        EXPECT_EQ(s.hin.flow.size(), c.cap);
    }
}

TEST(DamPrescan, MoreValuesThanTheCapSizeFromTheirCount) {
    const std::string row = std::string(20, ' ') + fld("1") + fld("2") + fld("3") + fld("4") + fld("5");
    std::vector<std::string> hyd = {fld("HYD") + fld("A") + fld("1")};
    // The 50000 cap must give way here, or the reading pass would have 60000 values for a shorter
    // array. The check sets just a lower bound, so the exact margin is free to change.
    hyd.insert(hyd.end(), 12000, row);   // 60000 values
    hyd.push_back("ENDTABLE");
    DamState s = prescan(withHyd(hyd));
    EXPECT_EQ(s.hin.n, 60000);
    EXPECT_GE(s.hout.n, 60000);
}

// The V after the four leading fields of the HYD record marks a table of time and flow pairs.
// lowhyd is the column where the first pair begins, taken from the first row: 21 after twenty
// blanks, 11 after ten. A pair counts as one point, not two.
TEST(DamPrescan, PairsColumnsAndSpillwayCount) {
    auto pairs = [](const std::string& firstRow) {
        return withHyd({fld("HYD") + fld("P") + fld("1") + fld("") + " V", firstRow, "ENDTABLE"});
    };
    DamState a = prescan(pairs(std::string(20, ' ') + fld("0.5") + fld("20")));
    EXPECT_EQ(a.incr, 1);
    EXPECT_EQ(a.lowhyd, 21);
    DamState b = prescan(pairs(std::string(10, ' ') + fld("0.5") + fld("20")));
    EXPECT_EQ(b.lowhyd, 11);
    EXPECT_EQ(b.hin.n, 1);

    // Spillway numbers 7, 9 and 5 still count as three: nspway is neither the highest number nor
    // limited to one kind of table. The range of the numbers is left to the reading pass, which
    // returns kCodeSpillwayNumber.
    auto d = damdeck::baseDeck();
    auto at = d.end() - 2;
    d.insert(at, {fld("ASSURFACE") + "7X", std::string(10, ' ') + fld("0") + fld("101"), "ENDTABLE",
                  fld("ASSURFACE") + "9Y", std::string(10, ' ') + fld("0") + fld("101"), "ENDTABLE",
                  fld("ASRATING") + "5Z", std::string(10, ' ') + fld("101") + fld("0"), "ENDTABLE"});
    EXPECT_EQ(prescan(d).nspway, 3);
}

TEST(DamPrescan, CrestProfileAndEndOfDeck) {
    auto d = damdeck::baseDeck();
    // A crest profile needs two points to form an interval, so a single row is refused with code 6
    // already in the pre-scan.
    d.erase(d.begin() + 7);   // one crest profile row left
    int code = 0;
    prescan(d, &code);
    EXPECT_EQ(code, 6);
    auto cut = damdeck::baseDeck();
    cut.pop_back();   // no ENDRUN
    prescan(cut, &code);
    EXPECT_EQ(code, kCodeNoEndrun);
    auto inTable = damdeck::baseDeck();
    // Keeps the records at indexes 0 to 6. Running out of records within a table gives the same
    // code as a deck that lacks just its ENDRUN.
    inTable.resize(7);   // ends inside the crest profile table
    prescan(inTable, &code);
    EXPECT_EQ(code, kCodeNoEndrun);
}

namespace {

struct Read {
    DamState s;
    int code = 0;
};

// Both passes run in the order they depend on: Set_Max sizes the arrays that Load_Data fills. When
// the pre-scan fails, the reading is skipped and code stays that of the pre-scan, so a caller
// cannot tell from it alone which pass stopped.
Read readDeck(const std::vector<std::string>& lines) {
    Read r;
    Deck deck = Deck::fromText(damdeck::joinCrLf(lines));
    r.code = Set_Max(r.s, deck);
    int linecount = -100;
    if (r.code == 0) r.code = Load_Data(r.s, deck, linecount);
    return r;
}

// Swaps the first record that begins with word for rec as a whole, so fields not repeated in rec
// are lost; some cases rely on this to drop a required value. An unknown word marks the test as
// failed but hands the deck back unchanged.
std::vector<std::string> replace(std::vector<std::string> d, const std::string& word, const std::string& rec) {
    for (auto& l : d)
        if (l.rfind(word, 0) == 0) {
            l = rec;
            return d;
        }
    ADD_FAILURE() << "no record " << word;
    return d;
}

}  // namespace

TEST(DamReading, CleanDeckValues) {
    Read r = readDeck(damdeck::baseDeck());
    ASSERT_EQ(r.code, 0);
    EXPECT_EQ(r.s.hin.n, 5);
    EXPECT_DOUBLE_EQ(r.s.qpeakin, 100.0);
    EXPECT_DOUBLE_EQ(r.s.timein, 2.0);
    EXPECT_DOUBLE_EQ(r.s.topofdam, 110.0);
    EXPECT_EQ(r.s.jbr, 1);
    EXPECT_TRUE(r.s.nopspw);
    EXPECT_FALSE(r.s.breachrun);
    EXPECT_TRUE(r.s.areagiven);
    EXPECT_FALSE(r.s.volgiven);
    // The f literal is 0.1 in single precision, about 1.5e-9 above the double 0.1, which is more
    // than EXPECT_DOUBLE_EQ tolerates.
    EXPECT_DOUBLE_EQ(r.s.cutoff, sp(0.1f));
    EXPECT_EQ(r.s.timedp, '1');
    EXPECT_DOUBLE_EQ(r.s.crestmin, 110.0);   // no spillway: the top of dam
    EXPECT_TRUE(r.s.debughyd && r.s.debugvol && r.s.debugps);
    // Cross-section at a crest point: toe, crest edges, toe.
    EXPECT_DOUBLE_EQ(r.s.xdist(1, 2), 60.0);
    // Distances add up from the upstream toe: 60 to the crest, 12 across it to 72, then 60 down
    // the other face to 132.
    EXPECT_DOUBLE_EQ(r.s.xdist(1, 3), 72.0);
    EXPECT_DOUBLE_EQ(r.s.xdist(1, 4), 132.0);
    EXPECT_EQ(r.s.isfp, 3);
}

// The step is 0.5 and the first time 2.0. Of the zeros that end the table one is kept, so that the
// flow returns to zero, and the rest are dropped: eight values become six. The fourth value is the
// later peak, at 2.0 + 3 * 0.5 = 3.5.
TEST(DamReading, HydrographZeroTailAndPeaks) {
    const std::string b(20, ' ');
    auto d = withHyd({fld("HYD") + fld("Z") + fld("0.5") + fld("2.0"),
                      b + fld("10") + fld("120") + fld("40") + fld("120") + fld("40"), b + fld("0") + fld("0") + fld("0"),
                      "ENDTABLE"});
    Read r = readDeck(d);
    ASSERT_EQ(r.code, 0);
    EXPECT_EQ(r.s.hin.n, 6);   // 10 120 40 120 40 0
    EXPECT_DOUBLE_EQ(r.s.timein, 3.5);   // the second of two equal peaks
    EXPECT_DOUBLE_EQ(r.s.hydtime(1), 2.0);
    // Times are filled beyond the six points kept: the eighth is 2.0 + 7 * 0.5 = 5.5.
    EXPECT_DOUBLE_EQ(r.s.hydtime(8), 5.5);
}

// Trimming trailing zeros stops at the first point, so a table with no flow at all still leaves
// hin.n at 1 rather than 0.
TEST(DamReading, PairsWithoutPositiveFlowKeepOnePoint) {
    auto d = withHyd({fld("HYD") + fld("P") + fld("1") + fld("") + " V", std::string(20, ' ') + fld("1") + fld("0"),
                      std::string(20, ' ') + fld("2") + fld("0"), "ENDTABLE"});
    Read r = readDeck(d);
    EXPECT_EQ(r.s.hin.n, 1);
}

TEST(DamReading, ResultCodes) {
    using damdeck::baseDeck;
    const std::string b10(10, ' ');
    struct Case { std::vector<std::string> deck; int code; };
    // Adds records ahead of the last two of the base deck, so they are read before ENDRUN.
    auto extra = [&](std::vector<std::string> add) {
        auto d = baseDeck();
        d.insert(d.end() - 2, add.begin(), add.end());
        return d;
    };
    // Each deck departs from the clean one just enough to reach its code. A zero can count as
    // missing: a starting elevation of 0 gives code 3. Limits can include equality: a base of 110
    // under a crest of 110 gives code 7.
    const std::vector<Case> cases = {
        {extra({"BOGUS"}), 1},
        {replace(baseDeck(), "QUELDA", "QUELDA    01/01/2004Old"), 2},
        {replace(baseDeck(), "STROUTE", fld("STROUTE") + fld("0") + fld("90")), 3},
        {[&] {
             auto d = baseDeck();
             d[12] = std::string(20, ' ') + fld("80.0") + fld("") + fld("") + fld("20");
             return d;
         }(),
         4},
        {[&] {
             auto d = baseDeck();
             d.erase(d.begin() + 14);   // UPSTREAM
             return d;
         }(),
         5},
        {replace(baseDeck(), "STROUTE", fld("STROUTE") + fld("100") + fld("110")), 7},
        {extra({fld("ASRATING") + "1R" + std::string(8, ' ') + "111.0", b10 + fld("111") + fld("0"),
                b10 + fld("112") + fld("10"), "ENDTABLE"}),
         8},
        {replace(baseDeck(), "OPTION", fld("OPTION") + fld("coeff") + fld("EARTH") + fld("NOPS")), 9},
        {replace(baseDeck(), "OPTION", fld("OPTION") + fld("SIMPLE") + fld("GRASS") + fld("NOPS")), 10},
        {[&] {
             auto d = replace(baseDeck(), "OPTION", fld("OPTION") + fld("SIMPLE") + fld("RIPRAP") + fld("NOPS"));
             return replace(d, "DWNSTREAM", fld("DWNSTREAM") + fld("3") + fld("") + fld("0") + fld("3"));
         }(),
         11},
        {[&] {
             auto d = replace(baseDeck(), "OPTION", fld("OPTION") + fld("SIMPLE") + fld("RIPRAP") + fld("NOPS"));
             // D50 0 and thickness 0: codes 11 and 12, the last one stays.
             return replace(d, "DWNSTREAM", fld("DWNSTREAM") + fld("3") + fld("") + fld("0") + fld("0"));
         }(),
         12},
        {[&] {
             auto d = replace(baseDeck(), "OPTION", fld("OPTION") + fld("SIMPLE") + fld("RIPRAP") + fld("NOPS"));
             // Twice the D50 of 1.5 is 3.0, and the thickness of 2.5 falls short of it.
             return replace(d, "DWNSTREAM", fld("DWNSTREAM") + fld("3") + fld("") + fld("1.5") + fld("2.5"));
         }(),
         13},
        {[&] {
             auto d = replace(baseDeck(), "OPTION", fld("OPTION") + fld("DETAILED") + fld("EARTH") + fld("NOPS"));
             // The slope station 50 lies between the table stations 42 and 102. It has to match a
             // station, as no interpolation is done.
             d.insert(d.end() - 2, {fld("TEMPLATE") + fld("50"), b10 + fld("0") + fld("90") + fld("5"),
                                    b10 + fld("30") + fld("110") + fld("5"), b10 + fld("42") + fld("110") + fld("5"),
                                    b10 + fld("102") + fld("90"), "ENDTABLE"});
             return d;
         }(),
         14},
        {replace(replace(baseDeck(), "OPTION", fld("OPTION") + fld("COEFF") + fld("EARTH") + fld("NOPS")), "DAMCREST",
                 fld("DAMCREST") + fld("12.0") + fld("5.0")),
         15},
        {extra({fld("HCMODEL") + fld("3")}), 16},
        {extra({fld("ASSURFACE") + "1S" + std::string(8, ' ') + fld("0") + fld("20", 9) + "0",
                b10 + fld("0") + fld("105"), "ENDTABLE"}),
         17},
        {[&] {
             auto d = baseDeck();
             auto it = d.begin() + 18;   // after TAILWATER
             // The first value falls from 90 to 89 while the second rises from 0 to 10; the fall
             // alone is enough for code 18.
             d.insert(it, {b10 + fld("90") + fld("0"), b10 + fld("89") + fld("10")});
             return d;
         }(),
         18},
        {[&] {
             auto d = replace(baseDeck(), "OPTION", fld("OPTION") + fld("SIMPLE") + fld("RIPRAP") + fld("NOPS"));
             // The thickness of 6 exceeds twice 2.5, so this deck passes the check behind code 13
             // and is refused with 19 instead.
             return replace(d, "DWNSTREAM", fld("DWNSTREAM") + fld("3") + fld("") + fld("2.5") + fld("6"));
         }(),
         19},
        {replace(baseDeck(), "OPTION",
                 fld("OPTION") + fld("SIMPLE") + fld("EARTH") + fld("NOPS") + fld("DRAWDOWN") + fld("150") +
                     fld("PERCENT")),
         -1},
        {extra({fld("ASRATING") + "4R" + std::string(8, ' ') + "0", b10 + fld("101") + fld("0"), "ENDTABLE"}),
         kCodeSpillwayNumber},
        {extra({fld("ASRATING") + "0R" + std::string(8, ' ') + "0", b10 + fld("101") + fld("0"), "ENDTABLE"}),
         kCodeSpillwayNumber},
    };
    // Codes without an entry here, such as 19 and -1, are compared as numbers only and skip the
    // run of the whole program below.
    const std::map<int, std::string> reason = {
        {1, "Invalid control word."}, {2, "Program date incorrect."}, {3, "Must have Elev. to Start Routing."},
        {4, "Structure table values decrease."}, {5, "Required data is missing."},
        {7, "Top of dam less than base of dam."}, {8, "Top of dam less than spillway crest."},
        {9, "Upstream option not recognized."}, {10, "Downstream option not recognized."},
        {11, "D50 is a required entry for RipRap."}, {12, "RipRap Thickness is a required entry."},
        {13, "Riprap Thick. must be at least 2 times d50."}, {14, "TEMPLATE: Station for slope not in table."},
        {15, "Coefficient required for option selected."}, {16, "IEMODEL/HCMODEL must be either 1 or 2."},
        {17, "Bot. Width and Side Slope are required."}, {18, "Tailwater table values must increase."},
        {kCodeSpillwayNumber, "Auxiliary spillway number not in range."}};
    damdeck::TempDir dir;
    for (std::size_t i = 0; i < cases.size(); ++i) {
        EXPECT_EQ(readDeck(cases[i].deck).code, cases[i].code) << "case " << i;
        auto it = reason.find(cases[i].code);
        if (it == reason.end()) continue;
        // The program writes the reason after the echo and stops there.
        std::string name = std::to_string(i);
        // Case 7 becomes C7.QLC; a name of its own for each deck keeps the runs apart in the
        // shared directory.
        name.insert(0, 1, 'C');
        name += ".QLC";
        auto r = damdeck::run(dir.write(name, damdeck::joinCrLf(cases[i].deck)));
        std::string want = it->second;
        // The reason is padded to 50 columns before the 9-character label goes in front, so the
        // expected line is 59 long with its trailing blanks. Padding after the label would give a
        // shorter line and no match.
        want.resize(50, ' ');
        want.insert(0, " Reason--");
        // Guards the size() - 2 below, which would wrap to a huge index on a shorter report.
        ASSERT_GE(r.report.size(), 2u);
        EXPECT_EQ(r.report[r.report.size() - 2], " Execution terminated.") << "case " << i;
        EXPECT_EQ(r.report.back(), want) << "case " << i;
    }
}

TEST(DamReading, TemplateSlopeStationEdgeCases) {
    const std::string b10(10, ' ');
    // Builds a deck with the DETAILED option and a TEMPLATE table, varying the slope station and
    // the rows. The third value of a row belongs to the segment that starts there, which is why
    // the last row has none.
    auto detailed = [&](const std::string& slopeStation, std::vector<std::string> rows) {
        auto d = replace(damdeck::baseDeck(), "OPTION", fld("OPTION") + fld("DETAILED") + fld("EARTH") + fld("NOPS"));
        std::vector<std::string> t = {fld("TEMPLATE") + fld(slopeStation)};
        t.insert(t.end(), rows.begin(), rows.end());
        t.push_back("ENDTABLE");
        d.insert(d.end() - 2, t.begin(), t.end());
        return readDeck(d);
    };
    std::vector<std::string> four = {b10 + fld("0") + fld("90") + fld("0.5"), b10 + fld("60") + fld("110") + fld("4.0"),
                                     b10 + fld("72") + fld("110") + fld("5.0"), b10 + fld("132") + fld("90")};
    Read ok = detailed("72", four);
    ASSERT_EQ(ok.code, 0);
    // The slope is taken over the segment after the named station: from 72 to 132 the dam drops
    // from 110 to 90, so 60 / 20 = 3. Station 72 is the third point, hence isfp 3.
    EXPECT_DOUBLE_EQ(ok.s.initslope, 3.0);
    EXPECT_EQ(ok.s.isfp, 3);
    EXPECT_DOUBLE_EQ(ok.s.cover(1, 1, 1), 0.5);
    EXPECT_DOUBLE_EQ(ok.s.cover(2, 1, 1), 4.0);
    EXPECT_DOUBLE_EQ(ok.s.cover(3, 1, 1), 5.0);
    EXPECT_EQ(detailed("132", four).code, 14);   // the last station has no segment after it
    EXPECT_EQ(detailed("60", four).code, 14);    // a level segment gives no slope
    // Three points: no crest segment; the crest index keeps the DAMCREST value.
    Read three = detailed("50", {b10 + fld("0") + fld("90") + fld("1.0"), b10 + fld("50") + fld("110") + fld("2.0"),
                                 b10 + fld("110") + fld("90")});
    ASSERT_EQ(three.code, 0);
    // The two segments carry 1.0 and 2.0, the upstream and downstream faces, so neither may
    // overwrite the 5.0 of the crest.
    EXPECT_DOUBLE_EQ(three.s.damrci, 5.0);
}

// The same columns of an ASRATING record hold either a crest elevation or an analysis type. A lone
// digit 2 is taken as the type, and the crest then comes from the table; 102.25 is taken as the
// crest, and the type stays 0.
TEST(DamReading, AsratingAnalysisTypeDigitIsNotACrest) {
    const std::string b10(10, ' ');
    auto d = damdeck::baseDeck();
    d.insert(d.end() - 2, {fld("ASRATING") + "1  RATED  2", b10 + fld("101.5") + fld("0"),
                           b10 + fld("103") + fld("50"), "ENDTABLE",
                           fld("ASRATING") + "2  OTHER  102.25", b10 + fld("102.25") + fld("0"), b10 + fld("104") + fld("9"),
                           "ENDTABLE"});
    Read r = readDeck(d);
    ASSERT_EQ(r.code, 0);
    EXPECT_EQ(r.s.aux.antype(1), 2);
    EXPECT_DOUBLE_EQ(r.s.aux.crest(1), 101.5);   // the first rating elevation
    // The name is moved to the right end of its nine columns: two blanks on each side become four
    // in front.
    EXPECT_EQ(r.s.aux.sid(1), "    RATED");
    EXPECT_DOUBLE_EQ(r.s.aux.crest(2), 102.25);
    EXPECT_EQ(r.s.aux.antype(2), 0);
    EXPECT_EQ(r.s.aux.nrate(2), 2);
}

TEST(DamReading, InternalStepBelowHundredthIsRaised) {
    auto d = damdeck::baseDeck();
    d.insert(d.end() - 2, fld("INTERNAL") + fld("0.005"));
    Read r = readDeck(d);
    ASSERT_EQ(r.code, 0);
    // The floor is a single-precision constant, while the 0.05 below comes from the record and is
    // compared with the plain double.
    EXPECT_DOUBLE_EQ(r.s.str.dz, sp(0.01f));
    auto e = damdeck::baseDeck();
    e.insert(e.end() - 2, fld("INTERNAL") + fld("0.05"));
    EXPECT_DOUBLE_EQ(readDeck(e).s.str.dz, 0.05);
}
