// Summary section of the dam run report: stage-storage warnings, the
// shortening of the outflow hydrograph, the breach details file, drawdown
// results, the banner, the six numbered tables and the slope table.
#pragma once

#include "engines/dam/state.h"

namespace quelda::dam {

void Summary(DamState& s);

// Parts of the summary, in the order the section writes them.
void BreachDetailsFile(DamState& s);   // .BRE
void DrawdownResults(DamState& s);
void ElevationSummary(DamState& s);    // table 1
void FlowSummary(DamState& s);         // table 2
void SpillwaysSummary(DamState& s);    // table 3
void OvertoppingSummary(DamState& s);  // table 4
void InternalErosionSummary(DamState& s);  // table 5
void DrawdownSummary(DamState& s);     // table 6
void SlopeTables(DamState& s);

// Exit-channel stability table of auxiliary spillway j (analysis type 2).
void StabilityTable(DamState& s, int j);
// Diagnostic ratings of the computed auxiliary spillways (listing option AUX).
void AuxDiagnosticRatings(DamState& s);

}  // namespace quelda::dam
