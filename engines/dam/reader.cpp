/*
 * Reads a deck of 80-column records into the run's state in two passes over the same Deck. Set_Max
 * counts the rows of each table and sizes the arrays, then Load_Data lets a Reader send each
 * control record to its handler, which takes its own table rows from the deck. The order of
 * records matters, because several handlers depend on the face options left by an earlier OPTION
 * record. After ENDRUN, finalChecks fills in defaults, compares the records with each other and
 * builds the dam's cross-sections. A code other than 0 reports a refused deck, and the deck
 * checker runs both passes through ReadDeck on a state of its own.
 */
#include "engines/dam/reader.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <ctime>

#include "engines/common/dam_number.h"
#include "engines/common/line_ends.h"
#include "engines/common/record.h"
#include "engines/common/record_word.h"
#include "engines/dam/report.h"

namespace quelda::dam {

namespace {

// The values are 1-based positions in engine::kDamRecordWords, as isEndrun shows, and are compared
// with the index Control returns. The order here must therefore follow that table; index 0 means
// an unknown word.
enum Key {
    kQuelda = 1, kStructure, kHyd, kAssurface, kStroute, kAsrating, kStar, kComment,
    kInternal, kOutput, kUpstream, kDamcrest, kDwnstream, kCrestprfl, kOption, kTemplate,
    kEndtable, kPspinlet, kPspdata, kPspcoeffs, kPsphood, kTailwater, kIemodel, kHcmodel,
    kConduit, kEndrun
};

// Column range a..b (1-based) of an 80-column record.
std::string cols(std::string_view rec, int a, int b) {
    // The result has b - a + 1 characters even when the record is shorter, so missing columns read
    // as blanks.
    std::string out;
    for (int c = a; c <= b; ++c)
        out += (c >= 1 && c <= static_cast<int>(rec.size())) ? rec[static_cast<std::size_t>(c - 1)] : ' ';
    return out;
}
char col(std::string_view rec, int c) {
    return (c >= 1 && c <= static_cast<int>(rec.size())) ? rec[static_cast<std::size_t>(c - 1)] : ' ';
}
bool blankCols(std::string_view rec, int a, int b) { return AllBlank(cols(rec, a, b), b - a + 1); }
bool isEndrun(std::string_view rec) { return cols(rec, 1, 5) == engine::kDamRecordWords[kEndrun - 1].key; }
bool contains(std::string_view hay, std::string_view needle) { return hay.find(needle) != std::string_view::npos; }
int trunc(double v) { return static_cast<int>(std::trunc(v)); }

// The options of an OPTION record, decided by one rule in both passes: the
// option word searched in its field as written.
// 1 to 3: the first of the three words found in columns a-b; 4: none.
int optionIn(std::string_view rec, int a, int b, const char* const (&words)[3]) {
    std::string f = cols(rec, a, b);
    // The words are tried in list order and not by their place in the field, so if two are present
    // the lower number wins. The returned number is stored directly as the option.
    for (int k = 0; k < 3; ++k)
        if (contains(f, words[k])) return k + 1;
    return 4;
}
int upOptionOf(std::string_view rec) { return UpOption(rec); }
int downOptionOf(std::string_view rec) { return DownOption(rec); }
char runTypeOf(std::string_view rec) {
    // Lower case is accepted for the run type here. The reading pass reaches the same result by
    // changing columns 31-80 of the record to upper case first.
    char c = col(rec, 41);
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
    return c;
}

}  // namespace

// ---------------------------------------------------------------------------
// Reading rules shared with the deck checker

bool EndsTable(std::string_view rec) { return !blankCols(rec, 1, 10); }

bool IsEndrun(std::string_view rec) { return isEndrun(rec); }

int UpOption(std::string_view rec) { return optionIn(rec, 11, 20, {"COEFF", "SIMPL", "DETAI"}); }
int DownOption(std::string_view rec) { return optionIn(rec, 21, 30, {"EARTH", "RIPRA", "BARES"}); }
// Works on a copy of the field, so lower case is accepted and the record is left as it was.
bool NoPrincipalSpillway(std::string_view rec) {
    std::string f = cols(rec, 31, 40);
    UpperCase(f, 1, 10);
    return contains(f, "NOPS");
}

// Only a capital V in column 42 selects one time and flow per row; anything else means five flows
// per row at an even step.
bool VariableStep(std::string_view hydRecord) { return col(hydRecord, 42) == 'V'; }

bool StartsByDischarge(std::string_view strouteRecord) {
    // A blank or E in column 31 means the routing starts at an elevation. Any other character
    // makes the start value a discharge.
    char c = col(strouteRecord, 31);
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
    return !(c == ' ' || c == 'E');
}

// ---------------------------------------------------------------------------
// Primitives

int Control(std::string& rec) {
    // The caller's record is changed: it is padded to 80 columns so the handlers can read fixed
    // fields, and its first ten columns are replaced by the normalized word.
    if (rec.size() < 80) rec.resize(80, ' ');
    rec.replace(0, 10, engine::DamWordColumns(rec));
    return engine::DamRecordIndex(rec);
}

double Xget(std::string_view rec, int first, int last) { return engine::DamNumber(cols(rec, first, last)); }

void UpperCase(std::string& rec, int first, int last) {
    for (int c = first; c <= last; ++c) {
        // Columns outside the record are skipped, so a caller may name a wider range than the text
        // has.
        if (c < 1 || c > static_cast<int>(rec.size())) continue;
        char& ch = rec[static_cast<std::size_t>(c - 1)];
        if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 32);
    }
}

bool AllBlank(std::string_view text, int count) {
    // Characters beyond the end of the text count as blanks.
    for (int i = 0; i < count && i < static_cast<int>(text.size()); ++i)
        if (text[static_cast<std::size_t>(i)] != ' ') return false;
    return true;
}

// Chooses the number of decimals for printed times from the time step as it was typed. No decimal
// point gives 2, up to four typed decimals are kept as they are, and longer fractions are judged
// by the size of the values.
char SetDP(std::string_view field, double dt, int n) {
    std::string f = cols(field, 1, 10);
    std::size_t dot = f.find('.');
    if (dot == std::string::npos) return '2';
    int p = static_cast<int>(dot) + 1;
    int d = 0;
    for (std::size_t i = dot + 1; i < f.size() && f[i] != ' '; ++i) ++d;
    if (d <= 4) return static_cast<char>('0' + d);
    // The divisor grows tenfold on each pass, so the divisions compound. For 0.33333 and 750
    // points, x goes 749.99, 75.0, 0.75, which gives k = 2; with the point in column 2 the result
    // is 9 - 2 - 2 = 5.
    double x = dt * 3.0 * n;
    int k = 0;
    double divisor = 1;
    for (int guard = 0; guard < 400; ++guard) {
        x = x / divisor;
        if (!(x >= 1)) break;
        divisor *= 10.0;
        ++k;
    }
    int r = 9 - p - k;
    // The digit is kept within 0 to 9.
    if (r < 0) r = 0;
    if (r > 9) r = 9;
    return static_cast<char>('0' + r);
}

// ---------------------------------------------------------------------------
// Deck

Deck::Deck(std::vector<std::string> lines) {
    recs_.reserve(lines.size());
    for (auto& l : lines) recs_.push_back(engine::Record(l).text());
    // One mark per record, in step with recs_, so the deck checker can tell what the reading did
    // with each record.
    taken_.assign(recs_.size(), kNotReached);
}

Deck Deck::fromText(std::string_view text) {
    return Deck(engine::SplitLines(text));
}

bool Deck::next(std::string& rec) {
    if (pos_ >= recs_.size()) return false;
    // Each record starts out marked as a table row. A caller that uses it in another way changes
    // the mark with take right after reading it.
    taken_[pos_] = kReadAsRow;
    rec = recs_[pos_++];
    return true;
}

