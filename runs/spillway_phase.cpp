#include "runs/spillway_phase.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <system_error>
#include <utility>
#include <vector>

#include "common/text.h"
#include "engines/common/run_outputs.h"
#include "engines/common/whole_file.h"
#include "engines/spillway/memory_limit.h"
#include "project/project.h"
#include "project/run_index.h"
#include "project/save_file.h"
#include "runs/housekeeping.h"
#include "runs/older_jobs.h"
#include "runs/ordered_runs.h"
#include "runs/run_context.h"
#include "runs/spillway_job.h"
#include "runs/stability_listing.h"
#include "runs/text_lines.h"
#include "sampling/spillway_samples.h"
#include "runs/rated_spillway_summary.h"

namespace quelda {

namespace fs = std::filesystem;
using namespace spillway_messages;

std::string spillway_messages::NoSummary(const std::string& name, const std::optional<std::string>& engineError) {
  std::string text = "Unable to build the summary file for " + name + ".";
  if (engineError) text += "\n" + *engineError;
  return text;
}

std::optional<std::string> spillway_messages::FirstEngineError(const std::string& reportPath) {
  const auto lines = ReadTextLines(reportPath);
  if (!lines) return std::nullopt;
  const auto startsMessage = [](const std::string& trimmed) {
    return trimmed.starts_with("***** Error") || trimmed.starts_with("*****Error") || trimmed.starts_with("Error --");
  };
  for (std::size_t i = 0; i < lines->size(); ++i) {
    std::string error = TrimBlanks((*lines)[i]);
    if (!startsMessage(error)) continue;
    // The message's further lines are indented; a blank line, a line at
    // the margin or another message ends it.
    for (std::size_t j = i + 1; j < lines->size(); ++j) {
      const std::string& l = (*lines)[j];
      const std::string more = TrimBlanks(l);
      if (more.empty() || l.front() != ' ' || more.starts_with("*****") || startsMessage(more)) break;
      error += " " + more;
    }
    return error;
  }
  return std::nullopt;
}

std::string spillway_messages::ProgramNotRunText(const fs::path& program, const std::vector<std::string>& args,
                                                 const ProcessResult& result) {
  if (result.end == ProcessResult::End::Signalled)
    return EndedBySignalText(program.filename().string(), args.empty() ? std::string() : args.front(), result.code);
  std::string text = "Unable to run " + program.filename().string();
  if (!args.empty()) text += " on " + args.front();
  if (!FindFileNoCase(program))
    text += ": " + program.string() + " does not exist";
  else
    text += ": " + program.string() + " cannot be started";
  return text + ".";
}

std::string spillway_messages::NoSampleSummary(int spillway) {
  return "No sample of auxiliary spillway " + std::to_string(spillway) +
         " produced a summary: the run is not entered in the run index.";
}

std::string spillway_messages::JobOutsideProject(const std::string& job, const std::string& projectFolder) {
  return "The spillway job " + job + " lies outside the project folder " + projectFolder +
         " (links followed): it was not run.";
}

namespace {

constexpr const char* kSpillwayEngine = "MarloSim";

// The engine's memory limit as the run takes it: a bad setting of the
// variable is said once for the run, and each engine is given the limit
// that stands instead, so that none says it again.
std::vector<std::string> EngineOptionsOfRun() {
  std::string note;
  const long long limit = spill::MemoryLimitMB(std::getenv(spill::kMemoryLimitVariable), &note);
  if (note.empty()) return {};
  std::fprintf(stderr, "%s: %s\n", kSpillwayEngine, note.c_str());
  return {spill::kMemoryLimitOption, std::to_string(limit)};
}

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

// Passes a summary the engine wrote through a rewrite with CR LF line ends;
// a rewrite that fails (a full disk) leaves the engine's file as it was and
// is returned ("cannot write <file>: <reason>"; empty when it went). Its
// first line, the spillway's label, becomes the label the deck gives the
// spillway: the engine takes it from columns 21-30 of the job header, where
// the job carries the spillway's number. A spillway without a label keeps
// what the engine wrote.
std::string RewriteSummary(const std::string& path, const std::string& label) {
  auto lines = ReadTextLines(path);
  if (!lines) return {};
  const std::string given = TrimBlanks(label);
  if (!given.empty() && !lines->empty()) (*lines)[0] = given;
  std::string why;
  return WriteTextLines(path, *lines, &why) ? std::string() : "cannot write " + path + ": " + why;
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

// Removes an earlier output; the failure ("cannot remove the earlier
// <file>: <reason>"), or empty: one left would be read as this run's.
std::string RemoveIfPresent(const std::string& path) {
  std::error_code ec;
  if (fs::remove(path, ec) || !ec) return {};
  return "cannot remove the earlier " + path + ": " + ec.message();
}

// One per-sample job of spillway n as a task of RunTasksInOrder. Its
// preparation, its engine runs and what follows them on its own files (the
// job, its outputs, its alternatives folder) happen as soon as they can;
// what a run shares (messages, the run summaries, the summary windows)
// waits for the sample's turn, in the order a run of one engine at a time
// makes them.
class SampleRun : public OrderedTask {
 public:
  // An empty job path: the sample has no job (nothing to run).
  SampleRun(RunContext& c, const DeckRun& run, std::string job, int n, RoutedSource routed = {},
            std::vector<std::string> engineOptions = {})
      : c_(c), run_(run), job_(std::move(job)), n_(n), folder_(c.project().projectFolder), routed_(std::move(routed)),
        engineOptions_(std::move(engineOptions)) {}

  void Begin() override {
    if (job_.empty()) return;
    if (!InsideProject(folder_, job_)) {
      // Its outputs would land outside the project (a run folder that is a
      // link, say): not run, and the run does not pass for complete.
      failed_ = true;
      Say(RunIcon::Critical, kErrorTitle, JobOutsideProject(job_, folder_));
      return NoResult(fs::path(job_).stem().string());
    }
    std::error_code ec;
    const fs::path alternatives = fs::path(job_).replace_extension();
    if (fs::is_directory(alternatives, ec)) {
      try {
        DeleteFolderTree(folder_, alternatives.string());
      } catch (const std::exception& e) {
        Error(e.what());
        return;
      }
    }
    if (const std::string failed = RemoveIfPresent(WithExtension(job_, ".DIS")); !failed.empty())
      return Failed(failed);
    Prepare();
    Advance();  // a start failure is known at once
  }

  StartedProgram* Running() override { return engine_.get(); }

  void Advance() override {
    while (engine_) {
      const auto end = engine_->End();
      if (!end) return;
      engine_.reset();
      if (stopped_) return;
      if (end->end == ProcessResult::End::Cancelled) {
        cancelled_ = true;
        return;
      }
      if (end->end == ProcessResult::End::NotStarted || end->end == ProcessResult::End::Signalled) {
        failed_ = true;
        Say(RunIcon::Critical, "Error",
            end->end == ProcessResult::End::Signalled
                ? EndedBySignalText(kSpillwayEngine, input_, end->code)
                : std::string("Unable to run ") + kSpillwayEngine + " on " + input_ + ".");
        return;
      }
      alternatives_.empty() ? SingleEnded() : AlternativeEnded();
    }
  }

  bool Failed() const override { return failed_; }
  bool Cancelled() const override { return cancelled_; }

  void Stop(bool force) override {
    stopped_ = true;
    if (engine_) engine_->Stop(force);
  }

  RunEnd Turn() override {
    for (const auto& step : turn_) step();
    return failed_ ? RunEnd::Failed : RunEnd::Done;
  }

 private:
  // A step for the sample's turn.
  void Later(std::function<void()> step) { turn_.push_back(std::move(step)); }
  void Say(RunIcon icon, const std::string& title, const std::string& text) {
    Later([this, icon, title, text] { c_.Message(icon, title, text); });
  }
  void Error(const std::string& what) {
    Say(RunIcon::Critical, kErrorTitle, kSimulationError + what);
    NoResult(fs::path(job_).stem().string());
  }
  // A job the engine would run could not be written whole: it is not run,
  // and the run fails at the sample's turn, naming the file and the reason.
  void CannotWrite(const std::string& file, const std::string& why) { Failed("cannot write " + file + ": " + why); }
  // A file of the sample could not be written or an earlier one removed
  // (`what` names it and the reason): the run fails at the sample's turn.
  void Failed(const std::string& what) {
    failed_ = true;
    Say(RunIcon::Critical, kErrorTitle, kSimulationError + what);
    NoResult(fs::path(job_).stem().string());
  }
  // The job `name` (a sample's, or an alternative's "<job>\<letter>") left
  // no summary: the run learns so at the sample's turn.
  void NoResult(const std::string& name) {
    Later([this, name] { c_.jobsWithoutSummary().push_back(name); });
  }
  // The same, with the message of a job that ran without leaving one.
  void NoSummaryOf(const std::string& name, const std::string& shownName,
                   const std::optional<std::string>& engineError = std::nullopt) {
    Say(RunIcon::Exclamation, kErrorTitle, NoSummary(shownName, engineError));
    NoResult(name);
  }

  void Prepare() {
    const auto original = ReadTextLines(job_);
    if (!original) return Error("unable to read " + job_);
    // The inflow is this deck's routed outflow, whatever report the job's
    // link still names.
    PreparedJob prepared = PrepareSpillwayJob(LinkedToReport(*original, run_.names.stem + ".OUT"), folder_, routed_);
    if (prepared.error) return Error(*prepared.error);
    if (std::string why; !WriteTextLines(job_, prepared.lines, &why)) return CannotWrite(job_, why);
    const bool inDamRun = run_.split.inDamRun[static_cast<std::size_t>(n_ - 1)];
    if (!inDamRun && !prepared.routedMissing) alternatives_ = AlternativeJobs(prepared.lines);
    // The earlier run's alternatives folder is gone: the letters this run no
    // longer makes leave the index before the new ones enter it.
    std::string letters;
    for (const AlternativeJob& a : alternatives_) letters += a.letter;
    Later([this, letters] { DropVanishedAlternatives(c_.project(), fs::path(job_).stem().string(), letters); });
    if (prepared.routedMissing) {
      // Without the routed outflow the engine would run on no hydrograph.
      const std::string name = fs::path(job_).stem().string();
      Later([this, name, listing = prepared.listingPath] { c_.RoutedOutflowMissing(name, listing); });
      return NoResult(name);
    }
    if (inDamRun) return Stability();
    if (alternatives_.empty()) return StartEngine(job_, folder_);
    options_ = OlderJobOptionsOf(prepared.lines);
    if (const std::string failed = SetUpAlternatives(); !failed.empty()) return Failed(failed);
    StartNextAlternative();
  }

  // MarloSim on `input` in `workingDir`, where it appends to its graph-data
  // files <input name>.DG1-.DG6: stale ones go first.
  void StartEngine(const std::string& input, const std::string& workingDir) {
    const std::string name = fs::path(input).stem().string();
    for (int k = 1; k <= 6; ++k)
      if (const std::string failed = RemoveIfPresent((fs::path(workingDir) / (name + ".DG" + std::to_string(k))).string());
          !failed.empty())
        return Failed(failed);
    input_ = input;
    std::vector<std::string> args{input};
    args.insert(args.end(), engineOptions_.begin(), engineOptions_.end());
    engine_ = c_.Start(kSpillwayEngine, args, workingDir);
  }

  // A single job runs in the project folder (its graph-data files are named
  // after the sample, so samples side by side do not meet there).
  void SingleEnded() {
    const std::string summary = WithExtension(job_, ".DIS");
    const std::string name = fs::path(job_).stem().string();
    if (const std::string failed = MoveGraphFiles(folder_, name, fs::path(job_).parent_path().string());
        !failed.empty())
      return Failed(failed);
    if (!HasSummary(summary)) return NoSummaryOf(name, name, FirstEngineError(WithExtension(job_, ".OUT")));
    if (const std::string failed = RewriteSummary(summary, run_.split.labels[static_cast<std::size_t>(n_ - 1)]);
        !failed.empty())
      Failed(failed);
  }

  void Stability() {
    const auto i = static_cast<std::size_t>(n_ - 1);
    const std::string summary = WithExtension(job_, ".DIS");
    const std::string name = fs::path(job_).stem().string();
    const std::string damBase = run_.names.stem;
    if (!run_.split.ratingGiven[i]) {
      const auto listing = ReadTextLines(damBase + ".OUT");
      const auto cut = listing ? CutStabilityListing(*listing, n_, run_.split.inDamRun)
                               : std::vector<std::string>{};
      if (cut.empty()) return NoSummaryOf(name, name);
      if (std::string why; !WriteTextLines(WithExtension(job_, ".OUT"), cut, &why))
        return CannotWrite(WithExtension(job_, ".OUT"), why);
    }
    RatedSpillwayRequest request;
    request.spillway = n_;
    request.damBasePath = damBase;
    request.summaryPath = summary;
    const std::string label = TrimBlanks(run_.split.labels[i]);
    if (!label.empty()) request.label = label;
    request.ratingGiven = run_.split.ratingGiven[i];
    const auto lines = RatedSpillwaySummaryLines(request);
    if (!lines) return NoSummaryOf(name, name);
    if (std::string why; !WriteTextLines(summary, *lines, &why)) CannotWrite(summary, why);
  }

  // The alternatives folder emptied (or made), the job's earlier outputs
  // gone, the engine's ASFILE copied in; the failure, or empty.
  std::string SetUpAlternatives() {
    std::error_code ec;
    folderD_ = fs::path(job_).replace_extension();
    if (fs::is_directory(folderD_, ec)) {
      for (fs::directory_iterator it(folderD_, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code kindEc;
        if (it->is_directory(kindEc)) continue;
        if (std::string failed = RemoveIfPresent(it->path().string()); !failed.empty()) return failed;
      }
    } else if (!fs::create_directory(folderD_, ec)) {
      return "cannot make the folder " + folderD_.string() + ": " + ec.message();
    }
    // The job's earlier outputs beside it go; the job itself stays.
    // (Its graph-data files are named after the alternatives, in their folder.)
    for (const std::string_view ext : engine::kSpillwayEngineOutputs)
      if (ext.substr(0, 2) != "DG")
        if (std::string failed = RemoveIfPresent(WithExtension(job_, ("." + std::string(ext)).c_str()));
            !failed.empty())
          return failed;
    // The engine's ASFILE, where the installation has one.
    const auto bytes = ReadWholeFile((c_.InstallDir() / "ASFILE").string());
    if (!bytes) return {};
    std::string why;
    if (SaveWholeFile((folderD_ / "ASFILE").string(), QByteArray::fromStdString(*bytes), &why)) return {};
    return "cannot write " + (folderD_ / "ASFILE").string() + ": " + why;
  }

  // The alternatives of one sample run one after another (a missing summary
  // stops the rest), in the sample's own alternatives folder: the letters
  // a, b, ... of other samples running meanwhile are not seen there, and the
  // graph-data files land where they are kept.
  void StartNextAlternative() {
    if (next_ >= alternatives_.size()) return;
    const AlternativeJob& a = alternatives_[next_];
    const std::string input = (folderD_ / (std::string(1, a.letter) + ".p2c")).string();
    if (std::string why; !WriteTextLines(input, a.lines, &why)) return CannotWrite(input, why);
    StartEngine(input, folderD_.string());
  }

  void AlternativeEnded() {
    const std::string letter(1, alternatives_[next_++].letter);
    if (options_.trimListing)
      if (const std::string failed = TrimSpillwayListing(input_); !failed.empty()) return Failed(failed);
    if (options_.blankFields)
      if (const std::string failed = BlankDisFields(input_); !failed.empty()) return Failed(failed);
    const std::string summary = (folderD_ / (letter + ".DIS")).string();
    const std::string runName = folderD_.filename().string() + "\\" + letter;
    if (!HasSummary(summary)) return NoSummaryOf(runName, letter, FirstEngineError(WithExtension(input_, ".OUT")));
    if (const std::string failed = RewriteSummary(summary, run_.split.labels[static_cast<std::size_t>(n_ - 1)]);
        !failed.empty())
      return Failed(failed);
    Later([this, summary, runName] {
      c_.RunEntered(AddSummaryRow(c_.project(), kSpillwaySummaryFirstField, summary, runName));
    });
    StartNextAlternative();
  }

  RunContext& c_;
  const DeckRun& run_;
  std::string job_;
  int n_;
  std::string folder_;
  RoutedSource routed_;
  std::vector<std::string> engineOptions_;
  std::vector<AlternativeJob> alternatives_;
  std::size_t next_ = 0;
  OlderJobOptions options_;
  fs::path folderD_;
  std::string input_;  // of the engine running or last run
  std::unique_ptr<StartedProgram> engine_;
  std::vector<std::function<void()>> turn_;
  bool failed_ = false;
  bool cancelled_ = false;
  bool stopped_ = false;
};

void SetProgressOf(RunContext& c, int done, int samples) {
  c.SetProgress(samples <= 8 ? static_cast<double>(done)
                             : static_cast<double>(static_cast<float>(done) * 8.0f / static_cast<float>(samples)));
}

}  // namespace

std::string MoveGraphFiles(const std::string& from, const std::string& name, const std::string& to) {
  std::string first;
  for (int k : {1, 2, 4, 5, 6}) {
    const std::string file = name + ".DG" + std::to_string(k);
    const auto found = FindFileNoCase(fs::path(from) / file);
    std::error_code ec;
    if (!found || !fs::is_regular_file(*found, ec)) continue;
    const fs::path& source = *found;
    const fs::path target = fs::path(to) / file;
    fs::rename(source, target, ec);
    if (!ec) continue;
    // Across file systems: copied whole, then removed.
    const auto bytes = ReadWholeFile(source.string());
    std::string why = bytes ? std::string() : "cannot be read";
    if (bytes && SaveWholeFile(target.string(), QByteArray::fromStdString(*bytes), &why)) {
      fs::remove(source, ec);
      continue;
    }
    if (first.empty()) first = "cannot write " + target.string() + ": " + why;
  }
  return first;
}

RunEnd RunAuxSpillwayAnalysis(RunContext& c, const DeckRun& run, const std::string& jobPath, int spillway) {
  std::vector<std::unique_ptr<OrderedTask>> one;
  one.push_back(std::make_unique<SampleRun>(c, run, jobPath, spillway));
  const RunEnd end = RunTasksInOrder(c, one, 1);
  // A job stopped midway leaves its graph-data files beside it too, not in
  // the project folder.
  if (end != RunEnd::Done && !jobPath.empty()) {
    const fs::path job(jobPath);
    MoveGraphFiles(c.project().projectFolder, job.stem().string(), job.parent_path().string());
  }
  return end;
}

RunEnd RunSpillwayPhase(RunContext& c, const DeckRun& run, bool displayProgress) {
  Project& p = c.project();
  // A run that does not go through enters nothing.
  const RunSummariesKept kept(p);
  const auto restore = [&](RunEnd end) {
    if (end != RunEnd::Done) kept.PutBack(p);
    return end;
  };

  const ProgramRunner runner = [&c](const std::string& program, const std::vector<std::string>& args,
                                    const std::string& workingDir) {
    const ProcessResult r = c.Run(program, args, workingDir);
    // The sampling says only that no samples came: what kept the program
    // from giving them is said first.
    if (r.end == ProcessResult::End::NotStarted || r.end == ProcessResult::End::Signalled)
      c.Message(RunIcon::Critical, "Error", ProgramNotRunText(c.InstallDir() / program, args, r));
    return r;
  };
  const SamplingReporter reporter = [&c](const SamplingMessage& m) { c.Message(IconOf(m.icon), m.title, m.text); };
  // Each sample's job is refreshed from the same dam listing: it is read
  // once for each spillway it routes.
  std::map<std::pair<std::string, int>, RoutedHydrograph> routedBlocks;
  const RoutedSource routed = [&routedBlocks](const std::string& listing, int spillway) {
    auto it = routedBlocks.find({listing, spillway});
    if (it == routedBlocks.end())
      it = routedBlocks.emplace(std::make_pair(listing, spillway), ExtractRoutedHydrograph(listing, spillway)).first;
    return it->second;
  };
  const std::string runFolder = run.names.RunFolder();
  const std::vector<std::string> engineOptions = EngineOptionsOfRun();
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
      // Every per-sample job is written: they run side by side.
      std::vector<std::unique_ptr<OrderedTask>> tasks;
      std::vector<std::string> sampleNames;
      for (int i = 0; i < samples.sampleCount; ++i) {
        sampleNames.push_back(request.jobPrefix + "_" + std::to_string(i));
        const std::string job = (fs::path(runFolder) / (sampleNames.back() + ".P2D")).string();
        tasks.push_back(std::make_unique<SampleRun>(c, run, fs::is_regular_file(job, ec) ? job : std::string(), n,
                                                    routed, engineOptions));
      }
      std::string notMoved;
      const RunEnd end = RunTasksInOrder(c, tasks, c.Jobs(), [&](std::size_t i) {
        if (std::string failed = MoveGraphFiles(p.projectFolder, sampleNames[i], runFolder); notMoved.empty())
          notMoved = std::move(failed);
        if (displayProgress) SetProgressOf(c, static_cast<int>(i) + 1, samples.sampleCount);
      });
      if (end == RunEnd::Done && !notMoved.empty()) {
        c.Message(RunIcon::Critical, kErrorTitle, kSimulationError + notMoved);
        return restore(RunEnd::Failed);
      }
      if (end != RunEnd::Done) {
        // The samples whose turn did not come (a cancel, a failure) leave
        // their graph-data files in the run folder too: an interrupted run
        // leaves none of them in the project folder.
        for (const std::string& name : sampleNames) MoveGraphFiles(p.projectFolder, name, runFolder);
        return restore(end);
      }
      // A sampled spillway none of whose samples gave a result: the run
      // produced nothing to summarise and must not look done. (A single job
      // without a summary, a spillway the flood never reaches, stays a run.)
      bool anySummary = false;
      for (const std::string& name : sampleNames)
        anySummary = anySummary || SampleHasSummary((fs::path(runFolder) / (name + ".P2D")).string());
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
