// The dam engine's set-up and the start of its flood against the deck
// checker: every deck the engine stops on before routing has an error, a
// deck it computes none of the set-up's codes. Each case runs through both
// programs.
#include "engines/deckcheck/deckcheck.h"
#include "tests/support/test_files.h"

#include <gtest/gtest.h>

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

Verdicts runBoth(const std::vector<std::string>& deck) {
    quelda::testsupport::TempDir tmp("setupstops");
    const fs::path path = tmp.path / "DAM.QLC";
    writeFile(path, joinCrLf(deck));
    const std::string arg = path.string();
    Verdicts v;
    EXPECT_EQ(quelda::testsupport::runProgram(kEngine, tmp.path, &arg).status, 0);
    v.engineReport = readFile(tmp.path / "DAM.OUT");
    v.engineRuns = v.engineReport.find("\r\nEnd of Run\r\n") != std::string::npos;
    EXPECT_EQ(quelda::testsupport::runProgram(kChecker, tmp.path, &arg).status, 0);
    v.findings = readFile(tmp.path / "DAM.ERR");
    std::istringstream in(joinCrLf(deck));
    v.library = formatFindings(checkRecords(readRecordImage(in)));
    return v;
}

struct Case {
    const char* name;
    std::vector<std::string> base;
    std::vector<Edit> edits;
    bool engineRuns;
    const char* engineLine;   // a line of the engine's report that shows its verdict
    std::vector<std::string> findings;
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
         false, "Fatal Error -- No Outflow Hydrograph -- Processing Stopped.",
         {"    1    1", "W    5    0    0    1   35", "F    5    0    0    1   88      0.00   2606.00   1040.00"}},
        {"time step negative", example(), {{"HYD", Op::Record, {"HYD       100-YR    -0.25     0.0       0C        "}}},
         false, "Fatal Error -- No Outflow Hydrograph -- Processing Stopped.",
         {"    1    1", "W    5    0    0    1   35", "F    5    0    0    1   88     -0.25   2606.00   1040.00"}},
        {"time step 0 with the pool above the crest at the start", example(),
         {{"HYD", Op::Record, {"HYD       100-YR    0         0.0       0C        "}},
          {"STROUTE", Op::Record, {rec({"STROUTE", "1045.0", "1020.0"}) + "ELEV"}}},
         true, "End of Run", {"    0    1", "W    5    0    0    1   35"}},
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
        // A deck the engine stops on has an error; one it computes none of
        // the set-up's.
        const bool error = v.findings.size() >= 5 && v.findings.substr(0, 5) != "    0";
        EXPECT_EQ(error, !c.engineRuns) << c.name;
    }
}
