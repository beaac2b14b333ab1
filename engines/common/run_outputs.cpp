/*
 * Decides by extension alone whether a file is a run's, a check's or the sampler's, comparing it
 * with the lists without regard to letter case.
 */
#include "engines/common/run_outputs.h"

#include <cctype>

namespace quelda::engine {

namespace {

// Lengths must agree, so "ERR" does not match "ERR0". The casts matter because toupper is
// undefined for the negative values a plain char may hold.
bool SameLetters(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t k = 0; k < a.size(); ++k)
    if (std::toupper(static_cast<unsigned char>(a[k])) != std::toupper(static_cast<unsigned char>(b[k])))
      return false;
  return true;
}

template <typename List>
bool AnyOf(const List& list, std::string_view extension) {
  for (std::string_view e : list)
    if (SameLetters(e, extension)) return true;
  return false;
}

}  // namespace

bool IsRunOutputExtension(std::string_view extension) {
  return AnyOf(kDamEngineOutputs, extension) || AnyOf(kSpillwayEngineOutputs, extension) ||
         SameLetters(kRunSummary, extension) || SameLetters(kDerivedDeck, extension) ||
         AnyOf(kCheckFindings, extension);
}

bool IsSamplerFileExtension(std::string_view extension) { return AnyOf(kSamplerFiles, extension); }

}  // namespace quelda::engine
