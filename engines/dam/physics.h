// Physical constants of the engine's arithmetic (feet, seconds, pounds), in
// single precision like every other decimal constant of the engine.
#pragma once

#include "engines/dam/table.h"

namespace quelda::dam {

inline constexpr double kG = sp(32.174f);   // gravity, ft/s²
inline constexpr double k2G = sp(64.348f);  // twice gravity, as one constant
inline constexpr double kW = sp(62.4f);     // unit weight of water, lb/ft³

}  // namespace quelda::dam
