// A run's results as the real programs leave them, read the way the summary
// tables and the text viewer read them: a sampled run's instances and their
// reports, a re-run with fewer bottom-width alternatives than before, and a
// first run in a folder that never had a run index.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "common/process.h"
#include "common/text.h"
#include "project/project.h"
#include "project/run_index.h"
#include "summaries/run_files.h"
#include "tests/support/test_files.h"
#include "viewer/viewer_model.h"

using namespace quelda;
using namespace quelda::testsupport;
namespace fs = std::filesystem;

namespace {

// A copy of the example project whose deck is changed line by line before
// the headless run tool runs it.
struct ExampleCopy : ::testing::Test {
  TempDir dir;
  fs::path folder, deck;
  void SetUp() override {
    folder = dir.path / "Example";
    fs::copy(QUELDA_SOURCE_DIR "/examples/Example", folder, fs::copy_options::recursive);
    deck = folder / "EXAMPLE.QLC";
  }
  // Replaces the deck line that begins with `head`, or puts `lines` before
  // it when `before` is set.
  void EditDeck(const std::string& head, const std::vector<std::string>& lines, bool before = false) {
    auto deckLines = readLines(deck);
    const auto at = std::find_if(deckLines.begin(), deckLines.end(),
                                 [&](const std::string& l) { return l.rfind(head, 0) == 0; });
    ASSERT_NE(at, deckLines.end()) << head;
    const auto pos = before ? at : deckLines.erase(at);
    deckLines.insert(pos, lines.begin(), lines.end());
    writeFile(deck, joinCrLf(deckLines));
  }
  void Run() {
    const std::string tool = QUELDA_BIN_DIR "/../tools/quelda_run";
    ASSERT_EQ(ExecCmd(tool, {"--relink", deck.string()}, folder.string()), 0);
  }
  Project Loaded() {
    Project p;
    InitializeDataModel(p, QUELDA_BIN_DIR);
    p.projectFolder = folder.string();
    EXPECT_TRUE(LoadSummaryIndex(p).ok);
    return p;
  }
  std::vector<std::string> Files(const fs::path& in) const {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(in))
      if (e.is_regular_file()) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }
};

// A sampling block of four samples: the spillway's peak inflow and the
// first material's properties.
const std::vector<std::string> kFourSamples = {
    "LHS       4         4711      1         1         ",
    "1         1         10                  1500      2000      ",
    "1         2         10                  20        24        ",
    "3    1    1         10                  10        20        ",
    "3    2    4         10                  0.5       2         ",
    "3    3    5         1                   130       5         ",
    "ENDTABLE",
};

TEST_F(ExampleCopy, EveryInstanceOfASampledRunShowsItsReportAndTheSamplerInput) {
  EditDeck("ENDJOB", kFourSamples, true);
  Run();
  const Project p = Loaded();
  ASSERT_GT(p.summaryRunCount, 0);

  // The files as the programs named them: whatever the letter case of the
  // names the tables ask for, each one is found.
  for (int i = 0; i < 4; ++i) {
    const std::string instance = "EXAMPLE1_" + std::to_string(i);
    SCOPED_TRACE(instance);
    const ViewerFiles v = AuxTableViewerFiles(folder.string(), instance);
    ASSERT_EQ(v.files.size(), 4u);
    ViewerTexts texts;
    for (const ViewerFile& f : v.files) {
      SCOPED_TRACE(f.path);
      EXPECT_TRUE(fs::is_regular_file(f.path)) << "handed to the viewer by a name that is not on disk";
      EXPECT_EQ(LoadIntoTab(texts, f.path, f.tab, p.summaryRunCount, 1), OpenResult::Loaded);
    }
    EXPECT_EQ(texts.file[kTabSpillwayOutput], (folder / "EXAMPLE" / (instance + ".OUT")).string());
    EXPECT_EQ(texts.file[kTabLhiInput], (folder / "EXAMPLE1.lhi").string());
    EXPECT_EQ(texts.file[kTabLspSamples], (folder / "EXAMPLE1.LSP").string());
    // The spillway engine's report, the sampler input naming its four
    // observations, the samples.
    EXPECT_EQ(texts.text[kTabSpillwayOutput], readFile(folder / "EXAMPLE" / (instance + ".OUT")));
    EXPECT_NE(texts.text[kTabLhiInput].find("LHSOBS"), std::string::npos);
    EXPECT_NE(texts.text[kTabLspSamples].find("@SAMPLEDATA"), std::string::npos);
    EXPECT_FALSE(texts.text[kTabSummaryOutput].empty());
    // What the window shows on its next activation: the report, the sampler
    // input and the samples, each under its own file's name.
    const TabLayout layout = ActivationLayout(texts, kTabSpillwayOutput);
    for (int tab : {kTabSpillwayOutput, kTabLhiInput, kTabLspSamples, kTabSummaryOutput})
      EXPECT_TRUE(layout.visible[static_cast<std::size_t>(tab)]) << tab;
    EXPECT_EQ(layout.current, kTabSpillwayOutput);
    const TabView shown = ShowTab(texts, kTabLhiInput, [](const std::string& f) { return fs::exists(f); });
    EXPECT_EQ(shown.caption, "Text Editor: [ " + (folder / "EXAMPLE1.lhi").string() + " ]");
  }
  EXPECT_FALSE(fs::exists(folder / "EXAMPLE" / "EXAMPLE1_4.OUT"));
}

