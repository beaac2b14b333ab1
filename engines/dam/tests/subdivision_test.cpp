// A subdivided step is redone from its start: the abandoned attempt leaves
// nothing in the effective-stress integral.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "deck_helpers.h"
#include "engines/dam/run.h"

using namespace quelda::dam;

TEST(DamSubdivision, RedoneStepAddsItsStressOnce) {
    // The internal-erosion deck without its auxiliary spillway, started low
    // with the conduit high in the embankment: the conduit flow starts and
    // grows fast while the crest is overtopped, so steps are subdivided while
    // the face carries stress.
    damdeck::TempDir dir;
    std::string text =
        damdeck::readFile(std::filesystem::path(QUELDA_TEST_DATA) / "dam/internal/INTERNAL.QLC");
    const auto from = text.find("ASRATING");
    const auto to = text.find("ENDTABLE", from);
    ASSERT_NE(to, std::string::npos);
    text.erase(from, text.find('\n', to) + 1 - from);
    auto replace = [&](const std::string& a, const std::string& b) {
        const auto at = text.find(a);
        ASSERT_NE(at, std::string::npos) << a;
        text.replace(at, a.size(), b);
    };
    replace("CONDUIT   1.0       1.0       104.0", "CONDUIT   1.0       1.0       115.0");
    replace("STROUTE   117.0", "STROUTE   105.0");
    const auto deck = dir.write("INTERNAL.QLC", text);
    DamState s;
    damdeck::runInto(s, deck);
    ASSERT_TRUE(s.subflag);
    int stressed = 0;
    for (int k = 1; k < s.kpts; ++k) {
        if (k >= s.subfirst && k <= s.sublast && s.embtauef(k) > 0) ++stressed;
        const double dt = s.embtime(k + 1) - s.embtime(k);
        EXPECT_NEAR(s.embintgrl(k + 1) - s.embintgrl(k), dt * s.embtauef(k), 1e-9) << k;
    }
    EXPECT_GT(stressed, 0);
}
