// Times a whole analysis as Run Simulation makes it: a deck written by the
// program's own writer with a variable-step hydrograph and automatic step
// adjustment (several refinement passes of the dam engine) and three
// auxiliary spillways analysed for Integrity, each with a sampling block of
// N samples (default 100), all run by the real programs of the build.
// The analysis runs twice on fresh copies of the project: with one spillway
// engine at a time, then with as many side by side as the run would use
// (QUELDA_JOBS, else the cores this process may use). Prints the wall time of
// each whole run and of its spillway phase, and the phase's speed-up.
//
//   whole_run_bench [samples, default 100]
//   whole_run_bench --project DIR [samples]   only writes the project's deck
//                                             BENCH.QLC and its jobs into DIR
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "project/project.h"
#include "project/run_index.h"
#include "runs/run_context.h"
#include "runs/run_driver.h"
#include "tests/integration/example_project.h"

namespace fs = std::filesystem;
using namespace quelda;
using Clock = std::chrono::steady_clock;

namespace {

std::string El(const std::string& control, int i) { return control + "(" + std::to_string(i) + ")"; }

class TimedContext : public RunContext {
 public:
  TimedContext(Project& p, int jobs) : RunContext(p), jobs_(jobs) {}
  void Message(RunIcon, const std::string& title, const std::string& text) override {
    std::fprintf(stderr, "%s: %s\n", title.c_str(), text.c_str());
  }
  RunAnswer Ask(RunIcon, const std::string&, const std::string&, RunButtons) override { return RunAnswer::No; }
  std::filesystem::path InstallDir() const override { return QUELDA_BIN_DIR; }
  ProcessResult Run(const std::string& program, const std::vector<std::string>& args,
                    const std::string& workingDir) override {
    ++(program == "QueldaSim" ? damRuns : otherRuns);
    return RunContext::Run(program, args, workingDir);
  }
  std::unique_ptr<StartedProgram> Start(const std::string& program, const std::vector<std::string>& args,
                                        const std::string& workingDir) override {
    ++spillwayRuns;
    return RunContext::Start(program, args, workingDir);
  }
  int Jobs() const override { return jobs_ > 0 ? jobs_ : RunContext::Jobs(); }
  int damRuns = 0, spillwayRuns = 0, otherRuns = 0;

 private:
  int jobs_;
};

// The bench project's deck and spillway jobs, written into `folder`; the
// writer's message on failure, else empty.
std::string WriteBenchProject(const fs::path& folder, int samples) {
  Project deck = integration::NewProject();
  integration::FillExampleProject(deck);
  integration::UseVariableStepAndOrlec(deck);
  integration::UseThreeSpillways(deck);
  // A coarse desired step and tight tolerances: several refinement passes.
  deck.inputs.SetText("frmHydrographData.txtDesired", "1.0");
  deck.inputs.SetText("frmHydrographData.adjustText(0)", "0.01");
  deck.inputs.SetText("frmHydrographData.adjustText(1)", "0.001");
  // Spillway 3 analysed for Integrity too, on the ground and materials of
  // the first; every spillway samples the plasticity index of material 1.
  deck.inputs.SelectOption(El("frmAuxSpillways.optVosk", 2));
  deck.auxSpillwayRecords[2] = deck.auxSpillwayRecords[0];
  deck.auxSpillwayRecords[2].bottomWidth = "60";
  deck.materialCount[2] = deck.materialCount[0];
  for (int m = 1; m <= 4; ++m) deck.materialRecords(2, m) = deck.materialRecords(0, m);
  for (int s = 0; s <= 2; ++s) {
    DistributionRecord& pi = deck.materialRecords(s, 1).distributions[kPlasticityIndex];
    pi.kind = 10;
    pi.parameter1 = "12";
    pi.parameter2 = "18";
  }
  deck.sampleInstances = std::to_string(samples);
  deck.sampleSeed = "7";
  return integration::SaveProject(deck, (folder / "BENCH.QLC").string());
}

long long Ms(Clock::duration d) {
  return static_cast<long long>(std::chrono::duration_cast<std::chrono::milliseconds>(d).count());
}

struct Timing {
  bool done = false;
  Clock::duration wall{}, phase{};
};

// One whole run of the deck in `folder` with `jobs` spillway engines at once
// (0: the run's default).
Timing TimeRun(const fs::path& folder, int jobs) {
  Project p;
  p.projectFolder = folder.string();
  p.currentInputFile = (folder / "BENCH.QLC").string();
  SaveSummaryIndex(p, SummaryIndexPath(p));
  TimedContext context(p, jobs);
  Timing t;
  RunSteps steps = StandardRunSteps();
  const auto phase = steps.spillwayPhase;
  steps.spillwayPhase = [&](RunContext& c, const DeckRun& run, bool displayProgress) {
    const auto start = Clock::now();
    const RunEnd end = phase(c, run, displayProgress);
    t.phase = Clock::now() - start;
    return end;
  };
  const auto start = Clock::now();
  t.done = BuildMyFiles(context, false, steps) == RunEnd::Done;
  t.wall = Clock::now() - start;
  int passes = 0;
  for (const auto& e : fs::directory_iterator(folder))
    if (e.path().extension() == ".P2D" && e.path().stem() != "BENCH") ++passes;
  std::printf("%-10s run %s: %d dam engine runs (%d refinement passes), %d spillway engine runs, %d other; "
              "%d at once\n",
              jobs == 1 ? "sequential" : "concurrent", t.done ? "done" : "NOT done", context.damRuns, passes,
              context.spillwayRuns, context.otherRuns, context.Jobs());
  std::printf("%-10s wall %lld ms, spillway phase %lld ms\n", "", Ms(t.wall), Ms(t.phase));
  return t;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc >= 3 && std::string(argv[1]) == "--project") {
    const std::string failure = WriteBenchProject(argv[2], argc > 3 ? std::atoi(argv[3]) : 100);
    if (!failure.empty()) std::fprintf(stderr, "the deck could not be written: %s\n", failure.c_str());
    return failure.empty() ? 0 : 1;
  }
  const int samples = argc > 1 ? std::atoi(argv[1]) : 100;
  const fs::path root = fs::temp_directory_path() / ("quelda-whole-run-bench-" + std::to_string(::getpid()));
  fs::remove_all(root);
  Timing timings[2];
  const int jobs[2] = {1, 0};
  for (int k = 0; k < 2; ++k) {
    const fs::path folder = root / std::to_string(k) / "Bench";
    fs::create_directories(folder);
    const std::string failure = WriteBenchProject(folder, samples);
    if (!failure.empty()) {
      std::fprintf(stderr, "the deck could not be written: %s\n", failure.c_str());
      return 1;
    }
    timings[k] = TimeRun(folder, jobs[k]);
  }
  fs::remove_all(root);
  const double phaseRatio = static_cast<double>(Ms(timings[0].phase)) / static_cast<double>(std::max(1LL, Ms(timings[1].phase)));
  const double wallRatio = static_cast<double>(Ms(timings[0].wall)) / static_cast<double>(std::max(1LL, Ms(timings[1].wall)));
  std::printf("spillway phase %.2fx faster side by side, whole run %.2fx\n", phaseRatio, wallRatio);
  return timings[0].done && timings[1].done ? 0 : 1;
}
