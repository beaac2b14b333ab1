/*
 * Reads a job's lines into a state without computing anything, then flattens that state into named
 * values so that two readings can be compared. ReadJobInput has to run first: it fills the job
 * lines, the extents and the tables, and the reader leaves its record list and position in
 * st.io.scratch. RecordReadLast looks back through that list from the position reached.
 * WalkJobInput goes through the state's modules one after the other and then adds counts taken
 * from the same record list. Both only read the state.
 */
#include "job_input.h"

#include <algorithm>
#include <utility>

#include "engines/common/record_word.h"

#include "engine.h"
#include "engines/common/record_word.h"
#include "records.h"

namespace spill {

// Each early return leaves st as far as the reading got: a refused job has its lines and extents
// but never reaches AllocateTables, and a job stopped by an exception keeps what was stored before
// the throw. The return value is therefore needed to interpret the state.
JobReading ReadJobInput(SpillState& st, const std::vector<std::string>& lines) {
    st.io.jobLines.clear();
    for (const std::string& line : lines) st.io.jobLines.push_back(record80(line));
    // The extents have to be known before the job is read, because both the memory estimate and
    // the table allocation below are sized from them.
    st.ext = PreScan(st.io.jobLines);
    if (st.ext.graphics) st.sw.itsw = 24;
    // A run's own default limit: a job it would refuse is not read either.
    if (JobBytes(st.ext, st.io.jobLines.size()) > MemoryLimitBytes(MemoryLimitMB(nullptr))) return JobReading::TooLarge;
    AllocateTables(st);
    try {
        int index = 0;
        Load1(st, index);
    } catch (const SpillFieldError&) {
        return JobReading::UnreadableField;
    } catch (const SpillBoundsError&) {
        return JobReading::TableStorage;
    }
    // A job that ends before GO,HYD stops the engine with an error of its own,
    // but what it says of the job is that it is never computed.
    if (st.io.uncomputed) return JobReading::NoGoHyd;
    // The order of these tests matters: a job that is both uncomputed and stopped has already
    // returned NoGoHyd, so Stopped means an error in a job not marked that way.
    if (st.var.istop > 0) return JobReading::Stopped;
    return st.io.goSeen && st.io.kstop == 0 ? JobReading::GoHyd : JobReading::NoGoHyd;
}

std::string RecordReadLast(const SpillState& st) {
    const Scratch& s = st.io.scratch;
    // Table rows have blank columns 1-10 (index 25): the record is the one
    // whose table holds them.
    for (std::size_t p = std::min(s.pos, s.recs.size()); p > 0; --p) {
        // Indexes count from 1 while the word table counts from 0, hence the minus one below. An
        // index outside the word table is stepped over just like a table row, and the search goes
        // on to the record before it.
        const int index = s.recs[p - 1].index;
        if (index != 25 && index >= 1 && index <= static_cast<int>(quelda::engine::kSpillwayRecordWords.size()))
            return std::string(quelda::engine::kSpillwayRecordWords[static_cast<std::size_t>(index - 1)].word);
    }
    return "";
}

namespace {

using quelda::engine::InputField;
using quelda::engine::InputWalk;

// The three Table overloads share one layout: lower bounds in lo, sizes in extent, then the
// numbers. A one-dimensional table keeps its own lower bound, so a table starting at 0 differs
// from one starting at 1 even with equal entries.
template <class T>
void Table(InputWalk& w, const Vec1<T>& t, const char* name, const char* record) {
    InputField& f = w.table(&t, sizeof t, name, record);
    f.single = std::is_same_v<T, float>;
    f.lo = {t.lo()};
    // An unallocated table is still entered, with extent 0, so that both readings list the same
    // fields; the return below keeps its entries from being touched.
    f.extent = {t.allocated() ? t.size() : 0};
    if (!t.allocated()) return;
    for (long i = t.lo(); i <= t.hi(); ++i) f.add(t(i));
}

template <class T>
void Table(InputWalk& w, const Vec2<T>& t, const char* name, const char* record) {
    InputField& f = w.table(&t, sizeof t, name, record);
    f.single = std::is_same_v<T, float>;
    f.lo = {1, 1};
    f.extent = {t.n1(), t.n2()};
    // The first index runs fastest: a 2 by 3 table is listed as (1,1), (2,1), (1,2), (2,2), (1,3),
    // (2,3).
    for (long j = 1; j <= t.n2(); ++j)
        for (long i = 1; i <= t.n1(); ++i) f.add(t(i, j));
}

template <class T>
void Table(InputWalk& w, const Rows<T>& t, const char* name, const char* record) {
    InputField& f = w.table(&t, sizeof t, name, record);
    f.single = std::is_same_v<T, float>;
    // Row lengths first, then the entries row by row.
    f.lo = {1};
    // The extent counts the row lengths as well as the entries. Rows of 2 and 3 entries give 2 + 5
    // = 7 numbers: 2, 3, then the five entries. Without the lengths, rows of 3 and 2 holding the
    // same entries in sequence would look equal.
    long n = t.rows();
    for (long i = 1; i <= t.rows(); ++i) n += t.length(i);
    f.extent = {n};
    for (long i = 1; i <= t.rows(); ++i) f.numbers.push_back(static_cast<double>(t.length(i)));
    for (long i = 1; i <= t.rows(); ++i)
        for (long j = 1; j <= t.length(i); ++j) f.add(t(j, i));
}

// The last argument names the record a difference is put down to. It is empty for members that the
// walk ties to no record, and "the job" for those that belong to the reading as a whole.
void Variables(InputWalk& w, const A_Variable_Mod& v) {
    w.text(v.wstitle, "wstitle", "VOSK");
    w.text(v.auxspwlbl, "auxspwlbl", "VOSK");
    w.text(v.htitle, "htitle", "HYD");
    w.value(v.nhpts, "nhpts", "HYD");
    w.value(v.delth, "delth", "HYD");
    w.value(v.hydstart, "hydstart", "HYD");
    w.value(v.qkeep, "qkeep", "HYD");
    w.value(v.tkeep, "tkeep", "HYD");
    w.value(v.evvf, "evvf", "POOLDATA");
    w.array(v.bwdth, "bwdth", "BTMWIDTH");
    w.text(v.layrtb, "layrtb", "ASMATERIAL");
    w.value(v.nprfl, "nprfl", "ASDATA");
    w.value(v.tiesta, "tiesta", "ASDATA");
    w.value(v.lngth, "lngth", "ASDATA");
    w.value(v.zes, "zes", "ASDATA");
    w.value(v.ciesr, "ciesr", "ASDATA");
    w.value(v.ciesd, "ciesd", "ASDATA");
    w.value(v.ciext, "ciext", "ASDATA");
    w.value(v.rufes, "rufes", "ASDATA");
    w.value(v.rufxt, "rufxt", "ASDATA");
    w.value(v.kes, "kes", "ASDATA");
    w.value(v.nprft, "nprft", "ASSPRFL");
    w.value(v.cntsdp, "cntsdp", "ASSPRFL");
    w.value(v.nspi, "nspi", "ASSPRFL");
    w.value(v.ibg, "ibg", "ASSPRFL");
    w.value(v.nprfts, "nprfts", "ASSURFACE");
    w.value(v.xpdsex, "xpdsex", "ASSURFACE");
    w.value(v.iece, "iece", "ASSURFACE");
    w.value(v.nsrch, "nsrch", "ASSURFACE");
    w.text(v.acsurf, "acsurf", "ASCOORD");
    w.value(v.nlayer, "nlayer", "ASCOORD");
    w.value(v.nlayra, "nlayra", "ASMATERIAL");
    w.value(v.ncntsl, "ncntsl", "ASMATERIAL");
    w.value(v.nfilll, "nfilll", "ASMATERIAL");
    w.value(v.npass, "npass", "");
    w.value(v.istop, "istop", "the job");
    w.value(v.nerr, "nerr", "the job");
    w.value(v.nwarn, "nwarn", "the job");
    w.value(v.duration, "duration", "");
    w.value(v.distcr, "distcr", "");
    // The pairs hold pointers, so value() is handed the member itself and not a copy made for the
    // loop.
    for (const auto& [x, name] : {std::pair{&v.nsp, "nsp"}, {&v.nesf, "nesf"}, {&v.nfs, "nfs"}, {&v.ibs, "ibs"},
                                  {&v.iuscr, "iuscr"}})
        w.value(*x, name, "");
    Table(w, v.ntp1, "ntp1", "");
    Table(w, v.np1fp, "np1fp", "");
    w.value(v.bottomWidthCount, "bottomWidthCount", "BTMWIDTH");
    w.value(v.nfillAsGiven, "nfillAsGiven", "ASMATERIAL");
    w.value(v.retardClass, "retardClass", "ASDATA");
}

void Hydro(InputWalk& w, const A_Hydro_Mod& h) {
    Table(w, h.hydro, "hydro", "HYD");
    Table(w, h.qesav, "qesav", "HYD");
    Table(w, h.qt, "qt", "HYD");
    Table(w, h.qu, "qu", "HYD");
}

void Material(InputWalk& w, const A_Material_Mod& m) {
    Table(w, m.xgi, "xgi", "ASCOORD");
    Table(w, m.ygi, "ygi", "ASCOORD");
    Table(w, m.nlpnti, "nlpnti", "ASCOORD");
    Table(w, m.layrid, "layrid", "ASMATERIAL");
    Table(w, m.ecordtb, "ecordtb", "ASCOORD");
    Table(w, m.piwi, "piwi", "ASMATERIAL");
    Table(w, m.rdiai, "rdiai", "ASMATERIAL");
    Table(w, m.pcii, "pcii", "ASMATERIAL");
    Table(w, m.densi, "densi", "ASMATERIAL");
    Table(w, m.heii, "heii", "ASMATERIAL");
    w.value(m.maxlayers, "maxlayers", "ASMATERIAL");
    Table(w, m.iogm, "iogm", "ASCOORD");
    Table(w, m.xg, "xg", "");
    Table(w, m.yg, "yg", "");
    Table(w, m.idlrpt, "idlrpt", "");
    // These material tables are entered without a record, unlike the tables of similar names
    // above, which carry ASMATERIAL.
    for (const auto& [t, name] : {std::pair{&m.piw, "piw"}, {&m.rdia, "rdia"}, {&m.pcl, "pcl"}, {&m.dens, "dens"},
                                  {&m.hei, "hei"}})
        Table(w, *t, name, "");
    Table(w, m.nlptsa, "nlptsa", "");
}

void Reach(InputWalk& w, const A_Reach_Mod& r) {
    Table(w, r.xsi, "xsi", "ASSPRFL");
    Table(w, r.ysi, "ysi", "ASSPRFL");
    Table(w, r.xs, "xs", "");
    Table(w, r.ys, "ys", "");
    Table(w, r.xesf, "xesf", "ASSURFACE");
    Table(w, r.yesf, "yesf", "ASSURFACE");
    Table(w, r.xsx1, "xsx1", "ASSURFACE");
    Table(w, r.xsx2, "xsx2", "ASSURFACE");
    Table(w, r.cii, "cii", "ASSURFACE");
    Table(w, r.cfi, "cfi", "ASSURFACE");
    Table(w, r.drti, "drti", "ASSURFACE");
    Table(w, r.mci, "mci", "ASSURFACE");
    for (const auto& [t, name] : {std::pair{&r.ciri, "ciri"}, {&r.cfri, "cfri"}, {&r.drtri, "drtri"}})
        Table(w, *t, name, "");
    Table(w, r.mcri, "mcri", "");
    for (const auto& [t, name] : {std::pair{&r.xnd, "xnd"}, {&r.ynd, "ynd"}, {&r.xbg, "xbg"}, {&r.ybg, "ybg"},
                                  {&r.xim, "xim"}, {&r.ybh, "ybh"}, {&r.rds, "rds"}, {&r.dedbi, "dedbi"},
                                  {&r.dedend, "dedend"}, {&r.dedcbi, "dedcbi"}})
        Table(w, *t, name, "");
    for (const auto& [t, name] : {std::pair{&r.ndr, "ndr"}, {&r.itp1, "itp1"}, {&r.ihdc, "ihdc"}, {&r.ith, "ith"},
                                  {&r.itbi, "itbi"}, {&r.itcbf, "itcbf"}, {&r.itcbi, "itcbi"}})
        Table(w, *t, name, "");
    Table(w, r.irid, "irid", "");
    Table(w, r.xfs, "xfs", "");
    Table(w, r.yfs, "yfs", "");
}

void Others(InputWalk& w, const SpillState& st) {
    w.value(st.surf.exits, "exits", "ASDATA");
    w.array(st.surf.key, "key", "");
    w.value(st.sw.dialf, "dialf", "ASMATERIAL");
    w.value(st.sw.mcswtch, "mcswtch", "GO,HYD");
    w.array(st.sw.kestbl, "kestbl", "the job");
    w.value(st.sw.itsw, "itsw", "GRAPHICS");
    w.value(st.sw.idgws, "idgws", "");
    const A_Barrier_Mod& b = st.bar;
    w.value(b.barrier, "barrier", "ASCOORD");
    w.value(b.barsta, "barsta", "ASCOORD");
    w.value(b.bdepth, "bdepth", "ASCOORD");
    w.value(b.xcrest, "xcrest", "");
    w.value(b.hadbig, "hadbig", "");
    w.value(b.dldbig, "dldbig", "");
    w.value(b.hadswch, "hadswch", "");
    w.value(b.dldswch, "dldswch", "");
    const A_Orlec_Mod& o = st.orl;
    w.value(o.orlec, "orlec", "ORLEC");
    for (const auto& [x, name] : {std::pair{&o.thcoef, "thcoef"}, {&o.thexp, "thexp"}, {&o.rtcoef, "rtcoef"},
                                  {&o.rtconst, "rtconst"}, {&o.rtexp, "rtexp"}, {&o.rtlimit, "rtlimit"}})
        w.value(*x, name, "ORLEC");
    w.value(o.rtlog, "rtlog", "ORLEC");
    const Extents& e = st.ext;
    // The extents come from the pre-scan and not from the job reader; the prefix keeps them apart
    // from the members the reader fills.
    w.value(e.materialCount, "ext.materialCount", "ASCOORD");
    w.value(e.pointCapacity, "ext.pointCapacity", "ASCOORD");
    w.value(e.layerCapacity, "ext.layerCapacity", "ASCOORD");
    w.value(e.profileCapacity, "ext.profileCapacity", "ASSPRFL");
    w.value(e.surfaceRowCount, "ext.surfaceRowCount", "ASSURFACE");
    w.value(e.reachCapacity, "ext.reachCapacity", "ASSURFACE");
    w.value(e.profilePointCount, "ext.profilePointCount", "ASSPRFL");
    w.value(e.graphics, "ext.graphics", "GRAPHICS");
}

// What the job's records give a run beyond the state read up to GO,HYD,
// counted by word from the job's records: a handler's messages stand in the
// report each time its record is read (a record given twice, a record the
// reader reports as ignored, which leaves nothing in the state); and once
// it has computed at GO,HYD a run reads on up to the job's ENDJOB (or
// ENDRUN), where a record is read after the results (a second GO,HYD is
// refused).
void RecordsARunReads(std::vector<InputField>& out, const SpillState& st) {
    const Scratch& s = st.io.scratch;
    std::size_t read = s.pos;
    // The test looks at the record before `read`, so the closing record itself falls inside the
    // range. With pos 5 and index 8 at position 6, `read` goes 5, 6, 7 and stops there. Without
    // GO,HYD the range ends where the reading did.
    if (st.io.goSeen)
        while (read < s.recs.size() && s.recs[read - 1].index != 8 && s.recs[read - 1].index != 9) ++read;
    // Counts over the half-open range from `from` to `read`. The second bound guards against a
    // position beyond the end of the list.
    const auto count = [&](int index, std::size_t from) {
        long n = 0;
        for (std::size_t p = from; p < read && p < s.recs.size(); ++p)
            if (s.recs[p].index == index) ++n;
        return static_cast<double>(n);
    };
    // A table's rows (blank columns 1-10 between its record and its
    // ENDTABLE): each is echoed, and its messages printed, as often as it
    // stands there, even where a row given twice leaves the state as one
    // would. Blank lines between two records are passed over, not counted.
    const auto rows = [&](int index, std::size_t from) {
        long n = 0, pending = 0;
        int table = 0;
        for (std::size_t p = from; p < read && p < s.recs.size(); ++p) {
            const int at = s.recs[p].index;
            if (at == 25) {
                ++pending;
                continue;
            }
            // Pending rows count only when index 7 closes the table, and only for the table opened
            // last. The sequence 11, 25, 25, 7 gives two rows for index 11; if another record
            // stands in place of the 7, they are dropped. The test must come before `table` is
            // overwritten.
            if (at == 7 && table == index) n += pending;
            table = at;
            pending = 0;
        }
        return static_cast<double>(n);
    };
    for (int index = 1; index <= static_cast<int>(quelda::engine::kSpillwayRecordWords.size()); ++index) {
        // Indexes 8 and 9 only mark where the range ends, so they get no counts of their own.
        if (PassedOverRecord(index) || index == 8 || index == 9) continue;
        const std::string word = quelda::engine::kSpillwayRecordWords[static_cast<std::size_t>(index - 1)].word;
        // The first round counts from the start of the job and so includes what the second round
        // counts. A record at positions 2 and 9 with pos 5 gives 2 and then 1, which tells it
        // apart from a job with both before GO,HYD.
        for (const bool after : {false, true}) {
            InputField f;
            f.name = "the " + word + " records" + (after ? " after GO,HYD" : "");
            f.record = word;
            f.numbers.push_back(count(index, after ? s.pos : 0));
            out.push_back(std::move(f));
            InputField r;
            r.name = "the rows of the " + word + " tables" + (after ? " after GO,HYD" : "");
            r.record = word;
            r.numbers.push_back(rows(index, after ? s.pos : 0));
            out.push_back(std::move(r));
        }
    }
}

}  // namespace

std::vector<quelda::engine::InputField> WalkJobInput(const SpillState& st, const JobReading& reading) {
    std::vector<InputField> out;
    InputWalk w(out);
    // The ending is entered as a value of its own, so two jobs that leave equal states but end
    // differently still compare as different.
    const int ended = static_cast<int>(reading);
    w.value(ended, "how the reading ended", "the job");
    // The files and the job's own text are the run's, not values it reads.
    w.skip(&st.io, sizeof st.io, "io");
    Variables(w, st.var);
    Hydro(w, st.hydro);
    Material(w, st.mat);
    Reach(w, st.reach);
    Others(w, st);
    // The counts are appended to the same list after the walked members, and they are the one
    // thing taken from st.io, which the walk itself skips.
    RecordsARunReads(out, st);
    return out;
}

}  // namespace spill
