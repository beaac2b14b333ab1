// Times opening the example deck with 25,000 to 200,000 ENDTABLE lines in its
// spillway job part: the open must stay linear in the job part's length (a
// doubling of the lines about doubles the time).
//
//   job_part_bench [largest line count, default 200000]
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "project/deck.h"
#include "project/project.h"

namespace fs = std::filesystem;

int main(int argc, char** argv) {
  const int largest = argc > 1 ? std::atoi(argv[1]) : 200000;
  std::ifstream in(QUELDA_SOURCE_DIR "/examples/Example/EXAMPLE.QLC", std::ios::binary);
  const std::string deck{std::istreambuf_iterator<char>(in), {}};
  // The job part starts on the line after the dam part's ENDRUN.
  const auto endrun = deck.find("\r\nENDRUN");
  const auto header = endrun == std::string::npos ? endrun : deck.find("\r\n", endrun + 2);
  const auto body = header == std::string::npos ? header : deck.find("\r\n", header + 2);
  if (body == std::string::npos) {
    std::fprintf(stderr, "no spillway job in the example deck\n");
    return 1;
  }
  const fs::path dir = fs::temp_directory_path() / "quelda-job-part-bench";
  fs::create_directories(dir);
  const fs::path path = dir / "J.QLC";
  using ms = std::chrono::duration<double, std::milli>;
  for (int lines = largest / 8; lines <= largest; lines *= 2) {
    std::string text = deck;
    std::string extra;
    extra.reserve(static_cast<std::size_t>(lines) * 10);
    for (int k = 0; k < lines; ++k) extra += "ENDTABLE\r\n";
    text.insert(body + 2, extra);
    std::ofstream(path, std::ios::binary) << text;
    const auto start = std::chrono::steady_clock::now();
    quelda::Project p;
    try {
      quelda::ReadInputFile(p, path.string());
    } catch (const std::exception& e) {
      std::fprintf(stderr, "%s\n", e.what());
    }
    const auto read = std::chrono::steady_clock::now();
    std::printf("job part with %7d ENDTABLE lines: opened in %8.1f ms\n", lines, ms(read - start).count());
  }
  fs::remove_all(dir);
  return 0;
}
