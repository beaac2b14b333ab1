/*
 * Picks the entries that go with a deleted run, and drops single entries from a list by name.
 */
#include "summaries/delete_runs.h"

#include <algorithm>

namespace quelda {

namespace fs = std::filesystem;

std::string DeleteKeyOf(std::string_view name) {
  return HasGroupUnderscore(name) ? NameBase(name) : std::string(name);
}

std::vector<std::string> NamesToDelete(const std::vector<SummaryEntry>& entries, const std::string& chosen) {
  const std::string key = DeleteKeyOf(chosen);
  const bool damRun = !HasGroupUnderscore(chosen);
  std::vector<std::string> names;
  for (const auto& e : entries) {
    const bool sameKey = DeleteKeyOf(e.name) == key;
    // The key test can miss a dam run's instances, because their key is their base; comparing the
    // run folder with the chosen name brings them in.
    const bool ofTheRun = damRun && HasGroupUnderscore(e.name) && RunFolderOf(e.name) == chosen;
    if (sameKey || ofTheRun) names.push_back(e.name);
  }
  return names;
}

void DiscardEntry(std::vector<SummaryEntry>& entries, const std::string& name) {
  // Erases one match at most, so a second entry of the same name stays.
  auto it = std::find_if(entries.begin(), entries.end(), [&](const SummaryEntry& e) { return e.name == name; });
  if (it != entries.end()) entries.erase(it);
}

}  // namespace quelda
