// The run index SUMMARY.IDE: item reading, run-name checks, loading the
// runs' summary files, saving and loading again.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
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

// The program writes both field lists, whatever they hold: an index
// without them is cut short, refused with its line, and none of it is taken.
TEST_F(RunIndexTest, ShortIndexesAreRefusedAndKeepEarlierCounts) {
  project_.summarySelectedCount[0] = 7;
  project_.summarySelectedCount[1] = 6;
  project_.summarySelectedFields(0, 0) = 9;
  project_.summaryRunNames = {"OLD"};
  project_.summaryRunCount = 1;

  auto r = LoadText("");
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(SummaryIndexFailureText(r), (temp_ / "SUMMARY.IDE").string() + " line 1: the index is empty");
  EXPECT_EQ(project_.summaryRunCount, 0);
  EXPECT_TRUE(project_.summaryRunNames.empty());
  EXPECT_EQ(project_.summarySelectedCount[0], 7);
  EXPECT_EQ(project_.summarySelectedCount[1], 6);
  EXPECT_EQ(project_.summarySelectedFields(0, 0), 0);

  r = LoadText("2\r\n3\r\n4\r\n");
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(SummaryIndexFailureText(r),
            (temp_ / "SUMMARY.IDE").string() + " line 3: the index ends before the field count of list 1");
  EXPECT_EQ(project_.summarySelectedCount[0], 7);
  EXPECT_EQ(project_.summarySelectedCount[1], 6);
  EXPECT_EQ(project_.summaryRunCount, 0);
}

