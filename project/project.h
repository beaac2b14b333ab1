// The project held in memory: the input store (the screens' values), the job
// texts, the auxiliary-spillway, material and distribution records, the
// hydrograph arrays, the run summaries, the window and screen tables and the
// flags. One Project object is owned by the application and passed by
// reference to whoever needs it; nothing here is a global.
//
// Flags keep their traditional values (-1 true, 0 false) where the files and
// the screens use them; ranges are those of the records (see bounded.h: every
// index is checked and an out-of-range one throws IndexError).
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "project/bounded.h"
#include "project/input_store.h"

namespace quelda {

// One uncertain quantity (a material property, or the hydrograph's peak or
// duration). kind 0 = constant (no distribution); kinds 0-25.
struct DistributionRecord {
  std::int16_t kind = 0;
  std::string tag;       // sampler variable name: "PK", "DU", "IW(3)", ...
  std::string kindName;  // set by the distribution editor only
  std::string parameter1, parameter2, parameter3, parameter4;
  std::string baseValue;  // hydrograph slots only
  bool operator==(const DistributionRecord&) const = default;
};

// Material properties, numbered the same everywhere.
enum MaterialProperty : int {
  kPlasticityIndex = 1,
  kRepresentativeDiameter = 2,
  kPercentClay = 3,
  kDetachmentRate = 4,
  kDryDensity = 5,
  kHeadcutIndex = 6,
};

// One row of the catalogue of distribution kinds: the text of the editor's
// kind list, the sampler's keyword (empty for the constant), the captions of
// the parameters (empty = not taken) and the editor's explanation.
struct DistributionKindInfo {
  const char* name;
  const char* parameters[4];
  const char* keyword;
  const char* explanation;
  // The number of parameters (captions that are not empty).
  int ParameterCount() const;
};
// Kinds 0-25: the one table every user of the kinds reads.
const DistributionKindInfo& DistributionKind(int kind);  // throws IndexError
constexpr int kDistributionKindCount = 26;

struct MaterialRecord {
  std::string description;
  std::string plasticityIndex;
  std::string dryDensity;
  std::string percentClay;
  std::string detachmentRate;
  std::string representativeDiameter;
  std::int16_t percentClayChosen = -1;
  std::int16_t detachmentRateChosen = 0;
  Bounded<DistributionRecord, 1, 6> distributions;
  std::string headcutIndex;
  Bounded2<std::string, 1, 2, 1, 100> points;  // row 1 station, row 2 elevation
  bool operator==(const MaterialRecord&) const = default;
};

struct AuxSpillwayRecord {
  Bounded2<std::string, 1, 2, 1, 100> profile;     // row 1 station, row 2 elevation
  Bounded2<std::string, 2, 5, 1, 100> conditions;  // 2 RCI, 3 VCF, 4 maint. code, 5 root depth
  std::string sideSlope;
  std::string bottomWidth;
  std::string valleyFloorElevation;
  std::string topsoilDepth;
  std::string exitChannelEnd;
  std::int16_t hasCrestBarrier = 0;
  std::string breachDepth;
  std::int16_t hasBarrier = 0;
  std::string barrierStation;
  Bounded<std::int16_t, 0, 1> fillNone;
  Bounded<std::int16_t, 0, 1> fillInPlace;
  Bounded<std::int16_t, 0, 1> fillExternal;
  Bounded<std::string, 0, 1> fillMaterialNumber;
  // Columns 71-72 of the job's header, as read (blank: none): a run reads
  // an older job's options there, and a save keeps them.
  std::string jobHeaderFlags;
  AuxSpillwayRecord() { fillNone.fill(-1); }
  bool operator==(const AuxSpillwayRecord&) const = default;
};

// The summary lines of one run-list entry: `dam` the lines of the dam run's
// "<X>.DIS", `spillway` those of the entry's own spillway summary (empty for
// a dam run and for an alternative without a summary file).
struct RunSummaryLines {
  std::vector<std::string> dam;
  std::vector<std::string> spillway;
  bool operator==(const RunSummaryLines&) const = default;
};

// One profile layer or curve of the result graphs.
struct GraphSeries {
  Bounded<double, 0, 3001> xValues;
  Bounded<double, 0, 3001> yValues;
  std::int16_t pointCount = 0;
  std::string seriesName;
  std::int32_t colorNumber = 0;
  std::string materialName;
  std::string materialDetachmentRate;
  std::string materialDryDensity;
  std::string materialPercentClay;
  std::string materialPlasticityIndex;
  std::string materialDiameter;
  std::string materialHeadcutIndex;
};

// Icon of a message box shown through WindowHooks::message.
enum class MessageIcon { Information, Exclamation, Critical };

class Project;

// Hooks through which the model asks the application to act on windows.
// All optional; without them (tests, console use) the model only resets the
// store. `form` is the screen's or window's name ("frmDamSurface").
struct WindowHooks {
  std::function<void(const std::string& form)> unload;       // close the window
  std::function<void(const std::string& form)> hide;         // hide when visible
  std::function<void(const std::string& form)> hideRestore;  // hide, normal state
  // Shows a message box with an OK button only (the job text parser's notes
  // on a sampling block, shown as it goes); without it nothing is shown.
  std::function<void(const std::string& text, const std::string& title, MessageIcon icon)> message;
  // Stores into `project` what an open screen shows but keeps outside the
  // input store (the auxiliary spillway properties screen: the spillway
  // and the material on view), so that a deck written or compared now has
  // the edits just typed. See StoreShownInput.
  std::function<void(Project& project)> storeShown;
};

// Every member of the project, by the names the rest of the system uses.
struct ProjectState {
  // ---- the screens' values
  InputStore inputs;

