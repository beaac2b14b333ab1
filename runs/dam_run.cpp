#include "runs/dam_run.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <system_error>

#include "common/text.h"
#include "engines/common/record_word.h"
#include "engines/common/whole_file.h"
#include "engines/dam/reader.h"
#include "project/fields.h"
#include "project/hydrograph.h"
#include "project/project.h"
#include "project/run_reading.h"
#include "project/save_file.h"
#include "runs/dam_summary.h"
#include "runs/run_context.h"
#include "runs/text_lines.h"

namespace quelda {

namespace fs = std::filesystem;
using namespace dam_run_messages;

namespace {

constexpr int kMaxPasses = 10;
constexpr int kMaxPoints = 32767;  // point counts are 16-bit

// Ends the dam phase with "Computation Error: <what>".
struct ComputationError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// The deck as the dam run sees it.
struct DamDeck {
  std::vector<std::string> head, block, tail;
  // The dam engine stops on the deck as it stands: it runs as it is, and
  // its report says why.
  bool engineStops = false;
  ConvergenceTest test = ConvergenceTest::NoBreach;
  // The inflow hydrograph as the dam engine reads it: the points the run
  // resamples and refines from, so that a run routes the flows the engine
  // routes on the deck itself (an empty row of a variable table a point of
  // time 0 and flow 0, as the engine reads it).
  std::vector<std::pair<double, double>> inflow;
  std::string record;  // the hydrograph record
  std::string title;   // columns 11-20 of the record, as written
  std::string start;   // columns 31-40 of the record, as written
  double step = 0;     // the dam engine's step (columns 21-30)
  bool adjust = false;
  bool variable = false;
  double t0 = 0, t1 = 0, t2 = 0;
  // No OUTPUT record asks for the routing table (HYD or ALL), from which the
  // run gives the spillway jobs their inflow: the deck the engine runs gains
  // one before its ENDRUN.
  bool addRoutingOutput = false;
};

// The record a derived deck gains to have the routing table reported.
constexpr const char* kRoutingOutput = "OUTPUT    HYD";

std::string Col(const std::string& line, std::size_t a, std::size_t b) {
  return Columns(line, a, b).value_or("");
}

DamDeck ReadDamDeck(const std::string& path) {
  std::ifstream in(OpenablePath(path), std::ios::binary);
  if (!in) throw ComputationError("unable to read " + path);
  std::stringstream text;
  text << in.rdbuf();
  // Every value the run goes by is the dam engine's reading of the deck
  // (its records, fields and numbers), or read from the record the engine
  // reads by its rules: the run refines what the engine computes.
  const DamRunReading r = ReadDamRun(text.str());
  const std::vector<std::string>& lines = r.lines;

  DamDeck d;
  // A flood routed by a step of 0 or below is the run's own refusal first
  // where the run resamples or refines it (the desired step); a deck run
  // as it stands gets the engine's reason.
  d.engineStops = r.code != 0 && r.code != dam::kCodeRoutingStep;
  d.addRoutingOutput = r.AddsRoutingOutput();
  d.test = r.test;
  d.step = r.step;
  d.adjust = r.adjust;
  d.variable = r.variable;
  d.t0 = r.t0;
  d.t1 = r.t1;
  d.t2 = r.t2;
  d.inflow = r.inflow;
  enum { Head, Block, Tail } part = Head;
  for (std::size_t k = 0; k < lines.size(); ++k) {
    const std::string& line = lines[k];
    if (k == r.damEnd && d.addRoutingOutput) (part == Head ? d.head : d.tail).push_back(kRoutingOutput);
    if (k == r.hydLine) {
      d.record = line;
      d.title = Col(line, 11, 20);
      d.start = Col(line, 31, 40);
      part = Block;
      d.block.push_back(line);
      continue;
    }
    switch (part) {
      case Head:
        d.head.push_back(line);
        break;
      case Block:
        // The rows end at the next record, as the engine ends them: an
        // ENDTABLE belongs to the block, another record to what follows.
        if (engine::DamRecordWord(line) == "ENDTABLE") {
          d.block.push_back(line);
          part = Tail;
        } else if (!KeywordOf(line).empty()) {
          d.tail.push_back(line);
          part = Tail;
        } else {
          d.block.push_back(line);
        }
        break;
      case Tail:
        d.tail.push_back(line);
        break;
    }
  }
  return d;
}

// The engine's inflow points at indices 1..n, as the resampling takes them.
struct Table {
  HydArray times, flows;
  int n = 0;
};
Table EngineTable(const DamDeck& d) {
  Table t;
  for (const auto& [time, flow] : d.inflow) {
    if (t.n >= HydArray::last) break;
    ++t.n;
    t.times[t.n] = time;
    t.flows[t.n] = flow;
  }
  return t;
}

std::string Pad10(const std::string& s) { return PadField(s, 10); }

// A number of the derived deck's hydrograph, which must fit its field: a
// value that is not finite, or whose whole part is wider than the field,
// would be cut into another number. `what` names the field.
std::string FieldText(double value, const std::string& what) {
  if (!WholePartFits(value, 10))
    throw ComputationError("the " + what + " of the derived hydrograph, " + GeneralNumber(value, 6) +
                           ", cannot be written in a 10-column field");
  return HydrographNumberText(value);
}

std::string VariableLine(double time, double flow, std::size_t row) {
  const std::string at = " of row " + std::to_string(row);
  return std::string(10, ' ') + Pad10(FieldText(time, "time" + at)) + Pad10(FieldText(flow, "discharge" + at));
}

// The table tabulated from its first time at the desired step, as lines of
// a variable-step block (time, flow); also the times.
std::vector<std::pair<double, double>> Tabulate(const Table& t, double step) {
  std::vector<std::pair<double, double>> points;
  if (t.n < 1) return points;
  const double last = t.times[t.n];
  for (long k = 0;; ++k) {
    // Multiplied, not summed, so the times do not drift.
    const double time = t.times[1] + static_cast<double>(k) * step;
    if (!(last + step / 2 > time)) break;
    if (points.size() >= static_cast<std::size_t>(kMaxPoints))
      throw ComputationError("the hydrograph has more than 32767 points at the desired time step");
    points.emplace_back(time, InterpolateLinear(t.times, t.flows, time, t.n));
  }
  return points;
}

// Copies `from` whole over `to`; a failure throws, naming both and the
// reason, and leaves `to` as it was.
void CopyWhole(const std::string& from, const std::string& to) {
  const auto bytes = ReadWholeFile(from);
  if (!bytes) throw ComputationError("unable to copy " + from + ": it cannot be read");
  std::string why;
  if (!SaveWholeFile(to, QByteArray::fromStdString(*bytes), &why))
    throw ComputationError("unable to copy " + from + ": cannot write " + to + ": " + why);
}

// Writes the derived deck; a failure throws, naming the deck and the reason.
void WriteDeck(const std::string& path, const DamDeck& d, const std::vector<std::string>& block) {
  std::string text;
  for (const auto* part : {&d.head, &block, &d.tail})
    for (const auto& l : *part) text += l + "\r\n";
  std::string why;
  if (!SaveWholeFile(path, QByteArray::fromStdString(text), &why))
    throw ComputationError("unable to write " + path + (why.empty() ? std::string() : ": " + why));
}

// What the routing table of a listing says.
struct RoutingMaxima {
  bool fatal = false;     // a "Fatal Error" line came first
  bool hasTable = false;  // "Hydrograph Routing" with at least one row
  bool ended = false;     // the engine ran to its end ("End of Run")
  double q = 0, e = 0, d = 0;
};

double FieldMax(double current, const std::string& line, std::size_t a, std::size_t b) {
  if (line.size() < a) return current;
  const std::string field = TrimBlanks(Col(line, a, b));
  if (field.empty()) return current;
  const auto v = ParseDouble(field);
  if (!v) throw ComputationError("the routing table holds \"" + field + "\" where a number belongs");
  return std::max(current, *v);
}

RoutingMaxima ReadRoutingMaxima(const std::string& listing) {
  std::ifstream in(OpenablePath(listing), std::ios::binary);
  if (!in) throw ComputationError("unable to read the dam run report " + listing);
  std::stringstream text;
  text << in.rdbuf();
  const std::vector<std::string> lines = SplitLines(text.str());
  RoutingMaxima r;
  // The engine writes "End of Run" after a run it completed only; the
  // routing table is there when the deck's OUTPUT record asks for it.
  for (const std::string& line : lines) r.ended = r.ended || TrimBlanks(line) == "End of Run";
  std::size_t i = 0;
  auto trimmed = [&](std::size_t k) { return TrimBlanks(lines[k]); };
  auto begins = [&](std::size_t k, const char* p) { return trimmed(k).rfind(p, 0) == 0; };
  while (i < lines.size() && !begins(i, "Drawdown Time to") && !begins(i, "End of Drawdown") &&
         trimmed(i) != "Hydrograph Routing" && !begins(i, "Fatal Error"))
    ++i;
  if (i < lines.size() && begins(i, "Fatal Error")) {
    r.fatal = true;
    return r;
  }
  while (i < lines.size() && !begins(i, "End of Drawdown") && trimmed(i) != "Hydrograph Routing") ++i;
  if (i < lines.size() && begins(i, "End of Drawdown")) {
    const auto v = ParseDouble(TrimBlanks(Col(lines[i], 37, 46)));
    if (!v) throw ComputationError("the end of drawdown is not a number in " + listing);
    r.d = *v;
  }
  while (i < lines.size() && trimmed(i) != "Hydrograph Routing") ++i;
  if (i == lines.size()) return r;
  while (i < lines.size() && !begins(i, "(hr)") && !begins(i, "(hrs)")) ++i;
  ++i;
  // A title without rows is no table: zeros would pass the tests.
  for (; i + 1 < lines.size() && !trimmed(i).empty(); ++i) {
    r.hasTable = true;
    r.q = FieldMax(r.q, lines[i], 81, 90);
    r.e = FieldMax(r.e, lines[i], 91, 100);
  }
  return r;
}

class DamRun {
 public:
  DamRun(RunContext& context, const std::string& deck, bool displayProgress)
      : c_(context), deck_(deck), base_(StripExtension(deck)), progress_(displayProgress) {}