void readClock(std::string& date10, std::string& time8) {
    // A set variable replaces the system clock, which makes reports repeatable. It needs at least
    // 19 characters: ten for the date, one separator and eight for the time.
    if (const char* fixed = std::getenv("QUELDA_SIM_CLOCK"); fixed && std::string(fixed).size() >= 19) {
        std::string f(fixed);
        date10 = f.substr(0, 10);
        time8 = f.substr(11, 8);
        return;
    }
    std::time_t t = std::time(nullptr);
    std::tm tm{};
    localtime_r(&t, &tm);
    char d[32], h[32];
    std::snprintf(d, sizeof d, "%02d/%02d/%04d", tm.tm_mon + 1, tm.tm_mday, tm.tm_year + 1900);
    std::snprintf(h, sizeof h, "%02d:%02d:%02d", tm.tm_hour, tm.tm_min, tm.tm_sec);
    date10 = d;
    time8 = h;
}

// ---------------------------------------------------------------------------
// Pre-scan

namespace {

// Thrown when the deck runs out before ENDRUN. It leaves the nested loops of the scan in one step
// and is caught inside Set_Max.
struct EndOfDeck {};

// Counts the table rows after a header: the records with blank columns 1-10
// that follow it. The record that ends the table is stepped back.
int countRows(Deck& deck) {
    int n = 0;
    std::string rec;
    for (;;) {
        if (!deck.next(rec)) throw EndOfDeck{};
        if (EndsTable(rec)) break;
        ++n;
    }
    // The ending record may be a control word such as ENDRUN and not just ENDTABLE, so the main
    // loop of Set_Max has to see it again.
    deck.back();
    return n;
}

}  // namespace

// First pass: it stores no table values, only counts, the options that affect sizes, and the
// layout of the hydrograph. It returns 0 once the arrays are allocated and the deck is rewound for
// Load_Data, or a refusal code with nothing allocated.
int Set_Max(DamState& s, Deck& deck) {
    s.nmaxxy = 4;
    s.nmaxdt = 0;
    s.nspway = 0;
    s.numhgl = 0;
    s.nohyd = true;
    int headers = 0, maxsurf = 0, maxrate = 0;
    bool positive = false;
    // Whether a TEMPLATE record stands under a DETAILED OPTION record, and
    // whether one stands under another option (or before any OPTION).
    bool detailedNow = false, templateDetailed = false, templateOther = false;
    std::string rec(80, ' ');
    deck.rewind();
    try {
        while (!isEndrun(rec)) {
            if (!deck.next(rec)) throw EndOfDeck{};
            if (blankCols(rec, 1, 10)) continue;
            int idx = Control(rec);
            switch (idx) {
            case kStructure: s.str.n = countRows(deck); break;
            case kHyd: {
                s.hin.n = 0;
                std::string row;
                if (VariableStep(rec)) {
                    s.incr = 1;
                    if (!deck.next(row)) throw EndOfDeck{};
                    // The first row shows the layout: time and flow begin in column 11, or in
                    // column 21 when columns 11-20 are blank. The row is then stepped back so that
                    // it is counted with the others.
                    s.lowhyd = blankCols(row, 11, 20) ? 21 : 11;
                    deck.back();
                } else {
                    s.incr = 5;
                    s.lowhyd = 21;
                }
                std::string prev, cur(80, ' ');
                for (;;) {
                    prev = cur;
                    if (!deck.next(cur)) throw EndOfDeck{};
                    // Each row adds one value, or five for an even step. The record that ends the
                    // table is counted here too and is taken off again after the loop.
                    s.hin.n += s.incr;
                    if (!positive) {
                        bool any = false;
                        for (int f = 0; f < 5; ++f)
                            if (Xget(cur, s.lowhyd + 10 * f, s.lowhyd + 10 * f + 9) > 0) any = true;
                        // One positive field settles that there is an inflow for the rest of the
                        // scan, as positive is not cleared again.
                        if (any) { positive = true; s.nohyd = false; }
                        else s.nohyd = true;
                    }
                    if (EndsTable(cur)) break;
                }
                if (s.nohyd) s.hin.n = 0;
                else s.hin.n -= s.incr;
                if (s.hin.n > 0 && s.incr == 5) {
                    // Rows of five are counted as full, so blank fields at the end of the last row
                    // are taken off from the right until a filled one is met. Three rows with two
                    // blank fields at the end give 15 - 2 = 13 values.
                    for (int c = 61; c >= 21; c -= 10) {
                        if (!blankCols(prev, c, c + 9)) break;
                        --s.hin.n;
                    }
                }
                // Series capacity: ten points per inflow value within the
                // usual bounds, but never fewer than the inflow values
                // themselves (a longer hydrograph is sized from its count).
                long long cap = 10LL * s.hin.n;
                // 8 values give 80 and are raised to 5000, 200 values give 2000, and 30000 values
                // are cut to 50000 and then raised to 60000, twice their count.
                if (cap > 50000) cap = 50000;
                if (cap <= 100) cap = 5000;
                if (cap < 2LL * s.hin.n) cap = 2LL * s.hin.n;
                s.hout.n = static_cast<int>(cap);
                if (s.nohyd) s.hin.n = 1;
                deck.back();
                break;
            }
            case kAssurface:
            case kAsrating: {
                ++headers;
                int rows = countRows(deck);
                if (idx == kAssurface) maxsurf = std::max(maxsurf, rows);
                else maxrate = std::max(maxrate, rows);
                // The number of spillways is the number of table headers. It becomes the size of
                // the spillway arrays, and spillway() refuses any number above it.
                s.nspway = std::max(s.nspway, headers);
                break;
            }
            case kCrestprfl: s.ncrestprf = countRows(deck); break;
            case kOption:
                // The upstream option has to be known in this pass, since it decides whether the
                // sections get four points or the points of the template.
                s.upoption = upOptionOf(rec);
                detailedNow = s.upoption == 3;
                s.downoption = downOptionOf(rec);
                if (runTypeOf(rec) == 'D') s.drawdown = true;
                if (runTypeOf(rec) == 'I') s.ierosion = true;
                break;
            case kTemplate:
                (detailedNow ? templateDetailed : templateOther) = true;
                s.nmaxdt = countRows(deck);
                break;
            case kTailwater: s.numhgl = countRows(deck); break;
            default: break;
            }
        }
    } catch (const EndOfDeck&) {
        // The deck goes back to its start on this path too, so it is left in the same position as
        // after a complete scan.
        deck.rewind();
        return kCodeNoEndrun;
    }
    deck.rewind();
    // One cover reach lies between two neighbouring crest points, so a crest profile of fewer than
    // two points is refused.
    s.ncover = s.ncrestprf - 1;
    if (s.ncover <= 0) return 6;
    // The last OPTION decides the array sizes below, while the reading pass treats a TEMPLATE by
    // the option in force at that point. A template that stood under the other kind of option
    // would not fit, so the deck is refused.
    if (detailedNow ? templateOther : templateDetailed) return kCodeTemplateOption;
    // One entry is kept even without a TAILWATER table, because finalChecks then stores the dam
    // base as the tailwater in the first entry.
    if (s.numhgl == 0) s.numhgl = 1;
    // Without inflow there are no values to size the series from, so a fixed length is used, with
    // at least two inflow points to span a time step.
    if (s.nohyd) {
        s.hout.n = 10000;
        if (s.hin.n <= 1) s.hin.n = 2;
    }
    const int cap = s.hout.n;
    s.cover.alloc(3, s.ncover, 3);
    s.condhgl.alloc(s.numhgl);
    s.conddis.alloc(s.numhgl);
    // The inflow arrays get the full series length and not just the inflow count, since hyd() may
    // continue the time axis up to that length.
    s.hin.flow.alloc(cap);
    s.hydtime.alloc(cap);
    s.hout.flow.alloc(cap);
    s.elevout.alloc(cap);
    s.hydctl.alloc(cap);
    s.embtime.alloc(cap);
    s.embintgrl.alloc(cap);
    s.embtaug.alloc(cap);
    s.embtauef.alloc(cap);
    s.flcd.alloc(cap);
    s.dxc.alloc(cap, 15, 1, 0);
    s.eyc.alloc(cap, 15, 1, 0);
    s.str.elev.alloc(s.str.n);
    s.str.psq.alloc(s.str.n);
    s.str.area.alloc(s.str.n);
    s.str.vol.alloc(s.str.n);
    s.station.alloc(s.ncrestprf);
    s.elevation.alloc(s.ncrestprf);
    if (s.upoption != 3) {
        s.xdist.alloc(s.ncrestprf, s.nmaxxy);
        s.yelev.alloc(s.ncrestprf, s.nmaxxy);
    } else {
        // A template of n points has n - 1 segments, and the curve index belongs to a segment.
        s.ntmplrci = s.nmaxdt - 1;
        s.tmplrci.alloc(s.ntmplrci);
        s.tmplstat.alloc(s.nmaxdt);
        s.tmplelev.alloc(s.nmaxdt);
        s.xdist.alloc(s.ncrestprf, s.nmaxdt);
        s.yelev.alloc(s.ncrestprf, s.nmaxdt);
    }
    const int ns = s.nspway;
    auto& a = s.aux;
    a.sref.alloc(ns);
    a.sid.alloc(ns);
    for (auto& id : a.sid.raw()) id = std::string(9, ' ');
    a.crest.alloc(ns);
    a.sideslope.alloc(ns);
    a.botwidth.alloc(ns);
    a.endsta.alloc(ns);
    a.antype.alloc(ns);
    a.partdia.alloc(ns);
    // The tables of all spillways share these arrays, one column per spillway, so the row count is
    // that of the longest table.
    for (auto* t : {&a.psta, &a.pelev, &a.prci, &a.pvcf, &a.pmaint, &a.ppartdia}) t->alloc(maxsurf, ns);
    a.relev.alloc(maxrate, ns);
    a.rdisch.alloc(maxrate, ns);
    a.nsurf.alloc(ns);
    a.nrate.alloc(ns);
    s.rating.alloc(ns);
    // The reading pass decides the face options again from the OPTION record
    // (its start values clear them); the run type seen here stands until that
    // record is read, so a CONDUIT record written before OPTION is still taken.
    return 0;
}

