// The sampler input of one spillway job and the run of the outside sampling
// program `SorrelLHS` on it.
//
// The input <folder>/<name>.lhi (CR LF lines): title, number of samples
// (the instances text taken to the nearest integer, halves to even), seed,
// LHSPVAL, the options line (absent for Latin hypercube with restricted
// pairing), the three output paths <name>.LSP, .MSP and .LMO in the same
// folder, "DATASET:" and one line per uncertain variable: the hydrograph
// peak and duration when the hydrograph is sampled, then each listed
// material's properties 1-6 that have a distribution.
//
// The program is started through a `ProgramRunner` (the run's runner, with
// progress and cancel; `ExecCmdRunner` for the console and tests): the
// argument list is [the .lhi path], the working directory the project
// folder, never a shell. Its exit status is not read: the run is judged by
// the files it leaves. Before it starts, the outputs of an earlier run
// (.LSP, .MSP, .LMO, LHS.ERR, whatever the letter case) are deleted, so a
// program that fails or is missing can never leave old samples to be read.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "common/process.h"
#include "sampling/sampling_block.h"

namespace quelda {

// Runs `program` (a name in the installation folder) with `args` in
// `workingDir` and waits for it.
using ProgramRunner = std::function<ProcessResult(const std::string& program,
                                                  const std::vector<std::string>& args,
                                                  const std::string& workingDir)>;
// A runner through ExecCmd on the programs of `installDir` (no cancel).
ProgramRunner ExecCmdRunner(const std::filesystem::path& installDir);

inline constexpr const char* kSamplerProgram = "SorrelLHS";

enum class SamplingEnd { Done, Failed, Cancelled };

// Where the sampler's files of one job lie: <folder>/<name>.lhi and so on.
struct SamplerFiles {
  std::string folder;
  std::string name;  // the deck's base name and the spillway number ("DAMX2")
  std::string Input() const { return folder + "/" + name + ".lhi"; }
  std::string Samples() const { return folder + "/" + name + ".LSP"; }
  std::string Summary() const { return folder + "/" + name + ".MSP"; }
  std::string Report() const { return folder + "/" + name + ".LMO"; }
  std::string FailureMarker() const { return folder + "/LHS.ERR"; }
};

// The distribution line of a variable: tag, keyword and the kind's
// parameter texts as stored, five blanks between; empty for kind 0 and for
// a kind outside 0-25.
std::string LhsDistributionLine(const DistributionRecord& record);

// The text of the sampler input, or -1 (its message reported) when a
// variable to be sampled has a kind outside 1-25; `text` then holds the
// lines up to the variable.
int SamplerInputText(const SamplingJob& job, const SamplerFiles& files, std::int16_t hydrographSampled,
                     std::string& text, const SamplingReporter& report);

// What the sampler would be given for a job text as a run takes it up to
// the sampler (LoadSamplingJob, then SamplerInputText): its input, with
// the output paths of `SamplerFiles{".", "SAMPLES"}`; the message the run
// stops on before the sampler starts; or neither when the job has no
// sampling block. `spillway` is 1-3. Nothing is written.
struct SamplerReading {
  bool sampling = false;
  std::string input;
  std::string failure;  // empty unless the run stops
  bool operator==(const SamplerReading&) const = default;
};
SamplerReading SamplerInputOf(const std::string& jobText, int spillway);

// Deletes the file and any file of its folder whose name differs from it in
// letter case only.
void DeleteNoCase(const std::filesystem::path& path);

// Writes the input, deletes the outputs of an earlier run, runs the
// program in `workingDir` and judges it by LHS.ERR. Failed after its
// message was reported; Cancelled (no message) when the runner was
// cancelled. Throws std::runtime_error when the input cannot be written.
SamplingEnd RunLhsSampler(const SamplingJob& job, const SamplerFiles& files, std::int16_t hydrographSampled,
                          const std::string& workingDir, const ProgramRunner& run,
                          const SamplingReporter& report);

namespace sampling_messages {
inline constexpr const char* kUnknownHydrographKind = "Unrecognized distribution for Hydrograph ";
inline constexpr const char* kUnknownMaterialKind = "Unrecognized distribution for material ";
// "Random numbers could not be generated." CR LF "Please check the input
// distribution parameters." "See the file " name ".LMO for more details."
std::string SamplerFailed(const std::string& name);
}  // namespace sampling_messages

}  // namespace quelda
