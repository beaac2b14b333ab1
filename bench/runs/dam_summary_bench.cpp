// Times the dam run summary (the listing scan, the breach time, the summary
// file) on a long listing: the golden overtopping-breach report with its
// routing table stretched to 50,000 rows, as a long refinement pass writes
// it. Prints the time per summary.
//
//   dam_summary_bench [runs, default 20]
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "runs/dam_summary.h"

namespace fs = std::filesystem;

int main(int argc, char** argv) {
  const int runs = argc > 1 ? std::atoi(argv[1]) : 20;
  std::ifstream in(QUELDA_TEST_DATA "/dam/golden/BREACH_ENERGY.OUT", std::ios::binary);
  std::vector<std::string> lines;
  for (std::string l; std::getline(in, l);) lines.push_back(l);
  // The first row of the routing table, repeated.
  std::size_t first = 0;
  for (std::size_t i = 0; i < lines.size(); ++i)
    if (lines[i].find("(hrs)") != std::string::npos && i > 0 && lines[i - 4].find("Hydrograph Routing") != std::string::npos) {
      first = i + 1;
      break;
    }
  if (first == 0) {
    std::fprintf(stderr, "no routing table in the golden listing\n");
    return 1;
  }
  const std::string row = lines[first];
  std::vector<std::string> stretched(lines.begin(), lines.begin() + static_cast<long>(first));
  stretched.insert(stretched.end(), 50000, row);
  stretched.insert(stretched.end(), lines.begin() + static_cast<long>(first) + 1, lines.end());

  const fs::path dir = fs::temp_directory_path() / "quelda-dam-summary-bench";
  fs::create_directories(dir);
  {
    std::ofstream out(dir / "LONG.OUT", std::ios::binary);
    for (const auto& l : stretched) out << l << "\n";
  }
  const auto start = std::chrono::steady_clock::now();
  for (int k = 0; k < runs; ++k)
    if (!quelda::BuildDamSummary((dir / "LONG.QLC").string()).written) return 1;
  const double ms =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count() / runs;
  std::printf("dam run summary of a %zu-line listing: %.2f ms\n", stretched.size(), ms);
  fs::remove_all(dir);
  return 0;
}
