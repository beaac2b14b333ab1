// Total outflow of the dam at one reservoir elevation: principal spillway,
// auxiliary spillways, crest overtopping, overtopping breach and internal-
// erosion conduit, with the tailwater found by a fixed-point and bisection
// iteration on the tailwater rating.
#pragma once

#include <array>
#include <vector>

#include "engines/dam/state.h"

namespace quelda::dam {

// The breach cross-section handed through the routing to the breach flow.
// Point i (1-based) at index i-1.
struct BreachSection {
    std::vector<double> x, y;
    int npts = 0;
    int iupedge = 0;   // upstream crest edge
    int ictl = 0;      // hydraulic control point
};

// The breach (or conduit) state of the step being routed.
struct BreachNow {
    double width = 0;   // breach width (wb2) or conduit width
    double top = 0;     // headcut top elevation (hc2)
    double xh = 0;      // headcut position (x2)
    double base = 0;    // headcut base elevation (hdcutbase2)
};

// Every component of the outflow at one elevation.
struct Outflow {
    double Qps = 0;
    std::vector<double> Qaux;       // entries 1..nspway (index 0 unused)
    double QauxTotal = 0;
    double Qot = 0;
    double qmax = 0;     // largest overtopping unit discharge
    double qb = 0;       // breach (or conduit) unit discharge
    double Qbr = 0;      // breach (or conduit) discharge
    double Qtotal = 0;
    double zh = 0;       // control elevation of the breach flow (set only by the breach)
};

// Principal spillway discharge at E with tailwater TW by the spillway's kind.
double PrincipalSpillwayFlow(DamState& s, double E, double TW);

// Discharge of auxiliary spillway i at E with tailwater TW (0 at or below its
// crest; the rating table or the water-surface profile otherwise).
double AuxSpillwayFlow(DamState& s, int i, double E, double TW, int& fail);

// TotalSpwFlow: the outflow at E; fail is the caller's profile-failure flag.
// Writes s.hgluse, s.twe and s.twwarn.
void TotalSpwFlow(DamState& s, double E, Outflow& out, const BreachNow& br,
                  const BreachSection& sec, int& fail);

// SpwFlow: principal plus auxiliary spillways at E with the given tailwater,
// without crest, breach or conduit flow; profile failures are not reported.
double SpwFlow(DamState& s, double E, double TW);

}  // namespace quelda::dam
