// One spillway's per-sample jobs for a run: the part of a run's spillway
// phase that turns the job file <stem>.AS<n> into the jobs
// <stem>/<name><n>_<i>.P2D, which the run then gives to the spillway engine.
//
// With a sampling block: the block is loaded into run-local state, the two
// hydrograph distributions are checked, the sampler input is written, the
// sampling program runs, its samples are read and one job is written per
// sample. Without one: the sampler files an earlier sampled run left for
// this job (<name><n>.LSP, .LHI) are deleted and one job is written. The
// open project is never read or changed.
#pragma once

#include <string>
#include <vector>

#include "sampling/sample_file.h"
#include "sampling/sample_jobs.h"
#include "sampling/sampler_run.h"

namespace quelda {

struct SpillwaySamplingRequest {
  int spillway = 1;            // n, 1-3
  std::string jobFile;         // <stem>.AS<n>
  std::string runFolder;       // <stem>: the jobs are written here
  std::string jobPrefix;       // <name><n>
  std::string samplerFolder;   // where the sampler's files lie (SamplerFolder)
  std::string workingDir;      // the project folder: the sampler runs there
};

struct SpillwaySamples {
  SamplingEnd end = SamplingEnd::Failed;
  bool sampling = false;
  // The number of samples: the run looks for the jobs _0 .. _count-1 (a
  // sample whose values were refused has no job).
  int sampleCount = 0;
  std::vector<std::string> jobs;  // the jobs written, in sample order
};

// The folder of the sampler's files: the existing folder of the current
// deck, or the installation folder when there is no deck.
std::string SamplerFolder(const std::string& currentInputFile, const std::string& installDir);

// Prepares the jobs. Failed after its message was reported (also for a file
// that cannot be read or written, and for a job whose sampling block stands
// before its GO,HYD record); Cancelled when the runner was cancelled.
SpillwaySamples PrepareSpillwayJobs(const SpillwaySamplingRequest& request, const ProgramRunner& run,
                                    const SamplingReporter& report);

// The title of boxes that carry the program's name.
inline constexpr const char* kSamplingProgramTitle = "Quelda C";

}  // namespace quelda
