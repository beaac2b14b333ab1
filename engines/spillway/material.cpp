// Material records (ASCOORD, ASMATERIAL) and the material properties table.
#include "engine.h"
#include "format.h"
#include "messages.h"
#include "records.h"

namespace spill {

namespace {

bool hasNonBlank(const std::string& s) { return s.find_first_not_of(' ') != std::string::npos; }

}  // namespace

// Reads one ASCOORD record and its point table into column m of the material arrays. True means
// the table count failed or RunError was called; a table skipped for its number returns false,
// like one that was stored.
bool LAsCoord(SpillState& st, const std::string& text, bool& firstCoordDone) {
    A_Variable_Mod& v = st.var;
    A_Material_Mod& mt = st.mat;
    const int M = st.ext.materialCount;
    FieldReader f(st, text, "ASCOORD");
    const int m = f.whole(11, 20);
    // The barrier fields are taken from the first ASCOORD record that arrives, before its number
    // is checked, so they count even when that table is then skipped.
    if (!firstCoordDone) {
        firstCoordDone = true;
        if (hasNonBlank(f.text(41, 50))) {
            st.bar.barsta = f.real(41, 50);
            st.bar.barrier = true;
        } else {
            st.bar.barrier = false;
        }
        // An N in columns 61-70 is stored as a depth of -1. A depth of 0 is replaced in P2Integ by
        // the height of the crest above the valley floor, at most 20 ft.
        if (f.text(61, 70).find('N') != std::string::npos)
            st.bar.bdepth = -1.0f;
        else
            st.bar.bdepth = f.real(51, 60);
    }
    // Tables numbered outside 1..M, or out of order, are skipped silently.
    if (m <= 0 || m > M) return false;
    // The count rises before the comparison and stays raised when the table is skipped. Tables
    // numbered 1, 3, 3 store material 1, skip the first 3 because the count is 2, then accept the
    // second 3 and leave material 2 without points.
    v.nlayer += 1;
    if (m != v.nlayer) return false;
    mt.layrid(m) = f.text(21, 30);
    if (m == 1) {
        std::string kind = f.text(31, 40);
        kind.erase(0, kind.find_first_not_of(' ') == std::string::npos ? kind.size() : kind.find_first_not_of(' '));
        const char c = kind.empty() ? ' ' : kind[0];
        if (c == 'Y' || c == 'y') {
            v.acsurf = "Y";
        } else if (c == 'N' || c == 'n') {
            v.acsurf = "N";
        } else {
            msg(st, {" ***** Warning - Surface of ASCOORD tables not designated as to type.",
                     k17 + "Assumed to be Natural Ground(N)."});
            v.acsurf = "N";
        }
    }
    mt.ecordtb(m) = f.text(51, 70) + std::string(10, ' ');
    int c = 0;
    if (CountTable(st, c)) return true;
    long j = 0;
    for (int i = 1; i <= c; ++i) {
        const ScratchRecord& rec = NextRecord(st);
        FieldReader d(st, rec.cols, "ASCOORD table");
        for (int a = 11; a <= 51; a += 20) {
            ++j;
            mt.xgi(j, m) = d.real(a, a + 9);
            mt.ygi(j, m) = d.real(a + 10, a + 19);
        }
    }
    int n = 0;
    // The point count is the last pair with both values above 0, searched from the end. Two lines
    // with four pairs filled fail at 6 and 5 and give n = 4; a zero pair before that stays in as a
    // point.
    for (long k = 3L * c; k >= 1; --k)
        if (mt.xgi(k, m) > 0.0f && mt.ygi(k, m) > 0.0f) {
            n = static_cast<int>(k);
            break;
        }
    mt.nlpnti(m) = n;
    if (n < 2) {
        msg(st, {" ***** Error(20) - Number of points, " + fmtI(n, 2) + " on ASCOORD material " + fmtI(m, 2) +
                     " table,",
                 k19 + "outside of range 2 to 21 points."});
        RunError(st);
        return true;
    }
    for (int k = 2; k <= n; ++k) {
        if (mt.xgi(k, m) - mt.xgi(k - 1, m) > 5000.0f)
            warn(st, {" ***** Warning - Station increment to ASCOORD point " + fmtI(k, 2) + ", material " +
                          fmtI(m, 2) + ",",
                      k17 + " exceeds 5000 ft."});
        // Equal stations pass, which allows a vertical step; only a station that runs backwards
        // ends the run.
        if (mt.xgi(k - 1, m) > mt.xgi(k, m)) {
            msg(st, {" ***** Error - Station of ASCOORD point " + fmtI(k, 2) + ", material " + fmtI(m, 2) +
                         ", is less than",
                     k19 + "the station of the point before it."});
            RunError(st);
            return true;
        }
    }
    for (int k = 2; k <= n; ++k) {
        const std::initializer_list<std::string> elev = {
            " ***** Warning - Elevation increment to ASCOORD point " + fmtI(k, 2) + ", material " + fmtI(m, 2) + ",",
            k17 + " exceeds 50 ft."};
        if (mt.ygi(k, m) - mt.ygi(k - 1, m) > 50.0f) warn(st, elev);
        if (mt.ygi(k - 1, m) - mt.ygi(k, m) > 50.0f) warn(st, elev);
    }
    if (m != 1) {
        const int k = mt.nlpnti(m - 1);
        // The material above may have been skipped (no points): nothing to compare.
        if (k >= 1) {
            const std::initializer_list<std::string> range = {
                " ***** Message - Material " + fmtI(m, 2) + ", X-distances are not within the range",
                k17 + "of the material above it."};
            // Only a gap of more than 100 ft between the two station ranges is reported. With the
            // material above ending at 500, a start at 650 gives 550 > 500 and a message, while a
            // start at 580 gives 480 and none.
            if (mt.xgi(1, m - 1) > mt.xgi(n, m) + 100.0f) msg(st, range);
            if (mt.xgi(1, m) - 100.0f > mt.xgi(k, m - 1)) msg(st, range);
        }
    }
    st.sw.kestbl[1] = 1;
    return false;
}

namespace {

std::string densityLine(float d) { return k17 + "appears inconsistent with Density of" + fmtF(d, 6, 0) + "0."; }

// Compares the other properties of material m with its density in three bands: above 145, above
// 120 up to 145, and the rest. It only prints and counts warnings; the stored values stay as read.
void consistencyWarnings(SpillState& st, int m) {
    A_Material_Mod& mt = st.mat;
    const float d = mt.densi(m), rd = mt.rdiai(m), pi = mt.piwi(m), pc = mt.pcii(m), kh = mt.heii(m);
    const std::string mat3 = fmtI(m, 3) + ")";
    const std::string dk1 = k17 + "appears inconsistent with Density of" + fmtF(d, 6, 0) + " and Headcut ";
    const std::string dk2 = k17 + "Erodibility Index of" + fmtF(kh, 8, 1) + ".";
    const std::string diam = " ***** Warning - Representative Diameter of " + fmtF(rd, 7, 4) + " in (Material" + mat3;
    if (d > 145.0f) {
        if (rd < 1.0f) warn(st, {diam, densityLine(d)});
        if (pi > 0.0f)
            warn(st, {" ***** Warning - Plasticity Index value of " + fmtF(pi, 6, 1) + " (Material" + mat3,
                      densityLine(d)});
        if (pc > 0.0f)
            warn(st, {" ***** Warning - Percent Clay value of " + fmtF(pc, 7, 4) + " (Material" + mat3,
                      densityLine(d)});
    } else if (d > 120.0f) {
        const std::string piK = " ***** Warning - Plasticity Index value OF " + fmtF(pi, 6, 1) + " (MATERIAL" + mat3;
        // In the middle band the headcut index picks the tests: at 1 or more, a diameter under 1
        // in, plasticity or clay draws a warning; below 1, only a plastic material with a diameter
        // over 12 in or a plasticity index over 100 does.
        if (kh >= 1.0f) {
            if (rd < 1.0f) warn(st, {diam, dk1, dk2});
            if (pi > 0.0f) warn(st, {piK, dk1, dk2});
            if (pc > 0.0f)
                warn(st, {" ***** Warning - Percent Clay value OF " + fmtF(pc, 6, 1) + " (MATERIAL" + mat3, dk1, dk2});
        } else if (pi > 0.0f) {
            if (rd > 12.0f) warn(st, {diam, dk1, dk2});
            if (pi > 100.0f) warn(st, {piK, dk1, dk2});
        }
    } else {
        if (rd > 12.0f) warn(st, {diam, densityLine(d)});
        if (kh > 1.0f)
            warn(st, {" ***** Warning - Headcut Erodibility Index of " + fmtF(kh, 8, 1) + " (Material" + mat3,
                      densityLine(d)});
    }
}

void fillNumberWarning(SpillState& st, int number) {
    msg(st, {" ***** Warning - Topsoil and Gen. Fill material numbers must be from 1 TO 99.",
             k17 + "Material number " + fmtI(number, 2) + " changed to Number of Materials + 1 if Topsoil,",
             k17 + "Number of Materials + 2 if Gen. Fill."});
}

}  // namespace

// Reads the ASMATERIAL header and one line of properties per material. Slots 1..M belong to the
// materials, M + 1 to topsoil and M + 2 to general fill. The ASCOORD tables have to be read first,
// because nlayer decides which numbers are accepted as layers; when it is 0 the material count
// stands in.
bool LAsMaterial(SpillState& st, const std::string& text) {
    A_Variable_Mod& v = st.var;
    A_Material_Mod& mt = st.mat;
    const int M = st.ext.materialCount;
    mt.maxlayers = 0;
    FieldReader f(st, text, "ASMATERIAL");
    v.ncntsl = f.whole(11, 20);
    v.nfilll = f.whole(21, 30);
    st.sw.dialf = f.real(31, 40);
    v.layrtb = f.text(41, 70);
    v.nfillAsGiven = v.nfilll;
    if (v.nfilll == 0) v.nfilll = 1;
    float& dialf = st.sw.dialf;
    // A factor of 0 turns into 1.0 without a message, while 0.5 or 9 is reported first. P2Integ
    // multiplies the unit discharges by the square root of the factor.
    if (dialf != 0.0f && (dialf < 1.0f || dialf > 8.0f))
        msg(st, {" ***** Warning - Integrity Load Factor entered (" + fmtF(dialf, 5, 2) + ") less than 1.0, or",
                 k17 + "greater than 8.  Used 1.0 for this run."});
    if (dialf < 1.0f || dialf > 8.0f) dialf = 1.0f;
    mt.layrid(M + 1) = "T/S_Fill  ";
    mt.layrid(M + 2) = "Gen_Fill  ";
    // 50 goes to 100 so that the range test below turns it into 99. A table line numbered 50 then
    // reaches slot M + 2 through the last case of the number search, unless 50 is also the topsoil
    // number or a layer number.
    if (v.nfilll == 50) v.nfilll = 100;
    if (v.nfilll < 1 || v.nfilll > 99) {
        fillNumberWarning(st, v.nfilll);
        v.nfilll = 99;
    }
    int c = 0;
    if (CountTable(st, c)) return true;
    int slot = 0;
    for (int i = 1; i <= c; ++i) {
        const ScratchRecord& rec = NextRecord(st);
        FieldReader d(st, rec.cols, "ASMATERIAL table");
        int m = d.whole(11, 20);
        v.nlayra = v.nlayer != 0 ? v.nlayer : M;
        // A number below 1 names no material: the same error as one above the range.
        bool bad = m < 1;
        // Numbers up to nlayra are the layers themselves. A higher one has to match a fill number,
        // topsoil first, or already be M + 1 or M + 2; anything else is Error(25).
        if (m > v.nlayra) {
            if (m == v.ncntsl) m = M + 1;
            else if (m == v.nfilll) m = M + 2;
            else if (m >= 99 && v.ncntsl == 50) m = M + 1;
            else if ((m > 99 || m == 50) && v.nfilll == 99) m = M + 2;
            bad = m != M + 1 && m != M + 2;
        }
        if (bad) {
            msg(st, {" ***** Error(25) - Material " + fmtI(m, 2) + " in the ASMATERIAL table Does not agree with ",
                     k19 + "Material numbers from the " + fmtI(v.nlayer, 2) + " ASCOORD tables."});
            RunError(st);
            return true;
        }
        mt.piwi(m) = d.real(21, 30);
        mt.rdiai(m) = d.real(31, 40);
        mt.pcii(m) = d.real(41, 50);
        mt.densi(m) = d.real(51, 60);
        mt.heii(m) = d.real(61, 70);
        if (mt.pcii(m) < 0.0f)
            msg(st, {" ***** Message - Detachment Rate Coefficient" + fmtF(-mt.pcii(m), 5, 2) + " give for Material " +
                     fmtI(m, 2) + "."});
        if (mt.piwi(m) < 0.0f || mt.piwi(m) >= 1000.0f) {
            msg(st, {" ***** Error(116) - Plasticity Index of " + fmtF(mt.piwi(m), 5, 1) + " for Material " +
                     fmtI(m, 2) + " out of range."});
            RunError(st);
            return true;
        }
        if (mt.rdiai(m) <= 0.0f) {
            msg(st, {" ***** Error(117) - Representative Diameter of " + fmtF(mt.rdiai(m), 5, 1) + " for Material " +
                         fmtI(m, 2),
                     std::string(20, ' ') + " out of range."});
            RunError(st);
            return true;
        }
        if (mt.pcii(m) > 100.0f) {
            msg(st, {" ***** Error(112) - Percent Clay of " + fmtF(mt.pcii(m), 4, 0) + "% for Material " +
                     fmtI(m, 2) + " out of range."});
            RunError(st);
            return true;
        }
        const std::string mat3 = fmtI(m, 3) + ")";
        const std::string usual = k17 + "is outside of the usual range.";
        const std::string large = k17 + "is unusuall large.";
        if (mt.densi(m) < 75.0f || mt.densi(m) > 350.0f)
            warn(st, {" ***** Warning - Density value of " + fmtF(mt.densi(m), 6, 0) + " lb/ft^3 (Material" + mat3, usual});
        if (mt.heii(m) < 0.001f || mt.heii(m) > 100000.0f)
            warn(st, {" ***** Warning - Headcut Erodibility Index of " + fmtF(mt.heii(m), 11, 4) + " (Material" + mat3,
                      usual});
        if (mt.rdiai(m) > 120.0f)
            warn(st, {" ***** Warning - Representative Diameter of " + fmtF(mt.rdiai(m), 6, 0) + " in (Material" + mat3,
                      large});
        if (mt.pcii(m) < -10.0f)
            warn(st, {" ***** Warning - Erosion Rate Coefficient of " + fmtF(-mt.pcii(m), 8, 3) + " (Material" + mat3,
                      large});
        consistencyWarnings(st, m);
        slot = m;
        if (m <= v.nlayra) {
            // A layer that also serves as fill is copied to the matching fill slot, or to both.
            // With M = 3 and ncntsl = nfilll = 2, material 2 is copied to slots 4 and 5.
            for (int target : {v.ncntsl == m ? M + 1 : 0, v.nfilll == m ? M + 2 : 0}) {
                if (target == 0) continue;
                mt.piwi(target) = mt.piwi(m);
                mt.rdiai(target) = mt.rdiai(m);
                mt.pcii(target) = mt.pcii(m);
                mt.densi(target) = mt.densi(m);
                mt.heii(target) = mt.heii(m);
            }
            if (m == v.ncntsl) slot = M + 1;
            else if (m == v.nfilll) slot = M + 2;
        }
    }
    mt.maxlayers = slot;
    st.sw.kestbl[2] = 1;
    return false;
}

void MaterialTable(SpillState& st) {
    A_Material_Mod& mt = st.mat;
    // The tests run in this order because densi(1) may be read only once the array exists and
    // holds element 1. The negated comparison also turns away a NaN density.
    if (!mt.densi.allocated() || !mt.densi.has(1) || !(mt.densi(1) > 0.0f)) return;
    TextFile& o = st.io.prnt;
    o.blank();
    o.blank();
    o.line(" " + std::string(22, '*') + "    MATERIAL PROPERTIES    " + std::string(28, '*'));
    o.line(std::string(28, ' ') + "Dry" + std::string(18, ' ') + "Percent       Detach.      Rep.");
    o.line(std::string(5, ' ') + " Material" + std::string(7, ' ') + "PI   Density        Kh        Clay         Rate" +
           std::string(6, ' ') + "Diameter");
    o.line(std::string(25, ' ') + "lbs/CuFt" + std::string(24, ' ') + "(Ft/H)/(lb/SqFt)" + std::string(2, ' ') +
           "inches");
    for (int i = 1; i <= mt.maxlayers && mt.densi.has(i); ++i) {
        if (mt.densi(i) == 0.0f) continue;
        std::string row = std::string(5, ' ') + padTo(mt.layrid(i), 10) + fmtF(mt.piwi(i), 8, 0) +
                          fmtF(mt.densi(i), 10, 0) + fmtF(mt.heii(i), 10, 2);
        // Clay and rate exclude each other: -0.5 prints dashes under Clay and 0.500 under Rate.
        // Both branches add 39 characters, which keeps the diameters in line.
        if (mt.pcii(i) < 0.0f)
            row += std::string(9, ' ') + "-- " + fmtF(-mt.pcii(i), 15, 3) + fmtF(mt.rdiai(i), 12, 5);
        else
            row += fmtF(mt.pcii(i), 12, 1) + std::string(10, ' ') + "--" + std::string(5, ' ') + fmtF(mt.rdiai(i), 10, 5);
        o.line(row);
    }
}

}  // namespace spill
