// The deck integrity checker: tests the dam part of an input deck record by
// record and field by field and writes coded findings (no message texts; the
// interactive program owns those) to <name>.ERR beside the deck.
//
// Numbers are read and compared in single precision: a threshold such as 0.9
// is the float 0.9f, so a field holding "0.9" falls on the boundary and
// inside the band the check names.
#pragma once

#include <array>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quelda::deckcheck {

enum class Kind { Error = 1, Warning = 2 };

// Input-screen numbers the findings name.
enum Screen {
    kProjectInformation = 1,
    kProjectProperties = 2,
    kDamSurface = 3,
    kStructureTable = 4,
    kHydrograph = 5,
    kPSType = 6,
    kPSConduit = 7,
    kTailwater = 8,
    kAuxSpillways = 9,
    kAuxProfile = 10,
    kAuxRating = 11,
    kHomeScreen = 12,
};

// Codes for decks the dam engine stops on or reads otherwise than they show
// (beyond the checks of the sections themselves).
constexpr int kCodeNoEndrun = 73;            // the records end before ENDRUN
constexpr int kCodeSpillwayNumbers = 74;     // a spillway number above the count of spillway heads, or repeated
constexpr int kCodeHydrographEmpty = 75;     // an HYD record without inflow rows
constexpr int kCodeGivenAgain = 76;          // a section given again with other values
constexpr int kCodeRowOutsideTable = 77;     // a row outside any table: never read
constexpr int kCodeRecordTaken = 78;         // a record read as the end of the table above it
constexpr int kCodeOptionAfter = 79;         // read under other options than the OPTION record gives
constexpr int kCodeEngineStops = 80;         // the engine's reading stops (its reason code as the value,
                                             // 99 when it ends on an error of its own)
// The run's set-up (after a reading without a result code) and the starting
// state of its flood, as the engine makes them.
constexpr int kCodeConduitPastDam = 81;      // internal erosion: conduit station past the crest profile
constexpr int kCodeBelowBaseAndTable = 82;   // lowest water surface below base of dam and structure table
constexpr int kCodeCrestAboveTop = 83;       // start by discharge: no spillway crest below the top of dam
constexpr int kCodeDischargeAboveTop = 84;   // start by discharge: above the top-of-dam discharge
constexpr int kCodePrincipalBelowZero = 85;  // principal spillway crest below the elevation of zero storage
constexpr int kCodeAuxBelowZero = 86;        // auxiliary spillway crest below the elevation of zero storage
constexpr int kCodeTableTooLarge = 87;       // a working stage-storage table too large
constexpr int kCodeNoOutflow = 88;           // the flood cannot raise the pool, nothing flows at the start
constexpr int kCodeMinimumCrest = 89;        // minimum crest below the base of dam (the run goes on)
constexpr int kCodeConduitIgnored = 90;      // CONDUIT without internal erosion: ignored
constexpr int kCodeSetupStops = 91;          // any other stop of the set-up
// Inputs outside the range the engine computes on, which it takes without a
// stop (a result that is not physical) or drops.
constexpr int kCodeSlopeBlank = 92;          // downstream slope blank or 0: a vertical face that breaches at once
constexpr int kCodeConduitBeforeDam = 93;    // internal erosion: conduit station before the crest profile
constexpr int kCodeInternalStepDropped = 94; // INTERNAL step 0 or below (0.1 used) or below 0.01 (0.01 used)
constexpr int kCodeInternalStepTooLarge = 95;// INTERNAL step above the structure table's height
constexpr int kCodeHydStepWord = 96;         // HYD column 42 neither V, C nor blank: read as a constant step
constexpr int kCodeStartWord = 97;           // STROUTE columns 31-40 neither ELEV, DISCH nor blank: a discharge
constexpr int kCodeAuxTableEmpty = 98;       // ASSURFACE or ASRATING without rows

// Every code the checker writes, ascending; the interactive program holds a
// text for each.
inline constexpr std::array<int, 82> kFindingCodes = {
    1,  2,  4,  6,  7,  8,  9,  10, 16, 17, 18, 19, 20, 21, 22, 23, 25, 27, 30, 31, 32, 33,
    34, 35, 37, 38, 39, 40, 41, 42, 43, 44, 45, 46, 47, 48, 49, 50, 51, 52, 53, 54, 55, 56,
    57, 58, 59, 63, 64, 65, 66, 67, 69, 70, 71, 72,
    kCodeNoEndrun, kCodeSpillwayNumbers, kCodeHydrographEmpty, kCodeGivenAgain, kCodeRowOutsideTable,
    kCodeRecordTaken, kCodeOptionAfter, kCodeEngineStops, kCodeConduitPastDam, kCodeBelowBaseAndTable,
    kCodeCrestAboveTop, kCodeDischargeAboveTop, kCodePrincipalBelowZero, kCodeAuxBelowZero, kCodeTableTooLarge,
    kCodeNoOutflow, kCodeMinimumCrest, kCodeConduitIgnored, kCodeSetupStops, kCodeSlopeBlank,
    kCodeConduitBeforeDam, kCodeInternalStepDropped, kCodeInternalStepTooLarge, kCodeHydStepWord, kCodeStartWord,
    kCodeAuxTableEmpty,
};

struct Finding {
    Kind kind = Kind::Error;
    int code = 0;          // always positive; the kind carries error/warning
    int screen = 0;
    int tab = 0;
    int field = 0;         // the 10-column field the check concerns
    int record = 0;        // 1-based record the check ran on; 0 for cross-checks
    std::array<float, 3> values{0.0f, 0.0f, 0.0f};
};

struct CheckOutcome {
    std::vector<std::string> records;   // the 80-column record image
    std::vector<Finding> findings;      // in the order recorded
    int errors = 0;
    int warnings = 0;
    // Screens of the required sections found missing, in reporting order;
    // when not empty the findings file takes its missing-section form.
    std::vector<int> missingScreens;
};

// A number read from columns first..last (1-based) of a record: digits build
// the value, "." (re)starts the fraction, "+"/"-" anywhere set the sign and
// everything else is skipped. Every step is rounded to single precision.
float xget(std::string_view record, int first, int last);

// The record image of a deck: records up to and including the first whose
// columns 1-5 read exactly "ENDRU", or to the end of the stream when there
// is none; each cut or blank-padded to 80 columns.
std::vector<std::string> readRecordImage(std::istream& in);

// The record pass and the final cross-checks over a record image.
CheckOutcome checkRecords(std::vector<std::string> records);

// Number of values a finding line carries for a code (0 to 3).
int valuesWritten(int code);

// The findings file's text (lines ended by CR LF).
std::string formatFindings(const CheckOutcome& outcome);

// The findings-file path of a deck: the deck's file name up to and including
// its last "." followed by "ERR", in the deck's folder. Empty when the file
// name holds no ".".
std::optional<std::string> findingsFileName(const std::string& deckPath);

// The whole program: args are the command-line arguments after the program
// name. Returns the exit status: 0 after every orderly end (a deck that
// cannot be opened included: the console says so and no findings file is
// touched), 1 when the findings file cannot be written (it is then removed,
// not left from an earlier check), 2 for more than one argument (nothing is
// written).
int runChecker(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace quelda::deckcheck
