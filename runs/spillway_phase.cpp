#include "runs/spillway_phase.h"

#include <filesystem>
#include <system_error>

#include "common/text.h"
#include "project/project.h"
#include "project/run_index.h"
#include "runs/housekeeping.h"
#include "runs/older_jobs.h"
#include "runs/run_context.h"
#include "runs/spillway_job.h"
#include "runs/stability_listing.h"
#include "runs/text_lines.h"
#include "sampling/spillway_samples.h"
#include "runs/rated_spillway_summary.h"

namespace quelda {

namespace fs = std::filesystem;
using namespace spillway_messages;

std::string spillway_messages::NoSummary(const std::string& name) {
  return "Unable to build the summary file for " + name + ".";
}

std::string spillway_messages::NoSampleSummary(int spillway) {
  return "No sample of auxiliary spillway " + std::to_string(spillway) +
         " produced a summary: the run is not entered in the run index.";
}

namespace {

constexpr const char* kSpillwayEngine = "MarloSim";

RunIcon IconOf(SamplingIcon icon) {
  switch (icon) {
    case SamplingIcon::Information:
      return RunIcon::Information;
    case SamplingIcon::Critical:
      return RunIcon::Critical;
    case SamplingIcon::None:
      break;
  }
  return RunIcon::None;
}

std::string WithExtension(const std::string& path, const char* extension) {
  return fs::path(path).replace_extension(extension).string();
}

// The job lies in the project folder or below it (canonical paths, case
// counts).
bool InsideProject(const std::string& projectFolder, const std::string& job) {
  std::error_code ec;
  const fs::path root = fs::weakly_canonical(projectFolder, ec);
  if (ec || TrimBlanks(projectFolder).empty()) return false;
  const fs::path path = fs::weakly_canonical(job, ec);
  if (ec) return false;
  auto r = root.begin(), p = path.begin();
  for (; r != root.end(); ++r, ++p) {
    if (r->empty()) continue;  // a trailing separator
    if (p == path.end() || *r != *p) return false;
  }
  return p != path.end();
}

// Passes a summary the engine wrote through a rewrite with CR LF line ends.
void RewriteSummary(const std::string& path) {
  if (const auto lines = ReadTextLines(path)) WriteTextLines(path, *lines);
}

// An engine that stopped early may leave an empty summary: no summary.
bool HasSummary(const std::string& path) {
  std::error_code ec;
  const auto found = FindFileNoCase(path);
  return found && fs::is_regular_file(*found, ec) && fs::file_size(*found, ec) > 0 && !ec;
}

// A per-sample job left a summary: its own, or one of its alternatives'.
bool SampleHasSummary(const std::string& job) {
  if (HasSummary(WithExtension(job, ".DIS"))) return true;
  std::error_code ec;
  for (fs::directory_iterator it(fs::path(job).replace_extension(), ec), end; !ec && it != end; it.increment(ec))
    if (ToUpperAscii(it->path().extension().string()) == ".DIS" && HasSummary(it->path().string())) return true;
  return false;
}

void RemoveIfPresent(const std::string& path) {
  std::error_code ec;
  fs::remove(path, ec);
}

class JobRun {
 public:
  JobRun(RunContext& c, const DeckRun& run, std::string job, int n)
      : c_(c), run_(run), job_(std::move(job)), n_(n), folder_(c.project().projectFolder) {}

  RunEnd Go() {
    const auto original = ReadTextLines(job_);
    if (!original) return Error("unable to read " + job_);
    PreparedJob prepared = PrepareSpillwayJob(*original, folder_);
    if (prepared.error) return Error(*prepared.error);
    WriteTextLines(job_, prepared.lines);
    const bool inDamRun = run_.split.inDamRun[static_cast<std::size_t>(n_ - 1)];
    const auto alternatives = inDamRun || prepared.routedMissing ? std::vector<AlternativeJob>{}
                                                                 : AlternativeJobs(prepared.lines);
    // The earlier run's alternatives folder is gone: the letters this run no
    // longer makes leave the index before the new ones enter it.
    std::string letters;
    for (const AlternativeJob& a : alternatives) letters += a.letter;
    DropVanishedAlternatives(c_.project(), fs::path(job_).stem().string(), letters);
    if (prepared.routedMissing) {
      // Without the routed outflow the engine would run on no hydrograph.
      c_.Message(RunIcon::Exclamation, kErrorTitle, kHydrographError);
      return RunEnd::Done;
    }
    if (alternatives.empty()) return Single(inDamRun);
    return Alternatives(alternatives, OlderJobOptionsOf(prepared.lines));
  }

