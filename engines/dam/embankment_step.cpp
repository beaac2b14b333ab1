/*
 * Advances the embankment by one time step from row k, either with the downstream face intact or
 * with a breach already formed. FaceAllowable has to set qallow before a riprapped face is
 * stepped. IntactFaceStep compares the load with the allowable and starts the breach on failure;
 * BreachFormedStep erodes a formed breach from the values of row k.
 */
#include "engines/dam/embankment_step.h"

#include <algorithm>

#include "engines/dam/internal_erosion.h"
#include "engines/dam/stress.h"

namespace quelda::dam {

void FaceAllowable(DamState& s) {
    s.qallow = RRAllow(s.riprapd, s.initslope, s.riprapu, s.riprapt, s.riprapp, s.reposeangle);
}

void IntactFaceStep(DamState& s, EmbankmentState& eb) {
    LoopStep& st = eb.step;
    const int k = st.k;
    bool fails = false;
    if (s.riprap) {
        // A unit discharge of 6 against 4 allowed gives 150 percent.
        s.pctgross(k) = s.qumx(k) / s.qallow * 100.0;
        if (s.breachrun && s.pctgross(k) > 100.0) fails = true;
    } else {
        EmbStressEval(s, s.qumx(k), s.taudftotal, s.taudfesint, s.taug, s.tauef);
        s.embtaug(k) = s.taug;
        if (s.baresoil) {
            // Stress belongs to row k, the start of the step, but the integral to its end, hence k
            // + 1.
            s.embintgrl(k + 1) = 0;
            s.embtauef(k) = 0;
            s.pcteffect(k + 1) = 0;
        } else {
            s.embintgrl(k + 1) = s.taudfesint;
            s.embtauef(k) = s.tauef;
            s.maxintgrl = std::max(s.maxintgrl, s.embintgrl(k + 1));
            s.pcteffect(k + 1) = s.embintgrl(k + 1) / s.taudfeallow * 100.0;
        }
        // A negative allowable gives no usable ratio, so 101 stands for over the limit.
        if (s.taudftallow < 0) {
            s.pctgross(k) = s.embtaug(k) <= 0 ? 0.0 : 101.0;
        } else {
            s.pctgross(k) = s.embtaug(k) / s.taudftallow * 100.0;
            if (s.breachrun && (s.pctgross(k) >= 100.0 || s.pcteffect(k + 1) >= 100.0)) fails = true;
        }
    }
    if (fails) {
        s.otbreach = true;
        s.timeofbreach = st.t2;
        BreachInitialize(s, eb.sec.x, eb.sec.y, eb.sec.npts, s.isfp, eb.init, s.bigstep);
        eb.sec.iupedge = eb.init.iupedge;
        eb.sec.ictl = eb.init.ictl;
        st.hc2 = eb.init.hc2;
        st.hdcutbase2 = eb.init.hdcutbase2;
        s.hydctl(k) = eb.init.zh;
        // Bare soil already erodes in the step that starts the breach.
        if (s.baresoil) {
            BreachStart b{s.x2, s.wb2, st.hc2, st.hdcutbase2, s.ledgeb2, s.hedgeb2};
            BreachErosion(s, s.twelev(k), st.t1, st.dt, s.qumx(k), b, eb.init.sinface, eb.sec.x, eb.sec.y,
                          eb.sec.npts, eb.sec.iupedge, s.isfp, st.hc2, st.hdcutbase2, st.E1);
        }
        s.finalbrwidth = s.wb2;
        s.upheadcut = s.x2;
        return;
    }
    // CErode takes its row from s.kpts, so kpts has to equal k here.
    if (s.ierosion && s.hedgeb1(k) - s.ledgeb1(k) > 0) {
        CErode(s, s.ledgeb1(k), s.hedgeb1(k), s.qbr(k), s.twelev(k), st.dt);
        s.wb2 = s.hedgeb2 - s.ledgeb2;
        if (s.qbr(k) > s.ieflow) {
            s.ieflow = s.qbr(k);
            s.ietime = st.t1;
        }
    }
}

void BreachFormedStep(DamState& s, EmbankmentState& eb) {
    LoopStep& st = eb.step;
    const int k = st.k;
    BreachStart b{s.x1(k), s.wb1(k), s.hc1(k), s.hdcutbase1(k), s.ledgeb1(k), s.hedgeb1(k)};
    BreachErosion(s, s.twelev(k), st.t1, st.dt, s.qb(k), b, eb.init.sinface, eb.sec.x, eb.sec.y, eb.sec.npts,
                  eb.sec.iupedge, s.isfp, st.hc2, st.hdcutbase2, st.E1);
    s.finalbrwidth = s.wb2;
    s.upheadcut = s.x2;
}

}  // namespace quelda::dam
