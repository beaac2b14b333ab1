// Stage-storage working tables: the expanded table at the elevation step,
// the low-volume table below the structure table, and the tabular listings.
#pragma once

#include <string>

#include "engines/dam/state.h"

namespace quelda::dam {

// Elevation rounded to 0.01 ft (truncation of the shifted value).
double RoundElev(double v);

void Expand(const RTable& X, const RTable& Y, int n, const RTable& XE, RTable& YE, int N);
void AreaToVolume(const RTable& E, const RTable& A, RTable& V, int n);
void VolExpand(const RTable& AE, const RTable& XE, RTable& VE, double V0, int N);
void VolFromArea(const RTable& XE, const RTable& AE, RTable& VE, int N, const RTable& E,
                 const RTable& A, const RTable& Vt, int n);
void ExpVol(int m, RTable& V, double Vtop);

// Largest expanded table the engine builds; a larger one is refused.
constexpr int kMaxExpandedPoints = 2000000;

// Low-volume table points (step 1 of its construction): leaves the table off
// when the count is 0 (the first structure elevation is then moved to the
// dam base).
void LowVolumeTable(DamState& s);
// The expanded table, the low-volume volumes and the elevation of zero storage.
void BuildWorkingTables(DamState& s);

// Storage at elevation E from the working tables.
double StorageAt(const DamState& s, double E);

// One "Listing of Tabular Data-" section; code 1: two decimals, 0: none.
void Output(DamState& s, const RTable& X, const RTable& Y, int count, const std::string& title,
            int code);
// Decimals code of a listing: 1 when the last value is at most 10000.
int ListingCode(const RTable& Y, int count);

}  // namespace quelda::dam
