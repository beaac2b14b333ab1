// Dam engine runs and time-step refinement: runs QueldaSim for one deck and
// leaves the engine's report and breach files under the deck's base name
// (<base> = the deck path without its extension).
//
// The run goes by the deck as the dam engine reads it (project/run_reading.h):
// the step, the variable-step form, the analysis and the routing table from
// the engine's own reading, the adjustment flag and the tolerances from the
// HYD record the engine reads (the last of the dam part), by the engine's
// number rule (a blank or missing tolerance is 0). A deck the engine stops
// on runs as it stands (its report says why). What the hydrograph record
// asks for:
// - constant step, no automatic adjustment: one run on the deck itself, or
//   on <base>.P2D, the deck with an "OUTPUT    HYD" record before its
//   ENDRUN, when it holds spillway jobs and no OUTPUT record asks for the
//   routing table (HYD or ALL), from which the jobs take their inflow;
// - variable step ("V" in column 42), no adjustment: one run on <base>.P2D,
//   the deck with its hydrograph tabulated at the desired step;
// - adjustment ("1" in column 41): refinement passes on <base>/<name><N>.P2D
//   in the run folder <base>/ (made when missing; <name> the deck's file
//   name without extension, N the pass's number of hydrograph points), the
//   step halved from pass to pass until two passes agree within the record's
//   tolerances (at most ten passes); the converged pass's .OUT, .HCT, .BRE
//   and .BRI are copied to <base>.OUT, ... and each pass leaves its outputs
//   and its own <name><N>.DIS summary in the run folder, as the run's files.
// A derived deck is the deck's lines before the hydrograph block, the new
// block, and every line after the block's ENDTABLE (or the record that ends
// its rows), with CR LF line ends, and the OUTPUT record above where it is
// missing; nothing else is written (no spillway job files).
//
// Convergence of a pass, against the previous one (zeros before the first):
// P = |Q - Qp| x 100 / Q, Q the peak total outflow and E the maximum
// reservoir elevation of the routing table, D the end-of-drawdown value,
// T0..T2 the record's tolerances (columns 51-60, 61-70, 71-80), Zmin the
// lowest spillway crest of the pass's summary (items 2-5):
//   no breach:  (Q <= 0.001 or P <= T0) and |E - Ep| <= T1
//   drawdown:   |E - Ep| <= T1 and |D - Dp| <= T2 and not (Q > 0.001 and T0 > 0 and P > T0)
//   breach:     E - Zmin > 0.001 and E > 0.001 and |E - Ep| <= T1
//               and not (Q > 0.001 and T0 > 0 and P > T0)
#pragma once

#include <string>
#include <vector>

namespace quelda {

class RunContext;

// How the dam phase ended. Every stop but Ran has shown its message
// (Cancelled excepted: the caller says "The run was cancelled.").
enum class DamRunEnd { Ran, Stopped, Cancelled };

// Messages of the dam phase.
namespace dam_run_messages {
inline constexpr const char* kFatalError = "Fatal Error. Check for errors and warnings in the .OUT file.";
inline constexpr const char* kFailedToConverge = "Failed to converge.";
inline constexpr const char* kComputationError = "Computation Error: ";
inline constexpr const char* kStepNotPositive = "the desired time step must be greater than 0";
// The message of a dam run that stopped on its report: kFatalError, then
// the deck, the report read and, when the report gives one, its reason (the
// first line beginning "Reason--", else the first beginning "Fatal Error",
// else the engine's first error line, "*****" and "Error" in any case),
// each on a line of its own:
//   Fatal Error. Check for errors and warnings in the .OUT file.
//   Deck: /p/X.QLC
//   Report: /p/X.OUT
//   Reason--Invalid control word.
// Characters that are no printable text are shown as "?".
std::string FatalErrorText(const std::string& deck, const std::string& report);
// The engine ended with a status other than 0 on `input` (it could not
// write or finish an output): its report is not the run's.
std::string ReportNotWholeText(const std::string& report, const std::string& input, int status);
}  // namespace dam_run_messages

// Runs the dam engine for `deck` with working directory projectFolder.
// With `displayProgress` the progress value is set to 2 once the deck has
// been read. Messages (program title unless said otherwise):
// - the engine does not start: "Unable to run QueldaSim on <input>."
//   ("Error"); it ends on a signal: EndedBySignalText ("QueldaSim was ended
//   by SIGKILL while it ran on <input>.", "Error"); SIGINT, SIGTERM or
//   SIGHUP is a cancel (no message);
// - the engine ends with a status other than 0 (an output it could not
//   write or finish, such as a report cut short by a full disk):
//   ReportNotWholeText ("Error"), whatever the report holds;
// - a listing of a run the engine did not complete (no "End of Run", which
//   the engine writes last, whatever rows its routing table holds), or one
//   that reaches a "Fatal Error" line first: FatalErrorText (the deck, that
//   listing and its reason); a refinement pass without the routing table (a
//   deck without an OUTPUT record has none) takes its peak outflow and
//   highest pool from the report's summary;
// - ten passes without convergence: "Failed to converge.";
// - a listing that cannot be read, a step of 0 or less where one is needed,
//   more than 32767 points, a derived hydrograph number that does not fit
//   its field: "Computation Error: <reason>" (stop icon, "Error").
DamRunEnd RunDamSimulation(RunContext& context, const std::string& deck, bool displayProgress);

// ---- parts, for the tests

// A number of a derived hydrograph's data lines: its decimal text without
// exponent, "0" before a leading ".", cut (not rounded) to 10 characters.
// The run refuses a derived deck holding a number whose whole part does not
// fit (WholePartFits): "Computation Error: the discharge of row 3 of the
// derived hydrograph, Inf, cannot be written in a 10-column field".
std::string HydrographNumberText(double value);
// The step field of a derived hydrograph record: a leading blank for a
// non-negative step, no leading zero (" .25"), padded or cut to 10.
std::string HydrographStepField(double step);

}  // namespace quelda
