// IntCheck <job>: checks one auxiliary-spillway job before a run and leaves
// coded findings in the job path with its last three characters replaced by
// "ER1". Message numbers are those of the spillway check catalogue (1-99);
// each finding names the screen, tab and field where the value is entered.
#pragma once

#include <array>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

namespace quelda::intcheck {

enum class Kind { Error, Warning };

// Screens as the findings file names them: a single digit, 8 standing for
// the auxiliary spillway properties screen.
enum Screen {
    kScreenNone = 0,
    kHydrographScreen = 5,
    kPropertiesScreen = 8,
    kSpillwaysScreen = 9,
};

// Tabs of the properties screen, counted from 1.
enum Tab {
    kNoTab = 0,
    kProfileTab = 1,       // profile points and surface conditions
    kParametersTab = 2,    // side slope, bottom width, valley floor, ...
    kMaterialTab = 3,      // listed materials and their layer tables
    kFillOptionsTab = 4,
    kTopsoilTab = 5,       // external topsoil-fill material
    kFillTab = 6,          // external general-fill material
};

struct Finding {
    Kind kind = Kind::Error;
    int message = 0;   // 1-99
    int screen = 0;
    int tab = 0;
    int field = 0;     // point, reach, width or material number; 0 when none
    int line = 0;      // line of the job (1-based); 0 when none
    std::vector<double> values;   // 0 to 3 values
};

struct CheckResult {
    std::vector<Finding> findings;
    int errors() const;
    int warnings() const;
};

// Message numbers of the checks that follow the spillway engine's set-up:
// the job's memory and the surface its material layers form.
enum SetUpMessage {
    kJobTooLarge = 68,          // records or tables past the engine's memory limit
    kMaterialOrder = 69,        // no top-to-bottom order of the materials
    kValleyFloorAbove = 70,     // valley floor above the top of the surface
    kLastPointAbove = 71,       // the surface's last point stays above the valley floor
    kTieInOutside = 72,         // tie-in station outside the surface's stations
    kAdverseExitSlope = 73,     // the exit channel rises after the crest
};

// Message numbers of what the engine does with input it does not stop on:
// the value it uses instead, input it leaves out.
enum EngineUseMessage {
    kCiDefault = 74,            // reach without a retardance index: the value used
    kMaintenanceDefault = 75,   // reach without a maintenance code: 3 is used
    kPointIgnored = 76,         // trailing material point without elevation
    kCrestNotAboveFloor = 77,   // crest within 0.1 ft of the valley floor, or below it
    kCoordOrder = 78,           // material table the engine skips (numbered out of order)
    kNoGoRecord = 79,           // no GO,HYD record: the engine computes nothing
};

// Message numbers of a record or table the job gives more than once. The
// engine reads each one and keeps what the last one holds: an earlier one
// with other values is lost (an error), an exact repeat changes nothing that
// the engine computes (a warning).
enum RepeatMessage {
    kVoskRepeated = 80,
    kHydRepeated = 81,
    kPoolDataRepeated = 82,
    kBtmWidthRepeated = 83,
    kAsDataRepeated = 84,
    kOrlecRepeated = 85,
    kProfileRepeated = 86,        // ASSPRFL table
    kSurfaceRepeated = 87,        // ASSURFACE table
    kMaterialTableRepeated = 88,  // ASMATERIAL table
    kMaterialLineRepeated = 89,   // a material listed twice in one ASMATERIAL table
};

// Message numbers of surface reaches the engine puts right itself: it takes
// the reaches in the order of their end stations, and it runs the values a
// surface ends with to the valley floor.
enum ReachMessage {
    kReachOrder = 90,        // reaches listed out of station order
    kLastReachOpen = 91,     // last reach without an end station: run to the valley floor
};

// Message numbers of where a record stands against GO,HYD, ENDRUN and the
// ENDTABLE of a table, and of the columns the engine reads: input it
// computes without, or reads as something else.
enum PositionMessage {
    kAfterGoHyd = 92,        // read only after the computation at GO,HYD
    kAfterEndRun = 93,       // never read: the engine stops at ENDRUN
    kRowOutsideTable = 94,   // a data record outside a table: skipped without a word
    kCommentInTable = 95,    // a comment or TITLE line inside a table: read as a row
    kRecordInTable = 96,     // another record inside a table: read as a row of it
    kPastColumn70 = 97,      // a value in columns 71-80: never read
};

// The findings file lists at most this many findings (its counts and line
// numbers stay within what the error table reads); past it, the last one
// listed says how many were found.
inline constexpr int kMostListed = 32767;
inline constexpr int kTooManyFindings = 98;

// ASDATA: an inlet or exit value given beside a retardance class (column
// 13); the engine warns that the class is ignored there.
inline constexpr int kClassIgnored = 99;

// The highest message number the checker writes.
inline constexpr int kLastMessage = kClassIgnored;

// Checks a job given as its lines (line ends already removed or not), with
// the spillway engine's memory limit in megabytes.
CheckResult checkJob(const std::vector<std::string>& lines, long long memoryLimitMB = 1024);

// The findings file text: header, then one line per finding (CR LF ends).
std::string formatFindings(const CheckResult& result);

// The findings path: the job path with its last three characters replaced
// by "ER1"; empty when the file name is shorter than three characters.
std::optional<std::string> findingsPath(const std::string& jobPath);

// The program: args are the arguments after the program name; its console
// lines go to out, a usage error or a failure to err. Returns the exit
// status: 0 after every orderly end, 1 when the findings file cannot be
// written (it is then removed, not left from an earlier check), 2 after a
// usage error (an option other than --help alone, a second argument, a
// folder), which writes no file.
int runIntCheck(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace quelda::intcheck