// ---------------------------------------------------------------------------
// Reading pass

namespace {

// Second pass. Load_Data fills this struct by position, so the order of the fields up to rec must
// not change without changing that list. The code field holds the latest failure, and most
// failures let the reading continue so that the whole deck is still listed.
struct Reader {
    DamState& s;
    Deck& deck;
    int& linecount;
    int code = 0;
    // Each decimal place counts one record type: UPSTREAM adds 1, DAMCREST 10, DWNSTREAM 100 and
    // the crest profile 1000. A sum of 1011 shows finalChecks that DWNSTREAM is absent.
    int sectioncount = 0;
    // Stays at this huge value until a STRUCTURE table gives a spillway crest, so it drops out
    // when finalChecks takes a minimum.
    double pscrest = sp(1.0e20f);
    double modelcritss = 0;
    bool stop = false;   // code 16: reading ends at once
    std::string rec;

    void echo(const std::string& r) {
        // The value -100 marks the first record of the deck. Date, time and title are taken here
        // so that the heading can be printed before a title record has been handled.
        if (linecount == -100) {
            std::string date, time;
            readClock(date, time);
            s.rundate = date;
            s.runtime = time + "  ";
            linecount = 0;
            s.queldatitle = cols(r, 21, 70);
        }
        if (linecount <= 0) {
            std::string time = s.runtime.substr(0, 8);
            putLine(s, "Tarvelon Basin Study Program" + std::string(20, ' ') + "Execution Date-" + s.rundate);
            putLine(s, " Program Date-" + s.progdate[3] + std::string(8, ' ') + "Version Date-" + s.version +
                           std::string(10, ' ') + "Time-" + time);
            putBlank(s);
            putLine(s, " Listing of Input Data-" + std::string(10, ' ') + s.queldatitle);
            // A positive count keeps the heading from being printed again above the next record.
            linecount = 55;
        }
        putLine(s, " " + cols(r, 1, 80));
    }
    // Reads a table row and echoes it; a deck cut inside a table ends the
    // reading (the pre-scan has seen ENDRUN, so this only guards).
    bool row(std::string& r) {
        if (!deck.next(r)) { code = kCodeNoEndrun; stop = true; return false; }
        echo(r);
        return true;
    }
    void warn5(const std::string& text) { putBlank(s); putLine(s, "     " + text); }

