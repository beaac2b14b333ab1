// Reading the input deck: record primitives, the pre-scan that sizes the
// tables and the reading pass that fills them, echoes the deck and checks it.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engines/dam/principal_spillway.h"
#include "engines/dam/setup.h"
#include "engines/dam/state.h"

namespace quelda::dam {

// Result codes beyond the reader's own 1..19 and -1: the deck ends before an
// ENDRUN record; an auxiliary spillway number outside the spillways counted.
constexpr int kCodeNoEndrun = 20;
constexpr int kCodeSpillwayNumber = 21;
// The stress law divides by the total unit weight: 0 is refused.
constexpr int kCodeUnitWeight = 22;
// A HYD record without inflow rows although the hydrograph scan found flow
// (in an earlier HYD record, or in the record that ends the empty table):
// there is no inflow series to read.
constexpr int kCodeHydrograph = 23;
// The template tables are sized by the pre-scan for the last OPTION record,
// and a TEMPLATE record is read under the OPTION record in force where it
// stands: the two must agree on DETAILED.
constexpr int kCodeTemplateOption = 24;
// Two spillway tables with one number leave another number of the counted
// spillways without a table.
constexpr int kCodeSpillwayTwice = 25;
// A spillway given by its surface profile needs profile points: its crest
// and its flow at any pool come from them.
constexpr int kCodeNoProfilePoints = 26;
// A downstream slope of 0 or below (blank, or a sign typed by mistake) is a
// vertical or overhanging face: the cross-sections and the breach computed
// from it are not a dam's (a breach "initiated" at the start of routing).
constexpr int kCodeDownstreamSlope = 28;
// A flood routed by a time step of 0 or below never advances (every row at
// time 0) or runs back in time.
constexpr int kCodeRoutingStep = 29;
// Not a code of the reader: a computation came to an index outside a table
// of the deck's values (a backstop for what no check of the reader catches).
constexpr int kCodeOutsideTable = 27;

// Left-justifies and upper-cases columns 1-10 of `rec` in place and returns
// the index of its record word (engine::kDamRecordWords), 0 when none.
int Control(std::string& rec);
// Fixed-field number: digits, point and signs only, no exponent.
double Xget(std::string_view rec, int first, int last);
void UpperCase(std::string& rec, int first, int last);
bool AllBlank(std::string_view text, int count);
// Decimal digit of report times from the step as typed (columns 21-30 of HYD).
char SetDP(std::string_view field, double dt, int n);

// How the reading pass took each record of a deck (Deck::taken).
enum Taken : char {
    kNotReached = 0,
    kHandled = 'H',    // handled by its control word
    kPassedOver = 'B', // blank columns 1-10: passed over
    kReadAsRow = 'R',  // read by the section before it as one of its rows
    kEndedTable = 'E', // ended the table before it and was not handled
};

// The deck as a sequence of 80-column records (line ends stripped).
class Deck {
public:
    Deck() = default;
    explicit Deck(std::vector<std::string> lines);
    static Deck fromText(std::string_view text);
    // Next record into `rec`; false at the end of the file.
    bool next(std::string& rec);
    void back() { if (pos_ > 0) --pos_; }
    // Back to the first record; how the records were taken starts again.
    void rewind() {
        pos_ = 0;
        taken_.assign(recs_.size(), kNotReached);
    }
    // How the reading since the last rewind took each record (a Taken);
    // next() marks a record read as a row, `take` re-marks the last one read.
    const std::vector<char>& taken() const { return taken_; }
    // The records as read (80 columns each), in deck order.
    const std::vector<std::string>& records() const { return recs_; }
    void take(Taken how) {
        if (pos_ > 0) taken_[pos_ - 1] = how;
    }

private:
    std::vector<std::string> recs_;
    std::vector<char> taken_;
    std::size_t pos_ = 0;
};

// First pass: counts, options, table sizes and allocation. Returns the
// result code (0, 6, or kCodeNoEndrun).
int Set_Max(DamState& s, Deck& deck);
// Second pass: banner, echo, handlers and final checks. Returns the result
// code; `linecount` as handed over by the run driver (-100).
int Load_Data(DamState& s, Deck& deck, int& linecount);

// The reading rules the deck checker shares with the reading passes.
// A table runs from the record after its head to the first record whose
// columns 1-10 are not blank (an ENDTABLE, or any other word); that record
// ends it. Outside a table a record with blank columns 1-10 is passed over.
bool EndsTable(std::string_view rec);
// An ENDRUN record: columns 1-5 read exactly "ENDRU".
bool IsEndrun(std::string_view rec);
// The options of an OPTION record as the reading passes decide them: the
// upstream option 1 COEFF, 2 SIMPLE, 3 DETAILED, 4 none of them (searched in
// columns 11-20), the downstream option 1 EARTH, 2 RIPRAP, 3 BARESOIL, 4 none
// (columns 21-30), and the no-principal-spillway word (columns 31-40).
int UpOption(std::string_view rec);
int DownOption(std::string_view rec);
bool NoPrincipalSpillway(std::string_view rec);
// A HYD record whose rows give their own times: column 42 holds an upper-case
// "V" (anything else, a lower-case "v" included, is a constant step).
bool VariableStep(std::string_view hydRecord);
// A STROUTE record that starts routing at a discharge: column 31, upper-cased,
// is neither blank nor "E" (so "DISCH", and any other word, is a discharge).
bool StartsByDischarge(std::string_view strouteRecord);
// Both reading passes over a deck, with no report written: the result code
// the run would stop with (0 when it goes on to compute), how the reading
// pass took each record, and the hood inlet's data as the run rates them
// when its principal spillway is a hood inlet (a PSpHOOD record with
// something in columns 11-80, the spillway neither left out nor given by
// the structure table).
struct DeckReading {
    int code = 0;
    std::vector<char> taken;
    std::optional<HoodData> hood;
    bool startsByDischarge = false;   // STROUTE gives a discharge to start routing at
    bool internalErosion = false;     // read as an internal-erosion run (a CONDUIT record is read only then)
    // The first routing step (hours) of a flood whose times follow from the
    // time step (a constant step, or no inflow rows), as the reading leaves
    // it; nullopt when the rows give their own times.
    std::optional<double> routingStep;
    // What the run's set-up makes of the deck (ReadDeckAndSetup, a deck
    // read without a result code only).
    std::optional<SetupCheck> setup;
};
DeckReading ReadDeck(const std::vector<std::string>& lines);
// The same, then the run's set-up and the starting state of its flood, as
// a run makes them, without routing (CheckSetup).
DeckReading ReadDeckAndSetup(const std::vector<std::string>& lines);

// The fixed clock for tests: "MM/DD/YYYY HH:MM:SS" in QUELDA_SIM_CLOCK.
void readClock(std::string& date10, std::string& time8);

}  // namespace quelda::dam
