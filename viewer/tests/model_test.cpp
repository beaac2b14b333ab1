// Loading files into the viewer's tabs, the tab change, which tabs are shown
// at activation, and the printed pages.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "tests/support/test_files.h"
#include "viewer/report_extracts.h"
#include "viewer/viewer_model.h"

namespace quelda {
namespace {

using testsupport::TempDir;

// Runs the viewer's model without a window, by calling its functions on ViewerTexts values built
// in the tests. Table cases start from a fresh state, make one call and compare the outcome,
// naming the case when it fails. Expected report texts come from the same golden file and from the
// extract functions themselves, so these tests check which text reaches which tab, not how an
// extract is cut. In the layout tests a string of digits such as "036" stands both for the tabs
// that hold text and for the tabs shown.
const std::string kReport = std::string(QUELDA_TEST_DATA) + "/dam/golden/PRISM.OUT";

struct Loaded {
  ViewerTexts texts;
  OpenResult result;
};

// LoadIntoTab takes the path, the tab index, the number of runs listed and the spillway number.
// Whole arrays are compared, so a load that also touches a neighbouring tab fails. There are six
// file fields for seven texts, because loading into tab 6 sets no field.
TEST(ViewerOpenFile, Cases) {
  TempDir dir;
  const std::string empty = dir.write("EMPTY.OUT", "").string();
  const std::string lhi = dir.write("RUN.LHI", "lhi text\r\n").string();
  const std::string report = testsupport::readFile(kReport);
  const std::string summary = ExtractReportSummary(report, kReport);
  ViewerTexts before;
  // A different marker in every slot shows exactly which ones a load replaced.
  before.file = {"f0", "f1", "f2", "f3", "f4", "f5"};
  before.text = {"t0", "t1", "t2", "t3", "t4", "t5", "t6"};

  struct Case {
    const char* what;
    std::string path;
    int index;
    int runs;
    std::array<std::string, 6> file;
    std::array<std::string, 7> text;
    OpenResult result;
  };
  // The results also fix the order of the checks. The path that is just ".LHI" names no existing
  // file, yet it gives Ignored and not Unreadable, so the name is judged before the disk. A
  // readable file with 0 runs gives NoRuns, so the run count is judged before the read.
  const Case cases[] = {
      {"no run listed: fields 0-2 emptied, texts kept, nothing read", lhi, 1, 0,
       {"", "", "", "f3", "f4", "f5"}, before.text, OpenResult::NoRuns},
      {"a path without a base name changes nothing", dir.file(".LHI"), 1, 0, before.file, before.text,
       OpenResult::Ignored},
      {"a missing file changes nothing", dir.file("NONE.OUT"), 3, 1, before.file, before.text,
       OpenResult::Unreadable},
      {"a folder is no file", dir.path.string(), 3, 1, before.file, before.text, OpenResult::Unreadable},
      {"an empty file empties the file field and the text", empty, 4, 1,
       {"f0", "f1", "f2", "f3", "", "f5"}, {"t0", "t1", "t2", "t3", "", "t5", "t6"}, OpenResult::Loaded},
      {"index 1", lhi, 1, 1, {"f0", lhi, "f2", "f3", "f4", "f5"},
       {"t0", "lhi text\r\n", "t2", "t3", "t4", "t5", "t6"}, OpenResult::Loaded},
      {"index 3 fills tabs 3 and 6", kReport, 3, 2, {"f0", "f1", "f2", kReport, "f4", "f5"},
       {"t0", "t1", "t2", report, "t4", "t5", summary}, OpenResult::Loaded},
      {"index 6 fills tab 6 and sets no file field", kReport, 6, 2, before.file,
       {"t0", "t1", "t2", "t3", "t4", "t5", summary}, OpenResult::Loaded},
      {"index 0, spillway 0: a cut under 100 characters gives the whole listing", kReport, 0, 1,
       {kReport, "f1", "f2", "f3", "f4", "f5"}, {report, "t1", "t2", "t3", "t4", "t5", "t6"},
       OpenResult::Loaded},
      {"an index outside 0-6 is ignored", kReport, 7, 1, before.file, before.text, OpenResult::Ignored},
  };
  for (const Case& c : cases) {
    // LoadIntoTab changes the texts it is given, so a case must not see what the one before it
    // loaded.
    ViewerTexts t = before;
    EXPECT_EQ(LoadIntoTab(t, c.path, c.index, c.runs, 0), c.result) << c.what;
    EXPECT_EQ(t.file, c.file) << c.what;
    EXPECT_EQ(t.text, c.text) << c.what;
  }
}

TEST(ViewerOpenFile, SpillwayListingIsCutToTheSpillwaysSection) {
  ViewerTexts t;
  ASSERT_EQ(LoadIntoTab(t, kReport, 0, 1, 1), OpenResult::Loaded);
  EXPECT_EQ(t.text[0], ExtractSpillwaySection(testsupport::readFile(kReport), 1));
  // rfind from position 0 can match only at the very start, so the cut must not begin with the
  // line break and heading. The next check requires the heading to be somewhere in it.
  EXPECT_EQ(t.text[0].rfind("\r\nAux Spwy #1 Erosion Analysis:", 0), std::string::npos);
  EXPECT_NE(t.text[0].find("Aux Spwy #1 Erosion Analysis:"), std::string::npos);
}

TEST(ViewerTabChange, CaptionsAndMissingFiles) {
  TempDir dir;
  const std::string out = dir.write("RUN1.OUT", "x").string();
  // ShowTab asks about files through this function, which here looks at the real disk.
  auto exists = [](const std::string& f) { return std::filesystem::exists(f); };
  struct Case {
    const char* what;
    int tab;
    std::string file;  // the tab's file field
    std::string text;
    std::string shown, caption, fileAfter;
  };
  // An empty file field is treated differently by tab: tab 6 still shows its stored text, under an
  // empty name, while tab 4 shows nothing and is Untitled. A name whose file is gone blanks tab 6
  // as well.
  const Case cases[] = {
      {"a loaded tab", 3, out, "report", "report", "Text Editor: [ " + out + " ]", out},
      {"summary under the tab-0 file", 6, out, "summary", "summary", "Text Editor: [ " + out + " ]", out},
      {"empty file field: the stored text, an empty name", 6, "", "summary", "summary", "Text Editor: [  ]", ""},
      {"tab 4 with an empty file field shows nothing", 4, "", "hct", "", kUntitledCaption, ""},
      {"a file that no longer exists: nothing, field emptied", 6, dir.file("GONE.OUT"), "summary", "",
       kUntitledCaption, ""},
  };
  for (const Case& c : cases) {
    ViewerTexts t;
    t.FileOf(c.tab) = c.file;
    t.text[c.tab] = c.text;
    const TabView v = ShowTab(t, c.tab, exists);
    EXPECT_EQ(v.text, c.shown) << c.what;
    EXPECT_EQ(v.caption, c.caption) << c.what;
    // ShowTab also writes to the texts: it empties the field of a file that is gone, so the field
    // is compared after the call.
    EXPECT_EQ(t.FileOf(c.tab), c.fileAfter) << c.what;
  }
}

// Texts that hold something in the tabs named ("03": tabs 0 and 3).
ViewerTexts Holding(const char* held) {
  ViewerTexts t;
  // Turns a digit into an index: '3' - '0' is 3. The digits must stay within 0 to 6, the size of
  // the text array. The blanks around the word show that padding does not make a text count as
  // empty.
  for (const char* p = held; *p; ++p) t.text[static_cast<std::size_t>(*p - '0')] = "  text  ";
  return t;
}

// The tabs a layout shows, named as Holding names them.
std::string ShownTabs(const TabLayout& l) {
  std::string shown;
  // Going up from tab 0 gives the digits in ascending order, so the expected strings must be
  // written that way too.
  for (int k = 0; k < kViewerTabCount; ++k)
    if (l.visible[static_cast<std::size_t>(k)]) shown += static_cast<char>('0' + k);
  return shown;
}

// Truth table of the activation: texts held (tabs 0-5), the current tab
// before, the tabs shown and the current tab after.
TEST(ViewerActivation, TruthTable) {
  struct Case {
    const char* held;  // tabs whose text holds something, e.g. "03"
    int current;
    const char* shown;
    int after;
  };
  // Tab 6 is shown in every row, held or not. A current tab that is hidden passes on to higher
  // tabs until one can be shown: with "023" held and tab 1 current, tab 1 is empty and tab 2 takes
  // over.
  const Case cases[] = {
      {"", 6, "6", 6},
      {"3", 6, "36", 6},
      {"36", 3, "36", 3},
      {"13", 3, "16", 6},  // sampler input present: the dam report tab is hidden
      {"0123", 0, "0126", 0},
      {"0123", 3, "0126", 6},
      {"023", 1, "0236", 2},
      {"03", 2, "036", 3},
      {"3", 0, "36", 3},   // tab 0 empty: on to 1, hidden too, on to 2, then 3
      {"1", 2, "136", 3},  // tab 3 made visible to take over from the hidden tab 2
      {"0345", 4, "03456", 4},
      {"03", 5, "036", 6},
      {"0", 0, "06", 0},
  };
  for (const Case& c : cases) {
    const TabLayout l = ActivationLayout(Holding(c.held), c.current);
    EXPECT_EQ(ShownTabs(l), c.shown) << "held " << c.held << " current " << c.current;
    EXPECT_EQ(l.current, c.after) << "held " << c.held << " current " << c.current;
  }
  // Blanks alone are no text.
  ViewerTexts blanks;
  blanks.text[3] = "    ";
  EXPECT_FALSE(ActivationLayout(blanks, 6).visible[3]);
}

// After a caller's loads: the activation's tabs for the texts held, and the
// tab the caller shows, current even where the activation would hide it.
TEST(ViewerActivation, LoadedLayoutShowsTheChosenTab) {
  // The chosen tab is added to what the activation would show. With "01236" held, tab 3 would be
  // hidden beside tab 1, but it stays because it was asked for; with nothing held, choosing tab 3
  // gives "36".
  struct Case {
    const char* held;
    int tab;
    const char* shown;
  } const cases[] = {
      {"0126", 0, "0126"}, {"01236", 3, "01236"}, {"36", 3, "36"}, {"", 3, "36"}, {"3", 2, "236"}, {"126", 0, "0126"},
  };
  for (const Case& c : cases) {
    const TabLayout l = LoadedLayout(Holding(c.held), c.tab);
    EXPECT_EQ(ShownTabs(l), c.shown) << "held " << c.held << " tab " << c.tab;
    EXPECT_EQ(l.current, c.tab) << "held " << c.held << " tab " << c.tab;
  }
}

std::string NumberedLines(int n, bool finalBreak) {
  std::string s;
  for (int k = 1; k <= n; ++k) {
    s += "line " + std::to_string(k);
    if (k < n || finalBreak) s += "\r\n";
  }
  return s;
}

TEST(ViewerPrint, Pages) {
  const int n = 5;
  auto footers = [](const PrintedDocument& d) {
    std::vector<std::string> f;
    for (const auto& p : d) f.push_back(p.footer);
    return f;
  };
  auto docs = PrintDocuments(NumberedLines(2 * n, false), n, 1);
  ASSERT_EQ(docs.size(), 1u);
  EXPECT_EQ(footers(docs[0]), (std::vector<std::string>{"Page 1", "Page 2"}));
  EXPECT_EQ(docs[0][0].lines.front(), "line 1");
  EXPECT_EQ(docs[0][0].lines.back(), "line 5");
  EXPECT_EQ(docs[0][1].lines.front(), "line 6");
  EXPECT_EQ(docs[0][1].lines.back(), "line 10");

  docs = PrintDocuments(NumberedLines(2 * n, true), n, 1);
  ASSERT_EQ(docs.size(), 1u);
  EXPECT_EQ(footers(docs[0]), (std::vector<std::string>{"Page 1", "Page 2", "Page 3"}));
  EXPECT_TRUE(docs[0][2].lines.empty());  // the footer only

  // Seven lines fill one page of five and part of a second, so here the final break adds no page.
  docs = PrintDocuments(NumberedLines(7, true), n, 2);
  ASSERT_EQ(docs.size(), 2u);  // each copy a document numbered from 1
  for (const auto& d : docs) EXPECT_EQ(footers(d), (std::vector<std::string>{"Page 1", "Page 2"}));

  EXPECT_TRUE(PrintDocuments("", n, 1).empty());
  // The usable count is two less than the lines that fit: 3 gives 1 and 55 gives 53. When only two
  // fit, no document is made at all.
  EXPECT_TRUE(PrintDocuments(NumberedLines(3, true), UsableLinesPerPage(2), 1).empty());
  EXPECT_EQ(UsableLinesPerPage(3), 1);
  EXPECT_EQ(UsableLinesPerPage(55), 53);
}

}  // namespace
}  // namespace quelda
