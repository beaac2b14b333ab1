// The files that belong to a chosen run, without widgets: what the text
// viewer is given for a run of the dam table or an instance of the auxiliary
// table, and which View Aux. Spillway buttons a chosen dam run enables.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "summaries/run_list.h"

namespace quelda {

// Viewer tabs (the viewer's tab index).
enum ViewerTab : int {
  kTabSpillwayOutput = 0,
  kTabLhiInput = 1,
  kTabLspSamples = 2,
  kTabQueldaOutput = 3,
  kTabBreachProgression = 4,
  kTabBreachDetails = 5,
  kTabSummaryOutput = 6,
};

struct ViewerFile {
  int tab = 0;
  std::string path;
  bool operator==(const ViewerFile&) const = default;
};

struct ViewerFiles {
  std::vector<ViewerFile> files;  // in the order they are loaded
  int shownTab = 0;
};

// Dam table: tabs 0-3, then 4 and 5 only when the breach files exist; tab 3
// shown. `name` is the chosen run or one-run entry.
ViewerFiles DamTableViewerFiles(const std::string& projectFolder, const std::string& name);
// Auxiliary table: tabs 0, 1, 2 and 6; tab 0 shown.
ViewerFiles AuxTableViewerFiles(const std::string& projectFolder, const std::string& name);

// What choosing a dam-table line means for the auxiliary spillways: for each
// spillway n (index n - 1), whether it carried flow (its crest elevation,
// dam line n + 2, or its maximum flow, dam line 13 + n, is not "N/A") and so
// enables View Aux. Spillway n, and whether its summary must be written from
// the dam run (it carried flow and the run has no job file "<D>.AS<n>").
struct AuxSpillwayChoice {
  std::array<bool, 3> enabled{};
  std::array<bool, 3> writeRatedSummary{};
};
AuxSpillwayChoice ChooseAuxSpillways(const std::string& projectFolder, const SummaryEntry& entry);

// Whether the chosen entry is an internal-erosion run: dam line 20 is not "N/A".
bool IsInternalErosionRun(const SummaryEntry& entry);

// Writes the summary of spillway n of the run D, rated in the dam run, as
// "<project>/<D>/<D><n>_0.DIS" and copies the dam report beside it as
// "<D><n>_0.OUT" when it exists. False when nothing was written.
bool WriteRatedInstance(const std::string& projectFolder, const std::string& runFolder, int spillway,
                        std::string* error = nullptr);

}  // namespace quelda
