// Which entries a Delete takes, which files the shared deletion removes for
// them, and the export text.
#include <gtest/gtest.h>

#include <algorithm>

#include "runs/housekeeping.h"
#include "summaries/delete_runs.h"
#include "summaries/export_text.h"
#include "tests/support/test_files.h"

namespace quelda {
namespace {

namespace fs = std::filesystem;

// Only the names are given; the rest of each entry stays at its default, so the cases below turn
// on names and list order alone.
std::vector<SummaryEntry> Entries(std::initializer_list<const char*> names) {
  std::vector<SummaryEntry> out;
  for (const char* n : names) out.push_back({n, {}});
  return out;
}

TEST(SummaryDelete, EntriesTakenByADelete) {
  // "XY1_0\a" begins with the same letter as run X but belongs to another run, so choosing "X"
  // must leave it out.
  const auto entries = Entries({"A", "B", "run1", "RUN1", "X", "X1_0\\a", "X1_0\\b", "X2_3\\a", "XY1_0\\a", "C"});
  struct Case {
    const char* chosen;
    std::vector<std::string> names;
  };
  // Expected names stand in list order, not with the chosen one first: "X1_0\b" yields a, then b.
  // An alternative brings its siblings under X1_0, but neither X nor X2_3\a. A name that is not in
  // the list yields nothing.
  const Case cases[] = {
      {"B", {"B"}},
      {"run1", {"run1"}},  // names differing in case are two runs
      {"X", {"X", "X1_0\\a", "X1_0\\b", "X2_3\\a"}},  // the run with its alternatives
      {"X1_0\\b", {"X1_0\\a", "X1_0\\b"}},
      {"Q", {}},
  };
  for (const auto& c : cases) EXPECT_EQ(NamesToDelete(entries, c.chosen), c.names) << c.chosen;
  // Both "A" entries go in one call and "a" stays, so matching is by exact case and does not stop
  // at the first hit.
  auto list = Entries({"A", "a", "A"});
  DiscardEntry(list, "A");
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0].name, "a");
  DiscardEntry(list, "none");
  EXPECT_EQ(list.size(), 2u);
}

class SummaryDeleteFiles : public ::testing::Test {
 protected:
  void Make(std::initializer_list<const char*> files) {
    for (const char* f : files) {
      fs::create_directories((dir_.path / f).parent_path());
      testsupport::writeFile(dir_.path / f, "x\r\n");
    }
  }
  // Directory iteration has no fixed order, hence the sort by character code: '.' comes before
  // '/', and capitals before small letters. Folders are not listed, so a leftover empty one goes
  // unnoticed.
  std::vector<std::string> Left() const {
    std::vector<std::string> out;
    for (const auto& e : fs::recursive_directory_iterator(dir_.path))
      if (e.is_regular_file()) out.push_back(fs::relative(e.path(), dir_.path).generic_string());
    std::sort(out.begin(), out.end());
    return out;
  }
  testsupport::TempDir dir_{"quelda-delete-"};
};

TEST_F(SummaryDeleteFiles, ADamRunKeepsItsDeckAndJobs) {
  // Several names differ only in case and must exist side by side, which takes a case-sensitive
  // file system.
  Make({"X.QLC", "X.qlc", "X.AS1", "x.QLC", "x.OUT", "X.OUT", "X.DIS", "X.HCT", "X.as2", "X.P2C", "X.1.QLC", "X.1.OUT",
        "X.1.DIS", "XY.OUT", "X/X1_0.DIS", "X/X1_0.P2D", "X/X1_0/a.DIS"});
  DeleteRunOutputs(dir_.path.string(), "X");
  // Another deck's files (X.1, XY, x) stay; the run folder keeps its subfolders.
  EXPECT_EQ(Left(), (std::vector<std::string>{"X.1.DIS", "X.1.OUT", "X.1.QLC", "X.AS1", "X.P2C", "X.QLC", "X.as2",
                                              "X.qlc", "X/X1_0/a.DIS", "XY.OUT", "x.OUT", "x.QLC"}));
  // The dot belongs to the run name: X.1.OUT and X.1.DIS go, while X.1.QLC stays.
  DeleteRunOutputs(dir_.path.string(), "X.1");
  EXPECT_EQ(Left(), (std::vector<std::string>{"X.1.QLC", "X.AS1", "X.P2C", "X.QLC", "X.as2", "X.qlc",
                                              "X/X1_0/a.DIS", "XY.OUT", "x.OUT", "x.QLC"}));
}

TEST_F(SummaryDeleteFiles, InstancesAndAlternatives) {
  Make({"X.OUT", "X/X1_0.DIS", "X/X1_0.P2D", "X/X1_0.OUT", "X/X1_1.DIS", "X/X1_0/a.DIS", "X/X1_0/a.P2C",
        "X/X1_0/a.OUT", "X/X1_0/b.DIS"});
  DeleteRunOutputs(dir_.path.string(), "X1_0\\a");
  EXPECT_EQ(Left(), (std::vector<std::string>{"X.OUT", "X/X1_0.DIS", "X/X1_0.OUT", "X/X1_0.P2D", "X/X1_0/a.P2C",
                                              "X/X1_0/b.DIS", "X/X1_1.DIS"}));
  // Deleting the instance also empties its subfolder, including a.P2C, which outlived the deletion
  // of its own alternative above. X1_1 is untouched.
  DeleteRunOutputs(dir_.path.string(), "X1_0");
  EXPECT_EQ(Left(), (std::vector<std::string>{"X.OUT", "X/X1_1.DIS"}));
  // A blank name and "NONE" must remove nothing, so the two files remain.
  DeleteRunOutputs(dir_.path.string(), "  ");
  DeleteRunOutputs(dir_.path.string(), "NONE");
  EXPECT_EQ(Left().size(), 2u);
}

TEST(SummaryExport, TabsBetweenCellsCrLfAfterRows) {
  const std::vector<std::vector<std::string>> cells = {{"", "A", "B"}, {"Peak", "1\t2", "x\r\ny"}, {"Ü", "", ""}};
  // A tab, CR or LF inside a cell each becomes one space, so "x\r\ny" gets two and the row stays
  // whole. Empty cells keep their tabs.
  EXPECT_EQ(ExportText(cells), "\tA\tB\r\nPeak\t1 2\tx  y\r\nÜ\t\t\r\n");
  testsupport::TempDir dir("quelda-export-");
  const std::string file = dir.file("out.txt");
  EXPECT_TRUE(WriteExportFile(file, "a\r\n"));
  EXPECT_EQ(testsupport::readFile(file), "a\r\n");
  // A folder in the way: the write fails and leaves it.
  fs::create_directory(dir.path / "sub");
  EXPECT_FALSE(WriteExportFile(dir.file("sub"), "a\r\n"));
  EXPECT_TRUE(fs::is_directory(dir.path / "sub"));
}

}  // namespace
}  // namespace quelda
