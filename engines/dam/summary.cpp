/*
 * Writes the closing report of a run from the finished state. Summary drives it: it cuts the
 * outflow series at its last positive flow, produces the breach side file or the drawdown results,
 * and then prints the banner and tables in a fixed order. That order matters, because
 * DrawdownResults fills fields that DrawdownSummary prints, and ElevationSummary replaces an unset
 * crest low point that later tables show. Lines are built by column with lab and at, so labels and
 * values stay aligned.
 */
#include "engines/dam/summary.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <stdexcept>

#include "engines/dam/convergence.h"
#include "engines/dam/interp.h"
#include "engines/dam/report.h"
#include "engines/dam/run.h"
#include "engines/dam/stage.h"

namespace quelda::dam {

namespace {

// A negative count gives an empty string; converted directly to an unsigned size it would become a
// huge length.
std::string B(int n) { return std::string(static_cast<std::size_t>(n > 0 ? n : 0), ' '); }
std::string stars(int n) { return std::string(static_cast<std::size_t>(n), '*'); }

// Pads the line with blanks up to column c-1, so that what is appended next
// starts in column c.
std::string& at(std::string& l, int c) {
    // A line that already reaches past the column is left uncut, so a long label pushes its value
    // to the right and loses no text.
    if (static_cast<int>(l.size()) < c - 1) l.resize(static_cast<std::size_t>(c - 1), ' ');
    return l;
}
// For example, "Dam Base Elevation:" has 19 characters, so with c = 45 it gets 25 blanks and the
// value begins in column 45.
std::string lab(const std::string& label, int c, const std::string& rest) {
    std::string l = label;
    at(l, c) += rest;
    return l;
}
std::string rtrim(std::string t) {
    while (!t.empty() && t.back() == ' ') t.pop_back();
    return t;
}

// timedp holds a digit as a character: '2' gives 2 decimals. Anything outside '0' to '9' would
// give a meaningless precision.
int T(const DamState& s) { return s.timedp - '0'; }

void title(DamState& s, const std::string& text) {
    std::string l = stars(10) + " " + text + " ";
    // Fills the line to 88 columns, the width of closing. "Elevation Summary 1" takes 31
    // characters with its leading stars and blanks, so 57 stars follow. The size test also keeps a
    // negative count away from stars.
    if (l.size() < 88) l += stars(88 - static_cast<int>(l.size()));
    putLine(s, l);
}
void closing(DamState& s) { putLine(s, stars(88)); }
void message(DamState& s, const std::string& text) {
    putBlank(s);
    putBlank(s);
    putLine(s, B(5) + text);
    putBlank(s);
    putBlank(s);
}

// One of the four flags is enough. The drawdown functions use this test before they read spillway
// crest data, while ElevationSummary goes by nopspw.
bool psPresent(const DamState& s) { return s.psinlet || s.pshood || s.psdata || s.psgiven; }

std::string feet(double v) { return fmtF(v, 10, 2) + " feet"; }
std::string elevTime(const DamState& s, double e, double t) {
    return fmtF(e, 10, 2) + " feet @ " + fmtF(t, 10, T(s)) + " hours";
}
// The time starts 17 characters after the flow, which is why a row in column 45 puts its time in
// column 62. In elevTime the unit is one character longer and the time lands in column 63.
std::string flowTime(const DamState& s, double q, double t) {
    return fmtF(q, 10, s.discdp) + " cfs @ " + fmtF(t, 10, T(s)) + " hours";
}

}  // namespace

// Call it once the routing is complete. It changes the state as well as printing it: hout.n is
// shortened for good, and the functions it calls update drawdown and crest fields.
void Summary(DamState& s) {
    // 1. Stage-storage warnings.
    if (s.extraphigh) {
        putBlank(s);
        putBlank(s);
        putLine(s, "     ^^^^^ Warning: Entered stage-storage table is not sufficient for the requested run.");
        putLine(s, B(22) + "Water surface elevation were above entered values. Extrapolation required.");
        putBlank(s);
    }
    if (s.extraplow) {
        putBlank(s);
        putBlank(s);
        putLine(s, "     ^^^^^ Warning: Entered stage-storage table is not sufficient for the requested run.");
        putLine(s, B(22) + "Volume set to zero at dam base and linear interpolation used.");
        putBlank(s);
    }
    // 2. Shortening of the outflow hydrograph.
    int n = std::min(s.hout.n, s.hout.flow.size());
    while (n >= 1 && !(s.hout.flow(n) > 0)) --n;
    // The loop above drops trailing steps without positive flow: 0, 5, 3, 0, 0 leaves n = 3, and
    // the leading zero stays. So n falls below 1 just when no step has any outflow.
    if (n < 1) {
        putBlank(s);
        putBlank(s);
        putLine(s, "Fatal Error -- No Outflow Hydrograph -- Processing Stopped.");
        // Leaves before the side files and tables, so the functions called below can rely on at
        // least one step.
        throw RunStop();
    }
    // Must be stored before the calls that follow, since they read hout.n as the length of the
    // step series.
    s.hout.n = n;
    // 3. Side files and drawdown results.
    if (!s.drawdown && s.otbreach) BreachDetailsFile(s);
    else if (s.drawdown) DrawdownResults(s);
    // 4. Banner.
    putLine(s, std::string(88, '-'));
    putLine(s, "Tarvelon Basin Study Program" + B(5) + "Execution Date - " + fmtA(s.rundate, 10));
    // substr from position 0 accepts a shorter string and returns what there is, so a short date
    // or time does not throw.
    putLine(s, "Program Date - " + s.inputdate.substr(0, 10) + B(8) + "Version Number - " + s.version + B(6) +
                   "Time - " + s.runtime.substr(0, 8));
    std::string path = s.file_in;
    // Pads a short path to 256 columns; a longer one is printed whole.
    if (path.size() < 256) path.resize(256, ' ');
    putLine(s, "Input File - " + path);
    putLine(s, std::string(88, '-'));
    ElevationSummary(s);
    FlowSummary(s);
    SpillwaysSummary(s);
    OvertoppingSummary(s);
    InternalErosionSummary(s);
    DrawdownSummary(s);
    SlopeTables(s);
}

// Must run before the overtopping and internal erosion tables, which print the dclowpoint that is
// settled here.
void ElevationSummary(DamState& s) {
    const int n = s.hout.n;
    title(s, "Elevation Summary 1");
    putLine(s, lab("Dam Base Elevation:", 45, feet(s.dambase)));
    // Without tailwater the dam base stands as the maximum. With it, the loop stops at the shorter
    // of the routed steps and the tailwater series.
    double maxtw = s.dambase;
    if (s.twater) {
        maxtw = 0;
        for (int k = 1; k <= n && k <= s.twelev.size(); ++k) maxtw = std::max(maxtw, s.twelev(k));
    }
    putLine(s, lab("Max Tailwater Elevation:", 45, feet(maxtw)));
    if (s.nopspw) putLine(s, lab("Prin Spwy Crest Elevation:", 50, "N/A"));
    else putLine(s, lab("Prin Spwy Crest Elevation:", 45, feet(s.hscrest)));
    if (s.lscrest > 0) putLine(s, lab("LS Orifice Elevation:", 45, feet(s.lscrest)));
    putLine(s, lab("Start Routing Elevation:", 45, feet(s.eord_start)));
    // The table has three spillway rows whatever the number in use, with "none" for the unused
    // ones; a count outside 0 to 3 leaves the rows out.
    if (s.nspway >= 0 && s.nspway <= 3)
        for (int i = 1; i <= 3; ++i) {
            std::string l = "Aux Spwy # " + std::to_string(i) + " Crest Elevation:";
            putLine(s, i <= s.nspway ? lab(l, 45, feet(s.aux.crest(i))) : lab(l, 51, "none"));
        }
    putLine(s, lab("Max Pool Elevation:", 45, feet(s.maxpoolelev)));
    putLine(s, lab("Initial Low Point in Dam Crest:", 45, feet(s.topofdam)));
    // A value above 1e19 means that no low point was recorded. The initial crest elevation takes
    // its place in the state, so later tables do not print the marker.
    if (s.dclowpoint > sp(1.0e19f)) s.dclowpoint = s.topofdam;
    // A time of zero or less means there is no moment to report, so the elevation is printed
    // alone.
    if (s.dctime > 0)
        putLine(s, lab("Ending Low Point in Dam Crest:", 45, elevTime(s, s.dclowpoint, s.dctime)));
    else putLine(s, lab("Ending Low Point in Dam Crest:", 45, feet(s.dclowpoint)));
    closing(s);
}

void FlowSummary(DamState& s) {
    putBlank(s);
    putBlank(s);
    title(s, "Flow Summary 2");
    putLine(s, lab("Peak Inflow:", 45, flowTime(s, s.qpeakin, s.timein)));
    putLine(s, lab("Peak Outflow:", 45, flowTime(s, s.qpeakout, s.timeout)));
    putLine(s, lab("Max Flow Principal Spwy:", 45, flowTime(s, s.psmaxcfs, s.pstime)));
    if (s.nspway >= 0 && s.nspway <= 3)
        for (int i = 1; i <= 3; ++i) {
            std::string l = "Max Flow Aux Spwy # " + std::to_string(i) + ":";
            // asmax and astime are indexed by the spillway number itself, starting at 1; element 0
            // is not read here.
            putLine(s, i <= s.nspway ? lab(l, 45, flowTime(s, s.asmax[static_cast<std::size_t>(i)],
                                                           s.astime[static_cast<std::size_t>(i)]))
                                     : lab(l, 51, "none"));
        }
    putLine(s, lab("Maximum flow over top of dam:", 45, flowTime(s, s.otcfs, s.ottime)));
    // Column 62 places the duration under the times of the flow rows above, which have no flow to
    // show here.
    putLine(s, lab("Duration of dam overtopping:", 62, fmtF(s.otdur, 10, T(s)) + " hours"));
    putLine(s, lab("Max unit discharge, low point or breach:", 45, fmtF(s.unitbrlp, 10, s.discdp) + " cfs/ft"));
    putLine(s, lab("Maximum internal erosion conduit flow:", 45, fmtF(s.ieflow, 10, s.discdp) + " cfs"));
    closing(s);
}

void SpillwaysSummary(DamState& s) {
    putBlank(s);
    putBlank(s);
    title(s, "Spillways Summary 3");
    // psgiven admits this branch even when nopspw is set; the conduit rows inside then read N/A,
    // because the conduit dimensions are not used for such a spillway.
    if (!s.nopspw || s.psgiven) {
        std::string type;
        // The order decides between overlapping data: a hooded inlet wins over a low-stage crest,
        // and a low-stage crest over a single high-stage crest.
        if (s.pshood) type = "Hooded Inlet";
        else if (s.lscrest > 0) type = "Two Stage Inlet";
        else if (s.hscrest > 0 && !s.psgiven) type = "Single Stage Inlet";
        else type = "    Undetermined";
        // A pipe diameter, or a width with zero height, counts as circular; a box needs both width
        // and height. With neither, no conduit shape is added.
        if (s.pipedia > 0 || (s.condhgt == 0 && s.condwdt > 0)) type = rtrim(type) + ", Circular Conduit";
        else if (s.condhgt > 0 && s.condwdt > 0) type = rtrim(type) + ", Box Conduit";
        // Pads to a fixed width. The longest text built above has 36 characters, so nothing is
        // cut.
        type.resize(40, ' ');
        putLine(s, lab("Principal Spillway Type:", 45, type));
        putLine(s, lab("Principal Spillway Crest Elev:", 45, feet(s.hscrest)));
        if (s.weirlen > 0) putLine(s, lab("Prin. Spw. Weir Length:", 45, feet(s.weirlen)));
        if (!s.psgiven && psPresent(s)) {
            // The diameter is printed in inches, whereas the width and height of a box are in
            // feet.
            if (s.pipedia > 0) putLine(s, lab("Conduit Diameter:", 45, fmtF(s.pipedia, 10, 2) + " inches"));
            else putLine(s, lab("Conduit Width x Height:", 45, fmtF(s.condwdt, 10, 2) + " by " + feet(s.condhgt)));
            putLine(s, lab("Conduit Manning's n value:", 45, fmtF(s.pipenv, 10, 3)));
        } else {
            putLine(s, lab("Conduit Diameter:", 50, "N/A"));
            putLine(s, lab("Conduit Width x Height:", 50, "N/A"));
            putLine(s, lab("Conduit Manning's n value:", 50, "N/A"));
        }
        if (s.lscrest > 0) {
            putLine(s, lab("LS Orifice Elevation:", 45, feet(s.lscrest)));
            putLine(s, lab("LS Orifice Height:", 45, feet(s.orifhgt)));
            putLine(s, lab("LS Orifice Width:", 45, feet(s.orifwdt)));
        }
    } else {
        for (const char* l : {"Principal Spillway Type:", "Principal Spillway Crest Elev:", "Conduit Diameter:",
                              "Conduit Width x Height:", "Conduit Manning's n value:"})
            putLine(s, lab(l, 50, "N/A"));
    }
    // Indexed by antype, 0 to 2, and padded to nine characters so that the column keeps its width.
    // A code outside that range prints nine blanks.
    const char* typerun[] = {"None     ", "Integrity", "Stability"};
    if (s.nspway >= 0 && s.nspway <= 3)
        for (int i = 1; i <= 3; ++i) {
            putLine(s, std::string(88, '-'));
            const std::string p = "Aux Spwy #" + std::to_string(i);
            if (i > s.nspway) {
                for (const char* suf : {" Label:", " Crest Elev:", " Bottom Width:", " Max Flow:", " Max Hp:",
                                        " Erosion Analysis:"})
                    putLine(s, lab(p + suf, 55, "none"));
                // An unused spillway still gets its separator and six rows, so the block has the
                // same number of lines for a used or an unused one.
                continue;
            }
            const auto iu = static_cast<std::size_t>(i);
            putLine(s, lab(p + " Label:", 45, fmtA(s.aux.sid(i), 9)));
            putLine(s, lab(p + " Crest Elev:", 45, feet(s.aux.crest(i))));
            putLine(s, lab(p + " Bottom Width:", 45, feet(s.aux.botwidth(i))));
            putLine(s, lab(p + " Max Flow:", 45, flowTime(s, s.asmax[iu], s.astime[iu])));
            // Head over the crest. A pool that stayed below it shows zero instead of a negative
            // head: crest 100 with a highest level of 98.5 gives 0, and 102.3 gives 2.30.
            putLine(s, lab(p + " Max Hp:", 45, feet(std::max(0.0, s.asmaxelev[iu] - s.aux.crest(i)))));
            int t = s.aux.antype(i);
            std::string name = (t >= 0 && t <= 2) ? typerun[t] : "         ";
            // With one spillway and no analysis the unpadded lower-case word is used, as in the
            // rows of unused spillways.
            if (s.nspway == 1 && t == 0) name = "none";
            putLine(s, lab(p + " Erosion Analysis:", 55, name));
        }
    closing(s);
}

void OvertoppingSummary(DamState& s) {
    const int n = s.hout.n;
    putBlank(s);
    putBlank(s);
    title(s, "Overtopping Summary Table 4");
    // The duration decides whether there is a table at all; the negated test also sends a NaN to
    // the message.
    if (!(s.otdur > 0)) {
        message(s, "<<<<<<  Overtopping did not occur for this embankment.               >>>>>>");
        closing(s);
        return;
    }
    double qmax = 0;
    for (int k = 1; k <= n; ++k) qmax = std::max(qmax, s.qot(k));
    // tmax is the first step that equals the peak. Exact comparison works because qmax was copied
    // from the same series, and with equal peaks the earliest time is reported.
    double tmax = 0, tstart = 0;
    for (int k = 1; k <= n; ++k)
        if (s.qot(k) == qmax) { tmax = s.hydtime(k); break; }
    // The first step with flow over the top gives the start. A step at time 0 is passed over, so
    // tstart stays 0 when no later step has such flow.
    for (int k = 1; k <= n; ++k)
        if (s.qot(k) > 0 && s.hydtime(k) != 0) { tstart = s.hydtime(k); break; }
    if (s.breachrun) {
        putLine(s, lab("Dam Breach Analysis Type:", 55, "Overtopping"));
        putLine(s, lab("Dam Headcut Model", 55, s.energylaw ? "Energy Law     " : "Stress Law     "));
        putLine(s, lab("Initial Low Point in Dam Crest Profile:", 45, feet(s.topofdam)));
    } else {
        putLine(s, lab("Dam Headcut Model", 55, "N/A"));
        putLine(s, lab("Initial Low Point in Dam Crest Profile:", 55, "N/A"));
    }
    putLine(s, lab("Maximum Pool Elevation:", 45, elevTime(s, s.maxpoolelev, s.maxpooltime)));
    putLine(s, lab("Ending Low Point in Dam Crest Profile:", 45, elevTime(s, s.dclowpoint, s.dctime)));
    putLine(s, lab("Overtopping Duration:", 63, fmtF(s.otdur, 10, T(s)) + " hours"));
    putLine(s, lab("Overtopping Iniation:", 63, fmtF(tstart, 10, T(s)) + " hours"));
    putLine(s, lab("Maximum Flow Over Top if Dam were Intact:", 45,
                   fmtF(qmax, 10, 2) + " cfs @  " + fmtF(tmax, 10, T(s)) + " hours"));
    putLine(s, lab("Maximum Unit Discharge, lowpoint or breach:", 45, fmtF(s.unitbrlp, 10, s.discdp) + " cfs/ft"));
    putLine(s, lab("Dam Embankment Slope Protection:", 55,
                   s.baresoil ? "Bare Soil " : (s.riprap ? "Rip Rap   " : "Vegetation")));
    if (s.breachrun) {
        // This peak comes from qbr, the breach series, while qmax above comes from qot and is
        // printed as the flow over an intact dam. The two can differ once a breach opens.
        double qb = 0;
        for (int k = 1; k <= n; ++k) qb = std::max(qb, s.qbr(k));
        putLine(s, lab("Surface Cover Failed at:", 45, fmtF(s.timeofbreach, 10, T(s)) + " hours"));
        putLine(s, lab("Breach Initiated at:", 45, fmtF(s.breachinit, 10, T(s)) + " hours"));
        putLine(s, lab("Breach Completed at:", 45, fmtF(s.breachform, 10, T(s)) + " hours"));
        putLine(s, lab("Maximum Width of Embankment Breach:", 45, feet(s.finalbrwidth)));
        putLine(s, lab("Max. Disch. thru Breach and/or Over Dam:", 45, fmtF(qb, 10, s.discdp) + " cfs"));
    } else {
        for (const char* l : {"Surface Cover Failed at:", "Breach Initiated at:", "Breach Completed at:",
                              "Maximum Width of Embankment Breach:", "Maximum Discharge through Breach:"})
            putLine(s, lab(l, 55, "N/A"));
    }
    closing(s);
}

// Works from results already in the state and computes nothing of its own. It prints the same pool
// and crest values as the overtopping table, so both agree.
void InternalErosionSummary(DamState& s) {
    putBlank(s);
    putBlank(s);
    title(s, "Internal Erosion Summary Table 5");
    if (!s.ierosion) {
        message(s, "<<<<<<  Internal Erosion was not an option for this embankment.      >>>>>>");
        closing(s);
        return;
    }
    putLine(s, lab("Dam Breach Analysis type:", 65, "Internal Erosion"));
    putLine(s, lab("Initial Conduit Elevation:", 55, feet(s.iebaseel)));
    putLine(s, lab("Initial Conduit Station:", 55, feet(s.ieprofsta)));
    putLine(s, lab("Initial Conduit Width:", 55, feet(s.iewidth)));
    putLine(s, lab("Initial Conduit Height:", 55, feet(s.ieheight)));
    putLine(s, lab("Max. Internal Erosion conduit flow:", 56, flowTime(s, s.ieflow, s.ietime)));
    putLine(s, lab("Initial Low Point in Dam Crest Profile:", 55, feet(s.topofdam)));
    putLine(s, lab("Maximum Pool Elevation:", 55, elevTime(s, s.maxpoolelev, s.maxpooltime)));
    putLine(s, lab("Ending Low Point in Dam Crest Profile:", 55, elevTime(s, s.dclowpoint, s.dctime)));
    closing(s);
}

// Writes the steps from the failure of the surface cover onward to a side file. Summary calls it
// for a run with a breach and no drawdown, after hout.n has been shortened.
void BreachDetailsFile(DamState& s) {
    SideFile file(s, "BRE");
    auto put = [&](const std::string& l) { file.put(l); };
    bool header = false;
    for (int k = 1; k <= s.hout.n; ++k) {
        if (!(s.embtime(k) >= s.timeofbreach)) continue;
        // The heading is held back until the first qualifying step, so a series that ends before
        // timeofbreach yields no heading.
        if (!header) {
            put(B(41) + "Breach Erosion Details");
            put(B(17) + "Breach Area Location" + B(31) + "Unit" + B(4) + "Overtop" + B(4) + "Hydraulic");
            put(B(7) + "Time" + B(6) + "Low Edge   High Edge  Center Line" + B(5) +
                "Width   Discharge   Discharge     Control");
            put(B(7) + "(hrs)" + B(6) + "(feet)" + B(6) + "(feet)" + B(6) + "(feet)" + B(6) + "(feet)" + B(4) +
                "(cfs/ft)" + B(5) + "(cfs)" + B(7) + "(elev)");
            header = true;
        }
        // The centre line is the mean of the two edges: 100 and 140 give 120. It is kept in the
        // state, so after the loop it holds the value of the last row written.
        s.clbreach = (s.hedgeb1(k) + s.ledgeb1(k)) / 2.0;
        put(fmtF(s.embtime(k), 10, T(s)) + fmtF(s.ledgeb1(k), 10, 2) + fmtF(s.hedgeb1(k), 10, 2) +
            fmtF(s.clbreach, 10, 2) + fmtF(s.wb1(k), 10, 2) + fmtF(s.qb(k), 10, 3) + fmtF(s.qbr(k), 10, 3) +
            fmtF(s.hydctl(k), 10, 2));
    }
    file.close();
}

namespace {

// storage and elevAt read the same stage-storage table in opposite directions, so changing the
// table affects both conversions together.
double storage(const DamState& s, double e) { return Interp(e, s.xpn.elev, s.xpn.vol, s.xpn.n); }
double elevAt(const DamState& s, double v) { return Interp(v, s.xpn.vol, s.xpn.elev, s.xpn.n); }

}  // namespace

// Fixes the reference level, finds when the pool falls below it, and finds where the pool stands
// after the reference time. Results stay in the state for DrawdownSummary. It needs hout.n of at
// least 1, which Summary ensures.
void DrawdownResults(DamState& s) {
    const int n = s.hout.n;
    struct {
        bool valid = false, norise = false;
        int m = 1;
    } dd;
    s.lowestcrest = std::min(s.crestmin, s.hscrest);
    // The low-stage crest counts when a principal spillway is present and the crest is positive;
    // otherwise a zero would be taken as the lowest outlet.
    if (psPresent(s) && s.lscrest > 0) s.lowestcrest = std::min(s.lowestcrest, s.lscrest);
    dd.norise = s.maxpoolelev == s.eord_start;
    // Drawdown has meaning if the pool reached the lowest crest and did not peak below its start.
    // A crest at 100 with a maximum of 99 is invalid; the steps below still run, but the summary
    // then skips its table.
    dd.valid = !(s.lowestcrest > s.maxpoolelev) && !(s.maxpoolelev < s.eord_start);
    s.volstart = storage(s, s.eord_start);
    auto warnA = [&] {
        putBlank(s);
        putLine(s, "^^^^^ Warning -- Drawdown reference elevation less than minimum crest elevation.");
        putLine(s, B(17) + "Reference elevation set to minimum crest elevation.");
    };
    // -1 marks a reference elevation that was not given, and the level is then found from a share
    // of the storage gained. A given one is raised to the lowest crest if it lies below, as the
    // outlets cannot draw the pool under that.
    if (s.refelev != -1) {
        if (s.lowestcrest > s.refelev) {
            s.refelev = s.lowestcrest;
            warnA();
        }
        s.elev15p = s.refelev;
        s.vol15p = storage(s, s.elev15p);
    } else {
        // refpct is a fraction, not a percentage; a negative value means none was given and 0.15
        // is used.
        double p = s.refpct < 0 ? sp(0.15f) : s.refpct;
        // With 200 ac-ft at the start, 1200 at the peak and p = 0.15, the reference volume is 350
        // ac-ft, which elevAt turns into a level.
        s.vol15p = s.volstart + p * (s.volout - s.volstart);
        s.elev15p = elevAt(s, s.vol15p);
        if (s.lowestcrest > s.elev15p) {
            s.elev15p = s.lowestcrest;
            warnA();
        }
    }
    // Applied after the lower limit, so the peak level wins if the two conflict. The volume is
    // looked up again to match the new level.
    if (s.elev15p > s.elevpeakout) {
        s.elev15p = s.elevpeakout;
        s.vol15p = storage(s, s.elev15p);
        putBlank(s);
        putLine(s, "^^^^^ Warning -- Drawdown reference elevation higher than maximum pool elevation.");
        putLine(s, B(17) + "Reference elevation set to maximum pool elevation.");
    }
    // Takes the last step at or above the reference, not the first crossing, so a second rise is
    // included. For levels 100, 104, 103, 101, 100 and reference 102, last is 3 and the drawdown
    // step is 4. The small tolerance keeps a pool just above the reference from counting as level
    // with it.
    int last = 0;
    for (int k = 1; k <= n; ++k)
        if (s.elevout(k) >= s.elev15p + sp(0.0002f)) last = k;
    dd.m = last + 1;
    // Still above the reference at the last routed step: the last step
    // stands for the drawdown step, as when it is reached there.
    if (dd.m > n) dd.m = n;
    s.exceed = false;
    // Reaching the reference in the final step is treated like not reaching it. exceed then makes
    // DrawdownSummary show the level and flow of the last step.
    if (dd.m == n) {
        s.exceed = true;
        putBlank(s);
        putLine(s, "^^^^^ Note -- Routing stopped prior to reaching requested drawdown elevation.");
        putLine(s, "              Output values were modified to reflect ending conditions.");
    }
    s.time15p = s.hydtime(dd.m);
    // Counted from the time of peak outflow, not from the start of the run: a peak at 12 hours and
    // the reference reached at 60 give 48 hours.
    s.ddtime = s.time15p - s.timeout;
    s.ddtesttime = s.hout.dt * n + s.hout.tstart;
    // Close to the lowest crest the outflow fades and the pool falls very slowly, so a small
    // difference in level shifts the time a great deal.
    if (std::fabs(s.lowestcrest - s.elev15p) <= sp(0.01f)) {
        putBlank(s);
        putLine(s, "^^^^^ Warning -- Times computed to correspond to near-zero reservoir discharge");
        putLine(s, B(17) + "conditions are approximate.");
        putBlank(s);
    }
    // When the reference time runs past the routed period there is no step to read, and the pool
    // is taken to be at the lowest crest.
    if (s.timeout + s.reftime > s.ddtesttime) {
        s.tendaydd = s.lowestcrest;
    } else {
        // Counts whole steps from the peak: npkout = 40, reftime = 240 and dt = 0.5 give step 520.
        // A zero dt keeps the peak step instead of dividing by zero, and the clamp keeps the index
        // within the series.
        int idx = s.npkout + (s.hout.dt > 0 ? static_cast<int>(s.reftime / s.hout.dt) : 0);
        idx = std::clamp(idx, 1, n);
        s.tendaydd = s.elevout(idx);
    }
    if (s.hct) {
        // The file is closed before removal, since some platforms refuse to delete an open file.
        // Clearing the pointer prevents a second close.
        std::fclose(s.hct);
        s.hct = nullptr;
        std::remove(sideFilePath(s, "HCT").c_str());
    }
    // DrawdownSummary rebuilds its local record from these three fields, so they must be set
    // before it runs.
    s.ddvalid = dd.valid;
    s.ddnorise = dd.norise;
    s.ddstep = dd.m;
}

// Prints what DrawdownResults left behind, and also overwrites vol15p, refpct and possibly elev15p
// on the way. A second call could therefore print a different reference.
void DrawdownSummary(DamState& s) {
    const int n = s.hout.n;
    putBlank(s);
    putBlank(s);
    title(s, "Drawdown Summary Table 6");
    if (!s.drawdown) {
        message(s, "<<<<<<  Drawdown calculation was not an option for this embankment.  >>>>>>");
        closing(s);
        return;
    }
    const struct {
        bool valid, norise;
        int m;
    } dd{s.ddvalid, s.ddnorise, s.ddstep};
    const int TD = T(s);
    putLine(s, lab("Input file name:", 50, rtrim(s.file_in)));
    putLine(s, lab("Run date/time:", 50, fmtA(s.rundate, 10) + " " + s.runtime.substr(0, 8)));
    putLine(s, lab("Project ID:", 50, rtrim(s.queldatitle)));
    if (!dd.valid) {
        putLine(s, "Note: No meaningful drawdown information computed. Table skipped.");
        closing(s);
        return;
    }
    putLine(s, lab("Drawdown Reference Time:", 50, fmtF(s.reftime, 10, TD) + " hours"));
    // refpct still holds the requested value here; further down it is replaced by the share
    // actually computed, so this row must come first.
    if (dd.norise) putLine(s, lab("Drawdown Reference Volume:", 58, "N/A"));
    else if (s.refpct > 0) putLine(s, lab("Drawdown Reference Volume:", 50, fmtF(100.0 * s.refpct, 10, 2) + "%"));
    else putLine(s, lab("Drawdown Reference Elevation:", 50, fmtF(s.refelev, 10, 2) + " feet"));
    putLine(s, lab("Input Hydrograph Label:", 50, fmtA(s.hin.id, 10)));
    putLine(s, lab("Maximum Hydrograph Input Flow:", 50, fmtF(s.qpeakin, 10, s.discdp) + " cfs"));
    putLine(s, lab("Final Hydrograph Input Flow:", 50, fmtF(s.qrf, 10, s.discdp) + " cfs"));
    putBlank(s);
    // Puts the bars in columns 20, 36, 52, 68 and 84. The row helpers start their first bar at
    // column 20 and use cells of 15 characters to meet it.
    const std::string rule = B(19) + "+---------------+---------------+---------------+---------------+";
    auto valueRow = [&](const std::string& label, double t, double e, double v, double q) {
        std::string l = label;
        at(l, 20) += '|';
        // Number and unit fill 15 characters in each of the four cells, for example 10 + 5 for
        // hours and 8 + 7 for ac-ft. A change of width must be balanced in the unit text.
        l += fmtF(t, 10, TD) + " hrs |" + fmtF(e, 10, 2) + " ft  |" + fmtF(v, 8, 0) + " ac-ft |" +
                     fmtF(q, 10, 2) + " cfs |";
        putLine(s, l);
    };
    // Percentage of the storage gained; a pool that gained nothing has none.
    const double gained = s.volout - s.volstart;
    auto pctCell = [&](double pct) {
        if (dd.norise || !std::isfinite(pct)) return B(8) + "N/A    |";
        return fmtF(pct, 10, 2) + "%    |";
    };
    // The second line of an entry, with the percentage under the storage. Without a hydrograph
    // that cell is blank, not N/A.
    auto pctRow = [&](double pct) {
        std::string l = B(19) + "|" + B(15) + "|" + B(15) + "|";
        if (!s.nohyd) l += pctCell(pct);
        else l += B(15) + "|";
        l += B(15) + "|";
        putLine(s, l);
    };
    auto refRow = [&](const std::string& label, double t, double pct) {
        std::string l = label;
        at(l, 20) += '|';
        l += fmtF(t, 10, TD) + " hrs " + "|" + B(15) + "|";
        if (!s.nohyd) l += pctCell(pct);
        else l += B(15) + "|";
        l += B(15) + "|";
        putLine(s, l);
    };
    const std::string na = "|     N/A       ";
    putLine(s, rule);
    putLine(s, B(19) + "|    Time       |   Elevation   |    Storage    |      Flow     |");
    putLine(s, rule);
    if (psPresent(s)) {
        std::string l = "PS Crest";
        at(l, 20) += "|     N/A       |" + fmtF(s.hscrest, 10, 2) + " ft  |" + fmtF(storage(s, s.hscrest), 8, 0) +
                     " ac-ft |      N/A      |";
        putLine(s, l);
    } else {
        std::string l = "PS Crest";
        at(l, 20) += na + na + na + na + "|";
        putLine(s, l);
    }
    putLine(s, rule);
    // Interp takes plain arrays, so the routed series, which count from 1, are copied into vectors
    // that count from 0.
    std::vector<double> ev(static_cast<std::size_t>(n)), qv(static_cast<std::size_t>(n));
    for (int k = 1; k <= n; ++k) {
        ev[static_cast<std::size_t>(k - 1)] = s.elevout(k);
        qv[static_cast<std::size_t>(k - 1)] = s.hout.flow(k);
    }
    valueRow("Start Routing", s.hin.tstart, s.eord_start, s.volstart, Interp(s.eord_start, ev.data(), qv.data(), n));
    pctRow(0.0);
    putLine(s, rule);
    if (s.nohyd) {
        std::string l = "Maximum Inflow";
        const std::string c = "|      N/A      ";
        at(l, 20) += c + c + c + c + "|";
        putLine(s, l);
    } else {
        // The flow in this row is the outflow at the moment of peak inflow, not the inflow. The
        // step is matched by time within 0.0001 hours, and q stays 0 if none matches.
        double q = 0;
        for (int k = 1; k <= s.hin.n && k <= n; ++k)
            if (std::fabs(s.hydtime(k) - s.timein) < sp(0.0001f)) { q = s.hout.flow(k); break; }
        valueRow("Maximum Inflow", s.timein, s.elevin, s.volin, q);
    }
    putLine(s, rule);
    valueRow("Maximum Storage", s.timeout, s.elevpeakout, s.volout, s.qpeakout);
    pctRow(100.0);
    putLine(s, rule);
    // Looked up again because DrawdownResults can raise elev15p to the lowest crest without
    // updating the volume.
    s.vol15p = storage(s, s.elev15p);
    double flow;
    if (s.exceed) {
        s.elev15p = s.elevout(n);
        flow = s.hout.flow(n);
        s.refpct = gained != 0 ? (s.vol15p - s.volstart) / gained : 0.0;
    } else {
        flow = s.hout.flow(dd.m);
        // Share of the gained storage at the reference: (350 - 200) / 1000 = 0.15, printed as
        // 15.00%. A reference at or below the starting volume, or no gain, gives 0 and avoids the
        // division.
        s.refpct = (s.vol15p - s.volstart > 0 && gained > 0) ? (s.vol15p - s.volstart) / gained : 0.0;
    }
    // The sum is the absolute time of the drawdown step; the row after it gives the same event as
    // hours since the peak.
    valueRow("Drawdown Time to", s.ddtime + s.timeout, s.elev15p, s.vol15p, flow);
    refRow("  Ref. Elev/Vol", s.ddtime, 100.0 * s.refpct);
    if (s.ddtime > s.reftime) {
        std::string l = B(19) + "| WARNING-Actual DD time exceeds ref. time by ";
        at(l, 67) += fmtF(s.ddtime - s.reftime, 10, TD) + " hrs.   |";
        putLine(s, l);
    }
    putLine(s, rule);
    const double se = storage(s, s.tendaydd);
    // The flow of the reference row stands in when no routed step lies within 0.0002 ft of
    // tendaydd, which can happen when that was set to the lowest crest.
    double qe = flow;
    for (int k = 1; k <= n; ++k)
        if (std::fabs(s.tendaydd - s.elevout(k)) < sp(0.0002f)) { qe = s.hout.flow(k); break; }
    valueRow("End of Drawdown", s.timeout + s.reftime, s.tendaydd, se, qe);
    // NAN is passed on purpose: pctCell turns a non-finite percentage into N/A.
    refRow("  Ref. Time", s.reftime, gained != 0 ? 100.0 * (se - s.volstart) / gained : NAN);
    putLine(s, rule);
    closing(s);
}

// Riprap, vegetation and bare soil exclude one another here: the first two have their own tables,
// and bare soil with stress prints nothing.
void SlopeTables(DamState& s) {
    const int n = s.hout.n;
    const int TD = T(s);
    // Comes first because pctgross has two meanings: percent of allowable discharge on riprap,
    // percent of allowable stress on vegetation.
    if (s.riprap) {
        putBlank(s);
        putBlank(s);
        putLine(s, B(9) + "Flow on Riprapped Embankment Slope (" + fmtF(s.initslope, 4, 2) + "H:1V)");
        putLine(s, B(8) + "                Max.");
        putLine(s, B(8) + "Time         Discharge            Allowable");
        putLine(s, B(8) + "(hr)          (cfs/ft)            (percent)");
        for (int k = 1; k <= n; ++k)
            if (s.pctgross(k) > 0)
                putLine(s, fmtF(s.embtime(k), 10, TD) + fmtF(s.qumx(k), 16, 3) + fmtF(s.pctgross(k), 18, 1));
        return;
    }
    if (s.taudftotal > 0 || s.taudfesint > 0) {
        if (s.baresoil) return;
        putBlank(s);
        putBlank(s);
        putLine(s, B(19) + "Stress on Vegetated Embankment Slope (" + fmtF(s.initslope, 4, 2) + "H:1V)");
        putLine(s, B(8) + "Time        Max           " + "Total Stress" + B(5) + "         Effective Stress");
        putLine(s, B(19) + "Disch      Value      % Allow   " + "    Value   Time Intgrl" + "    % Allow");
        putLine(s, B(8) + "(hr)     (cfs/ft)" + "     lb/sqft    (Percent)    lb/sqft   lb/sqft-hr   (Percent)");
        // The largest percentage has to be known before the first row is written, as the rows
        // compare against it for the asterisk. The values come from the same series, so exact
        // equality finds them.
        s.stedt = 0;
        for (int k = 1; k <= n; ++k) s.stedt = std::max(s.stedt, s.pctgross(k));
        for (int k = 1; k <= n; ++k) {
            if (s.embtaug(k) > 0 || s.embtauef(k) > 0) {
                // Drops a step whose effective stress equals that of the step before, so a steady
                // stretch is shown by its first row.
                if (k > 1 && s.embtauef(k) == s.embtauef(k - 1)) continue;
                s.maxpct[0] = s.pctgross(k) == s.stedt ? '*' : ' ';
                s.maxpct[1] = s.embintgrl(k) == s.maxintgrl ? '#' : ' ';
                putLine(s, fmtF(s.embtime(k), 10, TD) + fmtF(s.qumx(k), 10, 2) + fmtF(s.embtaug(k), 10, 4) +
                               fmtF(s.pctgross(k), 10, 1) + s.maxpct[0] + fmtF(s.embtauef(k), 10, 4) +
                               fmtF(s.embintgrl(k), 10, 4) + fmtF(s.pcteffect(k), 10, 1) + s.maxpct[1]);
            } else if (k > 1 && (s.embtaug(k - 1) > 0 || s.embtauef(k - 1) > 0) &&
                       (s.pcteffect(k) >= 100.0 || s.embintgrl(k) == s.maxintgrl)) {
                // The row is written for an integral at 100 % or at the run's
                // maximum; only the maximum carries the mark.
                s.maxpct[1] = s.embintgrl(k) == s.maxintgrl ? '#' : ' ';
                // Written for the step right after the stress ends: the stress columns stay blank
                // and the final integral appears with its percentage.
                putLine(s, fmtF(s.embtime(k), 10, TD) + B(40) + fmtF(s.embintgrl(k), 10, 4) +
                               fmtF(s.pcteffect(k), 10, 1) + s.maxpct[1]);
            }
        }
        putBlank(s);
        putLine(s, "Footnotes: * -- Maximum Total Stress.");
        putLine(s, B(11) + "# -- Maximum Effective Stress.");
        return;
    }
    // Reached without riprap when neither stress total is positive, so the report says so instead
    // of showing an empty table.
    putBlank(s);
    putBlank(s);
    putLine(s, "No stress occurred on embankment face.");
}

}  // namespace quelda::dam
