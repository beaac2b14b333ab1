// Run set-up between the deck reading and the first routing step: working
// series, cross-checks of the deck's data, starting elevation, working
// tables, conduit geometry and the first internal-erosion section.
#pragma once

#include "engines/dam/state.h"

namespace quelda::dam {

void RunSetup(DamState& s);

// Principal spillway preparation: orifice coefficient default and conduit
// geometry (a principal spillway computed from its inlet and conduit).
void PrepareConduit(DamState& s);

}  // namespace quelda::dam
