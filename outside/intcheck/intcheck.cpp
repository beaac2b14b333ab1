#include "outside/intcheck/intcheck.h"

#include "common/linked_job.h"

#include "engines/common/console_args.h"

#include "engines/common/editfmt.h"
#include "engines/common/number_field.h"
#include "engines/common/record.h"
#include "engines/common/own_outputs.h"
#include "engines/common/sampling_block.h"
#include "engines/spillway/engine.h"
#include "engines/spillway/geometry.h"
#include "engines/spillway/job_input.h"
#include "engines/spillway/pass.h"
#include "engines/spillway/records.h"

#include <algorithm>
#include <cstdlib>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <numeric>
#include <optional>
#include <ostream>
#include <string_view>

namespace quelda::intcheck {

namespace {

using quelda::engine::Record;

// Record words of the spillway engine, in the order of its control-word
// index (1 VOSK ... 26 ORLEC; 25 is a data record of a table).
enum Word {
    kUnknown = 0,
    kVosk, kHyd, kPoolData, kBtmWidth, kGoHyd, kComment, kEndTable, kEndJob, kEndRun, kGraphics,
    kTitle, kAsCrest, kAsData, kAsRating, kAsInc, kAsFil, kAsCoord, kAsMaterial, kAsExit,
    kAsSurface, kAsSprfl, kAsInlet, kAsExSurf, kAsInSurf, kBlank, kOrlec,
    // Records the interactive program keeps in a job and cuts off before
    // the engine sees it.
    kLinkRecord, kModified, kLhs,
};

constexpr std::array<std::string_view, 4> kProgramDates = {"05/01/2004", "11/18/2013", "09/15/2020",
                                                           "10/06/2022"};

std::string trim(std::string_view s) {
    std::size_t a = s.find_first_not_of(' ');
    if (a == std::string_view::npos) return {};
    std::size_t b = s.find_last_not_of(' ');
    return std::string(s.substr(a, b - a + 1));
}

// The record word as the engine finds it (its own control-word match on
// columns 1-10), after the program's own records.
Word wordOf(const Record& r) {
    std::string head = r.cols(1, 10);
    std::string trimmed = trim(head);
    if (trimmed == "QUELDA") return kLinkRecord;
    if (trimmed == "MODIFIED") return kModified;
    if (quelda::engine::StartsSamplingBlock(head)) return kLhs;
    int index = 0;
    spill::Cntrl(index, head);
    return static_cast<Word>(index);
}

// Records whose values the engine reads; it computes at GO,HYD with those
// read before it.
bool isInput(Word w) {
    switch (w) {
    case kVosk: case kHyd: case kPoolData: case kBtmWidth: case kGoHyd: case kAsData: case kOrlec:
    case kAsCoord: case kAsMaterial: case kAsSurface: case kAsSprfl:
        return true;
    default:
        return false;
    }
}

// Headers of the tables the engine reads up to their ENDTABLE.
bool isTable(Word w) { return w == kHyd || w == kAsSprfl || w == kAsSurface || w == kAsMaterial || w == kAsCoord; }

// Words the engine ignores with a message, together with the data records
// that follow them.
bool isIgnored(Word w) {
    return w == kAsCrest || w == kAsRating || w == kAsInc || w == kAsFil || w == kAsExit || w == kAsInlet ||
           w == kAsExSurf || w == kAsInSurf;
}

// Where a record's values are entered: screen and tab.
std::pair<int, int> placeOf(Word w) {
    switch (w) {
    case kVosk: return {kSpillwaysScreen, kNoTab};
    case kHyd: return {kHydrographScreen, kNoTab};
    case kPoolData: case kBtmWidth: case kAsData: case kOrlec: return {kPropertiesScreen, kParametersTab};
    case kAsSprfl: case kAsSurface: return {kPropertiesScreen, kProfileTab};
    case kAsCoord: case kAsMaterial: return {kPropertiesScreen, kMaterialTab};
    default: return {kPropertiesScreen, kNoTab};
    }
}

// A fixed field as the spillway engine reads it, with the engine's own
// field reading: blanks ignored, optional sign, digits, optional point,
// optional exponent (a letter E or D, or a sign alone as in "1.5-3"); all
// blank reads 0. A whole-number field takes neither point nor exponent and
// must fit an int; a real one must fit a float. Empty optional: the field is
// not a number, and the engine ends its run on it.
std::optional<float> fieldNumber(std::string_view text, bool whole = false) {
    if (whole) {
        int v = 0;
        if (!quelda::engine::ParseNumberField(text, v)) return std::nullopt;
        return static_cast<float>(v);
    }
    float v = 0.0f;
    if (!quelda::engine::ParseNumberField(text, v)) return std::nullopt;
    return v;
}

struct Point {
    float x = 0, y = 0;
    bool hasX = false, hasY = false;
};

// Two lines of a job that the engine reads alike: columns 11-80 the same,
// or (by value) every ten-column field the same text or the same number.
// Records with fields of other widths or of text compare by text only.
bool sameLine(const Record& a, const Record& b, bool byValue) {
    if (a.cols(11, 80) == b.cols(11, 80)) return true;
    if (!byValue) return false;
    for (int c = 11; c <= 71; c += 10) {
        const std::string x = a.cols(c, c + 9), y = b.cols(c, c + 9);
        if (x == y) continue;
        const auto vx = fieldNumber(x), vy = fieldNumber(y);
        if (!vx || !vy || *vx != *vy) return false;
    }
    return true;
}

struct Reach {
    int line = 0;
    float begin = 0, end = 0, ci = 0, cf = 0, mc = 0, rd = 0;
    bool hasBegin = false, hasEnd = false, hasCi = false, hasMc = false;
};

// The surface conditions the engine computes with: the ground (profile or
// existing surface) refined at the reaches' end stations, each segment with
// the values of its reach, by the engine's own refinement. Empty when the
// refinement fails on the input.
std::vector<std::array<float, 6>> refinedSurface(const std::vector<Point>& ground, const std::vector<Reach>& reaches,
                                                 float valleyFloor) {
    std::vector<std::array<float, 6>> out;
    if (ground.size() < 2 || reaches.empty()) return out;
    try {
        spill::SpillState st;
        spill::A_Variable_Mod& v = st.var;
        spill::A_Reach_Mod& r = st.reach;
        const int np = static_cast<int>(ground.size()), nr = static_cast<int>(reaches.size());
        const long room = np + nr + 10;
        for (auto* a : {&r.xsi, &r.ysi, &r.xs, &r.ys, &r.ciri, &r.cfri, &r.drtri}) a->alloc(room);
        r.mcri.alloc(room);
        for (auto* a : {&r.xsx1, &r.xsx2}) a->alloc(nr + 1);
        for (auto* a : {&r.cii, &r.cfi, &r.drti}) a->alloc(nr);
        r.mci.alloc(nr);
        v.acsurf = "N";
        v.nspi = np;
        v.evvf = valleyFloor;
        v.nsrch = nr;
        for (int j = 1; j <= np; ++j) {
            r.xsi(j) = ground[static_cast<std::size_t>(j - 1)].x;
            r.ysi(j) = ground[static_cast<std::size_t>(j - 1)].y;
        }
        for (int k = 1; k <= nr; ++k) {
            const Reach& reach = reaches[static_cast<std::size_t>(k - 1)];
            r.xsx1(k) = reach.begin;
            r.xsx2(k) = reach.end;
            r.cii(k) = reach.ci;
            r.cfi(k) = reach.cf;
            r.mci(k) = std::fabs(reach.mc) < 1.0e6f ? static_cast<int>(reach.mc) : 0;
            r.drti(k) = std::max(reach.rd, 0.0f);
        }
        spill::SrfRfn(st, 0.0f);
        for (int j = 1; j <= v.nsp; ++j) {
            const bool segment = j < v.nsp;
            out.push_back({r.xs(j), r.ys(j), segment ? r.ciri(j) : 0.0f, segment ? r.cfri(j) : 0.0f,
                           segment ? static_cast<float>(r.mcri(j)) : 0.0f, segment ? r.drtri(j) : 0.0f});
        }
    } catch (const spill::SpillBoundsError&) {
        out.clear();
    }
    return out;
}

// Where the engine files a material line: one of the listed materials, the
// topsoil or the general fill, or nowhere (its Error(25) stops the run).
enum class MaterialSlot { Listed, Topsoil, Fill, None };

struct MaterialLine {
    int line = 0;
    int number = 0;
    MaterialSlot slot = MaterialSlot::Listed;
    float pi = 0, dia = 0, clay = 0, dens = 0, kh = 0;
    bool clayBlank = false, clayDashOnly = false, densBlank = false, khBlank = false;
};

struct Coord {
    int line = 0;
    int number = 0;
    int position = 0;   // 1 for the job's first table, and so on
    bool used = false;  // the engine reads it: numbered as its place among the tables in range
    std::vector<Point> points;
};

class JobChecker {
public:
    JobChecker(const std::vector<std::string>& lines, long long memoryLimitMB)
        : memoryLimitMB_(memoryLimitMB), scan_(std::make_unique<spill::SpillState>()) {
        // The job as the engine keeps it for reading: each record's
        // control-word index and its columns 11-80.
        std::vector<std::string> bare;
        for (const auto& l : lines) bare.push_back(l.substr(0, l.find_last_not_of("\r\n") + 1));
        linkedHydrograph_ = FindLinkedHydrograph(bare).hyd;
        for (const auto& l : lines) {
            recs_.emplace_back(l);
            const Word w = wordOf(recs_.back());
            words_.push_back(w);
            // The program's own records are no words of the engine's.
            const int index = w == kLinkRecord || w == kModified || w == kLhs ? 0 : static_cast<int>(w);
            scan_->io.scratch.recs.push_back({index, recs_.back().cols(11, 80)});
        }
    }
    CheckResult run();

private:
    void add(Kind kind, int message, int screen, int tab, int field, int line,
             std::vector<double> values = {}) {
        Finding f;
        f.kind = kind;
        f.message = message;
        f.screen = screen;
        f.tab = tab;
        f.field = field;
        f.line = line;
        f.values = std::move(values);
        result_.findings.push_back(std::move(f));
    }
    // A numeric field; a field that is not a number is reported once for
    // its line (message 26) and reads as 0.
    float num(int i, int a, int b, bool whole = false) {
        auto v = fieldNumber(recs_[static_cast<std::size_t>(i)].cols(a, b), whole);
        if (!v) {
            if (badLine_ != i) add(Kind::Error, 26, kPropertiesScreen, 0, 0, i + 1);
            badLine_ = i;
            return 0.0f;
        }
        return *v;
    }
    bool blank(int i, int a, int b) const { return recs_[static_cast<std::size_t>(i)].blank(a, b); }