  // ---- project texts and paths
  std::string projectFolder;
  std::string currentInputFile;
  std::string lineBreak = "\r\n";
  std::string damJobText;
  Bounded<std::string, 0, 100> spillwayJobTexts;
  Bounded<std::string, 0, 100> elementNames;
  std::string hydrographText;
  std::string parseBuffer;
  std::string runOptionLetter;
  std::string spillwayEnginePath;
  // The installation directory (the folder of the programs): catalogues.
  std::filesystem::path installDir;

  // ---- flags and selections
  std::int16_t dataChanged = 0;
  std::int16_t programClosing = 0;
  std::int16_t activeSpillwayIndex = 0;  // 0-2
  int auxSpillwayCount = 0;              // 0-3
  std::int16_t distPropertyCode = 0;     // 1-6

  // ---- screens and windows
  std::int16_t childWidth = 0, childHeight = 0;  // twips
  Bounded<std::int16_t, 1, 7> childWindowOpen;  // 7: the spillway graphs
  Bounded<std::string, 1, 12> screenForms;  // form names
  Bounded<std::string, 1, 12> screenNames;
  Bounded<std::int16_t, 1, 12> screenOrder;
  std::int16_t inputWindowScreen = 0;
  Bounded<std::string, 0, 6> errorTableHeaders;

  // ---- auxiliary spillways, materials, sampling
  Bounded<AuxSpillwayRecord, 0, 2> auxSpillwayRecords;
  Bounded2<MaterialRecord, 0, 2, 0, 102> materialRecords;
  Bounded2<std::int16_t, 0, 2, 1, 102> materialOrder;
  Bounded<std::int16_t, 0, 2> materialCount;
  std::int16_t currentMaterialCount = 0;
  Bounded<DistributionRecord, 1, 2> hydrographDistributions;
  std::string sampleInstances = "1";
  std::string sampleSeed = "1";
  std::int16_t useLatinHypercube = -1;
  std::int16_t restrictedPairing = -1;
  std::string sampleRecords;
  std::string samplingText;

  // ---- hydrograph arrays (points from index 1)
  Bounded<double, 0, 5000> hydTimes;
  Bounded<double, 0, 5000> hydFlows;
  // Resampled flows, point j at index j (from 1); sized by ResampleHydrograph.
  std::vector<double> resampledFlows;

