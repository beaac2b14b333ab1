#include "engines/common/editfmt.h"
#include "engines/common/record.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <random>
#include <string>
#include <vector>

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

namespace {

// The plain form of Fw.d: the exact tie found in a long print, the field built
// from the standard library's correctly rounded print. The fast routine must
// give the same bytes for every value.
std::string printFixed(double v, int d) {
    std::vector<char> buf(static_cast<std::size_t>(d) + 340);
    auto res = std::to_chars(buf.data(), buf.data() + buf.size(), v, std::chars_format::fixed, d);
    return std::string(buf.data(), res.ptr);
}

std::string referenceF(double value, int w, int d) {
    if (w <= 0) return {};
    if (d < 0) d = 0;
    if (!std::isfinite(value)) return std::string(static_cast<std::size_t>(w), '*');
    double v = value;
    std::string t = printFixed(v, d + 40);
    std::size_t pos = t.find('.') + 1 + static_cast<std::size_t>(d);
    bool tie = pos < t.size() && t[pos] == '5' && t.find_first_not_of('0', pos + 1) == std::string::npos;
    if (tie) v = std::nextafter(v, v < 0 ? -INFINITY : INFINITY);
    std::string s = printFixed(v, d);
    bool neg = s[0] == '-';
    std::string mag = neg ? s.substr(1) : s;
    if (mag.find_first_of("123456789") == std::string::npos) neg = false;
    if (d == 0) mag += '.';
    std::string out = (neg ? "-" : "") + mag;
    if (static_cast<int>(out.size()) > w && d > 0 && mag.size() > 1 && mag[0] == '0' && mag[1] == '.') {
        mag.erase(0, 1);
        out = (neg ? "-" : "") + mag;
    }
    if (static_cast<int>(out.size()) > w) return std::string(static_cast<std::size_t>(w), '*');
    return std::string(static_cast<std::size_t>(w) - out.size(), ' ') + out;
}

void ExpectSameAsReference(double v, int w, int d) {
    ASSERT_EQ(fmtF(v, w, d), referenceF(v, w, d)) << std::hexfloat << v << " F" << w << "." << d;
}

}  // namespace

// Random magnitudes over the whole range the reports use and beyond, exact
// binary ties, decimal near-ties on both sides, the 2^32 edge of the integer
// form and the widths where the leading zero or the field runs out.
TEST(EngineEditFormat, FastFormMatchesTheCorrectlyRoundedPrint) {
    std::mt19937_64 rng(20261217);
    std::uniform_real_distribution<double> expo(-9.0, 13.0);
    std::uniform_int_distribution<int> digits(0, 9), width(1, 14), sign(0, 1);
    for (int k = 0; k < 1000000; ++k) {
        const int d = digits(rng);
        double v = std::pow(10.0, expo(rng));
        if (sign(rng)) v = -v;
        ExpectSameAsReference(v, width(rng), d);
        // The nearest double to the decimal half of v's d-digit rounding, and
        // its neighbours.
        const double half = (std::floor(v * std::pow(10.0, d)) + 0.5) / std::pow(10.0, d);
        for (double h : {half, std::nextafter(half, -INFINITY), std::nextafter(half, INFINITY)})
            ExpectSameAsReference(h, 12, d);
    }
    for (int j = 0; j <= 14; ++j)
        for (long long m = -4099; m <= 4099; m += 2) {
            const double tie = std::ldexp(static_cast<double>(m), -j);
            for (int d = 0; d <= 12; ++d) ExpectSameAsReference(tie, 14, d);
        }
    for (double edge : {0.0, -0.0, 4294967295.5, 4294967296.0, 4294967296.5, 429496729.55, 1e15, -1e300,
                        5e-324, 0.0049999999999999, 0.005, 0.95, 9.995, 99.5, 0.5, -0.5})
        for (int d = 0; d <= 25; ++d)
            for (int w = 1; w <= 30; ++w) ExpectSameAsReference(edge, w, d);
}

TEST(EngineEditFormat, AppendBuildsOneRow) {
    std::string row = "x";
    appendF(row, 1.5, 6, 2);
    appendF(row, -0.125, 6, 2);
    appendF(row, 12345.0, 3, 0);
    EXPECT_EQ(row, "x  1.50 -0.13***");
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
