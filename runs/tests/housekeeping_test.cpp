// Run summary rows and run output housekeeping.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <string_view>

#include "engines/common/run_outputs.h"
#include "project/project.h"
#include "project/run_index.h"
#include "runs/housekeeping.h"
#include "tests/support/test_files.h"

using namespace quelda;
using namespace quelda::testsupport;
namespace fs = std::filesystem;

namespace {

// Dam line field + 1 of a row ("" past its end).
std::string Field(const Project& p, int field, int row) {
  const auto& dam = p.summaryRows[static_cast<std::size_t>(row)].dam;
  return static_cast<std::size_t>(field) < dam.size() ? dam[static_cast<std::size_t>(field)] : std::string();
}

TEST(AddSummaryRow, EntersTheFileAsTheReloadDoes) {
  TempDir dir;
  Project p;
  p.projectFolder = dir.path.string();
  dir.write("Dam.DIS", joinCrLf({"Title", "12.5, 3", "\"quoted\"", " lead"}));
  dir.write("Dam2.DIS", joinCrLf({"two"}));

  EXPECT_EQ(AddSummaryRow(p, 0, dir.file("Dam.DIS"), "Dam"), 0);
  EXPECT_EQ(AddSummaryRow(p, 0, dir.file("Dam2.DIS"), "Dam2"), 1);
  EXPECT_EQ(p.summaryRunCount, 2);
  // Whole lines, one field each: a comma does not split, nothing is trimmed
  // or unquoted.
  EXPECT_EQ(Field(p, 0, 0), "Title");
  EXPECT_EQ(Field(p, 1, 0), "12.5, 3");
  EXPECT_EQ(Field(p, 2, 0), "\"quoted\"");
  EXPECT_EQ(Field(p, 3, 0), " lead");
  EXPECT_EQ(Field(p, 0, 1), "two");

  // The same row as a reload of the index gives.
  dir.write("SUMMARY.IDE", joinCrLf({"0", "0", "\"Dam\"", "\"Dam2\""}));
  Project reloaded;
  reloaded.projectFolder = dir.path.string();
  ASSERT_TRUE(LoadSummaryIndex(reloaded).ok);
  for (int f = 0; f < 4; ++f) EXPECT_EQ(Field(reloaded, f, 0), Field(p, f, 0)) << "field " << f;
}

TEST(AddSummaryRow, MatchesNamesExactlyAndKeepsFieldsPastTheFile) {
  TempDir dir;
  Project p;
  dir.write("a.DIS", joinCrLf({"1", "2", "3"}));
  dir.write("b.DIS", joinCrLf({"9"}));
  EXPECT_EQ(AddSummaryRow(p, 0, dir.file("a.DIS"), "Dam"), 0);
  // The same name again: the same row, refilled from the front.
  EXPECT_EQ(AddSummaryRow(p, 0, dir.file("b.DIS"), "Dam"), 0);
  EXPECT_EQ(Field(p, 0, 0), "9");
  EXPECT_EQ(Field(p, 1, 0), "2");
  // A name that differs in letter case is another run (its files differ).
  EXPECT_EQ(AddSummaryRow(p, 0, dir.file("b.DIS"), "DAM"), 1);
  EXPECT_EQ(p.summaryRunCount, 2);
}

TEST(AddSummaryRow, SpillwayValuesFromField25AndAMissingFileEntersTheName) {
  TempDir dir;
  Project p;
  std::vector<std::string> lines;
  for (int k = 1; k <= 40; ++k) lines.push_back("v" + std::to_string(k));
  dir.write("X1_0.DIS", joinCrLf(lines));
  const int row = AddSummaryRow(p, kSpillwaySummaryFirstField, dir.file("X1_0.DIS"), "X1_0");
  // The spillway lines go to the run's own list, whole; no dam line is touched.
  EXPECT_EQ(p.summaryRows[static_cast<std::size_t>(row)].spillway, lines);
  EXPECT_TRUE(p.summaryRows[static_cast<std::size_t>(row)].dam.empty());

  EXPECT_EQ(AddSummaryRow(p, 0, dir.file("none.DIS"), "Later"), 1);
  EXPECT_EQ(p.summaryRunNames[1], "Later");
  EXPECT_EQ(Field(p, 0, 1), "");
}

struct OutputsCase {
  std::string runName;
  std::vector<std::string> deleted;
  std::vector<std::string> kept;
};

TEST(DeleteRunOutputs, DeletesExactlyTheRunsFiles) {
  const std::vector<OutputsCase> cases = {
      // Only what runs and checks write goes, in any letter case: the
      // user's own files named after the deck stay.
      {"Dam",
       {"Dam.OUT", "Dam.DIS", "Dam.HCT", "Dam.P2D", "Dam.ERR0", "Dam.out", "Dam.bre", "dam.HCT", "DAM.bri",
        "Dam1.LHI", "dam3.lsp", "Dam2.MSP", "Dam/Dam1_0.P2D", "Dam/Dam1_0.DG1"},
       {"Dam.QLC", "Dam.AS1", "Dam.as3", "Dam.p2c", "Dam.P2C", "Dam/sub/keep.txt", "Damx.OUT", "Dam1.OUT",
        "Dam.1.OUT", "Dam.1.QLC", "Other.OUT", "SUMMARY.IDE", "Dam.OUT.bak", "Dam.qlc2", "Dam.pdf", "Dam.QLC.bak",
        "Dam.QLC~", "Dam.notes.txt", "Dam.summary.txt", "Dam.sof.tmp", "Dam4.LHI", "Dam1.P2D", "Dam12.OUT"}},
      // A name in another letter case is another deck's while that deck is
      // there.
      {"Dam", {"Dam.OUT", "DAM.OUT", "DAM1.LHI"}, {"dam.QLC", "dam.OUT", "dam.BRE", "dam1.LHI"}},
      // A spillway job's run: in the run folder of its deck.
      {"Dam1_0", {"Dam/Dam1_0.OUT", "Dam/Dam1_0.DIS", "Dam/Dam1_0.P2D", "Dam/Dam1_0/a.p2c.OUT"},
       {"Dam.OUT", "Dam1_0.OUT", "Dam/Dam1_0/sub/a.OUT", "Dam/Dam1_0.AS1",
        "Dam/Dam1_1.OUT"}},
      // An alternative: in its job's folder.
      {"Dam1_0/a", {"Dam/Dam1_0/a.OUT", "Dam/Dam1_0/a.DIS"}, {"Dam/Dam1_0/a.p2c", "Dam/Dam1_0/b.OUT"}},
      // A name holding wildcards is only a name.
      {"*", {"*.OUT"}, {"Dam.OUT", "Dam.DIS", "x.DIS"}},
      {"?am", {}, {"Dam.OUT"}},
      // Names that could reach outside the project delete nothing.
      {"../Dam", {}, {"Dam.OUT"}},
      {"", {}, {"Dam.OUT"}},
      {"  ", {}, {"Dam.OUT"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("run name '" + c.runName + "'");
    TempDir dir;
    const fs::path project = dir.path / "project";
    for (const auto* list : {&c.deleted, &c.kept})
      for (const auto& f : *list) {
        fs::create_directories((project / f).parent_path());
        writeFile(project / f, "x");
      }
    writeFile(dir.path / "Dam.OUT", "outside");
    DeleteRunOutputs(project.string(), c.runName);
    for (const auto& f : c.deleted) EXPECT_FALSE(fs::exists(project / f)) << f;
    for (const auto& f : c.kept) EXPECT_TRUE(fs::exists(project / f)) << f;
    EXPECT_TRUE(fs::exists(dir.path / "Dam.OUT"));
  }
}

// Every output of the shared list, whatever its letter case, and nothing
// else of the names a run's files could be confused with.
TEST(DeleteRunOutputs, RemovesEveryOutputOfTheSharedList) {
  std::vector<std::string> outputs{std::string(engine::kRunSummary), std::string(engine::kDerivedDeck)};
  const auto add = [&outputs](const auto& list) {
    for (const std::string_view ext : list) outputs.emplace_back(ext);
  };
  add(engine::kDamEngineOutputs);
  add(engine::kSpillwayEngineOutputs);
  add(engine::kCheckFindings);
  std::vector<std::string> files;
  for (const std::string& ext : outputs) {
    std::string lower = ext;
    for (char& ch : lower) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    for (const std::string& name : {"Dam." + ext, "Dam." + lower, "dAM." + ext}) files.push_back(name);
  }
  for (const std::string_view ext : engine::kSamplerFiles)
    for (int n = 1; n <= 3; ++n) files.push_back("Dam" + std::to_string(n) + "." + std::string(ext));
  TempDir dir;
  for (const std::string& f : files) writeFile(dir.path / f, "x");
  const std::vector<std::string> kept = {"Dam.QLC", "Dam.AS1", "Dam.OUT.bak", "Dam.DIS~", "Dam.pdf"};
  for (const std::string& f : kept) writeFile(dir.path / f, "x");
  DeleteRunOutputs(dir.path.string(), "Dam");
  std::vector<std::string> left;
  for (const auto& e : fs::directory_iterator(dir.path)) left.push_back(e.path().filename().string());
  std::sort(left.begin(), left.end());
  std::vector<std::string> sortedKept = kept;
  std::sort(sortedKept.begin(), sortedKept.end());
  EXPECT_EQ(left, sortedKept);
}

TEST(DeleteFolderTree, RemovesEverythingBelowTheProjectOnly) {
  TempDir dir;
  const fs::path project = dir.path / "p";
  fs::create_directories(project / "run/sub/deeper");
  writeFile(project / "run/.hidden", "h");
  writeFile(project / "run/sub/deeper/ro.txt", "r");
  fs::permissions(project / "run/sub/deeper/ro.txt", fs::perms::owner_read);
  DeleteFolderTree(project.string(), (project / "run").string());
  EXPECT_FALSE(fs::exists(project / "run"));
  EXPECT_TRUE(fs::exists(project));

  fs::create_directories(dir.path / "other");
  for (const fs::path& outside : {project, dir.path / "other", project / "..", project / "x/../../other", fs::path("/")})
    EXPECT_THROW(DeleteFolderTree(project.string(), outside.string()), std::invalid_argument) << outside;
  EXPECT_THROW(DeleteFolderTree("", (dir.path / "other").string()), std::invalid_argument);
  EXPECT_TRUE(fs::exists(dir.path / "other"));
}

TEST(ExtensionOf, IsEverythingAfterTheFirstDot) {
  EXPECT_EQ(ExtensionOf("a.b.c"), "b.c");
  EXPECT_EQ(ExtensionOf("Dam.OUT"), "OUT");
  EXPECT_EQ(ExtensionOf("Dam"), "");
  EXPECT_EQ(ExtensionOf("Dam."), "");
}

}  // namespace
