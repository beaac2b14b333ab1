// The dam engine's set-up and the start of its flood against the deck
// checker: every deck the engine stops on before routing has an error, a
// deck it computes none of the set-up's codes. Each case runs through both
// programs.
#include "engines/deckcheck/deckcheck.h"
#include "engines/dam/reader.h"
#include "tests/support/test_files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using namespace quelda::deckcheck;

namespace {

using quelda::testsupport::applyEdits;
using quelda::testsupport::Edit;
using quelda::testsupport::joinCrLf;
using quelda::testsupport::Op;
using quelda::testsupport::readFile;
using quelda::testsupport::splitLines;
using quelda::testsupport::writeFile;

const fs::path kRoot = fs::path(QUELDA_TEST_DATA).parent_path().parent_path();
const std::string kEngine = std::string(QUELDA_BIN_DIR) + "/QueldaSim";
const std::string kChecker = std::string(QUELDA_BIN_DIR) + "/QueldaIntCheck";

// The dam part of a deck, through its ENDRUN.
std::vector<std::string> damPart(const fs::path& path) {
    std::vector<std::string> out;
    for (const std::string& line : splitLines(readFile(path))) {
        out.push_back(line);
        if (line.rfind("ENDRUN", 0) == 0) break;
    }
    return out;
}

std::vector<std::string> example() { return damPart(kRoot / "examples/Example/EXAMPLE.QLC"); }
std::vector<std::string> internal() { return damPart(kRoot / "tests/data/dam/INTERNAL.QLC"); }

std::string rec(std::initializer_list<std::string> fields) { return quelda::testsupport::fields10(fields); }
std::string srow(std::initializer_list<std::string> fields) { return std::string(20, ' ') + rec(fields); }
std::string hydRow(const std::string& q) { return srow({q, q, q, q, q}); }

struct Verdicts {
    bool engineRuns = false;
    std::string engineReport;
    std::string findings;   // the checker program's findings file
    std::string library;    // the same from the library
};

Verdicts runBoth(const std::vector<std::string>& deck, bool withEngine = true) {
    quelda::testsupport::TempDir tmp("setupstops");
    const fs::path path = tmp.path / "DAM.QLC";
    writeFile(path, joinCrLf(deck));
    const std::string arg = path.string();
    Verdicts v;
    if (withEngine) {
        EXPECT_EQ(quelda::testsupport::runProgram(kEngine, tmp.path, &arg).status, 0);
        v.engineReport = readFile(tmp.path / "DAM.OUT");
        v.engineRuns = v.engineReport.find("\r\nEnd of Run\r\n") != std::string::npos;
    }
    EXPECT_EQ(quelda::testsupport::runProgram(kChecker, tmp.path, &arg).status, 0);
    v.findings = readFile(tmp.path / "DAM.ERR");
    std::istringstream in(joinCrLf(deck));
    v.library = formatFindings(checkRecords(readRecordImage(in)));
    return v;
}

// Columns first.. of the line `row` lines below the first record starting
// with `key` (0: that record) replaced by `text`.
struct ColumnEdit {
    std::string key;
    int row;
    int first;
    std::string text;
};

std::vector<std::string> withColumns(std::vector<std::string> deck, const std::vector<ColumnEdit>& edits) {
    for (const ColumnEdit& e : edits) {
        auto it = std::find_if(deck.begin(), deck.end(), [&](const std::string& l) { return l.rfind(e.key, 0) == 0; });
        if (it == deck.end() || deck.end() - it <= e.row) {
            ADD_FAILURE() << "no line " << e.row << " below " << e.key;
            continue;
        }
        std::string& line = *(it + e.row);
        const auto at = static_cast<std::size_t>(e.first - 1);
        if (line.size() < at + e.text.size()) line.resize(at + e.text.size(), ' ');
        line.replace(at, e.text.size(), e.text);
    }
    return deck;
}

std::vector<std::string> fixture(const char* name) { return damPart(kRoot / "tests/data/dam" / name); }

// A deck mutant and the checker's whole findings file on it (the program's
// and the library's alike).
struct OddCase {
    const char* name;
    std::vector<std::string> base;
    std::vector<ColumnEdit> edits;
    std::vector<std::string> findings;
    const char* engineLine = nullptr;   // when given, a line of the engine's report on the mutant
};

void expectFindings(const std::vector<OddCase>& cases) {
    for (const OddCase& c : cases) {
        const Verdicts v = runBoth(withColumns(c.base, c.edits), c.engineLine != nullptr);
        EXPECT_EQ(v.findings, joinCrLf(c.findings)) << c.name;
        EXPECT_EQ(v.findings, v.library) << c.name;
        if (c.engineLine) {
            EXPECT_NE(v.engineReport.find(c.engineLine), std::string::npos) << c.name;
        }
    }
}

struct Case {
    const char* name;
    std::vector<std::string> base;
    std::vector<Edit> edits;
    bool engineRuns;
    const char* engineLine;   // a line of the engine's report that shows its verdict
    std::vector<std::string> findings;
    // The engine ends well on a result that is not physical (its times do
    // not advance): an error all the same.
    bool notPhysical = false;
};

}  // namespace

