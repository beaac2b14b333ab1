// The checks the distribution editor makes before it stores what it shows:
// the seed and the number of instances must be given, then the parameter
// rules of the chosen kind apply in order; the first rule that fails gives
// the one message shown ("Data Check", information icon) and nothing is
// stored.
//
// Parameter values are read leniently: the number a text begins with
// (leading blanks skipped, "." as decimal point in every locale, an
// exponent allowed), 0 when it begins with none ("1.2.3" is 1.2, "." is 0).
// Empty means a text of length 0; blanks are not empty.
#pragma once

#include <array>
#include <string>

namespace quelda {

struct DistributionEntry {
  std::string seed;
  std::string instances;
  int kind = 0;  // the kind list's index; -1 when its text was typed over
  std::array<std::string, 4> parameters;
};

// The message of the first rule that fails; empty when every rule passes.
std::string ValidateDistributionEntry(const DistributionEntry& entry);

inline constexpr const char* kDistributionCheckTitle = "Data Check";

}  // namespace quelda
