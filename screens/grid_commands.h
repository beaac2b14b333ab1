// The Edit menu's row, column and cell commands of the grid screens as
// plans, without any widget: which of the four shift operations of
// common/gui/grid_clipboard.h run, with which bounds, and which cell is
// current afterwards. A screen runs the calls on its grid in order and then
// writes the grid's cells to the store in one batch.
//
// Bounds per grid (row 0 is the header row, column 0 the labels):
// - Dam Surface (3 x 102, one point per column): Insert/Delete Column shift
//   rows 1-2 from the current column to column 101 (the last point is lost
//   on insert, emptied on delete); Insert/Delete Cell shift the current row
//   only.
// - Structure Table (51 x 5, one point per row): Insert/Delete Row shift
//   columns 1-4 from the current row to row 50; Insert/Delete Cell shift the
//   elevation column only, whichever column is current, and make it current.
// - Tailwater Rating Table (51 x 3, the auxiliary spillways' ratings
//   too): Insert/Delete Row shift columns 1-2 from the current row to row
//   50; Insert/Delete Cell shift the current column only.
// - Hydrograph Data (5001 x 2, one point per row): the shifts end at row
//   4999, one above the last row, which is never moved or emptied; a command
//   with the last row current does nothing. The constant table shifts its
//   discharges (column 1) only, and Insert/Delete Cell only with the
//   discharge current; the variable table shifts both columns on Insert/
//   Delete Row (the current column becomes 1) and the current column on
//   Insert/Delete Cell.
// A current cell in the header row or label column plans nothing, so the
// headings never move into the data.
#pragma once

#include <string>
#include <vector>

namespace quelda {

enum class ShiftOp { InsertCellInColumn, DeleteCellInColumn, InsertCellInRow, DeleteCellInRow };

struct ShiftCall {
  ShiftOp op;
  int row, col, lastRow, lastCol;
  bool operator==(const ShiftCall&) const = default;
};

enum class GridTable { DamSurface, StructureTable, Tailwater, HydrographConstant, HydrographVariable };

// InsertLine / DeleteLine: Insert Row and Delete Row, or Insert Column and
// Delete Column on the Dam Surface (its points run along the columns).
enum class GridCommand { InsertLine, DeleteLine, InsertCell, DeleteCell };

struct ShiftPlan {
  std::vector<ShiftCall> calls;
  int row = 0, col = 0;  // the current cell afterwards
};

ShiftPlan PlanShift(GridTable table, GridCommand command, int row, int col);

// The cells an insert of the plan pushes past its bounds, where they would
// be lost ({row, col} each, in the plan's order); none for a delete. A grid
// runs the plan only when every one of them is empty.
struct GridCell {
  int row, col;
  bool operator==(const GridCell&) const = default;
};
std::vector<GridCell> CellsPushedOut(const ShiftPlan& plan);

// The refusal of an insert that would push a filled record out of a full
// table: "The table is full: Insert Row would push row 4999 (1249.5, 52) out
// of it. Nothing was inserted; delete a row below first to make room."
// `record` is the row (or the Dam Surface's column) of the cells pushed
// out, `values` their texts that are not blank.
std::string PushedOutMessage(GridTable table, GridCommand command, int record,
                             const std::vector<std::string>& values);

}  // namespace quelda
