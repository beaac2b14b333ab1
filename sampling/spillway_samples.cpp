/*
 * Turns one spillway's job file into the jobs of a run, one per sample or a single one without a
 * sampling block. Prepare loads the job, runs the sampler and reads its samples when there is a
 * block, then writes the jobs; PrepareSpillwayJobs wraps it so that a thrown error becomes a
 * message and a failed result.
 */
#include "sampling/spillway_samples.h"

#include <exception>
#include <filesystem>

#include "common/text.h"

namespace quelda {

using namespace sampling_messages;

std::string SamplerFolder(const std::string& currentInputFile, const std::string& installDir) {
  const std::string folder = currentInputFile.empty() ? std::string() : ExistingFolderOf(currentInputFile);
  return folder.empty() ? installDir : folder;
}

namespace {

SpillwaySamples Prepare(const SpillwaySamplingRequest& r, const ProgramRunner& run,
                        const SamplingReporter& report) {
  // `end` starts as Failed, so an early return below needs to set nothing.
  SpillwaySamples result;
  SamplingJob job;
  job.text = ReadTextFile(r.jobFile);
  const LoadedSampling loaded = LoadSamplingJob(job, r.spillway, report);
  result.sampling = loaded.sampling;
  if (!loaded.ok) return result;
  const SamplerFiles files{r.samplerFolder, r.jobPrefix};
  if (loaded.check == 0 && report) report({SamplingIcon::None, kSamplingProgramTitle, kInvalidHydrographData});
  if (result.sampling) {
    result.end = RunLhsSampler(job, files, loaded.hydrographSampled, r.workingDir, run, report);
    if (result.end != SamplingEnd::Done) return result;
    // The sampler's Done is taken back until the samples are read and the jobs written.
    result.end = SamplingEnd::Failed;
    if (ReadLhsSamples(job, files, report) == -1) return result;
    // The loader has held the value to 1-32767, so it fits an int.
    result.sampleCount = static_cast<int>(IntegerValue(job.instances));
  } else {
    DeleteNoCase(files.Samples());
    DeleteNoCase(files.folder + "/" + files.name + ".LHI");
    result.sampleCount = 1;
  }
  if (WriteSampleInputFiles(job, r.runFolder + "/" + r.jobPrefix, result.sampling, loaded.check,
                            loaded.hydrographSampled, report, &result.jobs) == -1)
    return result;
  result.end = SamplingEnd::Done;
  return result;
}

}  // namespace

SpillwaySamples PrepareSpillwayJobs(const SpillwaySamplingRequest& request, const ProgramRunner& run,
                                    const SamplingReporter& report) {
  try {
    return Prepare(request, run, report);
  } catch (const std::exception& e) {
    // A file that cannot be read or written ends the run with its reason.
    if (report) report({SamplingIcon::Critical, "Error", e.what()});
    // A fresh result drops whatever Prepare had filled in: no sampling, count 0 and no jobs.
    SpillwaySamples failed;
    return failed;
  }
}

}  // namespace quelda
