// Unsaved-change detection: deck comparison and the check against the saved
// deck, which must leave nothing behind and touch no file of the project.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

#include "project/deck.h"
#include "project/project.h"

namespace fs = std::filesystem;
using namespace quelda;

namespace {

struct TempDir {
  fs::path path;
  TempDir() {
    static int counter = 0;
    path = fs::temp_directory_path() /
           ("quelda-unsaved-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    fs::remove_all(path);
    fs::create_directories(path);
  }
  ~TempDir() {
    std::error_code ec;
    fs::remove_all(path, ec);
  }
  std::string Write(const std::string& name, const std::string& text) const {
    std::ofstream(path / name, std::ios::binary) << text;
    return (path / name).string();
  }
};

std::string Slurp(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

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
    TempDir dir;
    std::string a = dir.Write("a.txt", c.fresh);
    std::string b = dir.Write("b.QLC", kSaved);
    EXPECT_EQ(SameInputText(a, b), c.same) << c.what;
  }
  TempDir dir;
  EXPECT_FALSE(SameInputText(dir.Write("a.txt", kSaved), (dir.path / "none.QLC").string()));
}

TEST(DeckUnsaved, MatchesSavedDeck) {
  TempDir dir;
  Project p;
  p.inputs.SelectOption("frmPSType.optNone");
  // No saved deck yet.
  p.currentInputFile = (dir.path / "p.QLC").string();
  EXPECT_FALSE(MatchesSavedDeck(p));

  std::string message;
  ASSERT_TRUE(WriteInputRecords(p, p.currentInputFile, p.currentInputFile, {}, &message));
  ASSERT_TRUE(WriteInputFile(p, p.currentInputFile, &message));
  const std::string report = dir.Write("p.OUT", "dam report\r\n");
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
  EXPECT_EQ(Slurp(report), "dam report\r\n");
  EXPECT_FALSE(fs::exists(fs::current_path() / "~temp.txt"));
}
