/*
 * Turns a grid command and the current cell into a list of shifts, each along one column or one
 * row, without touching a grid. PlanShift chooses the bounds and CellsPushedOut reads the
 * resulting plan for the far-end cells of its inserts. Those cells have to be checked before the
 * calls run, and PushedOutMessage words the refusal from their texts. No state is kept between
 * calls.
 */
#include "screens/grid_commands.h"

namespace quelda {

ShiftPlan PlanShift(GridTable table, GridCommand command, int row, int col) {
  ShiftPlan plan;
  plan.row = row;
  plan.col = col;
  const bool insert = command == GridCommand::InsertLine || command == GridCommand::InsertCell;
  const bool line = command == GridCommand::InsertLine || command == GridCommand::DeleteLine;
  if (table == GridTable::HydrographConstant || table == GridTable::HydrographVariable) {
    constexpr int kLastRow = 4999, kLastCol = 1;
    const bool constant = table == GridTable::HydrographConstant;
    // Column 0 is accepted here, unlike in the other grids, because it holds the times.
    if (row < 1 || row > kLastRow || col < 0 || col > kLastCol) return plan;
    const ShiftOp op = insert ? ShiftOp::InsertCellInColumn : ShiftOp::DeleteCellInColumn;
    if (line) {
      if (!constant) plan.calls.push_back({op, row, 0, kLastRow, kLastCol});
      plan.calls.push_back({op, row, 1, kLastRow, kLastCol});
      plan.col = 1;
    } else if (!constant || col == 1) {
      // With the constant table's time column current, the plan stays empty and the current cell
      // unchanged.
      plan.calls.push_back({op, row, col, kLastRow, kLastCol});
    }
    return plan;
  }
  if (row < 1 || col < 1) return plan;
  if (table == GridTable::DamSurface) {
    constexpr int kLastRow = 2, kLastCol = 101;
    const ShiftOp op = insert ? ShiftOp::InsertCellInRow : ShiftOp::DeleteCellInRow;
    if (line) {
      // One call shifts a single row, so moving a whole point takes one call per row, all from the
      // same column.
      for (int r = 1; r <= kLastRow; ++r) plan.calls.push_back({op, r, col, kLastRow, kLastCol});
    } else {
      plan.calls.push_back({op, row, col, row, kLastCol});
    }
    return plan;
  }
  constexpr int kLastRow = 50;
  const int kLastCol = table == GridTable::StructureTable ? 4 : 2;
  const ShiftOp op = insert ? ShiftOp::InsertCellInColumn : ShiftOp::DeleteCellInColumn;
  if (line) {
    for (int c = 1; c <= kLastCol; ++c) plan.calls.push_back({op, row, c, kLastRow, kLastCol});
  } else if (table == GridTable::StructureTable) {
    plan.calls.push_back({op, row, 1, kLastRow, 1});
    plan.col = 1;
  } else {
    plan.calls.push_back({op, row, col, kLastRow, col});
  }
  return plan;
}

std::vector<GridCell> CellsPushedOut(const ShiftPlan& plan) {
  std::vector<GridCell> out;
  for (const ShiftCall& s : plan.calls) {
    // Insert Row at row 7 of the Structure Table yields {50, 1} to {50, 4}.
    if (s.op == ShiftOp::InsertCellInColumn) out.push_back({s.lastRow, s.col});
    if (s.op == ShiftOp::InsertCellInRow) out.push_back({s.row, s.lastCol});
  }
  return out;
}

std::string PushedOutMessage(GridTable table, GridCommand command, int record,
                             const std::vector<std::string>& values) {
  const bool points = table == GridTable::DamSurface;
  const std::string line = points ? "column" : "row";
  // Any command but InsertCell is worded as a line insert, so deletes must not reach this.
  const std::string name = command == GridCommand::InsertCell ? "Insert Cell" : points ? "Insert Column" : "Insert Row";
  std::string shown;
  for (const std::string& v : values) shown += (shown.empty() ? "" : ", ") + v;
  return "The table is full: " + name + " would push " + line + " " + std::to_string(record) + " (" + shown +
         ") out of it. Nothing was inserted; delete a " + line + (points ? " after it" : " below") +
         " first to make room.";
}

}  // namespace quelda
