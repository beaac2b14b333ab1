#include "engines/deckcheck/deckcheck.h"

#include "engines/common/editfmt.h"
#include "engines/common/line_ends.h"
#include "engines/common/record.h"
#include "engines/common/console_args.h"
#include "engines/common/own_outputs.h"
#include "engines/dam/reader.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <istream>
#include <iterator>
#include <ostream>

namespace quelda::deckcheck {

namespace {

// The value of code 80 when the engine's reading ends on an error of its own
// rather than a reason code.
constexpr int kEngineFails = 99;

constexpr float kUnsetLow = -1.0e20f;   // previous-row value, running maximum
constexpr float kUnsetHigh = 1.0e20f;   // running minimum

// Control words, numbered as the dam engine's table (blank columns 1-10 and
// ENDRUN, which the engine takes apart from its table, last).
enum Word {
    kUnknown = 0,
    kQuelda = 1, kStructure, kHyd, kAsSurface, kStRoute, kAsRating, kStar, kComment, kInternal,
    kOutput, kUpstream, kDamCrest, kDwnstream, kCrestPrfl, kOption, kTemplate, kEndTable,
    kPspInlet, kPspData, kPspCoeffs, kPspHood, kWordTailwater, kIeModel, kHcModel, kConduit,
    kBlank, kEndRun,
};


constexpr std::array<std::string_view, 5> kProgramDates = {
    "01/01/2004", "01/01/2009", "05/15/2020", "09/15/2020", "10/06/2022",
};

std::string upperCase(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return out;
}

std::string_view cols(std::string_view rec, int a, int b) {
    if (a < 1) a = 1;
    if (b > static_cast<int>(rec.size())) b = static_cast<int>(rec.size());
    if (a > b) return {};
    return rec.substr(static_cast<std::size_t>(a - 1), static_cast<std::size_t>(b - a + 1));
}

char col(std::string_view rec, int a) {
    return (a >= 1 && a <= static_cast<int>(rec.size())) ? rec[static_cast<std::size_t>(a - 1)] : ' ';
}

bool allBlank(std::string_view s) {
    return std::all_of(s.begin(), s.end(), [](char c) { return c == ' '; });
}

// The non-blank characters of a column range, packed to the left of a
// target of the given length.
std::string leftPack(std::string_view rec, int a, int b, std::size_t len) {
    std::string out;
    for (char c : cols(rec, a, b)) {
        if (out.size() >= len) break;
        if (c != ' ') out += c;
    }
    out.resize(len, ' ');
    return out;
}

// The word of a record as the dam engine finds it (its Control moves the
// leading blanks of columns 1-10 behind the word and looks the first five
// columns up); blank columns 1-10 are the blank word.
int controlWord(std::string& rec) {
    if (!quelda::dam::EndsTable(rec)) return kBlank;
    int key = quelda::dam::Control(rec);
    if (key == 0) return kUnknown;
    return quelda::dam::IsEndrun(rec) ? kEndRun : key;
}

// The words that head a table.
bool headsTable(int word) {
    return word == kStructure || word == kHyd || word == kAsSurface || word == kAsRating || word == kCrestPrfl ||
           word == kTemplate || word == kWordTailwater;
}

bool startsExactly(std::string_view rec, std::string_view word) {
    return rec.substr(0, word.size()) == word;
}

float truncPart(float v) { return std::trunc(v); }

// Values of one record, kept for the final cross-checks.
template <std::size_t N>
using Kept = std::optional<std::array<float, N>>;

class Checker {
public:
    explicit Checker(std::vector<std::string> records) {
        out_.records = std::move(records);
        // The engine's own reading passes over the same records: where they
        // stop, and how they take each record.
        try {
            reading_ = quelda::dam::ReadDeckAndSetup(out_.records);
        } catch (const std::exception&) {
            // The engine ends on an error of its own (a table index outside
            // its tables, memory): it computes nothing.
            reading_ = {};
            reading_.code = kEngineFails;
        }
    }
    CheckOutcome run();

private:
    const std::string& rec(int i) const { return out_.records[static_cast<std::size_t>(i - 1)]; }
    int n() const { return static_cast<int>(out_.records.size()); }

    void set(int record, int field, int screen, int tab, Kind kind, int code, float v1 = 0.0f,
             float v2 = 0.0f, float v3 = 0.0f) {
        Finding f;
        f.kind = kind;
        f.code = code;
        f.screen = screen;
        f.tab = tab;
        f.field = field;
        f.record = record;
        f.values = {v1, v2, v3};
        out_.findings.push_back(f);
        if (kind == Kind::Error)
            ++out_.errors;
        else
            ++out_.warnings;
    }

    // The data records of the table headed by record i: i+1 .. end-1. The
    // table ends where the dam engine ends it: at the first record whose
    // columns 1-10 are not blank, be it ENDTABLE, any other word or a row
    // with something in columns 1-10; a table left open runs to the last
    // record.
    int tableEnd(int i) const {
        for (int j = i + 1; j <= n(); ++j)
            if (quelda::dam::EndsTable(rec(j))) return j;
        return n() + 1;
    }
    // The index the pass resumes after: the record that ends the table is
    // looked at next.
    int resumeAfter(int end) const { return std::min(end - 1, n()); }
    // How the engine's reading pass took record i (a quelda::dam::Taken).
    char taken(int i) const {
        auto k = static_cast<std::size_t>(i - 1);
        return k < reading_.taken.size() ? reading_.taken[k] : static_cast<char>(quelda::dam::kNotReached);
    }
    bool takenBySectionBefore(int i, int word);
    // The record the end-of-table findings are raised on: the last data
    // record, or the head of an empty table.
    int endRecord(int i, int end) const { return std::max(i, std::min(end - 1, n())); }
    static int screenOf(int word);
    void sectionGivenAgain(int i, int word);
    void optionOrder();
    void presentAfter(int stop);
    void spillwayNumbers();
    void engineStops();
    void setupStops();

    void quelda(int i, const std::string& up);
    int structure(int i);
    int hyd(int i, const std::string& up);
    int asSurface(int i, const std::string& up);
    void stRoute(int i, const std::string& up);
    void internal(int i);
    void conduit();
    void hydStep();
    int asRating(int i, const std::string& up);
    void dwnstream(int i);
    int crestPrfl(int i);
    void option(int i, const std::string& up);
    int templateTable(int i);
    int tailwater(int i);
    void zeroStorageCheck(int record);

    bool finalChecks();
    void principalSpillway();
    void hood();
    void hoodRating();
    void drawdown();

    template <std::size_t N>
    std::array<float, N> tenColumnValues(int i) const {
        std::array<float, N> v{};
        for (std::size_t k = 0; k < N; ++k) {
            int a = 11 + 10 * static_cast<int>(k);
            v[k] = xget(rec(i), a, a + 9);
        }
        return v;
    }

    CheckOutcome out_;
    quelda::dam::DeckReading reading_;
    std::array<bool, 28> seen_{};
    int word_ = kUnknown;   // the word of the record being dispatched
    // Where the deck shows a table: just behind one the engine ended, and
    // from a table head to the next ENDTABLE.
    bool afterTable_ = false, shownOpen_ = false;

    // What the engine reads otherwise than the deck shows: each section's
    // text as first given; the options in effect when an option-dependent
    // record is read; the spillway number of each spillway head.
    std::array<std::optional<std::string>, 28> firstText_{};
    struct OptionUse {
        int record, word, up, down;
    };
    std::vector<OptionUse> optionUses_;
    int downOption_ = 0;
    struct SpillwayHead {
        int record, word, number;
    };
    std::vector<SpillwayHead> spillwayHeads_;
    bool endrunMet_ = false, stoppedOnUnknown_ = false;
    std::array<bool, 28> readLater_{};   // words the engine reads after an unknown word