    void run();
    void quelda();
    void output();
    void hyd();
    void structure();
    void stroute();
    void internal();
    void option();
    void upstream();
    void damcrest();
    void dwnstream();
    void crestprfl();
    void templ();
    void model();
    void pspinlet();
    void pspdata();
    void pspcoeffs();
    void psphood();
    void tailwater();
    void conduit();
    void spillway(bool rated);
    void finalChecks();
};

// Reads record by record until ENDRUN. A handler that sets stop ends the reading without
// finalChecks, while a handler that only sets code lets the loop go on.
void Reader::run() {
    rec = std::string(80, ' ');
    for (;;) {
        // Tested before the next read, because spillway() may already have met ENDRUN at the end
        // of its table and placed it in rec.
        if (isEndrun(rec)) break;
        if (!deck.next(rec)) { code = kCodeNoEndrun; return; }
        echo(rec);
        if (blankCols(rec, 1, 10)) {
            // Rows left over from a table that was not read to its end also arrive here, as their
            // first ten columns are blank.
            deck.take(kPassedOver);
            continue;
        }
        deck.take(kHandled);
        int idx = Control(rec);
        switch (idx) {
        case 0:
            code = 1;
            putBlank(s);
            putLine(s, "     ***** The above Control Word is invalid.");
            break;
        case kQuelda: quelda(); break;
        case kStructure: structure(); break;
        case kHyd: hyd(); break;
        case kAssurface: spillway(false); break;
        case kStroute: stroute(); break;
        case kAsrating: spillway(true); break;
        case kInternal: internal(); break;
        case kOutput: output(); break;
        case kUpstream: upstream(); break;
        case kDamcrest: damcrest(); break;
        case kDwnstream: dwnstream(); break;
        case kCrestprfl: crestprfl(); break;
        case kOption: option(); break;
        case kTemplate: templ(); break;
        case kPspinlet: pspinlet(); break;
        case kPspdata: pspdata(); break;
        case kPspcoeffs: pspcoeffs(); break;
        case kPsphood: psphood(); break;
        case kTailwater: tailwater(); break;
        case kIemodel:
        case kHcmodel: model(); break;
        case kConduit: conduit(); break;
        default: break;   // *, COMMENT, ENDTABLE, ENDRUN
        }
        if (stop) return;
    }
    finalChecks();
}

void Reader::quelda() {
    s.inputdate = cols(rec, 11, 20);
    bool ok = false;
    // The date in columns 11-20 must equal one of the program dates character by character. A
    // mismatch sets the code but still reads the title.
    for (const auto& d : s.progdate)
        if (s.inputdate == d) ok = true;
    if (!ok) {
        code = 2;
        putBlank(s);
        putLine(s, "     ***** Program date does not match " + s.progdate[0] + " or " + s.progdate[1]);
        putBlank(s);
        putLine(s, "     ***** Program date does not match " + s.progdate[2] + " or " + s.progdate[3]);
    }
    s.queldatitle = cols(rec, 21, 70);
    std::string date, time;
    readClock(date, time);
    s.rundate = date;
    s.runtime = time + "  ";
}

void Reader::output() {
    // The words may stand anywhere in columns 11-80 in either case. Flags are only switched on
    // here, so several OUTPUT records add up.
    UpperCase(rec, 11, 80);
    std::string f = cols(rec, 11, 80);
    if (contains(f, "ALL")) {
        s.debugvol = s.debugarea = s.debugaux = s.debugps = s.debughyd = s.debughood = true;
        return;
    }
    if (contains(f, "VOL")) s.debugvol = true;
    if (contains(f, "ARE")) s.debugarea = true;
    if (contains(f, "AUX")) s.debugaux = true;
    if (contains(f, "PS")) s.debugps = true;
    if (contains(f, "HYD")) s.debughyd = true;
    if (contains(f, "HOOD")) s.debughood = true;
}

void Reader::hyd() {
    // The scan sizes the series from the last HYD record; one without rows,
    // where the scan still saw flow (in an earlier HYD record or in the record
    // ending the empty table), leaves no inflow point to read or route.
    if (!s.nohyd && s.hin.n < 1) {
        code = kCodeHydrograph;
        stop = true;
        return;
    }
    s.hin.id = cols(rec, 11, 20);
    s.hin.dt = Xget(rec, 21, 30);
    s.hout.dt = s.hin.dt;
    // With one time per row the times come from the rows themselves, so the start is 0 and adding
    // it to them changes nothing.
    s.hin.tstart = (s.incr == 1) ? 0.0 : Xget(rec, 31, 40);
    s.hout.tstart = s.hin.tstart;
    s.cutoff = blankCols(rec, 71, 80) ? sp(0.1f) : Xget(rec, 71, 80);
    // Kept as text because SetDP counts the decimals that were typed, which the number no longer
    // shows.
    std::string typed = cols(rec, 21, 30);
    s.qpeakin = 0;
    const int cap = s.hout.n;
    std::string r;
    for (int i = 1; i <= s.hin.n; i += s.incr) {
        if (!row(r)) return;
        // Without inflow the first row is read only to step over it, and an even time axis is
        // built instead. The other rows have blank first columns, so run() passes over them.
        if (s.nohyd) {
            s.hydtime(1) = s.hin.tstart;
            for (int k = 2; k <= cap; ++k) s.hydtime(k) = s.hydtime(k - 1) + s.hin.dt;
            s.hin.n = 2;
            break;
        }
        if (s.incr == 5) {
            for (int k = i; k <= i + 4 && k <= s.hin.n; ++k) {
                s.hydtime(k) = s.hin.tstart + s.hin.dt * (k - 1);
                // The fields are ten columns wide from column 21: the third value of a row, k = i
                // + 2, starts in column 41.
                int c = 21 + 10 * (k - i);
                s.hin.flow(k) = Xget(r, c, c + 9);
                // With equal peaks the later one sets the time, because the comparison includes
                // equality.
                if (s.hin.flow(k) >= s.qpeakin) { s.qpeakin = s.hin.flow(k); s.timein = s.hydtime(k); }
            }
        } else {
            s.hydtime(i) = Xget(r, s.lowhyd, s.lowhyd + 9) + s.hin.tstart;
            s.hin.flow(i) = Xget(r, s.lowhyd + 10, s.lowhyd + 19);
            if (s.hin.flow(i) >= s.qpeakin) { s.qpeakin = s.hin.flow(i); s.timein = s.hydtime(i); }
        }
    }
    if (!s.nohyd && s.hin.n >= 1) {
        // Taken before the trailing zeros are cut below, so both values describe the hydrograph as
        // it was entered.
        s.qrf = s.hin.flow(s.hin.n);
        s.lastpoint = s.hin.n;
    }
    if (s.hin.n == 1) {
        // A single inflow point still gets a complete time axis, because the times come from the
        // step and not from the rows.
        for (int k = 2; k <= cap; ++k) s.hydtime(k) = s.hydtime(k - 1) + s.hin.dt;
    } else if (s.qrf <= 0 && s.hin.n > 1 && !s.nohyd) {
        // Cuts the zeros at the end but keeps the first of them, so the inflow still returns to
        // zero. Flows 0, 50, 20, 0, 0 stop the search at k = 3 and leave four points.
        int k = s.hin.n;
        while (k > 1 && s.hin.flow(k) <= 0) --k;
        if (k == 1 && s.hin.flow(1) <= 0) s.hin.n = 1;   // no positive flow at all: one point
        else if (k < s.hin.n) s.hin.n = k + 1;
    }
    s.timedp = SetDP(typed, s.hin.dt, s.hin.n);
}

void Reader::structure() {
    std::string r;
    auto& t = s.str;
    for (int i = 1; i <= t.n; ++i) {
        if (!row(r)) return;
        t.elev(i) = Xget(r, 21, 30);
        t.psq(i) = Xget(r, 31, 40);
        t.vol(i) = Xget(r, 41, 50);
        t.area(i) = Xget(r, 51, 60);
    }
    if (t.n < 1) {
        s.psgiven = s.areagiven = s.volgiven = false;
        return;
    }
    // The values may not decrease down the table, so the last row alone shows whether a column was
    // filled in.
    s.psgiven = t.psq(t.n) > 0;
    s.areagiven = t.area(t.n) > 0;
    s.volgiven = t.vol(t.n) > 0;
    bool fail = false;
    // Equal neighbours pass and only a drop fails. Area and volume are compared only if their
    // column was given.
    for (int i = 2; i <= t.n; ++i)
        if (t.elev(i - 1) > t.elev(i) || t.psq(i - 1) > t.psq(i) ||
            (s.areagiven && t.area(i - 1) > t.area(i)) || (s.volgiven && t.vol(i - 1) > t.vol(i)))
            fail = true;
    if (fail) {
        warn5("***** Values decrease between last two records.");
        code = 4;
    }
    // The crest is the row just before the first positive flow: with flows 0, 0, 12 it is the
    // elevation of row 2.
    if (s.psgiven) {
        for (int i = 2; i <= t.n; ++i)
            if (t.psq(i) > 0) { pscrest = t.elev(i - 1); break; }
    }
    if (pscrest == 0) pscrest = s.topofdam;
}

// The start value must be positive whether it is an elevation or a discharge; column 31 decides
// which of the two it is.
void Reader::stroute() {
    s.eord_start = Xget(rec, 11, 20);
    s.dambase = Xget(rec, 21, 30);
    if (s.eord_start <= 0) code = 3;
    UpperCase(rec, 31, 40);
    s.estrcfs = StartsByDischarge(rec);
}

void Reader::internal() {
    double v = Xget(rec, 11, 20);
    // A blank, zero or negative step leaves the value already in the state.
    if (v > 0) {
        if (v < sp(0.01f)) {
            // Steps below 0.01 ft cannot be represented by the table rounding.
            warn5("^^^^^ Warning -- INTERNAL storage step below 0.01 ft. 0.01 ft used.");
            v = sp(0.01f);
        }
        s.str.dz = v;
    }
}

void Reader::option() {
    s.upoption = upOptionOf(rec);
    s.downoption = downOptionOf(rec);
    if (s.upoption < 1 || s.upoption > 3) code = 9;
    switch (s.downoption) {
    // The three downstream faces exclude each other, so each case sets both flags and clears what
    // an earlier OPTION record left. A field without a known word gives 4 and ends in the default.
    case 1: s.riprap = false; s.baresoil = false; break;
    case 2: s.riprap = true; s.baresoil = false; break;
    case 3: s.riprap = false; s.baresoil = true; break;
    default: code = 10; break;
    }
    // Done before the run type is read, so a lower-case letter in column 41 works as well.
    UpperCase(rec, 31, 80);
    if (NoPrincipalSpillway(rec)) s.nopspw = true;
    char c = col(rec, 41);
    s.drawdown = c == 'D';
    s.ierosion = c == 'I';
    s.breachrun = !(c == 'D' || c == 'I' || c == 'N');
    if (s.drawdown) {
        // The reference is either an elevation or a share, and the one not used is set to -1.
        // finalChecks tells them apart by refpct > 0.
        if (contains(cols(rec, 61, 70), "FEET")) {
            s.refelev = Xget(rec, 51, 60);
            s.refpct = -1;
        } else {
            s.refelev = -1;
            s.refpct = Xget(rec, 51, 60);
        }
        s.reftime = Xget(rec, 71, 80);
        if (s.reftime <= 0) s.reftime = 240;
        // Values above 0.99 count as percent, so 15 becomes 0.15 and 1 becomes 0.01, while 0.15
        // stays. A blank field gives 0.15 as well.
        if (s.refpct > sp(0.99f)) s.refpct = s.refpct / 100.0;
        if (s.refpct == 0) s.refpct = sp(0.15f);
    }
}

void Reader::upstream() {
    s.upslope = Xget(rec, 11, 20);
    s.uprci = Xget(rec, 21, 30);
    sectioncount += 1;
}

void Reader::damcrest() {
    s.damwidth = Xget(rec, 11, 20);
    s.damrci = Xget(rec, 21, 30);
    s.upcoeff = Xget(rec, 31, 40);
    // Depends on an OPTION record read before this one. Only the coefficient option uses upcoeff
    // and needs it to be nonzero; for the others it is cleared.
    if (s.upoption == 1) {
        if (s.upcoeff == 0) code = 15;
    } else {
        s.upcoeff = 0;
    }
    sectioncount += 10;
}

// The meaning of the columns from 21 on depends on the downstream face, so OPTION has to come
// first. With a detailed template the slope is left to templ(), which computes it from the points.
void Reader::dwnstream() {
    if (s.upoption != 3) s.initslope = Xget(rec, 11, 20);
    if (s.initslope > 0 && s.initslope < 2) {
        putBlank(s);
        putLine(s, "     ^^^^^ Warning -- Downstream slope is steeper than 2:1.  Please check and verify.");
    }
    sectioncount += 100;
    switch (s.downoption) {
    case 1:
        s.downrci = Xget(rec, 21, 30);
        s.downvegcf = Xget(rec, 31, 40);
        s.downmaint = Xget(rec, 41, 50);
        s.downplast = Xget(rec, 51, 60);
        s.downpartd = Xget(rec, 61, 70);
        s.riprapt = 0;
        break;
    case 2:
        s.riprapu = Xget(rec, 21, 30);
        if (s.riprapu == 0) s.riprapu = sp(1.7f);
        s.riprapd = Xget(rec, 31, 40);
        if (s.riprapd == 0) code = 11;
        s.riprapt = Xget(rec, 41, 50);
        if (s.riprapt == 0) code = 12;
        s.riprapp = Xget(rec, 51, 60);
        if (s.riprapp == 0) s.riprapp = sp(0.4f);
        // The layer must be at least twice as thick as the rock size: a riprapd of 1.0 needs a
        // riprapt of 2.0 or more. These tests run in order, so the last one that fails leaves its
        // code.
        if (2.0 * s.riprapd > s.riprapt) code = 13;
        if (s.riprapd > 2.0) code = 19;
        s.reposeangle = Xget(rec, 61, 70);
        break;
    case 3:
        s.downrci = Xget(rec, 21, 30);
        s.critss = Xget(rec, 31, 40);
        break;
    default: break;
    }
}

void Reader::crestprfl() {
    std::string r;
    for (int i = 1; i <= s.ncrestprf; ++i) {
        if (!row(r)) return;
        s.station(i) = Xget(r, 11, 20);
        s.elevation(i) = Xget(r, 21, 30);
        // topofdam ends as the lowest crest elevation, not the highest. The strict comparison
        // keeps jbr at the first of several equal low points.
        if (s.elevation(i) < s.topofdam) {
            s.topofdam = s.elevation(i);
            s.jbr = i;
        }
    }
    sectioncount += 1000;
}

void Reader::templ() {
    std::string r;
    if (s.upoption != 3) {
        // Without the detailed option the arrays for template points were not sized, so the rows
        // are only read past, without being listed.
        warn5("^^^^^ Warning -- TEMPLATE records not required for this run.");
        for (;;) {
            if (!deck.next(r)) { code = kCodeNoEndrun; stop = true; return; }
            if (EndsTable(r)) {
                deck.take(kEndedTable);
                break;
            }
        }
        return;
    }
    s.tmplss = Xget(rec, 11, 20);
    s.tmplmax = 0;
    for (int i = 1; i <= s.nmaxdt; ++i) {
        if (!row(r)) return;
        s.tmplstat(i) = Xget(r, 11, 20);
        s.tmplelev(i) = Xget(r, 21, 30);
        s.tmplmax = std::max(s.tmplmax, s.tmplelev(i));
        // The last point starts no segment, so it has no curve index.
        if (i <= s.ntmplrci) s.tmplrci(i) = Xget(r, 31, 40);
    }
    int found = 0;
    // The match is exact, so tmplss must be the same number as the station of one of the points.
    for (int i = 1; i <= s.nmaxdt; ++i)
        if (s.tmplstat(i) == s.tmplss) { found = i; break; }
    // The slope needs a following point at another elevation; a station that
    // is the last one, or a flat segment, cannot give it.
    if (found == 0 || found >= s.nmaxdt || s.tmplelev(found + 1) == s.tmplelev(found)) {
        code = 14;
        return;
    }
    // Horizontal distance per foot of height. From station 100 to 130 with elevations 50 to 40 the
    // slope is 30 / 10 = 3, whatever the direction.
    s.initslope = std::fabs((s.tmplstat(found + 1) - s.tmplstat(found)) /
                            (s.tmplelev(found + 1) - s.tmplelev(found)));
    s.isfp = found;
}

// Accepts model 1 or 2 only; any other number ends the reading at once, as does model 2 without a
// positive unit weight.
void Reader::model() {
    int m = trunc(Xget(rec, 11, 20));
    if (m == 1) s.energylaw = true;
    else if (m == 2) s.energylaw = false;
    else {
        code = 16;
        stop = true;
        return;
    }
    if (m == 1) s.advratecoef = Xget(rec, 61, 70);
    s.totunitwt = Xget(rec, 21, 30);
    s.undrainedss = Xget(rec, 41, 50);
    s.erode = Xget(rec, 31, 40);
    // Held apart from s.critss, so that finalChecks can choose between this value and the one on
    // the DWNSTREAM record regardless of their order.
    modelcritss = Xget(rec, 51, 60);
    if (m == 2 && !(s.totunitwt > 0)) {
        code = kCodeUnitWeight;
        stop = true;
    }
}

void Reader::pspinlet() {
    // A record with no data switches the inlet off, which also cancels an earlier PSPINLET record.
    if (blankCols(rec, 11, 80)) { s.psinlet = false; return; }
    s.psinlet = true;
    s.eloss = Xget(rec, 11, 20);
    s.weirlen = Xget(rec, 21, 30);
    s.hscrest = Xget(rec, 31, 40);
    s.lscrest = Xget(rec, 41, 50);
    s.orifhgt = Xget(rec, 51, 60);
    s.orifwdt = Xget(rec, 61, 70);
}

void Reader::pspdata() {
    if (blankCols(rec, 11, 70)) { s.psdata = false; return; }
    s.psdata = true;
    s.numpipes = trunc(Xget(rec, 11, 15));
    s.pipelen = Xget(rec, 16, 20);
    s.pipedia = Xget(rec, 21, 30);
    s.condhgt = Xget(rec, 31, 40);
    s.pipenv = Xget(rec, 41, 50);
    s.inletinvert = Xget(rec, 51, 60);
    s.outletinvert = Xget(rec, 61, 70);
    // A height makes the conduit a box. The diameter column then holds its width, and the diameter
    // is set to 0 because PipeGeoProp takes the box branch only without one.
    if (s.condhgt > 0) {
        s.condwdt = s.pipedia;
        s.pipedia = 0;
    }
}

void Reader::pspcoeffs() {
    // The order of this list is the order of the six fields from column 11 on. A blank field keeps
    // the value already in the state, while a typed 0 replaces it.
    double* vars[] = {&s.condorcoeff, &s.condorarea, &s.olsweirc, &s.olsfullc, &s.psweirfc, &s.fillet};
    for (int f = 0; f < 6; ++f) {
        int c = 11 + 10 * f;
        if (!blankCols(rec, c, c + 9)) *vars[f] = Xget(rec, c, c + 9);
    }
}

void Reader::psphood() {
    if (blankCols(rec, 11, 80)) { s.pshood = false; return; }
    s.pshood = true;
    s.hlenib = Xget(rec, 11, 20);
    s.hlenbo = Xget(rec, 21, 30);
    s.bendelev = Xget(rec, 31, 40);
    s.outelev = Xget(rec, 41, 50);
    // Only a blank field takes the default; a typed 0 is kept as a coefficient of zero.
    s.circweir = blankCols(rec, 51, 60) ? sp(0.6f) : Xget(rec, 51, 60);
    s.pipeloss = blankCols(rec, 61, 70) ? sp(0.6f) : Xget(rec, 61, 70);
}

void Reader::tailwater() {
    s.twater = false;
    s.twwarn = false;
    bool dec = false;
    std::string r;
    for (int i = 1; i <= s.numhgl; ++i) {
        if (!row(r)) return;
        // A row with a blank elevation is skipped, so a table of such rows leaves twater false and
        // finalChecks supplies the tailwater.
        if (!blankCols(r, 11, 20)) {
            s.twater = true;
            s.condhgl(i) = Xget(r, 11, 20);
            s.conddis(i) = Xget(r, 21, 30);
            // Only a drop against the row before is refused; equal values pass.
            if (i > 1 && (s.condhgl(i - 1) > s.condhgl(i) || s.conddis(i - 1) > s.conddis(i))) dec = true;
        }
        if (dec) {
            warn5("^^^^^ Warning -- Tailwater elevation and/or discharge must increase.");
            code = 18;
        }
    }
}

void Reader::conduit() {
    // The flag comes from OPTION, or from the scan if OPTION has not been read yet.
    if (!s.ierosion) {
        putLine(s, "^^^^^ Warning -- CONDUIT entered but internal erosion not selected. Ignored.");
        return;
    }
    s.iewidth = Xget(rec, 11, 20);
    s.ieheight = Xget(rec, 21, 30);
    s.iebaseel = Xget(rec, 31, 40);
    s.ieprofsta = Xget(rec, 41, 50);
}

// Reads one auxiliary spillway, either as surface points or as a rating table. The number is the
// single digit in column 11 and picks the array column, so it is checked before anything is
// stored.
void Reader::spillway(bool rated) {
    int k = trunc(Xget(rec, 11, 11));
    std::string r;
    // A table that cannot be taken: the deck is refused after the table has
    // been read past (ENDRUN still ends the reading).
    auto refuse = [&](const std::string& why, int refusal) {
        putBlank(s);
        putLine(s, "     ***** Error -- Auxiliary spillway number " + cols(rec, 11, 11) + why);
        code = refusal;
        for (;;) {
            if (!row(r)) return;
            if (EndsTable(r)) {
                deck.take(kEndedTable);
                break;
            }
        }
        // Handing ENDRUN to rec makes run() leave its loop, since the record has already been
        // taken from the deck.
        if (isEndrun(r)) rec = r;
    };
    // No table entry for this number.
    if (k < 1 || k > s.aux.sref.size())
        return refuse(" is not between 1 and " + std::to_string(s.aux.sref.size()) + ".", kCodeSpillwayNumber);
    auto& a = s.aux;
    // A second table for this number: a counted spillway has none, and the
    // later checks would judge a spillway without a table. Reading ends.
    if (a.sref(k) == k) {
        refuse(" is given twice.", kCodeSpillwayTwice);
        stop = true;
        return;
    }
    s.nspway = std::max(s.nspway, k);
    s.rating(k) = rated;
    a.sref(k) = k;
    std::string id = cols(rec, 12, 20);
    std::size_t last = id.find_last_not_of(' ');
    // Moves the name to the right end of nine columns. For a three-letter name last is 2, so 8 - 2
    // = 6 blanks go in front.
    id = (last == std::string::npos) ? std::string(9, ' ') : std::string(8 - last, ' ') + id.substr(0, last + 1);
    a.sid(k) = id;
    if (!rated) {
        a.sideslope(k) = Xget(rec, 21, 30);
        // The width ends at column 39 because column 40 holds the analysis type.
        a.botwidth(k) = Xget(rec, 31, 39);
        if (a.sideslope(k) == 0 || a.botwidth(k) == 0) code = 17;
        a.partdia(k) = Xget(rec, 41, 50);
        a.endsta(k) = Xget(rec, 51, 60);
        a.antype(k) = trunc(Xget(rec, 40, 40));
    } else {
        // The deck writer puts the analysis type (one digit 0, 1 or 2) in
        // column 21; any other content of columns 21-30 is the crest.
        std::string f = cols(rec, 21, 30);
        char c = f[0];
        // A digit counts as the type only if the rest of the field is blank: a lone 1 is a type,
        // but 1250.0 is a crest elevation. In the first case the crest is set to 0 and comes from
        // the first rating row below.
        if ((c == '0' || c == '1' || c == '2') && blankCols(rec, 22, 30)) {
            a.antype(k) = c - '0';
            a.crest(k) = 0;
        } else {
            a.crest(k) = Xget(rec, 21, 30);
        }
    }
    int j = 0;
    for (;;) {
        if (!row(r)) return;
        if (EndsTable(r)) {
            deck.take(kEndedTable);
            break;
        }
        ++j;
        if (!rated) {
            a.psta(j, k) = Xget(r, 11, 20);
            a.pelev(j, k) = Xget(r, 21, 30);
            a.prci(j, k) = Xget(r, 31, 40);
            a.pvcf(j, k) = Xget(r, 41, 50);
            a.pmaint(j, k) = Xget(r, 51, 60);
            // The size given on the header record is copied to each surface point.
            a.ppartdia(j, k) = a.partdia(k);
        } else {
            a.relev(j, k) = Xget(r, 11, 20);
            a.rdisch(j, k) = Xget(r, 21, 30);
        }
    }
    // The record that ended the table is not handled, except that ENDRUN
    // still ends the reading.
    if (isEndrun(r)) rec = r;
    else {
        // Control changes the record it is given, so it works on a copy. This finds an ENDRUN that
        // matches only after its word has been normalized.
        std::string probe = r;
        if (Control(probe) == kEndrun) rec = probe;
    }
    if (rated) {
        a.nrate(k) = j;
        // A rating without a typed crest starts at its first elevation, which serves as the crest.
        if (a.crest(k) == 0 && j >= 1) a.crest(k) = a.relev(1, k);
    } else {
        a.nsurf(k) = j;
        if (j == 0) code = kCodeNoProfilePoints;
    }
}

// Runs after ENDRUN, when the order of the records no longer matters. First come derived values
// and refusals, then warnings and default crests, and last the cross-sections and cover tables.
// Several refusals return early, and then the sections are not built.
void Reader::finalChecks() {
    auto f82 = [](double v) { return fmtF(v, 8, 2); };
    s.maxcutoffel = s.topofdam;
    if (s.critss == 0 || !(s.ierosion || s.breachrun)) s.critss = modelcritss;
    if (s.pshood) {
        s.psinlet = false;
        // The hood takes the place of the riser, and its inlet invert is the high-stage crest.
        s.inletinvert = s.hscrest;
    }
    if (s.downoption == 2 && s.initslope > 0)
        s.downrci = sp(0.067f) * std::pow(s.riprapd / s.initslope, sp(0.147f));
    if (!s.twater) {
        // Without tailwater data the base of the dam serves as the tailwater level. PSBuild reads
        // this first entry.
        s.condhgl(1) = s.dambase;
        s.conddis(1) = 0;
    }
    if (s.downoption == 2 && s.initslope > 0) {
        // The slope is horizontal over vertical and is inverted here: a slope of 2.2 gives 0.4545
        // and falls in the first band.
        double inv = 1.0 / s.initslope;
        if (inv > sp(0.4f) && inv <= sp(0.5f)) {
            putBlank(s);
            putLine(s, "     NOTE -- Downstream slope (" + fmtF(s.initslope, 6, 3) + ") is steeper than 2.5:1.");
            putLine(s, std::string(21, ' ') +
                           "The capacity of flow through the riprap assumed to control allowable discharge.");
        } else if (inv > sp(0.5f)) {
            putBlank(s);
            putLine(s, "     ^^^^^ Warning -- Downstream slope (" + fmtF(s.initslope, 6, 3) + ") is less than 2%.");
            putLine(s, std::string(21, ' ') + "Riprap stability procedure not intended for use on these slopes.");
        }
    }
    if (s.dambase >= s.topofdam) { code = 7; return; }
    // Asked only if a DWNSTREAM record was counted; without one, the check for missing records
    // below gives the more fitting message.
    if ((s.upoption == 1 || s.upoption == 2) && sectioncount / 100 % 10 != 0 && !(s.initslope > 0)) {
        code = kCodeDownstreamSlope;
        return;
    }
    for (int k = 1; k <= s.aux.crest.size(); ++k)
        if (s.aux.crest(k) >= s.topofdam) { code = 8; return; }
    const char* missing[] = {"CRESTPROFILE", "DWNSTREAM   ", "DAMCREST    ", "UPSTREAM    "};
    // Takes the sum apart again, thousands first, in the order of the names above. 1011 gives 1,
    // 0, 1, 1 and names DWNSTREAM.
    int digits[] = {(sectioncount / 1000) % 10, (sectioncount / 100) % 10, (sectioncount / 10) % 10,
                    sectioncount % 10};
    for (int d = 0; d < 4; ++d)
        if (digits[d] == 0) {
            putBlank(s);
            putLine(s, std::string("     ***** Insufficient data to construct cross-sections.Please check data -- ") +
                           missing[d] + ".");
            code = 5;
        }
    // A DETAILED embankment needs a template of at least three points.
    if (code == 0 && s.upoption == 3 && s.nmaxdt < 3) code = 14;
    // The steps below compute with the tables and slopes, so a deck already refused goes no
    // further.
    if (code != 0) return;

    auto& t = s.str;
    for (int i = 2; i <= t.n; ++i)
        if (t.elev(i) - t.elev(i - 1) > 25.0) {
            putBlank(s);
            putLine(s, "     ^^^^^ Warning -- Structure elevation difference between point " + fmtI(i - 1, 3) + " (" +
                           fmtF(t.elev(i - 1), 10, 2) + ") and " + fmtI(i, 3) + " (" + fmtF(t.elev(i), 10, 2) + ")");
            putLine(s, std::string(21, ' ') + "is 25 feet or greater. Please check.");
            break;
        }
    if (t.n >= 1 && t.elev(1) < s.dambase) {
        putBlank(s);
        putLine(s, "     ^^^^^ Warning -- First elevation in Structure Table (" + f82(t.elev(1)) +
                       ") is less than the base of dam (" + f82(s.dambase) + ").");
        putLine(s, std::string(21, ' ') + "Please check.");
    }
    if (s.twater) {
        if (t.n >= 1 && std::fabs(t.elev(1) - s.condhgl(1)) > 50.0) {
            putBlank(s);
            putLine(s, "     ^^^^^ Warning -- First elevation in Structure Table (" + f82(t.elev(1)) +
                           ") is 50 feet or more above the first Tailwater elevation (" + f82(s.condhgl(1)) + ").");
            putLine(s, std::string(21, ' ') + "Please check.");
        }
        if (s.dambase > s.condhgl(1)) {
            putBlank(s);
            putLine(s, "     ^^^^^ Warning -- Base of dam elevation (" + f82(s.dambase) +
                           ") is above the first  Tailwater elevation (" + f82(s.condhgl(1)) + ").");
            putLine(s, std::string(21, ' ') + "Please check.");
        }
        if (s.dambase > s.eord_start && !s.estrcfs) {
            putLine(s, "^^^^^ Warning -- Base of dam elevation (" + f82(s.dambase) +
                           ") is above Elevation  to Start Routing (" + f82(s.eord_start) + ").");
            putLine(s, std::string(17, ' ') + "Please check.");
        }
    }
    if (s.nspway > 0) {
        s.crestmin = sp(1.0e20f);
        for (int k = 1; k <= s.nspway; ++k) {
            if (!s.rating(k)) {
                // The crest of a surface spillway is its highest surface point, which the flow has
                // to pass. Rated spillways keep the crest read with their table.
                double hi = -static_cast<double>(sp(1.0e20f));
                for (int j = 1; j <= s.aux.nsurf(k); ++j) hi = std::max(hi, s.aux.pelev(j, k));
                s.aux.crest(k) = hi;
            }
            s.crestmin = std::min(s.crestmin, s.aux.crest(k));
        }
        // Only spillways with an analysis type above 0 lower this limit, which started at the top
        // of the dam.
        for (int k = 1; k <= s.nspway; ++k)
            if (s.aux.antype(k) > 0) s.maxcutoffel = std::min(s.maxcutoffel, s.aux.crest(k));
    } else {
        s.crestmin = s.topofdam;
    }
    // A crest left at zero becomes the lowest of the auxiliary crests, the top of the dam and the
    // crest found in the STRUCTURE table.
    if (s.hscrest == 0) s.hscrest = std::min({s.crestmin, s.topofdam, pscrest});
    auto dtDefault = [&] {
        if (s.hin.dt <= 0) {
            s.hin.dt = sp(0.5f);
            s.hout.dt = s.hin.dt;
            putLine(s, "^^^^^ Warning -- Hydrograph delta-T not given. Defaulting to " + fmtF(s.hin.dt, 6, 2) + " hour.");
        }
        // The time axis is rebuilt from its first value, because the times set in hyd() may have
        // used a step of zero. It covers at most 10000 entries and stops at the array size if that
        // is smaller.
        int last = std::min(10000, s.hydtime.size());
        for (int k = 2; k <= last; ++k) s.hydtime(k) = s.hydtime(k - 1) + s.hin.dt;
    };
    if (s.drawdown) {
        if (s.refpct > 0) {
            if (s.refpct > 1) {
                warn5("^^^^^ Warning -- Drawdown reference percentage must be in the range of 0.0 to 100.");
                code = -1;
            }
        } else if (t.n >= 1 && (s.refelev < t.elev(1) || s.refelev > t.elev(t.n))) {
            warn5("^^^^^ Warning -- Drawdown reference elevation outside limits of reservoir.");
            code = -1;
        }
        if (s.nohyd) dtDefault();
    }
    if (s.ierosion && s.nohyd) dtDefault();
    // Typed times are exempt, as their step is not taken from a single field. The negated
    // comparison also refuses a step that is not a number.
    if (code == 0 && (s.incr != 1 || s.nohyd) && s.hydtime.size() >= 2 && !(s.hydtime(2) - s.hydtime(1) > 0)) {
        code = kCodeRoutingStep;
        return;
    }
    if (s.dambase > s.crestmin) {
        putBlank(s);
        putLine(s, "     ^^^^^ Warning -- Base of dam elevation (" + f82(s.dambase) + ") is above Aux. Spillway  low point (" +
                       f82(s.crestmin) + ").");
        putLine(s, std::string(21, ' ') + "Please check.");
    }
    if (s.hscrest > s.topofdam) {
        putBlank(s);
        putLine(s, "     ^^^^^ Warning -- Prin. Spw. Crest (" + f82(s.hscrest) + ") is above low point on dam profile (" +
                       f82(s.topofdam) + ").");
        putLine(s, std::string(21, ' ') + "Please check.");
    }
    for (int i = 1; i <= s.ncrestprf; ++i) {
        double e = s.elevation(i);
        if (s.upoption <= 2) {
            // Each section starts at the upstream toe with x = 0. With base 100, crest 120, slopes
            // 3 and 2.5 and a width of 14, the points lie at x = 0, 60, 74 and 124.
            double d = (e - s.dambase) * s.upslope;
            s.xdist(i, 1) = 0;
            s.yelev(i, 1) = s.dambase;
            s.xdist(i, 2) = d;
            s.yelev(i, 2) = e;
            s.xdist(i, 3) = d + s.damwidth;
            s.yelev(i, 3) = e;
            s.xdist(i, 4) = d + s.damwidth + (e - s.dambase) * s.initslope;
            s.yelev(i, 4) = s.dambase;
        } else {
            for (int v = 1; v <= s.nmaxdt; ++v) {
                s.xdist(i, v) = s.tmplstat(v);
                // The two end points stay where the template has them, and the inner points shift
                // so that its highest point meets the crest. With a template top of 50 and a crest
                // of 48 they go down by 2.
                s.yelev(i, v) = (v == 1 || v == s.nmaxdt) ? s.tmplelev(v) : s.tmplelev(v) + e - s.tmplmax;
            }
        }
    }
    if (s.upoption <= 2) {
        // In the four-point section, point 3 is the downstream edge of the crest, where the face
        // begins. templ() sets this index for a detailed section.
        s.isfp = 3;
        s.upcrst = (s.topofdam - s.dambase) * s.upslope;
    } else {
        s.upcrst = 0;
        for (int i = 1; i <= s.ncrestprf; ++i) s.upcrst = std::max(s.upcrst, s.xdist(i, 2));
    }
    if (s.upoption == 3 && s.ntmplrci > 2) {
        // The first and last segments are the two faces, so the crest index is the mean of those
        // between. With five segments it averages segments 2, 3 and 4.
        double sum = 0;
        for (int v = 2; v <= s.ntmplrci - 1; ++v) sum += s.tmplrci(v);
        s.damrci = sum / (s.ntmplrci - 2);
    }
    // (A three-point template has no crest segment: the DAMCREST index stays.)
    for (int i = 1; i <= s.ncover; ++i) {
        double up = s.uprci, dn = s.downrci;
        if (s.upoption == 3) {
            up = s.tmplrci(1);
            dn = s.tmplrci(s.ntmplrci);
        }
        // The indices are face (upstream, crest, downstream), reach along the crest and property.
        // Cover factor and maintenance are given only for the downstream face, so the other two
        // faces get zeros.
        s.cover(1, i, 1) = up;
        s.cover(1, i, 2) = 0;
        s.cover(1, i, 3) = 0;
        s.cover(2, i, 1) = s.damrci;
        s.cover(2, i, 2) = 0;
        s.cover(2, i, 3) = 0;
        s.cover(3, i, 1) = dn;
        s.cover(3, i, 2) = s.downvegcf;
        s.cover(3, i, 3) = s.downmaint;
    }
    for (int i = 1; i <= s.ncrestprf; ++i)
        if (std::fabs(s.elevation(i) - s.topofdam) > 10.0) {
            putBlank(s);
            putLine(s, "     ^^^^^ Warning -- Crest Profile has an elevation difference greater than 10 feet. Please check.");
            break;
        }
    // Bare soil is judged by its own critical stress, and other faces take the fixed value.
    s.taudftallow = s.baresoil ? s.critss : sp(13.5f);
    s.taudfeallow = sp(0.188f) * s.downplast + sp(1.04f);
    // The lower bound also covers an empty particle size, for which the power is 0.
    s.dfsgr = std::max(std::pow(s.downpartd, sp(0.1667f)) / 39.0, sp(0.0156f));
}

}  // namespace

