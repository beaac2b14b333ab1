// The summary file of an auxiliary spillway whose flow the dam run itself
// computed (a Stability spillway, or one rated in the dam run): the one
// routine that both the run commands and the summary tables use, so that
// the file has one form wherever it is written. Widget-free.
//
// The file: 35 lines, one value a line, CR LF line ends:
//   1 the spillway's label (the caller's, else the label line of the dam
//     report's spillways summary, else the spillway number);
//   2 peak flow of spillway n: line 13 + n of the dam run summary, as it stands;
//   3 flow duration in hours from the report's routing table (see
//     ComputeAuxSpillwayFlowDuration), shortest form after rounding to 3
//     decimals; "N/A" without a routing table;
//   4 crest elevation: line 2 + n of the dam run summary, trimmed;
//   5 bottom width: the report's "Aux Spwy #<n> Bottom Width:" line, trimmed;
//     "N/A" without one;
//   6-35 "N/A".
// A spillway given by a rating table has lines 2-35 "N/A".
// Every line is computed before anything is written, and the file is
// replaced only once complete: a dam run summary shorter than 13 + n lines
// (or missing) writes nothing and leaves an earlier file as it was.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace quelda {

inline constexpr int kRatedSummaryLines = 35;

// The text of columns 45-54 of the first report line longer than 45
// characters that begins with "Aux Spwy #<n> Bottom Width:", trimmed;
// nullopt when the report has none (or cannot be read).
std::optional<std::string> ReadAuxSpillwayBottomWidth(int spillway, const std::string& reportPath);
// The same for the label line "Aux Spwy #<n> Label:".
std::optional<std::string> ReadAuxSpillwayLabel(int spillway, const std::string& reportPath);

// Hours during which spillway n carried flow, from the report's routing
// table ("Hydrograph Routing", four heading lines, rows up to a blank line:
// time in columns 1-10, spillway n's outflow in columns 10n+21 to 10n+30).
// A flow interval runs from the last row before the outflow became non-zero
// to the first row at which it is zero again; an interval still open when
// the table ends closes at its last row. A blank time or flow field keeps
// the previous row's value. nullopt when the report or its routing table
// cannot be found.
std::optional<double> ComputeAuxSpillwayFlowDuration(int spillway, const std::string& reportPath);
// The routing rows alone (for the tests): times and flows.
double FlowDurationOf(const std::vector<double>& times, const std::vector<double>& flows);

struct RatedSpillwayRequest {
  int spillway = 1;              // 1-3
  std::string damBasePath;       // "<project>/<X>": <X>.OUT the report, <X>.DIS the dam run summary
  std::string summaryPath;       // the file to write
  std::optional<std::string> label;
  bool ratingGiven = false;      // the spillway is given by a rating table
};

// The 35 lines, or nullopt (with the reason in *error) when the dam run
// summary is missing or shorter than 13 + n lines.
std::optional<std::vector<std::string>> RatedSpillwaySummaryLines(const RatedSpillwayRequest& request,
                                                                  std::string* error = nullptr);
// Computes the lines and writes them; false (with the reason) when nothing
// was written.
bool WriteRatedSpillwaySummary(const RatedSpillwayRequest& request, std::string* error = nullptr);

}  // namespace quelda
