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
#include <string>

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
