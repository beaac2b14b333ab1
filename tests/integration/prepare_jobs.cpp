// Prepares the spillway engine's inputs of a saved deck as a run does:
// quelda_prepare_jobs <deck>, run after the dam run. The deck is split into
// its job files <name>.AS<n>; the run folder <name>/ beside the deck is
// emptied or created; for every spillway the engine analyses, the job
// <name>/<name><n>_0.P2D is written with the routed outflow of the dam run
// as its hydrograph and without the records only the interactive program
// reads; a job listing several bottom widths is split into its alternative
// jobs <name>/<name><n>_0/a.p2c, b.p2c, .... Prints one line per job to run:
// "<n> <job path>", or "<n> -" for a spillway whose analysis the dam run
// itself makes (Stability).
#include <filesystem>
#include <iostream>
#include <system_error>

#include "tests/integration/run_steps.h"

namespace fs = std::filesystem;
using namespace quelda::integration;

int main(int argc, char** argv) {
  if (argc != 2 || !fs::is_regular_file(argv[1])) {
    std::cerr << "usage: quelda_prepare_jobs <deck>\n";
    return 2;
  }
  const fs::path deck = fs::absolute(argv[1]);
  const std::string stem = deck.string().substr(0, deck.string().rfind('.'));
  const std::string name = deck.filename().string().substr(0, deck.filename().string().find('.'));
  const fs::path runFolder = stem;

  const SpillwaySplit split = SplitSpillwayJobs(deck);
  std::error_code ec;
  if (fs::is_directory(runFolder, ec)) {
    for (const auto& entry : fs::directory_iterator(runFolder, ec))
      if (entry.is_regular_file()) fs::remove(entry.path(), ec);
  } else if (!fs::create_directories(runFolder, ec)) {
    std::cerr << "quelda_prepare_jobs: cannot create " << runFolder.string() << "\n";
    return 1;
  }
  int status = 0;
  for (int n = 1; n <= 3; ++n) {
    if (!split.jobWritten[n - 1]) continue;
    if (split.inDamRun[n - 1]) {
      std::cout << n << " -\n";
      continue;
    }
    const auto job = PerSampleJob(ReadLines(SpillwayJobPath(deck, n)));
    const fs::path path = runFolder / (name + std::to_string(n) + "_0.P2D");
    if (job.empty() || !WriteLines(path, PrepareForEngine(job, deck.parent_path()))) {
      std::cerr << "quelda_prepare_jobs: cannot prepare the job of spillway " << n << "\n";
      status = 1;
      continue;
    }
    // Several bottom widths or crest elevations: one alternative job per
    // combination, a.p2c, b.p2c, ... in a folder named after the job.
    const auto alternatives = AlternativeJobs(ReadLines(path));
    if (alternatives.empty()) {
      std::cout << n << " " << path.string() << "\n";
      continue;
    }
    const fs::path folder = fs::path(path).replace_extension();
    fs::remove_all(folder, ec);
    fs::create_directories(folder, ec);
    for (const Alternative& a : alternatives) {
      const fs::path alternative = folder / (std::string(1, a.letter) + ".p2c");
      if (!WriteLines(alternative, a.job)) {
        std::cerr << "quelda_prepare_jobs: cannot write " << alternative.string() << "\n";
        status = 1;
        continue;
      }
      std::cout << n << " " << alternative.string() << "\n";
    }
  }
  return status;
}