  DamRunEnd Run() {
    try {
      const DamDeck d = ReadDamDeck(deck_);
      if (progress_) c_.SetProgress(2);
      if (d.engineStops) return Single(deck_);
      if (d.adjust) return Refine(d);
      if (!d.variable) return Single(d.addRoutingOutput ? WriteDerivedDeck(d, d.block) : deck_);
      return Single(WriteVariableDeck(d));
    } catch (const ComputationError& e) {
      c_.Message(RunIcon::Critical, "Error", std::string(kComputationError) + e.what());
      return DamRunEnd::Stopped;
    }
  }

 private:
  static void RequirePositive(double step) {
    if (!(step > 0)) throw ComputationError(kStepNotPositive);
    FieldText(step, "time step");
  }

  DamRunEnd Engine(const std::string& input) {
    const ProcessResult r = c_.Run("QueldaSim", {input}, c_.project().projectFolder);
    switch (r.end) {
      case ProcessResult::End::Exited:
        // The engine ends 0 after every run it controls, a diagnosed input
        // error included (its report says so); any other status is an
        // output it could not write or finish (a full disk): its report,
        // whatever it holds, is not the run's.
        if (r.code != 0) {
          c_.Message(RunIcon::Critical, "Error", ReportNotWholeText(StripExtension(input) + ".OUT", input, r.code));
          return DamRunEnd::Stopped;
        }
        return DamRunEnd::Ran;
      case ProcessResult::End::Cancelled:
        return DamRunEnd::Cancelled;
      case ProcessResult::End::Signalled:
        c_.Message(RunIcon::Critical, "Error", EndedBySignalText("QueldaSim", input, r.code));
        return DamRunEnd::Stopped;
      case ProcessResult::End::NotStarted:
        break;
    }
    c_.Message(RunIcon::Critical, "Error", "Unable to run QueldaSim on " + input + ".");
    return DamRunEnd::Stopped;
  }

