// Open-channel relations shared by the spillway profile, the overtopping and
// the stress computations: Manning's n from a vegetal retardance curve index,
// critical and normal depth of a trapezoidal section, and the wide-channel
// relations per unit width. No state.
#pragma once

namespace quelda::dam {

// Manning's n for the product VR of velocity and hydraulic radius; a curve
// index below 1 is itself the n (nmin is then not applied).
double CMan(double VR, double CI, double nmin);

// Critical depth of a trapezoid (bottom width b, side slope z H:V) for the
// discharge Q; tolerance 0.0001/f ft.
double DCrit(double Q, double b, double z, double f);

// Normal depth of a trapezoid at bed slope S0; VR starts the search and nmin
// is the lower limit of n. Tolerance 0.0001/f ft.
double DNorm(double Q, double b, double z, double f, double S0, double CI, double VR,
             double nmin);

// Wide-channel relations at unit discharge q (n from CMan(q, CI, 0.02)).
double Eslope(double q, double CI, double d);
// Eslope with the n of CMan(q, CI, 0.02) already found (a march at one unit
// discharge over one segment keeps it).
double EslopeWithN(double q, double n, double d);
double NormalDepth(double q, double S0, double CI);
double CritSlope(double q, double CI);

// Trapezoid geometry.
inline double TrapArea(double d, double b, double z) { return (z * d + b) * d; }
double TrapHydRadius(double d, double b, double z);

}  // namespace quelda::dam
