// The dam engine's reading of a deck without a run, and the walk of its
// input state: every member of the walked modules is visited, so a member
// added to the state is compared from the day it is read.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engines/dam/deck_input.h"
#include "engines/dam/reader.h"
#include "tests/support/test_files.h"

namespace {

using namespace quelda::dam;
using quelda::engine::CompareInputs;
using quelda::engine::UnwalkedBytes;

std::string ExampleDeck() {
    return quelda::testsupport::readFile(std::filesystem::path(QUELDA_SOURCE_DIR) / "examples" / "Example" /
                                         "EXAMPLE.QLC");
}

// The example's dam part with `record` put before its OUTPUT record.
std::string WithRecordAdded(const std::string& record) {
    std::string deck = ExampleDeck();
    const auto at = deck.find("OUTPUT");
    return deck.substr(0, at) + record + "\r\n" + deck.substr(at);
}

TEST(DamDeckInput, TheWalkVisitsEveryMemberOfEveryModule) {
    auto s = std::make_unique<DamState>();
    const int code = ReadDeckInput(*s, ExampleDeck());
    ASSERT_EQ(code, 0);
    const auto walk = WalkDamInput(*s, code);
    // Bytes no member covers: the padding between the members. A member
    // added and not walked (in WalkDamInput) changes the count.
    struct Group {
        const char* name;
        const void* at;
        std::size_t size, padding;   // the bytes between the members
    };
    const Group groups[] = {
        {"A_Hydro_Mod", static_cast<const A_Hydro_Mod*>(s.get()), sizeof(A_Hydro_Mod), 11},
        {"A_Struct_Mod", static_cast<const A_Struct_Mod*>(s.get()), sizeof(A_Struct_Mod), 21},
        {"A_Embank_Mod", static_cast<const A_Embank_Mod*>(s.get()), sizeof(A_Embank_Mod), 34},
        {"A_AuxSpw_Mod", static_cast<const A_AuxSpw_Mod*>(s.get()), sizeof(A_AuxSpw_Mod), 4},
        {"A_PSInfo_Mod", static_cast<const A_PSInfo_Mod*>(s.get()), sizeof(A_PSInfo_Mod), 23},
        {"A_Breach_Mod", static_cast<const A_Breach_Mod*>(s.get()), sizeof(A_Breach_Mod), 0},
        {"A_OverTop_Mod", static_cast<const A_OverTop_Mod*>(s.get()), sizeof(A_OverTop_Mod), 0},
        {"A_IntErosn_Mod", static_cast<const A_IntErosn_Mod*>(s.get()), sizeof(A_IntErosn_Mod), 7},
        {"A_DrawDown_Mod", static_cast<const A_DrawDown_Mod*>(s.get()), sizeof(A_DrawDown_Mod), 11},
        {"A_IO_Mod", static_cast<const A_IO_Mod*>(s.get()), sizeof(A_IO_Mod), 4},
    };
    for (const auto& g : groups)
        EXPECT_EQ(UnwalkedBytes(walk, g.at, g.size), g.padding)
            << g.name << ": a member is not walked; add it to WalkDamInput (engines/dam/deck_input.cpp)";
}

TEST(DamDeckInput, TwoReadingsDifferWhereTheEngineReadsOtherwise) {
    auto a = std::make_unique<DamState>(), b = std::make_unique<DamState>();
    const int ca = ReadDeckInput(*a, ExampleDeck());
    // A second, shorter inlet record: the engine takes it, blank-padded.
    const int cb = ReadDeckInput(*b, WithRecordAdded("PSpINLET  0.7"));
    const auto differences = CompareInputs(WalkDamInput(*a, ca), WalkDamInput(*b, cb));
    std::vector<std::string> seen;
    for (const auto& d : differences) seen.push_back(d.record + " " + d.name + " " + d.before + " " + d.after);
    EXPECT_EQ(seen, (std::vector<std::string>{"PSpINLET eloss 0.5 0.7", "PSpINLET weirlen 12 0",
                                              "PSpINLET hscrest 1040 1048"}));
    // The same text read twice reads alike; the clock is not compared.
    auto c = std::make_unique<DamState>();
    const int cc = ReadDeckInput(*c, ExampleDeck());
    EXPECT_TRUE(CompareInputs(WalkDamInput(*a, ca), WalkDamInput(*c, cc)).empty());
}

TEST(DamDeckInput, AReadingThatStopsGivesItsCode) {
    auto s = std::make_unique<DamState>();
    std::string deck = ExampleDeck();
    deck.erase(deck.find("ENDRUN"));
    EXPECT_EQ(ReadDeckInput(*s, deck), kCodeNoEndrun);
}

}  // namespace