  // One engine run; a report the engine did not end ("End of Run") stops
  // the run, whatever rows its routing table holds.
  DamRunEnd Single(const std::string& input) {
    const DamRunEnd end = Engine(input);
    if (end != DamRunEnd::Ran) return end;
    const RoutingMaxima m = ReadRoutingMaxima(base_ + ".OUT");
    if (m.fatal || !m.ended) return Fatal(base_ + ".OUT");
    return DamRunEnd::Ran;
  }

  DamRunEnd Fatal(const std::string& report) {
    c_.Message(RunIcon::Exclamation, kProgramTitle, FatalErrorText(deck_, report));
    return DamRunEnd::Stopped;
  }

  std::string WriteVariableDeck(const DamDeck& d) {
    RequirePositive(d.step);
    const Table t = EngineTable(d);
    double s = d.step < 0.001 ? 1 : d.step, used = 0;
    int count = 0;
    std::vector<double> resampled;
    ResampleHydrograph(resampled, s, t.times, t.flows, t.n, used, count);
    const std::string start =
        TrimBlanks(d.start).empty() ? Pad10(FieldText(t.n >= 1 ? t.times[1] : 0, "start time")) : Pad10(d.start);
    std::vector<std::string> block;
    if (count >= 1) {
      block.push_back(Pad10("HYD") + Pad10(d.title) + HydrographStepField(d.step) + start + "0V");
      const auto points = Tabulate(t, d.step);
      for (std::size_t k = 0; k < points.size(); ++k)
        block.push_back(VariableLine(points[k].first, points[k].second, k + 1));
    } else {
      std::string record = d.record;
      record.resize(std::max<std::size_t>(record.size(), 40), ' ');
      record.replace(30, 10, start);
      block.push_back(record);
    }
    block.push_back("ENDTABLE");
    return WriteDerivedDeck(d, block);
  }

