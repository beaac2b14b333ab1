// Deleting runs, without widgets: which entries a Delete takes.
//
// Names are compared exactly (case counts: "run1" and "RUN1" are two runs).
// The key of a name is the name itself when it holds no "_" after its first
// character, its base otherwise; Delete takes every entry whose key equals
// the chosen entry's key, and for a dam run "<X>" also the entries of its run
// folder (its instances and alternatives "<X><n>_<i>\<letter>"), whose files
// the run's deletion removes, so that no entry is left without its files.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "summaries/run_list.h"

namespace quelda {

std::string DeleteKeyOf(std::string_view name);

// The names of `entries` that deleting `chosen` removes, in list order.
std::vector<std::string> NamesToDelete(const std::vector<SummaryEntry>& entries, const std::string& chosen);

// Removes the first entry named exactly `name`; nothing when there is none.
void DiscardEntry(std::vector<SummaryEntry>& entries, const std::string& name);

// The files of each entry taken are removed by the run commands' own
// DeleteRunOutputs (runs/housekeeping.h), the one routine for both.

}  // namespace quelda