namespace {

// Both reading passes, and the set-up after them when asked for.
DeckReading ReadDeck(const std::vector<std::string>& lines, bool withSetup) {
    // A local state keeps this check apart from any run; only the values copied into the reading
    // leave the function.
    DamState s;
    // The driver's start values that the reading passes look at.
    s.str.dz = sp(0.1f);
    Deck deck(lines);
    int linecount = -100;
    DeckReading reading;
    // Load_Data writes into arrays that Set_Max allocates, so it runs only after the scan has
    // succeeded.
    reading.code = Set_Max(s, deck);
    if (reading.code == 0) {
        reading.code = Load_Data(s, deck, linecount);
        // Hood data are reported only if no principal spillway was switched off and the STRUCTURE
        // table gives no spillway flows, so an unused record raises no findings.
        if (s.pshood && !s.nopspw && !s.psgiven)
            reading.hood = HoodData{s.hlenib, s.hlenbo, s.inletinvert, s.bendelev, s.outelev, s.pipenv, s.pipedia};
        reading.startsByDischarge = s.estrcfs;
        reading.internalErosion = s.ierosion;
        // The step is also reported when it is the reason for the refusal, so the checker can show
        // its value.
        if ((reading.code == 0 || reading.code == kCodeRoutingStep) && (s.incr != 1 || s.nohyd) &&
            s.hydtime.size() >= 2)
            reading.routingStep = s.hydtime(2) - s.hydtime(1);
    }
    // Copied after a refusal too, so the checker can see how far the reading came.
    reading.taken = deck.taken();
    if (reading.code == 0 && withSetup) {
        // The run's start values that its set-up looks at.
        s.otdur = 0;
        s.maxpoolelev = -static_cast<double>(sp(1.0e20f));
        try {
            reading.setup = CheckSetup(s);
        } catch (const std::exception&) {
            // An error of the engine's own (memory): the run computes nothing.
            reading.setup = SetupCheck{};
            reading.setup->stop = SetupStop::Other;
        }
    }
    return reading;
}

}  // namespace

