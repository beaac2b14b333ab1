// The phases of a run after the deck has been read: set-up, time loop,
// summary, tables and listings.
#pragma once

#include "engines/dam/state.h"

namespace quelda::dam {

void runPhases(DamState& s);

}  // namespace quelda::dam
