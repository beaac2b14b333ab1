/*
 * Carries the pool from its starting elevation through the inflow hydrograph, pairing an
 * embankment step with a routing step until a stop rule or a full output series ends the run. A
 * pass starts from row k of the series in DamState, advances the erosion, routes the outflow
 * through the advanced geometry and writes row k + 1. A step in which the breach flow grows too
 * fast is restored and redone in shorter pieces, with the inflow series stretched to hold them. A
 * separate check finds out without routing whether outflow can arise at all, using the same
 * TotalSpwFlow evaluation.
 */
#include "engines/dam/timeloop.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <vector>

#include "engines/dam/breach.h"
#include "engines/dam/convergence.h"
#include "engines/dam/embankment_step.h"
#include "engines/dam/internal_erosion.h"
#include "engines/dam/report.h"
#include "engines/dam/route.h"
#include "engines/dam/stage.h"
#include "engines/dam/step_restore.h"
#include "engines/dam/total_outflow.h"

namespace quelda::dam {

void StrechArrays(DamState& s, int newlen) {
    if (newlen < 0) newlen = 0;
    s.hin.flow.resize(newlen);
    // Slots past the count in use may hold old values. hin.n itself is left alone; the caller
    // raises it once its points are moved.
    for (int k = s.hin.n + 1; k <= newlen; ++k) s.hin.flow(k) = 0;
    if (s.hydtime.size() < newlen) s.hydtime.resize(newlen);
}

// Works from the cheapest evidence to the dearest: flow at the starting pool, an inflow that never
// ends, then the elevation at which the table stores the most water the flood can bring, where the
// outflow is evaluated once more. A case it cannot judge returns true, so that false is kept for
// runs shown to stay dry.
bool OutflowCanBegin(DamState& s) {
    // The conduit of an internal-erosion run erodes from the first step and
    // can open a flow that the starting state does not show, once the pool
    // stands above its invert (below it nothing enters the conduit).
    if (s.ierosion && s.eord_start > s.iebaseel) return true;
    BreachSection sec;
    sec.npts = (s.upoption == 3) ? s.nmaxdt : s.nmaxxy;
    // The state counts vertices from 1 and the section vectors from 0, hence the shift in the
    // loop. A negative count would turn into a huge size in the cast, so it is cut to 0 first.
    sec.x.assign(static_cast<std::size_t>(std::max(sec.npts, 0)), 0.0);
    sec.y.assign(static_cast<std::size_t>(std::max(sec.npts, 0)), 0.0);
    for (int v = 1; v <= sec.npts; ++v) {
        sec.x[static_cast<std::size_t>(v - 1)] = s.xdist(s.jbr, v);
        sec.y[static_cast<std::size_t>(v - 1)] = s.yelev(s.jbr, v);
    }
    Outflow out;
    int fail = 0;
    BreachNow br{s.wb1(1), s.hc1(1), s.x1(1), s.hdcutbase1(1)};
    TotalSpwFlow(s, s.eord_start, out, br, sec, fail);
    if (out.Qtotal > 0) return true;
    const int nin = s.hin.n;
    if (nin < 1) return false;
    // Past the last inflow point the steps are the last interval, or the
    // first one while a subdivided step is worked off: a last inflow above 0
    // fills the pool without end.
    const double first = s.hydtime(2) - s.hydtime(1);
    const double last = nin >= 2 ? s.hydtime(nin) - s.hydtime(nin - 1) : first;
    if (s.hin.flow(nin) > 0 && (last > 0 || first > 0)) return true;
    // While nothing flows out the pool keeps all the water the flood brings
    // over the steps that move forward (a negative flow over a backward step
    // adds nothing): the highest pool is where the most has come in. Where
    // nothing flows even there, no outflow ever begins.
    const double f = StorageFactor();
    double volume = 0, most = 0;
    for (int k = 1; k < nin; ++k) {
        const double dt = s.hydtime(k + 1) - s.hydtime(k);
        // Trapezoid rule: a step of 0.5 between flows of 0 and 100 adds 25 * f, where f brings the
        // product to the unit of StorageAt, to which it is added below.
        if (dt > 0) volume += dt * (s.hin.flow(k) + s.hin.flow(k + 1)) / 2.0 * f;
        most = std::max(most, volume);
    }
    // Without a net gain the pool cannot rise above the start, where the outflow was already found
    // to be 0.
    if (!(most > 0)) return false;
    const auto& t = s.str;
    const double target = StorageAt(s, s.eord_start) + most;
    if (t.n < 1 || !(StorageAt(s, t.elev(t.n)) > target)) return true;   // past the table: not judged here
    // Bisection on storage: lo stays below the target and hi at or above it. The result is taken
    // from hi, so the remaining error of about 1e-6 lies on the high side and cannot hide a crest
    // that the pool just reaches.
    double lo = s.eord_start, hi = t.elev(t.n);
    for (int k = 0; k < 60 && hi - lo > 1.0e-6; ++k) {
        const double mid = (lo + hi) / 2.0;
        (StorageAt(s, mid) < target ? lo : hi) = mid;
    }
    // The conduit of an internal-erosion run opens once the pool reaches
    // its invert.
    if (s.ierosion && hi > s.iebaseel) return true;
    TotalSpwFlow(s, hi, out, br, sec, fail);
    return out.Qtotal > 0;
}

void TimeLoop(DamState& s) {
    EmbankmentState eb;
    LoopStep& st = eb.step;
    // Suffix 1 marks the start of a step and suffix 2 its end; the end values are moved to the
    // start values once the row is stored.
    double E1 = s.eord_start, E2 = s.eord_start;
    double I1 = 0, I2 = 0, O1 = 0, O2 = 0, S1 = 0, S2 = 0, t1 = 0, t2 = 0, dt = 0;
    int fail = 0;
    s.taudftotal = 0;
    s.taudfesint = 0;
    s.npts = (s.upoption == 3) ? s.nmaxdt : s.nmaxxy;
    eb.sec.npts = s.npts;
    eb.sec.x.assign(static_cast<std::size_t>(s.npts), 0.0);
    eb.sec.y.assign(static_cast<std::size_t>(s.npts), 0.0);
    for (int v = 1; v <= s.npts; ++v) {
        eb.sec.x[static_cast<std::size_t>(v - 1)] = s.xdist(s.jbr, v);
        eb.sec.y[static_cast<std::size_t>(v - 1)] = s.yelev(s.jbr, v);
    }
    if (s.riprap) FaceAllowable(s);

    // The row count of the outflow series is the limit on the steps, subdivided ones included.
    const int cap = s.hout.n;
    t1 = s.hydtime(1);
    dt = s.hydtime(2) - s.hydtime(1);
    S1 = StorageAt(s, E1);
    s.wb1(1) = s.hedgeb1(1) - s.ledgeb1(1);
    // No step that starts before tsub is tested for subdivision. Setting it a hundredth of a step
    // before t1 lets the first step qualify without resting on an exact comparison of times.
    double tsub = t1 - dt / 100.0;
    double dtsub = dt;
    const int nin = s.hin.n;
    // Taken before subdivision inserts points, so steps past the last inflow point keep the length
    // of the original last interval.
    double dtlast = (nin >= 2) ? s.hydtime(nin) - s.hydtime(nin - 1) : dt;

    s.kpts = 1;
    Outflow out;
    // Also stores the trial flow of the subdivision test in row k + 1, which the routed flow later
    // overwrites. Tailwater and control elevation are not part of it and are set by the callers.
    auto storeRow = [&](int k, const Outflow& o) {
        s.qps(k) = o.Qps;
        for (int j = 1; j <= s.nspway; ++j) s.qaux(k, j) = o.Qaux[static_cast<std::size_t>(j)];
        s.qot(k) = o.Qot;
        s.qumx(k) = o.qmax;
        s.qb(k) = o.qb;
        s.qbr(k) = o.Qbr;
    };
    {
        BreachNow br{s.wb1(1), s.hc1(1), s.x1(1), s.hdcutbase1(1)};
        TotalSpwFlow(s, E1, out, br, eb.sec, fail);
        storeRow(1, out);
        s.hydctl(1) = out.zh;
        O1 = out.Qtotal;
    }
    s.twelev(1) = s.twater ? s.hgluse : s.dambase;
    I1 = s.hin.flow(1);
    s.elevout(1) = E1;
    s.hout.flow(1) = O1;
    s.embintgrl(1) = 0;
    s.embtime(1) = t1;
    if (I1 == s.qpeakin) {
        s.elevin = E1;
        s.volin = S1;
    }
    s.psmaxcfs = s.qps(1);
    s.pstime = t1;
    // Peaks are kept for the first three spillways at most, while storeRow copies the flow of each
    // one.
    for (int j = 1; j <= s.nspway && j <= 3; ++j) {
        s.asmax[static_cast<std::size_t>(j)] = s.qaux(1, j);
        s.astime[static_cast<std::size_t>(j)] = t1;
        s.asmaxelev[static_cast<std::size_t>(j)] = E1;
    }

    if (s.drawdown && s.refpct > 0) {
        putBlank(s);
        putLine(s, "     Note:  The entered starting elevation of " + fmtF(s.eord_start, 8, 2) +
                       " is used in computing the reference");
        putLine(s, std::string(12, ' ') + "drawdown elevation corresponding to " + fmtF(100.0 * s.refpct, 6, 2) +
                       "% remaining storage.");
        putBlank(s);
        if (s.lowcrest > s.eord_start) {
            putBlank(s);
            putLine(s, "     Warning:  The reference drawdown elevation of " + fmtF(s.eord_start, 8, 2) +
                           " used in computing the percent of ");
            putLine(s, std::string(15, ' ') + "remaining storage is below the crest of the lowest spillway, " +
                           fmtF(s.lowcrest, 8, 2) + ".");
            putBlank(s);
        }
    }
    s.qpeakout = O1;
    s.volout = S1;
    s.timeout = t1;
    s.elevpeakout = E1;
    s.npkout = 1;
    s.maxintgrl = 0;
    s.dclowpoint = sp(1.0e20f);
    s.dctime = 0;
    s.subflag = false;
    // Rows count from 1, so 0 means that no step has been subdivided yet.
    s.subfirst = s.sublast = 0;

    for (;;) {
        const int k = s.kpts;
        // 1. Statistics of the start of the step.
        if (E1 > s.topofdam) s.otdur += dt;
        if (s.qot(k) > s.otcfs) {
            s.otcfs = s.qot(k);
            s.ottime = t1;
        }
        if (s.qb(k) > s.unitbrlp) s.unitbrlp = s.qb(k);
        if (E1 > s.maxpoolelev) {
            s.maxpoolelev = E1;
            s.maxpooltime = t1;
        }
        // 2. Step attempts.
        // A subdivided step is redone from the embankment values of its start.
        const StepStart stepStart = SaveStepStart(s);
        // An accepted step leaves by a break; a subdivided one goes round again with a shorter dt.
        // For a positive dt the second pass starts before the new tsub and is accepted without
        // another test.
        for (int attempt = 0;; ++attempt) {
            if (attempt > kIterationCap) throw FatalConvergence("the step subdivision");
            if (attempt > 0) RestoreStepStart(s, stepStart);
            // Past the inflow points the last inflow is held. The length is dtsub until the pieces
            // of a cut step are used up, then dtlast again.
            if (k + 1 > s.hin.n) {
                I2 = s.hin.flow(s.hin.n);
                dt = (t1 >= tsub) ? dtlast : dtsub;
            } else {
                I2 = s.hin.flow(k + 1);
                dt = s.hydtime(k + 1) - s.hydtime(k);
            }
            s.hin.dt = dt;
            t2 = t1 + dt;
            // A drawdown run goes straight to routing, with no embankment step and so no
            // subdivision.
            if (s.drawdown) break;
            st.k = k;
            st.t1 = t1;
            st.t2 = t2;
            st.dt = dt;
            st.E1 = E1;
            const bool formed = s.otbreach;
            if (!formed) IntactFaceStep(s, eb);
            else BreachFormedStep(s, eb);
            // Subdivision test.
            const bool test = (s.otbreach || s.ierosion) && s.qb(k) > sp(0.2f) && t1 >= tsub && k + 3 < cap;
            if (!test) break;
            {
                // The trial uses the eroded breach with the pool still at E1, so the growth it
                // shows comes from erosion and not from a changed pool level.
                BreachNow br{s.wb2, st.hc2, s.x2, st.hdcutbase2};
                Outflow o;
                TotalSpwFlow(s, E1, o, br, eb.sec, fail);
                storeRow(k + 1, o);
            }
            const double den = s.qb(k + 1) + s.qb(k);
            // Growth relative to the mean of both flows. From 1 to 1.05 gives 0.05 and the step
            // stands; 1 to 1.2 gives 0.18 and two pieces; 1 to 2 gives 0.67 and four.
            const double r = den != 0 ? 2.0 * (s.qb(k + 1) - s.qb(k)) / den : 0.0;
            if (!(r > sp(0.1f))) break;
            const int nsub = (r > sp(0.5f)) ? 4 : 2;
            dtsub = dt / nsub;
            // With t1 = 2 and dt = 0.4 in four pieces, tsub is 2.396: the pieces starting at 2.1,
            // 2.2 and 2.3 are left whole, and the step starting at 2.4 is tested again.
            tsub = t2 - dt / 100.0;
            s.subflag = true;
            if (s.subfirst == 0) s.subfirst = k;
            s.sublast = k + nsub - 1;
            // Past the last inflow point there is nothing to insert; dtsub and tsub alone shorten
            // the steps there.
            if (s.hin.n > k) {
                const int oldn = s.hin.n;
                const int m = oldn + nsub - 1;
                const double inext = s.hin.flow(k + 1);
                StrechArrays(s, m);
                // Runs from the top down so that no point is overwritten before it has moved. With
                // k = 3, five points and four pieces, points 5 and 4 go to 8 and 7, which frees 4
                // to 6.
                for (int j = oldn; j >= k + 1; --j) {
                    s.hin.flow(j + nsub - 1) = s.hin.flow(j);
                    s.hydtime(j + nsub - 1) = s.hydtime(j);
                }
                for (int j = 1; j <= nsub - 1; ++j) {
                    // Inflow is interpolated linearly: from 100 to 180 in four pieces the new
                    // points get 120, 140 and 160.
                    s.hin.flow(k + j) = I1 + (inext - I1) * j / nsub;
                    s.hydtime(k + j) = s.hydtime(k) + j * dtsub;
                }
                s.hin.n = m;
            }
        }
        // 3. Big erosion step.
        if ((s.otbreach) && s.hc1(k) - st.hc2 > sp(0.1f) * (s.topofdam - s.dambase)) s.bigstep = true;
        // 4, 5. Route.
        s.kpts = k + 1;
        const int kn = s.kpts;
        // Rows past the inflow points have no time of their own, so it is written here.
        if (s.hin.n < kn) s.hydtime(kn) = t2;
        {
            // Routing sees the breach as it stands at the end of the step, so the embankment step
            // has to come first.
            BreachNow br{s.wb2, st.hc2, s.x2, st.hdcutbase2};
            double tw = 0;
            // The control elevation is written only by the breach flow: a step
            // whose pool never stands above the headcut keeps the row's own
            // value instead of the last step's.
            out.zh = s.hydctl(kn);
            Route(s, E1, I1, O1, S1, t1, E2, I2, O2, S2, t2, out, tw, br, eb.sec, fail);
            storeRow(kn, out);
            s.twelev(kn) = tw;
            s.hydctl(kn) = out.zh;
        }
        if (fail != 0) {
            putBlank(s);
            putBlank(s);
            putBlank(s);
            putLine(s, "     ***** Fatal Convergence Error in QHead routine (called by WspVrt in Route).");
            putBlank(s);
            throw RunStop();
        }
        // 6, 7.
        if (!s.twater) s.twelev(kn) = s.dambase;
        if (s.ierosion) IEPoint13(s, kn);
        // 8. Statistics of the end of the step.
        if (I2 == s.qpeakin) {
            s.elevin = E2;
            s.volin = S2;
        }
        // The strict comparison keeps the first of equal outflow peaks, whereas the inflow peak
        // above takes the last row that matches.
        if (O2 > s.qpeakout) {
            s.npkout = kn;
            s.qpeakout = O2;
            s.timeout = t2;
            s.elevpeakout = E2;
            s.volout = S2;
        }
        if (s.qps(kn) > s.psmaxcfs) {
            s.psmaxcfs = s.qps(kn);
            s.pstime = t2;
        }
        for (int j = 1; j <= s.nspway && j <= 3; ++j)
            if (s.qaux(kn, j) > s.asmax[static_cast<std::size_t>(j)]) {
                s.asmax[static_cast<std::size_t>(j)] = s.qaux(kn, j);
                s.astime[static_cast<std::size_t>(j)] = t2;
                s.asmaxelev[static_cast<std::size_t>(j)] = E2;
            }
        // 9, 10. Row values; a full series stores its last row and ends.
        s.hout.flow(kn) = O2;
        s.elevout(kn) = E2;
        s.embtime(kn) = t2;
        E1 = E2;
        I1 = I2;
        O1 = O2;
        S1 = S2;
        t1 = t2;
        s.x1(kn) = s.x2;
        s.wb1(kn) = s.wb2;
        s.hc1(kn) = st.hc2;
        s.hdcutbase1(kn) = st.hdcutbase2;
        s.ledgeb1(kn) = s.ledgeb2;
        s.hedgeb1(kn) = s.hedgeb2;
        // With a cap of 100 the run ends after row 99.
        if (kn + 1 >= cap) {
            s.capreached = true;
            break;
        }
        // 11. Stop rules.
        if (kn <= s.lastpoint) continue;
        // Holds off the stop rules early in the run: with dt = 0.1 rows up to 10 always go on.
        if (kn * dt <= 1.0) continue;
        const double rate = (s.elevout(kn) - s.elevout(kn - 1)) / dt;
        // A pool above maxcutoffel that is still draining goes on, however slowly it falls.
        if (s.elevout(kn) > s.maxcutoffel && I2 < O2) continue;
        // Beyond this point the pool is level or falling, so the cutoff test accepts a slow fall
        // and not a slow rise.
        if (rate > 0) continue;
        const bool cutoffEnds = std::fabs(rate) <= s.cutoff;
        // A drawdown run ends only when its series is full.
        if (s.drawdown) continue;
        if (!s.breachrun && !s.ierosion) {
            if (cutoffEnds) break;
            continue;
        }
        // Settled means that the breach edges did not move in the last step, or that the outflow
        // surplus over the inflow is below a tenth of its peak. With a peak of 1000 and an inflow
        // of 100, that is an outflow under 190.
        auto settled = [&]() {
            bool edges = s.ledgeb1(kn) == s.ledgeb1(kn - 1) && s.hedgeb1(kn) == s.hedgeb1(kn - 1);
            bool small = O2 - I2 < sp(0.1f) * (s.qpeakout - I2);
            return edges || small;
        };
        // Both outcomes of this branch leave the pass, so a run with both flags set follows the
        // breach rules and not those for internal erosion.
        if (s.breachrun) {
            if (!s.otbreach) {
                if (cutoffEnds) break;
                continue;
            }
            // A headcut that moved or deepened in the last step keeps the run alive, even with a
            // steady pool.
            if (s.x1(kn) != s.x1(kn - 1) || s.hdcutbase1(kn) != s.hdcutbase1(kn - 1)) continue;
            if (settled() && cutoffEnds) break;
            continue;
        }
        // Internal-erosion run.
        if (s.qbr(kn) > 0) {
            // Compared exactly between the last two rows: a change in one of these erosion values
            // means the conduit is still at work.
            if (s.eyc(kn, 1) != s.eyc(kn - 1, 1) || s.eyc(kn, 2) != s.eyc(kn - 1, 2) ||
                s.dxc(kn, 8) != s.dxc(kn - 1, 8) || s.eyc(kn, 9) != s.eyc(kn - 1, 9))
                continue;
            if (settled() && cutoffEnds) break;
            continue;
        }
        if (cutoffEnds) break;
    }
}

}  // namespace quelda::dam
