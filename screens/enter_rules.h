// What Enter does in the grids of the Dam Surface, Structure Table and
// Tailwater Rating Table screens, without any widget: given the cells and
// the current cell, the message to show (if any), whether the current cell
// is emptied, the current cell afterwards and whether the focus goes on to
// Next Screen. The screen then applies the outcome and empties its typing
// buffer.
//
// "Empty" means no text at all: a cell holding one blank (which only a
// paste can put there) is not empty. Numbers are the texts' leading numbers
// (0 for none).
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace quelda {

inline constexpr const char* kDataCheckTitle = "Data Check";
inline constexpr const char* kCellMustContainData = "This cell must contain data.";
inline constexpr const char* kValuesMustIncrease = "Values must be increasing.";

// The text of the cell at (row, column).
using CellReader = std::function<std::string(int row, int col)>;

struct EnterOutcome {
  const char* message = nullptr;  // shown titled kDataCheckTitle, warning icon
  bool emptyCell = false;         // the cell that was current is emptied
  int row = 0, col = 0;           // the current cell afterwards
  bool focusNext = false;         // the focus moves to Next Screen
};

// A grid's Enter rule: what Enter does on (row, col).
using EnterRule = EnterOutcome (*)(const CellReader& cells, int row, int col);

// One cell a paste writes, as the grid will hold it (cut to its field).
struct PasteCell {
  int row = 0, col = 0;
  std::string text;
};
// A paste follows the rule Enter follows: it may not leave without data a
// cell that `rule` asks data of ("This cell must contain data.") and that
// holds data now, or the save would stop the table there and drop rows the
// grid still shows. A text of blanks and tabs counts as no data, as the
// writer trims it. `cells` reads the grid before the paste; `pasted` are the
// cells the paste writes. The first such cell (row, column), or none.
std::optional<std::pair<int, int>> KeyCellEmptiedByPaste(EnterRule rule, const CellReader& cells,
                                                          const std::vector<PasteCell>& pasted);

// The data cells of one grid: rows firstRow-lastRow, columns firstCol-
// lastCol. A record is what the save writes as one line of its table: a row,
// or a column where the grid's points run along its columns. Where
// `endsAtGap` the save keeps no record without data before one that holds
// data: it ends the table there (the crest profile, the structure table,
// the variable hydrograph) or closes the records up (the auxiliary
// profile, ratings and material points), and the grid would show records
// the deck does not hold where it shows them.
struct GridRecords {
  int firstRow = 1, lastRow = 1, firstCol = 1, lastCol = 1;
  bool columns = false;
  bool endsAtGap = false;
};
// A paste follows the rule Enter follows for the records it writes: a
// record that holds data after the paste may not lack data in a cell that
// `rule` asks data of ("This cell must contain data."), and with
// `endsAtGap` no record without data may come before one that holds data;
// the save would leave such a record out while the grid shows it. Only what
// the paste brings about counts: a record already so before it is the
// engineer's work in progress. `cells` reads the grid before the paste. The
// cell the rule's message makes current for the first such record, or none.
std::optional<std::pair<int, int>> RecordLeftIncompleteByPaste(EnterRule rule, const CellReader& cells,
                                                               const std::vector<PasteCell>& pasted,
                                                               const GridRecords& grid);

// What one typed key does to the records: `typed` is the cell's text after
// it (empty after a Backspace that took its last character).
// - KeyCellFirst: the key goes into a record whose cell before it (in the
//   record's order) is one `rule` asks data of and is empty; Enter would
//   have stopped there. `row`, `col`: that cell.
// - KeyCellEmptied: a Backspace empties a cell the record needs while the
//   record holds data (as a paste of an empty cell would). `row`, `col`:
//   the cell the rule's message makes current.
// - GapBefore (with `endsAtGap`): the key gives data to a record after
//   one without data that the edit did not find so; `record` is the first
//   such empty record, `row`, `col` its cell to fill first.
enum class RecordFault { None, KeyCellFirst, KeyCellEmptied, GapBefore };
struct TypedCellCheck {
  RecordFault fault = RecordFault::None;
  int row = 0, col = 0;
  int record = 0;
};
TypedCellCheck CheckTypedCell(EnterRule rule, const CellReader& cells, const PasteCell& typed,
                              const GridRecords& grid);

// Crest profile: 3 rows x 102 columns, row 1 stations, row 2 elevations,
// one point per column 1-101; stations must not decrease.
EnterOutcome DamSurfaceEnter(const CellReader& cells, int row, int col);
// Structure table: 51 x 5; an elevation (column 1) is required; Enter walks
// the rows left to right. Leaving row 50 keeps the cell and goes to Next.
EnterOutcome StructureTableEnter(const CellReader& cells, int row, int col);
// Tailwater rating: 51 x 3 (the pairs the deck keeps); elevations (column
// 1) must not decrease, both cells of a pair are required. Leaving row 50
// keeps the cell and goes to Next.
EnterOutcome TailwaterEnter(const CellReader& cells, int row, int col);

}  // namespace quelda
