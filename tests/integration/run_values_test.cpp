// Values a deck may hold, run as Run Simulation runs them with the real
// programs, and read back from the run summary and the run index: a
// hydrograph written with thousands separators and a project title that
// reads as a number.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "project/deck.h"
#include "project/project.h"
#include "project/run_index.h"
#include "runs/run_driver.h"
#include "runs/tests/scripted_context.h"
#include "tests/integration/example_project.h"
#include "tests/support/test_files.h"

namespace fs = std::filesystem;
using namespace quelda;
using quelda::testsupport::readFile;
using quelda::testsupport::readLines;
using quelda::testsupport::ScriptedContext;
using quelda::testsupport::TempDir;
using quelda::testsupport::writeFile;

namespace {

const fs::path kPrism = fs::path(QUELDA_TEST_DATA) / "dam" / "PRISM.QLC";
const fs::path kThousands = fs::path(QUELDA_TEST_DATA) / "runs" / "THOUSANDS.QLC";

// A project folder with an empty run index; decks are copied in and run.
struct RunValues : ::testing::Test {
  TempDir dir{"quelda-values-"};
  fs::path folder = dir.path / "Project";
  Project project;
  void SetUp() override {
    fs::create_directories(folder);
    writeFile(folder / kSummaryIndexFileName, "0\r\n0\r\n");
    InitializeDataModel(project, QUELDA_BIN_DIR);
    project.projectFolder = folder.string();
    ASSERT_TRUE(LoadSummaryIndex(project).ok);
  }
  // Runs the deck `name` of the folder; the row it was entered in.
  int Run(const std::string& name) {
    project.currentInputFile = (folder / name).string();
    ScriptedContext c(project);
    EXPECT_EQ(BuildMyFiles(c, true), RunEnd::Done) << name;
    EXPECT_TRUE(c.Texts().empty()) << c.Texts()[0];
    return c.entered.empty() ? -1 : c.entered.back();
  }
  Project Reloaded() const {
    Project p;
    p.projectFolder = folder.string();
    EXPECT_TRUE(LoadSummaryIndex(p).ok);
    return p;
  }
};

TEST_F(RunValues, AHydrographWithThousandsSeparatorsRunsAndIsIndexedWithItsPeak) {
  // The program opens the deck and keeps the values as written.
  Project opened = integration::NewProject();
  ASSERT_NO_THROW(ReadInputFile(opened, kThousands.string()));
  EXPECT_EQ(opened.inputs.Cell("frmHydrographData.grdTable", 7, 1), "1,500.0");

  // The same deck without separators runs beside it.
  fs::copy_file(kThousands, folder / "THOUSANDS.QLC");
  fs::copy_file(kPrism, folder / "PRISM.QLC");
  const int row = Run("THOUSANDS.QLC");
  ASSERT_GE(row, 0);
  Run("PRISM.QLC");

  const auto lines = readLines(folder / "THOUSANDS.DIS");
  const auto plain = readLines(folder / "PRISM.DIS");
  ASSERT_EQ(lines.size(), 49u);
  ASSERT_EQ(plain.size(), 49u);
  EXPECT_EQ(lines[8], "1500");  // the inflow peak, written "1,500.0"
  // The engine ran the same flood: every item but the title is the same.
  for (std::size_t k = 1; k < 49; ++k) EXPECT_EQ(lines[k], plain[k]) << "line " << k + 1;
  EXPECT_EQ(project.summaryRows[static_cast<std::size_t>(row)].dam[8], "1500");

  const Project reloaded = Reloaded();
  EXPECT_EQ(reloaded.summaryRunNames, (std::vector<std::string>{"THOUSANDS", "PRISM"}));
  EXPECT_EQ(reloaded.summaryRows[0].dam[8], "1500");
  EXPECT_EQ(reloaded.summaryRows[0].dam[11], plain[11]);  // the peak outflow
}

TEST_F(RunValues, ANumericProjectTitleKeepsItsFirstTenCharacters) {
  // A 12-digit watershed code as the project title.
  std::string deck = readFile(kPrism);
  const std::string title = "Prismatic reservoir, rated auxiliary spillway";
  ASSERT_EQ(deck.find(title), 20u);
  deck.replace(20, title.size(), "070102060101");
  writeFile(folder / "WATERSHED.QLC", deck);
  const int row = Run("WATERSHED.QLC");
  ASSERT_GE(row, 0);
  EXPECT_EQ(readLines(folder / "WATERSHED.DIS")[0], "0701020601");
  EXPECT_EQ(project.summaryRows[static_cast<std::size_t>(row)].dam[0], "0701020601");
  EXPECT_EQ(Reloaded().summaryRows[0].dam[0], "0701020601");
}

}  // namespace
