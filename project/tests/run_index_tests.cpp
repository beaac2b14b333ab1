// The run index SUMMARY.IDE: item reading, run-name checks, loading the
// runs' summary files, saving and loading again.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/test_files.h"
#include "project/project.h"
#include "project/run_index.h"

namespace fs = std::filesystem;
using namespace quelda;

namespace {

using quelda::testsupport::readFile;
using quelda::testsupport::writeFile;

const fs::path kFixtures = fs::path(QUELDA_TEST_DATA) / "runindex";

class RunIndexTest : public ::testing::Test {
 protected:
  void SetUp() override {
    temp_ = fs::temp_directory_path() /
            ("runindex-" + std::to_string(::getpid()) + "-" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(temp_);
    fs::create_directories(temp_);
    project_.summaryFieldCount[0] = 49;
    project_.summaryFieldCount[1] = 34;
  }
  void TearDown() override { fs::remove_all(temp_); }

  // The project folder `temp_` holding an index with `text`.
  SummaryIndexLoadResult LoadText(const std::string& text) {
    writeFile(temp_ / "SUMMARY.IDE", text);
    project_.projectFolder = temp_.string();
    return LoadSummaryIndex(project_);
  }

  fs::path temp_;
  Project project_;
};

}  // namespace

TEST(RunIndexItems, ItemRules) {
  struct Case {
    std::string text;
    std::vector<std::string> items;
  };
  const std::vector<Case> cases = {
      {"", {}},
      {"3\r\n0\r\n", {"3", "0"}},
      {"3\n0\n", {"3", "0"}},
      {"3\r0", {"3", "0"}},
      {"  12  \r\n", {"12"}},
      {"1,2, 3\r\n", {"1", "2", "3"}},
      {"\"LAKE1_0\\a\"\r\n", {"LAKE1_0\\a"}},
      {"\"a, b\"\r\n\"c\"", {"a, b", "c"}},
      {"\"x\" junk,y\r\n", {"x", "y"}},
      {"\r\n5\r\n", {"", "5"}},
      {"\"unclosed\r\n", {"unclosed\r\n"}},
  };
  for (const auto& c : cases) EXPECT_EQ(ReadIndexItems(c.text), c.items) << c.text;
}

TEST(RunIndexNames, WhichNamesAreRuns) {
  struct Case {
    const char* name;
    bool valid;
  };
  const Case cases[] = {
      {"LAKE", true},          {"LAKE1_0", true},      {"LAKE1_12\\a", true},
      {"LAKE1_0/b", true},     {"run.2", true},        {"MY_DAM", true},
      {"", false},             {"../x", false},        {"/etc/x", false},
      {"\\etc\\x", false},     {"..", false},          {".", false},
      {"a..b", false},         {"LAKE1_0\\ab", false}, {"LAKE1_0\\1", false},
      {"LAKE\\a", false},      {"LAKE1_0\\a\\b", false}, {"C:x", false},
      {"LAKE1_0\\", false},    {"sub/LAKE", false},    {"x\"y", false},
      {"..1_0\\a", false},     {"LA\nKE", false},
  };
  for (const auto& c : cases) EXPECT_EQ(IsValidRunName(c.name), c.valid) << c.name;
}

TEST(RunIndexPaths, SummaryFilesOfARun) {
  struct Case {
    const char* name;
    const char* folder;
    const char* own;
    const char* dam;
  };
  const Case cases[] = {
      {"LAKE", "/p/LAKE", "/p/LAKE/LAKE.DIS", "/p/LAKE.DIS"},
      {"LAKE1_0", "/p/LAKE", "/p/LAKE/LAKE1_0.DIS", "/p/LAKE.DIS"},
      {"LAKE1_0\\a", "/p/LAKE", "/p/LAKE/LAKE1_0/a.DIS", "/p/LAKE.DIS"},
      {"A_B2_13", "/p/A_B", "/p/A_B/A_B2_13.DIS", "/p/A_B.DIS"},
      // An underscore that is no sample suffix keeps the whole name.
      {"MY_DAM", "/p/MY_DAM", "/p/MY_DAM/MY_DAM.DIS", "/p/MY_DAM.DIS"},
  };
  for (const auto& c : cases) {
    auto paths = SummaryPathsOf("/p", c.name);
    EXPECT_EQ(paths.folder, c.folder) << c.name;
    EXPECT_EQ(paths.own, c.own) << c.name;
    EXPECT_EQ(paths.dam, c.dam) << c.name;
  }
  EXPECT_EQ(SummaryPathsOf("C:\\p\\", "LAKE").dam, "C:/p/LAKE.DIS");
}

TEST_F(RunIndexTest, LoadsFieldsRunsAndTheirSummaries) {
  project_.projectFolder = (kFixtures / "lake").string();
  project_.summaryFieldChosen(1, 7) = -1;  // a mark left from an earlier project
  auto r = LoadSummaryIndex(project_);
  EXPECT_TRUE(r.ok) << r.error;

  EXPECT_EQ(project_.summarySelectedCount[0], 3);
  EXPECT_EQ(project_.summarySelectedFields(0, 0), 0);
  EXPECT_EQ(project_.summarySelectedFields(0, 1), 1);
  EXPECT_EQ(project_.summarySelectedFields(0, 2), 48);
  EXPECT_EQ(project_.summaryFieldChosen(0, 48), -1);
  EXPECT_EQ(project_.summaryFieldChosen(0, 2), 0);
  EXPECT_EQ(project_.summarySelectedCount[1], 2);
  EXPECT_EQ(project_.summarySelectedFields(1, 0), 5);
  EXPECT_EQ(project_.summarySelectedFields(1, 1), 33);
  EXPECT_EQ(project_.summaryFieldChosen(1, 33), -1);
  EXPECT_EQ(project_.summaryFieldChosen(1, 7), 0);

  // The two names outside the project are left out, each with a note.
  const std::vector<std::string> names = {"LAKE", "LAKE1_0\\a", "LAKE1_1", "GONE"};
  EXPECT_EQ(project_.summaryRunNames, names);
  EXPECT_EQ(project_.summaryRunCount, 4);
  ASSERT_EQ(r.messages.size(), 2u);
  EXPECT_NE(r.messages[0].find("\"../x\""), std::string::npos);
  EXPECT_NE(r.messages[1].find("\"/etc/x\""), std::string::npos);

  const auto& v = project_.summaryRows;
  ASSERT_EQ(v.size(), 4u);
  // Dam run LAKE: its 49 dam lines, no spillway lines of its own.
  ASSERT_EQ(v[0].dam.size(), 49u);
  EXPECT_EQ(v[0].dam[0], "dam1");
  EXPECT_EQ(v[0].dam[10], "N/A");
  EXPECT_EQ(v[0].dam[48], "dam49");
  EXPECT_TRUE(v[0].spillway.empty());
  // Alternative LAKE1_0\a: the dam lines and its own 34 spillway lines, each
  // whole: the dam summary no longer overwrites spillway lines 1-24.
  EXPECT_EQ(v[1].dam, v[0].dam);
  ASSERT_EQ(v[1].spillway.size(), 34u);
  EXPECT_EQ(v[1].spillway[0], "sp1");
  EXPECT_EQ(v[1].spillway[24], "sp25");
  EXPECT_EQ(v[1].spillway[30], "sp31");  // the key of the dam table's statistics
  EXPECT_EQ(v[1].spillway[33], "sp34");
  // Sample LAKE1_1 (LF line ends).
  ASSERT_EQ(v[2].spillway.size(), 34u);
  EXPECT_EQ(v[2].spillway[24], "s1v25");
  EXPECT_EQ(v[2].spillway[33], "s1v34");
  // GONE: no summary file at all.
  EXPECT_TRUE(v[3].dam.empty());
  EXPECT_TRUE(v[3].spillway.empty());
}

TEST_F(RunIndexTest, SaveThenLoadGivesTheSameIndex) {
  project_.projectFolder = temp_.string();
  project_.summarySelectedCount[0] = 3;
  project_.summarySelectedFields(0, 0) = 4;
  project_.summarySelectedFields(0, 1) = 0;
  project_.summarySelectedFields(0, 2) = 49;
  project_.summarySelectedCount[1] = 1;
  project_.summarySelectedFields(1, 0) = 12;
  project_.summaryRunNames = {"LAKE", "LAKE2_0", "LAKE2_0\\b", "POND, EAST"};
  project_.summaryRunCount = 4;
  project_.summaryOrder = "1";

  std::string message;
  ASSERT_TRUE(SaveSummaryIndex(project_, SummaryIndexPath(project_), &message)) << message;
  EXPECT_EQ(readFile(temp_ / "SUMMARY.IDE"),
            "3\r\n4\r\n0\r\n49\r\n1\r\n12\r\n\"LAKE\"\r\n\"LAKE2_0\"\r\n\"LAKE2_0\\b\"\r\n"
            "\"POND, EAST\"\r\n");
  // Only the index remains in the folder: no temporary file is left.
  EXPECT_EQ(std::distance(fs::directory_iterator(temp_), fs::directory_iterator{}), 1);

  Project loaded;
  loaded.projectFolder = temp_.string();
  loaded.summaryFieldCount[0] = 49;
  loaded.summaryOrder = "1";
  StoreSummaryOrderSetting("1");
  auto r = LoadSummaryIndex(loaded);
  ASSERT_TRUE(r.ok) << r.error;
  EXPECT_TRUE(r.messages.empty());
  EXPECT_EQ(loaded.summarySelectedCount, project_.summarySelectedCount);
  for (int list = 0; list <= 1; ++list)
    for (int i = 0; i < project_.summarySelectedCount[list]; ++i)
      EXPECT_EQ(loaded.summarySelectedFields(list, i), project_.summarySelectedFields(list, i));
  EXPECT_EQ(loaded.summaryRunNames, project_.summaryRunNames);
  EXPECT_EQ(loaded.summaryRunCount, 4);
  EXPECT_EQ(loaded.summaryOrder, "1");
}

TEST_F(RunIndexTest, SummaryOrderComesFromTheSettings) {
  project_.summaryOrder = "1";
  project_.projectFolder = temp_.string();
  ASSERT_TRUE(SaveSummaryIndex(project_, SummaryIndexPath(project_)));
  EXPECT_EQ(LoadSummaryOrderSetting(), "1");
  StoreSummaryOrderSetting("2");
  project_.summaryOrder = "1";
  ASSERT_TRUE(LoadSummaryIndex(project_).ok);
  EXPECT_EQ(project_.summaryOrder, "2");
}

TEST_F(RunIndexTest, ShortIndexesKeepEarlierCounts) {
  project_.summarySelectedCount[0] = 7;
  project_.summarySelectedCount[1] = 6;
  project_.summarySelectedFields(0, 0) = 9;
  project_.summaryRunNames = {"OLD"};
  project_.summaryRunCount = 1;

  // Empty index: no run, the counts keep their values, the fields are emptied.
  auto r = LoadText("");
  EXPECT_TRUE(r.ok);
  EXPECT_EQ(project_.summaryRunCount, 0);
  EXPECT_TRUE(project_.summaryRunNames.empty());
  EXPECT_EQ(project_.summarySelectedCount[0], 7);
  EXPECT_EQ(project_.summarySelectedCount[1], 6);
  EXPECT_EQ(project_.summarySelectedFields(0, 0), 0);

  // An index ending after the list-0 numbers: list 1 keeps its count, no run.
  r = LoadText("2\r\n3\r\n4\r\n");
  EXPECT_TRUE(r.ok);
  EXPECT_EQ(project_.summarySelectedCount[0], 2);
  EXPECT_EQ(project_.summarySelectedFields(0, 1), 4);
  EXPECT_EQ(project_.summarySelectedCount[1], 6);
  EXPECT_EQ(project_.summaryRunCount, 0);
}

TEST_F(RunIndexTest, BadIndexesFailWithTheRunCountMatchingTheRuns) {
  const char* bad[] = {
      "1\r\n50\r\n0\r\n\"LAKE\"\r\n",   // field number outside 0-49
      "1\r\n-1\r\n0\r\n\"LAKE\"\r\n",   // negative field number
      "51\r\n",                          // more than 50 fields in a list
      "1\r\n0\r\n1\r\nabc\r\n\"LAKE\"\r\n",  // field number not a number
      "x\r\n",
  };
  for (const char* text : bad) {
    project_.summaryRunNames = {"OLD1", "OLD2"};
    project_.summaryRunCount = 2;
    auto r = LoadText(text);
    EXPECT_FALSE(r.ok) << text;
    EXPECT_FALSE(r.error.empty());
    EXPECT_EQ(project_.summaryRunCount, static_cast<int>(project_.summaryRunNames.size())) << text;
    EXPECT_EQ(project_.summaryRunCount, 0) << text;
  }
  // No project open.
  project_.projectFolder.clear();
  EXPECT_FALSE(LoadSummaryIndex(project_).ok);
}

// A project folder without an index has never run: it loads, with no runs
// and the fields a new project shows, whatever the project held before.
TEST_F(RunIndexTest, AFolderWithoutAnIndexLoadsAsAProjectWithoutRuns) {
  ASSERT_TRUE(LoadText("1\r\n5\r\n0\r\n\"OLD\"\r\n").ok);
  fs::remove(temp_ / "SUMMARY.IDE");
  const auto r = LoadSummaryIndex(project_);
  EXPECT_TRUE(r.ok) << r.error;
  EXPECT_TRUE(r.messages.empty());
  EXPECT_EQ(project_.summaryRunCount, 0);
  EXPECT_TRUE(project_.summaryRunNames.empty());
  EXPECT_TRUE(project_.summaryRows.empty());
  std::vector<int> fields[2];
  DefaultSummaryFields(49, 34, fields);
  for (int list = 0; list <= 1; ++list) {
    ASSERT_EQ(project_.summarySelectedCount[list], static_cast<int>(fields[list].size())) << list;
    for (std::size_t i = 0; i < fields[list].size(); ++i)
      EXPECT_EQ(project_.summarySelectedFields(list, static_cast<int>(i)), fields[list][i]) << list << " " << i;
  }
  // A folder that is not there is no project that never ran.
  project_.projectFolder = (temp_ / "gone").string();
  EXPECT_FALSE(LoadSummaryIndex(project_).ok);
}

TEST_F(RunIndexTest, AnIndexWithMoreRunsThanTheTableHoldsKeepsTheCountEqualToTheRuns) {
  // The run table counts in 16 bits: the run past 32767 fails the load, and
  // the count must still name exactly the runs that were stored.
  std::string text = "0\r\n0\r\n";
  for (int k = 0; k < 32768; ++k) text += "\"R\"\r\n";
  auto r = LoadText(text);
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(project_.summaryRunCount, 32767);
  EXPECT_EQ(static_cast<std::size_t>(project_.summaryRunCount), project_.summaryRunNames.size());
  EXPECT_EQ(project_.summaryRows.size(), project_.summaryRunNames.size());
}

TEST_F(RunIndexTest, IndexAndSummaryNamesInAnyLetterCase) {
  // A project copied from a system that ignores letter case.
  writeFile(temp_ / "summary.ide", "0\r\n0\r\n\"LAKE\"\r\n");
  writeFile(temp_ / "lake.dis", "v1\r\nv2\r\n");
  project_.projectFolder = temp_.string();
  auto r = LoadSummaryIndex(project_);
  ASSERT_TRUE(r.ok) << r.error;
  ASSERT_EQ(project_.summaryRunCount, 1);
  ASSERT_EQ(project_.summaryRows[0].dam.size(), 2u);
  EXPECT_EQ(project_.summaryRows[0].dam[1], "v2");
}

TEST_F(RunIndexTest, AFailedSaveReportsItAndLeavesNoFile) {
  project_.projectFolder = temp_.string();
  project_.summaryRunNames = {"LAKE"};
  project_.summaryRunCount = 1;
  // The target is a folder: the rename over it fails.
  fs::create_directories(temp_ / "blocked" / "SUMMARY.IDE" / "inside");
  std::string message;
  EXPECT_FALSE(SaveSummaryIndex(project_, (temp_ / "blocked" / "SUMMARY.IDE").string(), &message));
  EXPECT_FALSE(message.empty());
  EXPECT_EQ(std::distance(fs::directory_iterator(temp_ / "blocked"), fs::directory_iterator{}), 1);
  // A folder that does not exist: nothing is written.
  EXPECT_FALSE(SaveSummaryIndex(project_, (temp_ / "missing" / "SUMMARY.IDE").string()));
  EXPECT_FALSE(fs::exists(temp_ / "missing"));
}

TEST_F(RunIndexTest, NamesThatCannotBeWrittenAreLeftOut) {
  project_.projectFolder = temp_.string();
  project_.summaryRunNames = {"A", "B\"C", "D"};
  project_.summaryRunCount = 3;
  project_.summarySelectedCount[0] = 0;
  project_.summarySelectedCount[1] = 0;
  ASSERT_TRUE(SaveSummaryIndex(project_, SummaryIndexPath(project_)));
  EXPECT_EQ(readFile(temp_ / "SUMMARY.IDE"), "0\r\n0\r\n\"A\"\r\n\"D\"\r\n");
}
