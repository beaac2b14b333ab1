/*
 * Turns the deck's data into a state the time loop can start from, or stops the run with a report
 * line. RunSetup goes from series arrays to starting elevation, lowest water surface,
 * stage-storage tables, crest checks and conduit, and later stages use what earlier ones left in
 * `s`. CheckSetup runs the same code with a SetupCheck, which is given the reason before a stop is
 * thrown, so a check and a real run stop at the same points.
 */
#include "engines/dam/setup.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engines/dam/convergence.h"
#include "engines/dam/interp.h"
#include "engines/dam/principal_spillway.h"
#include "engines/dam/report.h"
#include "engines/dam/stage.h"
#include "engines/dam/timeloop.h"
#include "engines/dam/total_outflow.h"

namespace quelda::dam {

void InternalErosionSetup(DamState& s);   // internal_setup.cpp

// Does nothing without a principal spillway or when its rating is given. A coefficient of 0 is
// replaced by 1/sqrt(1 + eloss): a loss of 0.5625 gives 1/1.25 = 0.8. RunSetup may call this
// twice; the second call finds the coefficient set and keeps it.
void PrepareConduit(DamState& s) {
    if (s.nopspw || s.psgiven) return;
    if (s.condorcoeff == 0) s.condorcoeff = 1.0 / std::sqrt(1.0 + s.eloss);
    PipeGeoProp(s.diafeet, s.pipedia, s.condwdt, s.condhgt, s.numpipes, s.fillet, s.pipearea, s.hrad);
}

namespace {

// Notes why the set-up stops before the stop is thrown.
void noteStop(SetupCheck* check, SetupStop why, double a = 0, double b = 0, double c = 0) {
    if (check) {
        check->stop = why;
        check->values = {a, b, c};
    }
}

}  // namespace

void RunSetup(DamState& s, SetupCheck* check) {
    // hout.n is still the series capacity here, so the arrays have room for the longest run the
    // time loop may make.
    const int cap = s.hout.n;
    const int ns = s.nspway;
    s.qps.alloc(cap);
    s.qaux.alloc(cap, ns);
    s.qot.alloc(cap);
    s.qumx.alloc(cap);
    s.qb.alloc(cap);
    s.hdcutbase1.alloc(cap);
    s.qbr.alloc(cap);
    s.x1.alloc(cap);
    s.wb1.alloc(cap);
    s.hc1.alloc(cap);
    s.ledgeb1.alloc(cap);
    s.hedgeb1.alloc(cap);
    s.pctgross.alloc(cap);
    s.pcteffect.alloc(cap);
    s.twelev.alloc(cap);
    auto& t = s.str;
    auto f82 = [](double v) { return fmtF(v, 8, 2); };

    // 2. Area or volume.
    if (t.n < 1 || (t.area(t.n) == 0 && t.vol(t.n) == 0)) {
        putLine(s, " ***** Error--must have either Area or Volume.");
        putBlank(s);
        noteStop(check, SetupStop::NoAreaOrVolume);
        throw RunStop();
    }
    // 3. Starting discharge.
    if (s.estrcfs) {
        // With estrcfs set, eord_start holds a discharge in cfs; this block replaces it with an
        // elevation, which the code after it expects.
        const double q0 = s.eord_start;
        auto tailwaterAt = [&](double q) {
            return s.numhgl > 1 ? Interp(q, s.conddis, s.condhgl, s.numhgl) : s.condhgl(1);
        };
        double tw0 = tailwaterAt(q0);
        // Starts 10 ft above the dam so that, when no crest is found, the test against topofdam
        // below stops the run.
        double lowest = s.topofdam + 10.0;
        if (s.nspway > 0 && s.crestmin < lowest) lowest = s.crestmin;
        if (!s.nopspw) {
            // A crest of 0 counts as not given.
            if (s.hscrest > 0 && s.hscrest < lowest) lowest = s.hscrest;
            if (s.lscrest > 0 && s.lscrest < lowest) lowest = s.lscrest;
        } else if (s.psgiven && s.hscrest < lowest) {
            lowest = s.hscrest;
        }
        if (lowest >= s.topofdam) {
            putBlank(s);
            putLine(s, "     ***** Error -- Lowest spillway crest (" + f82(lowest) + ") is above top of dam (" +
                           f82(s.topofdam) + ").");
            putBlank(s);
            noteStop(check, SetupStop::LowestCrestAboveTop, lowest, s.topofdam);
            throw RunStop();
        }
        if (q0 <= 0) {
            // With no starting flow the pool begins level with the lowest crest.
            s.eord_start = lowest;
        } else {
            PrepareConduit(s);
            // Set again near the end of RunSetup, because the searches here have called SpwFlow by
            // then.
            s.firstcall = true;
            // The top-of-dam discharge under the tailwater it makes itself
            // (not the starting discharge's): the flow q where the spillways
            // at the top of dam pass q. The flow falls as the tailwater
            // rises, so the free flow bounds it and halving finds it.
            double qlo = 0.0, qhi = SpwFlow(s, s.topofdam, tailwaterAt(0.0));
            // Stops when the bracket is within 0.001 of the flow, or 0.001 cfs for flows under 1:
            // at 5000 cfs that is about 5 cfs. The count of 60 ends the loop in any case.
            for (int k = 0; k < 60 && qhi - qlo > sp(0.001f) * std::max(1.0, qhi); ++k) {
                const double q = (qlo + qhi) / 2.0;
                if (SpwFlow(s, s.topofdam, tailwaterAt(q)) > q) qlo = q;
                else qhi = q;
            }
            // Taking the upper end lets a starting discharge that falls inside the last bracket
            // through.
            const double qtop = qhi;
            if (q0 > qtop) {
                putBlank(s);
                putLine(s, "     ***** Error - Given discharge to start routing (" + fmtF(q0, 10, 3) +
                               ") is above top of dam discharge (" + fmtF(qtop, 10, 3) + ").");
                putBlank(s);
                noteStop(check, SetupStop::DischargeAboveTop, q0, qtop);
                throw RunStop();
            }
            // Bisects for the pool elevation that passes q0, with the tailwater held at tw0
            // because the discharge is already known. It relies on the flow growing with the pool.
            // A range of 64 ft needs 16 halvings to get below 0.001 ft, and the last midpoint
            // tried becomes the starting elevation.
            double lo = t.elev(1), hi = s.topofdam, mid = s.topofdam;
            int guard = 0;
            while (hi - lo > sp(0.001f)) {
                if (++guard > kIterationCap) throw FatalConvergence("the starting elevation search");
                mid = (hi + lo) / 2.0;
                if (SpwFlow(s, mid, tw0) > q0) hi = mid;
                else lo = mid;
            }
            s.eord_start = mid;
        }
    }
    // 4. Minimum crest.
    // The principal spillway's crests count only where the run has one
    // (a NOPS run keeps a crest from the structure table only).
    double mincrest = std::min(s.crestmin, s.eord_start);
    if (!s.nopspw || s.psgiven) mincrest = std::min(mincrest, s.hscrest);
    if (!s.nopspw && s.lscrest != 0) mincrest = std::min(mincrest, s.lscrest);
    // Both the dam base and the first table row must lie above the crest. With base 100 and crest
    // 95, a table starting at 98 gives the error line, while one starting at 94 covers the crest
    // and gives none.
    if (s.dambase > mincrest && t.elev(1) > mincrest) {
        putBlank(s);
        putLine(s, "     ***** Error -- Minimum crest elevation (" + f82(mincrest) +
                       ") is below the base dam elevation (" + f82(s.dambase) + ").");
        if (check) {
            check->minimumCrestBelowBase = true;
            check->minimumCrest = {mincrest, s.dambase};
        }
    }
    // 5. Lowest possible water surface.
    s.lowvolume = false;
    // At this stage strzero is the lowest level the pool may take; BuildWorkingTables later
    // overwrites it with the elevation of zero storage. An lscrest of 0 counts as absent, or it
    // would pull the minimum down to 0.
    if (s.nopspw) {
        s.strzero = std::min({s.crestmin, s.eord_start, s.topofdam});
        s.lowcrest = std::min(s.crestmin, s.topofdam);
    } else if (s.lscrest == 0) {
        s.strzero = std::min({s.hscrest, s.crestmin, s.eord_start});
        s.lowcrest = s.hscrest;
    } else {
        s.strzero = std::min({s.hscrest, s.crestmin, s.eord_start, s.lscrest});
        s.lowcrest = s.lscrest;
    }
    // 6. Low-volume decision.
    if (s.breachrun || s.ierosion) s.lowvolume = t.elev(1) > std::min(s.strzero, s.dambase);
    else s.lowvolume = t.elev(1) > s.strzero;
    // 7. Low-volume table.
    if (s.lowvolume) {
        // The low-volume table starts at the dam base, so it cannot serve a water surface lower
        // than that.
        if (s.dambase > s.strzero) {
            putBlank(s);
            putLine(s, "     ***** ERROR: Lowest possible water surface elevation (" + fmtF(s.strzero, 10, 2) +
                           ") is below both base of dam (" + fmtF(s.dambase, 10, 2) + ")");
            putLine(s, std::string(22, ' ') + "and the lowest elevation in structure table (" +
                           fmtF(t.elev(1), 10, 2) + ").");
            noteStop(check, SetupStop::BelowBaseAndTable, s.strzero, s.dambase, t.elev(1));
            throw RunStop();
        }
        // Noted ahead of the call because LowVolumeTable throws by itself, and cleared once it has
        // returned.
        noteStop(check, SetupStop::TableTooLarge);
        LowVolumeTable(s);
        noteStop(check, SetupStop::None);
        // LowVolumeTable may have switched lowvolume off, hence the second test of the flag.
        if (s.lowvolume && t.vol(1) <= 0) {
            putBlank(s);
            putLine(s, "     ^^^^^ Warning: Elevation (" + f82(t.elev(1)) + ") of zero storage is above the ");
            putLine(s, std::string(22, ' ') + "lowest possible water surface elevation (" + fmtF(s.dambase, 10, 2) +
                           ") for this run.");
            putBlank(s);
        }
    }
    // 8. Working tables.
    noteStop(check, SetupStop::TableTooLarge);
    BuildWorkingTables(s);
    noteStop(check, SetupStop::None);
    // 9, 10. Crests against the elevation of zero storage.
    if (!s.nopspw && s.strzero > s.hscrest) {
        putBlank(s);
        putLine(s, "     ***** Error -- Principal Spillway Crest elevation (" + f82(s.hscrest) +
                       ") is less than low point of Structure (" + f82(s.strzero) + ").");
        putBlank(s);
        noteStop(check, SetupStop::PrincipalCrestLow, s.hscrest, s.strzero);
        throw RunStop();
    }
    if (s.strzero > s.crestmin) {
        putBlank(s);
        putLine(s, "     ***** Error -- The minimum Aux. Spillway Crest (" + f82(s.crestmin) +
                       ") is below the elevation of zero storage (" + f82(s.strzero) + ").");
        putBlank(s);
        noteStop(check, SetupStop::AuxCrestLow, s.crestmin, s.strzero);
        throw RunStop();
    }
    // 11.
    s.firstcall = true;
    s.otbreach = false;
    // The earlier call is made just for a start from a discharge above 0; this one prepares the
    // conduit for the other runs.
    PrepareConduit(s);
    // 12. Internal-erosion section.
    if (s.ierosion) {
        if (check) {
            // The conduit station must lie within the crest profile.
            bool within = false;
            // One station at or past the conduit is enough: with stations 0, 100 and 300 a conduit
            // at 250 is within, while one at 350 is noted with the values 350 and 300. Nothing is
            // thrown here; the note is in place before InternalErosionSetup runs.
            for (int k = 2; k <= s.ncrestprf; ++k) within = within || s.station(k) >= s.ieprofsta;
            if (!within)
                noteStop(check, SetupStop::ConduitPastDam, s.ieprofsta,
                         s.ncrestprf >= 1 ? s.station(s.ncrestprf) : 0.0);
            if (s.ncrestprf >= 1 && s.ieprofsta < s.station(1)) {
                check->conduitBeforeDam = true;
                check->conduitStations = {s.ieprofsta, s.station(1)};
            }
        }
        InternalErosionSetup(s);
    }
    // Comes last because it looks at the finished tables; a table changed after this could make
    // its rising flag untrue.
    NoteRisingTables(s);
}

// Works on `s` itself, so the state comes back with the set-up's changes in it, complete or cut
// short by a stop.
SetupCheck CheckSetup(DamState& s) {
    SetupCheck check;
    try {
        RunSetup(s, &check);
        if (!OutflowCanBegin(s)) {
            // The values reported are the inflow time step, the highest inflow and the starting
            // elevation.
            double peak = s.hin.n >= 1 ? s.hin.flow(1) : 0.0;
            for (int k = 2; k <= s.hin.n; ++k) peak = std::max(peak, s.hin.flow(k));
            check.stop = SetupStop::NoOutflow;
            check.values = {s.hydtime(2) - s.hydtime(1), peak, s.eord_start};
        }
    } catch (const RunStop&) {
        // A stop that left no reason of its own is reported as Other, so None means the set-up
        // went through.
        if (check.stop == SetupStop::None) check.stop = SetupStop::Other;
    }
    return check;
}

}  // namespace quelda::dam
