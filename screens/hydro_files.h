// The hydrograph screen's file imports and exports, without any widget.
//
// Each parser takes a file's bytes (lines may end with CR LF, LF or CR) and
// returns what the import puts on the screen, or the failure message the
// screen shows, or nothing at all (the imports that end silently). A file is
// parsed whole before anything is applied, so a bad file never leaves a
// half-imported table: ApplyHydroImport then writes the result to the store,
// each grid in one batch.
//
// Imports (a file is read whole or refused; a refusal that comes from one
// line names it; no import empties the title: one that finds no title in the
// file keeps the hydrograph's own). Every value read from a file goes into
// its cell only as typing or a paste would put it there (GridValueFault:
// a number without a sign of at most 10 characters), a computed one (times
// from clocks or card times, a flow plus a base flow) cut to the cell's 10
// characters as the conversions write theirs; and a file with more points
// than the 5000 rows a table holds is refused at its first line past them:
// - Zephyra and Ulmoran time series (TAB-delimited, a date and clock and a
//   discharge a line): clock readings become hours since the first data line
//   (a reading not later than the one before starts a new day). Blank lines may end the file; a blank line with data after it
//   fails the import (the series would be cut short). Variable table, title "Zephyra" or
//   "Ulmoran", start time "0.0"; the final increment stays (a series names
//   none, and a blank one is no step a run can take).
// - TAB-delimited text: time and discharge a line, each
//   value a number without a sign that fits a cell (blanks around it go);
//   a third field, or a time not later than the one before, fails the
//   import naming the line; blank lines may end the file, a blank line with
//   data after it fails. Variable table.
// - Marlo: a HYD record block (what the XHY export writes) into the constant
//   table at its increment, or a card file ('3' cards name the hydrographs,
//   '5' cards give their points) whose chosen hydrograph fills both tables,
//   trailing zero rows trimmed and the rows past the import blanked in both,
//   the increment taken from the first two times (a blank line with more of
//   its points after it fails the import).
// - HX75 output: the chosen block after the "INPUT HYDROGRAPH:" line into the
//   constant table, each value plus the block's base flow.
//   A HYD block's increment is a number its box takes, and a value line
//   holds nothing past column 70 (its five fields), or the file is refused.
// Imports that hold several hydrographs ask the chooser which one to take.
// A UTF-8 byte-order mark opening a file and Ctrl-Z characters ending it are
// no part of its data.
//
// Exports return the file's text (CR LF line ends):
// - XHY: "HYD", the title from column 31, the increment from column 21, the
//   constant table's discharges five a line in 10-column fields from column
//   21, "ENDTABLE". A discharge or increment longer than 10 characters stops
//   the export (its fields would run together and read back wrong).
// - TAB-delimited text: the table of the current mode, "time<TAB>discharge"
//   a line, up to its first incomplete row.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quelda {

class InputStore;

struct HydroRow {
  std::string time, discharge;
};

enum class HydroMode { Keep, Constant, Variable };
// Where the screen puts the focus or current cell after an import.
enum class HydroFocus { Keep, Desired, VarFirstTime, ConstFirstFlow };

struct HydroImport {
  HydroMode mode = HydroMode::Keep;
  // varTable: emptied first when `clearVar`, then rows from row 1.
  bool clearVar = false;
  std::vector<HydroRow> varRows;
  // grdTable: discharges emptied first when `clearConst`, then `constFlows`
  // from row 1; `constTimes` into its time column from row 1; `renumber`
  // numbers the whole time column afterwards (SetRowNum).
  bool clearConst = false;
  std::vector<std::string> constFlows;
  std::vector<std::string> constTimes;
  std::optional<double> renumber;
  // Boxes set (the title is cut to 10 characters as the box keeps it).
  std::optional<std::string> title, startTime, constIncrement, desired;
  HydroFocus focus = HydroFocus::Keep;
};

struct HydroImportResult {
  std::optional<HydroImport> data;  // what to apply; none: nothing changes
  std::string title, message;       // a failure to show (warning icon)
  static HydroImportResult Fail(std::string title, std::string message) {
    return {std::nullopt, std::move(title), std::move(message)};
  }
};

// The hydrograph selection dialog ("Select Hydrograph"): shown with the lines
// and the line selected first (-1 none); answers the line chosen with OK (-1
// when none is selected), or nothing when the dialog was closed.
using HydroChooser = std::function<std::optional<int>(const std::vector<std::string>& lines, int selected)>;

// Failure texts and titles of the imports and exports.
inline constexpr const char* kNoFileName = "No filename provided.";
inline constexpr const char* kOpenFileTitle = "Open File";
inline constexpr const char* kFileImportErrorTitle = "File Import Error";
inline constexpr const char* kErrorMessageTitle = "Error Message";
inline constexpr const char* kSaveFileTitle = "Save File";

HydroImportResult ParseZephyra(std::string_view bytes);
HydroImportResult ParseUlmoran(std::string_view bytes);
HydroImportResult ParseTabText(std::string_view bytes);
HydroImportResult ParseMarlo(std::string_view bytes, const HydroChooser& choose);
HydroImportResult ParseHx75(std::string_view bytes, const HydroChooser& choose);
// A HYD block's lines (from the HYD record through ENDTABLE) into the
// constant table; false when it holds more than 5000 values.
bool LoadHydrographForms(const std::vector<std::string>& lines, HydroImport& out);

// Writes the import to the store (each grid in one batch).
void ApplyHydroImport(InputStore& inputs, const HydroImport& data);

struct HydroExport {
  std::string text;   // the file's text when `message` is empty
  std::string message;  // why nothing may be written
};
HydroExport ExportXhy(const InputStore& inputs);
std::string ExportTabText(const InputStore& inputs);

// The selection dialog's lines of a card file's hydrograph kinds.
struct HydrographKind {
  const char* code;
  const char* line;
};
const std::vector<HydrographKind>& HydrographKinds();

}  // namespace quelda
