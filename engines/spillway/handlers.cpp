// Record handlers of the job header, hydrograph, run records and the
// spillway's own geometry and cover.
#include <array>
#include <cmath>

#include "engine.h"
#include "format.h"
#include "laws.h"
#include "messages.h"
#include "records.h"

namespace spill {

// Accepts the record when columns 11-20 match one of the dates in idate2 character for character,
// and then keeps the title. False lets the run go on and true means the record was refused, as in
// the other bool handlers here. text starts at column 11 of the record, hence the 11 passed to
// cols.
bool LPelt2(SpillState& st, const std::string& text) {
    const std::string date = cols(text, 11, 11, 20);
    for (const auto& d : st.io.idate2)
        if (date == d) {
            st.var.wstitle = cols(text, 11, 21, 70);
            // The first ten columns of the title double as the label that WriteResultValues puts
            // on the first line of the result file.
            st.var.auxspwlbl = cols(text, 11, 21, 30);
            return false;
        }
    const auto& d = st.io.idate2;
    msg(st, {" The date given, " + date + ", is incorrect.  It should be " + d[0] + ", " + d[1] + ", " + d[2] +
             ", or " + d[3]});
    RunError(st);
    return true;
}

// Reads one record with the time step and start time, then records of five flows each, and derives
// the end of the flow, the peak and its time from them. The arrays outlive the call and are
// replaced when they are too short for the new table.
bool LHyd(SpillState& st, const std::string& text) {
    int c = 0;
    if (CountTable(st, c)) return true;
    // A table without even its step record holds no values: stop before
    // anything is allocated or read from it.
    if (c == 0) {
        st.io.prnt.blank();
        st.io.prnt.blank();
        st.io.prnt.line(" Error encountered reading Hydrograph values.");
        RunError(st);
        return true;
    }
    // The step record carries no flows, so c records hold 5 * (c - 1) values: c = 4 gives 15, and
    // the arrays then reach to index 18.
    const long H = 5L * (c - 1);
    A_Hydro_Mod& h = st.hydro;
    if (!h.hydro.allocated() || h.hydro.hi() < H + 3) {
        // The longer table is read afresh: the shorter one goes first.
        for (auto* a : {&h.hydro, &h.qesav, &h.qt, &h.qu}) a->release();
        h.hydro.alloc(H + 3);
        h.qesav.alloc(H + 3);
        // qt and qu get an explicit lower bound of 0 because UntSet stores the time step in qt[0].
        h.qt.alloc(0, H + 3, 0.0f);
        h.qu.alloc(0, H + 3, 0.0f);
    }
    st.var.htitle = cols(text, 11, 31, 70);
    {
        const ScratchRecord& r = NextRecord(st);
        FieldReader f(st, r.cols, "HYD table");
        st.var.delth = f.real(21, 30);
        st.var.hydstart = f.real(31, 40);
    }
    long k = 0;
    for (int i = 1; i < c; ++i) {
        const ScratchRecord& r = NextRecord(st);
        FieldReader f(st, r.cols, "HYD table");
        for (int a = 21; a <= 61; a += 10) h.hydro(++k) = f.real(a, a + 9);
    }
    long n = 0;
    for (long j = H; j >= 1; --j)
        if (h.hydro(j) > 0.0f) {
            n = j;
            break;
        }
    // Without a positive flow there is no peak to look for. The count and the peak values are
    // zeroed so that none stay from an earlier table, and the run goes on.
    if (n == 0) {
        st.var.nhpts = 0;
        st.var.qkeep = 0.0f;
        st.var.tkeep = 0.0f;
        return false;
    }
    // One value after the last positive flow is kept: flows 0, 40, 90, 20, 0 have their last
    // positive index at 4 and give nhpts = 5. A table full to its end gives H + 1, which the room
    // for H + 3 covers.
    st.var.nhpts = static_cast<int>(n + 1);
    long ip = 1;
    float q = h.hydro(1);
    for (long j = 2; j <= st.var.nhpts; ++j)
        if (h.hydro(j) > q) {
            q = h.hydro(j);
            ip = j;
        }
    st.var.qkeep = q;
    // Value ip lies ip - 1 steps after the start: start 0, step 0.5 and ip = 5 give 2.0. Of equal
    // peaks the first one counts, since the search above replaces q just for a greater flow.
    st.var.tkeep = st.var.hydstart + static_cast<float>(ip - 1) * st.var.delth;
    return false;
}

// Takes the valley floor elevation, against which CrestNotAboveValleyFloor compares the profile.
void LPool(SpillState& st, const std::string& text) {
    st.var.evvf = FieldReader(st, text, "POOLDATA").real(61, 70);
}

void LBtmWidth(SpillState& st, const std::string& text) {
    FieldReader f(st, text, "BTMWIDTH");
    st.var.bottomWidthCount = 0;
    // The fields lie ten columns apart, from 21-30 for i = 1 to 61-70 for i = 5. The count becomes
    // the highest index with a positive width, so 50, 0, 80 gives 3 and the zero in between is
    // counted too.
    for (int i = 1; i <= 5; ++i) {
        st.var.bwdth[static_cast<std::size_t>(i)] = f.real(11 + 10 * i, 20 + 10 * i);
        if (st.var.bwdth[static_cast<std::size_t>(i)] > 0.0f) st.var.bottomWidthCount = i;
    }
}

void LOrlec(SpillState& st, const std::string& text) {
    FieldReader f(st, text, "ORLEC");
    A_Orlec_Mod& o = st.orl;
    o.orlec = true;
    o.thcoef = f.real(11, 20);
    o.thexp = f.real(21, 30);
    o.rtcoef = f.real(31, 40);
    const float v = f.real(41, 50);
    o.rtlimit = f.real(51, 60);
    // Form 0 selects the semi-log rate law, another number the log-log one. The value of columns
    // 41-50 is parked in the field the chosen law does not use, and SettleOrlecLaw moves it to the
    // other; code that runs before that call must not take rtexp or rtconst at face value.
    const int form = f.whole(61, 70);
    if (form == 0) {
        o.rtlog = true;
        o.rtexp = v;
        o.rtconst = 0.0f;
    } else {
        o.rtlog = false;
        o.rtexp = 0.0f;
        o.rtconst = v;
    }
}

void LGoHyd(SpillState& st, const std::string& text) {
    A_Variable_Mod& v = st.var;
    const int M = st.ext.materialCount;
    // This test must come before the one for zero below: a "Y" job with number 0 becomes material
    // 1 here and so gets no default material.
    if (v.acsurf == "Y") {
        if (v.ncntsl == 0) v.ncntsl = 1;
    } else if (v.acsurf == "N" && v.nfillAsGiven == 0) {
        msg(st, {" ***** Message - Default Fill material No. 1 used if General Fill is required."});
    }
    if (v.ncntsl > 99) {
        msg(st, {" ***** Warning - Topsoil and Gen. Fill material numbers must be from 1 TO 99.",
                 k17 + "Material number " + fmtI(v.ncntsl, 2) + " changed to Number of Materials + 1 if Topsoil,",
                 k17 + "Number of Materials + 2 if Gen. Fill."});
    }
    // The default material takes the slot after the given ones: with three materials slot 4 is
    // filled and ncntsl becomes 4. The material arrays therefore need room for one entry beyond
    // materialCount.
    if (v.ncntsl == 0) {
        A_Material_Mod& m = st.mat;
        m.piwi(M + 1) = 0.0f;
        m.rdiai(M + 1) = 0.05f;
        m.pcii(M + 1) = 0.0f;
        m.densi(M + 1) = 100.0f;
        m.heii(M + 1) = 0.05f;
        msg(st, {" ***** Message - Default Topsoil Fill material parameters used."});
        v.ncntsl = M + 1;
    }
    LGoRun(st, text);
}

// Sets mcswtch in both branches, so that the setting of an earlier run record does not carry over.
// LGoHyd ends with this call, which makes both handlers read the switch alike.
void LGoRun(SpillState& st, const std::string& text) {
    if (FieldReader(st, text, "GO,HYD").whole(41, 50) > 0) {
        st.sw.mcswtch = 1;
        msg(st, {" ***** Message - Actual Maintenance codes allowed for Storm Simulation."});
    } else {
        st.sw.mcswtch = 0;
    }
}

bool LAsData(SpillState& st, const std::string& text) {
    static const std::array<char, 5> retard = {'A', 'B', 'C', 'D', 'E'};
    static const std::array<float, 5> ciest = {10.0f, 7.64f, 5.6f, 4.44f, 2.88f};
    A_Variable_Mod& v = st.var;
    FieldReader f(st, text, "ASDATA");
    v.nprfl = f.whole(11, 12);
    const char cls = text[2];
    v.tiesta = f.real(14, 20);
    v.lngth = f.whole(21, 30);
    const float vin = f.real(31, 40);
    v.zes = f.real(41, 50);
    const float vex = f.real(51, 60);
    st.surf.exits = f.real(61, 70);
    if (v.nprfl < 1 || v.nprfl > 50) {
        msg(st, {" ***** Error(36) - Profile Number must be between 01-50 in columns 11-12 of",
                 k19 + "ASData record.  Profile Number given was " + fmtI(v.nprfl, 2) + "."});
        RunError(st);
        return true;
    }
    // A class letter picks the index at the same position, for example C gives 5.6. Another
    // character, a small letter included, leaves ciesr and retardClass as they were.
    for (std::size_t i = 0; i < retard.size(); ++i)
        if (cls == retard[i]) {
            v.ciesr = ciest[i];
            v.retardClass = cls;
        }
    // A positive inlet value is kept as ciesd, and one below 1 also as rufes: 0.04 goes to both,
    // 5.6 to ciesd alone. Zero or less changes neither. The exit value follows the same rule with
    // ciext and rufxt.
    if (vin > 0.0f) {
        v.ciesd = vin;
        if (vin < 1.0f) v.rufes = vin;
    }
    if (vex > 0.0f) {
        v.ciext = vex;
        if (vex < 1.0f) v.rufxt = vex;
    }
    if (v.ciesr > 0.0f) {
        for (int part = 0; part < 2; ++part) {
            const float c = part == 0 ? v.ciesd : v.ciext;
            if (c > 0.0f)
                msg(st, {" ***** Warning - Flow Resistance inFormation entered more than once on",
                         k17 + "ASData record, Retardance Class (col. 13) ignored in " +
                             (part == 0 ? "INLET" : " EXIT") + "."});
        }
        if (v.ciesd <= 0.0f || v.ciext <= 0.0f)
            msg(st, {" ***** Message - Vegetal Retardance Index (Ci) of " + fmtF(v.ciesr, 5, 2) +
                         " used for Retardance ",
                     k17 + "Class " + std::string(1, v.retardClass) + " (Table 3.2, FM-412)."});
    }
    if (v.ciesd > 0.0f || v.ciext > 0.0f) SurfCk(st, 4);
    v.kes += 1;
    // A value of 1 or more is taken as a percentage: 2.5 becomes 0.025, while 0.04 is kept as
    // given.
    if (st.surf.exits >= 1.0f) st.surf.exits = st.surf.exits * 0.01f;
    return false;
}

namespace {

// The spillway's own profiles are numbered 41 to 50; any other number is an
// error of the record that stops the run.
bool badProfileNumber(SpillState& st, int n) {
    if (n >= 41 && n <= 50) return false;
    msg(st, {" ***** Error(44) - Invalid input Profile Number (" + fmtI(n, 2) + "), must be between 41 and 50."});
    RunError(st);
    return true;
}

}  // namespace

bool LAsSprfl(SpillState& st, const std::string& text) {
    A_Variable_Mod& v = st.var;
    A_Reach_Mod& r = st.reach;
    FieldReader f(st, text, "ASSPRFL");
    v.nprft = f.whole(11, 20);
    v.cntsdp = f.real(21, 30);
    if (badProfileNumber(st, v.nprft)) return true;
    if (v.cntsdp > 5.0f)
        msg(st, {" ***** Warning - Constructed Topsoil Fill Depth " + fmtF(v.cntsdp, 4, 1) + " exceeds 5 ft."});
    int c = 0;
    if (CountTable(st, c)) return true;
    long j = 0;
    for (int i = 1; i <= c; ++i) {
        const ScratchRecord& rec = NextRecord(st);
        FieldReader d(st, rec.cols, "ASSPRFL table");
        // A record holds three points, distance before elevation: columns 11-20 and 21-30, then
        // 31-40 and 41-50, then 51-60 and 61-70. Unused pairs are stored as well and cut off
        // below.
        for (int a = 11; a <= 51; a += 20) {
            ++j;
            r.xsi(j) = d.real(a, a + 9);
            r.ysi(j) = d.real(a + 10, a + 19);
        }
    }
    v.nspi = 0;
    // The last pair with a positive member ends the profile. A 0, 0 pair before it, such as a
    // first point at the origin, stays a point.
    for (long k = 3L * c; k >= 1; --k)
        if (r.xsi(k) > 0.0f || r.ysi(k) > 0.0f) {
            v.nspi = static_cast<int>(k);
            break;
        }
    if (v.nspi <= 1) {
        msg(st, {" ***** Error(30) - Minimum of 2 points is required in ASSPRFL table."});
        RunError(st);
        return true;
    }
    // Equal distances pass, which allows a vertical drop; a step back upstream is refused.
    for (int k = 2; k <= v.nspi; ++k)
        if (r.xsi(k - 1) > r.xsi(k)) {
            msg(st, {" ***** Error(29) - Distances in ASSPRFL table must increase in the" + k19 +
                     "Downstream direction.  Check point " + fmtI(k, 2) + "."});
            RunError(st);
            return true;
        }
    // ibg becomes the highest point, and among points level within 0.001 the one farthest
    // downstream: elevations 100, 105, 105, 98 give 3.
    v.ibg = 1;
    for (int k = 2; k <= v.nspi; ++k)
        if (r.ysi(v.ibg) - r.ysi(k) <= 0.001f) v.ibg = k;
    st.sw.kestbl[4] = 1;
    return false;
}

bool LAsSurface(SpillState& st, const std::string& text) {
    A_Variable_Mod& v = st.var;
    A_Reach_Mod& r = st.reach;
    FieldReader f(st, text, "ASSURFACE");
    v.nprfts = f.whole(11, 20);
    v.xpdsex = f.real(21, 30);
    if (badProfileNumber(st, v.nprfts)) return true;
    if (v.xpdsex > 0.0f) v.iece = ClampToInt(v.xpdsex);
    int c = 0;
    if (CountTable(st, c)) return true;
    if (c == 0) {
        msg(st, {" ***** Error(33) - Minimum of one surface record is required in ASSURFACE table."});
        RunError(st);
        return true;
    }
    // The first table sizes the rows; a later, longer table gets room too.
    if (st.sw.kestbl[3] == 0 || r.cii.hi() < c) {
        for (auto* a : {&r.xsx1, &r.xsx2, &r.cii, &r.cfi, &r.drti}) a->release();
        // mci holds integers and so cannot join the lists of float arrays around it.
        r.mci.release();
        r.xsx1.alloc(c + 1);
        r.xsx2.alloc(c + 1);
        for (auto* a : {&r.cii, &r.cfi, &r.drti}) a->alloc(c);
        r.mci.alloc(c);
    }
    for (int row = 1; row <= c; ++row) {
        const ScratchRecord& rec = NextRecord(st);
        FieldReader d(st, rec.cols, "ASSURFACE table");
        r.xsx1(row) = d.real(11, 20);
        r.xsx2(row) = d.real(21, 30);
        r.cii(row) = d.real(31, 40);
        r.cfi(row) = d.real(41, 50);
        // The code is read as a real number so that a fraction can be noticed: 2.5 brings the
        // warning and is then cut to 2.
        const float m = d.real(51, 60);
        r.drti(row) = d.real(61, 70);
        if (m != std::trunc(m))
            msg(st, {" ***** Warning - Maintenance Code value " + fmtF(m, 4, 2) + " on record " + fmtI(row, 2) +
                         " was entered as a real",
                     k17 + "number.  Check input--have columns been transposed?"});
        // A code far outside any integer range becomes 0: the checks at GO,HYD
        // replace it and warn.
        r.mci(row) = std::fabs(m) < 1.0e6f ? static_cast<int>(m) : 0;
        if (r.drti(row) < 0.0f) r.drti(row) = 0.0f;
    }
    if (v.xpdsex > 0.0f && v.xpdsex > r.xsx2(c))
        msg(st, {" ***** Warning - Last record in ASSURFACE table should contain values to",
                 k17 + "the End of the Exit Channel.  Values on the last record",
                 k17 + "are used to the Valley Floor."});
    st.sw.kestbl[3] = 1;
    // nsrch, not the array length, tells how many rows are valid: a shorter later table keeps the
    // longer arrays, with old rows behind its own.
    v.nsrch = c;
    return false;
}

}  // namespace spill
