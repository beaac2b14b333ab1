#include "screens/enter_rules.h"

#include "project/fields.h"

namespace quelda {

namespace {

EnterOutcome Stay(int row, int col) {
  EnterOutcome o;
  o.row = row;
  o.col = col;
  return o;
}

EnterOutcome Message(const char* text, int row, int col, bool empty = false) {
  EnterOutcome o = Stay(row, col);
  o.message = text;
  o.emptyCell = empty;
  return o;
}

EnterOutcome FocusNext(int row, int col) {
  EnterOutcome o = Stay(row, col);
  o.focusNext = true;
  return o;
}

}  // namespace

EnterOutcome DamSurfaceEnter(const CellReader& cells, int r, int c) {
  constexpr int kLastCol = 101;
  if (r < 1 || r > 2 || c < 1 || c > kLastCol) return Stay(r, c);
  const std::string text = cells(r, c);
  if (r == 2 && c == kLastCol) {
    // The last elevation: a point with a station needs its elevation.
    if (!cells(1, c).empty() && text.empty()) return Message(kCellMustContainData, 2, c);
    return FocusNext(1, c);
  }
  if (r == 1) {
    if (text.empty()) return Message(kCellMustContainData, 1, c);
    if (text == " ") return Stay(1, c);
    if (c >= 2 && LeadingNumber(text) < LeadingNumber(cells(1, c - 1)))
      return Message(kValuesMustIncrease, 1, c, true);
    return Stay(2, c);
  }
  if (text.empty()) {
    // Back on the elevation when the point has a station, else on the
    // station: the message is about the cell left current.
    return Message(kCellMustContainData, cells(1, c).empty() ? 1 : 2, c);
  }
  return Stay(1, c + 1);
}

EnterOutcome StructureTableEnter(const CellReader& cells, int r, int c) {
  constexpr int kLastRow = 50, kLastCol = 4;
  if (r < 1 || r > kLastRow || c < 1 || c > kLastCol) return Stay(r, c);
  const std::string text = cells(r, c);
  if (r == kLastRow && c == kLastCol) {
    if (!cells(r - 1, c).empty() && text.empty()) return Message(kCellMustContainData, r, c);
    return FocusNext(r - 1, c);
  }
  if (c == 1 && text.empty()) return Message(kCellMustContainData, r, c);
  if (c < kLastCol && text != " ") return Stay(r, c + 1);
  // On to the next row's elevation; from row 50 there is none: the cell
  // stays and Next Screen takes the focus.
  if (r == kLastRow) return FocusNext(r, c);
  return Stay(r + 1, 1);
}

EnterOutcome TailwaterEnter(const CellReader& cells, int r, int c) {
  constexpr int kLastRow = 50, kLastCol = 2;
  if (r < 1 || r > kLastRow || c < 1 || c > kLastCol) return Stay(r, c);
  const std::string text = cells(r, c);
  if (c == 1) {
    if (text.empty()) return Message(kCellMustContainData, r, c);
    if (r >= 2 && LeadingNumber(text) < LeadingNumber(cells(r - 1, 1)))
      return Message(kValuesMustIncrease, r, c, true);
    return Stay(r, 2);
  }
  if (text.empty()) return Message(kCellMustContainData, r, cells(r, 1).empty() ? 1 : 2);
  // On to the next row's elevation; from row 50 there is none: the cell
  // stays and Next Screen takes the focus.
  if (r == kLastRow) return FocusNext(r, c);
  return Stay(r + 1, 1);
}

}  // namespace quelda
