/*
 * Builds the summary of one auxiliary spillway from two files of the dam run: the report, searched
 * by text and cut at fixed columns, and the dam run summary, read by line position. The lines
 * start as "N/A" and are replaced where a source supplies a value, so a value missing from the
 * report is no failure, while a missing or short dam run summary is. Writing comes last, after the
 * whole text has been put together.
 */
#include "runs/rated_spillway_summary.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "common/text.h"
#include "project/fields.h"
#include "project/save_file.h"

namespace quelda {

namespace fs = std::filesystem;

namespace {

// nullopt means the file could not be read, which callers keep apart from a file that was read but
// lacks the wanted line.
std::optional<std::vector<std::string>> ReadLines(const std::string& path) {
  // Files of projects made elsewhere may differ in the case of their names.
  const auto found = FindFileNoCase(path);
  // Without a match the path is tried as given, and a failed open then reports the file as
  // unreadable.
  std::ifstream in(found.value_or(fs::path(path)), std::ios::binary);
  if (!in) return std::nullopt;
  std::stringstream buf;
  buf << in.rdbuf();
  if (in.bad()) return std::nullopt;
  return SplitLines(buf.str());
}

std::optional<std::string> ReportValue(int spillway, const std::string& reportPath, const std::string& what) {
  const auto lines = ReadLines(reportPath);
  if (!lines) return std::nullopt;
  const std::string key = "Aux Spwy #" + std::to_string(spillway) + " " + what;
  for (const auto& line : *lines) {
    // The value stands in columns 45-54, where the run summary writes it.
    if (line.size() > 45 && line.compare(0, key.size(), key) == 0) return TrimBlanks(line.substr(44, 10));
  }
  return std::nullopt;
}

// The leading number of a field, blanks removed; nullopt when blank.
std::optional<double> FieldNumber(const std::string& line, std::size_t col, std::size_t width) {
  // A row may end before the column; this also keeps `substr` from throwing on a start beyond the
  // end of the line.
  if (line.size() <= col) return std::nullopt;
  const std::string t = TrimBlanks(line.substr(col, width));
  if (t.empty()) return std::nullopt;
  return SafeCDbl(t);
}

std::string ShortestDecimal(double value, int decimals) {
  std::string s = FormatRounded(value, decimals);
  // Zeros are cut only behind a decimal point: "12.500" becomes "12.5" and "12.000" becomes "12",
  // but "100" stays.
  if (s.find('.') != std::string::npos) {
    while (!s.empty() && s.back() == '0') s.pop_back();
    if (!s.empty() && s.back() == '.') s.pop_back();
  }
  // A small negative value rounded to zero can leave "-0" once its decimals are cut.
  if (s == "-0") s = "0";
  return s;
}

}  // namespace

std::optional<std::string> ReadAuxSpillwayBottomWidth(int spillway, const std::string& reportPath) {
  return ReportValue(spillway, reportPath, "Bottom Width:");
}

std::optional<std::string> ReadAuxSpillwayLabel(int spillway, const std::string& reportPath) {
  return ReportValue(spillway, reportPath, "Label:");
}

// Times 0, 1, 2, 3, 4 with flows 0, 0, 5, 5, 0 give 3 hours: flow is first seen at 2, so the
// interval starts at the row before, 1, and closes at 4. Separate intervals add up. Rows beyond
// the shorter of the two vectors are ignored.
double FlowDurationOf(const std::vector<double>& times, const std::vector<double>& flows) {
  double total = 0, previous = 0, start = 0;
  bool flowing = false;
  const std::size_t n = std::min(times.size(), flows.size());
  for (std::size_t k = 0; k < n; ++k) {
    const double t = times[k];
    if (flows[k] != 0 && !flowing) {
      // `previous` is still 0 on the first row, so a flow already running there counts from time
      // 0.
      start = previous;
      flowing = true;
    } else if (flows[k] == 0 && flowing) {
      total += t - start;
      flowing = false;
    }
    previous = t;
  }
  // Still flowing at the table's end: the interval closes at the last row.
  if (flowing) total += previous - start;
  return total;
}

std::optional<double> ComputeAuxSpillwayFlowDuration(int spillway, const std::string& reportPath) {
  const auto lines = ReadLines(reportPath);
  if (!lines) return std::nullopt;
  std::size_t k = 0;
  while (k < lines->size() && TrimBlanks((*lines)[k]) != "Hydrograph Routing") ++k;
  if (k >= lines->size()) return std::nullopt;
  k += 5;  // the title and the four heading lines
  // Zero-based start of the spillway's field: 30 for spillway 1, 40 for 2 and 50 for 3.
  const std::size_t col = static_cast<std::size_t>(10 * spillway + 20);
  std::vector<double> times, flows;
  double time = 0, flow = 0;
  for (; k < lines->size(); ++k) {
    const std::string& row = (*lines)[k];
    if (TrimBlanks(row).empty()) break;
    // `time` and `flow` live outside the loop so that a blank field repeats the row above; in the
    // first row it counts as 0.
    if (auto t = FieldNumber(row, 0, 10)) time = *t;
    if (auto q = FieldNumber(row, col, 10)) flow = *q;
    times.push_back(time);
    flows.push_back(flow);
  }
  return FlowDurationOf(times, flows);
}

std::optional<std::vector<std::string>> RatedSpillwaySummaryLines(const RatedSpillwayRequest& rq,
                                                                  std::string* error) {
  const int n = rq.spillway;
  auto fail = [&](const std::string& why) -> std::optional<std::vector<std::string>> {
    if (error) *error = why;
    return std::nullopt;
  };
  if (n < 1 || n > 3) return fail("spillway number " + std::to_string(n) + " is not 1 to 3");
  const std::string report = rq.damBasePath + ".OUT";
  const std::string damSummary = rq.damBasePath + ".DIS";
  const auto dis = ReadLines(damSummary);
  if (!dis) return fail("cannot read " + damSummary);
  // The highest index read below is 12 + n, so 13 + n lines are needed: 16 for spillway 3. The
  // check also holds for a spillway given by a rating table, which reads none of them.
  if (dis->size() < static_cast<std::size_t>(13 + n))
    return fail(damSummary + " holds fewer than " + std::to_string(13 + n) + " lines");

  std::vector<std::string> lines(kRatedSummaryLines, "N/A");
  if (rq.label) {
    lines[0] = TrimBlanks(*rq.label);
  } else {
    lines[0] = ReadAuxSpillwayLabel(n, report).value_or(std::to_string(n));
  }
  if (!rq.ratingGiven) {
    lines[1] = (*dis)[static_cast<std::size_t>(12 + n)];
    if (auto d = ComputeAuxSpillwayFlowDuration(n, report)) lines[2] = ShortestDecimal(*d, 3);
    lines[3] = TrimBlanks((*dis)[static_cast<std::size_t>(1 + n)]);
    if (auto w = ReadAuxSpillwayBottomWidth(n, report)) lines[4] = *w;
  }
  return lines;
}

// Returns before the save when the lines cannot be built, with the reason already in `*error`;
// `error` may be null.
bool WriteRatedSpillwaySummary(const RatedSpillwayRequest& rq, std::string* error) {
  const auto lines = RatedSpillwaySummaryLines(rq, error);
  if (!lines) return false;
  std::string text;
  for (const auto& l : *lines) text += l + "\r\n";
  if (std::string why; !SaveWholeFile(rq.summaryPath, QByteArray::fromStdString(text), &why)) {
    if (error) *error = "cannot write " + rq.summaryPath + ": " + why;
    return false;
  }
  return true;
}

}  // namespace quelda
