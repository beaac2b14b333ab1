// What the auxiliary-spillway screens decide without any widget: the chain
// of screens 9 (Auxiliary Spillways), 10 (Properties), 11 (Rating Table)
// and the headcut model screen; screen 9's count and label checks; the
// properties screen's layout by analysis type and its exchange with the
// spillway records; the materials list on the records; the key-by-key
// editors of the conditions grid and the Enter rules of the profile, layer
// and rating grids; the reach stations of the conditions grid; and the
// headcut screen's Plot computation.
//
// Spillway i (0-2) is of kind P (surface profile) or R (rating table) and
// has the analysis None, Stability or Integrity, as screen 9 chooses them
// (the store's frmAuxSpillways.optRating(i), optStability(i), optVosk(i)).
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "screens/enter_rules.h"

namespace quelda {

class InputStore;
class Project;
struct ProjectState;

// ---------------------------------------------------------------- chain

enum class AuxAnalysis { None, Stability, Integrity };

struct AuxKind {
  bool rating = false;  // R; else P
  AuxAnalysis analysis = AuxAnalysis::None;
};

// The kinds of spillways 0-2 as screen 9 holds them.
std::array<AuxKind, 3> AuxKindsOf(const InputStore& inputs);

enum class AuxScreen { Spillways, Properties, Rating, Headcut };
enum class AuxButton { Next, Previous };

enum class AuxTarget {
  Run,           // home screen shown, then the run command
  PSRating,      // screen 8
  Spillways,     // screen 9
  Properties,    // screen 10
  Rating,        // screen 11
  Headcut,       // the headcut model screen
  EndOfWalk,     // screens 3, 4, 5, 9, 10, 11 hidden, screen 1 shown
};

struct AuxStep {
  AuxTarget target = AuxTarget::Run;
  int index = 0;             // activeSpillwayIndex afterwards
  bool materialOne = false;  // the properties screen shows material 1
  bool tab0 = false;         // the properties screen goes to tab 0
  bool operator==(const AuxStep&) const = default;
};

// One move of the chain: from `screen` by `button`, with `n` spillways
// (auxSpillwayCount) and `i` the spillway shown (activeSpillwayIndex).
// A step whose target is the screen it starts from keeps that window and
// shows the spillway `index` in it.
AuxStep AuxChainStep(const std::array<AuxKind, 3>& kinds, int n, AuxScreen screen,
                     AuxButton button, int i);

// ---------------------------------------------------------------- screen 9

struct AuxCountView {
  const char* nextCaption;
  int count;  // rows enabled and auxSpillwayCount
};
// The number combo's text "0"-"3"; nothing for any other text.
std::optional<AuxCountView> AuxCountFor(const std::string& text);

struct AuxRefusal {
  const char* text;   // ends with one blank, as shown
  const char* title;  // "Input Data" or "Input Error"
};
// The refusal of screen 9's Next, if any: the combo's text and the three
// labels (compared exactly). A text other than "0"-"3" is refused like
// "Select".
std::optional<AuxRefusal> AuxNextRefusal(const std::string& comboText,
                                         const std::array<std::string, 3>& labels);

// ---------------------------------------------------------------- screen 10

struct PropertiesLayout {
  bool apply = false;          // nothing happens with no spillway
  std::string label9;          // empty: unchanged
  int condRows = 3;            // rows of grdCond, the two fixed ones included
  int condHeight = 1180;       // twips
  int condFrameHeight = 1800;  // twips
  std::array<bool, 6> tabEnabled{};
  std::array<bool, 6> tabVisible{};
  bool valleyFields = false;   // txtElevation, txtTopsoil, txtEnd and labels
  bool barrierFrames = false;  // crest barrier and barrier frames
  bool layerTable = false;     // grdTable, while tab 2 is current
};
// The layout for spillway `spillway`, with `externalFill` the two fill
// options "External Material" as shown (tabs 4 and 5 are visible then).
PropertiesLayout PropertiesLayoutFor(const InputStore& inputs, int auxSpillwayCount, int spillway,
                                     const std::array<bool, 2>& externalFill);

// Show: the record of spillway `s` into the screen's controls in the store.
void ShowSpillwayRecord(Project& project, int s);
// Store: the controls into the record of spillway `s`; `condRows` is the
// number of rows the conditions grid has in the current layout (only those
// rows are written).
void StoreSpillwayRecord(ProjectState& project, int s, int condRows);
// Clear: the controls emptied; the records untouched.
void ClearSpillwayControls(Project& project);

// setColNum: profile point numbers 1-21 and the reach stations of grdCond.
void SetColNum(InputStore& inputs);

// ---------------------------------------------------------------- materials
// The list of spillway `s`: positions 1..materialCount[s]; count + 1 the
// topsoil fill, count + 2 the general fill; the positions after hold the
// free records. All through materialOrder.

inline constexpr int kMaxMaterials = 100;

// Add: a new empty material at the end; the fills move up one. Its
// position, or 0 at 100 materials (nothing added).
int AddMaterial(ProjectState& project, int s);
// Insert: a new empty material at position n (1..count; with an empty list
// 1); the materials from n and the fills move up one. False at 100.
bool InsertMaterial(ProjectState& project, int s, int n);
// Delete the material at n (1..count): the materials after it and the fills
// move down one, the freed record goes after the general fill. The number
// shown afterwards: n, or the new count when n is beyond it (0 with an
// empty list). An empty list or an n outside the list changes nothing.
int DeleteMaterial(ProjectState& project, int s, int n);
// Empties a material record: empty texts, every property constant, "Percent
// Clay:" chosen, empty layer table.
void EmptyMaterial(ProjectState& project, int s, int record);

// ---------------------------------------------------------------- grids

// Enter in the surface profile (3 x 22) and in the layer table (3 x 101):
// row 1 stations, row 2 elevations.
EnterOutcome ProfileEnter(const CellReader& cells, int row, int col);
EnterOutcome LayerTableEnter(const CellReader& cells, int row, int col);
// Enter in a rating table (51 x 5): elevations rise (equal accepted), each
// needs its discharge; the discharge cell of row 50 sends the focus on.
EnterOutcome AuxRatingEnter(const CellReader& cells, int row, int col);

// The conditions grid's editor: rows 2..lastRow are edited (row 2 the
// retardance curve index), columns 1..lastCol the reaches.
struct CondKeyResult {
  bool accepted = false;         // false: beep
  std::optional<std::string> cell;  // the cell's new text
  std::string typed;             // the typing buffer afterwards
};
// A character key (not Enter nor Backspace) typed with `typed` in the
// buffer, in row `row`.
CondKeyResult CondKey(char32_t key, int row, const std::string& typed);
// The curve index of a retardance class letter ("b" -> "7.6"); nothing for
// any other text.
std::optional<std::string> RetardanceIndex(const std::string& text);
struct CondEnterResult {
  std::optional<std::string> cell;  // the letter turned into its index
  int row = 0, col = 0;
};
CondEnterResult CondEnter(const std::string& cellText, int row, int col, int lastRow, int lastCol);

// ---------------------------------------------------------------- headcut

struct HeadcutPlotResult {
  bool refused = false;  // "Enter the Required Values"
  std::array<std::string, 5> trimmed;  // the five boxes without blanks
};
inline constexpr const char* kEnterRequiredValues = "Enter the Required Values";
inline constexpr const char* kInsufficientInputTitle = "Insufficient Input";
// Plot's steps on the project: with Brix the model option 1; with Orlec
// the coefficients and the curve set from the five boxes a1, b1, a2, b2, c2
// (in that order), or the refusal. A box that is not a number (its whole
// text read in the C locale) refuses too.
HeadcutPlotResult HeadcutPlot(ProjectState& project, bool orlec, const std::array<std::string, 5>& boxes);

}  // namespace quelda