TEST(DeckCheckSetup, EveryStopBeforeRoutingIsAnErrorAndNoneWhereTheEngineComputes) {
    const std::string exampleHyd = "HYD       100-YR    0.25      0.0       0C        ";
    const std::vector<std::string> zeroFlows = {"HYD       100-YR    0.25      0.0       0C        ", hydRow("0"),
                                                hydRow("0"), "ENDTABLE"};
    const std::vector<std::string> negativeFlows = {"HYD       100-YR    0.25      0.0       0C        ",
                                                    srow({"-5", "-1", "0", "-2", "0"}), "ENDTABLE"};
    const std::vector<Case> cases = {
        {"conduit station past the end of the crest profile", internal(),
         {{"CONDUIT", Op::Record, {rec({"CONDUIT", "2.0", "2.0", "1025.0", "1000"})}}}, false,
         "     ***** Error -- Conduit station ( 1000.00) is past the end of dam (  900.00).",
         {"    1    0", "F    2    0    0    4   81   1000.00    900.00"}},
        {"conduit station at the end of the crest profile", internal(),
         {{"CONDUIT", Op::Record, {rec({"CONDUIT", "2.0", "2.0", "1025.0", "900"})}}}, true, "End of Run",
         {"    0    0"}},
        {"high-stage crest below the structure table's first elevation", example(),
         {{"PSpINLET", Op::Record, {rec({"PSpINLET", "0.5", "12.0", "1019.5"})}}}, false,
         "     ***** Error -- Minimum crest elevation ( 1019.50) is below the base dam elevation ( 1020.00).",
         {"    1    1", "W    4    0    0    1   89   1019.50   1020.00",
          "F    4    0    0    1   82   1019.50   1020.00   1020.00"}},
        {"last structure row without area or volume (areas above it)", example(),
         {{"STRUCTURE", Op::Table,
           {"STRUCTURE SITE3", srow({"1020.0", "", "0", ""}), srow({"1040.0", "", "450", ""}),
            srow({"1060.0", "", "0", ""}), "ENDTABLE"}}},
         false, " ***** Error--must have either Area or Volume.", {"    1    0", "F    4    0    3    1   40"}},
        {"rating-table crest below the base of dam", example(),
         {{"ASSURFACE", Op::Table,
           {rec({"ASRATING", "1", "1010.0"}), srow({"1010.0", "0"}).substr(10), srow({"1048.0", "0"}).substr(10),
            srow({"1055.0", "2000"}).substr(10), srow({"1060.0", "6000"}).substr(10), "ENDTABLE"}}},
         false,
         "     ***** ERROR: Lowest possible water surface elevation (   1010.00) is below both base of dam (   1020.00)",
         {"    1    2", "W   11    0    0    1   22", "W    4    0    0    1   89   1010.00   1020.00",
          "F    4    0    0    1   82   1010.00   1020.00   1020.00"}},
        {"time step 0", example(), {{"HYD", Op::Record, {"HYD       100-YR    0         0.0       0C        "}}},
         false, " Reason--Hydrograph time step must be above 0.",
         {"    1    0", "F    5    0    0    1   35"}},
        {"time step negative", example(), {{"HYD", Op::Record, {"HYD       100-YR    -0.25     0.0       0C        "}}},
         false, " Reason--Hydrograph time step must be above 0.",
         {"    1    0", "F    5    0    0    1   35"}},
        {"time step 0 with the pool above the crest at the start", example(),
         {{"HYD", Op::Record, {"HYD       100-YR    0         0.0       0C        "}},
          {"STROUTE", Op::Record, {rec({"STROUTE", "1045.0", "1020.0"}) + "ELEV"}}},
         false, " Reason--Hydrograph time step must be above 0.", {"    1    0", "F    5    0    0    1   35"}},
        {"every inflow 0", example(), {{"HYD", Op::Table, zeroFlows}}, false,
         "Fatal Error -- No Outflow Hydrograph -- Processing Stopped.",
         {"    1    0", "F    5    0    0    1   88      0.25      0.00   1040.00"}},
        {"every inflow 0 or negative", example(), {{"HYD", Op::Table, negativeFlows}}, false,
         "Fatal Error -- No Outflow Hydrograph -- Processing Stopped.",
         {"    1    0", "F    5    0    0    1   88      0.25      0.00   1040.00"}},
        {"drawdown without HYD, starting at the crest", example(),
         {{"OPTION", Op::Record, {rec({"OPTION", "SIMPLE", "EARTH", "", "DRAWDOWN"})}}, {"HYD", Op::Table, {}}},
         false, "Fatal Error -- No Outflow Hydrograph -- Processing Stopped.",
         {"    1    1", "W    5    0    0    1   35", "F    5    0    0    1   88      0.50      0.00   1040.00"}},
        {"drawdown without HYD, starting above the crest", example(),
         {{"OPTION", Op::Record, {rec({"OPTION", "SIMPLE", "EARTH", "", "DRAWDOWN"})}},
          {"HYD", Op::Table, {}},
          {"STROUTE", Op::Record, {rec({"STROUTE", "1045.0", "1020.0"}) + "ELEV"}}},
         true, "End of Run", {"    0    1", "W    5    0    0    1   35"}},
        {"internal erosion without HYD", internal(), {{"HYD", Op::Table, {}}}, true, "End of Run", {"    0    0"}},
        {"routing starts at a discharge", example(),
         {{"STROUTE", Op::Record, {rec({"STROUTE", "1500", "1020.0"}) + "DISCH"}}}, true, "End of Run",
         {"    0    0"}},
        {"routing starts at a discharge above the top of dam discharge", example(),
         {{"STROUTE", Op::Record, {rec({"STROUTE", "90000", "1020.0"}) + "DISCH"}}}, false,
         "     ***** Error - Given discharge to start routing ( 90000.000) is above top of dam discharge (",
         {}},
        {"CONDUIT without internal erosion", example(),
         {{"OUTPUT", Op::InsertBefore, {rec({"CONDUIT", "2.0", "2.0", "1025.0", "400"})}}}, true,
         "^^^^^ Warning -- CONDUIT entered but internal erosion not selected. Ignored.",
         {"    0    1", "W    2    0    0    1   90"}},
    };
    for (const Case& c : cases) {
        const Verdicts v = runBoth(applyEdits(c.base, c.edits));
        EXPECT_EQ(v.engineRuns, c.engineRuns) << c.name;
        EXPECT_NE(v.engineReport.find(std::string(c.engineLine)), std::string::npos) << c.name << "\n" << c.engineLine;
        EXPECT_EQ(v.findings, v.library) << c.name;
        if (!c.findings.empty()) {
            EXPECT_EQ(v.findings, joinCrLf(c.findings)) << c.name;
        } else {
            // The discharge the engine names depends on its rating: the code
            // and the starting discharge are what the case shows.
            EXPECT_EQ(v.findings.substr(0, 12), "    1    0\r\n") << c.name;
            EXPECT_EQ(v.findings.substr(12, 36), "F    4    0    0    1   84  90000.00") << c.name;
        }
        // A deck the engine stops on, or computes nonsense from, has an
        // error; one it computes none of the set-up's.
        const bool error = v.findings.size() >= 5 && v.findings.substr(0, 5) != "    0";
        EXPECT_EQ(error, !c.engineRuns || c.notPhysical) << c.name;
    }
}

