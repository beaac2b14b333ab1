#include "engines/common/record_word.h"

#include <gtest/gtest.h>

#include <string>

using namespace quelda::engine;

// The dam engine's rule: leading blanks aside, any case, the first five
// characters of columns 1-10; nothing past column 10 counts.
TEST(RecordWord, DamRecordsAreFoundByTheirFirstFiveCharactersInAnyCase) {
    struct Case { const char* line; const char* word; };
    const Case cases[] = {
        {"HYD       100-YR", "HYD"},
        {"  hyd     100-YR", "HYD"},
        {"hydr", ""},                       // "HYDR " is no key
        {"HYDROGRAPH", ""},
        {"STRUCTURES", "STRUCTURE"},
        {"structure SITE3", "STRUCTURE"},
        {"CRESTPROF", "CRESTPRFL"},
        {"  CRESTPRFL", "CRESTPRFL"},
        {"pspinlet  0.5", "PSpINLET"},
        {"PSpCOEFFS 0.6", "PSpCOEFFS"},
        {"STROUTING 1040.0", "STROUTE"},
        {"EndTable", "ENDTABLE"},
        {"ENDRUN\r", "ENDRUN"},
        {"  endrunx", "ENDRUN"},
        {"*         a comment", "*"},
        {"*comment", ""},
        {"OUTPUT    ALL", "OUTPUT"},
        {"END", ""},
        {"          1020.0", ""},
        {"", ""},
        {"         HYD", ""},              // the word begins in column 10: "HYD" is cut to "H"
        {"       HYD", "HYD"},
        {"QUELDA    10/06/2022", "QUELDA"},
        {"VOSK      10/06/2022", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(DamRecordWord(c.line), c.word) << '"' << c.line << '"';
}

TEST(RecordWord, DamIndicesFollowTheEngineOrder) {
    for (std::size_t i = 0; i < kDamRecordWords.size(); ++i)
        EXPECT_EQ(DamRecordIndex(kDamRecordWords[i].word), static_cast<int>(i) + 1) << kDamRecordWords[i].word;
    EXPECT_EQ(DamWordColumns("   quelda x"), "QUELDA    ");
    EXPECT_EQ(DamWordColumns("Hydrograph"), "HYDROGRAPH");
}

// The spillway engine's rule: every blank of columns 1-10 removed, letters
// as written, the first five characters.
TEST(RecordWord, SpillwayRecordsAreFoundWithBlanksRemovedInTheirOwnCase) {
    struct Case { const char* line; const char* word; };
    const Case cases[] = {
        {"ASSPRFL   41", "ASSPRFL"},
        {"AS SPRFL  41", "ASSPRFL"},
        {"ASSPROFILE", "ASSPRFL"},
        {"  ASDATA  41", "ASDATA"},
        {"asdata    41", ""},
        {"GO,HYD    L", "GO,HYD"},
        {"ENDTABLE   ", "ENDTABLE"},
        {"END TABLE", "ENDTABLE"},
        {"ASMATERIAL4", "ASMATERIAL"},
        {"          1         15", ""},
        {"QUELDA    1         EXAMPLE.OUT", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(SpillwayRecordWord(c.line), c.word) << '"' << c.line << '"';
    EXPECT_EQ(SpillwayRecordIndex("          1"), 25);  // a table row
    EXPECT_EQ(SpillwayWordColumns("A S DATA x"), "ASDATAx   ");
    EXPECT_EQ(SpillwayWordColumns("A S D A T A"), "ASDAT     ");  // nothing past column 10
}

TEST(RecordWord, JobRecordsAndTheJobEnd) {
    EXPECT_EQ(JobRecordWord("HYD       9"), "HYD");
    EXPECT_EQ(JobRecordWord("QUELDA    1         EXAMPLE.OUT"), "QUELDA");
    EXPECT_EQ(JobRecordWord("MODIFIED  2026-12-16 21:50:52"), "MODIFIED");
    EXPECT_EQ(JobRecordWord("          1         1"), "");
    // A job ends at the ENDRUN either engine takes.
    EXPECT_TRUE(EndsSpillwayJob("ENDRUN"));
    EXPECT_TRUE(EndsSpillwayJob("  endrun"));
    EXPECT_TRUE(EndsSpillwayJob("END RUN"));
    EXPECT_FALSE(EndsSpillwayJob("ENDJOB"));
    EXPECT_FALSE(EndsSpillwayJob("          ENDRUN"));
}
