// Whether the project still says what the saved deck says.
#include <QTemporaryDir>
#include <filesystem>
#include <fstream>
#include <sstream>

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

}  // namespace

bool SameInputText(const std::string& pathA, const std::string& pathB) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(pathA, ec) || !std::filesystem::is_regular_file(pathB, ec))
    return false;
  auto sizeA = static_cast<long long>(std::filesystem::file_size(pathA, ec));
  if (ec) return false;
  auto sizeB = static_cast<long long>(std::filesystem::file_size(pathB, ec));
  if (ec) return false;
  // The time stamps of the MODIFIED records may differ in length a little.
  if (sizeA < sizeB - 20 || sizeA > sizeB + 20 || sizeA <= 0) return false;
  std::string a, b;
  if (!ReadWhole(pathA, a) || !ReadWhole(pathB, b)) return false;
  const auto linesA = SplitLines(a);
  const auto linesB = SplitLines(b);
  size_t i = 0;
  for (; i < linesA.size() && i < linesB.size(); ++i) {
    if (linesA[i].rfind("MODIFIED", 0) == 0) continue;
    if (linesA[i] != linesB[i]) return false;
  }
  // Equal only when both end together: a line more on either side differs.
  return linesA.size() == linesB.size();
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
