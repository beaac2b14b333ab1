// Fixed-column products written after the summary: the "Hydrograph Routing"
// table, the internal-erosion section file and the "Spillway and Overtop
// Discharge Rating" table.
#pragma once

#include "engines/dam/state.h"

namespace quelda::dam {

// Discharge decimal count of the run's tables (2; 1 from 1,000,000 cfs; 0
// from 10,000,000 cfs of the largest flow of the run), from the steps the
// time loop wrote (1 .. kpts).
int DischargeDecimals(const DamState& s);

void RoutingTable(DamState& s);
void SectionFile(DamState& s);   // .BRI
void RatingTable(DamState& s);

}  // namespace quelda::dam
