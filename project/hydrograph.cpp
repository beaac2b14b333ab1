#include "project/hydrograph.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <stdexcept>

#include "common/text.h"
#include "engines/common/line_ends.h"
#include "engines/common/dam_number.h"
#include "project/fields.h"
#include "project/project.h"

namespace quelda {

namespace {

const std::string kForm = "frmHydrographData";
std::string C(const char* control) { return kForm + "." + control; }

// A flow of the constant form: the cell padded to ten characters, its
// decimals dropped where they would fill the engine's field to its last
// column; a value of nine characters or fewer is written whole, as the
// engine reads it ("+002606.5").
// A cell that is no plain number ("2000.0   1", which the dam engine reads
// as 2000.01) is written as the number the engine reads in it: cutting its
// text would drop digits the engine reads.
std::string FlowField(std::string_view cell) {
  std::string f = PadField(EngineNumber(cell), 10);
  if (f.find('.') == std::string::npos || f[9] == ' ') return f;
  if (f[7] != '.') return f.substr(0, 9) + " ";
  return f.substr(0, 7) + "   ";
}

// Takes the first line off `text`, where the engines end a line.
std::string PopLine(std::string& text) {
  std::string_view rest(text);
  std::string line(engine::PopLine(rest));
  text.erase(0, text.size() - rest.size());
  return line;
}

constexpr int kGridRows = 5000;

}  // namespace

int LastHydrographRow(const InputStore& in, const std::string& grid, bool timesCount) {
  for (int j = kGridRows; j >= 1; --j)
    if (!in.CellTrimmed(grid, j, 1).empty() || (timesCount && !in.CellTrimmed(grid, j, 0).empty())) return j;
  return 0;
}

HydrographGridPoints ReadHydrographGrid(const InputStore& in, const std::string& grid) {
  HydrographGridPoints read;
  const int last = LastHydrographRow(in, grid, false);
  for (int j = 1; j <= last; ++j) {
    const std::string t = in.CellTrimmed(grid, j, 0);
    if (t.empty()) break;
    const std::string q = in.CellTrimmed(grid, j, 1);
    const auto time = ParseDouble(t);
    const auto flow = q.empty() ? std::optional<double>(0.0) : ParseDouble(q);
    if (!time || !flow) {
      read.badRow = j;
      break;
    }
    read.points.push_back({*time, *flow});
  }
  return read;
}

std::string BuildHydrographBlock(const Project& p) {
  const auto& in = p.inputs;
  const bool constant = in.IsSet(C("optConst"));
  const bool adjust = in.Check(C("chkAdjustTimeIncrement")) == 1;
  std::string header = "HYD       ";
  header += PadField(in.Text(C("txtTitle")));
  header += PadField(in.Text(constant ? C("txtConst") : C("txtDesired")));
  header += constant ? PadField(in.Text(C("txtStartTime"))) : std::string(10, ' ');
  header += adjust ? "1" : "0";
  header += constant ? "C" : "V";
  header += std::string(8, ' ');
  if (adjust) {
    header += PadField(in.Text(C("adjustText(0)")));
    header += PadField(in.Text(C("adjustText(1)")));
    const std::string& third = in.Text(C("adjustText(2)"));
    if (in.Check(C("chk10daydrawdown")) == 1 && !TrimBlanks(third).empty()) header += PadField(third);
  }
  std::string block = header + p.lineBreak;

  if (constant) {
    const std::string grid = C("grdTable");
    // Every value keeps its own time step: the lines run to the last value,
    // and a blank cell before it is a blank field (a flow of 0 to the dam
    // engine), never a reason to end the table or to close up the values.
    const int last = LastHydrographRow(in, grid, false);
    for (int j = 1; j <= last; j += 5) {
      std::string fields[5];
      for (int k = 0; k < 5; ++k) fields[k] = FlowField(in.CellTrimmed(grid, j + k, 1));
      block += std::string(20, ' ');
      for (const auto& f : fields) block += f;
      block += p.lineBreak;
    }
  } else {
    // Every point the screen holds is written, to the last row that holds
    // a value: a blank discharge before it is a blank field (0 to the
    // engines), never a reason to end the table and lose the points after
    // it. A blank time is written as the 0 the engines read it as: a first
    // row blank in columns 11-20 would make them read every row from column
    // 21, each time a flow. The save's question names such a row.
    const std::string grid = C("varTable");
    const int last = LastHydrographRow(in, grid, true);
    for (int j = 1; j <= last; ++j) {
      const std::string time = in.CellTrimmed(grid, j, 0);
      block += std::string(10, ' ') + PadField(time.empty() ? "0" : time) + PadField(in.CellTrimmed(grid, j, 1)) +
               p.lineBreak;
    }
  }
  block += "ENDTABLE" + p.lineBreak;
  return block;
}

bool StoreHydrograph(Project& p, std::string* message) {
  try {
    p.hydrographText = BuildHydrographBlock(p);
    return true;
  } catch (const std::exception&) {
    if (message) *message = "Unable to store hydrograph";
    return false;
  }
}

void ParseHydTable(int& count, HydArray& times, HydArray& flows, std::string& block) {
  count = 1;
  const std::string header = PopLine(block);
  // The rows as the dam engine reads them: every line up to the next record
  // (a word in columns 1-10, ENDTABLE or another), an empty one a row of
  // blank fields; every field read as the engine reads it.
  std::vector<std::string> rows;
  while (!block.empty()) {
    std::string line = PopLine(block);
    if (!KeywordOf(line).empty()) break;
    rows.push_back(std::move(line));
  }
  auto number = [](const std::string& line, size_t first) {
    return engine::DamNumber(Columns(line, first, first + 9).value_or(""));
  };
  auto blank = [](const std::string& line, size_t first) {
    return TrimBlanks(Columns(line, first, first + 9).value_or("")).empty();
  };
  if (!(header.size() > 41 && header[41] == 'V')) {
    // Constant step (anything but "V" in column 42): five flows a row from
    // column 21, each field its own time step: a blank field is a flow of 0
    // at its time; blank fields after the last value end the hydrograph.
    const double increment = number(header, 21);
    const double start = number(header, 31);
    int field = 0;  // fields read so far
    for (const std::string& line : rows) {
      for (size_t first = 21; first <= 61 && field < 5000; first += 10) {
        ++field;
        if (blank(line, first)) continue;
        for (; count < field; ++count) {
          flows[count] = 0;
          times[count] = (count - 1) * increment + start;
        }
        flows[count] = number(line, first);
        times[count] = (count - 1) * increment + start;
        ++count;
      }
    }
  } else {
    // Time and flow pairs from column 11, or from column 21 when the first
    // row leaves columns 11-20 blank. A row without a time is no point (the
    // deck reader passes over it too); a blank discharge is 0.
    const size_t low = !rows.empty() && blank(rows.front(), 11) ? 21 : 11;
    for (const std::string& line : rows) {
      if (count > 5000) break;
      if (blank(line, low)) continue;
      times[count] = number(line, low);
      flows[count] = number(line, low + 10);
      ++count;
    }
  }
  count -= 1;
}

namespace {

constexpr double kTimeTolerance = 0.000001;

double SegmentFlow(const HydArray& times, const HydArray& flows, int i, double t) {
  double dt = times[i + 1] - times[i];
  if (std::fabs(t - times[i]) < kTimeTolerance || dt < kTimeTolerance) return flows[i];
  if (std::fabs(t - times[i + 1]) < kTimeTolerance) return flows[i + 1];
  return flows[i] + (flows[i + 1] - flows[i]) * (t - times[i]) / dt;
}

}  // namespace

void ResampleHydrograph(std::vector<double>& out, double& step, const HydArray& times,
                        const HydArray& flows, int n, double& stepUsed, int& count) {
  if (!(step >= 0.0009)) step = 0.0009;
  if (n < 1) {
    stepUsed = step;
    count = 0;
    out.assign(2, 0.0);
    return;
  }
  const double span = times[n] - times[1];
  // Times that run backwards (a hand-typed table) give the first point only,
  // never a negative size.
  // Counted in double and capped before it becomes an int: a mistyped huge
  // time would overflow the conversion.
  const double points = span > 0 ? std::floor(span / step + 0.51) + 1 : 1;
  if (points <= 17000) {
    stepUsed = step;
    count = static_cast<int>(points);
  } else {
    stepUsed = span / 16999;
    count = 17000;
  }
  // Sized for the count produced here, whatever an earlier run left.
  out.assign(static_cast<size_t>(count) + 2, 0.0);
  int i = 1;
  for (int j = 1; j <= count; ++j) {
    double t = stepUsed * (j - 1) + times[1];
    while (i < n - 1 && t > times[i + 1]) ++i;
    double q = SegmentFlow(times, flows, i, t);
    out[static_cast<size_t>(j)] = q < 0 ? 0 : q;
  }
}

void ResampleHydrograph(Project& p, double& step, const HydArray& times, const HydArray& flows,
                        int n, double& stepUsed, int& count) {
  ResampleHydrograph(p.resampledFlows, step, times, flows, n, stepUsed, count);
}

double InterpolateAtStep(double step, const HydArray& times, const HydArray& flows, int n,
                         double& stepUsed, int k) {
  stepUsed = step;
  double t = step * (k - 1) + times[1];
  int i = 1;
  while (i < n - 1 && t > times[i + 1]) ++i;
  double q = SegmentFlow(times, flows, i, t);
  return q < 0 ? 0 : q;
}

double InterpolateLinear(const HydArray& times, const HydArray& flows, double t, int n) {
  if (n < 1) return 0.0;
  if (t > times[n]) return t <= times[n] + kTimeTolerance ? std::max(flows[n], 0.0) : 0.0;
  // The points are at indices 1..n: element 0 is no point of the
  // hydrograph (searching from it would give a hydrograph that starts at
  // time 0 a first flow of 0). A time before the first point, or a
  // Before the first point the first segment's rule extends it; a
  // hydrograph of one point has its flow at its time only.
  if (n == 1) return std::fabs(t - times[1]) < kTimeTolerance ? std::max(flows[1], 0.0) : 0.0;
  int found = 1;
  for (int i = 1; i <= n - 1; ++i)
    if (times[i] <= t && t <= times[i + 1]) {
      found = i;
      break;
    }
  double q = SegmentFlow(times, flows, found, t);
  return q < 0 ? 0 : q;
}

}  // namespace quelda