DeckReading ReadDeck(const std::vector<std::string>& lines) { return ReadDeck(lines, false); }

DeckReading ReadDeckAndSetup(const std::vector<std::string>& lines) { return ReadDeck(lines, true); }

// Set_Max must have run on the same state and left the deck at its start. The values set here are
// those the records build on, and an OPTION record has to supply the face options again.
int Load_Data(DamState& s, Deck& deck, int& linecount) {
    Reader r{s, deck, linecount, 0, 0, sp(1.0e20f), 0, false, std::string(80, ' ')};
    // Starts above any real elevation, so that the first crest point replaces it in crestprfl().
    s.topofdam = sp(1.0e20f);
    s.debugvol = s.debugarea = s.debugaux = s.debugps = s.debughyd = s.debughood = false;
    s.volgiven = s.areagiven = s.psgiven = s.psinlet = s.pshood = s.psdata = s.nopspw = false;
    s.upoption = s.downoption = 0;
    // These coefficients apply when there is no PSPCOEFFS record or its fields are blank.
    s.olsweirc = sp(3.1f);
    s.olsfullc = sp(0.61f);
    s.psweirfc = sp(3.1f);
    s.fillet = sp(6.0f);
    s.refelev = s.refpct = s.reftime = 0;
    r.run();
    return r.code;
}

}  // namespace quelda::dam
