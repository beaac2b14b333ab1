/*
 * Pins the exact text of the column formatters for numbers and text and of the free-form line.
 * Strings are compared whole, so a misplaced blank fails like a wrong digit.
 */
#include <gtest/gtest.h>

#include "format.h"

using namespace spill;

// The width decides the form: 0.5 loses its leading zero in 3 columns, and 123456.00 needs 9
// columns, so a field of 6 fills with asterisks.
TEST(SpillFormat, FixedPointFields) {
    struct Case { float v; int w, d; const char* want; };
    const Case cases[] = {
        {12.0f, 6, 0, "   12."}, {0.5f, 6, 2, "  0.50"}, {0.5f, 3, 2, ".50"},
        {-0.5f, 4, 2, "-.50"},     {-0.5f, 5, 2, "-0.50"}, {123456.0f, 6, 2, "******"},
        {1234.5f, 10, 2, "   1234.50"}, {0.0f, 4, 0, "  0."}, {-3.26f, 7, 1, "   -3.3"},
    };
    for (const auto& c : cases) EXPECT_EQ(fmtF(c.v, c.w, c.d), c.want) << c.v << " F" << c.w << "." << c.d;
}

TEST(SpillFormat, IntegerAndTextFields) {
    EXPECT_EQ(fmtI(42, 5), "   42");
    EXPECT_EQ(fmtI(123456, 5), "*****");
    EXPECT_EQ(fmtI(-12, 3), "-12");
    EXPECT_EQ(fmtA("abc", 5), "  abc");
    EXPECT_EQ(fmtA("abcdef", 3), "abc");
}

// Integers take 12 columns; adjoining texts join without a blank.
TEST(SpillFormat, FreeLineJoinsTextsAndPadsIntegers) {
    FreeLine l;
    l.text("Points:").integer(12).text("a").text("b").integer(-3);
    EXPECT_EQ(l.str(), " Points:          12 ab          -3");
}

TEST(SpillFormat, SharedRoundingRules) {
    EXPECT_EQ(fmtF(0.125f, 5, 2), " 0.13");   // an exact tie rounds away from zero
    EXPECT_EQ(fmtF(-0.001f, 6, 2), "  0.00");  // no minus on a value shown as zero
}
