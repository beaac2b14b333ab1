// Principal spillway: drop inlet (low-stage opening and high-stage weir) into
// a conduit of one or more barrels; the discharge is the smallest capacity of
// its controls. A hood inlet replaces the riser.
#pragma once

#include <vector>

#include "engines/dam/state.h"

namespace quelda::dam {

void PipeGeoProp(double& diafeet, double pipedia, double condwdt, double condhgt,
                 int numpipes, double fillet, double& pipearea, double& hrad);

double WeirDischarge(double E, double crest, double length, double coeff, double TW);
double OrificeDischarge(double E, double invert, double orifCoeff, double weirCoeff,
                        double width, double height, double TW);
double PipeOrificeDischarge(double E, double inletInvert, double outletInvert, double D,
                            double orifArea, double orifCoeff, double TW, double pipedia);
double PipeDischarge(double E, double Ke, double D, double A, double R, double L, double n,
                     double outletInvert, double TW);

// Discharge at reservoir E with tailwater TW; sets s.twe.
void PSDischarge(DamState& s, double E, double& Q, double TW);

// Low-tailwater rating at the m elevations (index k-1 for row k).
void PSBuild(DamState& s, const std::vector<double>& elev, std::vector<double>& Q, int m,
             std::vector<double>& TW);

// Hood inlet.
double WetArea(double D, double h);

// The hood inlet's data as its rating takes them: the horizontal lengths
// inlet to bend and bend to outlet (0: a straight pipe), the elevations of
// the inlet invert (the high-stage crest), the bend and the outlet, the
// pipe's Manning's n and its diameter in inches.
struct HoodData {
    double hlenib = 0, hlenbo = 0, inletinvert = 0, bendelev = 0, outelev = 0, pipenv = 0, pipedia = 0;
};
// The limits of the hood data checks (single precision, as the rating
// compares them): the shortest horizontal length inlet to bend (feet,
// itself too short), the band of Manning's n and the smallest diameter
// (inches) rated.
inline constexpr float kHoodShortestLength = 0.1f;
inline constexpr float kHoodRoughnessLow = 0.005f, kHoodRoughnessHigh = 0.1f;
inline constexpr float kHoodSmallestPipe = 0.2f;
// The checks of the hood data, in the order the rating makes them. The deck
// checker reports from the same rules.
enum class HoodCheck {
    ShortPipe,         // horizontal length inlet to bend at or below 0.1 ft: stops
    OutletAboveInlet,  // outlet above the inlet invert: stops
    BendAboveInlet,    // with a bend: the bend above the inlet invert: stops
    OutletAboveBend,   // with a bend: the outlet above the bend: stops
    RoughnessHigh,     // Manning's n above 0.1: a warning
    NoRoughness,       // Manning's n at or below 0: stops
    RoughnessLow,      // Manning's n above 0 and below 0.005: a warning
    SmallPipe,         // diameter below 0.2 inches: rated at 0, a warning
    PipeAboveInlet,    // the pipe at the outlet (its top, or its middle) above
                       // the inlet invert: an approximate rating, a warning
};
inline constexpr HoodCheck kHoodChecks[] = {
    HoodCheck::ShortPipe,     HoodCheck::OutletAboveInlet, HoodCheck::BendAboveInlet,
    HoodCheck::OutletAboveBend, HoodCheck::RoughnessHigh, HoodCheck::NoRoughness,
    HoodCheck::RoughnessLow,  HoodCheck::SmallPipe,        HoodCheck::PipeAboveInlet,
};
bool HoodFails(HoodCheck check, const HoodData& d);
// Whether a failed check stops the run (the others warn).
bool HoodStops(HoodCheck check);
// The level the PipeAboveInlet warning names: the top of the pipe at the
// outlet, or its middle when that too is above the inlet invert (a pipe
// SmallPipe rates at 0 has no size); `top` says which.
double HoodOutletPipeLevel(const HoodData& d, bool* top = nullptr);

// Checks the hood data (messages into the report; an error throws RunStop);
// may set pipedia to 0 and numpipes to 1; returns the slug coefficient Cs.
double HoodInteg(DamState& s, double hlenib, double hlenbo, double inletinvert,
                 double bendelev, double outelev, double pipenv, double& pipedia,
                 int& numpipes);
void Hood(DamState& s, double E, double& Q, double TW);

}  // namespace quelda::dam
