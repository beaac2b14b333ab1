// Deleting runs, without widgets: which entries a Delete takes, and the
// removal of one entry's output files.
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

// Deletes the output files of the entry `runName` under `projectFolder`:
// in its folder (the project folder for a dam run, the run folder for an
// instance or an alternative), every file named `runName` + "." + an
// extension without a further "." (so run X never takes X.1.OUT of run
// X.1), except the input deck, the spillway jobs and the alternative jobs
// (extensions "qlc", "p2c" and those beginning "as", in any case); then
// every file directly inside the folder named `runName`, when there is one
// (its subfolders stay). A blank name does nothing. Errors are ignored: a
// file that cannot be deleted stays.
void DeleteRunOutputs(const std::string& projectFolder, const std::string& runName);

}  // namespace quelda