    // Values the sections keep for the final cross-checks; unset ones skip
    // the checks that need them.
    std::optional<int> upstreamOption_;   // 1 COEFF, 2 SIMPLE, 3 DETAILED, 4 other
    bool earth_ = false, riprap_ = false;
    bool noPS_ = false;
    bool breach_ = false, drawdown_ = false, internal_ = false;
    bool optionExemptsModel_ = false;
    float drawdownElevation_ = 0.0f, drawdownPercent_ = 0.0f;
    std::optional<float> hydStep_;
    bool hydVariable_ = false;   // the HYD rows give their own times
    float valleyFloor_ = kUnsetLow;
    std::optional<float> startRouting_;
    std::optional<float> structFirst_, structLast_, structLastQ_, zeroStorage_;
    float crestLow_ = kUnsetHigh, crestHigh_ = kUnsetLow;
    int templateRecords_ = 0;
    std::optional<float> firstTailwater_;
    std::array<float, 4> spillwayCrest_{kUnsetLow, kUnsetLow, kUnsetLow, kUnsetLow};
    int highestSpillway_ = 0;
    int lastSurfaceSpillway_ = 0;
    std::optional<float> ratingFirst_, ratingLast_;
    Kept<2> upstream_;
    Kept<3> damCrest_;
    Kept<6> inlet_;
    Kept<7> conduit_;
    std::string typeCode_;
    bool typeCodeSet_ = false;
    Kept<6> coeffs_;
    Kept<6> hood_;
    char hoodType_ = ' ';
    Kept<6> model_;
    Kept<4> ieConduit_;                 // CONDUIT: width, height, invert, station
    std::optional<float> internalStep_;  // INTERNAL: the storage step the engine uses
    bool hasDwnstream_ = false, hasCrestPrfl_ = false, hasStRoute_ = false;
    bool hasStructure_ = false, hydRows_ = false;
    bool structureRead_ = false, routingRead_ = false, tailwaterRead_ = false;
};

CheckOutcome Checker::run() {
    bool orphan = false;
    for (int i = 1; i <= n(); ++i) {
        std::string up = upperCase(rec(i));
        int word = controlWord(up);
        if (takenBySectionBefore(i, word)) continue;
        if (word == kUnknown) {
            set(i, 1, kHomeScreen, 0, Kind::Error, 1);
            stoppedOnUnknown_ = true;
            presentAfter(i);
            break;
        }
        seen_[static_cast<std::size_t>(word)] = true;
        if (word == kEndRun) {
            endrunMet_ = true;
            break;
        }
        // A row outside any table, where the deck shows it in one (behind
        // the record that ended the table early, or after a table head with
        // no ENDTABLE since): the engine passes over it.
        bool row = word == kBlank && !allBlank(cols(rec(i), 11, 80)) && (afterTable_ || shownOpen_);
        if (row && !orphan) set(i, 1, kHomeScreen, 0, Kind::Error, kCodeRowOutsideTable);
        orphan = row;
        if (word == kEndTable) shownOpen_ = false;
        if (word != kEndTable && word != kStar && word != kComment && word != kBlank) afterTable_ = false;
        if (headsTable(word)) afterTable_ = shownOpen_ = true;
        word_ = word;
        sectionGivenAgain(i, word);
        switch (word) {
        case kQuelda: quelda(i, up); break;
        case kStructure: i = structure(i); break;
        case kHyd: i = hyd(i, up); break;
        case kAsSurface: i = asSurface(i, up); break;
        case kStRoute: stRoute(i, up); break;
        case kAsRating: i = asRating(i, up); break;
        case kUpstream: upstream_ = tenColumnValues<2>(i); break;
        case kDamCrest:
            damCrest_ = tenColumnValues<3>(i);
            optionUses_.push_back({i, word, upstreamOption_.value_or(0), downOption_});
            break;
        case kDwnstream:
            optionUses_.push_back({i, word, upstreamOption_.value_or(0), downOption_});
            dwnstream(i);
            break;
        case kCrestPrfl: i = crestPrfl(i); break;
        case kOption: option(i, up); break;
        case kTemplate:
            optionUses_.push_back({i, word, upstreamOption_.value_or(0), downOption_});
            i = templateTable(i);
            break;
        case kPspInlet: inlet_ = tenColumnValues<6>(i); break;
        case kPspData: {
            const std::string& r = rec(i);
            conduit_ = std::array<float, 7>{xget(r, 11, 15), xget(r, 16, 20), xget(r, 21, 30),
                                            xget(r, 31, 40), xget(r, 41, 50), xget(r, 51, 60),
                                            xget(r, 61, 70)};
            typeCode_ = leftPack(up, 71, 80, 2);
            typeCodeSet_ = true;
            break;
        }
        case kPspCoeffs: coeffs_ = tenColumnValues<6>(i); break;
        case kPspHood:
            hood_ = tenColumnValues<6>(i);
            hoodType_ = leftPack(up, 71, 80, 1)[0];
            break;
        case kWordTailwater: i = tailwater(i); break;
        case kIeModel:
        case kHcModel:
            model_ = tenColumnValues<6>(i);
            break;
        case kConduit:
            // Read only in an internal-erosion run; the engine warns and
            // leaves it out otherwise.
            if (reading_.code == 0 && !reading_.internalErosion && taken(i) == quelda::dam::kHandled)
                set(i, 1, kProjectProperties, 0, Kind::Warning, kCodeConduitIgnored);
            ieConduit_ = tenColumnValues<4>(i);
            break;
        case kInternal: internal(i); break;
        default: break;   // comments, OUTPUT, stray ENDTABLE, blank
        }
    }
    // The deck as the engine reads it: the end of its records, the options
    // in effect when the records that depend on them are read, the spillway
    // numbers against the spillways counted.
    if (!endrunMet_ && !stoppedOnUnknown_) set(n(), 1, kHomeScreen, 0, Kind::Error, kCodeNoEndrun);
    optionOrder();
    spillwayNumbers();
    if (!finalChecks()) {
        engineStops();
        setupStops();
    }
    return out_;
}

// The checks end at an unknown word; the engine reads on. The required
// sections it reads after that word are not reported missing.
void Checker::presentAfter(int stop) {
    for (int i = stop + 1; i <= n(); ++i) {
        std::string up = upperCase(rec(i));
        int word = controlWord(up);
        if (word == kEndRun) break;
        if (word >= 0 && word < static_cast<int>(readLater_.size())) readLater_[static_cast<std::size_t>(word)] = true;
        if (headsTable(word)) i = tableEnd(i) - 1;
    }
}

// A record that the engine's reading takes with the table before it (as the
// record that ends it, or as one of its rows) is not handled by its word;
// that loses it unless it is an ENDTABLE, a comment or (ending a table) an
// ENDRUN that still ends the reading, with nothing read as a row.
bool Checker::takenBySectionBefore(int i, int word) {
    using quelda::dam::kEndedTable;
    using quelda::dam::kReadAsRow;
    char how = taken(i);
    if (word == kBlank || (how != kEndedTable && how != kReadAsRow)) return false;
    bool quiet = word == kEndTable || word == kStar || word == kComment;
    bool harmless = how == kEndedTable ? quiet || word == kEndRun : quiet && allBlank(cols(rec(i), 11, 80));
    if (!harmless) set(i, 1, screenOf(word_), 0, Kind::Error, kCodeRecordTaken);
    if (word == kEndTable) shownOpen_ = false;
    if (word == kEndRun) endrunMet_ = true;
    return word != kEndRun;
}

int Checker::screenOf(int word) {
    switch (word) {
    case kQuelda: return kHomeScreen;
    case kStructure: case kStRoute: return kStructureTable;
    case kHyd: return kHydrograph;
    case kAsSurface: return kAuxSpillways;
    case kAsRating: return kAuxRating;
    case kOption: return kProjectInformation;
    case kUpstream: case kDamCrest: case kDwnstream: case kCrestPrfl: case kTemplate: return kDamSurface;
    case kPspInlet: case kPspData: case kPspCoeffs: case kPspHood: return kPSConduit;
    case kWordTailwater: return kTailwater;
    case kIeModel: case kHcModel: case kConduit: case kInternal: return kProjectProperties;
    default: return kHomeScreen;
    }
}

// A section the engine keeps the last of, given again with other values:
// the engine reads the later one (and a table of another length can shift
// its reading of the tables in between).
void Checker::sectionGivenAgain(int i, int word) {
    switch (word) {
    case kStructure: case kHyd: case kStRoute: case kUpstream: case kDamCrest: case kDwnstream:
    case kCrestPrfl: case kOption: case kTemplate: case kPspInlet: case kPspData: case kPspCoeffs:
    case kPspHood: case kWordTailwater: case kIeModel: case kHcModel: case kConduit: case kInternal:
        break;
    default: return;
    }
    std::string text = rec(i);
    if (headsTable(word))
        for (int j = i + 1; j <= n() && !quelda::dam::EndsTable(rec(j)); ++j) text += rec(j);
    auto& first = firstText_[static_cast<std::size_t>(word)];
    if (!first)
        first = text;
    else if (*first != text)
        set(i, 1, screenOf(word), 0, Kind::Error, kCodeGivenAgain);
}

// Records whose reading depends on the options, read while other options
// are in effect than the deck's OPTION record gives: the engine reads them
// by the options in effect (none before the first OPTION).
void Checker::optionOrder() {
    if (!upstreamOption_) return;
    int up = *upstreamOption_, down = downOption_;
    for (const OptionUse& u : optionUses_) {
        bool differs = false;
        if (u.word == kDwnstream) differs = (u.up == 3) != (up == 3) || u.down != down;
        if (u.word == kDamCrest) differs = (u.up == 1) != (up == 1);
        if (u.word == kTemplate) differs = (u.up == 3) != (up == 3);
        if (differs) set(u.record, 1, kProjectInformation, 0, Kind::Error, kCodeOptionAfter);
    }
}

// The engine counts the spillway head records and takes each number as a
// place among them: a number above that count stops it, a number given
// twice leaves a place empty.
void Checker::spillwayNumbers() {
    int count = static_cast<int>(spillwayHeads_.size());
    std::array<bool, 4> taken{};
    for (const SpillwayHead& h : spillwayHeads_) {
        if (h.number < 1 || h.number > 3) continue;   // code 33 already
        auto k = static_cast<std::size_t>(h.number);
        if (h.number > count || taken[k]) set(h.record, 1, screenOf(h.word), 0, Kind::Error, kCodeSpillwayNumbers);
        taken[k] = true;
    }
}

// Where no check of the checker's own has found an error, a deck the
// engine's own reading passes stop on is an error.
void Checker::engineStops() {
    int code = reading_.code;
    if (out_.errors > 0 || code == 0) return;
    if (code == quelda::dam::kCodeHydrograph)
        set(0, 1, kHydrograph, 0, Kind::Error, kCodeHydrographEmpty);
    else if (code == quelda::dam::kCodeSpillwayNumber)
        set(0, 1, kAuxSpillways, 0, Kind::Error, kCodeSpillwayNumbers);
    else if (code == quelda::dam::kCodeNoEndrun)
        set(0, 1, kHomeScreen, 0, Kind::Error, kCodeNoEndrun);
    else
        set(0, 1, kHomeScreen, 0, Kind::Error, kCodeEngineStops, static_cast<float>(code));
}

// The run's set-up after a reading without a result code, where no check
// of the checker's own has found an error: each stop it makes before
// routing is an error, the minimum-crest line it writes and goes on after a
// warning. The area-or-volume stop is code 40, the structure table's own
// check of the same row.
void Checker::setupStops() {
    if (out_.errors > 0 || reading_.code != 0 || !reading_.setup) return;
    using quelda::dam::SetupStop;
    const quelda::dam::SetupCheck& c = *reading_.setup;
    auto f = [](double v) { return static_cast<float>(v); };
    if (c.minimumCrestBelowBase)
        set(0, 1, kStructureTable, 0, Kind::Warning, kCodeMinimumCrest, f(c.minimumCrest[0]), f(c.minimumCrest[1]));
    if (c.conduitBeforeDam)
        set(0, 4, kProjectProperties, 0, Kind::Error, kCodeConduitBeforeDam, f(c.conduitStations[0]),
            f(c.conduitStations[1]));
    const auto& v = c.values;
    switch (c.stop) {
    case SetupStop::None: break;
    case SetupStop::NoAreaOrVolume: set(0, 1, kStructureTable, 0, Kind::Error, 40); break;
    case SetupStop::LowestCrestAboveTop:
        set(0, 1, kStructureTable, 0, Kind::Error, kCodeCrestAboveTop, f(v[0]), f(v[1]));
        break;
    case SetupStop::DischargeAboveTop:
        set(0, 1, kStructureTable, 0, Kind::Error, kCodeDischargeAboveTop, f(v[0]), f(v[1]));
        break;
    case SetupStop::BelowBaseAndTable:
        set(0, 1, kStructureTable, 0, Kind::Error, kCodeBelowBaseAndTable, f(v[0]), f(v[1]), f(v[2]));
        break;
    case SetupStop::TableTooLarge: set(0, 1, kStructureTable, 0, Kind::Error, kCodeTableTooLarge); break;
    case SetupStop::PrincipalCrestLow:
        set(0, 3, kPSConduit, 1, Kind::Error, kCodePrincipalBelowZero, f(v[0]), f(v[1]));
        break;
    case SetupStop::AuxCrestLow:
        set(0, 1, kAuxSpillways, 0, Kind::Error, kCodeAuxBelowZero, f(v[0]), f(v[1]));
        break;
    case SetupStop::ConduitPastDam:
        set(0, 4, kProjectProperties, 0, Kind::Error, kCodeConduitPastDam, f(v[0]), f(v[1]));
        break;
    case SetupStop::NoOutflow:
        set(0, 1, kHydrograph, 0, Kind::Error, kCodeNoOutflow, f(v[0]), f(v[1]), f(v[2]));
        break;
    case SetupStop::Other: set(0, 1, kHomeScreen, 0, Kind::Error, kCodeSetupStops); break;
    }
}

void Checker::quelda(int i, const std::string& up) {
    if (i != 1) set(i, 1, kHomeScreen, 0, Kind::Warning, 65);
    std::string_view date = cols(up, 11, 20);
    if (std::find(kProgramDates.begin(), kProgramDates.end(), date) == kProgramDates.end())
        set(i, 1, kHomeScreen, 0, Kind::Error, 2);
}

int Checker::structure(int i) {
    structureRead_ = true;
    hasStructure_ = true;
    int end = tableEnd(i);
    std::array<float, 4> prev{kUnsetLow, kUnsetLow, kUnsetLow, kUnsetLow};
    int rows = 0;
    // The run's set-up stops when the last row has neither area nor volume.
    bool volumeOrArea = false;
    std::array<float, 4> first{}, second{}, last{};
    for (int j = i + 1; j < end; ++j) {
        const std::string& r = rec(j);
        std::array<float, 4> v{xget(r, 21, 30), xget(r, 31, 40), xget(r, 41, 50), xget(r, 51, 60)};
        for (float x : v)
            if (x < 0.0f) set(j, 1, kStructureTable, 0, Kind::Error, 39, x);
        for (int k : {0, 1, 3}) {
            auto kk = static_cast<std::size_t>(k);
            if (prev[kk] != kUnsetLow && prev[kk] > v[kk])
                set(j, k + 1, kStructureTable, 0, Kind::Error, 23, v[kk], prev[kk]);
        }
        prev = v;
        ++rows;
        if (rows == 1) first = v;
        if (rows == 2) second = v;
        last = v;
        volumeOrArea = v[2] != 0.0f || v[3] != 0.0f;
    }
    int at = endRecord(i, end);
    if (rows < 2) set(at, 1, kStructureTable, 0, Kind::Error, 38);
    if (!volumeOrArea) set(at, 1, kStructureTable, 0, Kind::Error, 40);
    if (rows >= 1) {
        structFirst_ = first[0];
        structLast_ = last[0];
        structLastQ_ = last[1];
        if (first[1] != 0.0f && last[1] != 0.0f) set(at, 2, kStructureTable, 0, Kind::Error, 34);
        if (first[2] == 0.0f)
            zeroStorage_ = first[0];
        else if (rows >= 2 && second[2] != first[2])
            zeroStorage_ = first[0] - (second[0] - first[0]) * first[2] / (second[2] - first[2]);
        else
            zeroStorage_.reset();   // no straight line to extend: nothing to compare
    } else {
        structFirst_.reset();
        structLast_.reset();
        structLastQ_.reset();
        zeroStorage_.reset();
    }
    zeroStorageCheck(at);
    return resumeAfter(end);
}

int Checker::hyd(int i, const std::string& up) {
    hydStep_ = xget(rec(i), 21, 30);
    // Variable or constant by the engine's own rule (an upper-case V only);
    // another character reads as a constant step, whatever the rows show.
    hydVariable_ = quelda::dam::VariableStep(rec(i));
    char kind = col(up, 42);
    if (kind != ' ' && kind != 'C' && !hydVariable_) set(i, 4, kHydrograph, 0, Kind::Error, kCodeHydStepWord);
    int end = tableEnd(i);
    if (end > i + 1) hydRows_ = true;
    if (hydVariable_) {
        float prev = kUnsetLow;
        for (int j = i + 1; j < end; ++j) {
            float t = xget(rec(j), 11, 20);
            if (prev != kUnsetLow && prev > t) set(j, 1, kHydrograph, 0, Kind::Error, 23, t, prev);
            prev = t;
        }
    }
    return resumeAfter(end);
}

int Checker::asSurface(int i, const std::string& up) {
    const std::string& r = rec(i);
    int num = static_cast<int>(truncPart(xget(r, 11, 11)));
    bool valid = num >= 1 && num <= 3;
    spillwayHeads_.push_back({i, kAsSurface, num});
    if (!valid) {
        set(i, 1, kAuxSpillways, 0, Kind::Error, 33);
    } else {
        highestSpillway_ = std::max(highestSpillway_, num);
        lastSurfaceSpillway_ = num;
    }
    float width = xget(r, 21, 30);
    float slope = xget(r, 31, 39);
    int type = static_cast<int>(truncPart(xget(up, 40, 40)));
    if (width <= 0.0f || slope <= 0.0f) set(i, 1, kAuxSpillways, 0, Kind::Error, 17);
    if (type == 2) {
        if (xget(r, 41, 50) <= 0.0f) set(i, 1, kAuxSpillways, 0, Kind::Error, 71);
        if (xget(r, 51, 60) <= 0.0f) set(i, 1, kAuxSpillways, 0, Kind::Error, 72);
    }
    int end = tableEnd(i);
    float prev = kUnsetLow;
    for (int j = i + 1; j < end; ++j) {
        float station = xget(rec(j), 11, 20);
        float elev = xget(rec(j), 21, 30);
        if (prev != kUnsetLow && prev > station)
            set(j, 1, kAuxProfile, 0, Kind::Error, 23, station, prev);
        prev = station;
        // The profile's flow depths come from the retardance index: the
        // engine's normal-depth search has no answer below 0.
        float index = xget(rec(j), 31, 40);
        if (index < 0.0f) set(j, 3, kAuxProfile, 0, Kind::Error, 19, index, 0.0f);
        if (valid) {
            float& crest = spillwayCrest_[static_cast<std::size_t>(num)];
            crest = std::max(crest, elev);
        }
    }
    // A profile without rows has no crest to compare (nor flows to compute).
    if (end == i + 1)
        set(i, 1, kAuxProfile, 0, Kind::Error, kCodeAuxTableEmpty);
    else if (valid) {
        float crest = spillwayCrest_[static_cast<std::size_t>(num)];
        if (valleyFloor_ > crest) set(endRecord(i, end), 1, kAuxProfile, 0, Kind::Error, 4, crest, valleyFloor_);
    }
    return resumeAfter(end);
}

void Checker::stRoute(int i, const std::string& up) {
    hasStRoute_ = true;
    routingRead_ = true;
    float start = xget(rec(i), 11, 20);
    startRouting_ = start;
    valleyFloor_ = xget(rec(i), 21, 30);
    // The start word by the engine's rule: blank or E an elevation, any other
    // a discharge, which only DISCH says.
    const bool discharge = quelda::dam::StartsByDischarge(rec(i));
    if (discharge && col(up, 31) != 'D') set(i, 3, kStructureTable, 0, Kind::Error, kCodeStartWord);
    if (valleyFloor_ > start && !discharge)
        set(i, 1, kStructureTable, 0, Kind::Error, 31, start, valleyFloor_);
    zeroStorageCheck(i);
}

int Checker::asRating(int i, const std::string& /*up*/) {
    const std::string& r = rec(i);
    int num = static_cast<int>(truncPart(xget(r, 11, 11)));
    bool valid = num >= 1 && num <= 3;
    spillwayHeads_.push_back({i, kAsRating, num});
    if (!valid)
        set(i, 1, kAuxRating, 0, Kind::Error, 33);
    else
        highestSpillway_ = std::max(highestSpillway_, num);
    if (valid) spillwayCrest_[static_cast<std::size_t>(num)] = xget(r, 21, 30);
    int end = tableEnd(i);
    float prevE = kUnsetLow, prevQ = kUnsetLow;
    int rows = 0;
    float lastE = 0.0f;
    for (int j = i + 1; j < end; ++j) {
        float e = xget(rec(j), 11, 20);
        float q = xget(rec(j), 21, 30);
        if (prevE != kUnsetLow && prevE > e) set(j, 1, kAuxProfile, 0, Kind::Error, 23, e, prevE);
        if (prevQ != kUnsetLow && prevQ > q) set(j, 2, kAuxProfile, 0, Kind::Error, 23, q, prevQ);
        prevE = e;
        prevQ = q;
        if (++rows == 1) {
            ratingFirst_ = e;
            if (q != 0.0f) set(j, 2, kAuxProfile, 0, Kind::Error, 64);
        }
        lastE = e;
    }
    if (rows > 0) {
        ratingLast_ = lastE;
    } else {
        ratingFirst_.reset(), ratingLast_.reset();   // an empty table has no range to compare
        set(i, 1, kAuxRating, 0, Kind::Error, kCodeAuxTableEmpty);
    }
    return resumeAfter(end);
}

void Checker::dwnstream(int i) {
    hasDwnstream_ = true;
    auto v = tenColumnValues<6>(i);
    if (upstreamOption_ && (*upstreamOption_ == 1 || *upstreamOption_ == 2)) {
        if (v[0] < 0.0f)
            set(i, 1, kDamSurface, 0, Kind::Error, 19, v[0], 0.0f);
        else if (v[0] == 0.0f)
            set(i, 1, kDamSurface, 0, Kind::Error, kCodeSlopeBlank, v[0]);
        else if (v[0] > 20.0f)
            set(i, 1, kDamSurface, 0, Kind::Warning, 20, v[0], 20.0f);
        // A riprap face carries no retardance index in columns 21-30 (they
        // are blank or hold the riprap uniformity), so there is none to
        // check there.
        if (!riprap_) {
            if (v[1] < 0.01f || v[1] > 15.0f)
                set(i, 2, kDamSurface, 0, Kind::Error, 21, v[1], 0.01f, 15.0f);
            else if (v[1] < 0.015f || v[1] > 10.0f)
                set(i, 2, kDamSurface, 0, Kind::Warning, 21, v[1], 0.015f, 10.0f);
            else if (v[1] > 0.1f && v[1] < 2.0f)
                set(i, 2, kDamSurface, 0, Kind::Warning, 21, v[1], 0.1f, 2.0f);
        }
    }
    // A riprap face's uniformity, stone size, thickness, porosity and angle
    // of repose: the engine's flow through the riprap has no answer for a
    // negative one.
    if (riprap_)
        for (int k = 1; k < 6; ++k)
            if (v[static_cast<std::size_t>(k)] < 0.0f)
                set(i, k + 1, kDamSurface, 0, Kind::Error, 19, v[static_cast<std::size_t>(k)], 0.0f);
    if (earth_) {
        if (v[2] <= 0.0f || v[2] > 1.0f)
            set(i, 3, kDamSurface, 0, Kind::Error, 21, v[2], 0.0f, 1.0f);
        else if (v[2] > 0.9f)
            set(i, 3, kDamSurface, 0, Kind::Warning, 20, v[2], 0.9f);
        float code = truncPart(v[3]);
        if (code != 1.0f && code != 2.0f && code != 3.0f)
            set(i, 4, kDamSurface, 0, Kind::Error, 21, v[3], 0.0f, 3.0f);
        if (v[4] < 0.0f)
            set(i, 5, kDamSurface, 0, Kind::Warning, 19, v[4], 0.0f);
        else if (v[4] > 60.0f)
            set(i, 5, kDamSurface, 0, Kind::Warning, 20, v[4], 60.0f);
        if (v[5] < 0.0f)
            set(i, 6, kDamSurface, 0, Kind::Error, 19, v[5], 0.0f);
        else if (v[5] > 2.0f)
            set(i, 6, kDamSurface, 0, Kind::Warning, 20, v[5], 2.0f);
    }
}

int Checker::crestPrfl(int i) {
    hasCrestPrfl_ = true;
    crestLow_ = kUnsetHigh;
    crestHigh_ = kUnsetLow;
    int end = tableEnd(i);
    float prev = kUnsetLow;
    int rows = 0;
    for (int j = i + 1; j < end; ++j) {
        float station = xget(rec(j), 11, 20);
        float elev = xget(rec(j), 21, 30);
        if (prev != kUnsetLow && prev > station) set(j, 1, kDamSurface, 0, Kind::Error, 23, station, prev);
        prev = station;
        crestLow_ = std::min(crestLow_, elev);
        crestHigh_ = std::max(crestHigh_, elev);
        ++rows;
    }
    if (rows < 2) set(endRecord(i, end), 1, kDamSurface, 0, Kind::Error, 6);
    return resumeAfter(end);
}

void Checker::option(int i, const std::string& up) {
    // The option words are found in their fields by the engine's own rule.
    upstreamOption_ = quelda::dam::UpOption(rec(i));
    if (*upstreamOption_ == 4) set(i, 1, kProjectInformation, 0, Kind::Error, 9);
    downOption_ = quelda::dam::DownOption(rec(i));
    if (downOption_ == 1)
        earth_ = true, riprap_ = false;
    else if (downOption_ == 2)
        earth_ = false, riprap_ = true;
    else if (downOption_ == 3)
        earth_ = false, riprap_ = false;
    else
        set(i, 2, kProjectInformation, 0, Kind::Error, 10);
    if (quelda::dam::NoPrincipalSpillway(rec(i))) noPS_ = true;
    char run = col(up, 41);
    breach_ = drawdown_ = internal_ = false;
    optionExemptsModel_ = false;
    switch (run) {
    case 'N': optionExemptsModel_ = true; break;
    case 'D':
        drawdown_ = true;
        optionExemptsModel_ = true;
        break;
    case 'I': internal_ = true; break;
    default: breach_ = true; break;
    }
    if (drawdown_) {
        char unit = leftPack(up, 61, 70, 1)[0];
        bool blank = allBlank(cols(up, 51, 60));
        if (unit == 'F') {
            if (blank)
                set(i, 5, kProjectInformation, 0, Kind::Error, 66);
            else
                drawdownElevation_ = xget(rec(i), 51, 60);
        } else if (unit == 'P' && !blank) {
            float p = xget(rec(i), 51, 60);
            if (p < 1.0f) p = p * 100.0f;
            if (p < 0.0f || p > 100.0f)
                set(i, 5, kProjectInformation, 0, Kind::Error, 67, p);
            else
                drawdownPercent_ = p;
        }
    }
}

int Checker::templateTable(int i) {
    int end = tableEnd(i);
    if (!upstreamOption_) return resumeAfter(end);   // no option read yet: nothing to judge it by
    if (*upstreamOption_ != 3) {
        set(i, 1, kProjectInformation, 0, Kind::Warning, 25);
        return resumeAfter(end);
    }
    float prev = kUnsetLow;
    for (int j = i + 1; j < end; ++j) {
        ++templateRecords_;
        float station = xget(rec(j), 11, 20);
        float elev = xget(rec(j), 21, 30);
        float index = xget(rec(j), 31, 40);
        if (prev != kUnsetLow && prev > station) set(j, 1, kDamSurface, 0, Kind::Error, 23, station, prev);
        prev = station;
        if (crestLow_ != kUnsetHigh) {
            if (elev > crestHigh_)
                set(j, 2, kDamSurface, 0, Kind::Warning, 20, elev, crestHigh_);
            else if (elev < crestLow_)
                set(j, 2, kDamSurface, 0, Kind::Warning, 19, elev, crestLow_);
        }
        if (index < 0.01f)
            set(j, 3, kDamSurface, 0, Kind::Error, 19, index, 0.01f);
        else if (index > 15.0f)
            set(j, 3, kDamSurface, 0, Kind::Error, 20, index, 15.0f);
        else if (index < 0.015f)
            set(j, 3, kDamSurface, 0, Kind::Warning, 19, index, 0.015f);
        else if (index > 10.0f)
            set(j, 3, kDamSurface, 0, Kind::Warning, 20, index, 10.0f);
        else if (index > 0.1f && index < 2.0f)
            // The same band as the other retardance indices of the dam.
            set(j, 3, kDamSurface, 0, Kind::Warning, 21, index, 0.1f, 2.0f);
    }
    if (templateRecords_ <= 2) set(endRecord(i, end), 1, kDamSurface, 0, Kind::Error, 27);
    return resumeAfter(end);
}

int Checker::tailwater(int i) {
    tailwaterRead_ = true;
    int end = tableEnd(i);
    float prevE = kUnsetLow, prevQ = kUnsetLow;
    bool first = true;
    for (int j = i + 1; j < end; ++j) {
        float e = xget(rec(j), 11, 20);
        float q = xget(rec(j), 21, 30);
        if (first) {
            first = false;
            firstTailwater_ = e;
            if (valleyFloor_ > e)
                set(j, 1, kTailwater, 0, Kind::Warning, 30, e, valleyFloor_);
            else if (q != 0.0f)
                set(j, 1, kTailwater, 0, Kind::Warning, 44, q);
        }
        if (prevE != kUnsetLow && prevE > e) set(j, 1, kTailwater, 0, Kind::Error, 23, e, prevE);
        if (prevQ != kUnsetLow && prevQ > q) set(j, 2, kTailwater, 0, Kind::Error, 23, q, prevQ);
        prevE = e;
        prevQ = q;
    }
    zeroStorageCheck(endRecord(i, end));
    return resumeAfter(end);
}

void Checker::zeroStorageCheck(int record) {
    if (!(breach_ && structureRead_ && routingRead_ && tailwaterRead_)) return;
    if (zeroStorage_) {
        float tw = firstTailwater_.value_or(kUnsetLow);   // an empty tailwater table
        float base = std::max(valleyFloor_, tw);
        if (*zeroStorage_ > base)
            set(record, 3, kStructureTable, 0, Kind::Error, 69, *zeroStorage_, valleyFloor_,
                firstTailwater_.value_or(0.0f));
    }
    structureRead_ = routingRead_ = tailwaterRead_ = false;
}

bool Checker::finalChecks() {
    // 1. Required sections.
    bool templ = templateRecords_ > 0;
    auto later = [&](int w) { return readLater_[static_cast<std::size_t>(w)]; };
    bool templLater = later(kTemplate);
    bool present[6] = {upstream_ || templ || later(kUpstream) || templLater,
                       damCrest_ || templ || later(kDamCrest) || templLater,
                       hasDwnstream_ || later(kDwnstream),
                       hasCrestPrfl_ || later(kCrestPrfl),
                       model_ || optionExemptsModel_ || later(kHcModel) || later(kIeModel),
                       hasStRoute_ || later(kStRoute)};
    const int screens[6] = {kDamSurface, kDamSurface, kDamSurface, kDamSurface, kProjectProperties,
                            kStructureTable};
    for (int k = 0; k < 6; ++k)
        if (!present[k]) out_.missingScreens.push_back(screens[k]);
    if (!out_.missingScreens.empty()) return true;

    auto indexChecks = [&](float index, int field) {
        if (index < 0.01f || index > 15.0f)
            set(0, field, kDamSurface, 0, Kind::Error, 21, index, 0.01f, 15.0f);
        else if (index < 0.015f || index > 10.0f)
            set(0, field, kDamSurface, 0, Kind::Warning, 21, index, 0.015f, 10.0f);
        else if (index > 0.1f && index < 2.0f)
            set(0, field, kDamSurface, 0, Kind::Warning, 21, index, 0.1f, 2.0f);
    };
    bool coeffOrSimple = upstreamOption_ && (*upstreamOption_ == 1 || *upstreamOption_ == 2);

    // 2. DAMCREST.
    if (damCrest_) {
        const auto& d = *damCrest_;
        if (!templ) {
            if (d[0] < 0.0f)
                set(0, 1, kDamSurface, 0, Kind::Error, 19, d[0], 0.0f);
            else if (d[0] > 100.0f)
                set(0, 1, kDamSurface, 0, Kind::Warning, 20, d[0], 100.0f);
            if (upstreamOption_ && *upstreamOption_ > 1) indexChecks(d[1], 2);
            if (upstreamOption_ && *upstreamOption_ == 1 && (d[2] <= 0.0f || d[2] > 6.0f))
                set(0, 3, kDamSurface, 0, Kind::Error, 21, d[2], 0.0f, 6.0f);
        } else if (coeffOrSimple) {
            set(0, 1, kDamSurface, 0, Kind::Warning, 18);
        }
    }

    // 3. UPSTREAM.
    if (upstream_) {
        const auto& u = *upstream_;
        if (!templ) {
            if (u[0] < 2.0f)
                set(0, 1, kDamSurface, 0, Kind::Error, 19, u[0], 2.0f);
            else if (u[0] > 20.0f)
                set(0, 1, kDamSurface, 0, Kind::Warning, 20, u[0], 20.0f);
            if (upstreamOption_ && *upstreamOption_ != 1) indexChecks(u[1], 2);
        } else if (coeffOrSimple) {
            set(0, 1, kDamSurface, 0, Kind::Warning, 18);
        }
    }

    // 4. Erosion model of a breach run, or of an internal-erosion run (its
    // conduit erodes by the same model).
    if ((breach_ || internal_) && model_) {
        const auto& m = *model_;
        float model = truncPart(m[0]);
        if (model != 1.0f && model != 2.0f) set(0, 1, kProjectProperties, 0, Kind::Error, 16);
        if (m[2] < 0.01f || m[2] > 100.0f) set(0, 3, kProjectProperties, 0, Kind::Error, 16);
        if (m[4] < 0.0f || m[4] > 1.0f) set(0, 5, kProjectProperties, 0, Kind::Error, 21, m[4], 0.0f, 1.0f);
        if (model == 1.0f && (m[5] < 0.001f || m[5] > 50.0f))
            set(0, 6, kProjectProperties, 0, Kind::Error, 21, m[5], 0.001f, 50.0f);
        if (model == 2.0f) {
            if (m[1] < 70.0f || m[1] > 140.0f)
                set(0, 2, kProjectProperties, 0, Kind::Error, 21, m[1], 70.0f, 140.0f);
            if (m[3] < 100.0f || m[3] > 5000.0f)
                set(0, 4, kProjectProperties, 0, Kind::Error, 21, m[3], 100.0f, 5000.0f);
        }
    }

    // 5 and 6. Principal spillway.
    if (!noPS_) principalSpillway();
    hoodRating();

    // 7. Drawdown, the time step.
    if (drawdown_) drawdown();
    hydStep();
    if (internal_) conduit();

    // 8. Structure table against the other sections.
    if (structFirst_ && structLast_) {
        if (valleyFloor_ > *structFirst_)
            set(0, 1, kStructureTable, 0, Kind::Error, 30, *structFirst_, valleyFloor_);
        // A start by discharge has no elevation to compare; the run's set-up
        // compares it with the top-of-dam discharge.
        if (startRouting_ && !reading_.startsByDischarge && *startRouting_ > *structLast_)
            set(0, 1, kStructureTable, 0, Kind::Error, 41, *startRouting_, *structLast_);
        if (crestHigh_ > *structLast_)
            set(0, 1, kStructureTable, 0, Kind::Warning, 37, *structLast_, crestHigh_);
        // A step past the table's height leaves the working table without
        // a point between its ends: the storage the run routes on is lost.
        if (internalStep_ && *internalStep_ > *structLast_ - *structFirst_)
            set(0, 1, kStructureTable, 0, Kind::Error, kCodeInternalStepTooLarge, *internalStep_,
                *structLast_ - *structFirst_);
    }
    if (valleyFloor_ > crestLow_) set(0, 2, kStructureTable, 0, Kind::Error, 7, crestLow_, valleyFloor_);

    // 9. Spillway crests against the top of dam.
    if (highestSpillway_ > 0) {
        float lowest = spillwayCrest_[1];
        for (int k = 2; k <= highestSpillway_; ++k) lowest = std::min(lowest, spillwayCrest_[static_cast<std::size_t>(k)]);
        if (lowest > crestLow_) set(0, 1, kAuxProfile, 0, Kind::Error, 8, crestLow_, lowest);
    }

    // 10. Rating table against the structure table.
    if (seen_[kAsRating] && ratingFirst_ && ratingLast_ && structFirst_ && structLast_) {
        if (*ratingFirst_ < *structFirst_)
            set(0, 1, kAuxRating, 0, Kind::Warning, 22, *ratingFirst_, *structFirst_);
        else if (*ratingLast_ > *structLast_)
            set(0, 1, kAuxRating, 0, Kind::Warning, 63, *ratingLast_, *structLast_);
    }

    // The engine computes nothing without a structure table, and a run that
    // is neither a drawdown nor an internal-erosion run without inflow rows.
    if (!hasStructure_ && !later(kStructure)) set(0, 1, kStructureTable, 0, Kind::Error, 38);
    if (!drawdown_ && !internal_ && !hydRows_ && !later(kHyd))
        set(0, 1, kHydrograph, 0, Kind::Error, kCodeHydrographEmpty);

    // 11. Principal-spillway type code.
    if (structLastQ_ && *structLastQ_ > 0.0f && !noPS_ && seen_[kPspData] && typeCodeSet_) {
        static constexpr std::array<std::string_view, 5> kTypes = {"SC", "SR", "TC", "TR", "HD"};
        if (allBlank(typeCode_))
            set(0, 1, kStructureTable, 0, Kind::Error, 42);
        else if (std::find(kTypes.begin(), kTypes.end(), typeCode_) == kTypes.end())
            set(0, 8, kPSType, 0, Kind::Error, 43);
    }
    return false;
}

void Checker::principalSpillway() {
    if (typeCodeSet_ && typeCode_ == "HD") {
        hood();
    } else if (seen_[kPspInlet] && inlet_) {
        const auto& in = *inlet_;
        bool rect = typeCode_ == "SR" || typeCode_ == "TR";
        bool circ = typeCode_ == "SC" || typeCode_ == "TC";
        bool twoStage = typeCode_ == "TC" || typeCode_ == "TR";
        if (conduit_) {
            const auto& c = *conduit_;
            float count = truncPart(c[0]);
            if (count != 1.0f && count != 2.0f && count != 3.0f) set(0, 1, kPSConduit, 2, Kind::Error, 51);
            if (c[1] <= 0.0f) set(0, 2, kPSConduit, 2, Kind::Error, 52);
        }
        if (!seen_[kPspCoeffs] || !coeffs_) {
            set(0, 0, kPSConduit, 3, Kind::Error, 45);
            return;
        }
        const auto& k = *coeffs_;
        // An entrance (orifice) area larger than the conduit it feeds, by
        // more than 5 % of that area. (The ratio conduit / orifice above 0.05
        // would flag nearly every deck, among them an orifice area equal to
        // the conduit's.) A type without a defined conduit shape has no area
        // to compare.
        if (conduit_ && k[1] > 0.0f && (rect || circ)) {
            const auto& c = *conduit_;
            float area;
            if (circ) {
                float r = c[2] / 24.0f;
                area = 3.1416f * (r * r);
            } else {
                area = c[2] * c[3];
            }
            if ((k[1] - area) / k[1] > 0.05f) set(0, 2, kPSConduit, 3, Kind::Error, 46, k[1], area);
        }
        if (twoStage) {
            if (k[2] < 2.0f || k[2] > 4.5f) set(0, 3, kPSConduit, 3, Kind::Warning, 21, k[2], 2.0f, 4.5f);
            if (k[3] < 0.2f || k[3] > 1.0f) set(0, 4, kPSConduit, 3, Kind::Warning, 21, k[3], 0.2f, 1.0f);
            if (conduit_ && (*conduit_)[4] > in[3])
                set(0, 5, kPSConduit, 3, Kind::Error, 19, in[3], (*conduit_)[4]);
            if (structFirst_ && structLast_) {
                if (*structFirst_ > in[2])
                    set(0, 3, kPSConduit, 1, Kind::Error, 19, in[2], *structFirst_);
                else if (in[2] > *structLast_)
                    set(0, 3, kPSConduit, 1, Kind::Error, 20, in[2], *structLast_);
            }
            if (in[3] > in[2]) set(0, 4, kPSConduit, 3, Kind::Warning, 50, in[3], in[2]);
            if (in[4] < 0.0f) set(0, 5, kPSConduit, 3, Kind::Error, 19, in[4], 0.0f);
            if (in[5] < 0.0f) set(0, 6, kPSConduit, 3, Kind::Error, 19, in[5], 0.0f);
        }
        if (conduit_) {
            const auto& c = *conduit_;
            if (rect) {
                if (c[3] <= 0.0f) set(0, 4, kPSConduit, 2, Kind::Error, 57);
                if (c[2] <= 0.0f) set(0, 3, kPSConduit, 2, Kind::Error, 58);
            } else if (c[2] <= 0.0f) {
                set(0, 3, kPSConduit, 2, Kind::Error, 59);
            }
        }
        if (k[4] < 2.0f || k[4] > 4.5f) set(0, 5, kPSConduit, 3, Kind::Warning, 21, k[4], 2.0f, 4.5f);
        if (k[5] < 0.0f) set(0, 6, kPSConduit, 3, Kind::Error, 19, k[5], 0.0f);
        if (conduit_) {
            const auto& c = *conduit_;
            if (c[4] < 0.01f || c[4] > 0.1f) set(0, 4, kPSConduit, 2, Kind::Warning, 21, c[4], 0.01f, 0.1f);
            float riser = c[5], outlet = c[6], high = in[2], low = in[3];
            if (outlet > riser) set(0, 5, kPSConduit, 2, Kind::Warning, 53, outlet, riser);
            if (outlet >= high) set(0, 6, kPSConduit, 2, Kind::Error, 53, outlet, high);
            if (outlet > riser) set(0, 6, kPSConduit, 2, Kind::Error, 54, outlet, riser);
            if (rect) {
                if (riser > high) set(0, 5, kPSConduit, 2, Kind::Error, 55, riser, high);
                if (low > 0.0f && riser > low) set(0, 5, kPSConduit, 2, Kind::Error, 56, riser, low);
            }
        }
    }
}

void Checker::hood() {
    if (coeffs_) {
        float w = (*coeffs_)[4];
        if (w < 0.5f || w > 1.4f) set(0, 5, kPSConduit, 3, Kind::Warning, 21, w, 0.5f, 1.4f);
    }
    if (!hood_) return;
    const auto& h = *hood_;
    if (h[0] < 0.0f) set(0, 1, kPSConduit, 4, Kind::Error, 19, h[0], 0.0f);
    if (hoodType_ != 'B') return;
    // Without a PSpINLET record the engine takes the inlet crest as 0.
    float crest = inlet_ ? (*inlet_)[2] : 0.0f;
    if (h[1] < 0.0f) set(0, 1, kPSConduit, 4, Kind::Error, 19, h[1], 0.0f);
    if (h[3] > h[2]) set(0, 3, kPSConduit, 4, Kind::Warning, 47, h[2], h[3]);
    if (h[2] >= crest) set(0, 3, kPSConduit, 4, Kind::Error, 49, h[2], crest);
    if (h[3] >= crest) set(0, 4, kPSConduit, 4, Kind::Error, 48, h[3], crest);
    if (h[4] < 0.5f || h[4] > 1.4f) set(0, 5, kPSConduit, 4, Kind::Warning, 21, h[4], 0.5f, 1.4f);
    if (h[5] < 0.6f || h[5] > 1.1f) set(0, 6, kPSConduit, 4, Kind::Warning, 21, h[5], 0.6f, 1.1f);
}

// The hood inlet as the dam engine rates it: whenever a PSpHOOD record
// gives one, whatever the type code. Each of the rating's data checks that
// fails is an error where it stops the run, and a warning where the engine
// warns and rates on (none once a check has stopped it: the engine never
// rates then). A finding of the hood checks above on the same field with
// the same code and value stands for it, made an error where the engine
// stops.
void Checker::hoodRating() {
    if (!reading_.hood) return;
    using quelda::dam::HoodCheck;
    const quelda::dam::HoodData& d = *reading_.hood;
    auto f = [](double v) { return static_cast<float>(v); };
    bool stops = false;
    for (HoodCheck check : quelda::dam::kHoodChecks) {
        if (!quelda::dam::HoodFails(check, d)) continue;
        const Kind kind = quelda::dam::HoodStops(check) ? Kind::Error : Kind::Warning;
        if (kind == Kind::Warning && stops) continue;
        stops = stops || kind == Kind::Error;
        int tab = 4, field = 0, code = 0;
        std::array<float, 3> v{};
        switch (check) {
        case HoodCheck::ShortPipe:
            field = 1, code = 19, v = {f(d.hlenib), quelda::dam::kHoodShortestLength, 0.0f};
            break;
        case HoodCheck::OutletAboveInlet: field = 4, code = 48, v = {f(d.outelev), f(d.inletinvert), 0.0f}; break;
        case HoodCheck::BendAboveInlet: field = 3, code = 49, v = {f(d.bendelev), f(d.inletinvert), 0.0f}; break;
        case HoodCheck::OutletAboveBend: field = 3, code = 47, v = {f(d.bendelev), f(d.outelev), 0.0f}; break;
        case HoodCheck::RoughnessHigh:
        case HoodCheck::RoughnessLow:
            tab = 2, field = 4, code = 21;
            v = {f(d.pipenv), quelda::dam::kHoodRoughnessLow, quelda::dam::kHoodRoughnessHigh};
            break;
        case HoodCheck::NoRoughness: tab = 2, field = 4, code = 19, v = {f(d.pipenv), 0.0f, 0.0f}; break;
        case HoodCheck::SmallPipe:
            tab = 2, field = 3, code = 19, v = {f(d.pipedia), quelda::dam::kHoodSmallestPipe, 0.0f};
            break;
        case HoodCheck::PipeAboveInlet:
            field = 4, code = 48, v = {f(quelda::dam::HoodOutletPipeLevel(d)), f(d.inletinvert), 0.0f};
            break;
        }
        auto same = std::find_if(out_.findings.begin(), out_.findings.end(), [&](const Finding& g) {
            return g.screen == kPSConduit && g.tab == tab && g.field == field && g.code == code &&
                   std::fabs(g.values[0] - v[0]) <= 1.0e-4f * std::max(1.0f, std::fabs(v[0]));
        });
        if (same == out_.findings.end()) {
            set(0, field, kPSConduit, tab, kind, code, v[0], v[1], v[2]);
        } else if (kind == Kind::Error && same->kind == Kind::Warning) {
            same->kind = Kind::Error;
            --out_.warnings;
            ++out_.errors;
        }
    }
}

// A time step of 0 or below (or none, in a drawdown): a warning where the
// engine puts its own step in its place, an error where it routes with it
// (no time passes, or it runs back in time).
void Checker::hydStep() {
    const bool missing = drawdown_ ? !hydStep_ || *hydStep_ <= 0.0f : hydStep_ && *hydStep_ <= 0.0f && !hydVariable_;
    const bool routed = hydStep_ && (reading_.code == 0 || reading_.code == quelda::dam::kCodeRoutingStep) &&
                        reading_.routingStep && *reading_.routingStep <= 0.0;
    if (routed)
        set(0, 1, kHydrograph, 0, Kind::Error, 35);
    else if (missing)
        set(0, 1, kHydrograph, 0, Kind::Warning, 35);
}

// The conduit an internal-erosion run erodes: without a width or a height
// (or without a CONDUIT record) the run computes as if there were none.
void Checker::conduit() {
    if (reading_.code != 0 || !reading_.internalErosion) return;
    const std::array<float, 4> c = ieConduit_.value_or(std::array<float, 4>{});
    if (c[0] <= 0.0f) set(0, 1, kProjectProperties, 0, Kind::Error, 57);
    if (c[1] <= 0.0f) set(0, 2, kProjectProperties, 0, Kind::Error, 58);
}

// The storage step of the working tables: the engine drops a step of 0 or
// below (0.1 ft) and raises one below 0.01 ft to 0.01 ft.
void Checker::internal(int i) {
    const float v = xget(rec(i), 11, 20);
    if (v <= 0.0f || v < 0.01f) set(i, 1, kStructureTable, 0, Kind::Warning, kCodeInternalStepDropped, v);
    if (v > 0.0f) internalStep_ = std::max(v, 0.01f);
}

void Checker::drawdown() {
    if (drawdownElevation_ > 0.0f) return;
    if (!structLast_) return;   // no structure table to take the elevation from
    float elev = drawdownPercent_ > 0.0f ? *structLast_ * drawdownPercent_ / 100.0f : *structLast_ * 0.85f;
    drawdownElevation_ = elev;
    auto near = [](float a, float b) { return std::fabs(a - b) <= 0.01f; };
    if (startRouting_ && !(std::fabs(elev - *startRouting_) > 0.0f))
        set(0, 1, kProjectInformation, 0, Kind::Warning, 70, elev, *startRouting_);
    if (near(elev, crestLow_)) set(0, 1, kProjectInformation, 0, Kind::Warning, 70, elev, crestLow_);
    if (!noPS_ && inlet_) {
        float crest = std::max(truncPart((*inlet_)[1]), truncPart((*inlet_)[2]));
        if (near(elev, crest)) set(0, 1, kProjectInformation, 0, Kind::Warning, 70, elev, crest);
    }
    if (lastSurfaceSpillway_ > 0) {
        float crest = spillwayCrest_[static_cast<std::size_t>(lastSurfaceSpillway_)];
        if (near(elev, crest)) set(0, 1, kProjectInformation, 0, Kind::Warning, 70, elev, crest);
    }
}

// Offset of a record within its section: records with blank columns 1-5 are
// walked back over to the one carrying the control word.
int sectionOffset(const std::vector<std::string>& records, int record) {
    if (record < 1 || record > static_cast<int>(records.size())) return 0;
    int j = record;
    if (startsExactly(records[static_cast<std::size_t>(j - 1)], "ENDTA") && j > 1) --j;
    int offset = 0;
    while (j > 1 && allBlank(std::string_view(records[static_cast<std::size_t>(j - 1)]).substr(0, 5))) {
        --j;
        ++offset;
    }
    return offset;
}

// A finding's value in its 10 columns: two decimals where they fit, fewer
// for a wider value, and an exponent for one wider still (never the row of
// stars of a field too narrow).
std::string valueField(float v) {
    for (int decimals : {2, 1, 0}) {
        std::string text = quelda::engine::fmtF(v, 10, decimals);
        if (text.find('*') == std::string::npos) return text;
    }
    char buf[32];
    std::snprintf(buf, sizeof buf, "%10.3E", static_cast<double>(v));
    return buf;
}

}  // namespace

float xget(std::string_view record, int first, int last) {
    float sign = 1.0f;
    float value = 0.0f;
    float divisor = 10.0f;
    bool point = false;
    if (first < 1) first = 1;
    for (int c = first; c <= last; ++c) {
        char ch = col(record, c);
        if (ch >= '0' && ch <= '9') {
            float d = static_cast<float>(ch - '0');
            if (!point) {
                value = value * 10.0f + d;
            } else {
                value = value + d / divisor;
                divisor = divisor * 10.0f;
            }
        } else if (ch == '.') {
            point = true;
            divisor = 10.0f;
        } else if (ch == '+') {
            sign = 1.0f;
        } else if (ch == '-') {
            sign = -1.0f;
        }
    }
    return value * sign;
}

std::vector<std::string> readRecordImage(std::istream& in) {
    // Lines end as the dam engine finds them.
    std::vector<std::string> records;
    const std::string text(std::istreambuf_iterator<char>(in), {});
    for (const std::string& line : quelda::engine::SplitLines(text)) {
        records.push_back(quelda::engine::Record(line).text());
        if (quelda::dam::IsEndrun(records.back())) break;
    }
    return records;
}

CheckOutcome checkRecords(std::vector<std::string> records) {
    for (auto& r : records) r = quelda::engine::Record(r).text();
    return Checker(std::move(records)).run();
}

int valuesWritten(int code) {
    switch (code) {
    case 4: case 7: case 29: case 39: case 44: case kCodeEngineStops: case kCodeSlopeBlank:
    case kCodeInternalStepDropped:
        return 1;
    case 8: case 13: case 14: case 19: case 20: case 23: case 24: case 30: case 31: case 37:
    case 41: case 46: case 47: case 48: case 49: case 50: case 53: case 54: case 55: case 56:
    case 60: case 61: case kCodeConduitPastDam: case kCodeCrestAboveTop: case kCodeDischargeAboveTop:
    case kCodePrincipalBelowZero: case kCodeAuxBelowZero: case kCodeMinimumCrest: case kCodeConduitBeforeDam:
    case kCodeInternalStepTooLarge:
        return 2;
    case 21: case 26: case 62: case 63: case 69: case kCodeBelowBaseAndTable: case kCodeNoOutflow:
        return 3;
    default:
        return 0;
    }
}

std::string formatFindings(const CheckOutcome& o) {
    using quelda::engine::fmtF;
    using quelda::engine::fmtI;
    const std::string eol = "\r\n";
    std::string text;
    if (!o.missingScreens.empty()) {
        text += fmtI(static_cast<long long>(o.missingScreens.size()), 5) + eol;
        for (int screen : o.missingScreens) {
            std::string line(1, 'F');
            line += fmtI(screen, 5);
            line += fmtI(0, 5);
            line += fmtI(0, 5);
            line += fmtI(0, 5);
            line += fmtI(32, 5);
            line += fmtF(0.0, 10, 2);
            text += line;
            text += eol;
        }
        return text;
    }
    text += fmtI(o.errors, 5) + fmtI(o.warnings, 5) + eol;
    for (const Finding& f : o.findings) {
        std::string line(1, f.kind == Kind::Error ? 'F' : 'W');
        line += fmtI(f.screen, 5);
        line += fmtI(f.tab, 5);
        line += fmtI(sectionOffset(o.records, f.record), 5);
        line += fmtI(f.field, 5);
        line += fmtI(f.code, 5);
        int nv = valuesWritten(f.code);
        for (int k = 0; k < nv; ++k) line += valueField(f.values[static_cast<std::size_t>(k)]);
        text += line + eol;
    }
    return text;
}

std::optional<std::string> findingsFileName(const std::string& deckPath) {
    // The file name is what follows the last separator; "\" counts as one
    // too, for paths written on the other platform.
    std::size_t sep = deckPath.find_last_of("/\\");
    std::size_t nameStart = sep == std::string::npos ? 0 : sep + 1;
    std::size_t dot = deckPath.find_last_of('.');
    if (dot == std::string::npos || dot < nameStart) return std::nullopt;
    return deckPath.substr(0, dot + 1) + "ERR";
}

namespace {

const char* const kCheckerUsage = "usage: QueldaIntCheck <deck.QLC>\n";

}  // namespace

int runChecker(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    const char* openFailure = " Error opening file.  Check spelling.\n";
    if (quelda::engine::AsksForUsage(args)) {
        out << kCheckerUsage;
        return 0;
    }
    // An option or more than one deck is a usage error, and nothing is
    // written.
    for (const std::string& a : args)
        if (quelda::engine::IsOption(a)) {
            err << "QueldaIntCheck: unknown option " << a << "\n" << kCheckerUsage;
            return 2;
        }
    if (args.size() > 1) {
        err << "QueldaIntCheck: one deck only: " << args[1] << "\n" << kCheckerUsage;
        return 2;
    }
    if (args.empty() || args[0].empty()) {
        out << openFailure;
        return 0;
    }
    const std::string& deck = args[0];
    // A folder is no deck: a failure of the call, said on the error stream.
    if (const auto folder = quelda::engine::FolderRefusal("QueldaIntCheck", deck, "a deck")) {
        err << *folder << "\n";
        return 1;
    }
    std::ifstream in(deck, std::ios::binary);
    if (!in) {
        // The line its callers know, then the deck and the system's reason.
        const std::string why = quelda::engine::ReadFailure(deck);
        out << openFailure << " " << deck << ": " << (why.empty() ? "cannot be read" : why) << "\n";
        return 0;
    }
    auto errName = findingsFileName(deck);
    if (!errName) {
        out << openFailure;
        return 0;
    }
    // A deck named like its findings file (a deck saved as DAM.ERR) would be
    // replaced by its own findings.
    if (quelda::engine::SameFile(deck, *errName)) {
        out << " Fatal Error--input file name must differ from the findings file " << *errName << ".\n"
            << " Input file not overwritten.\n";
        return 0;
    }
    std::vector<std::string> records = readRecordImage(in);
    in.close();
    CheckOutcome outcome = checkRecords(std::move(records));
    // A findings file that cannot be written is removed: the caller would
    // otherwise read an earlier check's findings as this one's.
    const std::string why = quelda::engine::WriteWholeFile(*errName, formatFindings(outcome));
    if (!why.empty()) {
        err << "QueldaIntCheck: cannot write the findings file " << *errName << ": " << why << "\n";
        return 1;
    }
    return 0;
}

}  // namespace quelda::deckcheck
