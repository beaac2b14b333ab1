// Times reading and writing back a deck whose comment runs to 60,000 records
// (about 4 MB): reading and writing must stay linear in the comment's length.
//
//   deck_bench [records, default 60000]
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

// Splices generated comment records into the minimal deck, writes it to a temporary folder, then
// times ReadInputFile and SaveDeck separately. Both get the same path, so the save targets the
// file just read.
int main(int argc, char** argv) {
  const int records = argc > 1 ? std::atoi(argv[1]) : 60000;
  std::ifstream in(QUELDA_TEST_DATA "/project/minimal.QLC", std::ios::binary);
  std::string deck{std::istreambuf_iterator<char>(in), {}};
  const auto option = deck.find("OPTION");
  // An input file that could not be opened leaves deck empty and ends here too.
  if (option == std::string::npos) {
    std::fprintf(stderr, "no OPTION record in the minimal deck\n");
    return 1;
  }
  std::string comments;
  // At k = 59999 a record takes 15 + 5 + 50 + 2 = 72 bytes, line end included.
  for (int k = 0; k < records; ++k)
    comments += "*         line " + std::to_string(k) + std::string(50, 'x') + "\r\n";
  // The + 2 steps past the CR LF that ends the OPTION line, keeping that record whole.
  deck.insert(deck.find("\r\n", option) + 2, comments);

  const fs::path dir = fs::temp_directory_path() / "quelda-deck-bench";
  fs::create_directories(dir);
  const fs::path path = dir / "C.QLC";
  // The unnamed stream is destroyed with this statement, which flushes and closes the deck before
  // the clock starts.
  std::ofstream(path, std::ios::binary) << deck;

  const auto start = std::chrono::steady_clock::now();
  quelda::Project p;
  quelda::ReadInputFile(p, path.string());
  const auto read = std::chrono::steady_clock::now();
  std::string message;
  if (!quelda::SaveDeck(p, path.string(), &message)) {
    std::fprintf(stderr, "%s\n", message.c_str());
    return 1;
  }
  const auto written = std::chrono::steady_clock::now();
  using ms = std::chrono::duration<double, std::milli>;
  std::printf("deck with a %d-record comment: read %.1f ms, written %.1f ms\n", records,
              ms(read - start).count(), ms(written - read).count());
  fs::remove_all(dir);
  return 0;
}
