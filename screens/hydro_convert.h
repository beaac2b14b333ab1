// The hydrograph screen's tables worked on in the input store, without any
// widget: numbering the constant table's time column, reading a table into
// the project's hydrograph arrays, the conversions between the constant-
// increment table (grdTable: column 0 times numbered from the increment,
// column 1 discharges) and the variable-increment table (varTable: times and
// discharges typed), the re-sampling of the constant table when its
// increment changes, and the trimming of trailing zero rows after a card
// import.
//
// Both grids have 5001 rows: the header row 0 and data rows 1-5000. A table
// ends at its first row whose time or discharge is blank. Numbers computed
// here are written as decimal text (15 significant digits, plain notation,
// no trailing zeros: three times 0.1 is "0.3"); grid cells and increments
// are cut to their first 10 characters where the screen keeps them so.
//
// Every writer changes each grid in one batch (one store notification per
// grid) and either completes or changes nothing: a conversion that meets a
// cell that is no number returns its message with the tables as they were.
#pragma once

#include <string>
#include <vector>

namespace quelda {

class InputStore;
class Project;

namespace hydro {

inline constexpr const char* kForm = "frmHydrographData";
inline constexpr const char* kConstGrid = "frmHydrographData.grdTable";
inline constexpr const char* kVarGrid = "frmHydrographData.varTable";
inline constexpr int kDataRows = 5000;

// The store's full name of a control of the screen ("txtConst" ->
// "frmHydrographData.txtConst").
std::string Name(const char* control);

// Decimal text of a number (see above), and a text cut to 10 characters.
std::string DecimalText(double value);
std::string Cut10(const std::string& text);

}  // namespace hydro

// Messages of the screen's checks and conversions (title kDataCheckTitle
// unless said otherwise).
inline constexpr const char* kConstIncrementMessage = "Constant time increment must be greater than 0.";
inline constexpr const char* kFinalIncrementMessage = "Time increment must be greater than 0.";
inline constexpr const char* kHydrographErrorTitle = "Hydrograph Error";
// "Too many points. Hydrograph truncated from <m> to 5000 points."
std::string TruncatedMessage(int count);
// "The hydrograph table holds a value that is not a number (row <r>)."
std::string NotANumberMessage(int row);
// "Row <r> of the hydrograph table has no time and values follow it: ..."
std::string GapMessage(int row);
// A conversion whose result does not fit the tables (a value not finite, or
// too wide for a cell): refused with this text (title kHydrographErrorTitle),
// naming the value ("discharge of row 2", "time increment") and showing it.
std::string UnwritableMessage(const std::string& what, double value);

// What a conversion or re-sampling asks the screen to show: nothing, a
// refusal (nothing changed) or a warning (the tables changed).
struct HydroMessage {
  std::string title;
  std::string text;
  bool refused = false;
  bool Empty() const { return text.empty(); }
};

// The time column of grdTable numbered with `increment`: row r gets the
// decimal text of (r - 1) x increment, cut to 10 and trimmed; each product
// computed afresh.
void SetRowNum(InputStore& inputs, double increment);

// Reads the complete rows of `grid` into project.hydTimes/hydFlows from
// index 1 and returns their count; a time read from the first incomplete row
// stays at the next index. A cell that is no number gives -row (the row
// holding it), the arrays then being of no use.
int LoadTiQiArrays(Project& project, const char* grid);

// The button in constant mode: the variable table from the constant one at
// the constant increment (from the start time), the screen in variable mode.
// The variable table ends with the constant table's last discharge (rows
// after it emptied); a blank discharge before it keeps its row and time.
// Refused (nothing changed) when the increment is empty, not a number or not
// greater than 0.
HydroMessage ConvertToVariable(Project& project);
// The button in variable mode: the variable table re-sampled at the final
// increment into the constant table, the start time the first time, the
// screen in constant mode. Refused when the final increment is not greater
// than 0, a cell is no number or a row without a time has values after it
// (GapMessage); a warning when more than 5000 points were
// cut to 5000. A table with no complete row gives an empty constant table.
// Refused, too, when a re-sampled value does not fit a cell
// (UnwritableMessage).
HydroMessage ConvertToConstant(Project& project);
// The constant table re-sampled from the increment it was numbered with to
// `newIncrement` (both > 0). txtConst takes the step used when it differs.
HydroMessage ResampleConstant(Project& project, double newIncrement);

// After a card import: of the zero discharges that follow the last non-zero
// discharge of varTable only the first is kept (both grids' rows emptied
// below it); a table of zero discharges only is emptied.
void TrimTrailingRows(InputStore& inputs);
// The rule itself on a column of discharge texts (index 0 = row 1): the rows
// K + 1 to Z (1-based) to empty, as {K, Z}; nothing to empty when K >= Z.
struct TrailingZeros {
  int keep = 0, lastZero = 0;
};
TrailingZeros FindTrailingZeros(const std::vector<std::string>& discharges);

}  // namespace quelda
