/*
 * Turns a loaded sampling job into the input text of the sampling program, runs the program on it
 * and decides how the run ended. LhsDistributionLine gives one variable's line, SamplerInputText
 * joins those lines under the settings, and RunLhsSampler writes the text, clears old outputs,
 * calls the given runner and looks for the failure marker. The job must have been through
 * LoadSamplingJob first, which sets the kinds, tags and material count used here. SamplerInputOf
 * goes the same way but stops before any file is written.
 */
#include "sampling/sampler_run.h"

#include <fstream>
#include <stdexcept>
#include <system_error>

#include "common/text.h"
#include "project/fields.h"

namespace quelda {

using namespace sampling_messages;
namespace fs = std::filesystem;

std::string sampling_messages::SamplerFailed(const std::string& name) {
  return "Random numbers could not be generated.\r\nPlease check the input distribution parameters."
         "See the file " +
         name + ".LMO for more details.";
}

ProgramRunner ExecCmdRunner(const fs::path& installDir) {
  return [installDir](const std::string& program, const std::vector<std::string>& args,
                      const std::string& workingDir) {
    const int code = ExecCmd((installDir / program).string(), args, workingDir);
    ProcessResult result;
    if (code >= 0) {
      result.end = ProcessResult::End::Exited;
      result.code = code;
    }
    return result;
  };
}

std::string LhsDistributionLine(const DistributionRecord& d) {
  if (d.kind <= 0 || d.kind >= kDistributionKindCount) return {};
  const DistributionKindInfo& info = DistributionKind(d.kind);
  const std::string blanks(5, ' ');
  std::string line = d.tag + blanks + info.keyword;
  const std::string* params[4] = {&d.parameter1, &d.parameter2, &d.parameter3, &d.parameter4};
  // Only as many parameters as the kind takes are written; with two, a stored third text is left
  // out. The count must not exceed the four entries of `params`.
  for (int i = 0; i < info.ParameterCount(); ++i) line += blanks + *params[i];
  return line;
}

int SamplerInputText(const SamplingJob& job, const SamplerFiles& files, std::int16_t hydrographSampled,
                     std::string& text, const SamplingReporter& report) {
  const std::string crlf = "\r\n";
  text = "LHSTITL  Sample Generation " + crlf;
  text += "LHSOBS  " + std::to_string(IntegerValue(job.instances)) + crlf;
  text += "LHSSEED  " + job.seed + crlf;
  text += "LHSPVAL  1" + crlf;
  if (job.useLatinHypercube == 0 && job.restrictedPairing == 0)
    text += "LHSOPTS   RANDOM SAMPLE RANDOM PAIRING" + crlf;
  else if (job.restrictedPairing == 0)
    text += "LHSOPTS    RANDOM PAIRING" + crlf;
  else if (job.useLatinHypercube == 0)
    text += "LHSOPTS   RANDOM SAMPLE" + crlf;
  text += "LHSOUT   " + files.Samples() + crlf;
  text += "LHSPOST  " + files.Summary() + crlf;
  text += "LHSMSG   " + files.Report() + crlf;
  text += "DATASET:" + crlf;
  if (hydrographSampled == -1) {
    for (int slot = 1; slot <= 2; ++slot) {
      // Kind 0 must be skipped here, because LhsDistributionLine returns an empty line for it too
      // and the job would be refused as having an unknown kind.
      if (job.hydrograph[slot].kind == 0) continue;
      const std::string line = LhsDistributionLine(job.hydrograph[slot]);
      if (line.empty()) {
        if (report) report({SamplingIcon::Critical, "Error", kUnknownHydrographKind});
        return -1;
      }
      text += line + crlf;
    }
  }
  // Positions above the material count are not written even when a row gave them a distribution:
  // with three coordinate records, a distribution for material 5 is left out.
  for (int j = 1; j <= job.materialCount; ++j) {
    for (int p = 1; p <= 6; ++p) {
      const DistributionRecord& d = job.materials[j].distributions[p];
      if (d.kind == 0) continue;
      const std::string line = LhsDistributionLine(d);
      if (line.empty()) {
        if (report) report({SamplingIcon::Critical, "Error", kUnknownMaterialKind + std::to_string(j)});
        return -1;
      }
      text += line + crlf;
    }
  }
  return 0;
}

SamplerReading SamplerInputOf(const std::string& jobText, int spillway) {
  SamplerReading reading;
  SamplingJob job;
  // Line ends become CR LF as in ReadTextFile, so the loader sees the same text as in a run.
  for (const std::string& line : SplitLines(jobText)) job.text += line + "\r\n";
  // The message a failing step reports last is the one the run stops on.
  std::string stop;
  const SamplingReporter keep = [&](const SamplingMessage& m) {
    if (m.icon == SamplingIcon::Critical) stop = m.text;
  };
  const LoadedSampling loaded = LoadSamplingJob(job, spillway, keep);
  reading.sampling = loaded.sampling;
  if (!loaded.ok) {
    reading.failure = stop;
    return reading;
  }
  if (loaded.sampling &&
      SamplerInputText(job, SamplerFiles{".", "SAMPLES"}, loaded.hydrographSampled, reading.input, keep) == -1)
    reading.failure = stop;
  return reading;
}

void DeleteNoCase(const fs::path& path) {
  std::error_code ec;
  // Several spellings may lie side by side; each pass removes one.
  for (int guard = 0; guard < 64; ++guard) {
    const auto found = FindFileNoCase(path);
    // The error_code form returns false on a failed removal instead of throwing, which also ends
    // the loop rather than trying the same file again.
    if (!found || !fs::remove(*found, ec)) return;
  }
}

SamplingEnd RunLhsSampler(const SamplingJob& job, const SamplerFiles& files, std::int16_t hydrographSampled,
                          const std::string& workingDir, const ProgramRunner& run,
                          const SamplingReporter& report) {
  std::string text;
  const int written = SamplerInputText(job, files, hydrographSampled, text, report);
  // Written even when the text is incomplete, so the file then ends just before the refused
  // variable; the return below comes before the old outputs are deleted.
  WriteWholeFile(text, files.Input());
  if (written != 0) return SamplingEnd::Failed;

  // Samples of an earlier run must never pass for this run's.
  DeleteNoCase(files.Samples());
  DeleteNoCase(files.Summary());
  DeleteNoCase(files.Report());
  DeleteNoCase(files.FailureMarker());

  const ProcessResult result = run(kSamplerProgram, {files.Input()}, workingDir);
  // Tested before the marker, so a cancelled run ends without the failure message even if the
  // program left one.
  if (result.end == ProcessResult::End::Cancelled) return SamplingEnd::Cancelled;
  if (FindFileNoCase(files.FailureMarker())) {
    if (report) report({SamplingIcon::Critical, "Error", SamplerFailed(files.name)});
    DeleteNoCase(files.FailureMarker());
    return SamplingEnd::Failed;
  }
  // Done means only that no marker was found; it does not show that samples exist.
  return SamplingEnd::Done;
}

}  // namespace quelda
