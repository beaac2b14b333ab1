// The run tool's link rewrite keeps the user's deck and jobs byte for byte
// but for the link records, whatever their line ends.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "project/fields.h"
#include "tests/support/test_files.h"

using namespace quelda;
using namespace quelda::testsupport;
namespace fs = std::filesystem;

namespace {

// The text of `lines` with one kind of line end; `loneCrAt`: the line
// whose first 50 characters end at a CR alone (none when npos).
std::string Written(const std::vector<std::string>& lines, const std::string& end, bool finalEnd,
                    std::size_t loneCrAt = std::string::npos) {
  std::string text;
  for (std::size_t k = 0; k < lines.size(); ++k) {
    text += k == loneCrAt ? lines[k].substr(0, 50) + "\r" + lines[k].substr(50) : lines[k];
    if (finalEnd || k + 1 < lines.size()) text += end;
  }
  return text;
}

// The lines with every link record after the first ENDRUN (or every one, in
// a job file) naming `report`.
std::vector<std::string> Relinked(std::vector<std::string> lines, const std::string& report, bool jobFile) {
  bool inJobs = jobFile;
  for (auto& l : lines) {
    if (inJobs && l.rfind("QUELDA ", 0) == 0) l = l.substr(0, 20) + report;
    if (l.rfind("ENDRUN", 0) == 0) inJobs = true;
  }
  return lines;
}

TEST(RelinkLineEnds, OnlyTheLinkRecordsChangeWhateverTheLineEnds) {
  const fs::path example = fs::path(QUELDA_SOURCE_DIR) / "examples" / "Example";
  const auto deckLines = SplitLines(readFile(example / "EXAMPLE.QLC"));
  const auto jobLines = SplitLines(readFile(example / "EXAMPLE.AS1"));
  // The first hydrograph row long enough for a CR alone inside it.
  std::size_t row = 0;
  while (row < deckLines.size() && !(deckLines[row].size() > 50 && deckLines[row].rfind("          ", 0) == 0)) ++row;
  ASSERT_LT(row, deckLines.size());
  struct Case {
    const char* name;
    std::string end;
    bool finalEnd;
    std::size_t loneCrAt;
  };
  const Case cases[] = {
      {"CR LF", "\r\n", true, std::string::npos},   {"LF", "\n", true, std::string::npos},
      {"CR", "\r", true, std::string::npos},        {"CR CR LF", "\r\r\n", true, std::string::npos},
      {"no final line end", "\r\n", false, std::string::npos}, {"lone CR inside a line", "\r\n", true, row},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    const fs::path project = dir.path / "Example";
    fs::copy(example, project, fs::copy_options::recursive);
    const fs::path deck = project / "EXAMPLE.QLC";
    writeFile(deck, Written(deckLines, c.end, c.finalEnd, c.loneCrAt));
    writeFile(project / "EXAMPLE.AS1", Written(jobLines, c.end, c.finalEnd));
    const std::string tool = QUELDA_BIN_DIR "/../tools/quelda_run";
    const std::string cmd = "\"" + tool + "\" --relink-only \"" + deck.string() + "\"";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    const std::string report = (project / "EXAMPLE.OUT").string();
    EXPECT_EQ(readFile(deck), Written(Relinked(deckLines, report, false), c.end, c.finalEnd, c.loneCrAt));
    EXPECT_EQ(readFile(project / "EXAMPLE.AS1"), Written(Relinked(jobLines, report, true), c.end, c.finalEnd));
  }
}

}  // namespace
