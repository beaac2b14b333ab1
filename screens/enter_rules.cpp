#include "screens/enter_rules.h"

#include <map>
#include <string_view>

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

std::optional<std::pair<int, int>> KeyCellEmptiedByPaste(EnterRule rule, const CellReader& cells,
                                                          const std::vector<PasteCell>& pasted) {
  if (!rule) return std::nullopt;
  // No data, as the writer reads a cell: nothing but blanks and tabs.
  const auto noData = [](const std::string& text) { return text.find_first_not_of(" \t") == std::string::npos; };
  std::map<std::pair<int, int>, std::string> after;
  for (const PasteCell& p : pasted) after[{p.row, p.col}] = noData(p.text) ? std::string() : p.text;
  const CellReader afterPaste = [&](int row, int col) {
    const auto it = after.find({row, col});
    return it == after.end() ? cells(row, col) : it->second;
  };
  for (const PasteCell& p : pasted) {
    if (!afterPaste(p.row, p.col).empty() || noData(cells(p.row, p.col))) continue;
    // Compared as texts: each rule's library holds its own copy of the
    // literal, so the pointers need not be equal.
    const char* message = rule(afterPaste, p.row, p.col).message;
    if (message && std::string_view(message) == kCellMustContainData) return std::pair{p.row, p.col};
  }
  return std::nullopt;
}

std::optional<std::pair<int, int>> RecordLeftIncompleteByPaste(EnterRule rule, const CellReader& cells,
                                                               const std::vector<PasteCell>& pasted,
                                                               const GridRecords& grid) {
  if (!rule || pasted.empty()) return std::nullopt;
  const auto noData = [](const std::string& text) { return text.find_first_not_of(" \t") == std::string::npos; };
  std::map<std::pair<int, int>, std::string> written;
  for (const PasteCell& p : pasted) written[{p.row, p.col}] = p.text;
  // Both states as the writer reads them: a cell of blanks holds nothing.
  const CellReader before = [&](int row, int col) {
    std::string text = cells(row, col);
    return noData(text) ? std::string() : text;
  };
  const CellReader after = [&](int row, int col) {
    const auto it = written.find({row, col});
    if (it == written.end()) return before(row, col);
    return noData(it->second) ? std::string() : it->second;
  };
  const int first = grid.columns ? grid.firstCol : grid.firstRow;
  const int last = grid.columns ? grid.lastCol : grid.lastRow;
  // The cells of record i, and whether it holds data in a state.
  const auto cellsOf = [&](int i) {
    std::vector<std::pair<int, int>> out;
    if (grid.columns)
      for (int r = grid.firstRow; r <= grid.lastRow; ++r) out.push_back({r, i});
    else
      for (int c = grid.firstCol; c <= grid.lastCol; ++c) out.push_back({i, c});
    return out;
  };
  const auto holdsData = [&](const CellReader& state, int i) {
    for (auto [r, c] : cellsOf(i))
      if (!state(r, c).empty()) return true;
    return false;
  };
  // The cell the rule asks data of in record i, when it lacks it.
  const auto missing = [&](const CellReader& state, int i) -> std::optional<std::pair<int, int>> {
    for (auto [r, c] : cellsOf(i)) {
      if (!state(r, c).empty()) continue;
      // In the row tables the last cell's rule asks data of it only where
      // the cell above holds some, for Enter's last move; the save needs
      // none there.
      if (!grid.columns && r == grid.lastRow && c == grid.lastCol) continue;
      const EnterOutcome o = rule(state, r, c);
      // Compared as texts: each rule's library holds its own copy.
      if (o.message && std::string_view(o.message) == kCellMustContainData) return std::pair{o.row, o.col};
    }
    return std::nullopt;
  };
  std::map<int, bool> touched;
  for (const PasteCell& p : pasted) touched[grid.columns ? p.col : p.row] = true;
  for (const auto& [i, unused] : touched) {
    if (i < first || i > last || !holdsData(after, i)) continue;
    const auto key = missing(after, i);
    if (key && !(holdsData(before, i) && missing(before, i))) return key;
  }
  if (!grid.endsAtGap) return std::nullopt;
  // The last record with data, before and after; the records up to it.
  const auto lastWithData = [&](const CellReader& state) {
    for (int i = last; i >= first; --i)
      if (holdsData(state, i)) return i;
    return first - 1;
  };
  const int lastBefore = lastWithData(before), lastAfter = lastWithData(after);
  for (int i = first; i < lastAfter; ++i) {
    if (holdsData(after, i)) continue;
    if (i < lastBefore && !holdsData(before, i)) continue;  // a gap the paste found
    const auto [r, c] = grid.columns ? std::pair{grid.firstRow, i} : std::pair{i, grid.firstCol};
    const EnterOutcome o = rule(after, r, c);
    return std::pair{o.message ? o.row : r, o.message ? o.col : c};
  }
  return std::nullopt;
}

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
  constexpr int kLastRow = 50, kLastCol = 4;
  if (r < 1 || r > kLastRow || c < 1 || c > kLastCol) return Stay(r, c);
  const std::string text = cells(r, c);
  if (r == kLastRow && c == kLastCol) {
    if (!cells(r, c - 1).empty() && text.empty()) return Message(kCellMustContainData, r, c);
    return FocusNext(r, c - 1);
  }
  if (c == 1) {
    if (text.empty()) return Message(kCellMustContainData, r, c);
    if (r >= 2 && LeadingNumber(text) < LeadingNumber(cells(r - 1, 1)))
      return Message(kValuesMustIncrease, r, c, true);
    return Stay(r, 2);
  }
  if (c == 2) {
    if (text.empty()) return Message(kCellMustContainData, r, cells(r, 1).empty() ? 1 : 2);
    if (r == kLastRow) return FocusNext(r, c);
    return Stay(r + 1, 1);
  }
  return Stay(r, c);
}

}  // namespace quelda
