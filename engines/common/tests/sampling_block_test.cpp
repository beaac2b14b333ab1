#include "engines/common/sampling_block.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

using namespace quelda::engine;

// Where the block starts: the record word as the spillway engine finds it.
TEST(SamplingBlockPlace, StartsAtTheWordLhsAsTheEngineFindsWords) {
    const struct {
        const char* line;
        bool starts;
    } cases[] = {
        {"LHS       10        7", true},  {"   LHS    10        7", true}, {"L HS      10", true},
        {"LHS", true},                   {"LHS\r", true},                  {"LHSX      10", false},
        {"lhs       10", false},         {"Lhs", false},                   {"LHS10", false},
        {"          LHS", false},        {"", false},                      {"*         LHS", false},
    };
    for (const auto& c : cases) EXPECT_EQ(StartsSamplingBlock(c.line), c.starts) << '"' << c.line << '"';
}

TEST(SamplingBlockPlace, RowsEndAtTheFirstEndtableOrTheEndOfTheText) {
    const struct {
        std::vector<std::string> lines;
        std::optional<std::size_t> record;
        std::size_t end;
        bool closed;
        std::optional<std::size_t> cutGoHyd;
    } cases[] = {
        // As the program writes it, after GO,HYD.
        {{"GO,HYD    L", "LHS       3", "3    1    1", "ENDTABLE  ", "ENDJOB"}, 1, 3, true, std::nullopt},
        // An empty or blank row is a row: the block goes on after it.
        {{"GO,HYD", "LHS", "1         1", "", "   ", "3    1    1", "END TABLE", "ENDJOB"}, 1, 6, true, std::nullopt},
        // No ENDTABLE: the rows run to the end.
        {{"GO,HYD", "LHS", "1         1", "ENDJOB", "ENDRUN"}, 1, 5, false, std::nullopt},
        // Before GO,HYD: the first GO,HYD after it is cut off.
        {{"ASMATERIAL", "ENDTABLE", "LHS", "3    1    1", "ENDTABLE", "GRAPHICS  I", "GO,HYD    L", "ENDJOB"}, 2, 4,
         true, 6},
        // No GO,HYD at all: nothing to cut off.
        {{"LHS", "ENDTABLE"}, 0, 1, true, std::nullopt},
        // LHSX starts no block; the first block counts.
        {{"LHSX", "ENDTABLE", "GO,HYD", "LHS", "ENDTABLE", "LHS", "ENDTABLE"}, 3, 4, true, std::nullopt},
        {{"lhs", "ENDTABLE"}, std::nullopt, 0, false, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.lines));
        const auto place = FindSamplingBlock(c.lines);
        ASSERT_EQ(place.has_value(), c.record.has_value());
        EXPECT_EQ(LinesBeforeSamplingBlock(c.lines), c.record.value_or(c.lines.size()));
        if (!place) continue;
        EXPECT_EQ(place->record, *c.record);
        EXPECT_EQ(place->end, c.end);
        EXPECT_EQ(place->closed, c.closed);
        EXPECT_EQ(place->cutGoHyd, c.cutGoHyd);
    }
    EXPECT_TRUE(IsBlankSamplingRow(""));
    EXPECT_TRUE(IsBlankSamplingRow("     \r"));
    EXPECT_FALSE(IsBlankSamplingRow("    1"));
}
