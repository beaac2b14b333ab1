#include "engines/common/editfmt.h"
#include "engines/common/record.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace quelda::engine;

TEST(EngineEditFormat, FixedPointTable) {
    struct Case { double v; int w, d; const char* want; };
    const Case cases[] = {
        {12.0, 5, 0, "  12."},          // no decimals: the point stays
        {0.5, 5, 2, " 0.50"},           // room for the leading zero
        {0.5, 3, 2, ".50"},             // no room: dropped
        {-0.5, 4, 2, "-.50"},
        {-0.5, 5, 2, "-0.50"},
        {0.125, 6, 2, "  0.13"},        // exact binary tie: away from zero
        {-0.125, 6, 2, " -0.13"},
        {2.5, 4, 0, "  3."},
        {-2.5, 4, 0, " -3."},
        {0.375, 6, 2, "  0.38"},
        {1.005, 6, 2, "  1.00"},        // 1.005 is below the tie in binary
        {-0.001, 6, 2, "  0.00"},       // rounds to zero: no minus
        {-0.001, 3, 2, ".00"},
        {123456.0, 5, 1, "*****"},      // overflow
        {99.95, 5, 1, "100.0"},
        {999.95, 5, 1, "*****"},
        {1234.5678, 10, 3, "  1234.568"},
        {0.0, 8, 3, "   0.000"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(fmtF(c.v, c.w, c.d), c.want) << c.v << " F" << c.w << "." << c.d;
}

TEST(EngineEditFormat, NonFiniteFillsWithStars) {
    EXPECT_EQ(fmtF(NAN, 6, 2), "******");
    EXPECT_EQ(fmtF(INFINITY, 4, 0), "****");
    EXPECT_EQ(fmtF(-INFINITY, 4, 0), "****");
}

TEST(EngineEditFormat, IntegerAndText) {
    EXPECT_EQ(fmtI(42, 5), "   42");
    EXPECT_EQ(fmtI(-42, 3), "-42");
    EXPECT_EQ(fmtI(12345, 4), "****");
    EXPECT_EQ(fmtA("abc", 5), "  abc");
    EXPECT_EQ(fmtA("abcdef", 3), "abc");
    EXPECT_EQ(line({T(" Peak"), F(1.5, 8, 2), X(2), I(3, 3), A("ft", 4)}), " Peak    1.50    3  ft");
}

TEST(EngineRecord, PadsCutsAndStripsLineEnds) {
    Record r("HYD       abc\r");
    EXPECT_EQ(r.text().size(), 80u);
    EXPECT_EQ(r.cols(1, 3), "HYD");
    EXPECT_EQ(r.cols(11, 13), "abc");
    EXPECT_TRUE(r.blank(14, 80));
    EXPECT_EQ(r.col(81), ' ');
    Record longer(std::string(90, 'x'));
    EXPECT_EQ(longer.text(), std::string(80, 'x'));
}
