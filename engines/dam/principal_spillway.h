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
// Checks the hood data (messages into the report; an error throws RunStop);
// may set pipedia to 0 and numpipes to 1; returns the slug coefficient Cs.
double HoodInteg(DamState& s, double hlenib, double hlenbo, double inletinvert,
                 double bendelev, double outelev, double pipenv, double& pipedia,
                 int& numpipes);
void Hood(DamState& s, double E, double& Q, double TW);

}  // namespace quelda::dam