    // Index of the ENDTABLE that closes the table headed at i, or -1: the
    // engine's own count of a table's records.
    int tableEnd(int i) const {
        spill::SpillState& st = *scan_;
        st.io.scratch.pos = static_cast<std::size_t>(i) + 1;
        int count = 0, stop = 0;
        spill::RecCount(st, count, stop);
        return stop > 0 ? -1 : i + 1 + count;
    }
    void tableRows(Word table, int i, int end);
    void cutAt(int block, int goLine, int endRunLine);
    void pastColumn70(Word w, int i);

    void header(int i);
    void hydrograph(int i, int end);
    void profile(int i, int end);
    void surface(int i, int end);
    void repeatCheck(Word w, int i);
    void openReachCheck();
    void materials(int i, int end);
    void coord(int i, int end);
    void crossChecks();
    void memoryCheck();
    void engineReadingCheck();
    void setUpChecks();
    std::vector<Point> points(int from, int end, int line0Field);

    std::vector<Record> recs_;
    std::vector<Word> words_;
    long long memoryLimitMB_ = 1024;
    std::unique_ptr<spill::SpillState> scan_;
    bool tooLarge_ = false;
    CheckResult result_;
    int badLine_ = -1;

    bool jobEnded_ = false, goSeen_ = false;
    // The LHS record of a sampling block that cuts GO,HYD off the job a run
    // gives the engine (1-based), and that GO,HYD record's line.
    int goCutLine_ = 0, cutGoHydLine_ = 0;
    std::vector<float> widths_;   // bottom widths up to the last one above 0
    int widthLine_ = 0;
    float sideSlope_ = 0;
    std::vector<std::pair<float, int>> flows_;   // hydrograph flows above 0 and their lines
    // GRAPHICS as the engine's sizing pass finds it: without, it opens no
    // summary file.
    bool prescanGraphics_ = false;
    int graphicsLine_ = 0;
    bool voskSeen_ = false, hydSeen_ = false, poolSeen_ = false, btmSeen_ = false, asdataSeen_ = false;
    float valleyFloor_ = 0;
    int poolLine_ = 0;
    float tieIn_ = 0;
    int asdataLine_ = 0;
    bool profileSeen_ = false;
    std::vector<Point> profile_;
    int profileLine_ = 0;
    bool surfaceSeen_ = false;
    std::vector<Reach> reaches_;
    // The order the engine takes the reaches in (by end station), as
    // indexes of reaches_; the job's own order when sorting would not put
    // the rows right.
    std::vector<std::size_t> reachOrder_;
    // The last reach has no end station of its own (see surface()).
    bool openReach_ = false;
    // The surface an existing site's reaches lie on: the material surface
    // cut at the valley floor, once the set-up checks have found it.
    std::vector<Point> siteSurface_;
    // Where each repeatable record or table was last given: its header line
    // and the line after it (after its ENDTABLE for a table).
    std::map<Word, std::pair<int, int>> lastGiven_;
    bool materialSeen_ = false;
    int materialLine_ = 0;
    int topsoilFill_ = 0, generalFill_ = 0;
    std::vector<MaterialLine> materialLines_;
    // The lines of the material tables before the last one.
    std::vector<MaterialLine> earlierMaterialLines_;
    std::vector<Coord> coords_;
    int materialCount_ = 0;   // tables the engine sizes for (its pre-scan)
    int coordsInRange_ = 0;   // tables so far numbered 1 to materialCount_
    // The kind of site: 'Y' existing, 'N' natural ground, ' ' when no table
    // is read as material 1 (the engine then takes neither).
    char surfaceKind_ = ' ';
    // The HYD record whose block a run of the deck replaces (a linked job).
    std::optional<std::size_t> linkedHydrograph_;
    // ASDATA's flow resistance: retardance class index, inlet and exit values.
    float classCi_ = 0, inletCi_ = 0, exitCi_ = 0;
    // A hydrograph flow that starts the erosion computation (or the
    // placeholder, whose flows the dam run supplies).
    bool significantFlow_ = false;
    // The crest station the engine divides inlet from exit reaches at.
    std::optional<float> crestStation_;
    // Warnings for reaches without a retardance index: their finding and
    // reach, given the value the engine uses once the job is read.
    std::vector<std::pair<std::size_t, std::size_t>> defaultCi_;
    void ciDefaults();
    float defaultCi(const Reach& r) const;
    std::size_t profileCrest() const;
};

CheckResult JobChecker::run() {
    int n = static_cast<int>(recs_.size());
    if (n == 0) {
        add(Kind::Error, 26, kSpillwaysScreen, 0, 0, 0);
        return result_;
    }
    memoryCheck();
    bool stopped = false;
    // The engine computes at GO,HYD with the records read before it, and
    // reads no record after ENDRUN.
    int goLine = 0, endRunLine = 0;
    // Data records after a word the engine ignores go with it.
    bool ignoredRows = false;
    Word lastTable = kUnknown;
    for (int i = 0; i < n && !stopped; ++i) {
        const Record& r = recs_[static_cast<std::size_t>(i)];
        Word w = words_[static_cast<std::size_t>(i)];
        if (w == kLhs) {
            // The sampling block belongs to the sampler, and a run gives the
            // engine the job cut at it: nothing from here on is read.
            cutAt(i, goLine, endRunLine);
            break;
        }
        if (w != kBlank && w != kComment) ignoredRows = isIgnored(w);
        const bool looseRow = w == kBlank && !ignoredRows && !r.blank(11, 80);
        if (endRunLine > 0) {
            // The engine's copy of the job still refuses an unknown word.
            if (w == kUnknown) add(Kind::Error, 26, kPropertiesScreen, 0, 0, i + 1);
            if (isInput(w) || looseRow) {
                const auto [screen, tab] = placeOf(looseRow ? lastTable : w);
                add(Kind::Error, kAfterEndRun, screen, tab, 0, i + 1, {static_cast<double>(endRunLine)});
            }
            if (isTable(w)) {
                // Its rows are never read either, to its ENDTABLE or the end
                // of the job.
                lastTable = w;
                int end = tableEnd(i);
                if (end < 0) end = n;
                for (int j = i + 1; j < end; ++j)
                    if (words_[static_cast<std::size_t>(j)] == kUnknown) add(Kind::Error, 26, kPropertiesScreen, 0, 0, j + 1);
                i = end;
            }
            continue;
        }
        // One job is computed a run: after ENDJOB the engine takes comments,
        // table ends, GRAPHICS, TITLE, blank records and ENDRUN only, and it
        // refuses a second GO,HYD.
        const bool afterJob = jobEnded_ && w != kComment && w != kEndTable && w != kEndRun && w != kGraphics &&
                              w != kTitle && w != kBlank && w != kLinkRecord && w != kModified;
        if (afterJob || (w == kGoHyd && goSeen_)) add(Kind::Error, 26, kPropertiesScreen, 0, 0, i + 1);
        // Read after the computation, which went on without it.
        const bool afterGo = goSeen_ && !afterJob && isInput(w) && w != kGoHyd;
        if (afterGo) {
            const auto [screen, tab] = placeOf(w);
            add(Kind::Error, kAfterGoHyd, screen, tab, 0, i + 1, {static_cast<double>(goLine)});
        }
        // A data record outside a table: the engine passes over it.
        if (looseRow) {
            const auto [screen, tab] = placeOf(lastTable);
            add(Kind::Error, kRowOutsideTable, screen, tab, 0, i + 1);
        }
        if (w == kEndRun) {
            endRunLine = i + 1;
            continue;
        }
        if (!afterJob && !afterGo) repeatCheck(w, i);
        jobEnded_ = jobEnded_ || w == kEndJob;
        if (w == kGoHyd && !goSeen_) goLine = i + 1;
        goSeen_ = goSeen_ || w == kGoHyd;
        if (isTable(w)) lastTable = w;
        if (afterJob || afterGo) {
            // Not part of the computation: only where the engine's reading
            // of it ends matters.
            if (isTable(w)) {
                const int end = tableEnd(i);
                if (end < 0) break;
                i = end;
            }
            continue;
        }
        pastColumn70(w, i);
        switch (w) {
        case kUnknown: add(Kind::Error, 26, kPropertiesScreen, 0, 0, i + 1); break;
        case kVosk: header(i); break;
        case kPoolData:
            poolSeen_ = true;
            poolLine_ = i + 1;
            valleyFloor_ = num(i, 61, 70);
            if (valleyFloor_ <= 0.0f) add(Kind::Error, 30, kPropertiesScreen, kParametersTab, 0, i + 1, {valleyFloor_});
            break;
        case kBtmWidth: {
            btmSeen_ = true;
            std::array<float, 5> wd{};
            int count = 0;
            for (int k = 0; k < 5; ++k) {
                wd[static_cast<std::size_t>(k)] = num(i, 21 + 10 * k, 30 + 10 * k);
                if (wd[static_cast<std::size_t>(k)] > 0.0f) count = k + 1;
            }
            if (count == 0) add(Kind::Error, 32, kPropertiesScreen, kParametersTab, 1, i + 1);
            widths_.assign(wd.begin(), wd.begin() + count);
            widthLine_ = i + 1;
            for (int k = 0; k < count; ++k)
                if (wd[static_cast<std::size_t>(k)] < 10.0f)
                    add(Kind::Warning, 2, kPropertiesScreen, kParametersTab, k + 1, i + 1,
                        {wd[static_cast<std::size_t>(k)]});
            break;
        }
        case kAsData: {
            asdataSeen_ = true;
            asdataLine_ = i + 1;
            float prof = num(i, 11, 12, true);
            if (prof < 1.0f || prof > 50.0f)
                add(Kind::Error, 31, kPropertiesScreen, kProfileTab, 0, i + 1, {prof, 1.0, 50.0});
            tieIn_ = num(i, 14, 20);
            // The rest of the record as the engine reads it: an unreadable
            // field ends its run.
            num(i, 21, 30, true);
            for (int a = 31; a <= 61; a += 10) num(i, a, a + 9);
            sideSlope_ = num(i, 41, 50);
            // The inlet and exit flow resistance given here: the engine stops
            // on a retardance curve index above 15, as on a reach.
            for (int k = 0; k < 2; ++k) {
                const float v = num(i, 31 + 20 * k, 40 + 20 * k);
                if (v > 15.0f) add(Kind::Error, 24, kPropertiesScreen, kParametersTab, k + 1, i + 1, {v, 15.0});
                (k == 0 ? inletCi_ : exitCi_) = v;
            }
            // The retardance class letter in column 13 and its index.
            const std::string letter = recs_[static_cast<std::size_t>(i)].cols(13, 13);
            constexpr std::string_view kClasses = "ABCDE";
            constexpr std::array<float, 5> kClassCi = {10.0f, 7.64f, 5.6f, 4.44f, 2.88f};
            if (const std::size_t c = kClasses.find(letter); letter.size() == 1 && c != std::string_view::npos)
                classCi_ = kClassCi[c];
            // The engine warns that an inlet or exit value given beside a
            // retardance class overrides the class there.
            for (int k = 0; k < 2; ++k) {
                const float v = k == 0 ? inletCi_ : exitCi_;
                if (classCi_ > 0.0f && v > 0.0f)
                    add(Kind::Warning, kClassIgnored, kPropertiesScreen, kParametersTab, k + 1, i + 1, {v, classCi_});
            }
            break;
        }
        case kHyd:
        case kAsSprfl:
        case kAsSurface:
        case kAsMaterial:
        case kAsCoord: {
            int end = tableEnd(i);
            if (end < 0) {
                // The engine stops on a table left open; nothing after it
                // would be read.
                add(Kind::Error, 26, w == kHyd ? kHydrographScreen : kPropertiesScreen, 0, 0, i + 1);
                stopped = true;
                break;
            }
            if (w == kHyd) hydrograph(i, end);
            else if (w == kAsSprfl) profile(i, end);
            else if (w == kAsSurface) surface(i, end);
            else if (w == kAsMaterial) materials(i, end);
            else if (w == kAsCoord) coord(i, end);
            tableRows(w, i, end);
            i = end;
            break;
        }
        case kGoHyd: num(i, 41, 50, true); break;   // the maintenance-code switch
        case kOrlec:
            for (int k = 0; k < 5; ++k) num(i, 11 + 10 * k, 20 + 10 * k);
            num(i, 61, 70, true);
            break;
        case kGraphics:
            if (graphicsLine_ == 0) graphicsLine_ = i + 1;
            break;
        default: break;   // comments, TITLE, link records, job end
        }
    }
    if (!stopped && n > 0) {
        crossChecks();
        // The engine's routines check every table access; a fault there
        // leaves the set-up checks out rather than the findings file.
        try {
            setUpChecks();
        } catch (const spill::SpillBoundsError&) {
        }
        openReachCheck();
        ciDefaults();
        engineReadingCheck();
    }
    return result_;
}

// The engine's own reading of the job, up to GO,HYD as a run reads it: where
// it stops on a number it cannot read, that line has the unreadable-field
// error, whichever of its fields it was.
void JobChecker::engineReadingCheck() {
    if (tooLarge_) return;
    std::vector<std::string> lines;
    lines.reserve(recs_.size());
    std::vector<std::string> texts;
    texts.reserve(recs_.size());
    for (const Record& r : recs_) texts.push_back(r.text());
    // The job is cut at its sampling block.
    const std::size_t cut = quelda::engine::LinesBeforeSamplingBlock(texts);
    for (std::size_t k = 0; k < recs_.size(); ++k) {
        const Word w = words_[k];
        // The program's own records are cut off before a run; a comment in
        // their place keeps the lines where they are.
        const bool own = k >= cut || w == kLinkRecord || w == kModified;
        lines.push_back(own ? std::string("*") : texts[k]);
    }
    auto st = std::make_unique<spill::SpillState>();
    try {
        if (spill::ReadJobInput(*st, lines) != spill::JobReading::UnreadableField) return;
    } catch (const std::exception&) {
        return;
    }
    // The record whose fields were being read is the last one taken.
    const int line = static_cast<int>(st->io.scratch.pos);
    if (line < 1) return;
    const bool found = std::any_of(result_.findings.begin(), result_.findings.end(), [&](const Finding& f) {
        return f.kind == Kind::Error && f.line == line && (f.message == 26 || f.message == 27);
    });
    if (!found) add(Kind::Error, 26, kPropertiesScreen, 0, 0, line);
}

// The job from a sampling block's LHS record on: a run gives the engine the
// lines before it, then ENDJOB and ENDRUN. The block's own rows are the
// sampler's (found as the sampler finds them). After the block, input the
// engine would have read is lost: a record the computation needed follows
// GO,HYD already (92), and a line that is no record (a distribution row left
// behind the block's ENDTABLE, an unknown word) is read by nothing (94);
// after an ENDRUN before the block, input is never read (93).
// A GO,HYD after the block is cut off itself: message 79 on the LHS record.
void JobChecker::cutAt(int block, int goLine, int endRunLine) {
    const int n = static_cast<int>(recs_.size());
    std::vector<std::string> texts;
    texts.reserve(recs_.size());
    for (const Record& r : recs_) texts.push_back(r.text());
    const auto place = quelda::engine::FindSamplingBlock(texts);
    if (!place || static_cast<int>(place->record) != block) return;
    if (place->cutGoHyd) {
        goCutLine_ = block + 1;
        cutGoHydLine_ = static_cast<int>(*place->cutGoHyd) + 1;
    }
    for (int i = static_cast<int>(place->end) + 1; i < n; ++i) {
        const Word w = words_[static_cast<std::size_t>(i)];
        if (w == kLhs) {
            // A block after the first is the sampler's too.
            while (i + 1 < n && !quelda::engine::EndsSamplingBlock(texts[static_cast<std::size_t>(i + 1)])) ++i;
            ++i;
            continue;
        }
        if (endRunLine > 0 && isInput(w)) {
            const auto [screen, tab] = placeOf(w);
            add(Kind::Error, kAfterEndRun, screen, tab, 0, i + 1, {static_cast<double>(endRunLine)});
        } else if (goSeen_ && isInput(w) && w != kGoHyd) {
            const auto [screen, tab] = placeOf(w);
            add(Kind::Error, kAfterGoHyd, screen, tab, 0, i + 1, {static_cast<double>(goLine)});
        } else if (w == kUnknown || (w == kBlank && !blank(i, 11, 80))) {
            add(Kind::Error, kRowOutsideTable, kPropertiesScreen, 0, 0, i + 1);
        }
        if (isTable(w)) {
            // Its rows go with it.
            const int end = tableEnd(i);
            i = end < 0 ? n : end;
        }
    }
}

// The records of a table as the engine reads them: every record up to the
// ENDTABLE is a row, read by its columns 11-80 whatever its word. A comment
// or TITLE line then reads as a row (of zeros where it is blank); any other
// record is lost as a record. Past column 70 no row holds a value the engine
// reads.
void JobChecker::tableRows(Word table, int i, int end) {
    const auto [screen, tab] = placeOf(table);
    for (int j = i + 1; j < end; ++j) {
        const Word w = words_[static_cast<std::size_t>(j)];
        if (w == kUnknown)
            add(Kind::Error, 26, kPropertiesScreen, 0, 0, j + 1);
        else if (w == kComment || w == kTitle)
            add(Kind::Warning, kCommentInTable, screen, tab, 0, j + 1);
        else if (w == kLinkRecord || w == kModified || w == kLhs)
            continue;
        else if (w != kBlank)
            add(Kind::Error, kRecordInTable, screen, tab, 0, j + 1, {static_cast<double>(i + 1)});
        else if (!blank(j, 71, 80))
            add(Kind::Error, kPastColumn70, screen, tab, 0, j + 1);
    }
}

// The engine reads no record past column 70: on a record of numbers that
// run to column 70, a value there is one more number that it never reads.
// (Text there, as past a title, changes nothing it computes.)
void JobChecker::pastColumn70(Word w, int i) {
    if (!(w == kPoolData || w == kBtmWidth || w == kAsData || w == kOrlec) || blank(i, 71, 80)) return;
    const auto [screen, tab] = placeOf(w);
    add(Kind::Error, kPastColumn70, screen, tab, 0, i + 1);
}

// The engine sizes its tables from the job before it reads a record, and
// ends the run when they would pass its memory limit.
void JobChecker::memoryCheck() {
    std::vector<std::string> texts;
    texts.reserve(recs_.size());
    for (const Record& r : recs_) texts.push_back(r.text());
    const spill::Extents extents = spill::PreScan(texts);
    materialCount_ = extents.materialCount;
    prescanGraphics_ = extents.graphics;
    const double need = spill::JobBytes(extents, texts.size());
    if (need <= spill::MemoryLimitBytes(memoryLimitMB_)) return;
    tooLarge_ = true;
    add(Kind::Error, kJobTooLarge, kPropertiesScreen, kMaterialTab, 0, 0,
        {std::ceil(need / (1024.0 * 1024.0)), static_cast<double>(memoryLimitMB_)});
}

// The stops of the engine's geometry set-up, with the engine's own
// routines: the materials ordered top to bottom, the surface they form cut
// at the valley floor, the crest station within it, no rise in the exit
// channel. Each check needs the one before it, as in the engine, so the
// first stop ends them. Material tables with too few points or falling
// stations, a missing valley floor or material list have findings of their
// own and are not followed further.
void JobChecker::setUpChecks() {
    if (tooLarge_ || coords_.empty() || !materialSeen_ || !poolSeen_ || !(valleyFloor_ > 0.0f)) return;
    // The engine's material slots: a table fills slot k when it is the k-th
    // table numbered 1 to M and carries the number k; other tables numbered
    // so leave their slot empty.
    std::vector<const Coord*> slots;
    for (const Coord& c : coords_)
        if (c.number >= 1 && c.number <= materialCount_) slots.push_back(c.used ? &c : nullptr);
    const int nmat = static_cast<int>(slots.size());
    if (nmat == 0) return;
    std::vector<int> counts(static_cast<std::size_t>(nmat), 0);
    long capacity = 1, total = 0;
    for (int k = 0; k < nmat; ++k) {
        const Coord* c = slots[static_cast<std::size_t>(k)];
        if (!c) continue;
        int n = static_cast<int>(c->points.size());
        while (n > 0 && !(c->points[static_cast<std::size_t>(n - 1)].x > 0.0f &&
                          c->points[static_cast<std::size_t>(n - 1)].y > 0.0f))
            --n;
        if (n < 2) return;
        for (int j = 1; j < n; ++j)
            if (c->points[static_cast<std::size_t>(j - 1)].x > c->points[static_cast<std::size_t>(j)].x) return;
        counts[static_cast<std::size_t>(k)] = n;
        capacity = std::max<long>(capacity, n);
        total += n;
    }
    spill::SpillState st;
    spill::A_Material_Mod& m = st.mat;
    spill::A_Reach_Mod& r = st.reach;
    m.xgi.alloc(capacity, nmat);
    m.ygi.alloc(capacity, nmat);
    m.nlpnti.alloc(nmat + 2);
    m.iogm.alloc(nmat);
    r.xesf.alloc(std::max<long>(total, 1));
    r.yesf.alloc(std::max<long>(total, 1));
    for (int k = 1; k <= nmat; ++k) {
        const Coord* c = slots[static_cast<std::size_t>(k - 1)];
        const int n = counts[static_cast<std::size_t>(k - 1)];
        m.nlpnti(k) = n;
        for (int j = 1; j <= n; ++j) {
            m.xgi(j, k) = c->points[static_cast<std::size_t>(j - 1)].x;
            m.ygi(j, k) = c->points[static_cast<std::size_t>(j - 1)].y;
        }
    }
    const bool existing = surfaceKind_ == 'Y';
    auto lineOf = [&](int material) {
        const Coord* c = material >= 1 && material <= nmat ? slots[static_cast<std::size_t>(material - 1)] : nullptr;
        return c ? c->line : 0;
    };

    int ierr = 0, m2 = 0, npts = 0, trials = 0;
    float xd = 0.0f;
    spill::GChexs(st, nmat, ierr, m2, xd, npts, trials);
    if (ierr > 0) {
        add(Kind::Error, kMaterialOrder, kPropertiesScreen, kMaterialTab, ierr, lineOf(ierr),
            {static_cast<double>(ierr), static_cast<double>(m2), xd});
        return;
    }
    if (ierr < 0 || npts <= 1) return;
    // The crest station the engine compares with the surface: the last
    // highest point of the surface (existing site) or of the profile.
    float crest = 0.0f;
    if (existing) {
        int c = 1;
        for (int j = 2; j <= npts; ++j)
            if (r.yesf(j) >= r.yesf(c) - 0.001f) c = j;
        crest = r.xesf(c);
        crestStation_ = crest;
    } else {
        if (profile_.size() < 2) return;
        crest = profile_[profileCrest()].x;
    }
    float yhigh = r.yesf(1);
    for (int j = 2; j <= npts; ++j) yhigh = std::fmax(yhigh, r.yesf(j));
    int nesf = npts, flag = 0;
    spill::VFCut(r.xesf, r.yesf, nesf, valleyFloor_, flag);
    if (flag == 1) {
        add(Kind::Error, kValleyFloorAbove, kPropertiesScreen, kParametersTab, 0, poolLine_, {valleyFloor_, yhigh});
        return;
    }
    if (existing) {
        siteSurface_.clear();
        for (int j = 1; j <= nesf; ++j) {
            Point p;
            p.x = r.xesf(j);
            p.y = r.yesf(j);
            p.hasX = p.hasY = true;
            siteSurface_.push_back(p);
        }
    }
    if (r.yesf(nesf) > valleyFloor_ + 0.005f) {
        add(Kind::Error, kLastPointAbove, kPropertiesScreen, kMaterialTab, 0, lineOf(1), {r.yesf(nesf), valleyFloor_});
        return;
    }
    if (crest != 0.0f && (crest < r.xesf(1) || crest > r.xesf(nesf))) {
        add(Kind::Error, kTieInOutside, kPropertiesScreen, existing ? kMaterialTab : kProfileTab, 0,
            existing ? lineOf(1) : profileLine_, {crest, r.xesf(1), r.xesf(nesf)});
        return;
    }
    int inlet = 0, exit = 0;
    // The engine stops, whatever the flow, when the crest is not above the
    // valley floor by more than 0.1 ft: the crest is the top of the surface
    // on an existing site, else the top of the profile.
    auto crestAboveFloor = [&](float top) {
        if (top - valleyFloor_ > 0.1f) return;
        add(Kind::Error, kCrestNotAboveFloor, kPropertiesScreen, kParametersTab, 0, poolLine_, {top, valleyFloor_});
    };
    if (existing) {
        spill::AdvSlCk(r.yesf, nesf, inlet, exit);
        if (exit > 0)
            add(Kind::Error, kAdverseExitSlope, kPropertiesScreen, kMaterialTab, 0, lineOf(1),
                {r.xesf(exit), r.yesf(exit), r.yesf(exit + 1)});
        else
            crestAboveFloor(yhigh);
        return;
    }
    for (std::size_t j = 1; j < profile_.size(); ++j)
        if (profile_[j - 1].x > profile_[j].x) return;
    spill::Vec1<float> ys("ysi");
    const int nspi = static_cast<int>(profile_.size());
    ys.alloc(nspi);
    for (int j = 1; j <= nspi; ++j) ys(j) = profile_[static_cast<std::size_t>(j - 1)].y;
    spill::AdvSlCk(ys, nspi, inlet, exit);
    if (exit > 0) {
        const auto& p = profile_[static_cast<std::size_t>(exit - 1)];
        add(Kind::Error, kAdverseExitSlope, kPropertiesScreen, kProfileTab, exit, profileLine_ + 1 + (exit - 1) / 3,
            {p.x, p.y, profile_[static_cast<std::size_t>(exit)].y});
        return;
    }
    crestAboveFloor(profile_[profileCrest()].y);
}

// The profile's crest: its last highest point (within 0.001 ft).
std::size_t JobChecker::profileCrest() const {
    std::size_t c = 0;
    for (std::size_t j = 1; j < profile_.size(); ++j)
        if (profile_[c].y - profile_[j].y <= 0.001f) c = j;
    return c;
}

// The retardance index the engine gives a reach without one: ASDATA's
// inlet or exit value (by where the reach begins against the crest), else
// its retardance class index, else a Manning n of 0.04.
float JobChecker::defaultCi(const Reach& reach) const {
    constexpr float kTiny = 0.000001f;
    // ASDATA's values as the engine settles them when either is given: a
    // missing one takes the class index; below 0.01 the minimum n of 0.01,
    // none at all an n of 0.04.
    float inlet = 0.0f, exit = 0.0f;
    if (inletCi_ > 0.0f || exitCi_ > 0.0f) {
        auto settle = [&](float given) {
            float v = given >= kTiny ? given : classCi_;
            if (v < 0.01f) v = v > 0.0f ? 0.01f : 0.04f;
            return v;
        };
        inlet = settle(inletCi_);
        exit = settle(exitCi_);
    }
    const bool inletReach = !crestStation_ || reach.begin <= *crestStation_ - 2.0f;
    float v = classCi_;
    if (inletReach && inlet >= kTiny) v = inlet;
    if (!inletReach && exit >= kTiny) v = exit;
    if (v < kTiny) v = 0.04f;
    return std::max(v, 0.01f);
}

void JobChecker::ciDefaults() {
    if (!crestStation_ && surfaceKind_ != 'Y' && profile_.size() >= 2) crestStation_ = profile_[profileCrest()].x;
    for (const auto& [finding, reach] : defaultCi_)
        result_.findings[finding].values = {defaultCi(reaches_[reach])};
}

void JobChecker::header(int i) {
    voskSeen_ = true;
    const Record& r = recs_[static_cast<std::size_t>(i)];
    std::string date = r.cols(11, 20);
    if (std::find(kProgramDates.begin(), kProgramDates.end(), date) == kProgramDates.end())
        add(Kind::Error, 25, kSpillwaysScreen, 0, 0, i + 1);
    for (char c : r.cols(21, 70)) {
        auto u = static_cast<unsigned char>(c);
        if (u < 32 || u > 126) {
            add(Kind::Warning, 1, kSpillwaysScreen, 0, 0, i + 1);
            break;
        }
    }
}

void JobChecker::hydrograph(int i, int end) {
    hydSeen_ = true;
    const Record& head = recs_[static_cast<std::size_t>(i)];
    // The block a run of the deck replaces by the dam run's routed outflow.
    if (linkedHydrograph_ && *linkedHydrograph_ == static_cast<std::size_t>(i)) {
        significantFlow_ = true;
        return;
    }
    // The block the program writes before the dam run supplies the flows.
    if (end == i + 2 && head.cols(11, 11) == "9" && head.cols(21, 21) == "1" && head.cols(31, 31) == "C" &&
        head.blank(12, 20) && head.blank(22, 30) && head.blank(32, 80)) {
        const Record& d = recs_[static_cast<std::size_t>(i + 1)];
        if (d.blank(1, 10) && d.cols(11, 11) == "1" && d.cols(21, 21) == "1" && d.blank(12, 20) && d.blank(22, 80)) {
            significantFlow_ = true;
            return;
        }
    }
    if (end == i + 1) {
        add(Kind::Error, 33, kHydrographScreen, 0, 0, i + 1);
        return;
    }
    float step = num(i + 1, 21, 30);
    num(i + 1, 31, 40);   // the start time
    // The engine stops on a step of 0 or below: its times would not
    // advance, its durations would be 0 or negative.
    if (step <= 0.0f) add(Kind::Error, 67, kHydrographScreen, 0, 0, i + 2, {step});
    bool positive = false;
    for (int j = i + 2; j < end; ++j)
        for (int k = 0; k < 5; ++k) {
            const float q = num(j, 21 + 10 * k, 30 + 10 * k);
            positive = positive || q > 0.0f;
            if (q > 0.0f) flows_.emplace_back(q, j + 1);
            // The engine's erosion computation needs a flow of 1 cfs or so.
            significantFlow_ = significantFlow_ || q > 0.99f;
        }
    if (!positive) add(Kind::Error, 33, kHydrographScreen, 0, 0, i + 1);
}

std::vector<Point> JobChecker::points(int from, int end, int /*unused*/) {
    std::vector<Point> pts;
    for (int j = from; j < end; ++j) {
        for (int k = 0; k < 3; ++k) {
            int a = 11 + 20 * k;
            Point p;
            p.hasX = !blank(j, a, a + 9);
            p.hasY = !blank(j, a + 10, a + 19);
            p.x = num(j, a, a + 9);
            p.y = num(j, a + 10, a + 19);
            pts.push_back(p);
        }
    }
    return pts;
}

void JobChecker::profile(int i, int end) {
    profileSeen_ = true;
    profileLine_ = i + 1;
    float prof = num(i, 11, 20, true);
    // The message names the range 1-50 of the ASDATA record; the values
    // show the range 41-50 that these tables take.
    if (prof < 41.0f || prof > 50.0f)
        add(Kind::Error, 31, kPropertiesScreen, kProfileTab, 0, i + 1, {prof, 41.0, 50.0});
    num(i, 21, 30);   // topsoil depth: only read for its number form
    std::vector<Point> pts = points(i + 1, end, 0);
    // Points past the last one with a value are not part of the profile.
    std::size_t count = pts.size();
    while (count > 0 && !(pts[count - 1].x > 0.0f || pts[count - 1].y > 0.0f)) --count;
    pts.resize(count);
    for (std::size_t j = 0; j < pts.size(); ++j) {
        int line = i + 2 + static_cast<int>(j / 3);
        // The engine reads a blank elevation as 0 and goes on.
        if (pts[j].hasX && !pts[j].hasY)
            add(Kind::Warning, 44, kPropertiesScreen, kProfileTab, static_cast<int>(j + 1), line, {pts[j].x, 0.0});
        // The catalogue has no message for profile stations that fall (45
        // is about reach stations): the line is invalid, and the engine
        // stops on it.
        if (j > 0 && pts[j - 1].x > pts[j].x)
            add(Kind::Error, 26, kPropertiesScreen, kProfileTab, static_cast<int>(j + 1), line,
                {pts[j].x, pts[j - 1].x});
    }
    if (pts.size() <= 1)
        add(Kind::Error, 43, kPropertiesScreen, kProfileTab, 0, i + 1, {static_cast<double>(pts.size())});
    profile_ = pts;
}

void JobChecker::surface(int i, int end) {
    surfaceSeen_ = true;
    float prof = num(i, 11, 20, true);
    // The message names the range 1-50 of the ASDATA record; the values
    // show the range 41-50 that these tables take.
    if (prof < 41.0f || prof > 50.0f)
        add(Kind::Error, 31, kPropertiesScreen, kProfileTab, 0, i + 1, {prof, 41.0, 50.0});
    float exitEnd = num(i, 21, 30);
    if (exitEnd <= 0.0f) add(Kind::Warning, 59, kPropertiesScreen, kParametersTab, 0, i + 1);
    reaches_.clear();
    reachOrder_.clear();
    openReach_ = false;
    if (end == i + 1) {
        add(Kind::Error, 65, kPropertiesScreen, kProfileTab, 0, i + 1);
        return;
    }
    for (int j = i + 1; j < end; ++j) {
        Reach r;
        r.line = j + 1;
        r.hasBegin = !blank(j, 11, 20);
        r.hasEnd = !blank(j, 21, 30);
        r.hasCi = !blank(j, 31, 40);
        r.hasMc = !blank(j, 51, 60);
        r.begin = num(j, 11, 20);
        r.end = num(j, 21, 30);
        r.ci = num(j, 31, 40);
        r.cf = num(j, 41, 50);
        r.mc = num(j, 51, 60);
        r.rd = num(j, 61, 70);
        reaches_.push_back(r);
    }
    // The engine takes a reach from the end of the one before it to its own
    // end, the reaches in the order of their end stations: a begin station
    // only tells an inlet reach from an exit one. The last reach may be
    // left open (a blank end station, or a 0 or negative one before its own
    // begin station and the end of the reach before it): whether the engine
    // then loses its values needs the profile, and is settled once the job
    // is read.
    const std::size_t n = reaches_.size();
    const Reach& lastRow = reaches_.back();
    openReach_ = !lastRow.hasEnd || (n >= 2 && lastRow.end <= 0.0f && lastRow.end < reaches_[n - 2].end &&
                                     lastRow.begin > lastRow.end + 0.001f);
    auto isOpen = [&](std::size_t k) { return openReach_ && k == n - 1; };
    reachOrder_.resize(n);
    std::iota(reachOrder_.begin(), reachOrder_.end(), std::size_t{0});
    std::stable_sort(reachOrder_.begin(), reachOrder_.end(), [&](std::size_t a, std::size_t b) {
        return !isOpen(a) && (isOpen(b) || reaches_[a].end < reaches_[b].end);
    });
    // Rows merely listed out of station order are put right by the
    // engine's sorting and give its results unchanged: a warning. A reach
    // that ends before it begins has its values moved to where its end
    // station falls: its rows are kept in the job's order and its falling
    // end station is an error.
    const bool sorted = std::is_sorted(reachOrder_.begin(), reachOrder_.end());
    bool reordered = false;
    if (!sorted) {
        reordered = true;
        for (std::size_t k = 0; k < n; ++k)
            if (!isOpen(k) && reaches_[k].begin > reaches_[k].end + 0.001f) reordered = false;
        if (!reordered) std::iota(reachOrder_.begin(), reachOrder_.end(), std::size_t{0});
    }
    std::vector<std::size_t> place(n);
    for (std::size_t q = 0; q < n; ++q) place[reachOrder_[q]] = q;
    bool orderNoted = false;
    for (std::size_t k = 0; k < reaches_.size(); ++k) {
        const Reach& r = reaches_[k];
        int reach = static_cast<int>(k + 1);
        auto at = [&](Kind kind, int msg, std::vector<double> v = {}) {
            add(kind, msg, kPropertiesScreen, kProfileTab, reach, r.line, std::move(v));
        };
        if (!r.hasBegin) at(Kind::Warning, 28);
        if (!r.hasEnd && !isOpen(k)) at(Kind::Error, 29);
        if (reordered && !orderNoted && k > 0 && !isOpen(k) && reaches_[k - 1].end > r.end) {
            orderNoted = true;
            at(Kind::Warning, kReachOrder, {r.end, reaches_[k - 1].end});
        }
        // Each reach against the one the engine takes before it.
        if (place[k] > 0) {
            const Reach& p = reaches_[reachOrder_[place[k] - 1]];
            if (p.begin > r.begin) at(Kind::Warning, 45, {r.begin, p.begin});
            if (p.end > r.end && !isOpen(k)) at(Kind::Error, 46, {r.end, p.end});
            if (std::fabs(r.begin - p.end) > 0.001f) at(Kind::Warning, 47, {r.begin, p.end});
        }
        // Flow resistance: a retardance curve index from 1 on, a Manning n
        // below 1. None given: the engine takes ASDATA's value or its
        // default, found once the whole job is read.
        float v = r.ci;
        if (!r.hasCi || v < 0.000001f) {
            at(Kind::Warning, kCiDefault);
            defaultCi_.emplace_back(result_.findings.size() - 1, k);
        } else if (v > 15.0f)
            at(Kind::Error, 24, {v, 15.0});
        else if (v > 10.0f)
            at(Kind::Warning, 24, {v, 10.0});
        else if (v >= 1.0f && v < 2.0f)
            at(Kind::Warning, 23, {v, 2.0});
        else if (v < 0.01f)
            at(Kind::Warning, 21, {v, 0.01});
        else if (v >= 0.2f && v < 1.0f)
            at(Kind::Warning, 22, {v, 0.2});
        if (r.cf < 0.0f)
            at(Kind::Error, 48, {r.cf});
        else if (r.cf >= 1.0f)
            at(Kind::Error, 20, {r.cf, 1.0});
        else if (r.cf > 0.9001f)
            at(Kind::Warning, 20, {r.cf, 0.9});
        if (!r.hasMc)
            at(Kind::Warning, kMaintenanceDefault, {3.0});
        else if (r.mc != std::trunc(r.mc) || r.mc < 1.0f || r.mc > 3.0f)
            at(Kind::Warning, 51, {r.mc});
        if (r.rd < 0.0f) at(Kind::Warning, 52, {r.rd});
    }
}

// A record or table given again: the engine reads it afresh and keeps what
// the last one holds (ASDATA keeps an earlier flow resistance the later
// record leaves blank, ASMATERIAL the materials the later table does not
// list). The earlier one is lost unless the two read alike.
void JobChecker::repeatCheck(Word w, int i) {
    int message = 0, screen = kPropertiesScreen, tab = kNoTab;
    bool table = false, byValue = true;
    switch (w) {
    case kVosk: message = kVoskRepeated, screen = kSpillwaysScreen, byValue = false; break;
    case kHyd: message = kHydRepeated, screen = kHydrographScreen, table = true; break;
    case kPoolData: message = kPoolDataRepeated, tab = kParametersTab; break;
    case kBtmWidth: message = kBtmWidthRepeated, tab = kParametersTab; break;
    case kAsData: message = kAsDataRepeated, tab = kParametersTab, byValue = false; break;
    case kOrlec: message = kOrlecRepeated, tab = kParametersTab; break;
    case kAsSprfl: message = kProfileRepeated, tab = kProfileTab, table = true; break;
    case kAsSurface: message = kSurfaceRepeated, tab = kProfileTab, table = true; break;
    case kAsMaterial: message = kMaterialTableRepeated, tab = kMaterialTab, table = true; break;
    default: return;
    }
    const int end = table ? tableEnd(i) : i + 1;
    if (end < 0) return;
    const auto before = lastGiven_.find(w);
    const bool repeat = before != lastGiven_.end();
    const std::pair<int, int> earlier = repeat ? before->second : std::pair<int, int>{};
    lastGiven_[w] = {i, end};
    if (!repeat) return;
    bool same = earlier.second - earlier.first == end - i;
    for (int k = 0; same && k < end - i; ++k)
        same = sameLine(recs_[static_cast<std::size_t>(earlier.first + k)], recs_[static_cast<std::size_t>(i + k)],
                        byValue);
    add(same ? Kind::Warning : Kind::Error, message, screen, tab, 0, i + 1,
        {static_cast<double>(earlier.first + 1)});
}

// The last reach left open: the engine sorts it by its end station like
// any other and runs the values of the reach it then takes last to the
// valley floor (with a warning that the last record's values are used). A
// warning when that leaves the surface the engine computes with as it would
// be with the reach run to the valley floor; otherwise its values are moved
// or lost, and the end station is an error.
void JobChecker::openReachCheck() {
    if (!openReach_ || reaches_.empty()) return;
    const std::size_t n = reaches_.size();
    const Reach& last = reaches_.back();
    const std::vector<Point>& ground = surfaceKind_ == 'Y' ? siteSurface_ : profile_;
    bool same = false;
    if (poolSeen_ && valleyFloor_ > 0.0f && ground.size() >= 2) {
        std::vector<Reach> meant = reaches_;
        float far = ground.front().x;
        for (const Point& p : ground) far = std::max(far, p.x);
        for (std::size_t k = 0; k + 1 < n; ++k) far = std::max(far, reaches_[k].end);
        meant.back().end = far;
        const auto given = refinedSurface(ground, reaches_, valleyFloor_);
        same = !given.empty() && given == refinedSurface(ground, meant, valleyFloor_);
    }
    const int reach = static_cast<int>(n);
    if (same)
        add(Kind::Warning, kLastReachOpen, kPropertiesScreen, kProfileTab, reach, last.line,
            last.hasEnd ? std::vector<double>{last.end} : std::vector<double>{});
    else if (!last.hasEnd)
        add(Kind::Error, 29, kPropertiesScreen, kProfileTab, reach, last.line);
    else
        add(Kind::Error, 46, kPropertiesScreen, kProfileTab, reach, last.line, {last.end, reaches_[n - 2].end});
}

void JobChecker::materials(int i, int end) {
    materialSeen_ = true;
    materialLine_ = i + 1;
    topsoilFill_ = static_cast<int>(std::clamp(num(i, 11, 20, true), -1.0e6f, 1.0e6f));
    generalFill_ = static_cast<int>(std::clamp(num(i, 21, 30, true), -1.0e6f, 1.0e6f));
    num(i, 31, 40);   // the integrity load factor: the engine goes on with 1 when out of range
    // The engine's fill number: none means 1, 50 means 100, one outside
    // 1-99 becomes 99.
    int fill = generalFill_ == 0 ? 1 : generalFill_ == 50 ? 100 : generalFill_;
    if (fill < 1 || fill > 99) fill = 99;
    // Materials are listed up to the count of tables read so far, or to the
    // count of tables in the job when none is.
    const int listed = coordsInRange_ != 0 ? coordsInRange_ : materialCount_;
    earlierMaterialLines_.insert(earlierMaterialLines_.end(), materialLines_.begin(), materialLines_.end());
    materialLines_.clear();
    for (int j = i + 1; j < end; ++j) {
        MaterialLine m;
        m.line = j + 1;
        m.number = static_cast<int>(std::clamp(num(j, 11, 20, true), -1.0e6f, 1.0e6f));
        const int n = m.number;
        if (n < 1)
            m.slot = MaterialSlot::None;
        else if (n <= listed)
            m.slot = MaterialSlot::Listed;
        else if (n == topsoilFill_)
            m.slot = MaterialSlot::Topsoil;
        else if (n == fill)
            m.slot = MaterialSlot::Fill;
        else if (n >= 99 && topsoilFill_ == 50)
            m.slot = MaterialSlot::Topsoil;
        else if ((n > 99 || n == 50) && fill == 99)
            m.slot = MaterialSlot::Fill;
        else
            m.slot = MaterialSlot::None;
        m.pi = num(j, 21, 30);
        m.dia = num(j, 31, 40);
        std::string clay = trim(recs_[static_cast<std::size_t>(j)].cols(41, 50));
        m.clayBlank = clay.empty();
        m.clayDashOnly = clay == "-";
        if (!m.clayDashOnly) m.clay = num(j, 41, 50);
        m.densBlank = blank(j, 51, 60);
        m.dens = num(j, 51, 60);
        m.khBlank = blank(j, 61, 70);
        m.kh = num(j, 61, 70);
        materialLines_.push_back(m);
    }
    // A material listed again in the table: the engine files each line in
    // its material's place, so the last line's values stand and an earlier
    // line with other values is lost; a line with the same values changes
    // nothing the engine computes.
    auto place = [](const MaterialLine& m) {
        return m.slot == MaterialSlot::Topsoil ? -1 : m.slot == MaterialSlot::Fill ? -2 : m.number;
    };
    for (std::size_t k = 0; k < materialLines_.size(); ++k) {
        const MaterialLine& m = materialLines_[k];
        if (m.slot == MaterialSlot::None) continue;
        for (std::size_t e = k; e-- > 0;) {
            const MaterialLine& p = materialLines_[e];
            if (p.slot == MaterialSlot::None || place(p) != place(m)) continue;
            const bool same = p.pi == m.pi && p.dia == m.dia && p.clay == m.clay && p.clayDashOnly == m.clayDashOnly &&
                              p.dens == m.dens && p.kh == m.kh;
            const int tab = m.slot == MaterialSlot::Topsoil ? kTopsoilTab
                            : m.slot == MaterialSlot::Fill  ? kFillTab
                                                            : kMaterialTab;
            add(same ? Kind::Warning : Kind::Error, kMaterialLineRepeated, kPropertiesScreen, tab, m.number, m.line,
                {static_cast<double>(p.line)});
            break;
        }
    }
}

void JobChecker::coord(int i, int end) {
    Coord c;
    c.line = i + 1;
    c.number = static_cast<int>(std::clamp(num(i, 11, 20, true), -1.0e6f, 1.0e6f));
    c.position = static_cast<int>(coords_.size()) + 1;
    // The first table, whatever its number, carries the crest barrier: its
    // station, and its depth unless columns 61-70 hold an N.
    if (coords_.empty()) {
        if (!blank(i, 41, 50)) num(i, 41, 50);
        if (recs_[static_cast<std::size_t>(i)].cols(61, 70).find('N') == std::string::npos) num(i, 51, 60);
    }
    // The engine reads a table numbered 1 to the count of tables when its
    // number is its place among the tables so numbered; it skips any other
    // without a word. The kind of site is read from material 1's table.
    if (c.number >= 1 && c.number <= materialCount_) c.used = c.number == ++coordsInRange_;
    if (c.used && c.number == 1) {
        std::string kind = trim(recs_[static_cast<std::size_t>(i)].cols(31, 40));
        surfaceKind_ = (!kind.empty() && (kind[0] == 'Y' || kind[0] == 'y')) ? 'Y' : 'N';
    }
    c.points = points(i + 1, end, 0);
    coords_.push_back(std::move(c));
}

void JobChecker::crossChecks() {
    // Materials: ranges and the consistency of each property with the dry
    // density, as the engine warns about them. The engine reads every
    // material table of the job and stops on a line of any of them: of an
    // earlier table only those stops are reported.
    std::vector<std::pair<const MaterialLine*, bool>> materialChecks;
    for (const MaterialLine& m : earlierMaterialLines_) materialChecks.emplace_back(&m, true);
    for (const MaterialLine& m : materialLines_) materialChecks.emplace_back(&m, false);
    for (const auto& [line, stopsOnly] : materialChecks) {
        const MaterialLine& m = *line;
        int tab = kMaterialTab;
        if (m.slot == MaterialSlot::Topsoil)
            tab = kTopsoilTab;
        else if (m.slot == MaterialSlot::Fill)
            tab = kFillTab;
        else if (m.slot == MaterialSlot::None) {
            add(Kind::Error, 26, kPropertiesScreen, kMaterialTab, m.number, m.line);
            continue;
        }
        auto at = [&, stopsOnly = stopsOnly](Kind kind, int msg, std::vector<double> v = {}) {
            if (stopsOnly && kind == Kind::Warning) return;
            add(kind, msg, kPropertiesScreen, tab, m.number, m.line, std::move(v));
        };
        if (m.pi < 0.0f || m.pi >= 1000.0f)
            at(Kind::Error, 37, {m.pi, 0.0, 1000.0});
        else if (m.pi > 100.0f)
            at(Kind::Warning, 19, {m.pi, 100.0});
        if (m.dia <= 0.0f)
            at(Kind::Error, 38, {m.dia});
        else if (m.dia > 120.0f)
            at(Kind::Warning, 9, {m.dia, 120.0});
        // A blank property reads 0, which the engine goes on with; a value
        // out of its range stops it.
        if (m.clayDashOnly)
            at(Kind::Error, 27);
        else if (m.clayBlank)
            at(Kind::Warning, 42, {0.0});
        else if (m.clay > 100.0f)
            at(Kind::Error, 39, {m.clay, 100.0});
        else if (m.clay < -10.0f)
            at(Kind::Warning, 10, {m.clay, -10.0});
        if (m.densBlank || m.dens <= 0.0f)
            at(Kind::Warning, 41, {m.dens});
        else if (m.dens < 75.0f)
            at(Kind::Warning, 7, {m.dens, 75.0});
        if (m.khBlank)
            at(Kind::Warning, 40, {0.0});
        else if (m.kh < 0.001f || m.kh > 100000.0f)
            at(Kind::Warning, 8, {m.kh, 0.001, 100000.0});
        float d = m.dens;
        if (m.densBlank || d <= 0.0f) continue;
        if (d > 145.0f) {
            if (m.dia < 1.0f) at(Kind::Warning, 11, {m.dia, d});
            if (m.pi > 0.0f) at(Kind::Warning, 12, {m.pi, d});
            if (m.clay > 0.0f) at(Kind::Warning, 13, {m.clay, d});
        } else if (d > 120.0f) {
            if (m.kh >= 1.0f) {
                if (m.dia < 1.0f) at(Kind::Warning, 16, {m.kh, m.dia, d});
                if (m.pi > 0.0f) at(Kind::Warning, 17, {m.kh, m.pi, d});
                if (m.clay > 0.0f) at(Kind::Warning, 18, {m.kh, m.clay, d});
            } else if (m.pi > 0.0f) {
                if (m.dia > 12.0f) at(Kind::Warning, 16, {m.kh, m.dia, d});
                if (m.pi > 100.0f) at(Kind::Warning, 17, {m.kh, m.pi, d});
            }
        } else if (m.dia > 12.0f) {
            at(Kind::Warning, 14, {m.dia, d});
        }
    }

    // Material layer tables.
    for (const Coord& c : coords_) {
        if (!c.used)
            add(Kind::Error, kCoordOrder, kPropertiesScreen, kMaterialTab, c.position, c.line,
                {static_cast<double>(c.number), static_cast<double>(c.position)});
        std::vector<Point> pts = c.points;
        std::size_t count = pts.size();
        while (count > 0 && !(pts[count - 1].x > 0.0f && pts[count - 1].y > 0.0f)) --count;
        // A point without elevation: within the table the engine reads its
        // elevation as 0, after the last full point it leaves the point out.
        bool elevationMissing = false;
        for (std::size_t j = 0; j < pts.size(); ++j)
            if (pts[j].hasX && !pts[j].hasY && !elevationMissing) {
                elevationMissing = true;
                const int line = c.line + 1 + static_cast<int>(j / 3);
                if (j < count)
                    add(Kind::Warning, 36, kPropertiesScreen, kMaterialTab, c.number, line, {pts[j].x, 0.0});
                else
                    add(Kind::Warning, kPointIgnored, kPropertiesScreen, kMaterialTab, c.number, line, {pts[j].x});
            }
        pts.resize(count);
        if (pts.size() < 2) {
            add(Kind::Error, 34, kPropertiesScreen, kMaterialTab, c.number, c.line, {static_cast<double>(pts.size())});
            continue;
        }
        for (std::size_t j = 1; j < pts.size(); ++j)
            if (pts[j - 1].x > pts[j].x) {
                add(Kind::Error, 35, kPropertiesScreen, kMaterialTab, c.number, c.line + 1 + static_cast<int>(j / 3),
                    {pts[j].x, pts[j - 1].x});
                break;
            }
        // Layers below the valley floor are ordinary; a top layer that lies
        // wholly below it is not.
        if (&c == &coords_.front() && poolSeen_ && valleyFloor_ > 0.0f) {
            float top = pts.front().y;
            for (const Point& p : pts) top = std::max(top, p.y);
            if (top < valleyFloor_)
                add(Kind::Warning, 53, kPropertiesScreen, kMaterialTab, c.number, c.line, {top, valleyFloor_});
        }
    }

    // Tables that belong together.
    bool integrity = materialSeen_ || !coords_.empty();
    if (!hydSeen_) add(Kind::Error, 33, kHydrographScreen, 0, 0, 0);
    // The erosion computation runs once per bottom width and stops on a
    // width that, with the side slope, leaves no flow section.
    // It also stops on a flow whose critical depth in that section its
    // iteration does not find (a flow far beyond any flood).
    bool flowFound = true;
    if (integrity && significantFlow_)
        for (std::size_t k = 0; k < widths_.size(); ++k) {
            const float b = widths_[k], z = sideSlope_;
            if (!(b + z > 0.0f)) {
                add(Kind::Error, 32, kPropertiesScreen, kParametersTab, static_cast<int>(k + 1), widthLine_, {b, z});
                continue;
            }
            for (const auto& [q, line] : flows_) {
                if (!flowFound || !(q / (b + z) > 0.01f)) continue;
                spill::DCrit(q, b, z, 1.0f, flowFound);
                if (!flowFound) add(Kind::Error, 26, kHydrographScreen, 0, 0, line, {q});
            }
        }
    // The engine's sizing pass ends a material or surface table at a record
    // spelling ENDTABLE in full only: one that does not can hide GRAPHICS
    // from it, and the engine then writes no summary.
    if (graphicsLine_ > 0 && !prescanGraphics_) {
        int line = graphicsLine_;
        for (std::size_t j = 0; j < recs_.size(); ++j)
            if (wordOf(recs_[j]) == kEndTable && recs_[j].cols(1, 10).find("ENDTABLE") == std::string::npos) {
                line = static_cast<int>(j + 1);
                break;
            }
        add(Kind::Error, 26, kPropertiesScreen, 0, 0, line);
    }
    // Without a header the engine computes the job untitled.
    if (!voskSeen_) add(Kind::Warning, 25, kSpillwaysScreen, 0, 0, 0);
    // Without GO,HYD the engine reads the job and computes nothing.
    // A sampling block before GO,HYD cuts it off: the finding is on the
    // block's LHS record, with the line of the GO,HYD it cuts off.
    if (!goSeen_) {
        if (goCutLine_ > 0)
            add(Kind::Error, kNoGoRecord, kPropertiesScreen, 0, 0, goCutLine_, {static_cast<double>(cutGoHydLine_)});
        else
            add(Kind::Error, kNoGoRecord, kPropertiesScreen, 0, 0, 0);
    }
    if (!poolSeen_) add(Kind::Error, 54, kPropertiesScreen, kParametersTab, 0, 0);
    if (!btmSeen_) add(Kind::Error, 32, kPropertiesScreen, kParametersTab, 0, 0);
    if (!coords_.empty() && !materialSeen_)
        add(Kind::Error, 55, kPropertiesScreen, kMaterialTab, 0, coords_.front().line);
    if (materialSeen_ && coords_.empty()) add(Kind::Error, 34, kPropertiesScreen, kMaterialTab, 0, materialLine_);
    if (integrity && !surfaceSeen_) add(Kind::Error, 65, kPropertiesScreen, kProfileTab, 0, 0);
    if (surfaceSeen_ && !profileSeen_ && surfaceKind_ != 'Y')
        add(Kind::Error, 66, kPropertiesScreen, kProfileTab, 0, 0);
    if (asdataSeen_ && tieIn_ <= 0.0f && surfaceKind_ == 'N' && !profileSeen_)
        add(Kind::Error, 56, kPropertiesScreen, kParametersTab, 0, asdataLine_);
    if (tieIn_ > 0.0f && !coords_.empty() && coords_.front().points.size() >= 2) {
        const auto& pts = coords_.front().points;
        float lo = pts.front().x, hi = lo;
        for (const Point& p : pts)
            if (p.hasX) lo = std::min(lo, p.x), hi = std::max(hi, p.x);
        if (tieIn_ < lo || tieIn_ > hi)
            add(Kind::Warning, 57, kPropertiesScreen, kParametersTab, 0, asdataLine_, {tieIn_, lo, hi});
    }
    // Reaches run over the profile from its first to its last station. The
    // engine carries on either way (the last reach's values serve to the
    // valley floor), so these are warnings; a job holds at most 20 reaches,
    // so a longer profile is not expected to be covered to its end.
    if (profileSeen_ && surfaceSeen_ && !profile_.empty() && !reaches_.empty()) {
        const Reach& first = reaches_[reachOrder_.front()];
        const Reach& last = reaches_[reachOrder_.back()];
        if (std::fabs(first.begin - profile_.front().x) > 0.001f)
            add(Kind::Warning, 61, kPropertiesScreen, kProfileTab, 1, first.line, {first.begin, profile_.front().x});
        bool capped = reaches_.size() >= 20 && profile_.size() > 21;
        if (!capped && !openReach_ && std::fabs(last.end - profile_.back().x) > 0.001f)
            add(Kind::Warning, 62, kPropertiesScreen, kProfileTab, static_cast<int>(reaches_.size()), last.line,
                {last.end, profile_.back().x});
    }
    // Fills named by number must have a material line.
    if (materialSeen_) {
        auto hasLine = [&](int number) {
            return std::any_of(materialLines_.begin(), materialLines_.end(),
                               [&](const MaterialLine& m) { return m.number == number; });
        };
        // No topsoil fill at all is fine: the engine takes its default
        // topsoil material then.
        if (topsoilFill_ > 0 && !hasLine(topsoilFill_))
            add(Kind::Warning, 58, kPropertiesScreen, kFillOptionsTab, topsoilFill_, materialLine_);
        if (generalFill_ > 0 && !hasLine(generalFill_))
            add(Kind::Warning, 60, kPropertiesScreen, kFillOptionsTab, generalFill_, materialLine_);
    }
}

constexpr const char* kUsage = "Usage: IntCheck <job file>\n";

std::string fmtValue(double v) {
    for (int d = 3; d >= 0; --d) {
        std::string s = quelda::engine::fmtF(v, 10, d);
        if (s.find('*') == std::string::npos) return s;
    }
    return std::string(10, '*');
}

int clamp16(int v) { return (v < -9999 || v > 32767) ? 0 : v; }

}  // namespace

int CheckResult::errors() const {
    return static_cast<int>(std::count_if(findings.begin(), findings.end(),
                                          [](const Finding& f) { return f.kind == Kind::Error; }));
}

int CheckResult::warnings() const {
    return static_cast<int>(findings.size()) - errors();
}

CheckResult checkJob(const std::vector<std::string>& lines, long long memoryLimitMB) {
    CheckResult result = JobChecker(lines, memoryLimitMB).run();
    std::vector<Finding>& all = result.findings;
    if (all.size() > static_cast<std::size_t>(kMostListed)) {
        // The file keeps counts the error table can read: the first
        // findings, then one that gives how many there were, an error when
        // any of them is.
        const double found = static_cast<double>(all.size());
        const bool anyError = result.errors() > 0;
        all.resize(static_cast<std::size_t>(kMostListed) - 1);
        Finding more;
        more.kind = anyError ? Kind::Error : Kind::Warning;
        more.message = kTooManyFindings;
        more.screen = kSpillwaysScreen;
        more.values = {found};
        all.push_back(std::move(more));
    }
    return result;
}

std::string formatFindings(const CheckResult& result) {
    using quelda::engine::fmtI;
    const std::string eol = "\r\n";
    std::string text = fmtI(result.errors(), 5);
    text += fmtI(result.warnings(), 5);
    text += eol;
    for (const Finding& f : result.findings) {
        std::string line(1, f.kind == Kind::Error ? 'F' : 'W');
        line += fmtI(f.screen, 5);
        line += fmtI(f.tab, 5);
        line += fmtI(clamp16(f.field), 5);
        line += fmtI(0, 5);
        line += fmtI(clamp16(f.line), 5);
        line += fmtI(f.message, 5);
        for (std::size_t k = 0; k < f.values.size() && k < 3; ++k) line += fmtValue(f.values[k]);
        text += line;
        text += eol;
    }
    return text;
}

std::optional<std::string> findingsPath(const std::string& jobPath) {
    std::size_t sep = jobPath.find_last_of('/');
    std::size_t nameStart = sep == std::string::npos ? 0 : sep + 1;
    if (jobPath.size() < nameStart + 3) return std::nullopt;
    return jobPath.substr(0, jobPath.size() - 3) + "ER1";
}

int runIntCheck(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    if (args.empty() || args[0].empty()) {
        out << "IntCheck: no job file given. Usage: IntCheck <job file>\n";
        return 0;
    }
    // Asked for its usage, the checker writes no findings file: "--help"
    // would otherwise name one ("--hER1") in the current folder.
    if (quelda::engine::AsksForUsage(args)) {
        out << kUsage;
        return 0;
    }
    // A usage error writes nothing: an option would name a findings file
    // after itself, a folder one beside it.
    auto usageError = [&](const std::string& why) {
        err << "IntCheck: " << why << "\n" << kUsage;
        return 2;
    };
    for (const std::string& a : args)
        if (quelda::engine::IsOption(a)) return usageError("unknown option " + a);
    if (args.size() > 1) return usageError("one job file only: " + args[1]);
    const std::string& job = args[0];
    // A folder is no job: a failure of the call, said on the error stream.
    if (const auto folder = quelda::engine::FolderRefusal("IntCheck", job, "a job file")) {
        err << *folder << "\n";
        return 1;
    }
    // The findings file takes the place of the last three characters of the
    // job's name: a shorter name ("d/ab") would lend characters of its
    // folder's name, so no findings file could be named.
    auto target = findingsPath(job);
    if (!target)
        return usageError("the job file name " + std::filesystem::path(job).filename().string() +
                          " is too short to name its findings file (its last three characters give way to ER1)");
    // A job named like its findings file (SP.ER1) would be replaced by its
    // own findings.
    if (quelda::engine::SameFile(job, *target)) {
        out << "IntCheck: the job file name must differ from the findings file " << *target
            << "; the job is not overwritten.\n";
        return 0;
    }
    std::string note;
    const long long limitMB = spill::MemoryLimitMB(std::getenv(spill::kMemoryLimitVariable), &note);
    if (!note.empty()) out << "IntCheck: " << note << "\n";
    CheckResult result;
    std::vector<std::string> lines;
    // The job is read no further than the spillway engine reads it.
    const spill::JobRead read = spill::ReadJobLines(job, lines, spill::MemoryLimitBytes(limitMB));
    for (std::string& line : lines) line = quelda::engine::stripLineEnd(line);
    if (read == spill::JobRead::Ok) {
        result = checkJob(lines, limitMB);
    } else {
        // A job that cannot be read, or one read no further than the engine
        // would read it, is one error finding.
        Finding f;
        f.message = read == spill::JobRead::Unreadable ? 26 : kJobTooLarge;
        f.screen = kSpillwaysScreen;
        result.findings.push_back(f);
    }
    // A findings file that cannot be written is removed: the caller would
    // otherwise read an earlier check's findings as this one's.
    const std::string why = quelda::engine::WriteWholeFile(*target, formatFindings(result));
    if (!why.empty()) {
        err << "IntCheck: cannot write the findings file " << *target << ": " << why << "\n";
        return 1;
    }
    return 0;
}

}  // namespace quelda::intcheck
