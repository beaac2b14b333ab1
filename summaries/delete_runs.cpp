#include "summaries/delete_runs.h"

#include <algorithm>
#include <filesystem>

#include "common/text.h"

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
    const bool ofTheRun = damRun && HasGroupUnderscore(e.name) && RunFolderOf(e.name) == chosen;
    if (sameKey || ofTheRun) names.push_back(e.name);
  }
  return names;
}

void DiscardEntry(std::vector<SummaryEntry>& entries, const std::string& name) {
  auto it = std::find_if(entries.begin(), entries.end(), [&](const SummaryEntry& e) { return e.name == name; });
  if (it != entries.end()) entries.erase(it);
}

namespace {

bool IsKeptExtension(const std::string& ext) {
  const std::string lower = [&] {
    std::string l = ext;
    for (char& c : l) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return l;
  }();
  return lower == "qlc" || lower == "p2c" || lower.rfind("as", 0) == 0;
}

}  // namespace

void DeleteRunOutputs(const std::string& projectFolder, const std::string& runName) {
  if (TrimBlanks(runName).empty()) return;
  std::string name = runName;
  std::replace(name.begin(), name.end(), '\\', '/');
  // An alternative "<job>/<letter>" lies in the job's folder of the run folder.
  fs::path folder = fs::path(projectFolder);
  if (HasGroupUnderscore(runName)) folder /= RunFolderOf(runName);
  fs::path base = folder / name;
  const fs::path dir = base.parent_path();
  const std::string stem = base.filename().string();
  std::error_code ec;
  std::vector<fs::path> doomed;
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string file = it->path().filename().string();
    if (file.size() <= stem.size() + 1 || file.compare(0, stem.size(), stem) != 0 || file[stem.size()] != '.')
      continue;
    const std::string ext = file.substr(stem.size() + 1);
    if (ext.find('.') != std::string::npos || IsKeptExtension(ext)) continue;
    std::error_code fe;
    if (it->is_regular_file(fe)) doomed.push_back(it->path());
  }
  for (const auto& p : doomed) fs::remove(p, ec);
  doomed.clear();
  if (fs::is_directory(base, ec)) {
    for (fs::directory_iterator it(base, ec), end; !ec && it != end; it.increment(ec)) {
      std::error_code fe;
      if (it->is_regular_file(fe)) doomed.push_back(it->path());
    }
    for (const auto& p : doomed) fs::remove(p, ec);
  }
}

}  // namespace quelda
