// Run set-up between the deck reading and the first routing step: working
// series, cross-checks of the deck's data, starting elevation, working
// tables, conduit geometry and the first internal-erosion section.
#pragma once

#include <array>

#include "engines/dam/state.h"

namespace quelda::dam {

// Why the set-up stops a run (or, for NoOutflow, why the routing that
// follows cannot give an outflow hydrograph).
enum class SetupStop {
    None,
    NoAreaOrVolume,        // the last structure-table row has neither area nor volume
    LowestCrestAboveTop,   // routing starts from a discharge, no crest below the top of dam
    DischargeAboveTop,     // the starting discharge is above the top-of-dam discharge
    BelowBaseAndTable,     // lowest possible water surface below base of dam and structure table
    TableTooLarge,         // a working stage-storage table would need too many points
    PrincipalCrestLow,     // principal spillway crest below the elevation of zero storage
    AuxCrestLow,           // auxiliary spillway crest below the elevation of zero storage
    ConduitPastDam,        // internal erosion: conduit station past the end of the crest profile
    NoOutflow,             // the flood cannot raise the pool and nothing flows at the start
    Other,                 // any other stop (hood inlet data, convergence)
};

// What the set-up found: the stop with the values its report line names,
// and the minimum-crest error line, which the run writes and goes on after.
struct SetupCheck {
    SetupStop stop = SetupStop::None;
    std::array<double, 3> values{};
    bool minimumCrestBelowBase = false;
    std::array<double, 2> minimumCrest{};   // the minimum crest, the base of dam
    // Internal erosion: the conduit station lies before the first crest-profile
    // station, where the run computes on a crest extended past the profile
    // (and goes on): the conduit station, the first station.
    bool conduitBeforeDam = false;
    std::array<double, 2> conduitStations{};
};

// The set-up of a run; `check`, when given, receives why it stops.
void RunSetup(DamState& s, SetupCheck* check = nullptr);

// The set-up as a run makes it on a deck its reading passes took without a
// result code, with no routing: where it stops and why. When it goes on,
// the starting state of the flood is looked at too: a flood that cannot
// raise the pool to where anything flows (every time step 0 or below, no
// inflow above 0, or too little of it to reach a crest) while nothing flows
// at the starting elevation leaves the routing without any outflow, on
// which the run stops (NoOutflow).
SetupCheck CheckSetup(DamState& s);

// Principal spillway preparation: orifice coefficient default and conduit
// geometry (a principal spillway computed from its inlet and conduit).
void PrepareConduit(DamState& s);

}  // namespace quelda::dam
