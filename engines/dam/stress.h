// Erosional attack that the engine reports: shear stress of the overtopping
// flow on the downstream face, the allowable unit discharge over a riprapped
// face, and the stress table of an auxiliary spillway's exit channel.
#pragma once

#include <vector>

#include "engines/dam/state.h"

namespace quelda::dam {

// Stresses of one step at overtopping unit discharge q (cfs/ft): gross and
// effective stress, running maximum of the gross stress and the time integral
// of the effective stress over the step length s.hin.dt.
void EmbStressEval(DamState& s, double q, double& runmax, double& integral, double& taug,
                   double& tauef);

// Allowable unit discharge (cfs/ft) over a riprapped face of slope initslope
// (H:V) with D50 d50 (ft), uniformity u, thickness t (ft), porosity p and
// angle of repose reposeDeg (degrees).
double RRAllow(double d50, double initslope, double u, double t, double p, double reposeDeg);

// The stability table of spillway i at the peak of its discharge series.
void ComputeStability(DamState& s, const std::vector<double>& Q, int i);

}  // namespace quelda::dam