TEST_F(ExampleCopy, ARerunWithFewerWidthsLeavesNoEntryOrFileOfTheLettersItNoLongerHas) {
  const auto runNames = [&] {
    const Project p = Loaded();
    return std::vector<std::string>(p.summaryRunNames.begin(), p.summaryRunNames.begin() + p.summaryRunCount);
  };
  const fs::path alternatives = folder / "EXAMPLE" / "EXAMPLE1_0";
  EditDeck("BTMWIDTH", {"BTMWIDTH  FEET      80        100       120"});
  Run();
  EXPECT_EQ(runNames(), (std::vector<std::string>{"EXAMPLE1_0\\a", "EXAMPLE1_0\\b", "EXAMPLE1_0\\c", "EXAMPLE"}));
  EXPECT_TRUE(fs::exists(alternatives / "c.DIS"));

  EditDeck("BTMWIDTH", {"BTMWIDTH  FEET      80        100"});
  Run();
  EXPECT_EQ(runNames(), (std::vector<std::string>{"EXAMPLE1_0\\a", "EXAMPLE1_0\\b", "EXAMPLE"}));
  const auto index = readFile(folder / "SUMMARY.IDE");
  EXPECT_EQ(index.find("\\c\""), std::string::npos) << index;
  for (const auto& name : Files(alternatives)) EXPECT_NE(name[0], 'c') << name;
  EXPECT_TRUE(fs::exists(alternatives / "b.DIS"));

  // Back to a single width: no alternative is left at all.
  EditDeck("BTMWIDTH", {"BTMWIDTH  FEET      100"});
  Run();
  EXPECT_EQ(runNames(), (std::vector<std::string>{"EXAMPLE"}));
  EXPECT_FALSE(fs::exists(alternatives));
}

TEST_F(ExampleCopy, AFirstRunInAFolderWithoutRunIndexWritesTheFieldsANewProjectShows) {
  fs::remove(folder / "SUMMARY.IDE");
  Run();
  const Project p = Loaded();
  std::vector<int> defaults[2];
  DefaultSummaryFields(p.summaryFieldCount[0], p.summaryFieldCount[1], defaults);
  ASSERT_FALSE(defaults[0].empty());
  ASSERT_FALSE(defaults[1].empty());
  EXPECT_EQ(readFile(folder / "SUMMARY.IDE"), SummaryIndexText(defaults, {"EXAMPLE"}));
  for (int list = 0; list <= 1; ++list) {
    ASSERT_EQ(p.summarySelectedCount[list], static_cast<int>(defaults[list].size()));
    for (std::size_t i = 0; i < defaults[list].size(); ++i)
      EXPECT_EQ(p.summarySelectedFields(list, static_cast<int>(i)), defaults[list][i]);
  }
  // A folder that has an index keeps the fields chosen in it.
  writeFile(folder / "SUMMARY.IDE", joinCrLf({"1", "3", "0", "\"EXAMPLE\""}));
  Run();
  EXPECT_EQ(readFile(folder / "SUMMARY.IDE"), joinCrLf({"1", "3", "0", "\"EXAMPLE\""}));
}

}  // namespace
