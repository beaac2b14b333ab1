// The spillway phase of a run (after the dam run, the dam run summary and
// the run folder): every spillway job <stem>.AS<n> the split left beside the
// deck becomes its per-sample jobs <stem>/<name><n>_<i>.P2D (through the
// sampling preparation), and each of them is run:
//   - the job is prepared in memory (the dam run's routed outflow through the
//     spillway as its hydrograph, link and MODIFIED records removed) and
//     written once; a job whose routed outflow cannot be found is not run
//     ("Open Quelda Hydrograph File Error");
//   - a Stability spillway (analysed by the dam run) gets its listing cut
//     from the dam listing and its 35-line summary from the rated-spillway
//     summary routine; no engine starts, whatever widths or crests it lists;
//   - a job listing several bottom widths or crest elevations runs as its
//     alternatives a.p2c, b.p2c, ... in the folder <job without extension>,
//     each entered as the run "<job name>\<letter>" (a missing summary warns
//     and stops the remaining alternatives);
//   - any other job runs once; its summary stays beside it.
// MarloSim runs from the installation folder with the job path as its one
// argument, in the project folder, where it appends to its graph-data files
// <job name>.DG1-.DG6: stale ones are deleted before each run, and DG1, 2,
// 4, 5 and 6 are moved beside the job afterwards.
// Progress (range 0-8 of the run): after sample i, i when there are at most
// 8 samples, else i * 8 / samples; n + 4 after spillway n.
// A cancel stops the phase at once: outputs written so far stay, the run
// summaries are as they were before the phase. So does a sampled spillway
// (more than one sample) none of whose samples left a summary: the phase
// fails with NoSampleSummary.
#pragma once

#include <string>

#include "runs/run_driver.h"

namespace quelda {

RunEnd RunSpillwayPhase(RunContext& context, const DeckRun& run, bool displayProgress);

// One per-sample job of spillway n (1-3): the alternatives folder and the
// summary of an earlier run are removed, then the job is prepared and run.
// A job outside the project folder is skipped.
RunEnd RunAuxSpillwayAnalysis(RunContext& context, const DeckRun& run, const std::string& jobPath, int spillway);

// Moves <name>.DG1, 2, 4, 5 and 6 that exist in `from` into `to`.
void MoveGraphFiles(const std::string& from, const std::string& name, const std::string& to);

namespace spillway_messages {
inline constexpr const char* kErrorTitle = "Error Message";
inline constexpr const char* kHydrographError = "Open Quelda Hydrograph File Error";
inline constexpr const char* kSimulationError = "Error in auxiliary spillway simulation ";
// "Unable to build the summary file for " + name + "."
std::string NoSummary(const std::string& name);
// A sampled spillway without a single sample's summary: the run fails.
std::string NoSampleSummary(int spillway);
}  // namespace spillway_messages

}  // namespace quelda
