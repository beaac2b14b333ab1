// Times a whole analysis as Run Simulation makes it: a deck written by the
// program's own writer with a variable-step hydrograph and automatic step
// adjustment (several refinement passes of the dam engine) and three
// auxiliary spillways analysed for Integrity, each with a sampling block of
// N samples (default 100), all run by the real programs of the build. Prints
// the wall time, the time spent in the started programs (child time) and
// the driver's own time (the difference).
//
//   whole_run_bench [samples, default 100]
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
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
  using RunContext::RunContext;
  void Message(RunIcon, const std::string& title, const std::string& text) override {
    std::fprintf(stderr, "%s: %s\n", title.c_str(), text.c_str());
  }
  RunAnswer Ask(RunIcon, const std::string&, const std::string&, RunButtons) override { return RunAnswer::No; }
  std::filesystem::path InstallDir() const override { return QUELDA_BIN_DIR; }
  ProcessResult Run(const std::string& program, const std::vector<std::string>& args,
                    const std::string& workingDir) override {
    const auto start = Clock::now();
    const ProcessResult r = RunContext::Run(program, args, workingDir);
    child += Clock::now() - start;
    ++(program == "QueldaSim" ? damRuns : program == "MarloSim" ? spillwayRuns : otherRuns);
    return r;
  }
  Clock::duration child{};
  int damRuns = 0, spillwayRuns = 0, otherRuns = 0;
};

}  // namespace

int main(int argc, char** argv) {
  const int samples = argc > 1 ? std::atoi(argv[1]) : 100;
  const fs::path folder = fs::temp_directory_path() / ("quelda-whole-run-bench-" + std::to_string(::getpid())) / "Bench";
  fs::remove_all(folder.parent_path());
  fs::create_directories(folder);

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
  const std::string deckPath = (folder / "BENCH.QLC").string();
  const std::string failure = integration::SaveProject(deck, deckPath);
  if (!failure.empty()) {
    std::fprintf(stderr, "the deck could not be written: %s\n", failure.c_str());
    return 1;
  }

  Project p;
  p.projectFolder = folder.string();
  p.currentInputFile = deckPath;
  SaveSummaryIndex(p, SummaryIndexPath(p));
  TimedContext context(p);
  const auto start = Clock::now();
  const RunEnd end = BuildMyFiles(context, false);
  const auto wall = Clock::now() - start;
  const auto ms = [](Clock::duration d) {
    return static_cast<long long>(std::chrono::duration_cast<std::chrono::milliseconds>(d).count());
  };
  int passes = 0;
  for (const auto& e : fs::directory_iterator(folder))
    if (e.path().extension() == ".P2D" && e.path().stem() != "BENCH") ++passes;
  std::printf("run %s: %d dam engine runs (%d refinement passes), %d spillway engine runs, %d other\n",
              end == RunEnd::Done ? "done" : "NOT done", context.damRuns, passes, context.spillwayRuns,
              context.otherRuns);
  std::printf("wall %lld ms, child %lld ms, driver %lld ms\n", ms(wall), ms(context.child), ms(wall - context.child));
  fs::remove_all(folder.parent_path());
  return end == RunEnd::Done ? 0 : 1;
}
