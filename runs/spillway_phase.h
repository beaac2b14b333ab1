// The spillway phase of a run (after the dam run, the dam run summary and
// the run folder): every spillway job <stem>.AS<n> the split left beside the
// deck becomes its per-sample jobs <stem>/<name><n>_<i>.P2D (through the
// sampling preparation), and each of them is run:
//   - the job is prepared in memory (the routed outflow through the spillway
//     of this deck's own dam run report as its hydrograph, whatever report
//     the job's link names; link and MODIFIED records removed) and
//     written once; a job whose routed outflow cannot be found is not run
//     (RunContext::RoutedOutflowMissing: "Open Quelda Hydrograph File
//     Error");
//   - a Stability spillway (analysed by the dam run) gets its listing cut
//     from the dam listing and its 35-line summary from the rated-spillway
//     summary routine; no engine starts, whatever widths or crests it lists;
//   - a job listing several bottom widths or crest elevations runs as its
//     alternatives a.p2c, b.p2c, ... in the folder <job without extension>,
//     each entered as the run "<job name>\<letter>" (a missing summary warns
//     and stops the remaining alternatives);
//   - any other job runs once; its summary stays beside it.
// MarloSim runs from the installation folder with the job path as its
// argument; a QUELDA_SPILL_MEMORY_MB the engine would not take is said once
// for the run (on the standard error), and the engines of the phase are
// given the limit that stands instead (--memory-mb). A single job runs in the project folder, where the engine
// appends to its graph-data files <job name>.DG1-.DG6 (stale ones are
// deleted before the run; DG1, 2, 4, 5 and 6 are moved beside the job
// afterwards); alternatives run in their own alternatives folder, so the
// a, b, ... of different samples never share a name, and one after another
// within their sample.
// The samples of a spillway run side by side, up to RunContext::Jobs()
// engines at once (ordered_runs.h): each sample's own files are prepared
// and written as soon as it can, while its messages, its entries in the
// run summaries, the move of its graph-data files and the progress wait for
// the turn of the sample, in sample order, so the files and the run index
// are those of a run of one engine at a time.
// Progress (range 0-8 of the run): after sample i, i when there are at most
// 8 samples, else i * 8 / samples; n + 4 after spillway n.
// A cancel stops every engine at once and waits for them: outputs written
// so far stay (the graph-data files of every sample begun are moved into
// the run folder), the run summaries are as they were before the phase. An
// engine ended by SIGINT, SIGTERM or SIGHUP is such a cancel (a Ctrl-C in a
// terminal reaches the engines too). An engine that cannot start or is ended
// by another signal fails the run at its sample's turn ("Unable to run
// MarloSim on <job>.", or EndedBySignalText: "MarloSim was ended by SIGKILL
// while it ran on <job>."): later samples are not started, and those
// already running are stopped. A job outside the project folder is not run: that
// fails the run at its turn too, naming the job.
// A sampled spillway (more than one sample) none of whose samples left a
// summary fails the phase too, with NoSampleSummary. Every job (a sample's,
// or an alternative "<job>\<letter>") that left no summary, run or not, is
// entered at its turn in RunContext::jobsWithoutSummary.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "common/process.h"

#include "runs/run_driver.h"

namespace quelda {

RunEnd RunSpillwayPhase(RunContext& context, const DeckRun& run, bool displayProgress);

// One per-sample job of spillway n (1-3): the alternatives folder and the
// summary of an earlier run are removed, then the job is prepared and run.
// A job outside the project folder (its real path, links followed) is not
// run: Failed, with JobOutsideProject.
RunEnd RunAuxSpillwayAnalysis(RunContext& context, const DeckRun& run, const std::string& jobPath, int spillway);

// Moves <name>.DG1, 2, 4, 5 and 6 that exist in `from` into `to` (across
// file systems copied whole, then removed). Returns the first that could
// not be moved ("cannot write <file>: <reason>"; it then stays in `from`),
// empty when all went.
std::string MoveGraphFiles(const std::string& from, const std::string& name, const std::string& to);

namespace spillway_messages {
inline constexpr const char* kErrorTitle = "Error Message";
inline constexpr const char* kHydrographError = "Open Quelda Hydrograph File Error";
inline constexpr const char* kSimulationError = "Error in auxiliary spillway simulation ";
// "Unable to build the summary file for " + name + "."; with the engine's
// error from its report, that error on a line of its own.
std::string NoSummary(const std::string& name, const std::optional<std::string>& engineError = std::nullopt);
// The first error the spillway engine wrote in the report `reportPath`: the
// first line beginning (after blanks) with "***** Error", "*****Error" or
// "Error --", with the indented lines of the same message after it (up to a
// blank line or the next message), each trimmed, joined by a blank. None
// when the report holds no error or cannot be read.
std::optional<std::string> FirstEngineError(const std::string& reportPath);
// A program of the phase run to its end (the sampler) that could not
// start or was ended by a signal: "Unable to run SorrelLHS on <first
// argument>: <program path> does not exist." (or "cannot be started"), or
// EndedBySignalText ("SorrelLHS was ended by SIGSEGV while it ran on <first
// argument>."). Said before what the phase makes of it.
std::string ProgramNotRunText(const std::filesystem::path& program, const std::vector<std::string>& args,
                              const ProcessResult& result);
// A sampled spillway without a single sample's summary: the run fails.
std::string NoSampleSummary(int spillway);
// A per-sample job whose real path lies outside the project folder is not run.
std::string JobOutsideProject(const std::string& job, const std::string& projectFolder);
}  // namespace spillway_messages

}  // namespace quelda
