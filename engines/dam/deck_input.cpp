/*
 * Reads a deck's text into a DamState without writing a report, and lists the state's members as
 * named fields so that two readings can be compared. ReadDeckInput runs the pre-scan and then the
 * reading pass on one Deck, so the records and their marks stay together. WalkDamInput sends one
 * InputWalk through a walker for each module, and the Table overloads flatten a table into a
 * field's bounds, extents and values. No walker leaves a member out because of its value, so two
 * walks make the same calls in the same order.
 */
#include "engines/dam/deck_input.h"

#include <string>

#include "engines/dam/reader.h"

namespace quelda::dam {

// Passes a null list, so no records are collected; the reading itself is the same as in the longer
// form.
int ReadDeckInput(DamState& s, std::string_view deckText) { return ReadDeckInput(s, deckText, nullptr); }

// A nonzero code from Set_Max ends the reading before Load_Data. A nonzero code from Load_Data
// does not: the handled records are still listed, so the list may then cover only part of the
// deck.
int ReadDeckInput(DamState& s, std::string_view deckText, std::vector<std::string>* handled) {
    Deck deck = Deck::fromText(deckText);
    s.rpt = nullptr;   // no report: the echo and the messages go nowhere
    // Cleared before the pre-scan, so a caller that reuses the vector gets an empty list, and not
    // the previous deck's records, when Set_Max stops the reading.
    if (handled) handled->clear();
    int code = Set_Max(s, deck);
    if (code != 0) return code;
    int linecount = -100;
    code = Load_Data(s, deck, linecount);
    // Mark k in taken() belongs to record k in records(). The loop ends at the shorter of the two,
    // so a record without a mark is not listed: with marks for 3 of 5 records, only records 0 to 2
    // are looked at.
    if (handled)
        for (std::size_t k = 0; k < deck.records().size() && k < deck.taken().size(); ++k)
            if (deck.taken()[k] == kHandled) handled->push_back(deck.records()[k]);
    return code;
}

namespace {

using engine::InputField;
using engine::InputWalk;

// The lower bound comes from the table itself, so a table that starts at 0 keeps its own indexes
// in the field. An empty table gives the extent 0 and no values.
template <class T>
void Table(InputWalk& w, const Table1<T>& t, const char* name, const char* record) {
    InputField& f = w.table(&t, sizeof t, name, record);
    f.lo = {t.lo()};
    f.extent = {t.size()};
    for (const T& v : t.raw()) f.add(v);
}

// Values go out column by column with the first index running fastest: a 2 by 3 table starting at
// 1 gives (1,1), (2,1), (1,2), (2,2), (1,3), (2,3).
template <class T>
void Table(InputWalk& w, const Table2<T>& t, const char* name, const char* record) {
    InputField& f = w.table(&t, sizeof t, name, record);
    // The tables start at index 1, but for the second index of the
    // internal erosion ones (0).
    const long lo1 = 1, lo2 = t.size1() > 0 && t.size2() > 0 && !t.has(1, t.size2()) ? 0 : 1;
    // The second lower bound comes from the probe above: with 15 columns, an index range of 0 to
    // 14 has no column 15, so lo2 is 0, while a range of 1 to 15 has it and lo2 is 1. An empty
    // table is not probed and gets 1.
    f.lo = {lo1, lo2};
    f.extent = {t.size1(), t.size2()};
    // The row count is tested too, so that column() is not called on a table that has columns but
    // no rows. Adding lo2 turns the count j into the table's own column index.
    for (int j = 0; j < t.size2() && t.size1() > 0; ++j) {
        const T* col = t.column(static_cast<int>(lo2) + j);
        for (int i = 0; i < t.size1(); ++i) f.add(col[i]);
    }
}

// The three indexes are taken to start at 1, without the probe used for two indexes. Value (i, j,
// k) lands at (i-1) + size1 * ((j-1) + size2 * (k-1)): in a 2 by 3 by 4 table, (2,1,2) is at 1 + 2
// * 3 = 7, counted from 0.
void Table(InputWalk& w, const Table3<double>& t, const char* name, const char* record) {
    InputField& f = w.table(&t, sizeof t, name, record);
    f.lo = {1, 1, 1};
    f.extent = {t.size1(), t.size2(), t.size3()};
    for (int k = 1; k <= t.size3(); ++k)
        for (int j = 1; j <= t.size2(); ++j)
            for (int i = 1; i <= t.size1(); ++i) f.numbers.push_back(t(i, j, k));
}

// The groups' members in their order; the record is the one whose handler
// sets the member ("" for a value of the run only: it stays at its start
// value after the reading, alike in every reading).
void Hydrograph(InputWalk& w, const dam::Hydrograph& h, bool in) {
    // Both hydrographs name HYD, the outflow one too; the flag `in` changes only the prefix of the
    // names, which keeps the two sets of fields apart.
    const char* r = "HYD";
    Table(w, h.flow, in ? "hin.flow" : "hout.flow", r);
    w.value(h.dt, in ? "hin.dt" : "hout.dt", r);
    w.value(h.tstart, in ? "hin.tstart" : "hout.tstart", r);
    w.value(h.n, in ? "hin.n" : "hout.n", r);
    w.text(h.id, in ? "hin.id" : "hout.id", r);
}

// One walk serves both stage tables so that their fields stay alike in order. Only str has records
// to name; xpn belongs to the run.
void Stage(InputWalk& w, const StageTable& t, bool str) {
    const char* r = str ? "STRUCTURE" : "";
    Table(w, t.elev, str ? "str.elev" : "xpn.elev", r);
    Table(w, t.psq, str ? "str.psq" : "xpn.psq", r);
    Table(w, t.area, str ? "str.area" : "xpn.area", r);
    Table(w, t.vol, str ? "str.vol" : "xpn.vol", r);
    w.value(t.n, str ? "str.n" : "xpn.n", r);
    // dz is the one stage member with a record word of its own: INTERNAL, where the rest of str
    // names STRUCTURE.
    w.value(t.dz, str ? "str.dz" : "xpn.dz", str ? "INTERNAL" : "");
}

// Inflow and outflow values differ in their source: qpeakin and timein name HYD, while qpeakout
// and timeout carry the empty word because a reading does not set them.
void Hydro(InputWalk& w, const A_Hydro_Mod& s) {
    Hydrograph(w, s.hin, true);
    Hydrograph(w, s.hout, false);
    Table(w, s.hydtime, "hydtime", "HYD");
    Table(w, s.elevout, "elevout", "");
    Table(w, s.hydctl, "hydctl", "");
    w.value(s.incr, "incr", "HYD");
    w.value(s.lowhyd, "lowhyd", "HYD");
    w.value(s.nohyd, "nohyd", "HYD");
    w.value(s.lastpoint, "lastpoint", "HYD");
    w.value(s.qrf, "qrf", "HYD");
    w.value(s.qpeakin, "qpeakin", "HYD");
    w.value(s.timein, "timein", "HYD");
    w.value(s.qpeakout, "qpeakout", "");
    w.value(s.timeout, "timeout", "");
    w.value(s.elevin, "elevin", "");
    w.value(s.volin, "volin", "");
    w.value(s.volout, "volout", "");
    w.value(s.cutoff, "cutoff", "HYD");
    w.value(s.refelev, "refelev", "OPTION");
    w.value(s.refpct, "refpct", "OPTION");
    w.value(s.reftime, "reftime", "OPTION");
}

void Struct(InputWalk& w, const A_Struct_Mod& s) {
    Stage(w, s.str, true);
    Stage(w, s.xpn, false);
    w.value(s.areagiven, "areagiven", "STRUCTURE");
    w.value(s.volgiven, "volgiven", "STRUCTURE");
    // estrcfs names STROUTE although it stands beside STRUCTURE values: the word follows the
    // handler that sets a member, not the module that holds it.
    w.value(s.estrcfs, "estrcfs", "STROUTE");
    Table(w, s.lowvelev, "lowvelev", "");
    Table(w, s.lowvol, "lowvol", "");
    w.value(s.lowvolume, "lowvolume", "");
    w.value(s.nvolpts, "nvolpts", "");
    w.value(s.strzero, "strzero", "");
    w.value(s.extraphigh, "extraphigh", "");
    w.value(s.extraplow, "extraplow", "");
    w.value(s.otbreach, "otbreach", "");
}

// The fields keep one fixed order that is not grouped by record, so a word can come back later:
// CRESTPRFL stands both before and after the TEMPLATE members, and DWNSTREAM returns for the cover
// and the allowable stresses.
void Embank(InputWalk& w, const A_Embank_Mod& s) {
    w.value(s.upoption, "upoption", "OPTION");
    w.value(s.downoption, "downoption", "OPTION");
    w.value(s.riprap, "riprap", "OPTION");
    w.value(s.baresoil, "baresoil", "OPTION");
    w.value(s.breachrun, "breachrun", "OPTION");
    w.value(s.drawdown, "drawdown", "OPTION");
    w.value(s.upslope, "upslope", "UPSTREAM");
    w.value(s.uprci, "uprci", "UPSTREAM");
    w.value(s.damwidth, "damwidth", "DAMCREST");
    w.value(s.damrci, "damrci", "DAMCREST");
    w.value(s.upcoeff, "upcoeff", "DAMCREST");
    w.value(s.initslope, "initslope", "DWNSTREAM");
    w.value(s.downrci, "downrci", "DWNSTREAM");
    w.value(s.downvegcf, "downvegcf", "DWNSTREAM");
    w.value(s.downmaint, "downmaint", "DWNSTREAM");
    w.value(s.downplast, "downplast", "DWNSTREAM");
    w.value(s.downpartd, "downpartd", "DWNSTREAM");
    w.value(s.riprapu, "riprapu", "DWNSTREAM");
    w.value(s.riprapd, "riprapd", "DWNSTREAM");
    w.value(s.riprapt, "riprapt", "DWNSTREAM");
    w.value(s.riprapp, "riprapp", "DWNSTREAM");
    w.value(s.reposeangle, "reposeangle", "DWNSTREAM");
    w.value(s.critss, "critss", "DWNSTREAM");
    w.value(s.energylaw, "energylaw", "HCMODEL");
    w.value(s.totunitwt, "totunitwt", "HCMODEL");
    w.value(s.erode, "erode", "HCMODEL");
    w.value(s.undrainedss, "undrainedss", "HCMODEL");
    w.value(s.advratecoef, "advratecoef", "HCMODEL");
    w.value(s.ncrestprf, "ncrestprf", "CRESTPRFL");
    Table(w, s.station, "station", "CRESTPRFL");
    Table(w, s.elevation, "elevation", "CRESTPRFL");
    w.value(s.topofdam, "topofdam", "CRESTPRFL");
    w.value(s.jbr, "jbr", "CRESTPRFL");
    w.value(s.maxcutoffel, "maxcutoffel", "CRESTPRFL");
    w.value(s.nmaxdt, "nmaxdt", "TEMPLATE");
    w.value(s.ntmplrci, "ntmplrci", "TEMPLATE");
    Table(w, s.tmplstat, "tmplstat", "TEMPLATE");
    Table(w, s.tmplelev, "tmplelev", "TEMPLATE");
    Table(w, s.tmplrci, "tmplrci", "TEMPLATE");
    w.value(s.tmplss, "tmplss", "TEMPLATE");
    w.value(s.tmplmax, "tmplmax", "TEMPLATE");
    w.value(s.isfp, "isfp", "TEMPLATE");
    // nmaxxy is credited to the deck as a whole, like the result code in WalkDamInput, and not to
    // one record word.
    w.value(s.nmaxxy, "nmaxxy", "the deck");
    Table(w, s.xdist, "xdist", "CRESTPRFL");
    Table(w, s.yelev, "yelev", "CRESTPRFL");
    w.value(s.upcrst, "upcrst", "CRESTPRFL");
    w.value(s.ncover, "ncover", "CRESTPRFL");
    // The cover table names DWNSTREAM, while its neighbour ncover names CRESTPRFL, so a difference
    // in the two can lead back to different records.
    Table(w, s.cover, "cover", "DWNSTREAM");
    w.value(s.taudftallow, "taudftallow", "DWNSTREAM");
    w.value(s.taudfeallow, "taudfeallow", "DWNSTREAM");
    w.value(s.dfsgr, "dfsgr", "DWNSTREAM");
    // From here to the end of the group the values belong to the run. They are walked all the
    // same: a difference in one of them shows that a reading changed something it should leave at
    // its start value.
    w.value(s.kpts, "kpts", "");
    w.value(s.dclowpoint, "dclowpoint", "");
    w.value(s.dctime, "dctime", "");
    w.value(s.damcollapse, "damcollapse", "");
    Table(w, s.embtime, "embtime", "");
    Table(w, s.embtaug, "embtaug", "");
    Table(w, s.embtauef, "embtauef", "");
    Table(w, s.embintgrl, "embintgrl", "");
}

void AuxSpw(InputWalk& w, const A_AuxSpw_Mod& s) {
    w.value(s.nspway, "nspway", "ASSURFACE");
    // Bound by reference on purpose: Table passes the address of each table to the walk, and a
    // local copy would give addresses that end with this function.
    const AuxSpillways& a = s.aux;
    Table(w, a.sref, "aux.sref", "ASSURFACE");
    Table(w, a.sid, "aux.sid", "ASSURFACE");
    Table(w, a.sideslope, "aux.sideslope", "ASSURFACE");
    Table(w, a.botwidth, "aux.botwidth", "ASSURFACE");
    Table(w, a.partdia, "aux.partdia", "ASSURFACE");
    Table(w, a.endsta, "aux.endsta", "ASSURFACE");
    Table(w, a.psta, "aux.psta", "ASSURFACE");
    Table(w, a.pelev, "aux.pelev", "ASSURFACE");
    Table(w, a.prci, "aux.prci", "ASSURFACE");
    Table(w, a.pvcf, "aux.pvcf", "ASSURFACE");
    Table(w, a.pmaint, "aux.pmaint", "ASSURFACE");
    Table(w, a.ppartdia, "aux.ppartdia", "ASSURFACE");
    Table(w, a.rdisch, "aux.rdisch", "ASRATING");
    Table(w, a.relev, "aux.relev", "ASRATING");
    Table(w, a.crest, "aux.crest", "ASSURFACE");
    Table(w, a.antype, "aux.antype", "ASSURFACE");
    Table(w, a.nsurf, "aux.nsurf", "ASSURFACE");
    Table(w, a.nrate, "aux.nrate", "ASRATING");
    Table(w, s.rating, "rating", "ASRATING");
    w.array(s.asmax, "asmax", "");
    w.array(s.asmaxelev, "asmaxelev", "");
    w.array(s.astime, "astime", "");
    Table(w, s.coeff, "coeff", "");
    w.value(s.dambase, "dambase", "STROUTE");
    w.value(s.eord_start, "eord_start", "STROUTE");
    w.text(s.queldatitle, "queldatitle", "QUELDA");
}

void PSInfo(InputWalk& w, const A_PSInfo_Mod& s) {
    w.value(s.nopspw, "nopspw", "OPTION");
    w.value(s.psgiven, "psgiven", "STRUCTURE");
    w.value(s.psinlet, "psinlet", "PSpINLET");
    w.value(s.psdata, "psdata", "PSpDATA");
    w.value(s.pshood, "pshood", "PSpHOOD");
    w.value(s.eloss, "eloss", "PSpINLET");
    w.value(s.weirlen, "weirlen", "PSpINLET");
    w.value(s.hscrest, "hscrest", "PSpINLET");
    w.value(s.lscrest, "lscrest", "PSpINLET");
    w.value(s.orifhgt, "orifhgt", "PSpINLET");
    w.value(s.orifwdt, "orifwdt", "PSpINLET");
    w.value(s.numpipes, "numpipes", "PSpDATA");
    w.value(s.pipelen, "pipelen", "PSpDATA");
    w.value(s.pipedia, "pipedia", "PSpDATA");
    w.value(s.condhgt, "condhgt", "PSpDATA");
    w.value(s.condwdt, "condwdt", "PSpDATA");
    w.value(s.pipenv, "pipenv", "PSpDATA");
    w.value(s.inletinvert, "inletinvert", "PSpDATA");
    w.value(s.outletinvert, "outletinvert", "PSpDATA");
    w.value(s.condorcoeff, "condorcoeff", "PSpCOEFFS");
    w.value(s.condorarea, "condorarea", "PSpCOEFFS");
    w.value(s.olsweirc, "olsweirc", "PSpCOEFFS");
    w.value(s.olsfullc, "olsfullc", "PSpCOEFFS");
    w.value(s.psweirfc, "psweirfc", "PSpCOEFFS");
    w.value(s.fillet, "fillet", "PSpCOEFFS");
    w.value(s.hlenib, "hlenib", "PSpHOOD");
    w.value(s.hlenbo, "hlenbo", "PSpHOOD");
    w.value(s.bendelev, "bendelev", "PSpHOOD");
    w.value(s.outelev, "outelev", "PSpHOOD");
    w.value(s.circweir, "circweir", "PSpHOOD");
    w.value(s.pipeloss, "pipeloss", "PSpHOOD");
    w.value(s.numhgl, "numhgl", "TAILWATER");
    Table(w, s.condhgl, "condhgl", "TAILWATER");
    Table(w, s.conddis, "conddis", "TAILWATER");
    w.value(s.twater, "twater", "TAILWATER");
    w.value(s.twwarn, "twwarn", "TAILWATER");
    // Only the first entry spells out std::pair. It fixes the element type, and the braced entries
    // after it are converted to that type, so a member of another type cannot join the list and
    // needs a w.value line of its own.
    for (const auto& [v, name] : {std::pair{&s.twe, "twe"}, {&s.hgluse, "hgluse"}, {&s.pipearea, "pipearea"},
                                  {&s.diafeet, "diafeet"}, {&s.hrad, "hrad"}, {&s.cp, "cp"}, {&s.cs1, "cs1"},
                                  {&s.cs2, "cs2"}, {&s.cw1, "cw1"}, {&s.cw2, "cw2"}, {&s.dcf, "dcf"},
                                  {&s.df, "df"}, {&s.kb, "kb"}, {&s.l, "l"}, {&s.s, "s"}})
        w.value(*v, name, "");
    w.value(s.firstcall, "firstcall", "");
    w.value(s.hoodprnt, "hoodprnt", "");
    w.value(s.psmaxcfs, "psmaxcfs", "");
    w.value(s.pstime, "pstime", "");
}

// Tables and single values go in separate lists because the first need the Table overload and the
// second w.value. The whole group is worked out by the run, so no field names a record.
void Breach(InputWalk& w, const A_Breach_Mod& s) {
    for (const auto& [t, name] : {std::pair{&s.qb, "qb"}, {&s.qbr, "qbr"}, {&s.x1, "x1"}, {&s.wb1, "wb1"},
                                  {&s.ledgeb1, "ledgeb1"}, {&s.hedgeb1, "hedgeb1"}})
        Table(w, *t, name, "");
    for (const auto& [v, name] :
         {std::pair{&s.x2, "x2"}, {&s.wb2, "wb2"}, {&s.ledgeb2, "ledgeb2"}, {&s.hedgeb2, "hedgeb2"},
          {&s.timeofbreach, "timeofbreach"}, {&s.breachinit, "breachinit"}, {&s.breachform, "breachform"},
          {&s.finalbrwidth, "finalbrwidth"}, {&s.upheadcut, "upheadcut"}, {&s.unitbrlp, "unitbrlp"},
          {&s.clbreach, "clbreach"}})
        w.value(*v, name, "");
}

void OverTop(InputWalk& w, const A_OverTop_Mod& s) {
    for (const auto& [t, name] :
         {std::pair{&s.qot, "qot"}, {&s.qumx, "qumx"}, {&s.pctgross, "pctgross"}, {&s.pcteffect, "pcteffect"}})
        Table(w, *t, name, "");
    for (const auto& [v, name] : {std::pair{&s.otcfs, "otcfs"}, {&s.ottime, "ottime"}, {&s.otdur, "otdur"},
                                  {&s.maxintgrl, "maxintgrl"}, {&s.taudftotal, "taudftotal"},
                                  {&s.taudfesint, "taudfesint"}, {&s.tauef, "tauef"}, {&s.taug, "taug"}})
        w.value(*v, name, "");
    // maxpct is walked by text(), so it cannot share the list of pointers above.
    w.text(s.maxpct, "maxpct", "");
    w.value(s.stedt, "stedt", "");
}

// The conduit's dimensions and position come from the deck; the rows that describe how it grows do
// not.
void IntErosn(InputWalk& w, const A_IntErosn_Mod& s) {
    w.value(s.ierosion, "ierosion", "OPTION");
    w.value(s.iewidth, "iewidth", "CONDUIT");
    w.value(s.ieheight, "ieheight", "CONDUIT");
    w.value(s.iebaseel, "iebaseel", "CONDUIT");
    w.value(s.ieprofsta, "ieprofsta", "CONDUIT");
    // dxc and eyc are read elsewhere with a second index of 0 to 14, which is the case that the
    // probe in the two-index Table has to recognise.
    Table(w, s.dxc, "dxc", "");
    Table(w, s.eyc, "eyc", "");
    Table(w, s.flcd, "flcd", "");
    w.value(s.ieflow, "ieflow", "");
    w.value(s.ietime, "ietime", "");
}

// crestmin is the single member of this group that a record sets; the others keep their start
// values through a reading.
void DrawDown(InputWalk& w, const A_DrawDown_Mod& s) {
    w.value(s.crestmin, "crestmin", "ASSURFACE");
    for (const auto& [v, name] :
         {std::pair{&s.maxpoolelev, "maxpoolelev"}, {&s.maxpooltime, "maxpooltime"}, {&s.elevpeakout, "elevpeakout"},
          {&s.ddtime, "ddtime"}, {&s.ddtesttime, "ddtesttime"}, {&s.elev15p, "elev15p"}, {&s.vol15p, "vol15p"},
          {&s.time15p, "time15p"}, {&s.tendaydd, "tendaydd"}, {&s.volstart, "volstart"},
          {&s.lowestcrest, "lowestcrest"}})
        w.value(*v, name, "");
    w.value(s.npkout, "npkout", "");
    w.value(s.exceed, "exceed", "");
}

void IO(InputWalk& w, const A_IO_Mod& s) {
    w.array(s.progdate, "progdate", "QUELDA");
    w.text(s.version, "version", "QUELDA");
    // The trailing false keeps the file names, their length and the run's date and time out of the
    // comparison, since they change with the place and hour of a run and not with the deck.
    // progdate and inputdate, which name QUELDA, are compared.
    w.text(s.file_in, "file_in", "", false);
    w.text(s.file_out, "file_out", "", false);
    w.value(s.fnlen, "fnlen", "", false);
    w.text(s.inputdate, "inputdate", "QUELDA");
    w.text(s.rundate, "rundate", "", false);
    w.text(s.runtime, "runtime", "", false);
    w.value(s.timedp, "timedp", "HYD");
    w.value(s.firsthct, "firsthct", "");
    w.value(s.debugvol, "debugvol", "OUTPUT");
    w.value(s.debugarea, "debugarea", "OUTPUT");
    w.value(s.debugaux, "debugaux", "OUTPUT");
    w.value(s.debugps, "debugps", "OUTPUT");
    w.value(s.debughyd, "debughyd", "OUTPUT");
    w.value(s.debughood, "debughood", "OUTPUT");
}

}  // namespace

// The code is walked first, so a reading that stopped early shows up ahead of the members that
// differ because of it. The calls below set the order of the fields in the result.
std::vector<engine::InputField> WalkDamInput(const DamState& s, const int& code) {
    std::vector<engine::InputField> out;
    // The walk fills `out` through the reference it gets here, so `out` is declared first and
    // returned after the last walker.
    InputWalk w(out);
    w.value(code, "the reading's result code", "the deck");
    Hydro(w, s);
    Struct(w, s);
    Embank(w, s);
    AuxSpw(w, s);
    PSInfo(w, s);
    Breach(w, s);
    OverTop(w, s);
    IntErosn(w, s);
    DrawDown(w, s);
    IO(w, s);
    return out;
}

}  // namespace quelda::dam
