// The spillway job split.
#include <gtest/gtest.h>

#include <filesystem>

#include "runs/job_split.h"
#include "tests/support/test_files.h"

using namespace quelda;
using namespace quelda::testsupport;
namespace fs = std::filesystem;

namespace {

std::string Rec(const std::string& word, const std::string& rest) {
  std::string w = word;
  w.resize(10, ' ');
  return w + rest;
}

// A spillway job whose header names spillway `n` in column 21 ("" for none).
std::vector<std::string> Job(const std::string& n, const std::string& body) {
  return {Rec("VOSK", "10/06/2022" + n + "         job"), body, "ENDJOB", "ENDRUN"};
}

std::vector<std::string> Deck(const std::vector<std::string>& dam, const std::vector<std::vector<std::string>>& jobs) {
  std::vector<std::string> lines = {Rec("QUELDA", "10/06/2022Title")};
  lines.insert(lines.end(), dam.begin(), dam.end());
  lines.push_back("ENDRUN");
  for (const auto& j : jobs) lines.insert(lines.end(), j.begin(), j.end());
  return lines;
}

TEST(SplitSpillwayJobs, WritesEachJobToTheFileOfItsSpillway) {
  TempDir dir;
  // Earlier job files of a deck that had more spillways.
  dir.write("X.AS2", "old");
  dir.write("X.AS3", "old");
  const auto job1 = Job("3", "first job");
  const auto job2 = Job("", "second job");
  const auto deck = dir.write("X.QLC", joinCrLf(Deck({}, {job1, job2})));
  const SpillwaySplit s = SplitSpillwayJobs(deck);
  EXPECT_TRUE(s.complete);
  // The header's column 21 wins; a header without a number takes the job's place.
  EXPECT_EQ(readFile(dir.path / "X.AS3"), joinCrLf(job1));
  EXPECT_EQ(readFile(dir.path / "X.AS2"), joinCrLf(job2));
  EXPECT_FALSE(fs::exists(dir.path / "X.AS1"));
  EXPECT_EQ(s.jobWritten, (std::array<bool, 3>{false, true, true}));
}

TEST(SplitSpillwayJobs, HeaderWithoutASpillwayNumberUsesTheJobCounter) {
  TempDir dir;
  // Column 21 holds "7": not a spillway number.
  const auto deck = dir.write("X.QLC", joinCrLf(Deck({}, {Job("7", "a"), Job("0", "b")})));
  const SpillwaySplit s = SplitSpillwayJobs(deck);
  EXPECT_TRUE(fs::exists(dir.path / "X.AS1"));
  EXPECT_TRUE(fs::exists(dir.path / "X.AS2"));
  EXPECT_EQ(s.jobWritten, (std::array<bool, 3>{true, true, false}));
}

TEST(SplitSpillwayJobs, FlagsAndLabelsOfTheDamPart) {
  TempDir dir;
  auto surface = [](char n, const std::string& label, char type) {
    std::string l = Rec("ASSURFACE", std::string(1, n) + label);
    l.resize(39, ' ');
    return l + type;
  };
  auto rating = [](char n, const std::string& label, char type) {
    return Rec("ASRATING", std::string(1, n) + label + std::string(1, type));
  };
  const auto deck = dir.write(
      "X.QLC", joinCrLf(Deck({surface('1', "LEFT AUX ", '2'), rating('2', "RATED    ", '2'), surface('3', "INTEGRITY", '1'),
                              // Records of a spillway 4 or shorter than their type column are passed over.
                              surface('4', "NOPE     ", '2'), Rec("ASRATING", "1SHORT")},
                             {})));
  const SpillwaySplit s = SplitSpillwayJobs(deck);
  EXPECT_EQ(s.inDamRun, (std::array<bool, 3>{true, true, false}));
  EXPECT_EQ(s.ratingGiven, (std::array<bool, 3>{false, true, false}));
  EXPECT_EQ(s.labels, (std::array<std::string, 3>{"LEFT AUX ", "RATED    ", "INTEGRITY"}));
  EXPECT_EQ(s.jobWritten, (std::array<bool, 3>{false, false, false}));
  for (int n = 1; n <= 3; ++n) EXPECT_FALSE(fs::exists(SpillwayJobPath(deck, n)));
}

TEST(SplitSpillwayJobs, StopsAtLinesAfterTheThirdJobAndAtAnUnreadableDeck) {
  TempDir dir;
  auto lines = Deck({}, {Job("1", "a"), Job("2", "b"), Job("3", "c")});
  lines.push_back("");
  const auto blankAfter = dir.write("B.QLC", joinCrLf(lines));
  EXPECT_TRUE(SplitSpillwayJobs(blankAfter).complete);
  lines.push_back("stray");
  const auto deck = dir.write("X.QLC", joinCrLf(lines));
  const SpillwaySplit s = SplitSpillwayJobs(deck);
  EXPECT_FALSE(s.complete);
  EXPECT_TRUE(fs::exists(dir.path / "X.AS3"));

  EXPECT_FALSE(SplitSpillwayJobs(dir.path / "missing.QLC").complete);
  EXPECT_TRUE(SplitSpillwayJobs({}).complete);
}

TEST(SplitSpillwayJobs, JobFileNamesDropExactlyTheLastThreeCharacters) {
  EXPECT_EQ(SpillwayJobPath("P/X.QLC", 1), fs::path("P/X.AS1"));
  EXPECT_EQ(SpillwayJobPath("P/X.qlc", 3), fs::path("P/X.AS3"));
}

}  // namespace

namespace {

TEST(SetJobLinks, PointsTheJobLinksAtTheReportAndLeavesTheRestAlone) {
  TempDir dir;
  const std::string link = Rec("QUELDA", "1         ") + "/elsewhere/X.OUT";
  auto job = Job("1", "body");
  job.insert(job.end() - 2, link);
  const auto deckLines = Deck({Rec("HYD", "100-YR")}, {job});
  const auto deck = dir.write("X.QLC", joinCrLf(deckLines));
  dir.write("X.AS1", joinCrLf(job));
  ASSERT_TRUE(SetJobLinks(deck, "/here/X.OUT"));
  auto expectedJob = job;
  *(expectedJob.end() - 3) = Rec("QUELDA", "1         ") + "/here/X.OUT";
  EXPECT_EQ(readLines(dir.path / "X.AS1"), expectedJob);
  const auto relinked = readLines(deck);
  // The deck's own first record (also QUELDA) stays.
  EXPECT_EQ(relinked[0], deckLines[0]);
  EXPECT_EQ(relinked[relinked.size() - 3], Rec("QUELDA", "1         ") + "/here/X.OUT");
  EXPECT_EQ(relinked.size(), deckLines.size());
  EXPECT_FALSE(fs::exists(dir.path / "X.AS2"));
}

}  // namespace