  // The deck <base>.P2D the engine runs instead of the deck itself.
  std::string WriteDerivedDeck(const DamDeck& d, const std::vector<std::string>& block) {
    const std::string derived = base_ + ".P2D";
    WriteDeck(derived, d, block);
    return derived;
  }

  // The pass's hydrograph block and its point count.
  std::vector<std::string> PassBlock(const DamDeck& d, const Table& t, int divisor, int& n) {
    const double passStep = d.step / divisor;
    std::vector<std::string> block;
    if (!d.variable) {
      double used = passStep;
      if (divisor == 1) {
        double s = passStep;
        std::vector<double> resampled;
        ResampleHydrograph(resampled, s, t.times, t.flows, t.n, used, n);
      } else {
        n = 2 * n - 1;
      }
      if (n > kMaxPoints) throw ComputationError("the hydrograph has more than 32767 points");
      FieldText(used, "time step");
      block.push_back(Pad10("HYD") + Pad10(d.title) + HydrographStepField(used) +
                      (TrimBlanks(d.start).empty() ? std::string(10, ' ') : Pad10(d.start)));
      std::string line;
      for (int k = 1; k <= n; ++k) {
        double ignored = 0;
        if (line.empty()) line = std::string(20, ' ');
        line += Pad10(FieldText(InterpolateAtStep(used, t.times, t.flows, t.n, ignored, k),
                                "discharge of point " + std::to_string(k)));
        if (line.size() == 70 || k == n) {
          block.push_back(line);
          line.clear();
        }
      }
    } else {
      const auto base = Tabulate(t, d.step);
      const long points = static_cast<long>(t.n) * divisor;
      if (points > kMaxPoints) throw ComputationError("the hydrograph has more than 32767 points");
      n = static_cast<int>(points);
      block.push_back(d.record);
      for (std::size_t k = 0; k < base.size(); ++k) {
        if (k > 0) {
          const double t0 = base[k - 1].first, t1 = base[k].first;
          for (int j = 1; j < divisor; ++j) {
            const double time = t0 + (t1 - t0) * j / divisor;
            block.push_back(VariableLine(time, InterpolateLinear(t.times, t.flows, time, t.n), block.size()));
          }
        }
        block.push_back(VariableLine(base[k].first, base[k].second, block.size()));
      }
    }
    block.push_back("ENDTABLE");
    return block;
  }

