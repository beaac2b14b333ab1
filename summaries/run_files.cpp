/*
 * Turns a name picked in a summary table into file paths and spillway flags. The run_list helpers
 * first cut the name into its run folder, base or spillway digit; the paths are then built
 * relative to the project folder and go through Under, which settles separators and letter case
 * before a tab receives them. WriteRatedInstance is the one function here that writes files, for a
 * spillway rated within the dam run.
 */
#include "summaries/run_files.h"

#include <filesystem>

#include "common/text.h"
#include "engines/common/whole_file.h"
#include "runs/rated_spillway_summary.h"

namespace quelda {

namespace fs = std::filesystem;

namespace {

bool Exists(const std::string& path) { return FindFileNoCase(path).has_value(); }

// The file as the run wrote it, found whatever the letter case of its
// extension; the name asked for when there is none.
std::string Under(const std::string& projectFolder, const std::string& rest) {
  // The name of an alternative holds a backslash, which has to become a folder separator:
  // "Dam1_3\A" in run folder "Dam" gives "Dam/Dam1_3/A.out". Only this relative part is converted,
  // not the project folder.
  std::string r = rest;
  for (char& c : r)
    if (c == '\\') c = '/';
  return OpenablePath(projectFolder + "/" + r);
}

}  // namespace

ViewerFiles DamTableViewerFiles(const std::string& projectFolder, const std::string& name) {
  const std::string d = RunFolderOf(name);
  const std::string b = NameBase(name);
  ViewerFiles v;
  v.files.push_back({kTabSpillwayOutput, Under(projectFolder, d + "/" + name + ".out")});
  v.files.push_back({kTabLhiInput, Under(projectFolder, b + ".LHI")});
  v.files.push_back({kTabLspSamples, Under(projectFolder, b + ".LSP")});
  v.files.push_back({kTabQueldaOutput, Under(projectFolder, d + ".OUT")});
  const std::string hct = Under(projectFolder, d + ".HCT");
  const std::string bre = Under(projectFolder, d + ".BRE");
  // Under returns a path even when no file is there, so the optional tabs need their own test.
  if (Exists(hct)) v.files.push_back({kTabBreachProgression, hct});
  if (Exists(bre)) v.files.push_back({kTabBreachDetails, bre});
  v.shownTab = kTabQueldaOutput;
  return v;
}

ViewerFiles AuxTableViewerFiles(const std::string& projectFolder, const std::string& name) {
  const std::string d = RunFolderOf(name);
  const int digit = SpillwayDigitOf(name);
  const std::string sample = d + (digit ? std::to_string(digit) : std::string());
  ViewerFiles v;
  v.files.push_back({kTabSpillwayOutput, Under(projectFolder, d + "/" + name + ".out")});
  v.files.push_back({kTabLhiInput, Under(projectFolder, sample + ".LHI")});
  v.files.push_back({kTabLspSamples, Under(projectFolder, sample + ".LSP")});
  v.files.push_back({kTabSummaryOutput, Under(projectFolder, d + ".OUT")});
  v.shownTab = kTabSpillwayOutput;
  return v;
}

AuxSpillwayChoice ChooseAuxSpillways(const std::string& projectFolder, const SummaryEntry& entry) {
  AuxSpillwayChoice c;
  const std::string d = RunFolderOf(entry.name);
  for (int n = 1; n <= 3; ++n) {
    const std::string crest = FieldValue(entry, 0, n + 1);
    const std::string flow = FieldValue(entry, 0, 12 + n);
    // A line the summary does not hold says nothing about the spillway.
    const bool carried = (!crest.empty() && crest != "N/A") || (!flow.empty() && flow != "N/A");
    const auto i = static_cast<std::size_t>(n - 1);
    c.enabled[i] = carried;
    c.writeRatedSummary[i] = carried && !Exists(Under(projectFolder, d + ".AS" + std::to_string(n)));
  }
  return c;
}

bool IsInternalErosionRun(const SummaryEntry& entry) {
  // A summary too short to hold this line gives "", which counts as no internal erosion.
  const std::string v = FieldValue(entry, 0, 19);
  return !v.empty() && v != "N/A";
}

bool WriteRatedInstance(const std::string& projectFolder, const std::string& runFolder, int spillway,
                        std::string* error) {
  const std::string folder = projectFolder + "/" + runFolder;
  // Spillway 2 of run "Dam" gives the stem "Dam/Dam2_0", so LoadInstances lists the result as
  // instance 0, ahead of the others.
  const std::string target = folder + "/" + runFolder + std::to_string(spillway) + "_0";
  RatedSpillwayRequest rq;
  rq.spillway = spillway;
  rq.damBasePath = projectFolder + "/" + runFolder;
  rq.summaryPath = target + ".DIS";
  std::error_code ec;
  if (!fs::is_directory(folder, ec)) {
    if (error) *error = "the run folder " + folder + " does not exist";
    return false;
  }
  if (!WriteRatedSpillwaySummary(rq, error)) return false;
  const std::string report = OpenablePath(rq.damBasePath + ".OUT");
  // The copy comes after the summary, so a failed rating leaves no report behind; the return value
  // speaks for the summary alone.
  if (fs::exists(report, ec)) engine::CopyFileWhole(report, target + ".OUT");
  return true;
}

}  // namespace quelda
