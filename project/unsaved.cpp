// Whether the project still says what the saved deck says.
#include <QTemporaryDir>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "common/text.h"
#include "project/deck.h"
#include "project/fields.h"
#include "project/project.h"

namespace quelda {

namespace {

bool ReadWhole(const std::filesystem::path& path, std::string& out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream buf;
  buf << in.rdbuf();
  if (in.bad()) return false;
  out = buf.str();
  return true;
}

// A spillway job's link record names the dam run report; the writer gives
// its whole path, while a deck written elsewhere or by hand may name it
// relative to the deck, by a path of another system, or without ".OUT".
// The run follows a link to the listing of that name in the project folder,
// so two links name the same report when they name the same listing: the
// record is compared with its path reduced to that name. A QUELDA record
// whose columns 11-20 hold no spillway number (the deck's own header, with
// its date) is no link and is compared as it stands.
std::string ComparableRecord(std::string line) {
  if (line.size() <= 20 || KeywordOf(line) != "QUELDA") return line;
  if (!ParseDouble(TrimBlanks(line.substr(10, 10)))) return line;
  return line.substr(0, 20) + ListingNameOf(line.substr(20));
}

}  // namespace

bool SameInputText(const std::string& pathA, const std::string& pathB) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(pathA, ec) || !std::filesystem::is_regular_file(pathB, ec))
    return false;
  std::string a, b;
  if (!ReadWhole(pathA, a) || !ReadWhole(pathB, b)) return false;
  if (a.empty()) return false;
  // MODIFIED records carry the dam report's time, not input: they are left
  // out on both sides, so a deck built while the report is missing (no
  // MODIFIED record at all) still equals its saved form.
  auto inputLines = [](const std::string& text) {
    std::vector<std::string> kept;
    for (auto& line : SplitLines(text))
      if (line.rfind("MODIFIED", 0) != 0) kept.push_back(ComparableRecord(std::move(line)));
    return kept;
  };
  // Equal only when both end together: a line more on either side differs.
  return inputLines(a) == inputLines(b);
}

bool MatchesSavedDeck(Project& project) {
  std::error_code ec;
  if (project.currentInputFile.empty() ||
      !std::filesystem::is_regular_file(project.currentInputFile, ec))
    return false;
  // The comparison copy goes into a fresh folder of its own, removed with
  // everything in it when done; nothing of the project's files is touched.
  QTemporaryDir folder;
  if (!folder.isValid()) return false;
  const std::string target = folder.path().toStdString() + "/~temp.txt";
  DeckWriteOptions options;
  options.forComparison = true;
  if (!WriteInputRecords(project, target, project.currentInputFile, options)) return false;
  if (!WriteInputFile(project, target)) return false;
  return SameInputText(target, project.currentInputFile);
}

}  // namespace quelda
