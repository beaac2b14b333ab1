#include "screens/hydro_files.h"

#include <cctype>
#include <cmath>

#include "common/text.h"
#include "project/fields.h"
#include "project/input_store.h"
#include "screens/entry.h"
#include "screens/hydro_convert.h"

namespace quelda {

using namespace hydro;

namespace {

constexpr const char* kCrLf = "\r\n";

bool Blank(std::string_view s) { return TrimBlanks(s).empty(); }

// The lines of an imported file. A UTF-8 byte-order mark (an editor's save
// of a spreadsheet's text) and the Ctrl-Z an older editor ends a file with
// are no part of the data: left in, the mark made the first time "no
// number" and the Ctrl-Z a last line without a time.
std::vector<std::string> ImportLines(std::string_view bytes) {
  constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
  if (bytes.substr(0, kByteOrderMark.size()) == kByteOrderMark) bytes.remove_prefix(kByteOrderMark.size());
  while (!bytes.empty() && bytes.back() == '\x1A') bytes.remove_suffix(1);
  return SplitLines(bytes);
}

// A time-series line without data: nothing but blanks and TABs.
bool NoData(std::string_view s) { return s.find_first_not_of(" \t") == std::string_view::npos; }

// An import that cannot take line `index` (0-based) of the file refuses the
// whole file, naming the line: `failure`, then why.
HydroImportResult LineFault(const char* title, const std::string& failure, size_t index, const std::string& why) {
  return HydroImportResult::Fail(title, failure + "\n\nLine " + std::to_string(index + 1) + " " + why +
                                            " Nothing was imported.");
}

constexpr const char* kBlankLineWhy = "is empty and lines after it hold data: the hydrograph would end there.";

// A file with more points than the tables hold (and a save writes) is
// refused whole at its first point past them, never cut short unsaid.
static_assert(kDataRows == 5000, "the message names the tables' rows");
constexpr const char* kPastTheTableWhy =
    "is past the 5000 rows the hydrograph table holds: the file has more points than a save can write.";

// A value read from a file goes into its cell only as typing or a paste
// would put it there (a number without a sign that fits the cell): `text`
// trimmed, or why not, in the words of a line's fault.
std::optional<std::string> ValueFault(const char* what, std::string& text) {
  text = TrimBlanks(text);
  if (text.empty()) return std::string("holds no ") + what + ".";
  const PastedValueFault fault = GridValueFault(text, false);
  if (fault == PastedValueFault::None) return std::nullopt;
  return std::string("holds the ") + what + " \"" + text + "\", which " + PastedValueFaultText(fault) + ".";
}

// A number the import computes (a time from clock readings or card times, a
// flow plus the base flow) as a cell holds it: its decimal text cut to the
// cell's width, as the screen's conversions write theirs. Nothing when it is
// negative or its whole part does not fit.
std::optional<std::string> ComputedCell(double value) {
  if (!(value >= 0) || !WholePartFits(value, kGridCellWidth)) return std::nullopt;
  std::string text = DecimalText(value).substr(0, kGridCellWidth);
  return text;
}

std::string ComputedWhy(const char* what, double value) {
  return std::string("gives the ") + what + " " + DecimalText(value) +
         ", which no cell can hold (a number without a sign of at most 10 characters).";
}

// The first line from `index` on that holds data; lines.size() when none.
size_t NextDataLine(const std::vector<std::string>& lines, size_t index) {
  while (index < lines.size() && NoData(lines[index])) ++index;
  return index;
}

// Columns first..last trimmed, empty when the line does not reach them.
std::string Field(std::string_view line, size_t first, size_t last) {
  return TrimmedColumns(line, first, last).value_or("");
}

bool BlankColumns(std::string_view line, size_t first, size_t last) { return Blank(Field(line, first, last)); }

// A whole number read from a clock's characters; nullopt when they are none.
std::optional<double> WholeNumber(std::string_view text) {
  auto v = ParseDouble(TrimBlanks(text));
  if (!v) return std::nullopt;
  return std::round(*v);
}

// Hours since the first reading; a reading not later than the one before it
// starts a new day (equal readings too).
class ElapsedHours {
 public:
  double Next(double clock) {
    if (!started_) {
      started_ = true;
      first_ = previous_ = clock;
      return 0;
    }
    if (clock <= previous_) ++days_;
    previous_ = clock;
    return clock + 24.0 * days_ - first_;
  }

