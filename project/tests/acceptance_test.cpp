// Deck and save guards added in a last pass: the hood record, very long
// comments, a save failing after its first spillway job, damaged decks.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <sstream>
#include <unistd.h>

#include "project/deck.h"
#include "tests/support/test_files.h"
#include "project/fields.h"
#include "project/project.h"

namespace fs = std::filesystem;
using namespace quelda;

namespace {

using quelda::testsupport::readFile;

// The hood deck without its PSpCOEFFS record.
std::string HoodDeckWithoutCoefficients() {
  std::string deck = readFile(fs::path(QUELDA_TEST_DATA) / "project" / "hood.QLC");
  const auto at = deck.find("PSpCOEFFS");
  EXPECT_NE(at, std::string::npos);
  deck.erase(at, deck.find('\n', at) + 1 - at);
  return deck;
}

}  // namespace

TEST(DeckAcceptance, HoodRecordRestoresTheHoodCoefficientAndLeavesTheRiserOne) {
  const fs::path dir = fs::temp_directory_path() / ("quelda-accept-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  const std::string conduit = "frmPSConduit.";
  const std::string riserDefault = Project().inputs.Text(conduit + "txtHighStageWeirCoefficient");
  struct Case {
    const char* what;
    std::string text;
  };
  const Case cases[] = {
      {"whole deck", readFile(fs::path(QUELDA_TEST_DATA) / "project" / "hood.QLC")},
      {"without PSpCOEFFS", HoodDeckWithoutCoefficients()},
  };
  for (const Case& c : cases) {
    const fs::path deck = dir / "H.QLC";
    std::ofstream(deck, std::ios::binary) << c.text;
    Project p;
    ASSERT_NO_THROW(ReadInputFile(p, deck.string())) << c.what;
    // Columns 51-60 of PSpHOOD carry the hood's own weir coefficient.
    EXPECT_EQ(p.inputs.Text(conduit + "txtHoodWeirInletCoefficient"), "0.65") << c.what;
    EXPECT_EQ(p.inputs.Text(conduit + "txtEntranceLossCoefficient"), "0.7") << c.what;
    // The riser's weir coefficient is another field: a hood deck leaves it.
    EXPECT_EQ(p.inputs.Text(conduit + "txtHighStageWeirCoefficient"), riserDefault) << c.what;
  }
  fs::remove_all(dir);
}

TEST(DeckAcceptance, AVeryLongCommentReadsAndWritesBackUnchanged) {
  // 60 000 comment records (about 4 MB): each record used to copy the whole
  // comment read so far, on reading and again on writing, which took minutes
  // (bench/project/deck_bench times it).
  const fs::path dir = fs::temp_directory_path() / ("quelda-accept-c-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  std::string deck = readFile(fs::path(QUELDA_TEST_DATA) / "project" / "minimal.QLC");
  // After the header and OPTION records, where the writer puts comments.
  const auto afterOption = deck.find("\r\n", deck.find("OPTION")) + 2;
  std::string comments, expected;
  for (int k = 0; k < 60000; ++k) {
    const std::string text = "line " + std::to_string(k) + std::string(50, 'x');
    comments += "*         " + text + "\r\n";
    expected += text + "\r\n";
  }
  deck.insert(afterOption, comments);
  const fs::path path = dir / "C.QLC";
  std::ofstream(path, std::ios::binary) << deck;

  Project p;
  ASSERT_NO_THROW(ReadInputFile(p, path.string()));
  EXPECT_EQ(p.inputs.Text("frmProjectInformation.txtComments"), expected);
  std::string message;
  ASSERT_TRUE(WriteInputRecords(p, path.string(), path.string(), {}, &message)) << message;
  ASSERT_TRUE(WriteInputFile(p, path.string(), &message)) << message;
  // Written back unchanged (compared by line: a diff of two texts this long
  // would be too large to print).
  const auto written = SplitLines(readFile(path)), read = SplitLines(deck);
  EXPECT_EQ(written.size(), read.size());
  for (std::size_t k = 0; k < std::min(written.size(), read.size()); ++k)
    if (written[k] != read[k]) {
      ADD_FAILURE() << "line " << k << ": " << written[k] << " / " << read[k];
      break;
    }
  fs::remove_all(dir);
}

TEST(DeckAcceptance, ASaveThatFailsOnALaterSpillwayLeavesTheDamReportAlone) {
  // The first spillway's job builds, the second's cannot (a material count
  // past 100): the save fails, and nothing on disk may have changed, the
  // dam run report that a real save marks "Error" included.
  const fs::path dir = fs::temp_directory_path() / ("quelda-accept-r-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  const fs::path deck = dir / "D.QLC", report = dir / "D.OUT";
  std::ofstream(report, std::ios::binary) << "dam run results\r\n";
  Project p;
  p.inputs.SetComboIndex("frmAuxSpillways.cmbAuxSpillways", 2);
  p.inputs.SelectOption("frmAuxSpillways.optStability(0)");
  p.inputs.SelectOption("frmAuxSpillways.optStability(1)");
  p.materialCount[1] = 101;
  p.dataChanged = -1;
  std::string message;
  EXPECT_FALSE(SaveDeck(p, deck.string(), &message));
  EXPECT_FALSE(message.empty());
  EXPECT_EQ(p.dataChanged, -1);
  EXPECT_FALSE(fs::exists(deck));
  EXPECT_EQ(readFile(report), "dam run results\r\n");
  // With the count mended the save goes through and marks the report.
  p.materialCount[1] = 1;
  EXPECT_TRUE(SaveDeck(p, deck.string(), &message)) << message;
  EXPECT_EQ(readFile(report), "Error\r\n");
  fs::remove_all(dir);
}

namespace {

// One deterministic damage to a deck's text: cut short, a line deleted or
// doubled, a ten-column field replaced by odd text, other line ends.
std::string Damaged(const std::string& text, std::mt19937& random) {
  static const char* const kOdd[] = {"", "NaN", "1e999", "-0", "99999999999999999999", "-1e999",
                                     "inf", "1.2.3", "32768", "-32769", "2147483648"};
  std::vector<std::string> lines = SplitLines(text);
  if (lines.empty()) return text;
  const std::size_t k = random() % lines.size();
  switch (random() % 7) {
    case 0:
      return text.substr(0, random() % text.size());
    case 1:
      lines.erase(lines.begin() + static_cast<long>(k));
      break;
    case 2:
      lines.insert(lines.begin() + static_cast<long>(k), lines[k]);
      break;
    case 3:
    case 4: {
      std::string& line = lines[k];
      if (line.size() <= 10) break;
      const std::size_t first = 10 * (1 + random() % ((line.size() - 1) / 10));
      std::string odd = kOdd[random() % std::size(kOdd)];
      odd.resize(10, ' ');
      line.replace(first, std::min<std::size_t>(10, line.size() - first), odd);
      break;
    }
    case 5: {
      std::string crOnly;
      for (const auto& line : lines) crOnly += line + "\r";
      return crOnly;
    }
    default:
      lines[k] += std::string(5000, '7');
  }
  std::string out;
  for (const auto& line : lines) out += line + "\r\n";
  return out;
}

// The deck and job texts a project would be saved as (nothing on disk).
std::string Texts(const Project& project) {
  Project copy(project);
  std::string message;
  if (!WriteInputRecords(copy, "T.QLC", "T.QLC", {true}, &message)) return "failed: " + message;
  std::string all = copy.damJobText;
  for (int i = 0; i <= 2; ++i) all += copy.spillwayJobTexts[i];
  return all;
}

}  // namespace

TEST(DeckAcceptance, DamagedDecksAreReadOrRefusedWholeNeverHalfRead) {
  const fs::path dir = fs::temp_directory_path() / ("quelda-accept-f-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  Project start;
  ReadInputFile(start, (fs::path(QUELDA_TEST_DATA) / "project" / "full.QLC").string());
  const std::string before = Texts(start);
  // Damage found only after most records were read, then random damage.
  std::string lateModel = readFile(fs::path(QUELDA_TEST_DATA) / "project" / "full.QLC");
  lateModel.replace(lateModel.find("IEMODEL   1"), 11, "IEMODEL   3");
  std::string lateTable = readFile(fs::path(QUELDA_TEST_DATA) / "project" / "full.QLC");
  const auto tail = lateTable.find("\r\n", lateTable.find("TAILWATER")) + 2;
  for (int k = 0; k < 51; ++k) lateTable.insert(tail, "          1         2\r\n");
  std::mt19937 random(20221006);
  for (const char* name : {"late", "minimal.QLC", "full.QLC", "hood.QLC", "drawdown.QLC"}) {
    const bool late = std::string(name) == "late";
    const std::string original =
        late ? std::string() : readFile(fs::path(QUELDA_TEST_DATA) / "project" / name);
    for (int n = 0; n < (late ? 2 : 40); ++n) {
      const std::string text = late ? (n == 0 ? lateModel : lateTable) : Damaged(original, random);
      const fs::path deck = dir / "X.QLC";
      std::ofstream(deck, std::ios::binary) << text;
      Project p(start);
      try {
        ReadInputFile(p, deck.string());
      } catch (const DeckReadError&) {
        EXPECT_EQ(Texts(p), before) << name << " case " << n << " changed the project";
        continue;
      } catch (const std::exception& e) {
        ADD_FAILURE() << name << " case " << n << ": not a DeckReadError: " << e.what();
        continue;
      }
      EXPECT_FALSE(late) << "case " << n << " was read";
      // A deck that was read saves again, with no number gone bad.
      const std::string saved = Texts(p);
      EXPECT_EQ(saved.rfind("failed: ", 0), std::string::npos) << name << " case " << n << saved;
      for (const char* bad : {"nan", "inf"}) {
        if (text.find(bad) == std::string::npos) {
          EXPECT_EQ(saved.find(bad), std::string::npos) << name << " case " << n;
        }
      }
    }
  }
  fs::remove_all(dir);
}