// A damaged index is refused, naming its line, and none of it is taken:
// the damaged forms of a table, then the fixture index of three runs cut at
// every byte and with every line left out. Only a cut at the end of a run
// name's line, or a run name's line left out, gives an index of fewer runs
// that cannot be told from a whole one.
TEST_F(RunIndexTest, ADamagedIndexIsRefusedWithItsLine) {
  const std::string whole = readFile(kFixtures / "three" / "SUMMARY.IDE");
  const std::string indexPath = (temp_ / "SUMMARY.IDE").string();
  const auto refusedAt = [&](const std::string& text, const std::string& said) {
    SCOPED_TRACE(said);
    project_.summaryRunNames = {"OLD"};
    project_.summaryRunCount = 1;
    const auto r = LoadText(text);
    ASSERT_FALSE(r.ok);
    EXPECT_EQ(SummaryIndexFailureText(r), indexPath + " " + said);
    EXPECT_TRUE(project_.summaryRunNames.empty());
    EXPECT_EQ(project_.summaryRunCount, 0);
  };
  struct Form {
    const char* what;
    std::string text;
    std::string said;
  };
  const Form forms[] = {
      {"a NUL byte", std::string("1\r\n4\r\n0\r\n\"A\0\"\r\n", 13), "line 4: byte \\x00 is not text"},
      {"binary data", std::string("\x7f" "ELF\x02\x01\x1b[2J\x00\x00", 11), "line 1: byte \\x7F is not text"},
      {"an escape in a run name", "0\r\n0\r\n\"A\x1b[2J\"\r\n", "line 3: byte \\x1B is not text"},
      {"the last line without its end", "0\r\n0\r\n\"A\"", "line 3: the line is cut short: it has no line end"},
      {"the last CR without its LF", "0\r\n0\r\n\"A\"\r", "line 3: the line end is cut short: CR without its LF"},
      {"a field list cut short", "3\r\n0\r\n1\r\n", "line 3: the index ends before field number 3 of 3 of list 0"},
      {"list 1 cut short", "0\r\n2\r\n7\r\n", "line 3: the index ends before field number 2 of 2 of list 1"},
      {"a run name without quotes", "0\r\n0\r\n\"A\"\r\nB\r\n", "line 4: run name \"B\" is not in double quotes"},
      {"a run name without its closing quote", "0\r\n0\r\n\"A\r\n\"B\"\r\n",
       "line 3: run name \"A\" has no closing quote on its line"},
      {"a field count line missing", "1\r\n0\r\n\"A\"\r\n", "line 3: field count \"A\" of list 1 is not 0 to 50"},
  };
  for (const Form& f : forms) {
    SCOPED_TRACE(f.what);
    refusedAt(f.text, f.said);
  }

  // The fixture loads whole.
  const auto r = LoadText(whole);
  ASSERT_TRUE(r.ok) << r.error;
  ASSERT_EQ(project_.summaryRunNames, (std::vector<std::string>{"EXAMPLE", "DAMB", "DAMC"}));
  const std::size_t firstName = whole.find('"');
  const std::vector<std::string> lines = [&] {
    std::vector<std::string> all;
    for (std::size_t from = 0, end; (end = whole.find("\r\n", from)) != std::string::npos; from = end + 2)
      all.push_back(whole.substr(from, end - from + 2));
    return all;
  }();
  // The names of the whole lines of `text` at and after the first name.
  const auto namesOf = [&](const std::string& text) {
    std::vector<std::string> names;
    for (std::size_t at = firstName; at < text.size(); at = text.find("\r\n", at) + 2)
      names.push_back(text.substr(at + 1, text.find('"', at + 1) - at - 1));
    return names;
  };
  for (std::size_t cut = 0; cut < whole.size(); ++cut) {
    SCOPED_TRACE("cut at byte " + std::to_string(cut));
    const std::string text = whole.substr(0, cut);
    project_.summaryRunNames = {"OLD"};
    const auto loaded = LoadText(text);
    if (cut >= firstName && text.ends_with("\r\n")) {
      ASSERT_TRUE(loaded.ok) << loaded.error;
      EXPECT_EQ(project_.summaryRunNames, namesOf(text));
      continue;
    }
    ASSERT_FALSE(loaded.ok);
    const int textLines = static_cast<int>(std::count(text.begin(), text.end(), '\n')) + 1;
    EXPECT_GE(loaded.line, 1);
    EXPECT_LE(loaded.line, textLines);
    EXPECT_TRUE(project_.summaryRunNames.empty());
  }
  for (std::size_t left = 0; left < lines.size(); ++left) {
    SCOPED_TRACE("line " + std::to_string(left + 1) + " left out");
    std::string text;
    for (std::size_t k = 0; k < lines.size(); ++k)
      if (k != left) text += lines[k];
    const auto loaded = LoadText(text);
    if (lines[left].front() == '"') {
      ASSERT_TRUE(loaded.ok) << loaded.error;
      EXPECT_EQ(project_.summaryRunNames.size(), 2u);
    } else {
      EXPECT_FALSE(loaded.ok);
      EXPECT_GE(loaded.line, 1);
      EXPECT_TRUE(project_.summaryRunNames.empty());
    }
  }
}

// A change of the run index on a damaged index changes nothing: neither
// the file nor the run summaries, and the reason names the index and line.
TEST_F(RunIndexTest, AnUpdateOfADamagedIndexChangesNothing) {
  const std::string damaged = readFile(kFixtures / "three" / "SUMMARY.IDE").substr(0, 330);
  writeFile(temp_ / "SUMMARY.IDE", damaged);
  project_.projectFolder = temp_.string();
  project_.summaryRunNames = {"HELD"};
  project_.summaryRunCount = 1;
  bool changed = false;
  std::string message;
  EXPECT_FALSE(UpdateSummaryIndex(project_, [&](Project&) { return changed = true; }, &message));
  EXPECT_FALSE(changed);
  EXPECT_EQ(message, std::string(kUnableToLoadSummary) + ": " + (temp_ / "SUMMARY.IDE").string() +
                         " line 85: the line is cut short: it has no line end");
  EXPECT_EQ(readFile(temp_ / "SUMMARY.IDE"), damaged);
  EXPECT_EQ(project_.summaryRunNames, (std::vector<std::string>{"HELD"}));
  EXPECT_EQ(project_.summaryRunCount, 1);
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
