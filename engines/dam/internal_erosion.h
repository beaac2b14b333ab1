// Internal erosion along a rectangular flow path (conduit) through the
// embankment: the 15-point section per time row, its enlargement and headcut
// per step, and the discharge through it.
#pragma once

#include <array>

#include "engines/dam/state.h"

namespace quelda::dam {

// Flow codes of a section row.
enum IEFlowCode {
    kIEFullCrown = 1,     // conduit full, grade at the crown at the outlet
    kIEFullTailwater = 2, // conduit full, outlet submerged
    kIEFreeOutlet = 3,    // free surface at the outlet, full upstream
    kIEFreeThrough = 4,   // free surface up to the entrance
    kIEWeirInside = 5,    // weir flow over the headcut inside the embankment
    kIEOpenBreach = 6,    // weir flow, headcut at the upstream face
    kIENoFlow = 8,
};

// Intersection (X[5], Y[5]) of the line through points 1, 2 with the line
// through points 3, 4 (index 0 unused).
void LineIntsct(std::array<double, 6>& X, std::array<double, 6>& Y);

// First row of the section from the four-point embankment section
// (xs, ys index 0..3: upstream toe, upstream crest edge, downstream crest
// edge, downstream toe); sets ledgeb1(1), hedgeb1(1).
void IntBreachInit(DamState& s, const std::array<double, 4>& xs, const std::array<double, 4>& ys);

// One erosion step from row kpts to row kpts+1; sets s.ledgeb2, s.hedgeb2,
// s.damcollapse.
void CErode(DamState& s, double ledge, double hedge, double qc, double tw, double dt);

// Conduit discharge qc and unit discharge qu at reservoir e, tailwater tw,
// conduit width b; writes points 11, 12 and the flow code of row kpts.
// Nothing is written when b <= 0.
void CDisch(DamState& s, double e, double tw, double b, double& qc, double& qu);

// Point 13 (water surface below the headcut) of row k, from the row's flow
// code and unit discharge qb(k); raised to the tailwater twelev(k).
void IEPoint13(DamState& s, int k);

}  // namespace quelda::dam
