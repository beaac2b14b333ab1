// The files a run of a deck and a check of it write, each named after its
// input: "<stem>.<extension>". One list for the programs and routines that
// write them and for the run that clears an earlier run's outputs before it
// starts (runs/housekeeping.h). A file named after a deck whose extension is
// not here is not a run's, whatever else it is (the deck, its spillway jobs,
// a backup, a print, the user's notes), and no run removes it.
#pragma once

#include <array>
#include <string_view>

namespace quelda::engine {

// QueldaSim, beside its deck: the report, the headcut progression, the
// overtopping breach and the internal-erosion section points.
inline constexpr std::array<std::string_view, 4> kDamEngineOutputs = {"OUT", "HCT", "BRE", "BRI"};

// MarloSim, beside its job: the report, the hydrograph, the result summary,
// two result files and the graph-data files.
inline constexpr std::array<std::string_view, 11> kSpillwayEngineOutputs = {
    "OUT", "DHY", "DIS", "DWS", "DSP", "DG1", "DG2", "DG3", "DG4", "DG5", "DG6"};

// The run beside its deck: the dam run summary and the derived deck (the
// hydrograph tabulated at the desired step). In the run folder <stem>/, whose
// files are all the run's: the per-sample spillway jobs and the refinement
// passes <name><N>.P2D with their engine outputs and summaries (beside the
// deck a pass's name could be another deck's).
inline constexpr std::string_view kRunSummary = "DIS";
inline constexpr std::string_view kDerivedDeck = "P2D";

// Check File beside its deck: the deck checker's findings and their copy,
// the job checker's findings of the job being checked and their copies, one
// per spillway job.
inline constexpr std::array<std::string_view, 6> kCheckFindings = {"ERR", "ERR0", "ER1", "ERR1", "ERR2", "ERR3"};

// The sampler's files of a spillway job, named after the job prefix (the
// deck's base name and the spillway number, "DAM1"): its input, the
// samples, their statistics and its report.
inline constexpr std::array<std::string_view, 4> kSamplerFiles = {"LHI", "LSP", "MSP", "LMO"};

// True when "<stem>.<extension>" is one of the engines', the run's or the
// checks' files above (the sampler's excepted: they are named after a job
// prefix), whatever the letter case of `extension`.
bool IsRunOutputExtension(std::string_view extension);

// True when `extension` is one of the sampler's files, whatever its case.
bool IsSamplerFileExtension(std::string_view extension);

}  // namespace quelda::engine
