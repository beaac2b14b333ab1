// The run list without widgets: name parts, regrouping, statistics, the
// one-run selection, field values and the listing of spillway instances.
#include <gtest/gtest.h>

#include "summaries/run_list.h"
#include "tests/support/test_files.h"

namespace quelda {
namespace {

// Only the instance listing test reads files from here; the other tests build their entries in
// memory.
const std::filesystem::path kProject = std::filesystem::path(QUELDA_TEST_DATA) / "summaries" / "project";

// Fills all 35 spillway lines, then sets the two sort keys: index 30 is the key of the dam table,
// index 31 that of the auxiliary table. The fill must come first, since the keys are written by
// index. Keys left out are blank and count as not valid.
SummaryEntry Entry(const std::string& name, const std::string& damKey = "", const std::string& auxKey = "") {
  SummaryEntry e;
  e.name = name;
  e.lines.spillway.assign(35, "v");
  e.lines.spillway[30] = damKey;
  e.lines.spillway[31] = auxKey;
  return e;
}

std::vector<std::string> Names(const std::vector<SummaryEntry>& entries) {
  std::vector<std::string> out;
  for (const auto& e : entries) out.push_back(e.name);
  return out;
}

TEST(SummaryNames, PartsOfRunNames) {
  struct Case {
    const char* name;
    const char* base;
    const char* folder;
    int digit;
    bool grouped;
  };
  // In a grouped name the base is the text before the underscore, the digit its last character and
  // the folder the rest: "LAKE3_12\b" gives "LAKE3", 3 and "LAKE". Ungrouped names have an empty
  // base, digit 0 and the whole name as folder.
  const Case cases[] = {
      {"LAKE", "", "LAKE", 0, false},
      {"LAKE1_0", "LAKE1", "LAKE", 1, true},
      {"LAKE3_12\\b", "LAKE3", "LAKE", 3, true},
      {"_X", "", "_X", 0, false},  // a "_" as first character makes no group
      {"", "", "", 0, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(NameBase(c.name), c.base) << c.name;
    EXPECT_EQ(RunFolderOf(c.name), c.folder) << c.name;
    EXPECT_EQ(SpillwayDigitOf(c.name), c.digit) << c.name;
    EXPECT_EQ(HasGroupUnderscore(c.name), c.grouped) << c.name;
  }
  // Only the base before the underscore, here "A1", decides the group; what follows may differ.
  EXPECT_TRUE(SameGroup("A1_0\\a", "A1_0\\b"));
  EXPECT_FALSE(SameGroup("A1_0\\a", "a1_0\\b"));  // case counts
  EXPECT_FALSE(SameGroup("A", "A"));              // dam runs are groups of their own
}

TEST(SummaryStatistics, RegroupingKeepsFirstOccurrenceOrder) {
  struct Case {
    std::vector<std::string> in, out;
  };
  // Later members move up behind the first of their group and keep their relative order, without
  // sorting. In the last case the X2 entries gather at the front as 1, 0, 5, not 0, 1, 5, and "Y"
  // follows them.
  const Case cases[] = {
      {{"A", "A1_0\\a", "B", "A1_0\\b"}, {"A", "A1_0\\a", "A1_0\\b", "B"}},
      {{"A1_0\\a", "B"}, {"A1_0\\a", "B"}},  // two entries are never moved
      {{"A1_0\\a", "B", "a1_0\\b"}, {"A1_0\\a", "B", "a1_0\\b"}},
      {{"X2_1", "Y", "X2_0", "Z1_0", "X2_5", "Z1_1"}, {"X2_1", "X2_0", "X2_5", "Y", "Z1_0", "Z1_1"}},
  };
  for (const auto& c : cases) {
    std::vector<SummaryEntry> entries;
    for (const auto& n : c.in) entries.push_back(Entry(n));
    RegroupEntries(entries);
    EXPECT_EQ(Names(entries), c.out);
  }
}

TEST(SummaryStatistics, MaxMeanAndMinOverValidKeys) {
  struct Case {
    std::vector<std::string> keys;
    int max, mean, min;
  };
  // Results are entry positions, not values. The mean is the entry whose key lies nearest the
  // average: 10, 30, 20 average 20, so entry 2. "N/A" and blank keys are skipped, but other text
  // without a number counts as 0. With "  7.5 ft", "-2" and "x" the average is 5.5 / 3, about
  // 1.83, and "x" at 0 is nearest.
  const Case cases[] = {
      {{"10", "30", "20"}, 1, 2, 0},
      {{"10", "N/A", "20"}, 2, 0, 0},  // mean 15 of the valid keys: a tie keeps the earlier
      {{"5", "5"}, 0, 0, 0},
      {{"N/A", "N/A"}, 0, 0, 0},        // no valid key: the first entry
      {{"", "120", "150"}, 2, 1, 1},    // the blank key is never the minimum
      {{"N/A", "N/A", "100"}, 2, 2, 2}, // nor does "N/A" stand for the mean
      {{"  7.5 ft", "-2", "x"}, 0, 2, 1},
      {{" ", "3", "1", "3"}, 1, 1, 2},
  };
  for (TableKind kind : {TableKind::Dam, TableKind::Aux}) {
    for (const auto& c : cases) {
      std::vector<SummaryEntry> entries;
      for (std::size_t k = 0; k < c.keys.size(); ++k) {
        const std::string name = "R1_" + std::to_string(k);
        // The key of the other table is "0" in every entry. Reading the wrong one would make all
        // entries tie and give position 0, which most cases would expose.
        entries.push_back(kind == TableKind::Dam ? Entry(name, c.keys[k], "0") : Entry(name, "0", c.keys[k]));
      }
      // The search range includes its last position.
      const int last = static_cast<int>(entries.size()) - 1;
      const std::string what = ::testing::PrintToString(c.keys);
      EXPECT_EQ(FindMaxEntry(entries, 0, last, kind), c.max) << what;
      EXPECT_EQ(FindMeanEntry(entries, 0, last, kind), c.mean) << what;
      EXPECT_EQ(FindMinEntry(entries, 0, last, kind), c.min) << what;
    }
  }
}

TEST(SummaryStatistics, RowsPerGroup) {
  // `ComputeStatistics` regroups the vector it is given, so the row indices refer to the new
  // order: "A1_0\b" moves from 3 to 2 and "B" from 2 to 3. Keys 3 and 8 average 5.5, equally far
  // from both, so the mean row takes the earlier entry 1.
  std::vector<SummaryEntry> entries = {Entry("A"), Entry("A1_0\\a", "3"), Entry("B"), Entry("A1_0\\b", "8")};
  const auto rows = ComputeStatistics(entries, TableKind::Dam);
  EXPECT_EQ(Names(entries), (std::vector<std::string>{"A", "A1_0\\a", "A1_0\\b", "B"}));
  const std::vector<StatisticsRow> expected = {
      {0, RowKind::Single}, {2, RowKind::Max}, {1, RowKind::Mean}, {1, RowKind::Min}, {3, RowKind::Single}};
  EXPECT_EQ(rows, expected);
  EXPECT_STREQ(RowKindLabel(RowKind::Single), "Single Instance");
  std::vector<SummaryEntry> none;
  EXPECT_TRUE(ComputeStatistics(none, TableKind::Dam).empty());
  // A group with one member gives a Single row even when its name is that of a spillway instance.
  std::vector<SummaryEntry> one = {Entry("A1_0")};
  EXPECT_EQ(ComputeStatistics(one, TableKind::Aux), (std::vector<StatisticsRow>{{0, RowKind::Single}}));
}

TEST(SummaryStatistics, OneRunSelection) {
  const std::vector<SummaryEntry> entries = {Entry("A"), Entry("A1_0\\a"), Entry("B"), Entry("A1_0\\b"),
                                             Entry("a1_0\\c")};
  // An empty name or a dam run selects all the dam runs, here "A" and "B". An instance selects its
  // whole group, wherever the members stand, and "a1_0\c" stays out because case counts.
  EXPECT_EQ(SelectOneRun(entries, ""), (std::vector<int>{0, 2}));
  EXPECT_EQ(SelectOneRun(entries, "B"), (std::vector<int>{0, 2}));
  EXPECT_EQ(SelectOneRun(entries, "A1_0\\b"), (std::vector<int>{1, 3}));
  EXPECT_TRUE(SelectOneRun(entries, "C1_0").empty());
}

TEST(SummaryStatistics, FieldValuesOfBothLists) {
  SummaryEntry e;
  e.name = "A";
  e.lines.dam = {"d1", "d2"};
  // The second argument picks the list, 0 for dam lines and 1 for spillway lines. A field past the
  // end of existing lines is blank, whereas "N/A" appears only while the spillway lines are empty
  // altogether.
  EXPECT_EQ(FieldValue(e, 0, 1), "d2");
  EXPECT_EQ(FieldValue(e, 0, 5), "");
  EXPECT_EQ(FieldValue(e, 1, 0), "N/A");  // no spillway summary of its own
  e.lines.spillway = {"s1"};
  EXPECT_EQ(FieldValue(e, 1, 0), "s1");
  EXPECT_EQ(FieldValue(e, 1, 3), "");
}

TEST(SummaryInstances, ListedByInstanceNumber) {
  const auto listing = LoadInstances((kProject / "ALPHA").string(), "ALPHA", 1);
  ASSERT_TRUE(listing.ok);
  // Instances are ordered by number, so 10 comes after 2; plain text order would put "ALPHA1_10"
  // before "ALPHA1_2".
  EXPECT_EQ(Names(listing.entries), (std::vector<std::string>{"ALPHA1_0", "ALPHA1_1", "ALPHA1_2", "ALPHA1_10"}));
  // Stops the test here if the count is off, since the checks below index up to entry 3.
  ASSERT_EQ(listing.entries.size(), 4u);
  EXPECT_EQ(listing.entries[0].lines.spillway.size(), 35u);
  EXPECT_EQ(listing.entries[1].lines.spillway.size(), 33u);  // a short file keeps its lines
  EXPECT_EQ(listing.entries[3].lines.spillway.size(), 35u);  // a long one gives 35
  EXPECT_EQ(listing.entries[0].lines.spillway[0], "SP1 i0");
  EXPECT_EQ(KeyOf(listing.entries[3], TableKind::Aux), "30.0");

  EXPECT_TRUE(LoadInstances((kProject / "ALPHA").string(), "ALPHA", 2).entries.empty());
  // The folder exists, but the run name must match the file names in case too.
  EXPECT_TRUE(LoadInstances((kProject / "ALPHA").string(), "alpha", 1).entries.empty());
  // A missing run folder is no failure: `ok` stays true and the listing is empty, so callers
  // cannot tell it from a folder without instances.
  const auto missing = LoadInstances((kProject / "NONE").string(), "NONE", 1);
  EXPECT_TRUE(missing.ok);
  EXPECT_TRUE(missing.entries.empty());
}

}  // namespace
}  // namespace quelda
