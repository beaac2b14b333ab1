// The listing trim and summary blanking an older job family's header asks
// for, and the listing cut of a spillway the dam run analyses.
#include <gtest/gtest.h>

#include <filesystem>

#include "runs/older_jobs.h"
#include "runs/spillway_job.h"
#include "runs/stability_listing.h"
#include "runs/text_lines.h"
#include "tests/support/test_files.h"

using namespace quelda;
using namespace quelda::testsupport;
namespace fs = std::filesystem;

namespace {

std::vector<std::string> Numbered(int count, const std::string& prefix = "v") {
  std::vector<std::string> lines;
  for (int k = 1; k <= count; ++k) lines.push_back(prefix + std::to_string(k));
  return lines;
}

// A listing of the older spillway program with every marker the trim looks
// for; `structure` puts the structure line into the input echo.
std::vector<std::string> OlderListing(bool structure, const std::string& extra = "") {
  // The three two-line warnings stand on both sides of a line that must survive, so a trim that
  // cut one block from the first warning to the last would fail. The sections after them pair an
  // opening marker with a closing one, with text between them that has to go.
  std::vector<std::string> l = {
      "1MARLO....JOB  title",
      " 80-80 LIST OF INPUT DATA",
      "HEADER    ...",
  };
  // The position matters: the line has to fall between the input data heading and ENDJOB to count
  // as part of the echo.
  if (structure) l.push_back("STRUCTURE FALSE     ZERO");
  l.insert(l.end(), {
                        "ENDJOB",
                        " ***** WARNING - A STRUCTURE TABLE ENTRY",
                        "   its second line",
                        " kept after the echo",
                        " ***** WARNING - A STRUCTURE TABLE ENTRY",
                        "   its second line",
                        " ***** WARNING - A STRUCTURE TABLE ENTRY",
                        "   its second line",
                        "  BASIC DATA",
                        "  structure data, dropped",
                        " SUMMARY OF AUXILIARY SPILLWAY",
                        "  kept summary line",
                        " ***********",
                        "  dropped after the summary",
                        "  AUX SPILLWAY -- RESULTS",
                        "  kept results",
                        "1MARLO....JOB  page two",
                        "  dropped page",
                        " ***********************",
                        "  kept to the end",
                    });
  // With the structure line present, index 7 is just after the first warning's second line, so an
  // inserted error comes after the echo and amid text the trim would otherwise edit.
  if (!extra.empty()) l.insert(l.begin() + 7, extra);
  return l;
}

// The job file itself is not created: the tests pass only its path, and the listing and summary
// are found beside it under the same stem. Each test gets its own fixture object, so its folder
// starts empty.
struct OlderJobTest : ::testing::Test {
  TempDir dir;
  std::string job;
  void SetUp() override { job = (dir.path / "a.p2c").string(); }
  void Write(const std::vector<std::string>& listing, const std::vector<std::string>& summary) {
    writeFile(dir.path / "a.OUT", joinCrLf(listing));
    writeFile(dir.path / "a.DIS", joinCrLf(summary));
  }
  // Both readers go back to disk on each call, so a check sees what the call under test left
  // there.
  std::vector<std::string> Listing() { return readLines(dir.path / "a.OUT"); }
  std::vector<std::string> Summary() { return readLines(dir.path / "a.DIS"); }
};

TEST_F(OlderJobTest, TheStructureSectionsGoAndTheirWarningsAreSubtracted) {
  auto summary = Numbered(50);
  // Index 45 is the summary's warning count. The listing holds three structure warnings, so 5
  // becomes 5 - 3 = 2.
  summary[45] = "5";
  Write(OlderListing(true), summary);
  TrimSpillwayListing(job);
  EXPECT_EQ(Listing(), (std::vector<std::string>{
                           "1MARLO....JOB  title",
                           " 80-80 LIST OF INPUT DATA",
                           "HEADER    ...",
                           "STRUCTURE FALSE     ZERO",
                           "ENDJOB",
                           " kept after the echo",
                           "  USER ENTERED AUXILIARY SPILLWAY OUTFLOW",
                           "  AUXILIARY SPILLWAY ANALYSIS ONLY",
                           " ",
                           "  FALSE STRUCTURE RELATED DATA REMOVED",
                           " ",
                           " SUMMARY OF AUXILIARY SPILLWAY",
                           "  kept summary line",
                           " ***********",
                           "  kept results",
                           "1MARLO....JOB  page two",
                           "  kept to the end",
                       }));
  auto expected = summary;
  expected[1] = " N/A";
  for (int k = 3; k <= 29; ++k) expected[static_cast<std::size_t>(k)] = " N/A";
  expected[45] = "2";
  EXPECT_EQ(Summary(), expected);
  EXPECT_FALSE(fs::exists(dir.path / "a.TMP"));

  // 2 less 3 warnings: 0.
  summary[45] = "2";
  // Both files are written afresh because the first trim changed them; its listing no longer holds
  // warnings to subtract. Here 2 - 3 would be -1, and the count stops at 0.
  Write(OlderListing(true), summary);
  TrimSpillwayListing(job);
  EXPECT_EQ(Summary()[45], "0");
}

TEST_F(OlderJobTest, ListingsTheTrimDoesNotRecogniseStayAsTheyAre) {
  struct Case {
    const char* name;
    std::vector<std::string> listing;
  };
  auto echoInSmallLetters = OlderListing(true);
  // Only the case of the heading differs from a listing that is trimmed, which shows that the
  // match is case-sensitive.
  echoInSmallLetters[1] = " 80-80 List of Input Data";
  const std::vector<Case> cases = {
      {"the spillway engine's own listing", echoInSmallLetters},
      {"no structure line in the echo", OlderListing(false)},
      {"an error", OlderListing(true, " ***** ERROR - something")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto summary = Numbered(34);
    Write(c.listing, summary);
    TrimSpillwayListing(job);
    EXPECT_EQ(Listing(), c.listing);
    // The summary values are replaced in any case; lines 1, 3 and 31-34 stay.
    auto expected = summary;
    expected[1] = " N/A";
    for (int k = 3; k <= 29; ++k) expected[static_cast<std::size_t>(k)] = " N/A";
    EXPECT_EQ(Summary(), expected);
    EXPECT_FALSE(fs::exists(dir.path / "a.TMP"));
  }
}

TEST_F(OlderJobTest, BlankingFieldsAndEmptyOrMissingSummaries) {
  Write({"listing"}, Numbered(15));
  BlankDisFields(job);
  auto expected = Numbered(15);
  expected[14] = " N/A";
  EXPECT_EQ(Summary(), expected);

  Write({"listing"}, {});
  // Writes zero bytes explicitly, so the case doesn't depend on what joining an empty list gives.
  writeFile(dir.path / "a.DIS", "");
  BlankDisFields(job);
  TrimSpillwayListing(job);
  EXPECT_EQ(readFile(dir.path / "a.DIS"), "");
  EXPECT_FALSE(fs::exists(dir.path / "a.TMP"));

  fs::remove(dir.path / "a.DIS");
  // A missing summary is passed over and not created.
  BlankDisFields(job);
  EXPECT_FALSE(fs::exists(dir.path / "a.DIS"));
}

TEST(OlderJobOptions, ColumnsSeventyOneAndSeventyTwoOfTheLastHeader) {
  // A six-character header word plus 64 blanks fills columns 1 to 70, so the next character is in
  // column 71. In " 8" the blank takes column 71 and the 8 column 72. The indented VOSK keeps the
  // same columns but fails because the word doesn't start in column 1.
  const std::string pad(64, ' ');
  struct Case {
    std::string header;
    bool trim, blank;
  };
  const std::vector<Case> cases = {
      {"VOSK      10/06/20221         RIGHT AUX", false, false},
      {"MARLO " + pad + "L", true, false},
      {"PELT2 " + pad + "F", false, true},
      {"VOSK  " + pad + " 8", false, true},
      {"  VOSK" + pad + " 8", false, false},
      {"OTHER " + pad + "L", false, false},
  };
  for (const auto& c : cases) {
    const auto o = OlderJobOptionsOf({c.header, "ENDJOB"});
    EXPECT_EQ(o.trimListing, c.trim) << c.header;
    EXPECT_EQ(o.blankFields, c.blank) << c.header;
  }
  // The last header counts.
  const auto o = OlderJobOptionsOf({"MARLO " + pad + "L", "VOSK"});
  EXPECT_FALSE(o.trimListing);
}

// ------------------------------------------------------------ Stability

const fs::path kStability = fs::path(QUELDA_TEST_DATA) / "runs" / "stability";

TEST(StabilityListing, TheCutEqualsItsGoldenWithAndWithoutMarks) {
  const auto dam = *ReadTextLines((kStability / "DAM.OUT").string());
  // Three Stability spillways, the second given by its rating table: the
  // dam listing has a stress table for each, spillway 3's is the third.
  const std::array<bool, 3> all = {true, true, true};
  EXPECT_EQ(CutStabilityListing(dam, 1, all), readLines(kStability / "SPILLWAY1.OUT"));
  EXPECT_EQ(CutStabilityListing(dam, 3, all), readLines(kStability / "SPILLWAY3.OUT"));
  // Spillway 3 the only Stability spillway: the first table.
  auto first = CutStabilityListing(dam, 3, {false, false, true});
  // Stops the test before an element of an empty result is read.
  ASSERT_FALSE(first.empty());
  EXPECT_EQ(first[3].substr(15, 14), "ID = RIGHT AUX");
  // No such table, no summary lines of the spillway.
  EXPECT_TRUE(CutStabilityListing(std::vector<std::string>(dam.begin(), dam.begin() + 20), 3, all).empty());
  EXPECT_TRUE(CutStabilityListing(std::vector<std::string>(dam.begin(), dam.begin() + 50), 1, all).empty());
}

}  // namespace
