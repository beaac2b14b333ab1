// The spillway job split.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>

#include "common/linked_job.h"
#include "project/fields.h"
#include "runs/job_split.h"
#include "runs/spillway_job.h"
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

// --relink, the run and the open read one link record: each spelling the
// spillway engine's word rule knows as QUELDA (blanks squeezed out of
// columns 1-10), at any length, is relinked by --relink and by the run
// alike, and read as a link of spillway 1; another word is left alone by
// all three.
TEST(SetJobLinks, RelinkTheRunAndTheOpenFindTheSameLinkRecords) {
  struct Case {
    std::string written;
    bool link;
  };
  const Case cases[] = {
      {"QUELDA    1         OTHER.OUT", true},
      {"QUEL DA   1         OTHER.OUT", true},
      {"  QUELDA  1         OTHER.OUT", true},
      {"Q U E L D 1         OTHER.OUT", false},  // the squeezed word is QUELD1
      {"QUELDA    1         ", true},             // exactly 20 characters
      {"QUELDA    1", true},
      {"QUELDAS   1         OTHER.OUT", false},
      {"quelda    1         OTHER.OUT", false},
  };
  TempDir dir;
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE("\"" + c.written + "\"");
    auto job = Job("1", "body");
    job.insert(job.end() - 2, c.written);
    const std::string name = "D" + std::to_string(++n);
    const auto deck = dir.write(name + ".QLC", joinCrLf(Deck({Rec("HYD", "100-YR")}, {job})));
    ASSERT_TRUE(SetJobLinks(deck, name + ".OUT"));
    const std::string want =
        c.link ? PadField(c.written.substr(0, 10)) + "1         " + name + ".OUT" : c.written;
    const auto relinked = readLines(deck);
    EXPECT_EQ(relinked[relinked.size() - 3], want);
    const auto run = LinkedToReport(job, name + ".OUT");
    EXPECT_EQ(run[run.size() - 3], want);
    const JobLink read = ReadJobLink(job);
    EXPECT_EQ(read.present, c.link);
    if (c.link) {
      EXPECT_EQ(read.spillway, 1);
    }
  }
}

}  // namespace

namespace {

std::vector<fs::path> FixtureDecks() {
  std::vector<fs::path> decks;
  const fs::path source = QUELDA_SOURCE_DIR;
  for (const fs::path& root : {source / "tests" / "data", source / "examples"})
    for (const auto& e : fs::recursive_directory_iterator(root)) {
      std::string ext = e.path().extension().string();
      for (char& c : ext) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
      if (e.is_regular_file() && ext == ".QLC") decks.push_back(e.path());
    }
  std::sort(decks.begin(), decks.end());
  return decks;
}

// What a split leaves: its findings and the job files' bytes.
struct SplitOutcome {
  SpillwaySplit split;
  std::array<std::string, 3> jobs;
};
SplitOutcome SplitOf(const fs::path& deck) {
  SplitOutcome o{SplitSpillwayJobs(deck), {}};
  for (int n = 1; n <= 3; ++n)
    if (fs::exists(SpillwayJobPath(deck, n))) o.jobs[static_cast<std::size_t>(n - 1)] = readFile(SpillwayJobPath(deck, n));
  return o;
}

// What editors leave after a deck's last line: no job, whether the deck has
// spillway jobs or none. Every fixture deck splits with the trailer as it
// splits without it.
TEST(SplitSpillwayJobs, WhatAnEditorLeavesAfterTheLastEndrunIsNoJob) {
  const std::pair<const char*, const char*> trailers[] = {
      {"one empty line", "\r\n"},
      {"an empty line ended by LF", "\n"},
      {"three blanks with no line end", "   "},
      {"a Ctrl-Z byte", "\x1A"},
      {"an empty line, then a Ctrl-Z byte", "\r\n\x1A"},
      {"a tab and blanks on a line", " \t  \r\n"},
      {"two empty lines", "\r\n\r\n"},
  };
  const auto decks = FixtureDecks();
  ASSERT_GE(decks.size(), 30u);
  TempDir dir;
  int withJobs = 0;
  for (const fs::path& fixture : decks) {
    std::string text = readFile(fixture);
    if (!text.empty() && text.back() != '\n' && text.back() != '\r') text += "\r\n";
    const fs::path plain = dir.write("PLAIN.QLC", text);
    const SplitOutcome want = SplitOf(plain);
    if (want.split.jobWritten[0] || want.split.jobWritten[1] || want.split.jobWritten[2]) ++withJobs;
    for (const auto& [what, trailer] : trailers) {
      SCOPED_TRACE(fixture.string() + ": " + what);
      const fs::path deck = dir.write("TRAIL.QLC", text + trailer);
      const SplitOutcome got = SplitOf(deck);
      EXPECT_EQ(got.split.complete, want.split.complete);
      EXPECT_EQ(got.split.jobWritten, want.split.jobWritten);
      EXPECT_EQ(got.split.inDamRun, want.split.inDamRun);
      EXPECT_EQ(got.split.labels, want.split.labels);
      EXPECT_EQ(got.jobs, want.jobs);
    }
  }
  EXPECT_GE(withJobs, 5);
}

// Lines that hold no record between two jobs are no job's header either:
// the job begins at its own header, which names its spillway.
TEST(SplitSpillwayJobs, LinesWithoutARecordBeforeAJobsHeaderAreNotItsHeader) {
  TempDir dir;
  const auto job1 = Job("2", "a");
  auto lines = Deck({}, {});
  lines.insert(lines.end(), {"", "   ", "\x1A"});
  lines.insert(lines.end(), job1.begin(), job1.end());
  const auto deck = dir.write("X.QLC", joinCrLf(lines));
  const SpillwaySplit s = SplitSpillwayJobs(deck);
  EXPECT_TRUE(s.complete);
  EXPECT_EQ(s.jobWritten, (std::array<bool, 3>{false, true, false}));
  EXPECT_EQ(readFile(dir.path / "X.AS2"), joinCrLf(job1));
}

}  // namespace