// A downstream slope left blank (or 0) makes a vertical face that the
// engine breaches at once: an error, as an upstream slope below 2 is.
TEST(DeckCheckOddValues, BlankOrZeroDownstreamSlopeIsAnError) {
    const std::vector<std::string> slopeError = {"    1    0", "F    3    0    0    1   92      0.00"};
    expectFindings({
        {"BREACH_STRESS as it is", fixture("BREACH_STRESS.QLC"), {}, {"    0    0"}},
        {"BREACH_STRESS, slope blank", fixture("BREACH_STRESS.QLC"), {{"DWNSTREAM", 0, 11, std::string(10, ' ')}},
         slopeError},
        {"BREACH_STRESS, slope 0", fixture("BREACH_STRESS.QLC"), {{"DWNSTREAM", 0, 11, "0         "}}, slopeError},
        {"BREACH_STRESS, slope -1", fixture("BREACH_STRESS.QLC"), {{"DWNSTREAM", 0, 11, "-1        "}},
         {"    1    0", "F    3    0    0    1   19     -1.00      0.00"}},
        {"RIPRAP, slope blank", fixture("RIPRAP.QLC"), {{"DWNSTREAM", 0, 11, std::string(10, ' ')}}, slopeError},
        {"BREACH_ENERGY, slope blank", fixture("BREACH_ENERGY.QLC"), {{"DWNSTREAM", 0, 11, std::string(10, ' ')}},
         slopeError},
    });
}

