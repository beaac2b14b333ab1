// The time loop: routes the inflow hydrograph step by step and advances the
// embankment (face stress, cover failure, overtopping breach, internal-
// erosion conduit), subdividing steps where the breach flow grows fast.
#pragma once

#include "engines/dam/state.h"

namespace quelda::dam {

void TimeLoop(DamState& s);

// Gives the inflow flow series exactly newlen values, keeping values 1..n
// (the count in use) and zeroing the rest. The step-time series grows with
// it when it is shorter.
void StrechArrays(DamState& s, int newlen);

}  // namespace quelda::dam
