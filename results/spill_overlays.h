// The maximum, mean and minimum runs of a sampled group drawn over the
// spillway erosion graph and the spillway hydrograph.
//
// The summary tables rank each group of sample instances by three
// consecutive statistics rows (maximum, mean, minimum). The graphs learn
// those rows through an `OverlayRuns` value that the program's frame
// supplies (SetOverlayRunSource): the results library never reaches the
// summary windows itself. Without a source no overlay is drawn.
//
// Contract of the widget-free parts:
//  - RunKey: the name before its last "_"; empty when it has none or the
//    "_" comes first.
//  - FindRunIndex: -1 for an empty list; the first row that matches the
//    run (letters compared without regard to case); -2 when none does.
//    `byKey` (result window): the row's key equals the run's key; else
//    (spillway graph window) the row without its last two characters
//    before "_" equals the run name whole.
//  - OverlayFiles: for each switched-on overlay j (0 maximum, 1 mean,
//    2 minimum) of the group at row k, the file
//    <project>/<row without digit and sample>/<row>.<ext>. A row past the
//    end of the list, of another group (another key), or whose name could
//    lead out of the project folder ("/", "\", "..") gives no file: that
//    overlay is left out.
#pragma once

#include <QString>
#include <array>
#include <functional>
#include <string>
#include <vector>

namespace quelda {

struct OverlayRuns {
  std::string projectFolder;
  std::string currentRun;               // the run summary table's chosen run
  std::vector<std::string> damRows;     // the run table's statistics rows
  std::vector<std::string> auxRows;     // the spillway table's statistics rows
  int auxEntries = 0;                   // entries listed by the spillway table
};
using OverlayRunSource = std::function<OverlayRuns()>;
// Installs the source (an empty function removes it); returns the previous.
OverlayRunSource SetOverlayRunSource(OverlayRunSource source);
// The source's value now; an empty value without a source.
OverlayRuns CurrentOverlayRuns();

std::string RunKey(const std::string& name);
int FindRunIndex(const std::vector<std::string>& rows, const std::string& run, bool byKey);

struct OverlayFile {
  int which = 0;   // 0 maximum, 1 mean, 2 minimum
  QString path;    // as the message names it
};
std::vector<OverlayFile> OverlayFiles(const std::vector<std::string>& rows, int k,
                                      const std::array<bool, 3>& on,
                                      const std::string& projectFolder, const QString& ext);

}  // namespace quelda
