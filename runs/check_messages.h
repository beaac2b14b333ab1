// The texts of the integrity checkers' message numbers. The checkers write
// numbers only; these two catalogues give the error table the words in
// which faulty input is reported to the user.
//
// Deck catalogue: numbers 1-98 (the deck integrity checker). Spillway
// catalogue: numbers 1-99 (the spillway job checker). A number outside a
// catalogue has no entry (nullopt); the error table then refuses the whole
// findings file.
//
// A deck text beginning "WARNING" (60, 61, 70) marks its finding as a
// warning whatever the finding's own flag.
#pragma once

#include <optional>
#include <string>

namespace quelda {

inline constexpr int kDamCheckMessageCount = 98;
inline constexpr int kSpillwayCheckMessageCount = 99;

std::optional<std::string> DamCheckMessage(int number);
std::optional<std::string> SpillwayCheckMessage(int number);

}  // namespace quelda