 private:
  RunEnd Error(const std::string& what) {
    c_.Message(RunIcon::Critical, kErrorTitle, kSimulationError + what);
    return RunEnd::Done;
  }

  // MarloSim on `input` in the project folder; its graph-data files go to
  // `outFolder`.
  RunEnd Engine(const std::string& input, const std::string& outFolder) {
    const std::string name = fs::path(input).stem().string();
    for (int k = 1; k <= 6; ++k) RemoveIfPresent((fs::path(folder_) / (name + ".DG" + std::to_string(k))).string());
    const ProcessResult result = c_.Run(kSpillwayEngine, {input}, folder_);
    if (result.end == ProcessResult::End::Cancelled) return RunEnd::Cancelled;
    if (result.end == ProcessResult::End::NotStarted || result.end == ProcessResult::End::Signalled) {
      c_.Message(RunIcon::Critical, "Error", std::string("Unable to run ") + kSpillwayEngine + " on " + input + ".");
      return RunEnd::Failed;
    }
    MoveGraphFiles(folder_, name, outFolder);
    return RunEnd::Done;
  }

  RunEnd Single(bool inDamRun) {
    std::error_code ec;
    const std::string summary = WithExtension(job_, ".DIS");
    const std::string name = fs::path(job_).stem().string();
    if (!inDamRun) {
      const RunEnd end = Engine(job_, fs::path(job_).parent_path().string());
      if (end != RunEnd::Done) return end;
      if (!HasSummary(summary)) {
        c_.Message(RunIcon::Exclamation, kErrorTitle, NoSummary(name));
        return RunEnd::Done;
      }
      RewriteSummary(summary);
      return RunEnd::Done;
    }
    const auto i = static_cast<std::size_t>(n_ - 1);
    const std::string damBase = run_.names.stem;
    if (!run_.split.ratingGiven[i]) {
      const auto listing = ReadTextLines(damBase + ".OUT");
      const auto cut = listing ? CutStabilityListing(*listing, n_, run_.split.inDamRun)
                               : std::vector<std::string>{};
      if (cut.empty() || !WriteTextLines(WithExtension(job_, ".OUT"), cut)) {
        c_.Message(RunIcon::Exclamation, kErrorTitle, NoSummary(name));
        return RunEnd::Done;
      }
    }
    RatedSpillwayRequest request;
    request.spillway = n_;
    request.damBasePath = damBase;
    request.summaryPath = summary;
    const std::string label = TrimBlanks(run_.split.labels[i]);
    if (!label.empty()) request.label = label;
    request.ratingGiven = run_.split.ratingGiven[i];
    if (!WriteRatedSpillwaySummary(request)) c_.Message(RunIcon::Exclamation, kErrorTitle, NoSummary(name));
    return RunEnd::Done;
  }

  RunEnd Alternatives(const std::vector<AlternativeJob>& alternatives, OlderJobOptions options) {
    std::error_code ec;
    const fs::path d = fs::path(job_).replace_extension();
    if (fs::is_directory(d, ec)) {
      for (fs::directory_iterator it(d, ec), end; !ec && it != end; it.increment(ec))
        if (!it->is_directory(ec)) fs::remove(it->path(), ec);
    } else {
      fs::create_directory(d, ec);
    }
    // The job's earlier outputs beside it go; the job itself stays.
    for (const char* ext : {".OUT", ".DHY", ".DIS", ".DWS", ".DSP"}) RemoveIfPresent(WithExtension(job_, ext));
    fs::copy_file(c_.InstallDir() / "ASFILE", d / "ASFILE", fs::copy_options::overwrite_existing, ec);

    for (const AlternativeJob& a : alternatives) {
      const std::string letter(1, a.letter);
      const std::string input = (d / (letter + ".p2c")).string();
      WriteTextLines(input, a.lines);
      const RunEnd end = Engine(input, d.string());
      if (end != RunEnd::Done) return end;
      if (options.trimListing) TrimSpillwayListing(input);
      if (options.blankFields) BlankDisFields(input);
      const std::string summary = (d / (letter + ".DIS")).string();
      if (!HasSummary(summary)) {
        c_.Message(RunIcon::Exclamation, kErrorTitle, NoSummary(letter));
        return RunEnd::Done;
      }
      RewriteSummary(summary);
      const int row = AddSummaryRow(c_.project(), kSpillwaySummaryFirstField, summary,
                                    d.filename().string() + "\\" + letter);
      c_.RunEntered(row);
    }
    return RunEnd::Done;
  }