// The time step's sign: a flood routed with a step of 0 or below is an
// error (no time passes, or time runs back), internal erosion included; a
// flood that never raises the pool stops the engine with no outflow, a
// conduit above the pool carrying none either.
TEST(DeckCheckOddValues, StepOfZeroOrBelowAndNoOutflowAreErrors) {
    const std::vector<std::string> stepError = {"    1    0", "F    5    0    0    1   35"};
    const char* const noOutflow = "Fatal Error -- No Outflow Hydrograph -- Processing Stopped.";
    const std::string twoNegative = srow({"6.0", "-7.1", "-16.7", "44.4", "96.8"});
    const std::vector<std::string> noInflow =
        applyEdits(internal(), {{"HYD", Op::Table, {"HYD       100-YR    0.25      0.0       0C", hydRow("0"), "ENDTABLE"}}});
    expectFindings({
        {"step -1, two adjacent negative inflows", example(),
         {{"HYD", 0, 21, "-1        "}, {"HYD", 1, 1, twoNegative}}, stepError},
        {"internal erosion, step -0.25", internal(), {{"HYD", 0, 21, "-0.25     "}}, stepError},
        {"internal erosion, step 0", internal(), {{"HYD", 0, 21, "0         "}}, stepError},
        {"internal erosion, no inflow, conduit invert above the pool", noInflow, {{"CONDUIT", 0, 31, "1045.0    "}},
         {"    1    0", "F    5    0    0    1   88      0.25      0.00   1040.00"}, noOutflow},
        {"too little inflow to reach a crest", damPart(kRoot / "tests/data/deckcheck/clean.QLC"),
         {{"HYD", 1, 21, srow({"0", "0", "500", "0", "0"}).substr(20)}},
         {"    1    0", "F    5    0    0    1   88      0.10    500.00    985.00"}, noOutflow},
        {"internal erosion, no inflow, conduit invert below the pool", noInflow, {}, {"    0    0"}},
    });
    // The engine stops a flood routed backwards in its reading, the step
    // it would have routed with given to the checker.
    std::vector<std::string> deck = example();
    for (std::string& line : deck)
        if (line.rfind("HYD", 0) == 0) line.replace(20, 10, "-1        ");
    for (std::string& line : deck)
        if (line.rfind(std::string(20, ' '), 0) == 0 && line.size() > 30) line.replace(20, 10, "-5        ");
    const quelda::dam::DeckReading reading = quelda::dam::ReadDeckAndSetup(deck);
    EXPECT_EQ(reading.code, quelda::dam::kCodeRoutingStep);
    ASSERT_TRUE(reading.routingStep);
    EXPECT_EQ(*reading.routingStep, -1.0);
}

std::vector<std::string> withInternal(const std::string& step) {
    return applyEdits(example(), {{"STROUTE", Op::InsertBefore, {rec({"INTERNAL", step})}}});
}

