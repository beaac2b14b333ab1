// Unsaved-change detection: deck comparison and the check against the saved
// deck, which must leave nothing behind and touch no file of the project.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

#include "tests/support/test_files.h"
#include "project/deck.h"
#include "project/project.h"

namespace fs = std::filesystem;
using namespace quelda;

namespace {

using quelda::testsupport::readFile;

using quelda::testsupport::TempDir;

const std::string kSaved =
    "QUELDA    10/06/2022Test\r\nMODIFIED  2024-01-01 10:00:00\r\nSOME      RECORD\r\nENDRUN\r\n";

}  // namespace

TEST(DeckUnsaved, SameInputTextCases) {
  struct Case {
    const char* what;
    std::string fresh;
    bool same;
  };
  const Case cases[] = {
      {"identical", kSaved, true},
      {"only MODIFIED differs",
       "QUELDA    10/06/2022Test\r\nMODIFIED  2025-12-31 23:59:59 later\r\nSOME      RECORD\r\nENDRUN\r\n", true},
      {"one extra line of 18 characters", kSaved + "EXTRA LINE 18 CHAR\r\n", false},
      {"one line fewer", "QUELDA    10/06/2022Test\r\nMODIFIED  2024-01-01 10:00:00\r\nSOME      RECORD\r\n", false},
      {"21 bytes longer", kSaved + std::string(19, 'x') + "\r\n", false},
      {"empty", "", false},
      {"case of one letter", "QUELDA    10/06/2022test\r\nMODIFIED  2024-01-01 10:00:00\r\nSOME      RECORD\r\nENDRUN\r\n", false},
  };
  for (const auto& c : cases) {
    TempDir dir{"quelda-unsaved-"};
    std::string a = dir.write("a.txt", c.fresh);
    std::string b = dir.write("b.QLC", kSaved);
    EXPECT_EQ(SameInputText(a, b), c.same) << c.what;
  }
  TempDir dir{"quelda-unsaved-"};
  EXPECT_FALSE(SameInputText(dir.write("a.txt", kSaved), (dir.path / "none.QLC").string()));
}

// The writer gives a link record the whole path of the dam report; the
// saved deck may name it otherwise. Links differ only when the run would
// read another listing.
TEST(DeckUnsaved, LinkRecordsCompareByTheListingTheyName) {
  const std::string fresh = "QUELDA    1         /home/u/Proj/EXAMPLE.OUT";
  struct Case {
    const char* what;
    std::string saved;
    bool same;
  };
  const Case cases[] = {
      {"the same whole path", fresh, true},
      {"relative to the deck", "QUELDA    1         EXAMPLE.OUT", true},
      {"relative, trailing blanks", "QUELDA    1         ./EXAMPLE.OUT   ", true},
      {"the project saved in another folder", "QUELDA    1         /old/place/EXAMPLE.OUT", true},
      {"a path of another system", "QUELDA    1         C:\\Proj\\EXAMPLE.OUT", true},
      {"without its extension", "QUELDA    1         EXAMPLE", true},
      {"another report", "QUELDA    1         OTHER.OUT", false},
      {"another case", "QUELDA    1         example.out", false},
      {"another spillway", "QUELDA    2         EXAMPLE.OUT", false},
  };
  auto deck = [](const std::string& header, const std::string& link) {
    return header + "\r\nGO,HYD    L\r\n" + link + "\r\nMODIFIED  2024-01-01 10:00:00\r\nENDJOB\r\nENDRUN\r\n";
  };
  const std::string header = "QUELDA    10/06/2022Test";
  for (const auto& c : cases) {
    TempDir dir{"quelda-unsaved-"};
    const std::string a = dir.write("a.txt", deck(header, fresh));
    const std::string b = dir.write("b.QLC", deck(header, c.saved));
    EXPECT_EQ(SameInputText(a, b), c.same) << c.what;
  }
  // The deck's own header, with its date in columns 11-20, is no link: its
  // text after column 20 is compared as it stands.
  TempDir dir{"quelda-unsaved-"};
  const std::string a = dir.write("a.txt", deck("QUELDA    10/06/2022/a/Test", fresh));
  const std::string b = dir.write("b.QLC", deck("QUELDA    10/06/2022/b/Test", fresh));
  EXPECT_FALSE(SameInputText(a, b));
}

TEST(DeckUnsaved, MatchesSavedDeck) {
  TempDir dir{"quelda-unsaved-"};
  Project p;
  p.inputs.SelectOption("frmPSType.optNone");
  // No saved deck yet.
  p.currentInputFile = (dir.path / "p.QLC").string();
  EXPECT_FALSE(MatchesSavedDeck(p));

  std::string message;
  ASSERT_TRUE(WriteInputRecords(p, p.currentInputFile, p.currentInputFile, {}, &message));
  ASSERT_TRUE(WriteInputFile(p, p.currentInputFile, &message));
  const std::string report = dir.write("p.OUT", "dam report\r\n");
  std::vector<fs::path> filesBefore;
  for (const auto& e : fs::directory_iterator(dir.path)) filesBefore.push_back(e.path());

  EXPECT_TRUE(MatchesSavedDeck(p));
  p.inputs.SetText("frmDamSurface.txtUpSlope", "3");
  EXPECT_FALSE(MatchesSavedDeck(p));

  // Nothing was written beside the deck and the dam report is untouched.
  std::vector<fs::path> filesAfter;
  for (const auto& e : fs::directory_iterator(dir.path)) filesAfter.push_back(e.path());
  std::sort(filesBefore.begin(), filesBefore.end());
  std::sort(filesAfter.begin(), filesAfter.end());
  EXPECT_EQ(filesAfter, filesBefore);
  EXPECT_EQ(readFile(report), "dam report\r\n");
  EXPECT_FALSE(fs::exists(fs::current_path() / "~temp.txt"));
}
