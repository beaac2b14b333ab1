#include "screens/enter_rules.h"

#include <map>
#include <tuple>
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

namespace {

bool NoData(const std::string& text) { return text.find_first_not_of(" \t") == std::string::npos; }

bool AsksData(const EnterOutcome& o) {
  // Compared as texts: each rule's library holds its own copy of the literal.
  return o.message && std::string_view(o.message) == kCellMustContainData;
}

// The records of a grid before and after an edit writes `written`, both as
// the writer reads them: a cell of blanks holds nothing.
class RecordStates {
 public:
  RecordStates(EnterRule rule, const CellReader& cells, const std::vector<PasteCell>& written,
               const GridRecords& grid)
      : rule_(rule), cells_(cells), grid_(grid) {
    for (const PasteCell& p : written) written_[{p.row, p.col}] = p.text;
    before = [this](int row, int col) {
      std::string text = cells_(row, col);
      return NoData(text) ? std::string() : text;
    };
    after = [this](int row, int col) {
      const auto it = written_.find({row, col});
      if (it == written_.end()) return before(row, col);
      return NoData(it->second) ? std::string() : it->second;
    };
  }

  int First() const { return grid_.columns ? grid_.firstCol : grid_.firstRow; }
  int Last() const { return grid_.columns ? grid_.lastCol : grid_.lastRow; }
  int RecordOf(int row, int col) const { return grid_.columns ? col : row; }

  // The cells of record i, in the record's order.
  std::vector<std::pair<int, int>> CellsOf(int i) const {
    std::vector<std::pair<int, int>> out;
    if (grid_.columns)
      for (int r = grid_.firstRow; r <= grid_.lastRow; ++r) out.push_back({r, i});
    else
      for (int c = grid_.firstCol; c <= grid_.lastCol; ++c) out.push_back({i, c});
    return out;
  }
  bool HoldsData(const CellReader& state, int i) const {
    for (auto [r, c] : CellsOf(i))
      if (!state(r, c).empty()) return true;
    return false;
  }
  // The cell the rule asks data of in record i, when it lacks it.
  std::optional<std::pair<int, int>> Missing(const CellReader& state, int i) const {
    for (auto [r, c] : CellsOf(i)) {
      if (!state(r, c).empty()) continue;
      if (!grid_.columns && r == grid_.lastRow && c == grid_.lastCol && r > grid_.firstRow) {
        // Enter on the last cell of a row table may ask data of it only
        // because the cell above holds some, for its last move: the save
        // needs none there then.
        const CellReader aboveEmpty = [&](int row, int col) {
          return row == r - 1 && col == c ? std::string() : state(row, col);
        };
        if (!AsksData(rule_(aboveEmpty, r, c))) continue;
      }
      const EnterOutcome o = rule_(state, r, c);
      if (AsksData(o)) return std::pair{o.row, o.col};
    }
    return std::nullopt;
  }
  // The first record without data before a record with data after the
  // edit, unless the edit found it so (a gap before the last record with
  // data is the engineer's work in progress); and the cell to fill first.
  std::optional<std::pair<int, std::pair<int, int>>> GapLeft() const {
    const auto lastWithData = [&](const CellReader& state) {
      for (int i = Last(); i >= First(); --i)
        if (HoldsData(state, i)) return i;
      return First() - 1;
    };
    const int lastBefore = lastWithData(before), lastAfter = lastWithData(after);
    for (int i = First(); i < lastAfter; ++i) {
      if (HoldsData(after, i)) continue;
      if (i < lastBefore && !HoldsData(before, i)) continue;  // a gap the edit found
      const auto [r, c] = grid_.columns ? std::pair{grid_.firstRow, i} : std::pair{i, grid_.firstCol};
      const EnterOutcome o = rule_ ? rule_(after, r, c) : EnterOutcome{};
      return std::pair{i, o.message ? std::pair{o.row, o.col} : std::pair{r, c}};
    }
    return std::nullopt;
  }

  CellReader before, after;

 private:
  EnterRule rule_;
  const CellReader& cells_;
  GridRecords grid_;
  std::map<std::pair<int, int>, std::string> written_;
};

}  // namespace

std::optional<std::pair<int, int>> RecordLeftIncompleteByPaste(EnterRule rule, const CellReader& cells,
                                                               const std::vector<PasteCell>& pasted,
                                                               const GridRecords& grid) {
  if (pasted.empty()) return std::nullopt;
  const RecordStates s(rule, cells, pasted, grid);
  if (rule) {
    std::map<int, bool> touched;
    for (const PasteCell& p : pasted) touched[s.RecordOf(p.row, p.col)] = true;
    for (const auto& [i, unused] : touched) {
      if (i < s.First() || i > s.Last() || !s.HoldsData(s.after, i)) continue;
      const auto key = s.Missing(s.after, i);
      if (key && !(s.HoldsData(s.before, i) && s.Missing(s.before, i))) return key;
    }
  }
  if (!grid.endsAtGap) return std::nullopt;
  if (const auto gap = s.GapLeft()) return gap->second;
  return std::nullopt;
}

TypedCellCheck CheckTypedCell(EnterRule rule, const CellReader& cells, const PasteCell& typed,
                              const GridRecords& grid) {
  TypedCellCheck out;
  const RecordStates s(rule, cells, {typed}, grid);
  const int i = s.RecordOf(typed.row, typed.col);
  if (i < s.First() || i > s.Last()) return out;
  if (NoData(typed.text)) {
    // A Backspace that took the last character: what a paste of an empty
    // cell may not do, it may not do either.
    if (const auto key = RecordLeftIncompleteByPaste(rule, cells, {typed}, grid)) {
      out.fault = RecordFault::KeyCellEmptied;
      std::tie(out.row, out.col) = *key;
    }
    return out;
  }
  // A record is typed in the order Enter walks it: a key may not go past an
  // empty cell the record needs (a discharge before its elevation, an
  // elevation before its station); the save would leave the record out.
  if (rule) {
    for (auto [r, c] : s.CellsOf(i)) {
      if (r == typed.row && c == typed.col) break;
      if (!s.after(r, c).empty()) continue;
      const EnterOutcome o = rule(s.after, r, c);
      if (AsksData(o) && o.row == r && o.col == c) {
        out.fault = RecordFault::KeyCellFirst;
        out.row = r;
        out.col = c;
        return out;
      }
    }
  }
  if (grid.endsAtGap)
    if (const auto gap = s.GapLeft()) {
      out.fault = RecordFault::GapBefore;
      out.record = gap->first;
      std::tie(out.row, out.col) = gap->second;
    }
  return out;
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