// Values the engine reads but cannot compute with, each an error where the
// engine computes on it and a warning where it drops it; the checker reads
// HYD column 42 as the engine does.
TEST(DeckCheckOddValues, ValuesTheEngineCannotComputeWithAreFound) {
    expectFindings({
        {"auxiliary profile retardance -1", fixture("BREACH_STRESS.QLC"), {{"ASSURFACE", 2, 31, "-1.0      "}},
         {"    1    0", "F   10    0    2    3   19     -1.00      0.00"}},
        {"riprap stone size -1", fixture("RIPRAP.QLC"), {{"DWNSTREAM", 0, 31, "-1        "}},
         {"    1    0", "F    3    0    0    3   19     -1.00      0.00"}},
        {"conduit width 0", internal(), {{"CONDUIT", 0, 11, "0         "}}, {"    1    0", "F    2    0    0    1   57"}},
        {"conduit height 0", internal(), {{"CONDUIT", 0, 21, "0         "}}, {"    1    0", "F    2    0    0    2   58"}},
        {"internal-erosion model without erodibility", internal(), {{"IEMODEL", 0, 31, std::string(10, ' ')}},
         {"    1    0", "F    2    0    0    3   16"}},
        {"conduit station before the crest profile", internal(), {{"CONDUIT", 0, 41, "-100      "}},
         {"    1    0", "F    2    0    0    4   93   -100.00      0.00"}},
        {"INTERNAL step above the structure table's height", withInternal("1000"), {},
         {"    1    0", "F    4    0    0    1   95   1000.00     40.00"}},
        {"INTERNAL step 0: dropped", withInternal("0"), {},
         {"    0    1", "W    4    0    0    1   94      0.00"}},
        {"INTERNAL step 0.001: raised", withInternal("0.001"), {}, {"    0    1", "W    4    0    0    1   94      0.00"}},
        {"HYD column 42 a lower-case v", example(), {{"HYD", 0, 42, "v"}}, {"    1    0", "F    5    0    0    4   96"}},
        {"HYD column 42 blank", example(), {{"HYD", 0, 42, " "}}, {"    0    0"}},
        {"STROUTE word XYZ", example(), {{"STROUTE", 0, 31, "XYZ       "}}, {"    1    0", "F    4    0    0    3   97"}},
        {"STROUTE word blank", example(), {{"STROUTE", 0, 31, "          "}}, {"    0    0"}},
        {"STROUTE word E", example(), {{"STROUTE", 0, 31, "E         "}}, {"    0    0"}},
    });
}

// The smaller ones: the top-of-dam discharge does not depend on the start
// discharge; a NOPS run's minimum crest leaves out the principal crest it
// does not use; an auxiliary table without rows is said so; a value too
// wide for two decimals still prints.
TEST(DeckCheckOddValues, SetupValuesAndWideValues) {
    const std::vector<std::string> topOfDam = {"    1    0", "F    4    0    0    1   84  20000.00    130.52"};
    expectFindings({
        {"start at 20000 cfs", fixture("BREACH_STRESS.QLC"), {{"STROUTE", 0, 11, "20000     1020.0    DISCH"}}, topOfDam},
        {"start at 100000 cfs", fixture("BREACH_STRESS.QLC"), {{"STROUTE", 0, 11, "100000    1020.0    DISCH"}},
         {"    1    0", "F    4    0    0    1   84 100000.00    130.52"}},
        {"NOPS with a principal crest below the base of dam", example(),
         {{"OPTION", 0, 31, "NOPS"}, {"PSpINLET", 0, 31, "1019.5    "}}, {"    0    0"}},
        {"empty ASRATING", applyEdits(example(), {{"ASSURFACE", Op::Table, {rec({"ASRATING", "1"}), "ENDTABLE"}}}), {},
         {"    1    0", "F   11    0    0    1   98"}},
        {"empty ASSURFACE", applyEdits(example(), {{"ASSURFACE", Op::Table, {example()[61], "ENDTABLE"}}}), {},
         {"    1    0", "F   10    0    0    1   98"}},
        {"conduit station far before the crest profile", internal(), {{"CONDUIT", 0, 41, "-1000000  "}},
         {"    1    0", "F    2    0    0    4   93-1000000.0      0.00"}},
    });
}
