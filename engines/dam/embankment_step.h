// The embankment part of one step of the time loop: stress on the intact
// downstream face and cover failure, the breach step once a breach has
// formed, and the internal-erosion conduit.
#pragma once

#include "engines/dam/breach.h"
#include "engines/dam/state.h"
#include "engines/dam/total_outflow.h"

namespace quelda::dam {

// Values of the step being attempted.
struct LoopStep {
    int k = 0;            // row at the start of the step
    double t1 = 0, t2 = 0, dt = 0, E1 = 0;
    double hc2 = 0;       // new headcut top
    double hdcutbase2 = 0;// new headcut base
};

struct EmbankmentState {
    LoopStep step;
    BreachSection sec;    // section at the lowest crest point
    BreachInit init;      // what the breach initialisation gave
};

// Allowable unit discharge of a riprapped face (before routing).
void FaceAllowable(DamState& s);
// Intact face (no breach yet): stress, cover failure, conduit erosion.
void IntactFaceStep(DamState& s, EmbankmentState& eb);
// One breach step of a formed breach.
void BreachFormedStep(DamState& s, EmbankmentState& eb);

}  // namespace quelda::dam
