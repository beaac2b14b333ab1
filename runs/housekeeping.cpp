#include "runs/housekeeping.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <system_error>
#include <vector>

#include "common/text.h"
#include "engines/common/own_outputs.h"
#include "engines/common/run_outputs.h"
#include "project/bounded.h"
#include "project/project.h"
#include "project/run_index.h"

namespace quelda {

namespace fs = std::filesystem;

namespace {

// The same letters, whatever their case.
bool SameLetters(std::string_view a, std::string_view b) {
  return a.size() == b.size() && ToUpperAscii(a) == ToUpperAscii(b);
}

// True when `name` is an output that a run or a check of the run `stem` in
// `folder` writes: "<stem>.<one of the run outputs>", and for a deck's run
// also "<stem><n>.<one of the sampler's files>" (n = 1 to 3, the job prefix
// of spillway n), the stem and the extension in any letter case. A stem in
// another case than the run's names another deck's outputs while that deck
// ("<that stem>.QLC") is there.
bool IsOutputOfRun(const fs::path& folder, const std::string& stem, bool deckRun, const std::string& name) {
  if (name.size() <= stem.size() + 1 || !SameLetters(name.substr(0, stem.size()), stem)) return false;
  const std::string ownStem = name.substr(0, stem.size());
  const std::string_view rest = std::string_view(name).substr(stem.size());
  bool output = false;
  if (rest.front() == '.') {
    output = engine::IsRunOutputExtension(rest.substr(1));
  } else if (deckRun && rest.size() > 2 && rest[0] >= '1' && rest[0] <= '3' && rest[1] == '.') {
    output = engine::IsSamplerFileExtension(rest.substr(2));
  }
  if (!output) return false;
  return ownStem == stem || !engine::DeckBeside((folder / ownStem).string());
}

// The folder and file stem of a run's outputs; false for a name that is not
// a run name (it could name files outside the project).
bool OutputsOf(const std::string& projectFolder, const std::string& runName, fs::path* folder,
               std::string* stem) {
  if (TrimBlanks(runName).empty() || !IsValidRunName(runName)) return false;
  const RunSummaryPaths paths = SummaryPathsOf(projectFolder, runName);
  fs::path root(projectFolder);
  const fs::path own(paths.own);  // <folder>/<name>.DIS
  if (fs::path(paths.folder) == root / runName) {
    // A deck's run: beside the decks.
    *folder = root;
    *stem = runName;
  } else {
    *folder = own.parent_path();
    *stem = own.stem().string();
  }
  return true;
}

}  // namespace

namespace {

// Removes the entries of the run summaries whose name `drop` picks; the
// others keep their order. Returns how many went.
int DropEntries(Project& p, const std::function<bool(const std::string&)>& drop) {
  const std::size_t count =
      static_cast<std::size_t>(std::clamp<int>(p.summaryRunCount, 0, static_cast<int>(p.summaryRunNames.size())));
  if (p.summaryRows.size() < p.summaryRunNames.size()) p.summaryRows.resize(p.summaryRunNames.size());
  std::size_t to = 0;
  for (std::size_t k = 0; k < count; ++k) {
    if (drop(p.summaryRunNames[k])) continue;
    if (to != k) {
      p.summaryRunNames[to] = std::move(p.summaryRunNames[k]);
      p.summaryRows[to] = std::move(p.summaryRows[k]);
    }
    ++to;
  }
  const int dropped = static_cast<int>(count - to);
  p.summaryRunNames.erase(p.summaryRunNames.begin() + static_cast<std::ptrdiff_t>(to),
                          p.summaryRunNames.begin() + static_cast<std::ptrdiff_t>(count));
  p.summaryRows.erase(p.summaryRows.begin() + static_cast<std::ptrdiff_t>(to),
                      p.summaryRows.begin() + static_cast<std::ptrdiff_t>(count));
  p.summaryRunCount = static_cast<std::int16_t>(to);
  return dropped;
}

}  // namespace

int DropVanishedAlternatives(Project& p, const std::string& jobName, std::string_view kept) {
  return DropEntries(p, [&](const std::string& name) {
    const bool alternative = name.size() == jobName.size() + 2 && name.compare(0, jobName.size(), jobName) == 0 &&
                             (name[jobName.size()] == '\\' || name[jobName.size()] == '/');
    return alternative && kept.find(name.back()) == std::string_view::npos;
  });
}

bool IsEntryOfRun(const std::string& projectFolder, const std::string& runName, const std::string& entry) {
  if (entry == runName) return true;
  if (!IsValidRunName(entry) || !IsValidRunName(runName)) return false;
  return SummaryPathsOf(projectFolder, entry).folder == SummaryPathsOf(projectFolder, runName).folder;
}

std::vector<std::string> EntriesOfRun(const Project& p, const std::string& runName) {
  const std::size_t count =
      static_cast<std::size_t>(std::clamp<int>(p.summaryRunCount, 0, static_cast<int>(p.summaryRunNames.size())));
  std::vector<std::string> entries;
  for (std::size_t k = 0; k < count; ++k)
    if (IsEntryOfRun(p.projectFolder, runName, p.summaryRunNames[k])) entries.push_back(p.summaryRunNames[k]);
  return entries;
}

int DropRunEntries(Project& p, const std::string& runName) {
  return DropEntries(p, [&](const std::string& name) { return IsEntryOfRun(p.projectFolder, runName, name); });
}

int AddSummaryRow(Project& p, int firstField, const std::string& summaryPath,
                  const std::string& runName) {
  const int count = std::clamp<int>(p.summaryRunCount, 0, static_cast<int>(p.summaryRunNames.size()));

  int row = -1;
  for (int k = 0; k < count; ++k)
    if (p.summaryRunNames[static_cast<std::size_t>(k)] == runName) {
      row = k;
      break;
    }
  if (row < 0) {
    if (count >= INT16_MAX) throw IndexError("too many runs in the run summaries");
    row = count;
    p.summaryRunNames.resize(static_cast<std::size_t>(row) + 1);
    p.summaryRunNames[static_cast<std::size_t>(row)] = runName;
    p.summaryRunCount = static_cast<std::int16_t>(row + 1);
  }
  if (p.summaryRows.size() < p.summaryRunNames.size()) p.summaryRows.resize(p.summaryRunNames.size());

  const auto lines = ReadSummaryFileLines(summaryPath);
  if (!lines) return row;
  // A dam run's lines fill its dam list, a spillway run's its own list: the
  // two never overwrite each other.
  RunSummaryLines& target = p.summaryRows[static_cast<std::size_t>(row)];
  const bool spillway = firstField >= kSpillwaySummaryFirstField;
  std::vector<std::string>& list = spillway ? target.spillway : target.dam;
  std::size_t line = static_cast<std::size_t>(std::max(0, spillway ? firstField - kSpillwaySummaryFirstField : firstField));
  for (const auto& value : *lines) {
    if (line >= static_cast<std::size_t>(kSummaryLinesLimit)) break;
    if (list.size() <= line) list.resize(line + 1);
    list[line++] = value;
  }
  return row;
}

void DeleteRunOutputs(const std::string& projectFolder, const std::string& runName) {
  fs::path folder;
  std::string stem;
  if (!OutputsOf(projectFolder, runName, &folder, &stem)) return;
  const bool deckRun = folder == fs::path(projectFolder);
  std::error_code ec;
  std::vector<fs::path> doomed;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code fileEc;
    if (!it->is_regular_file(fileEc)) continue;
    if (IsOutputOfRun(folder, stem, deckRun, it->path().filename().string())) doomed.push_back(it->path());
  }
  const fs::path runFolder = folder / stem;
  if (fs::is_directory(runFolder, ec) && !fs::is_symlink(runFolder, ec)) {
    for (fs::directory_iterator it(runFolder, ec), end; !ec && it != end; it.increment(ec)) {
      std::error_code fileEc;
      if (it->is_regular_file(fileEc) || it->is_symlink(fileEc)) doomed.push_back(it->path());
    }
  }
  for (const auto& path : doomed) fs::remove(path, ec);
}

void DeleteFolderTree(const std::string& projectFolder, const std::string& folder) {
  const fs::path root = fs::weakly_canonical(fs::path(projectFolder));
  const fs::path target = fs::weakly_canonical(fs::path(folder));
  const auto rel = target.lexically_relative(root);
  if (projectFolder.empty() || rel.empty() || rel == "." || *rel.begin() == "..")
    throw std::invalid_argument("not a folder below the project folder: " + folder);
  fs::remove_all(target);
}

std::string ExtensionOf(std::string_view fileName) {
  const auto dot = fileName.find('.');
  return dot == std::string_view::npos ? std::string() : std::string(fileName.substr(dot + 1));
}

}  // namespace quelda
