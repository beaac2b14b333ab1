/*
 * Keeps one process-wide callback that supplies the summary rows, and turns a run name into the
 * data files of its sampled group. The callback runs afresh at each CurrentOverlayRuns call.
 * FindRunIndex then locates a row, and its index serves as the group start for OverlayFiles, which
 * answers a negative index with an empty list. Paths are only built here; no file is opened or
 * looked for.
 */
#include "results/spill_overlays.h"

#include <QtGlobal>

namespace quelda {

namespace {

OverlayRunSource& Source() {
  static OverlayRunSource source;
  return source;
}

bool SameText(const std::string& a, const std::string& b) {
  return QString::fromStdString(a).compare(QString::fromStdString(b), Qt::CaseInsensitive) == 0;
}

// A name that would name a file outside its run folder.
bool Unsafe(const std::string& name) {
  return name.find('/') != std::string::npos || name.find('\\') != std::string::npos ||
         name.find("..") != std::string::npos;
}

// The run folder part of an instance name: the name before its spillway
// digit and "_"; nothing when the name has no "_" after its first
// character.
bool FolderPart(const std::string& row, std::string& folder) {
  // For "Site2_001" the folder is "Site", while RunKey keeps the digit and gives "Site2". The
  // character before the "_" is dropped whatever it is.
  const size_t u = row.rfind('_');
  if (u == std::string::npos || u < 1) return false;
  folder = row.substr(0, u - 1);
  return true;
}

}  // namespace

OverlayRunSource SetOverlayRunSource(OverlayRunSource source) {
  OverlayRunSource old = std::move(Source());
  Source() = std::move(source);
  return old;
}

OverlayRuns CurrentOverlayRuns() { return Source() ? Source()() : OverlayRuns{}; }

std::string RunKey(const std::string& name) {
  const size_t u = name.rfind('_');
  if (u == std::string::npos || u == 0) return {};
  return name.substr(0, u);
}

int FindRunIndex(const std::vector<std::string>& rows, const std::string& run, bool byKey) {
  if (rows.empty()) return -1;
  for (size_t i = 0; i < rows.size(); ++i) {
    if (byKey) {
      if (SameText(RunKey(rows[i]), RunKey(run))) return static_cast<int>(i);
    } else {
      std::string folder;
      if (FolderPart(rows[i], folder) && SameText(folder, run)) return static_cast<int>(i);
    }
  }
  return -2;
}

std::vector<OverlayFile> OverlayFiles(const std::vector<std::string>& rows, int k,
                                      const std::array<bool, 3>& on,
                                      const std::string& projectFolder, const QString& ext) {
  std::vector<OverlayFile> out;
  if (k < 0 || static_cast<size_t>(k) >= rows.size()) return out;
  const std::string key = RunKey(rows[static_cast<size_t>(k)]);
  // With k = 4 and the switches on, off, on, rows 4 and 6 are taken and reported as overlays 0 and
  // 2. A row left out does not shift the numbers of the others.
  for (int j = 0; j < 3; ++j) {
    if (!on[static_cast<size_t>(j)]) continue;
    const size_t r = static_cast<size_t>(k + j);
    if (r >= rows.size()) continue;
    const std::string& row = rows[r];
    std::string folder;
    if (Unsafe(row) || !FolderPart(row, folder) || !SameText(RunKey(row), key)) continue;
    out.push_back({j, QString::fromStdString(projectFolder + "/" + folder + "/" + row) +
                          QLatin1Char('.') + ext});
  }
  return out;
}

}  // namespace quelda