  DamRunEnd Refine(const DamDeck& d) {
    RequirePositive(d.step);
    const Table t = EngineTable(d);
    double qp = 0, ep = 0, dp = 0;
    int n = 0;
    // The passes are the run's own files: in its run folder, which a run
    // empties before it starts, never beside the deck, where <name><N>
    // could be another deck's name.
    const fs::path runFolder(base_);
    std::error_code ec;
    if (!fs::is_directory(runFolder, ec) && !fs::create_directory(runFolder, ec))
      throw ComputationError("unable to create the run folder " + base_ + (ec ? ": " + ec.message() : std::string()));
    for (int pass = 1, divisor = 1; pass <= kMaxPasses; ++pass, divisor *= 2) {
      const auto block = PassBlock(d, t, divisor, n);
      const std::string passBase = (runFolder / (runFolder.filename().string() + std::to_string(n))).string();
      WriteDeck(passBase + ".P2D", d, block);
      if (const DamRunEnd end = Engine(passBase + ".P2D"); end != DamRunEnd::Ran) return end;

      const DamSummary summary = BuildDamSummary(passBase + ".OUT", passBase + ".P2D");
      if (!summary.written)
        throw ComputationError("unable to write the run summary " + passBase + ".DIS" +
                               (summary.notWritten.empty() ? std::string() : ": " + summary.notWritten));
      double zmin = 0;
      if (!TrimBlanks(summary.items[2]).empty()) {
        zmin = SafeCDbl(TrimBlanks(summary.items[2]));
        for (int k = 3; k <= 5; ++k)
          if (!TrimBlanks(summary.items[k]).empty()) zmin = std::min(zmin, SafeCDbl(TrimBlanks(summary.items[k])));
      }
      RoutingMaxima m = ReadRoutingMaxima(passBase + ".OUT");
      if (m.fatal || !m.ended) return Fatal(passBase + ".OUT");
      if (!m.hasTable) {
        // Without the routing table (no OUTPUT record asks for it) the
        // report's summary gives the peak outflow and the highest pool.
        m.q = SafeCDbl(TrimBlanks(summary.items[12]));
        m.e = SafeCDbl(TrimBlanks(summary.items[11]));
      }

      const double p = m.q > 0.001 ? std::fabs(m.q - qp) * 100 / m.q : 0;
      const bool flowChanged = m.q > 0.001 && d.t0 > 0 && p > d.t0;
      const bool elevationSettled = std::fabs(m.e - ep) <= d.t1;
      bool converged = false;
      switch (d.test) {
        case ConvergenceTest::NoBreach:
          converged = (m.q <= 0.001 || p <= d.t0) && elevationSettled;
          break;
        case ConvergenceTest::Drawdown:
          converged = elevationSettled && std::fabs(m.d - dp) <= d.t2 && !flowChanged;
          break;
        case ConvergenceTest::Breach:
          converged = m.e - zmin > 0.001 && m.e > 0.001 && elevationSettled && !flowChanged;
          break;
      }
      if (converged) {
        // The pass's outputs become the run's, each copied whole: a copy
        // that fails leaves no report or side file cut short.
        CopyWhole(passBase + ".OUT", base_ + ".OUT");
        for (const char* ext : {".BRE", ".BRI", ".HCT"}) {
          const auto pass = FindFileNoCase(passBase + ext);
          if (pass) CopyWhole(pass->string(), base_ + ext);
        }
        return DamRunEnd::Ran;
      }
      qp = m.q;
      ep = m.e;
      dp = m.d;
    }
    c_.Message(RunIcon::Exclamation, kProgramTitle, kFailedToConverge);
    return DamRunEnd::Stopped;
  }

  RunContext& c_;
  std::string deck_;
  std::string base_;
  bool progress_;
};

}  // namespace

std::string dam_run_messages::FatalErrorText(const std::string& deck, const std::string& report) {
  const auto printable = [](std::string text) {
    for (char& c : text)
      if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';
    return text;
  };
  std::string text = std::string(kFatalError) + "\nDeck: " + printable(deck) + "\nReport: " + printable(report);
  std::ifstream in(OpenablePath(report), std::ios::binary);
  std::stringstream content;
  content << in.rdbuf();
  std::string reason, engineError;
  for (const std::string& line : SplitLines(content.str())) {
    const std::string trimmed = TrimBlanks(line);
    if (trimmed.rfind("Reason--", 0) == 0) {
      reason = trimmed;
      break;
    }
    if (reason.empty() && trimmed.rfind("Fatal Error", 0) == 0) reason = trimmed;
    // A stop inside the computation says why on its "***** Error" line.
    if (engineError.empty() && trimmed.rfind("*****", 0) == 0 &&
        ToUpperAscii(trimmed).find("ERROR") != std::string::npos)
      engineError = trimmed;
  }
  if (reason.empty()) reason = engineError;
  if (!reason.empty()) text += "\n" + printable(reason);
  return text;
}

std::string dam_run_messages::ReportNotWholeText(const std::string& report, const std::string& input, int status) {
  return "The dam run report " + report + " is not whole: QueldaSim ended with status " + std::to_string(status) +
         " on " + input + " before it finished its outputs (one it could not write: a full disk, a file it may not "
         "replace).";
}

std::string HydrographNumberText(double value) {
  std::string text = PlainDecimal(value);
  if (!text.empty() && text[0] == '.') text = "0" + text;
  return text.substr(0, 10);
}

std::string HydrographStepField(double step) {
  std::string text = PlainDecimal(step);
  if (step >= 0) {
    if (text.rfind("0.", 0) == 0) text.erase(0, 1);
    text = " " + text;
  }
  return PadField(text, 10);
}

DamRunEnd RunDamSimulation(RunContext& context, const std::string& deck, bool displayProgress) {
  return DamRun(context, deck, displayProgress).Run();
}

}  // namespace quelda