  RunContext& c_;
  const DeckRun& run_;
  std::string job_;
  int n_;
  std::string folder_;
};

void SetProgressOf(RunContext& c, int done, int samples) {
  c.SetProgress(samples <= 8 ? static_cast<double>(done)
                             : static_cast<double>(static_cast<float>(done) * 8.0f / static_cast<float>(samples)));
}

}  // namespace

void MoveGraphFiles(const std::string& from, const std::string& name, const std::string& to) {
  for (int k : {1, 2, 4, 5, 6}) {
    const std::string file = name + ".DG" + std::to_string(k);
    const auto found = FindFileNoCase(fs::path(from) / file);
    std::error_code ec;
    if (!found || !fs::is_regular_file(*found, ec)) continue;
    const fs::path& source = *found;
    const fs::path target = fs::path(to) / file;
    fs::rename(source, target, ec);
    if (!ec) continue;
    // Across file systems: copy, then remove.
    ec.clear();
    if (fs::copy_file(source, target, fs::copy_options::overwrite_existing, ec)) fs::remove(source, ec);
  }
}

RunEnd RunAuxSpillwayAnalysis(RunContext& c, const DeckRun& run, const std::string& jobPath, int spillway) {
  const std::string& folder = c.project().projectFolder;
  if (!InsideProject(folder, jobPath)) return RunEnd::Done;
  std::error_code ec;
  const fs::path alternatives = fs::path(jobPath).replace_extension();
  if (fs::is_directory(alternatives, ec)) {
    try {
      DeleteFolderTree(folder, alternatives.string());
    } catch (const std::exception& e) {
      c.Message(RunIcon::Critical, kErrorTitle, kSimulationError + std::string(e.what()));
      return RunEnd::Done;
    }
  }
  RemoveIfPresent(WithExtension(jobPath, ".DIS"));
  return JobRun(c, run, jobPath, spillway).Go();
}

RunEnd RunSpillwayPhase(RunContext& c, const DeckRun& run, bool displayProgress) {
  Project& p = c.project();
  // A run that does not go through enters nothing.
  const auto names = p.summaryRunNames;
  const auto rows = p.summaryRows;
  const auto count = p.summaryRunCount;
  const auto restore = [&](RunEnd end) {
    if (end != RunEnd::Done) {
      p.summaryRunNames = names;
      p.summaryRows = rows;
      p.summaryRunCount = count;
    }
    return end;
  };

  const ProgramRunner runner = [&c](const std::string& program, const std::vector<std::string>& args,
                                    const std::string& workingDir) { return c.Run(program, args, workingDir); };
  const SamplingReporter reporter = [&c](const SamplingMessage& m) { c.Message(IconOf(m.icon), m.title, m.text); };
  const std::string runFolder = run.names.RunFolder();
  for (int n = 1; n <= 3; ++n) {
    std::error_code ec;
    const std::string jobFile = run.names.SpillwayJobFile(n);
    if (fs::is_regular_file(jobFile, ec)) {
      SpillwaySamplingRequest request;
      request.spillway = n;
      request.jobFile = jobFile;
      request.runFolder = runFolder;
      request.jobPrefix = run.names.baseName + std::to_string(n);
      request.samplerFolder = SamplerFolder(run.names.deck, c.InstallDir().string());
      request.workingDir = p.projectFolder;
      const SpillwaySamples samples = PrepareSpillwayJobs(request, runner, reporter);
      if (samples.end == SamplingEnd::Cancelled) return restore(RunEnd::Cancelled);
      if (samples.end != SamplingEnd::Done) return restore(RunEnd::Failed);
      bool anySummary = false;
      for (int i = 0; i < samples.sampleCount; ++i) {
        const std::string name = request.jobPrefix + "_" + std::to_string(i);
        const std::string job = (fs::path(runFolder) / (name + ".P2D")).string();
        if (fs::is_regular_file(job, ec)) {
          const RunEnd end = RunAuxSpillwayAnalysis(c, run, job, n);
          if (end != RunEnd::Done) return restore(end);
          anySummary = anySummary || SampleHasSummary(job);
        }
        MoveGraphFiles(p.projectFolder, name, runFolder);
        if (displayProgress) SetProgressOf(c, i + 1, samples.sampleCount);
      }
      // A sampled spillway none of whose samples gave a result: the run
      // produced nothing to summarise and must not look done. (A single job
      // without a summary, a spillway the flood never reaches, stays a run.)
      if (samples.sampleCount > 1 && !anySummary) {
        c.Message(RunIcon::Critical, kErrorTitle, NoSampleSummary(n));
        return restore(RunEnd::Failed);
      }
    }
    if (displayProgress) c.SetProgress(n + 4);
  }
  return RunEnd::Done;
}

}  // namespace quelda
