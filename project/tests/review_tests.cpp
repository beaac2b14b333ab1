// Second look at the deck and job-text layouts: cases where a reading of the
// record tables by the writer's own author would have passed its own tests.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "project/deck.h"
#include "project/fields.h"
#include "project/jobtext.h"
#include "project/project.h"

namespace fs = std::filesystem;
using namespace quelda;

namespace {

std::string Slurp(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

struct ScratchDir {
  fs::path path;
  ScratchDir() {
    static int counter = 0;
    path = fs::temp_directory_path() /
           ("quelda-review-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    fs::remove_all(path);
    fs::create_directories(path);
  }
  ~ScratchDir() {
    std::error_code ec;
    fs::remove_all(path, ec);
  }
  std::string File(const std::string& name) const { return (path / name).string(); }
};

// A project as the New command leaves it: start-up values, and the
// single-stage circular inlet chosen.
Project NewProject() {
  Project p;
  InitializeDataModel(p, fs::path(QUELDA_TEST_DATA) / "no-install");
  p.inputs.SelectOption("frmPSType.optSingleCir");
  return p;
}

// The deck's lines (without their CR LF).
std::vector<std::string> DeckLines(const std::string& deck) {
  std::vector<std::string> out;
  for (auto& l : SplitLines(deck)) out.push_back(l);
  return out;
}

std::string SaveTo(Project& p, const std::string& path) {
  std::string message;
  EXPECT_TRUE(WriteInputRecords(p, path, path, {}, &message)) << message;
  EXPECT_TRUE(WriteInputFile(p, path, &message)) << message;
  return Slurp(path);
}

// The lines of a deck or job text but its MODIFIED records (their time
// stamp follows the dam report, which every real save renews).
std::vector<std::string> WithoutModified(const std::string& text) {
  std::vector<std::string> out;
  for (auto& l : SplitLines(text))
    if (l.rfind("MODIFIED", 0) != 0) out.push_back(l);
  return out;
}

std::string El(const std::string& control, int i) { return control + "(" + std::to_string(i) + ")"; }

}  // namespace

// ------------------------------------------------------------ comments

// Comments cut into records read back one record a line; a deck with a
// wrapped or a 60-character comment line must then save unchanged (else the
// unsaved-change check reports a change right after the deck was opened).
TEST(DeckReviewComments, WrappedAndSixtyCharacterLinesSaveUnchangedAfterOpening) {
  const std::string sixty(60, 'x');
  const std::string words = "aaaa bbbb cccc dddd eeee ffff gggg hhhh iiii jjjj kkkk lllmm";  // 60
  ASSERT_EQ(words.size(), 60u);
  const struct {
    std::string comments;
    std::vector<std::string> records;
  } cases[] = {
      {sixty + "\nnext", {"*         " + sixty, "*         next"}},
      {words + "\nnext", {"*         " + words, "*         next"}},
      {sixty + "0123456789\nnext", {"*         " + sixty, "*         0123456789", "*         next"}},
      {words + " nn\nnext",
       {"*         " + words.substr(0, 55), "*         lllmm nn", "*         next"}},
      {std::string(59, 'y') + "\nnext", {"*         " + std::string(59, 'y'), "*         next"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.comments);
    ScratchDir dir;
    Project p = NewProject();
    p.inputs.SetText("frmProjectInformation.txtComments", c.comments);
    const std::string first = SaveTo(p, dir.File("C.QLC"));
    const auto lines = DeckLines(first);
    ASSERT_GE(lines.size(), 2 + c.records.size());
    std::vector<std::string> records(lines.begin() + 2, lines.begin() + 2 + c.records.size());
    EXPECT_EQ(records, c.records);
    EXPECT_EQ(lines[2 + c.records.size()].rfind("HCMODEL", 0), 0u);

    Project q = NewProject();
    ReadInputFile(q, dir.File("C.QLC"));
    EXPECT_EQ(SaveTo(q, dir.File("D.QLC")), first);
    q.currentInputFile = dir.File("C.QLC");
    EXPECT_TRUE(MatchesSavedDeck(q));
  }
}

// ------------------------------------------------------------ sampling header

// The distribution editor takes seeds of up to seven digits and any number of
// instances: a job text carrying them must read back, not stop the open.
TEST(JobTextReviewSampling, LargeSeedsAndInstanceCountsReadBack) {
  const struct {
    const char* header;
    const char* instances;
    const char* seed;
    int latin, pairing;
  } cases[] = {
      {"LHS       40000     1234567   1         0", "40000", "1234567", -1, 0},
      {"LHS       100       9999999   99999     70000", "100", "9999999", -1, -1},
      {"LHS       5         32768     0         0", "5", "32768", 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.header);
    Project p = NewProject();
    p.hydrographDistributions[1].kind = 1;
    const std::string job = std::string("VOSK      10/06/20221         A\r\n") + c.header +
                            "\r\n1         1         1                   5000      500\r\n"
                            "ENDTABLE  \r\nENDJOB\r\nENDRUN\r\n";
    ASSERT_NO_THROW(ParseSpillwayJobText(p, job, 0));
    EXPECT_EQ(p.sampleInstances, c.instances);
    EXPECT_EQ(p.sampleSeed, c.seed);
    EXPECT_EQ(p.useLatinHypercube, c.latin);
    EXPECT_EQ(p.restrictedPairing, c.pairing);
    EXPECT_EQ(p.hydrographDistributions[1].kind, 1);
  }
}

TEST(JobTextReviewSampling, ADeckWithASevenDigitSeedOpensAndSavesUnchanged) {
  ScratchDir dir;
  Project p = NewProject();
  p.inputs.SetComboIndex("frmAuxSpillways.cmbAuxSpillways", 1);
  p.inputs.SelectOption(El("frmAuxSpillways.optStability", 0));
  p.inputs.SelectOption(El("frmAuxSpillways.optRating", 0));
  p.inputs.SetText(El("frmAuxSpillways.txtsway", 0), "EAST");
  p.sampleSeed = "7654321";
  p.sampleInstances = "50000";
  p.hydrographDistributions[2].kind = 10;
  p.hydrographDistributions[2].parameter1 = "10";
  p.hydrographDistributions[2].parameter2 = "20";
  const std::string deck = SaveTo(p, dir.File("S.QLC"));
  ASSERT_NE(deck.find("LHS       50000     7654321   1         1         \r\n"), std::string::npos);

  Project q = NewProject();
  ASSERT_NO_THROW(ReadInputFile(q, dir.File("S.QLC")));
  EXPECT_EQ(q.sampleSeed, "7654321");
  EXPECT_EQ(q.sampleInstances, "50000");
  EXPECT_EQ(WithoutModified(SaveTo(q, dir.File("S.QLC"))), WithoutModified(deck));
}