  // ---- run summaries
  static constexpr int kSummaryFieldLimit = 50;  // names per catalogue
  Bounded2<std::string, 0, 1, 0, 49> summaryFieldNames;
  Bounded<std::int16_t, 0, 1> summaryFieldCount;
  Bounded2<std::int16_t, 0, 1, 0, 49> summaryFieldChosen;
  Bounded2<std::int16_t, 0, 1, 0, 49> summarySelectedFields;
  Bounded<std::int16_t, 0, 1> summarySelectedCount;
  // One row per run name (summaryRows[k] belongs to summaryRunNames[k]):
  // the dam run's summary lines and the entry's own spillway-summary lines,
  // kept apart so that neither overwrites the other. Field f of the dam list
  // shows dam line f + 1, field f of the spillway list spillway line f + 1.
  std::vector<RunSummaryLines> summaryRows;
  std::vector<std::string> summaryRunNames;
  // Always the number of run names.
  std::int16_t summaryRunCount = 0;
  std::string summaryOrder = "1";

  // ---- headcut model coefficients
  double headcutA1 = 0, headcutB1 = 0, headcutA2 = 0, headcutB2 = 0, headcutC2 = 0;
  std::int16_t headcutModelOption = 0;
  int headcutCurveSet = -1;  // -1 = not set yet; else 0-3

  // ---- graph layers
  Bounded<GraphSeries, 0, 102> graphSeries;

  // ---- window hooks (set by the application; copied with the project)
  WindowHooks windows;
};

// The project object. Copying it copies every value (the copy's store has no
// listeners); assigning one project to another keeps the target's store
// listeners and its registry of open child windows (childWindowOpen), and
// reports a change of everything.
class Project : public ProjectState {
 public:
  Project();
  Project(const Project& other);
  Project& operator=(const Project& other);

 private:
  void BindStore();
};

// Start-up values: child-window size, summary-field catalogues read from
// `installDir` ("Summary.idt", "Summary.ids"), error-table headings, screen
// list, material order and empty records, sampling defaults. A catalogue that
// is missing or unreadable gives an empty list (the summary table then shows
// no names); more than 50 items are cut to 50.
void InitializeDataModel(Project& project, const std::filesystem::path& installDir);
void InitScreenList(Project& project);
// The registered child window n (1-6, as childWindowOpen numbers them):
// 1 "frmQuelda" (home screen), 2 "frmSummaryTable", 3 "frmOutputGraph",
// 4 "frmEditor", 5 "frmSummaryGraphics", 6 "frmErrorTable".
const std::string& ChildWindowForm(int n);  // IndexError outside 1-6

// Items of a summary-field catalogue: an item ends at a comma or a line end;
// an item in double quotes may hold commas and loses its quotes. At most
// `limit` items are returned.
std::vector<std::string> ParseSummaryCatalogue(std::string_view text, int limit = 50);
// Reads a catalogue file; an empty list (and *ok false) when it cannot be read.
std::vector<std::string> ReadSummaryCatalogue(const std::filesystem::path& path, bool* ok = nullptr);

// ---- reset and unloading
// Forgets the project's job texts (open, new, shut-down). Resets the material
// counts of all three spillways, the hydrograph distributions and the
// sampling settings too, so a new project never inherits another's data.
void ResetProjectData(Project& project);
// Unloads every input screen (their values go back to the load-time
// defaults) and the windows that show project data, then ClearSpillwayData.
void UnloadInputScreens(Project& project);
void HideInputScreens(Project& project);
void HideFormRestore(Project& project, const std::string& form);
// Runs the storeShown hook when one is set. Every deck write and comparison
// (WriteInputRecords) runs it first.
void StoreShownInput(Project& project);
void ClearSpillwayData(Project& project);

// The windows unloaded by UnloadInputScreens, in order.
const std::vector<std::string>& UnloadedWindows();
// The screens hidden by HideInputScreens, in order.
const std::vector<std::string>& HiddenInputScreens();

// ---- material editor of the spillway profile screen (works on
// activeSpillwayIndex and the frmAuxSpillwayProfile controls)
// n is a list position 1-102; outside it IndexError is thrown.
// ShowMaterial fills every material field from material n alone, an empty
// stored value as an empty box.
void ShowMaterial(Project& project, int n);
void SaveMaterial(Project& project, int n);
void ClearMaterialFields(Project& project);

}  // namespace quelda
