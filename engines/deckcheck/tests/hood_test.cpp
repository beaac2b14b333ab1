// The hood inlet: the dam engine rates one whenever a PSpHOOD record gives
// it, and its data checks stop the run or warn. The checker reports each of
// them, and stops where the engine stops.
#include "engines/deckcheck/deckcheck.h"
#include "tests/support/test_files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using namespace quelda::deckcheck;
using quelda::testsupport::applyEdits;
using quelda::testsupport::Edit;
using quelda::testsupport::joinCrLf;
using quelda::testsupport::Op;
using quelda::testsupport::readFile;
using quelda::testsupport::splitLines;
using quelda::testsupport::writeFile;

namespace {

std::string rec(std::initializer_list<std::string> fields) { return quelda::testsupport::fields10(fields); }

// The dam engine's hood inlet example: a 30-inch pipe with a bend, its
// inlet (the high-stage crest of PSpINLET) at 1040.0. Its PSpCOEFFS carries
// the hood's weir coefficient as the program writes it (the example's
// riser value 3.1 draws a warning of its own).
std::vector<std::string> hoodDeck() {
    return applyEdits(splitLines(readFile(std::string(QUELDA_TEST_DATA) + "/dam/HOOD.QLC")),
                      {{"PSpCOEFFS", Op::Record, {rec({"PSpCOEFFS", "0.6", "4.91", "3.1", "0.61", "0.6", "6"})}}});
}

std::string psHood(const std::string& toBend, const std::string& toOutlet, const std::string& bend,
                   const std::string& outlet, const std::string& type) {
    return rec({"PSpHOOD", toBend, toOutlet, bend, outlet, "0.6", "0.6"}) + type;
}

// PSpDATA with a diameter, height and Manning's n of its own (one pipe,
// 180 ft, the fixture's inverts, type HD unless given).
std::string psData(const std::string& d, const std::string& h, const std::string& n, const std::string& type = "HD") {
    return "PSpDATA   1    180  " + rec({d, h, n, "1022.0", "1019.0"}) + type;
}

std::string check(const std::vector<std::string>& deck) {
    std::istringstream in(joinCrLf(deck));
    return formatFindings(checkRecords(readRecordImage(in)));
}

// Whether the dam engine stops on a deck: it ends with status 1, or its
// report has no "End of Run" line.
bool engineStops(const std::vector<std::string>& deck) {
    quelda::testsupport::TempDir tmp("deckcheck-hood");
    const fs::path path = tmp.path / "D.QLC";
    writeFile(path, joinCrLf(deck));
    const std::string arg = path.string();
    const auto run = quelda::testsupport::runProgram(std::string(QUELDA_BIN_DIR) + "/QueldaSim", tmp.path, &arg);
    EXPECT_TRUE(run.status == 0 || run.status == 1) << run.status;
    if (run.status != 0) return true;
    for (const std::string& line : splitLines(readFile(tmp.path / "D.OUT")))
        if (line.find("End of Run") != std::string::npos) return false;
    return true;
}

struct Case {
    const char* name;
    std::vector<Edit> edits;
    std::vector<std::string> want;   // the whole findings file
};

// Each data check of the engine's hood rating from the fixture by one edit,
// and the edges around them. The fixture's pipe has a bend (type B); a
// straight pipe (type S) leaves out the hood checks the bend type alone
// has, so that the engine's own rule shows.
const std::vector<Case>& hoodCases() {
    static const std::vector<Case> cases = {
        {"the fixture", {}, {"    0    0"}},
        // Stops.
        {"horizontal length inlet to bend 0.1 ft", {{"PSpHOOD", Op::Record, {psHood("0.1", "30.0", "1020.5", "1019.0", "B")}}},
         {"    1    0", "F    7    4    0    1   19      0.10      0.10"}},
        {"horizontal length inlet to bend 0", {{"PSpHOOD", Op::Record, {psHood("", "30.0", "1020.5", "1019.0", "B")}}},
         {"    1    0", "F    7    4    0    1   19      0.00      0.10"}},
        {"horizontal length inlet to bend below 0: the hood check's finding stands",
         {{"PSpHOOD", Op::Record, {psHood("-5", "30.0", "1020.5", "1019.0", "B")}}},
         {"    1    0", "F    7    4    0    1   19     -5.00      0.00"}},
        {"straight pipe, outlet above the inlet", {{"PSpHOOD", Op::Record, {psHood("150.0", "", "", "1041.0", "S")}}},
         {"    1    0", "F    7    4    0    4   48   1041.00   1040.00"}},
        {"pipe with a bend, outlet above the inlet (and the bend): the hood checks' findings",
         {{"PSpHOOD", Op::Record, {psHood("150.0", "30.0", "1020.5", "1041.0", "B")}}},
         {"    2    0", "F    7    4    0    3   47   1020.50   1041.00", "F    7    4    0    4   48   1041.00   1040.00"}},
        {"a bend length on a straight pipe, the bend above the inlet",
         {{"PSpHOOD", Op::Record, {psHood("150.0", "30.0", "1041.0", "1019.0", "S")}}},
         {"    1    0", "F    7    4    0    3   49   1041.00   1040.00"}},
        {"pipe with a bend, the bend above the inlet: the hood check's finding",
         {{"PSpHOOD", Op::Record, {psHood("150.0", "30.0", "1041.0", "1019.0", "B")}}},
         {"    1    0", "F    7    4    0    3   49   1041.00   1040.00"}},
        {"outlet above the bend", {{"PSpHOOD", Op::Record, {psHood("150.0", "30.0", "1019.0", "1020.0", "B")}}},
         {"    1    0", "F    7    4    0    3   47   1019.00   1020.00"}},
        {"a bend length on a straight pipe, the outlet above the bend",
         {{"PSpHOOD", Op::Record, {psHood("150.0", "30.0", "1019.0", "1020.0", "S")}}},
         {"    1    0", "F    7    4    0    3   47   1019.00   1020.00"}},
        {"Manning's n 0", {{"PSpDATA", Op::Record, {psData("30", "", "0")}}},
         {"    1    0", "F    7    2    0    4   19      0.00      0.00"}},
        {"Manning's n below 0", {{"PSpDATA", Op::Record, {psData("30", "", "-0.013")}}},
         {"    1    0", "F    7    2    0    4   19     -0.01      0.00"}},
        // Without a type code, and with another, the weir coefficient is
        // judged as a riser's.
        {"PSpDATA behind ENDRUN: no n, no pipe",
         {{"PSpDATA", Op::Record, {}}, {"ENDRUN", Op::Record, {"ENDRUN", psData("30", "", "0.013")}}},
         {"    1    1", "W    7    3    0    5   21      0.60      2.00      4.50", "F    7    2    0    4   19      0.00      0.00"}},
        {"PSpINLET behind ENDRUN: the inlet at 0",
         {{"PSpINLET", Op::Record, {}}, {"ENDRUN", Op::Record, {"ENDRUN", rec({"PSpINLET", "0.5", "12.0", "1040.0"})}}},
         {"    2    0", "F    7    4    0    3   49   1020.50      0.00", "F    7    4    0    4   48   1019.00      0.00"}},
        {"another type code: the engine rates the hood all the same",
         {{"PSpDATA", Op::Record, {psData("30", "", "0.013", "SC")}},
          {"PSpHOOD", Op::Record, {psHood("0.1", "30.0", "1020.5", "1019.0", "B")}}},
         {"    1    1", "W    7    3    0    5   21      0.60      2.00      4.50", "F    7    4    0    1   19      0.10      0.10"}},
        // Warnings: the engine rates on.
        {"horizontal length inlet to bend just above 0.1 ft",
         {{"PSpHOOD", Op::Record, {psHood("0.11", "30.0", "1020.5", "1019.0", "B")}}}, {"    0    0"}},
        {"no bend length: the outlet above the bend is the hood check's warning",
         {{"PSpHOOD", Op::Record, {psHood("150.0", "", "1019.0", "1020.0", "B")}}},
         {"    0    1", "W    7    4    0    3   47   1019.00   1020.00"}},
        {"Manning's n above 0.1", {{"PSpDATA", Op::Record, {psData("30", "", "0.2")}}},
         {"    0    1", "W    7    2    0    4   21      0.20      0.00      0.10"}},
        {"Manning's n below 0.005", {{"PSpDATA", Op::Record, {psData("30", "", "0.004")}}},
         {"    0    1", "W    7    2    0    4   21      0.00      0.00      0.10"}},
        {"Manning's n at 0.1", {{"PSpDATA", Op::Record, {psData("30", "", "0.1")}}}, {"    0    0"}},
        {"Manning's n at 0.005", {{"PSpDATA", Op::Record, {psData("30", "", "0.005")}}}, {"    0    0"}},
        {"pipe diameter below 0.2 inches", {{"PSpDATA", Op::Record, {psData("0.1", "", "0.013")}}},
         {"    0    1", "W    7    2    0    3   19      0.10      0.20"}},
        {"a conduit height: no diameter", {{"PSpDATA", Op::Record, {psData("30", "2.5", "0.013")}}},
         {"    0    1", "W    7    2    0    3   19      0.00      0.20"}},
        {"top of the pipe at the outlet above the inlet",
         {{"PSpHOOD", Op::Record, {psHood("150.0", "", "", "1038.0", "S")}}},
         {"    0    1", "W    7    4    0    4   48   1040.50   1040.00"}},
        {"middle of the pipe at the outlet above the inlet",
         {{"PSpHOOD", Op::Record, {psHood("150.0", "", "", "1039.5", "S")}}},
         {"    0    1", "W    7    4    0    4   48   1040.75   1040.00"}},
        // No hood rating.
        {"no principal spillway", {{"OPTION", Op::Record, {rec({"OPTION", "SIMPLE", "EARTH", "NOPS", "NOBREACH"})}},
                                   {"PSpHOOD", Op::Record, {psHood("0.1", "30.0", "1020.5", "1019.0", "B")}}},
         {"    0    0"}},
    };
    return cases;
}

}  // namespace

TEST(DeckCheckHood, EachRatingCheckOfTheEngine) {
    for (const Case& c : hoodCases())
        EXPECT_EQ(check(applyEdits(hoodDeck(), c.edits)), joinCrLf(c.want)) << c.name;
}

// The checker has an error exactly where the dam engine stops.
TEST(DeckCheckHood, ErrsWhereTheEngineStops) {
    for (const Case& c : hoodCases()) {
        const auto deck = applyEdits(hoodDeck(), c.edits);
        const bool errs = check(deck).rfind("    0 ", 0) != 0;
        EXPECT_EQ(errs, engineStops(deck)) << c.name;
    }
}
