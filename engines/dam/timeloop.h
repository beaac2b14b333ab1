// The time loop: routes the inflow hydrograph step by step and advances the
// embankment (face stress, cover failure, overtopping breach, internal-
// erosion conduit), subdividing steps where the breach flow grows fast.
#pragma once

#include "engines/dam/state.h"

namespace quelda::dam {

void TimeLoop(DamState& s);

// Whether the routing of a set-up run can give any outflow: something flows
// at the starting elevation (the time loop's first outflow evaluation), or
// the flood can raise the pool (a step whose inflow and length are of one
// sign, the steps past the last inflow point included). When neither holds
// the pool never rises to a crest, the outflow hydrograph stays empty and
// the run stops after the routing. An internal-erosion run always can (its
// conduit erodes from the first step). Evaluates the outflow as the time loop
// does first (hood inlet constants included); nothing is routed.
bool OutflowCanBegin(DamState& s);

// Gives the inflow flow series exactly newlen values, keeping values 1..n
// (the count in use) and zeroing the rest. The step-time series grows with
// it when it is shorter.
void StrechArrays(DamState& s, int newlen);

}  // namespace quelda::dam