 private:
  bool started_ = false;
  double first_ = 0, previous_ = 0;
  int days_ = 0;
};

struct ClockLine {
  double clock = 0;
  std::string discharge;
};

std::optional<ClockLine> ZephyraLine(std::string line) {
  const std::string stamp = PopTabField(line);
  ClockLine c;
  c.discharge = PopTabField(line);
  if (stamp.size() < 13) return std::nullopt;
  auto hour = WholeNumber(std::string_view(stamp).substr(11, 2));
  auto minutes = WholeNumber(std::string_view(stamp).substr(stamp.size() - 2));
  if (!hour || !minutes) return std::nullopt;
  c.clock = *hour + *minutes / 60.0;
  return c;
}

std::optional<ClockLine> UlmoranLine(std::string line) {
  PopTabField(line);
  const std::string stamp = PopTabField(line);
  PopTabField(line);
  ClockLine c;
  c.discharge = PopTabField(line);
  auto hhmm = WholeNumber(std::string_view(stamp).substr(stamp.size() < 4 ? 0 : stamp.size() - 4));
  if (!hhmm) return std::nullopt;
  const int value = static_cast<int>(*hhmm);
  c.clock = value / 100 + (value % 100) / 60.0;
  return c;
}

// The rows of a time series from its first data line on.
HydroImportResult TimeSeries(const std::vector<std::string>& lines, size_t next, const std::string& first,
                             std::optional<ClockLine> (*parse)(std::string), const char* title,
                             const std::string& failure) {
  const auto fail = HydroImportResult::Fail(kOpenFileTitle, failure);
  HydroImport data;
  data.mode = HydroMode::Variable;
  data.clearVar = true;
  ElapsedHours hours;
  std::string why;
  auto take = [&](const std::string& line) {
    auto c = parse(line);
    if (!c) return false;
    const double elapsed = hours.Next(c->clock);
    const auto time = ComputedCell(elapsed);
    if (!time) {
      why = ComputedWhy("time", elapsed);
      return false;
    }
    if (const auto fault = ValueFault("discharge", c->discharge)) {
      why = *fault;
      return false;
    }
    data.varRows.push_back({*time, c->discharge});
    return true;
  };
  // The first data line is the one before `next`.
  if (!take(first)) return why.empty() ? fail : LineFault(kOpenFileTitle, failure, next - 1, why);
  // A second data line is needed: the file ending (or a blank line) right
  // after the first is a failure.
  if (next >= lines.size()) return fail;
  if (NoData(lines[next])) {
    if (NextDataLine(lines, next) < lines.size())
      return LineFault(kOpenFileTitle, failure, next, kBlankLineWhy);
    return fail;
  }
  for (; next < lines.size(); ++next) {
    if (NoData(lines[next])) {
      // Blank lines at the end of the file (editors add them) end the data;
      // a blank line with data after it would cut the series short.
      if (NextDataLine(lines, next) < lines.size()) return LineFault(kOpenFileTitle, failure, next, kBlankLineWhy);
      break;
    }
    if (static_cast<int>(data.varRows.size()) >= kDataRows)
      return LineFault(kOpenFileTitle, failure, next, kPastTheTableWhy);
    why.clear();
    if (!take(lines[next]))
      return LineFault(kOpenFileTitle, failure, next, why.empty() ? "holds no clock reading the import can read." : why);
  }
  data.title = title;
  data.startTime = "0.0";
  // The final time increment stays the hydrograph's own: a series gives
  // none, and an emptied box would be saved as a step of 0, which the run
  // refuses.
  return {data, "", ""};
}

bool StartsWithDigit(std::string_view s) { return !s.empty() && std::isdigit(static_cast<unsigned char>(s[0])); }

}  // namespace

HydroImportResult ParseZephyra(std::string_view bytes) {
  const std::vector<std::string> lines = ImportLines(bytes);
  const auto invalid = HydroImportResult::Fail(kFileImportErrorTitle, "Invalid tab-delimited Zephyra File");
  if (lines.empty()) return invalid;
  // Line 1 without its first field is tested as a data line itself.
  std::string rest = lines[0];
  PopTabField(rest);
  rest = TrimBlanks(rest);
  size_t next = 1;
  std::string first;
  if (StartsWithDigit(rest)) {
    first = rest;
  } else {
    for (; next < lines.size(); ++next) {
      const std::string s = TrimBlanks(lines[next]);
      if (StartsWithDigit(s)) {
        first = s;
        break;
      }
    }
    if (next >= lines.size()) return invalid;
    ++next;
  }
  auto r = TimeSeries(lines, next, first, ZephyraLine, "Zephyra", "Import Zephyra File Error");
  if (r.data) r.data->focus = HydroFocus::Desired;
  return r;
}

HydroImportResult ParseUlmoran(std::string_view bytes) {
  const std::vector<std::string> lines = ImportLines(bytes);
  for (size_t i = 1; i < lines.size(); ++i) {
    const std::string& l = lines[i];
    if (l.size() >= 2 && l[0] == '1' && l[1] == '\t')
      return TimeSeries(lines, i + 1, l, UlmoranLine, "Ulmoran", "Import Ulmoran File Error");
  }
  return HydroImportResult::Fail(kFileImportErrorTitle, "Invalid tab-delimited Ulmoran File");
}

HydroImportResult ParseTabText(std::string_view bytes) {
  const std::vector<std::string> lines = ImportLines(bytes);
  const std::string failure = "Import Tab-delimited Text File Error";
  HydroImport data;
  data.mode = HydroMode::Variable;
  data.clearVar = true;
  for (size_t i = 0; i < lines.size(); ++i) {
    std::string line = lines[i];
    if (NoData(line)) {
      // Blank lines may end the file; one with data after it would leave a
      // blank row inside the table, which a save writes as a time of 0.
      if (NextDataLine(lines, i) < lines.size()) return LineFault(kOpenFileTitle, failure, i, kBlankLineWhy);
      break;
    }
    if (static_cast<int>(data.varRows.size()) >= kDataRows) return LineFault(kOpenFileTitle, failure, i, kPastTheTableWhy);
    HydroRow row;
    row.time = TrimBlanks(PopTabField(line));
    row.discharge = TrimBlanks(PopTabField(line));
    // Each line is a row of the table as a paste would fill it: a time and a
    // discharge, numbers without a sign that fit a cell.
    for (const auto& [what, text] : {std::pair<const char*, std::string&>{"time", row.time},
                                     std::pair<const char*, std::string&>{"discharge", row.discharge}})
      if (const auto fault = ValueFault(what, text)) return LineFault(kOpenFileTitle, failure, i, *fault);
    // A third field is some other column of the file (a second flow, a
    // stage): taken as nothing, the engineer would not know which column
    // the table holds.
    if (!NoData(line))
      return LineFault(kOpenFileTitle, failure, i,
                       "holds a third field, \"" + TrimBlanks(line) +
                           "\", after its discharge: a line holds a time and a discharge only.");
    // The times of a hydrograph increase: a table out of order is routed
    // as a different flood, and the checker would find it only after a save.
    if (!data.varRows.empty() && LeadingNumber(row.time) <= LeadingNumber(data.varRows.back().time))
      return LineFault(kOpenFileTitle, failure, i,
                       "holds the time " + row.time + ", not later than the time " + data.varRows.back().time +
                           " of the line before: the times of a hydrograph increase.");
    data.varRows.push_back(std::move(row));
  }
  if (data.varRows.empty())
    return HydroImportResult::Fail(kOpenFileTitle, failure + "\n\nThe file holds no data. Nothing was imported.");
  // The title is the hydrograph's own; a file of numbers names none.
  data.focus = HydroFocus::VarFirstTime;
  return {data, "", ""};
}

// ---------------------------------------------------------------- Marlo

const std::vector<HydrographKind>& HydrographKinds() {
  static const std::vector<HydrographKind> kinds = {{"1", "PSH Inflow Hydrograph"},
                                                    {"3", "SDH Inflow Hydrograph"},
                                                    {"5", "FBH Inflow Hydrograph"},
                                                    {"7", "Special Event Hydrograph"},
                                                    {"9", "Single Event Hydrograph"}};
  return kinds;
}

bool LoadHydrographForms(const std::vector<std::string>& lines, HydroImport& out) {
  out.clearConst = true;
  out.constFlows.clear();
  out.constIncrement = "";
  if (lines.empty()) return true;
  if (!BlankColumns(lines[0], 31, 40)) out.title = Cut10(Field(lines[0], 31, 70));
  size_t i = 1;
  if (i < lines.size()) {
    if (lines[i].size() >= 21) out.constIncrement = Field(lines[i], 21, 30);
    ++i;
  }
  int valueLine = 0;
  for (; i < lines.size(); ++i) {
    const std::string& l = lines[i];
    if (Field(l, 1, 10) == "ENDTABLE") break;
    if (++valueLine > kDataRows / 5) return false;
    for (size_t k = 0; k < 5; ++k) {
      const size_t first = 21 + 10 * k;
      if (k > 0 && l.size() < first) continue;  // a field not written keeps its (empty) cell
      const size_t row = static_cast<size_t>(5 * (valueLine - 1)) + k;
      if (out.constFlows.size() <= row) out.constFlows.resize(row + 1);
      out.constFlows[row] = Field(l, first, first + 9);
    }
  }
  return true;
}

namespace {

bool IsCard3(const std::string& l) { return !l.empty() && l[0] == '3' && !BlankColumns(l, 2, 12); }

HydroImportResult MarloCards(const std::vector<std::string>& lines, const std::string& response) {
  const auto fail = HydroImportResult::Fail(kErrorMessageTitle, "Open Marlo Hydrograph File Error");
  size_t i = 0;
  while (i < lines.size() && !(IsCard3(lines[i]) && Field(lines[i], 2, 5) == response)) ++i;
  if (i >= lines.size()) return {};  // the chosen hydrograph is not in the file
  if (++i >= lines.size()) return fail;
  HydroImport data;
  data.startTime = Field(lines[i], 12, 22);
  auto start = ParseDouble(*data.startTime);
  if (!start) return fail;
  if (++i >= lines.size()) return fail;
  auto time = ParseDouble(Field(lines[i], 2, 12));
  if (!time) return fail;
  double previous = -1;
  std::vector<HydroRow> rows;
  // The file's last line is taken like any other.
  const char* failure = "Open Marlo Hydrograph File Error";
  while (*time > previous) {
    if (static_cast<int>(rows.size()) >= kDataRows) return LineFault(kErrorMessageTitle, failure, i, kPastTheTableWhy);
    const auto t = ComputedCell(*time - *start);
    if (!t) return LineFault(kErrorMessageTitle, failure, i, ComputedWhy("time", *time - *start));
    // A blank discharge field stays blank, as the card is read (a flow of 0).
    std::string q = Field(lines[i], 13, 23);
    if (!q.empty())
      if (const auto fault = ValueFault("discharge", q)) return LineFault(kErrorMessageTitle, failure, i, *fault);
    rows.push_back({*t, q});
    previous = *time;
    if (++i >= lines.size()) break;
    if (!lines[i].empty() && lines[i][0] == '5') {
      time = ParseDouble(Field(lines[i], 2, 12));
      if (!time) return fail;
    } else {
      // Any other line ends the points; a blank one with more points after
      // it would drop them.
      const size_t after = NextDataLine(lines, i);
      if (NoData(lines[i]) && after < lines.size() && lines[after][0] == '5')
        return LineFault(kErrorMessageTitle, "Open Marlo Hydrograph File Error", i, kBlankLineWhy);
      time = -1.0;
    }
  }
  std::vector<std::string> flows;
  for (const auto& r : rows) flows.push_back(r.discharge);
  const TrailingZeros trim = FindTrailingZeros(flows);
  for (int r = trim.keep + 1; r <= trim.lastZero; ++r) rows[static_cast<size_t>(r - 1)] = {};
  if (rows.size() < 2) return fail;  // no second time for the step
  auto t1 = ParseDouble(rows[0].time), t2 = ParseDouble(rows[1].time);
  if (!t1 || !t2) return fail;
  const std::string step = DecimalText(*t2 - *t1);
  data.mode = HydroMode::Constant;
  data.clearVar = data.clearConst = true;
  for (const auto& r : rows) {
    data.varRows.push_back(r);
    data.constTimes.push_back(r.time);
    data.constFlows.push_back(r.discharge);
  }
  // The card times fill the time column; the rows past them are blanked in
  // both tables (an earlier numbering would run on at the old increment).
  data.constTimes.resize(kDataRows);
  data.constIncrement = data.desired = step;
  return {data, "", ""};
}

}  // namespace

HydroImportResult ParseMarlo(std::string_view bytes, const HydroChooser& choose) {
  const std::vector<std::string> lines = ImportLines(bytes);
  const auto fail = HydroImportResult::Fail(kErrorMessageTitle, "Open Marlo Hydrograph File Error");
  std::string codes;
  for (size_t i = 0; i < lines.size(); ++i) {
    const std::string& l = lines[i];
    if (KeywordOf(l) == "HYD") {
      std::vector<std::string> block;
      for (; i < lines.size(); ++i) {
        block.push_back(lines[i]);
        if (KeywordOf(lines[i]) == "ENDTABLE") break;
      }
      if (i >= lines.size()) return fail;  // no ENDTABLE record
      // A value line without any value, with values after it, would put
      // five empty discharges inside the table.
      const size_t first = i + 1 - block.size();
      for (size_t k = 2; k + 1 < block.size(); ++k) {
        if (!NoData(block[k])) continue;
        for (size_t after = k + 1; after + 1 < block.size(); ++after)
          if (!NoData(block[after]))
            return LineFault(kErrorMessageTitle, "Open Marlo Hydrograph File Error", first + k, kBlankLineWhy);
      }
      // The increment as its box takes it: "0.25abc" would reach the deck,
      // read there as another number; none at all would empty the box, and
      // the save would write a step of 0, which the run refuses.
      {
        std::string increment = block.size() > 2 ? Field(block[1], 21, 30) : "";
        if (const auto fault = ValueFault("time increment", increment))
          return LineFault(kErrorMessageTitle, "Open Marlo Hydrograph File Error", first + 1, *fault);
      }
      // Each value as a cell takes it (a blank field stays blank, a flow of
      // 0 to the engines), and no more values than the table holds.
      for (size_t k = 2; k + 1 < block.size(); ++k) {
        // Five discharges a line, in columns 21-70: a sixth value would
        // be dropped.
        if (block[k].size() > 70 && !Blank(block[k].substr(70)))
          return LineFault(kErrorMessageTitle, "Open Marlo Hydrograph File Error", first + k,
                           "holds \"" + TrimBlanks(block[k].substr(70)) +
                               "\" past column 70: a line of the block holds five discharges, in columns 21-70.");
        if (static_cast<int>(k - 2) >= kDataRows / 5)
          return LineFault(kErrorMessageTitle, "Open Marlo Hydrograph File Error", first + k, kPastTheTableWhy);
        for (size_t f = 21; f <= 61; f += 10) {
          std::string q = Field(block[k], f, f + 9);
          if (q.empty()) continue;
          if (const auto fault = ValueFault("discharge", q))
            return LineFault(kErrorMessageTitle, "Open Marlo Hydrograph File Error", first + k, *fault);
        }
      }
      HydroImport data;
      if (!LoadHydrographForms(block, data)) return fail;
      data.mode = HydroMode::Constant;
      data.renumber = LeadingNumber(*data.constIncrement);
      return {data, "", ""};
    }
    if (IsCard3(l)) {
      codes += ' ';
      codes += Field(l, 2, 5);
    }
  }
  if (codes.empty()) return {};
  std::vector<std::string> listed;
  std::string response;
  std::vector<std::string> listedCodes;
  for (const HydrographKind& k : HydrographKinds())
    if (codes.find(k.code) != std::string::npos) {
      listed.push_back(k.line);
      listedCodes.push_back(k.code);
      response = k.code;
    }
  if (listed.empty()) return fail;  // no kind to select
  if (TrimBlanks(codes).size() > 1) {
    if (auto chosen = choose(listed, 0)) {
      if (*chosen < 0 || *chosen >= static_cast<int>(listed.size())) return {};
      response = listedCodes[static_cast<size_t>(*chosen)];
    }
  }
  return MarloCards(lines, response);
}

// ---------------------------------------------------------------- HX75

HydroImportResult ParseHx75(std::string_view bytes, const HydroChooser& choose) {
  const std::vector<std::string> lines = ImportLines(bytes);
  const auto fail = HydroImportResult::Fail(kErrorMessageTitle, "Open HX75 Hydrograph File Error");
  auto isMarker = [](const std::string& l) { return Field(l, 1, 20) == "INPUT HYDROGRAPH:"; };
  std::vector<std::string> listed;
  bool marked = false;
  for (const std::string& l : lines) {
    if (marked && !BlankColumns(l, 1, 20)) listed.push_back(Field(l, 1, 40));
    if (isMarker(l)) marked = true;
  }
  int choice = 0;
  if (auto chosen = choose(listed, -1)) choice = *chosen;
  HydroImport data;
  bool loaded = false;
  size_t i = 0;
  while (i < lines.size()) {
    if (!isMarker(lines[i])) {
      ++i;
      continue;
    }
    size_t h = i + 1;
    if (h >= lines.size()) return fail;
    for (int j = 1; j <= choice; ++j) {
      if (++h >= lines.size()) return fail;
      while (BlankColumns(lines[h], 1, 20) && h + 1 < lines.size()) ++h;
    }
    const std::string& heading = lines[h];
    // A heading without a title keeps the hydrograph's own.
    data.title.reset();
    if (!BlankColumns(heading, 11, 20)) data.title = Field(heading, 11, 20);
    data.startTime = Field(heading, 41, 50);
    data.constIncrement = Field(heading, 51, 60);
    // The start time as its box takes it (a negative time too): a text the
    // box would refuse never lands in it.
    if (GridValueFault(*data.startTime, true) != PastedValueFault::None)
      return LineFault(kErrorMessageTitle, "Open HX75 Hydrograph File Error", h,
                       "holds the start time \"" + *data.startTime + "\", which " +
                           PastedValueFaultText(GridValueFault(*data.startTime, true)) + ".");
    double base = 0;
    if (heading.size() > 70 && !BlankColumns(heading, 71, 80)) {
      auto b = ParseDouble(Field(heading, 71, 80));
      if (!b) return fail;
      base = *b;
    }
    size_t cur = h + 1 < lines.size() ? h + 1 : h;
    data.constFlows.clear();
    for (; cur < lines.size() && BlankColumns(lines[cur], 1, 20); ++cur)
      for (size_t first = 21; first <= 61; first += 10) {
        const std::string f = Field(lines[cur], first, first + 9);
        if (f.empty()) continue;
        if (static_cast<int>(data.constFlows.size()) >= kDataRows)
          return LineFault(kErrorMessageTitle, "Open HX75 Hydrograph File Error", cur, kPastTheTableWhy);
        auto v = ParseDouble(f);
        if (!v) return fail;
        const auto flow = ComputedCell(base + *v);
        if (!flow)
          return LineFault(kErrorMessageTitle, "Open HX75 Hydrograph File Error", cur, ComputedWhy("discharge", base + *v));
        data.constFlows.push_back(*flow);
      }
    if (!data.constIncrement->empty()) {
      auto inc = ParseDouble(*data.constIncrement);
      if (!inc) return fail;
      data.renumber = *inc;
    }
    loaded = true;
    i = cur > i ? cur : i + 1;
  }
  if (!loaded) return {};
  data.mode = HydroMode::Constant;
  data.clearConst = true;
  data.focus = HydroFocus::ConstFirstFlow;
  return {data, "", ""};
}

// ---------------------------------------------------------------- apply

void ApplyHydroImport(InputStore& in, const HydroImport& d) {
  if (d.clearVar || !d.varRows.empty()) {
    std::vector<InputStore::CellValue> cells;
    const int rows = d.clearVar ? kDataRows : static_cast<int>(d.varRows.size());
    for (int r = 1; r <= rows; ++r) {
      const size_t k = static_cast<size_t>(r - 1);
      const HydroRow row = k < d.varRows.size() ? d.varRows[k] : HydroRow{};
      cells.push_back({r, 0, row.time});
      cells.push_back({r, 1, row.discharge});
    }
    in.SetCells(kVarGrid, cells);
  }
  {
    std::vector<InputStore::CellValue> cells;
    const int flows = d.clearConst ? kDataRows : static_cast<int>(d.constFlows.size());
    for (int r = 1; r <= flows; ++r) {
      const size_t k = static_cast<size_t>(r - 1);
      cells.push_back({r, 1, k < d.constFlows.size() ? d.constFlows[k] : ""});
    }
    if (d.renumber) {
      for (int r = 1; r <= kDataRows; ++r)
        cells.push_back({r, 0, TrimBlanks(Cut10(DecimalText((r - 1) * *d.renumber)))});
    } else {
      for (size_t k = 0; k < d.constTimes.size(); ++k) cells.push_back({static_cast<int>(k + 1), 0, d.constTimes[k]});
    }
    if (!cells.empty()) in.SetCells(kConstGrid, cells);
  }
  if (d.title) in.SetText(Name("txtTitle"), Cut10(*d.title));
  if (d.startTime) in.SetText(Name("txtStartTime"), *d.startTime);
  if (d.constIncrement) in.SetText(Name("txtConst"), *d.constIncrement);
  if (d.desired) in.SetText(Name("txtDesired"), *d.desired);
  if (d.mode == HydroMode::Constant) in.SelectOption(Name("optConst"));
  if (d.mode == HydroMode::Variable) in.SelectOption(Name("optVariable"));
}

// ---------------------------------------------------------------- exports

HydroExport ExportXhy(const InputStore& in) {
  auto tooLong = [](const std::string& text, int row) {
    return text + " in row " + std::to_string(row) + " does not fit the 10-column field.";
  };
  const std::string& increment = in.Text(Name("txtConst"));
  if (increment.size() > 10) return {"", increment + " does not fit the 10-column field."};
  std::string out = "HYD" + std::string(27, ' ') + in.Text(Name("txtTitle")) + kCrLf;
  out += std::string(20, ' ') + increment + kCrLf;
  for (int r = 1; r <= kDataRows - 4; r += 5) {
    if (in.Cell(kConstGrid, r, 1).empty()) break;
    std::string line(20, ' ');
    for (int k = 0; k < 5; ++k) {
      const std::string& q = in.Cell(kConstGrid, r + k, 1);
      if (q.size() > 10) return {"", tooLong(q, r + k)};
      line += k < 4 ? PadField(q) : q;
    }
    out += line + kCrLf;
  }
  out += std::string("ENDTABLE") + kCrLf;
  return {out, ""};
}

std::string ExportTabText(const InputStore& in) {
  const char* grid = in.IsSet(Name("optConst")) ? kConstGrid : kVarGrid;
  std::string out;
  for (int r = 1; r <= kDataRows; ++r) {
    const std::string t = in.CellTrimmed(grid, r, 0), q = in.CellTrimmed(grid, r, 1);
    if (t.empty() || q.empty()) break;
    out += t + "\t" + q + kCrLf;
  }
  return out;
}

}  // namespace quelda
