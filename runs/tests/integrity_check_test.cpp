// Check File with the real checkers on copies of the example project, and
// with fake checkers for the failures; the count of findings files.
#include <gtest/gtest.h>

#include <filesystem>

#include "project/project.h"
#include "runs/integrity_check.h"
#include "runs/tests/scripted_context.h"
#include "tests/support/test_files.h"

using namespace quelda;
using namespace quelda::testsupport;
using namespace quelda::check_messages;
namespace fs = std::filesystem;

namespace {

// Runs Check File against a scratch project and checks what it did through three records: the
// calls noted by a scripted context, the table callbacks counted by the fixture, and the findings
// files left beside the deck. The outcome turns on the counted findings: errors open the table,
// warnings alone ask first, and neither gives a message. Other tests cover checkers that fail, a
// cancelled run and the questions asked before a check. The last test feeds hand-written findings
// files straight to the counter that drives that choice.
const fs::path kExampleFolder = QUELDA_SOURCE_DIR "/examples/Example";

// Replaces the first occurrence of `from` in a file.
void Edit(const fs::path& file, const std::string& from, const std::string& to) {
  // An ASSERT ends only this helper, not the test calling it. When the text is missing the file
  // stays unchanged and the test runs on, already marked as failed.
  std::string text = readFile(file);
  const auto at = text.find(from);
  ASSERT_NE(at, std::string::npos) << from;
  writeFile(file, text.replace(at, from.size(), to));
}

struct CheckFileTest : ::testing::Test {
  TempDir dir;
  Project project;
  fs::path folder, deck;
  // Counted for the whole test, unlike the records in a ScriptedContext, which start afresh with
  // each context. A test that runs the command in a loop must reset them itself.
  int tablesShown = 0, tablesUnloaded = 0;
  std::string tableDeck;
  CheckWindows windows{[this](const std::string& d) {
                         ++tablesShown;
                         tableDeck = d;
                       },
                       [this] { ++tablesUnloaded; }};
  void SetUp() override {
    folder = dir.path / "Example";
    fs::create_directories(folder);
    // The checkers write their findings next to the deck, so they work on copies and the source
    // tree stays as it is.
    for (const char* f : {"EXAMPLE.QLC", "EXAMPLE.AS1"}) fs::copy_file(kExampleFolder / f, folder / f);
    deck = folder / "EXAMPLE.QLC";
    project.projectFolder = folder.string();
    project.currentInputFile = deck.string();
  }
  fs::path File(const std::string& ending) const { return folder / ("EXAMPLE." + ending); }
  // A conduit without a length: one error of the deck checker.
  void WithDeckError() { Edit(deck, "PSpDATA   1    180  30 ", "PSpDATA   1    0    30 "); }
  // A fill material too light: warnings of the job checker only.
  void WithJobWarnings() {
    // The replacement has the same width, "105 " against "70  ", so whatever follows on the line
    // keeps its columns.
    Edit(File("AS1"), "          1         15        0.003     30        105 ",
         "          1         15        0.003     30        70  ");
  }
};

TEST_F(CheckFileTest, ACleanDeckSaysNoErrorsOrWarnings) {
  ScriptedContext c(project);
  EXPECT_EQ(CheckFile(c, windows), CheckEnd::Done);
  EXPECT_EQ(c.Texts(), std::vector<std::string>{kNothingFound});
  EXPECT_EQ(c.messages[0].title, kTitle);
  EXPECT_EQ(c.messages[0].icon, RunIcon::Exclamation);
  EXPECT_EQ(c.homeShown, 1);
  EXPECT_EQ(tablesShown, 0);
  // The table is unloaded even though it was never shown.
  EXPECT_EQ(tablesUnloaded, 1);
  // The deck is checked first, then its one job file.
  EXPECT_EQ(c.started, (std::vector<std::string>{deck.string(), File("AS1").string()}));
  EXPECT_EQ(c.progress, (std::vector<double>{-2, 1, 2}));
  EXPECT_EQ(c.hidden, 1);
  // The copies the table reads; the job checker's own file is gone.
  EXPECT_EQ(readFile(File("ERR0")), readFile(File("ERR")));
  EXPECT_TRUE(fs::exists(File("ERR1")));
  EXPECT_FALSE(fs::exists(File("ER1")));
}

TEST_F(CheckFileTest, ErrorsOpenTheTable) {
  WithDeckError();
  WithJobWarnings();
  ScriptedContext c(project);
  EXPECT_EQ(CheckFile(c, windows), CheckEnd::Done);
  EXPECT_TRUE(c.messages.empty());
  EXPECT_TRUE(c.asked.empty());  // errors and warnings: no question
  EXPECT_EQ(tablesShown, 1);
  EXPECT_EQ(tableDeck, deck.string());
  const CheckCount count = CountCheckMessages(File("ERR").string());
  // A positive result is the number of errors. The warnings beside them are reported separately
  // and do not change it.
  EXPECT_EQ(count.result, 1);
  EXPECT_GT(count.warnings, 0);
}

TEST_F(CheckFileTest, WarningsOnlyAsk) {
  WithJobWarnings();
  for (RunAnswer answer : {RunAnswer::No, RunAnswer::Yes}) {
    // Both answers run on the same fixture, so the counts of the first round would otherwise carry
    // over into the second.
    tablesShown = tablesUnloaded = 0;
    ScriptedContext c(project);
    c.answers = {answer};
    EXPECT_EQ(CheckFile(c, windows), CheckEnd::Done);
    EXPECT_EQ(c.asked, std::vector<std::string>{kViewWarnings});
    EXPECT_TRUE(c.messages.empty());
    EXPECT_EQ(tablesShown, answer == RunAnswer::Yes ? 1 : 0);
    EXPECT_EQ(tablesUnloaded, answer == RunAnswer::No ? 1 : 0);
    EXPECT_EQ(c.homeShown, answer == RunAnswer::No ? 1 : 0);
  }
}

TEST_F(CheckFileTest, StaleFindingsAreNotCounted) {
  // An earlier check's findings, one of them of a job the deck no longer has.
  const std::string stale = joinCrLf({"    1    0", "F    8    1    1    0    0    2"});
  // The second line is an error flag. If any of these files were counted, the clean deck would
  // open the table instead of giving the message. ERR2 has to be deleted, since the project has no
  // second job whose check would replace it.
  writeFile(File("ERR2"), stale);
  writeFile(File("ER1"), stale);
  writeFile(File("ERR"), stale);
  ScriptedContext c(project);
  EXPECT_EQ(CheckFile(c, windows), CheckEnd::Done);
  EXPECT_EQ(c.Texts(), std::vector<std::string>{kNothingFound});
  EXPECT_FALSE(fs::exists(File("ERR2")));
}

TEST_F(CheckFileTest, CheckersThatFailEndTheCommand) {
  const fs::path fakes = dir.path / "fakes";
  struct Case {
    const char* what;
    // The scripts get the file to check as $1. "${1%QLC}ERR" drops the ending and adds another, so
    // EXAMPLE.QLC gives EXAMPLE.ERR.
    std::string deckChecker, jobChecker;  // script bodies; empty: no such program
    std::string message;
  };
  const std::string realDeck = "exec '" + (fs::path(QUELDA_BIN_DIR) / "QueldaIntCheck").string() + "' \"$1\"";
  // Where the deck checker fails, the message names the deck even if the job checker is absent or
  // would succeed. All cases share one project folder, so findings left by an earlier case must
  // not pass for those of the current one.
  const Case cases[] = {
      {"no job checker", realDeck, "", "Unable to run IntCheck on " + File("AS1").string() + "."},
      {"deck checker writes nothing", "exit 0", "", NoFindings(deck.string())},
      {"deck checker writes an empty file", ": > \"${1%QLC}ERR\"", "printf '    0    0\\r\\n' > \"${1%AS1}ER1\"",
       NoFindings(deck.string())},
      {"job checker writes nothing", realDeck, "exit 3", NoFindings(File("AS1").string())},
      {"deck checker killed", "kill -9 $$", "", "QueldaIntCheck was ended by SIGKILL while it ran on " + deck.string() + "."},
  };
  for (const Case& k : cases) {
    // Without this the last case, which has no job checker, would find the one written for the
    // case before it.
    fs::remove_all(fakes);
    fs::create_directories(fakes);
    if (!k.deckChecker.empty()) WriteProgram(fakes, "QueldaIntCheck", k.deckChecker);
    if (!k.jobChecker.empty()) WriteProgram(fakes, "IntCheck", k.jobChecker);
    tablesShown = 0;
    ScriptedContext c(project, fakes);
    EXPECT_EQ(CheckFile(c, windows), CheckEnd::Failed) << k.what;
    EXPECT_EQ(c.Texts(), std::vector<std::string>{k.message}) << k.what;
    EXPECT_EQ(tablesShown, 0) << k.what;
    EXPECT_EQ(c.homeShown, 0) << k.what;
    EXPECT_EQ(c.hidden, 1) << k.what;
  }
}

TEST_F(CheckFileTest, CancelShowsNothingMore) {
  const fs::path fakes = dir.path / "fakes";
  // With exec the sleep takes over the shell's own process, so ending that process ends the sleep
  // too.
  WriteProgram(fakes, "QueldaIntCheck", "exec sleep 60");
  ScriptedContext c(project, fakes);
  c.cancelAtPoll = 2;
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(CheckFile(c, windows), CheckEnd::Cancelled);
  // Half the sleep's length: returning sooner shows that the checker was not waited out.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(30));
  EXPECT_TRUE(c.messages.empty());
  EXPECT_EQ(tablesShown + tablesUnloaded + c.homeShown, 0);
}

TEST_F(CheckFileTest, SaveOfferAndChosenDeck) {
  {  // Cancel ends before anything runs.
    ScriptedContext c(project);
    c.unsaved = true;
    c.answers = {RunAnswer::Cancel};
    EXPECT_EQ(CheckFile(c, windows), CheckEnd::Cancelled);
    EXPECT_EQ(c.asked, std::vector<std::string>{kSaveFirst});
    EXPECT_TRUE(c.started.empty());
  }
  {  // Yes saves, then checks.
    ScriptedContext c(project);
    c.unsaved = true;
    c.answers = {RunAnswer::Yes};
    EXPECT_EQ(CheckFile(c, windows), CheckEnd::Done);
    EXPECT_EQ(c.saves, 1);
    // One start for the deck and one for its job file.
    EXPECT_EQ(c.started.size(), 2u);
  }
  {  // Yes, then Save As cancelled: nothing is checked.
    ScriptedContext c(project);
    c.unsaved = true;
    c.answers = {RunAnswer::Yes};
    c.saveOutcome = SaveOutcome::Cancelled;
    EXPECT_EQ(CheckFile(c, windows), CheckEnd::Cancelled);
    EXPECT_EQ(c.saves, 1);
    EXPECT_TRUE(c.started.empty());
  }
  // The blocks above need a current deck, so this must come after them.
  project.currentInputFile.clear();
  {  // No deck: any answer but Yes ends.
    ScriptedContext c(project);
    c.answers = {RunAnswer::No};
    EXPECT_EQ(CheckFile(c, windows), CheckEnd::Cancelled);
    EXPECT_EQ(c.asked, std::vector<std::string>{kChooseFile});
    EXPECT_TRUE(c.started.empty());
  }
  {  // A chosen deck with errors: the table opens on it; it does not become current.
    WithDeckError();
    ScriptedContext c(project);
    c.answers = {RunAnswer::Yes};
    c.deckToChoose = deck.string();
    EXPECT_EQ(CheckFile(c, windows), CheckEnd::Done);
    EXPECT_EQ(tableDeck, deck.string());
    EXPECT_TRUE(project.currentInputFile.empty());
  }
}

TEST(CountCheckMessages, CountsFlagsOnly) {
  TempDir dir;
  const fs::path err = dir.path / "D.ERR";
  struct Case {
    const char* what;
    std::vector<std::string> deck, job1, job3;
    // Errors give their number, warnings alone their number negated, and neither gives 0.
    std::int16_t result, warnings;
  };
  // In the deck's file the flag must stand in column 1, so " F" does not count. In a job's file it
  // is the first five columns without their blanks: "  F  8" counts, "F1   8" does not. The last
  // case has two errors in ERR1 and one in ERR3, hence 3, and the absent ERR2 does not stop the
  // count.
  const Case cases[] = {
      {"errors win", {"    2    1", "F    1", "W    1", "F    2"}, {}, {}, 2, 1},
      {"warnings only", {"    0    2", "W    1", "W    1"}, {}, {}, -2, 2},
      {"header not counted, blanks and others not counted", {"F    0", "", " F", "X    1", "f"}, {}, {}, 0, 0},
      {"job flags in five columns", {"    0    0"}, {"    2    1", "F    8", "  F  8", "F1   8", "    W", "W"},
       {"    1    0", "F"}, 3, 2},
  };
  for (const Case& c : cases) {
    for (const char* e : {"ERR1", "ERR3"}) fs::remove(dir.path / (std::string("D.") + e));
    writeFile(err, joinCrLf(c.deck));
    if (!c.job1.empty()) writeFile(dir.path / "D.ERR1", joinCrLf(c.job1));
    if (!c.job3.empty()) writeFile(dir.path / "D.ERR3", joinCrLf(c.job3));
    // Only the deck's findings file is passed; the job files are found from its name.
    const CheckCount n = CountCheckMessages(err.string());
    EXPECT_TRUE(n.counted) << c.what;
    EXPECT_EQ(n.result, c.result) << c.what;
    EXPECT_EQ(n.warnings, c.warnings) << c.what;
  }
  // An empty file is treated like a missing one: not counted, which differs from a counted result
  // of 0.
  writeFile(err, "");
  EXPECT_FALSE(CountCheckMessages(err.string()).counted);
  fs::remove(err);
  EXPECT_FALSE(CountCheckMessages(err.string()).counted);
}

}  // namespace
