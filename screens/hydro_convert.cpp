#include "screens/hydro_convert.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "common/text.h"
#include "project/fields.h"
#include "project/hydrograph.h"
#include "project/input_store.h"
#include "project/project.h"
#include "screens/enter_rules.h"

namespace quelda {

namespace hydro {

std::string Name(const char* control) { return std::string(kForm) + "." + control; }

std::string DecimalText(double value) { return PlainDecimal(value); }

std::string Cut10(const std::string& text) { return text.substr(0, 10); }

}  // namespace hydro

using namespace hydro;

std::string TruncatedMessage(int count) {
  return "Too many points. Hydrograph truncated from " + std::to_string(count) + " to 5000 points.";
}

std::string NotANumberMessage(int row) {
  return "The hydrograph table holds a value that is not a number (row " + std::to_string(row) + ").";
}

std::string GapMessage(int row) {
  return "Row " + std::to_string(row) + " of the hydrograph table has no time and values follow it: the " +
         "conversion would keep only the rows before it. Fill in or delete row " + std::to_string(row) + " first.";
}

std::string UnwritableMessage(const std::string& what, double value) {
  return "The converted hydrograph cannot be written: its " + what + ", " + GeneralNumber(value, 6) +
         ", does not fit a table cell. The tables are left as they were.";
}

namespace {

// The number of a box's text: 0 when empty; nullopt when it is no number.
std::optional<double> BoxNumber(const std::string& text) {
  const std::string t = TrimBlanks(text);
  if (t.empty()) return 0.0;
  return ParseDouble(t);
}

void RowNumCells(std::vector<InputStore::CellValue>& cells, double increment) {
  for (int r = 1; r <= kDataRows; ++r)
    cells.push_back({r, 0, TrimBlanks(Cut10(DecimalText((r - 1) * increment)))});
}

// The constant table re-sampled into rows of discharges: column 1 of every
// data row (the resampled points, the rest emptied) and the time column.
void WriteResampled(Project& p, double step, int count) {
  std::vector<InputStore::CellValue> cells;
  cells.reserve(2 * kDataRows);
  RowNumCells(cells, step);
  for (int r = 1; r <= kDataRows; ++r)
    cells.push_back({r, 1, r <= count ? Cut10(DecimalText(p.resampledFlows[static_cast<size_t>(r)])) : ""});
  p.inputs.SetCells(kConstGrid, cells);
}

HydroMessage Refusal(const std::string& text) { return {kDataCheckTitle, text, true}; }

// The re-sampled table must fit its cells: a step or discharge that is not
// finite, or too wide for a cell, would be cut into another number. The
// refusal names the first such value; nullopt when all fit.
std::optional<HydroMessage> UnwritableResample(const Project& p, double step, int count, double start) {
  auto refuse = [](const std::string& what, double value) {
    return HydroMessage{kHydrographErrorTitle, UnwritableMessage(what, value), true};
  };
  if (!WholePartFits(step, 10)) return refuse("time increment", step);
  if (!std::isfinite(start)) return refuse("start time", start);
  for (int r = 1; r <= count; ++r) {
    const double q = p.resampledFlows[static_cast<size_t>(r)];
    if (!WholePartFits(q, 10)) return refuse("discharge of row " + std::to_string(r), q);
  }
  return std::nullopt;
}

}  // namespace

void SetRowNum(InputStore& inputs, double increment) {
  std::vector<InputStore::CellValue> cells;
  cells.reserve(kDataRows);
  RowNumCells(cells, increment);
  inputs.SetCells(kConstGrid, cells);
}

int LoadTiQiArrays(Project& p, const char* grid) {
  const HydrographGridPoints read = ReadHydrographGrid(p.inputs, grid);
  if (read.badRow != 0) return -read.badRow;
  int n = 0;
  for (const auto& [time, flow] : read.points) {
    ++n;
    p.hydTimes[n] = time;
    p.hydFlows[n] = flow;
  }
  return n;
}

HydroMessage ConvertToVariable(Project& p) {
  InputStore& in = p.inputs;
  const auto increment = BoxNumber(in.Text(Name("txtConst")));
  // An empty or zero increment would give every row the start time.
  if (!increment || !(*increment > 0)) return Refusal(kConstIncrementMessage);
  // The start time box takes any text; its leading number counts.
  const double start = LeadingNumber(in.Text(Name("txtStartTime")));
  const std::string desired = Cut10(DecimalText(*increment));
  const double step = ParseDouble(desired).value_or(*increment);
  // The table ends with its last discharge: a time on every row after it
  // would be a point of the saved hydrograph (a discharge of 0 to the
  // engines), thousands of them. A blank discharge before it stays a row of
  // its own, 0 at its time, as the constant table's save writes it. With no
  // discharge at all the table starts with its first time alone.
  const int rows = std::max(1, LastHydrographRow(in, kConstGrid, false));
  if (!std::isfinite(start + (rows - 1) * step))
    return {kHydrographErrorTitle, UnwritableMessage("last time", start + (rows - 1) * step), true};
  std::vector<InputStore::CellValue> cells;
  cells.reserve(2 * kDataRows);
  for (int r = 1; r <= kDataRows; ++r) {
    cells.push_back({r, 0, r <= rows ? DecimalText(start + (r - 1) * step) : ""});
    cells.push_back({r, 1, r <= rows ? in.Cell(kConstGrid, r, 1) : ""});
  }
  in.SetCells(kVarGrid, cells);
  in.SetText(Name("txtDesired"), desired);
  in.SelectOption(Name("optVariable"));
  return {};
}

HydroMessage ConvertToConstant(Project& p) {
  InputStore& in = p.inputs;
  const auto desired = BoxNumber(in.Text(Name("txtDesired")));
  if (!desired || !(*desired > 0)) return Refusal(kFinalIncrementMessage);
  p.hydTimes[1] = 0;
  const int k = LoadTiQiArrays(p, kVarGrid);
  if (k < 0) return Refusal(NotANumberMessage(-k));
  // The table is read to its first row without a time; values after that row
  // would be lost without a word.
  if (k < kDataRows && in.CellTrimmed(kVarGrid, k + 1, 0).empty() && LastHydrographRow(in, kVarGrid, true) > k)
    return Refusal(GapMessage(k + 1));
  const double start = p.hydTimes[1];
  double step = *desired, used = 0;
  int m = 0;
  ResampleHydrograph(p, step, p.hydTimes, p.hydFlows, k, used, m);
  HydroMessage warning;
  if (m > kDataRows) {
    warning = {kHydrographErrorTitle, TruncatedMessage(m), false};
    m = kDataRows;
  }
  if (auto refusal = UnwritableResample(p, used, m, start)) return *refusal;
  const std::string constText = Cut10(DecimalText(used));
  WriteResampled(p, used, m);
  in.SetText(Name("txtConst"), constText);
  in.SetText(Name("txtStartTime"), DecimalText(start));
  in.SelectOption(Name("optConst"));
  return warning;
}

HydroMessage ResampleConstant(Project& p, double newIncrement) {
  InputStore& in = p.inputs;
  const int k = LoadTiQiArrays(p, kConstGrid);
  if (k < 0) return Refusal(NotANumberMessage(-k));
  double step = newIncrement, used = 0;
  int m = 0;
  ResampleHydrograph(p, step, p.hydTimes, p.hydFlows, k, used, m);
  HydroMessage warning;
  if (m > kDataRows) {
    warning = {kHydrographErrorTitle, TruncatedMessage(m), false};
    m = kDataRows;
  }
  if (auto refusal = UnwritableResample(p, used, m, 0)) return *refusal;
  if (used != newIncrement) in.SetText(Name("txtConst"), Cut10(DecimalText(used)));
  WriteResampled(p, used, m);
  return warning;
}

TrailingZeros FindTrailingZeros(const std::vector<std::string>& discharges) {
  TrailingZeros t;
  for (int r = static_cast<int>(discharges.size()); r >= 1; --r) {
    const std::string& q = discharges[static_cast<size_t>(r - 1)];
    if (TrimBlanks(q).empty()) continue;
    if (LeadingNumber(q) == 0) {
      if (t.lastZero == 0) t.lastZero = r;
    } else {
      t.keep = r + 1;
      break;
    }
  }
  return t;
}

void TrimTrailingRows(InputStore& in) {
  std::vector<std::string> q;
  q.reserve(kDataRows);
  for (int r = 1; r <= kDataRows; ++r) q.push_back(in.Cell(kVarGrid, r, 1));
  const TrailingZeros t = FindTrailingZeros(q);
  if (t.keep >= t.lastZero) return;
  for (const char* grid : {kVarGrid, kConstGrid}) {
    std::vector<InputStore::CellValue> cells;
    for (int r = t.keep + 1; r <= t.lastZero; ++r) {
      cells.push_back({r, 0, ""});
      cells.push_back({r, 1, ""});
    }
    in.SetCells(grid, cells);
  }
}

}  // namespace quelda
