// Level-pool routing step, the bisection for a prescribed outflow and the
// headcut progression file.
#pragma once

#include "engines/dam/state.h"
#include "engines/dam/total_outflow.h"

namespace quelda::dam {

// Acre-ft per cfs-hour.
inline double StorageFactor() { return sp(0.08264f); }

// One routing step from (E1, I1, O1, S1, t1) to t2 with inflow I2: the end
// elevation E2, outflow O2, storage S2, the outflow components at E2 in
// `out` and the tailwater TW. `fail` is the profile-failure flag.
void Route(DamState& s, double E1, double I1, double O1, double S1, double t1, double& E2,
           double I2, double& O2, double& S2, double t2, Outflow& out, double& TW,
           const BreachNow& br, const BreachSection& sec, int& fail);

// Bisection in [lo, hi] for the elevation whose total outflow is Qtarget:
// the end elevation in hi, the outflow of the final midpoint in Qtarget, its
// storage in S.
void ElevGet(DamState& s, double& lo, double& hi, double& Qtarget, double& S, Outflow& out,
             const BreachNow& br, const BreachSection& sec);

// One row of the headcut progression file (opened with its header on the
// first call of the run).
void WriteHct(DamState& s, double t2, double E2, double station, double base, double tw);

}  // namespace quelda::dam
