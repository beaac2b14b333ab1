// Overtopping breach of the embankment at the lowest crest station: headcut
// initialisation at cover failure, headcut deepening and advance (energy or
// stress law), breach widening, and the unit discharge through the breach.
#pragma once

#include <vector>

#include "engines/dam/state.h"

namespace quelda::dam {

// Section arrays: point i (1-based) at index i-1, from the upstream toe to
// the downstream toe.

// Values that BreachInitialize hands back to the time loop.
struct BreachInit {
    double hc2 = 0;        // headcut top
    double hdcutbase2 = 0; // headcut base
    double sinface = 0;    // sine of the downstream face below the crest edge
    int iupedge = 0;       // upstream crest edge
    int ictl = 0;          // hydraulic control point
    double zh = 0;         // control elevation (hydctl of the step)
};

// Sets s.x2, s.wb2, s.ledgeb2, s.hedgeb2 and gives the rest in `out`;
// bigstep is cleared.
void BreachInitialize(DamState& s, const std::vector<double>& xsec,
                      const std::vector<double>& ysec, int npts, int isfp, BreachInit& out,
                      bool& bigstep);

// Start-of-step state of one breach step.
struct BreachStart {
    double xh = 0;     // headcut position
    double w = 0;      // breach width
    double zc = 0;     // headcut top
    double zb = 0;     // headcut base
    double ledge = 0;  // low edge
    double hedge = 0;  // high edge
};

// One step of length dt (h) from time t: sets s.x2, s.wb2, s.ledgeb2,
// s.hedgeb2, s.damcollapse and (in the step they are reached) s.breachinit,
// s.breachform; the new headcut top and base come back in hc2, hdcutbase2.
void BreachErosion(DamState& s, double tw, double t, double dt, double q,
                   const BreachStart& st, double sinface, const std::vector<double>& xsec,
                   const std::vector<double>& ysec, int npts, int iupedge, int isfp,
                   double& hc2, double& hdcutbase2, double wse);

// Unit discharge (cfs/ft) through the breach at reservoir e; qmin is the
// intact-crest unit discharge; zh returns the control elevation used.
double QBreach(DamState& s, double e, double xh, double zb, double tw,
               const std::vector<double>& xsec, const std::vector<double>& ysec, int npts,
               int iupedge, int ictl, double qmin, double& zh);

// Crest elevation at station st.
double CrestE(double st, int n, const RTable& station, const RTable& elevation);

// Friction slope of unit discharge q at depth d (n 0.02, factor 1.49).
double BreachSlope(double q, double d);

// Depth below the critical depth yc at which the specific energy (wide
// channel, unit discharge q) is Et; bisection on [0, yc]. `what` names the
// search in the convergence failure.
double BrinkDepth(double q, double yc, double Et, const char* what);

// Stress-law headcut advance rate (ft/h) of a headcut of height H under the
// jet stress tauj, with brink depth y1 and flow depth `depth` over the brink;
// the rate is limited by the erosion rate of the face, and reaching that
// limit sets s.damcollapse.
double HeadcutAdvanceRate(DamState& s, double tauj, double y1, double H, double depth,
                          double q, double tauc, double kd);

}  // namespace quelda::dam
