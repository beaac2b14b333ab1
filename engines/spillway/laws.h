// Erosion laws of the spillway engine: vegetal cover failure (phase 1),
// concentrated-flow stress (phase 2), soil properties, and the headcut
// laws (phase 3). Pure functions of their arguments; all arithmetic is in
// single precision, with the constants and exponents written as the
// engine has always used them (0.333 is not one third).
//
// Tables are the engine's bounds-checked arrays, indexed from 1 (the
// unit-discharge series from 0, its element 0 being the time step).
#pragma once

#include <array>

#include "arrays.h"

namespace spill {

// Coefficients of the alternative (Orlec) headcut laws.
struct OrlecLaw {
    bool orlec = false;    // the Orlec laws replace the default ones
    float thcoef = 0.0f;   // threshold coefficient
    float thexp = 0.0f;    // threshold exponent
    float rtcoef = 0.0f;   // rate coefficient
    float rtconst = 0.0f;  // constant of the semi-log rate law
    float rtexp = 0.0f;    // exponent of the log-log rate law
    float rtlimit = 0.0f;  // lower limit of the rate coefficient
    bool rtlog = false;    // semi-log rate law (else log-log)
};

// Manning's n from a vegetal retardance curve index (an index below 1 is a
// Manning n itself); VR is the product of velocity and hydraulic radius.
float CMan(float vr, float ci, float nmin);

// Detachment rate coefficient, (ft/h)/(lb/ft^2). A negative percent clay
// carries the coefficient directly as its magnitude.
float EroCC(float pcl, float dens);

// Grain-size table: 29 boundary Reynolds numbers followed by 29 critical
// shear parameters.
void Sddt(std::array<float, 58>& table);

// Critical tractive stress (lb/ft^2) of a material of representative
// diameter d (in).
float TauCC(float d);

// Roughness of the bed material of representative diameter d (in).
float GrainN(float d);

// Hydraulic stress on a developing concentrated-flow channel.
float P2Str(float q, float h, float ci1, float ci2, float s1, float s2, float d, float rds);

// Result of the cover evaluation of one reach.
struct P1Result {
    int failStep = 0;       // step at which the cover fails; nh when it does not
    float depth = 0.0f;     // initial concentrated-flow depth (ft)
    int pct1 = 0;           // percent of the allowable stress-time integral
    int pct2 = 0;           // percent of the allowable peak stress
};

// Vegetal cover failure of one reach over the unit-discharge series
// qu[0..nh] (qu[0] is the time step). The note value of the reach and the
// note-pending flag are raised in place.
P1Result P1Fail(float ci, float cf, int mc, float dr, float pi, float d, float s, float su,
                float ciu, int nh, const Vec1<float>& qu, bool& notePending, float& noteValue);

// Headcut advance rate coefficient.
float AdRcc(float kh, const OrlecLaw& law);
// Headcut advance threshold, in the units of (q*H)^0.333.
float AdvTh(float kh, const OrlecLaw& law);
// Headcut advance distance (ft) in one step of dt hours; never negative.
float HdCA(float q, float h, float kh, float dt, const OrlecLaw& law);

// Hydraulic stress deepening a headcut. ys and slope are 1-based over the
// profile points and reaches; nr is the reach count.
float P3DcSt(float h, int reach, float xbg, float ybg, const Vec1<float>& ys, int nr, const Vec1<float>& slope,
             float xnd, float ybh, float d, float q, float yc);

// Float-to-integer conversion that never overflows: NaN gives 0, values
// outside +/-1e9 are clamped.
int ClampToInt(float v);

}  // namespace spill
