// Report sections computed by the spillway relations: the exit-channel
// stability table and the diagnostic ratings of the computed spillways.
#include <vector>

#include "engines/dam/aux_spillway.h"
#include "engines/dam/stress.h"
#include "engines/dam/summary.h"

namespace quelda::dam {

void StabilityTable(DamState& s, int j) {
    // The spillway's discharge at every step of the run.
    std::vector<double> q;
    for (int k = 1; k <= s.hout.n && s.qaux.has(k, j); ++k) q.push_back(s.qaux(k, j));
    ComputeStability(s, q, j);
}

void AuxDiagnosticRatings(DamState& s) { AuxSpwCompute(s, s.topofdam); }

}  // namespace quelda::dam
