// What a run of a deck reads in it besides the dam engine's input: the
// hydrograph record's automatic time step adjustment (column 41 "1") and
// its three convergence tolerances (columns 51-60, 61-70, 71-80), which only
// the run's refinement reads, taken from the HYD record the dam engine reads
// (the last of the dam part) by the engine's number rule (a blank field is
// 0); and, from the dam engine's own reading of the deck, the time step, the
// variable-step form, the analysis the convergence test follows and whether
// the report holds the routing table, and the engine's inflow hydrograph.
// The run driver takes all of these
// from here, and the open compares the deck's reading with its save's, so
// that a save that would make a run refine otherwise is named.
#pragma once

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

namespace quelda {

// The convergence test of a refinement pass: the dam engine's analysis.
enum class ConvergenceTest { NoBreach, Drawdown, Breach };

struct DamRunReading {
  std::vector<std::string> lines;  // the deck's lines (CR LF, LF or CR)
  // The dam engine's reading result: 0 when it runs the deck; otherwise the
  // engine stops on it, and the values below are not to be used.
  int code = 0;
  // The HYD record the dam engine reads (index into lines); lines.size()
  // when the dam part has none.
  std::size_t hydLine = 0;
  // The dam part's ENDRUN (index into lines); lines.size() when none.
  std::size_t damEnd = 0;
  // The inflow hydrograph as the dam engine holds it after its reading
  // (time in hours, flow in cfs): the points it routes, which the run
  // resamples and refines from. Empty when the dam part has no HYD record.
  std::vector<std::pair<double, double>> inflow;
  double step = 0;        // the engine's time step (columns 21-30)
  bool variable = false;  // time and flow pairs ("V" in column 42)
  bool adjust = false;    // "1" in column 41
  double t0 = 0, t1 = 0, t2 = 0;
  ConvergenceTest test = ConvergenceTest::NoBreach;
  // The engine reports the routing table (an OUTPUT record names HYD or ALL).
  bool routingTable = false;
  // A line after the dam part's ENDRUN holds a record: spillway jobs, which
  // take their inflow from the routing table.
  bool spillwayJobs = false;
  // A run of the deck gives the engine a copy with "OUTPUT    HYD" added
  // before its ENDRUN, for the jobs' inflow.
  bool AddsRoutingOutput() const { return spillwayJobs && !routingTable; }
};

DamRunReading ReadDamRun(const std::string& deckText);

// One line a value of the run's own reading that the saved deck would give
// otherwise (the engine's values are compared with its state): "HYD: a run
// reads the peak discharge tolerance (columns 51-60) as 0 today; the saved
// deck would give it 10." None for a deck the dam engine stops on.
std::vector<std::string> RunReadingNotes(const std::string& deckText, const std::string& savedText);

}  // namespace quelda
