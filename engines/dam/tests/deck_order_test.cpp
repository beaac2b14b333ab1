// Records read before the OPTION record: the run type that the pre-scan saw
// stands until OPTION is read.
#include <gtest/gtest.h>

#include "deck_helpers.h"
#include "engines/dam/reader.h"

using namespace quelda::dam;
using damdeck::fld;

// An internal-erosion deck whose CONDUIT record stands before OPTION: the
// conduit is read and no "not selected" warning follows its echo.
TEST(DamReading, ConduitBeforeOptionInAnInternalErosionRun) {
    auto d = damdeck::baseDeck();
    const std::string conduit = fld("CONDUIT") + fld("2") + fld("1.5") + fld("92") + fld("150");
    d[1] = fld("OPTION") + fld("SIMPLE") + fld("EARTH") + fld("NOPS") + fld("INTERNAL");
    d.insert(d.begin() + 1, conduit);
    Deck deck = Deck::fromText(damdeck::joinCrLf(d));
    DamState s;
    ASSERT_EQ(Set_Max(s, deck), 0);
    damdeck::TempDir dir;
    const auto rpt = dir.path / "R.OUT";
    s.rpt = std::fopen(rpt.c_str(), "wb");
    int linecount = -100;
    const int code = Load_Data(s, deck, linecount);
    std::fclose(s.rpt);
    s.rpt = nullptr;
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(s.ierosion);
    EXPECT_DOUBLE_EQ(s.iewidth, 2.0);
    EXPECT_DOUBLE_EQ(s.ieheight, 1.5);
    EXPECT_DOUBLE_EQ(s.iebaseel, 92.0);
    EXPECT_DOUBLE_EQ(s.ieprofsta, 150.0);
    const auto lines = damdeck::readLines(rpt);
    const int echo = damdeck::find(lines, " " + conduit + std::string(80 - conduit.size(), ' '));
    ASSERT_NE(echo, -1);
    EXPECT_EQ(lines[static_cast<std::size_t>(echo) + 1], " " + d[2] + std::string(80 - d[2].size(), ' '));
    EXPECT_EQ(damdeck::find(lines, "^^^^^ Warning -- CONDUIT entered but internal erosion not selected. Ignored."), -1);
}
