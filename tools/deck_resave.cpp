// deck_resave <deck.QLC>: opens the deck as Open File does and saves it over
// itself, twice, to tell whether a deck keeps its bytes from save to save
// (for scripts that try many decks: scripts/fuzz-inputs.py). Prints one line:
//   refused <reason>   the reader did not take the deck (nothing written)
//   failed <reason>    a save failed
//   stable             the second save gave the bytes of the first
//   drift <line>       it did not; the first line that differs
// MODIFIED records (the time a save marked the dam report) are not compared.
// Exit status 0 for refused and stable, 1 for failed and drift, 2 on a usage
// error.
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "project/deck.h"
#include "project/project.h"

namespace fs = std::filesystem;
using namespace quelda;

namespace {

std::vector<std::string> SavedLines(const fs::path& deck) {
  std::vector<std::string> lines;
  auto add = [&](const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::string line;
    while (std::getline(in, line)) lines.push_back(line.rfind("MODIFIED", 0) == 0 ? "MODIFIED" : line);
    lines.push_back("--- end of " + file.filename().string() + (in.eof() || !in.fail() ? "" : " (unreadable)"));
  };
  add(deck);
  for (int n = 1; n <= 3; ++n)
    if (fs::exists(JobFilePath(deck.string(), n))) add(JobFilePath(deck.string(), n));
  return lines;
}

// One open and save; empty when it went through, else what to print.
std::string OpenAndSave(const fs::path& deck) {
  Project p;
  InitializeDataModel(p, fs::path("no-install"));
  UnloadInputScreens(p);
  ResetProjectData(p);
  try {
    ReadInputFile(p, deck.string());
  } catch (const std::exception& e) {
    return std::string("refused ") + e.what();
  }
  p.currentInputFile = deck.string();
  std::string message;
  if (!SaveDeck(p, deck.string(), &message)) return "failed " + message;
  return {};
}

int Resave(const fs::path& deck) {
  if (const std::string r = OpenAndSave(deck); !r.empty()) {
    std::cout << r << "\n";
    return r.rfind("refused", 0) == 0 ? 0 : 1;
  }
  const auto first = SavedLines(deck);
  if (const std::string r = OpenAndSave(deck); !r.empty()) {
    // The first save wrote a deck the reader refuses: that is drift too.
    std::cout << (r.rfind("refused", 0) == 0 ? "drift the first save is refused: " + r.substr(8) : r) << "\n";
    return 1;
  }
  const auto second = SavedLines(deck);
  for (std::size_t i = 0; i < std::max(first.size(), second.size()); ++i) {
    const std::string a = i < first.size() ? first[i] : "<none>";
    const std::string b = i < second.size() ? second[i] : "<none>";
    if (a != b) {
      std::cout << "drift line " << i + 1 << ": \"" << a << "\" became \"" << b << "\"\n";
      return 1;
    }
  }
  std::cout << "stable\n";
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: deck_resave <deck.QLC>\n";
    return 2;
  }
  try {
    return Resave(fs::absolute(argv[1]));
  } catch (const std::exception& e) {
    std::cout << "failed " << e.what() << "\n";
  }
  return 1;
}
