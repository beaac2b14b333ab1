/*
 * Turns the finished run's series in DamState into fixed-column text, ten characters to a column,
 * with at most three auxiliary spillways shown. The routing table and the section file go row by
 * row through the time steps and stop once the outflow has receded, while the rating goes through
 * the elevations of s.xpn instead. The rating reuses the tables that hold the routing series
 * (s.qaux, s.qot, s.qumx and s.twelev) and clears them first, so anything that needs the step
 * values has to run before it. The decimals in s.discdp and s.timedp must be set before the tables
 * that print with them are written.
 */
#include "engines/dam/tables.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <stdexcept>

#include "engines/dam/interp.h"
#include "engines/dam/overtop.h"
#include "engines/dam/report.h"
#include "engines/dam/run.h"
#include "engines/dam/total_outflow.h"

namespace quelda::dam {

// The limits keep a blank between ten-character columns: 999999.99 takes nine characters, but
// 1000000.00 would fill all ten, so one decimal goes; 10000000.0 would fill the field again, so
// the last one goes too.
int DischargeDecimals(const DamState& s) {
    double big = std::max(s.qpeakin, s.qpeakout);
    // The time loop writes the series up to its last step; the rows beyond
    // hold zero, which no threshold here reaches.
    for (const RTable* t : {&s.qumx, &s.qps, &s.qbr, &s.qot}) {
        // raw() counts from the first entry whatever its index, so kpts + 1 entries still reach
        // step kpts in a table that starts at 0. The clamp keeps the span inside a shorter or
        // empty table.
        const auto rows = t->raw().first(static_cast<std::size_t>(std::clamp(s.kpts + 1, 0, t->size())));
        for (double v : rows) big = std::max(big, v);
    }
    if (big >= 10000000.0) return 0;
    if (big >= 1000000.0) return 1;
    return 2;
}

namespace {

// A negative count gives an empty string; cast directly to size_t it would become a huge length.
std::string B(int n) { return std::string(static_cast<std::size_t>(n > 0 ? n : 0), ' '); }

// One blank plus a nine-character field makes a heading as wide as the number column under it.
std::string ident(const DamState& s, int j) {
    std::string r(" ");
    r += fmtA(s.aux.sid(j), 9);
    return r;
}

void routingHeadings(DamState& s) {
    putBlank(s);
    putBlank(s);
    putBlank(s);
    putLine(s, B(51) + "Hydrograph ID=" + fmtA(s.hin.id, 10));
    putBlank(s);
    putLine(s, B(53) + " Hydrograph Routing");
    const int ns = std::min(s.nspway, 3);
    const std::string rest = "OverTop" + B(3) + "Erosion" + B(5) + "Total   Surface Tailwater";
    std::string l1, l2, l3, l4;
    const std::string cfs = B(5) + "(cfs)";
    const std::string feet2 = B(4) + "(feet)" + B(4) + "(feet)";
    auto times = [](const std::string& x, int n) {
        std::string o;
        for (int i = 0; i < n; ++i) o += x;
        return o;
    };
    const std::string tail1 = B(12) + "Internal" + B(11) + "Reservoir";
    if (ns >= 2) l1 = B(21) + "Principal  Auxiliary Auxiliary Auxiliary" + tail1;
    else l1 = B(21) + "Principal Auxiliary Auxiliary Auxiliary" + tail1;
    if (ns == 3) {
        l2 = B(21) + "Spillway  " + ident(s, 1) + ident(s, 2) + ident(s, 3) + B(3) + rest;
        l3 = B(6) + "Time    Inflow  Outflow" + times("   Outflow", 6) + " Elevation Elevation";
        l4 = B(5) + "(hrs)" + B(6) + "(cfs)" + times(cfs, 7) + feet2;
    } else {
        // Each absent spillway widens the gap before OverTop by one ten-character column: 13
        // blanks with two spillways, 23 with one, 33 with none.
        if (ns == 2) l2 = B(21) + "Spillway  " + ident(s, 1) + ident(s, 2) + B(13) + rest;
        else if (ns == 1) l2 = B(21) + "Spillway " + ident(s, 1) + B(23) + rest;
        else l2 = B(21) + "Spillway " + B(33) + rest;
        if (ns >= 1) l3 = B(6) + "Time    Inflow    Outflow" + times("   Outflow", 6) + " Elevation Elevation";
        else l3 = B(6) + "Time    Inflow" + times("   Outflow", 7) + " Elevation Elevation";
        l4 = B(5) + "(hrs)" + times(cfs, 8) + feet2;
    }
    putLine(s, l1);
    putLine(s, l2);
    putLine(s, l3);
    putLine(s, l4);
}

// Times are in hours, so the tolerance is about 0.36 seconds.
bool near(double a, double b) { return std::fabs(a - b) < sp(0.0001f); }

// The note under the routing table of a run with subdivided steps.
void subdividedNote(DamState& s) {
    if (!s.subflag) return;
    putBlank(s);
    putLine(s, "     @ = Time step has been subdivided for more accurate calculations.");
    putBlank(s);
}

}  // namespace

// A run with internal erosion has its own layout, with overtopping and erosion flow in separate
// columns, and returns early. Other runs share one column for both and add breach markers.
void RoutingTable(DamState& s) {
    routingHeadings(s);
    // timedp holds a digit as a character, so '2' becomes 2 decimals.
    const int T = s.timedp - '0';
    const int D = s.discdp;
    const bool ps = !s.nopspw;
    const int ns = std::min(s.nspway, 3);
    const std::string blank = B(10);
    // Every row is built in one string, kept from row to row.
    std::string l;
    l.reserve(160);
    if (s.ierosion) {
        char flag = ' ';
        for (int k = 1; k <= s.hout.n; ++k) {
            // Low flow ends the table only after row npkout, so the small flows of the rising limb
            // still print. With npkout 40 and qrf 5, a flow of 0 in row 10 is written, but a flow
            // of 5 in row 70 stops the loop before it prints.
            if (k > s.npkout && s.hout.flow(k) <= s.qrf) break;
            if (s.subflag && k == s.subfirst) flag = '@';
            // The mark stays on from subfirst through sublast: with 5 and 8, rows 5 to 8 carry it.
            if (k == s.sublast + 1) flag = ' ';
            double inflow = k <= s.hin.n ? s.hin.flow(k) : s.qrf;
            l.clear();
            appendF(l, s.hydtime(k), 10, T);
            appendF(l, inflow, 10, 2);
            appendF(l, s.qps(k), 10, 2);
            for (int j = 1; j <= 3; ++j)
                if (j <= ns) appendF(l, s.qaux(k, j), 10, 2);
                else l += blank;
            for (double v : {s.qot(k), s.qbr(k), s.hout.flow(k), s.elevout(k), s.twelev(k)}) appendF(l, v, 10, 2);
            l += blank;
            l += ' ';
            l += flag;
            putLine(s, l);
        }
        subdividedNote(s);
        return;
    }
    double prevTime = s.hout.tstart;
    double interval = s.hin.dt;
    for (int k = 1; k <= s.hout.n; ++k) {
        if (s.drawdown) {
            // A drawdown must both reach the target elevation, within 0.0002, and last the full
            // timeout. The test uses the previous row's time because this row's time is not worked
            // out yet.
            if (k > s.npkout && s.elevout(k) <= s.elev15p + sp(0.0002f) && prevTime >= s.reftime + s.timeout) break;
        } else if (k > s.npkout && s.hout.flow(k) <= s.qrf) {
            break;
        }
        double time, inflow;
        if (k <= s.hin.n) {
            time = s.hydtime(k);
            inflow = s.hin.flow(k);
            // The latest spacing is kept for rows past the inflow hydrograph. If its last times
            // are 9.5 and 10.0, the following rows read 10.5, 11.0 and so on. Row 1 has no earlier
            // row to subtract.
            if (k > 1) interval = s.hydtime(k) - s.hydtime(k - 1);
        } else {
            inflow = s.qrf;
            time = prevTime + interval;
        }
        std::string marker = B(10);
        // From the breach time on, the shared column shows s.qbr in place of s.qot, and markers
        // can appear. The first match wins, so when events coincide the surface failure is the one
        // named.
        const bool breachRow = s.otbreach && time >= s.timeofbreach;
        if (breachRow) {
            if (near(time, s.timeofbreach)) marker = "<-SurfFail";
            else if (near(time, s.breachinit)) marker = "<-BrchInit";
            else if (near(time, s.breachform)) marker = "<-BrchForm";
        }
        const char flag = (s.subflag && k == s.subfirst) ? '@' : ' ';
        l.clear();
        appendF(l, time, 10, T);
        appendF(l, inflow, 10, D);
        auto auxCols = [&] {
            for (int j = 1; j <= 3; ++j)
                if (j <= ns) appendF(l, s.qaux(k, j), 10, D);
                else l += blank;
        };
        const double over = breachRow ? s.qbr(k) : s.qot(k);
        if (ps || ns >= 1) {
            if (ps) appendF(l, s.qps(k), 10, D);
            else l += blank;
            auxCols();
            appendF(l, over, 10, D);
            l += blank;
            appendF(l, s.hout.flow(k), 10, D);
        } else {
            // With no spillway at all, six blank columns push the single flow into the Total
            // column and keep the elevations aligned with the branch above.
            for (int b = 0; b < 6; ++b) l += blank;
            appendF(l, over, 10, D);
        }
        appendF(l, s.elevout(k), 10, 2);
        appendF(l, s.twelev(k), 10, 2);
        l += marker;
        l += ' ';
        l += flag;
        putLine(s, l);
        prevTime = time;
    }
    subdividedNote(s);
    if (ps && !s.psgiven && s.twwarn) {
        putBlank(s);
        putBlank(s);
        putLine(s, "     Note:  Discharge exceeded maximum Tailwater table value. The maximum discharge (" +
                       fmtF(s.conddis(s.numhgl), 6, 1) + ")");
        putLine(s, B(12) + "in table is used to set tailwater elevation.");
        putBlank(s);
    }
}

// Uses the same stopping rule as the routing table, so both cover the same recession.
void SectionFile(DamState& s) {
    SideFile file(s, "BRI");
    auto put = [&](const std::string& l) { file.put(l); };
    put(B(41) + "Breach Erosion Details");
    put("");
    put(B(261) + "Breach Area Location");
    std::string h = B(5) + "Time ";
    for (int i = 0; i <= 14; ++i) h += B(4) + "Xc(" + fmtI(i, 2) + ")" + B(4) + "Yc(" + fmtI(i, 2) + ")";
    h += " Low Edge  High Edge" + B(6) + "Flow";
    put(h);
    std::string u = B(5) + "(hrs)";
    // Fifteen Xc and Yc pairs make 30 columns, and the two edges bring it to 32.
    for (int i = 0; i < 32; ++i) u += B(4) + "(feet)";
    u += B(6) + "Code";
    put(u);
    std::string l;   // every row built in one string
    // A row is 34 fields of ten characters: time, 30 coordinates, two edges and the flow code.
    l.reserve(340);
    for (int k = 1; k <= s.hout.n; ++k) {
        if (k > s.npkout && s.hout.flow(k) <= s.qrf) break;
        // These section points are held at or above the dam base. The limit is written back to
        // s.eyc, so later readers of the series see the raised values too.
        for (int p : {1, 2, 5, 6, 13})
            if (s.eyc(k, p) < s.dambase) s.eyc(k, p) = s.dambase;
        l.clear();
        appendF(l, s.hydtime(k), 10, 2);
        for (int i = 0; i <= 14; ++i) {
            appendF(l, s.dxc(k, i), 10, 2);
            appendF(l, s.eyc(k, i), 10, 2);
        }
        appendF(l, s.ledgeb1(k), 10, 2);
        appendF(l, s.hedgeb1(k), 10, 2);
        l += fmtI(s.flcd(k), 10);
        put(l);
    }
    file.close();
}

void RatingTable(DamState& s) {
    const int N = s.xpn.n;
    const int ns = std::min(s.nspway, 3);
    const int D = s.discdp;
    const bool ps = !s.nopspw;
    // alloc zeroes the tables, which is why the loop below can skip the spillways at low
    // elevations and still print 0 for them. The columns cover every spillway, not just the three
    // shown.
    s.qaux.alloc(N, s.nspway);
    s.qot.alloc(N);
    s.qumx.alloc(N);
    s.twelev.alloc(N);
    std::string ids;
    for (int j = 1; j <= ns; ++j) ids += ident(s, j);
    const std::string run = B(10 * (3 - ns));
    const std::string title = "Spillway and Overtop Discharge Rating";
    if (ns >= 1) {
        putBlank(s);
        putBlank(s);
        putLine(s, B(26) + title);
        putBlank(s);
        putLine(s, std::string(ps ? " Elevation  Prin Spw" : " Elevation" + B(10)) + ids + run + B(3) + "OverTop" +
                       B(5) + "Total" + B(3) + "TW Elev");
    } else if (!ps) {
        putBlank(s);
        putBlank(s);
        putLine(s, B(26) + title);
        putBlank(s);
        putLine(s, " Elevation" + B(10) + B(30) + B(3) + "OverTop" + B(13) + "TW Elev");
    } else {
        putBlank(s);
        putLine(s, B(12) + title);
        putBlank(s);
        putLine(s, B(14) + "Prin Spw" + B(2) + "Overtop" + B(4) + "Total" + " Tailwater");
        putLine(s, " Elevation Discharge Discharge Discharge Elevation");
    }
    for (int i = 1; i <= N; ++i) {
        const double E = s.xpn.elev(i);
        double total = 0;
        // Every elevation starts again from the dam base as its tailwater, so nothing carries over
        // from the row above.
        s.twelev(i) = s.dambase;
        if (E > s.crestmin) {
            // Spillways beyond the third have no column but still count in the total: four at 100
            // cfs show 300 in columns and 400 in Total.
            for (int j = 1; j <= s.nspway; ++j) {
                int fail = 0;
                double q = AuxSpillwayFlow(s, j, E, s.twelev(i), fail);
                // A failed flow computation counts as zero discharge, and the row is still
                // written.
                if (fail > 0) q = 0;
                s.qaux(i, j) = q;
                total += q;
            }
        }
        if (E > s.topofdam) {
            double qot = 0, qmax = 0;
            TotalQ(s, E, qot, qmax, s.hgluse);
            s.qot(i) = qot;
            s.qumx(i) = qmax;
        } else {
            s.qot(i) = 0;
        }
        total += s.xpn.psq(i) + s.qot(i);
        std::string l = fmtF(E, 10, 2);
        std::string aux;
        for (int j = 1; j <= ns; ++j) aux += fmtF(s.qaux(i, j), 10, D);
        if (ps && ns >= 1) {
            l += fmtF(s.xpn.psq(i), 10, D) + aux + run + fmtF(s.qot(i), 10, D) + fmtF(total, 10, D);
            if (s.twater) l += fmtF(s.twelev(i), 10, 2);
        } else if (ps) {
            l += fmtF(s.xpn.psq(i), 10, D) + fmtF(s.qot(i), 10, D) + fmtF(total, 10, D);
            if (s.twater) l += fmtF(s.twelev(i), 10, 2);
        } else if (ns >= 1) {
            l += B(10) + aux + run + fmtF(s.qot(i), 10, D) + fmtF(total, 10, D) + fmtF(s.twelev(i), 10, 2);
        } else {
            // Total stays blank here, with its ten columns kept so that the tailwater lines up
            // with its heading.
            l += B(10) + B(30) + fmtF(s.qot(i), 10, D) + B(10) + fmtF(s.twelev(i), 10, 2);
        }
        putLine(s, l);
    }
}

}  // namespace quelda::dam
