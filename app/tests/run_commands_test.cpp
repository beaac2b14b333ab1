// The run commands in the frame, offscreen: Run Simulation through the home
// screen's menu with the real dam engine, its progress window, and Cancel
// of a program that does not end by itself.
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>

#include "app/frame.h"
#include "app/home_screen.h"
#include "app/progress_window.h"
#include "app/tests/app_fixture.h"
#include "common/gui/data_grid.h"
#include "common/gui/messages.h"
#include "project/run_index.h"
#include "screens/input_screen.h"
#include "screens/screen_set.h"
#include "summaries/summary_window.h"
#include "tests/support/test_files.h"

namespace quelda {
namespace {

// Watches the MDI area for the progress window and records every value of
// its gauge.
class ProgressWatch : public QObject {
 public:
  explicit ProgressWatch(QMdiArea* mdi) { mdi->viewport()->installEventFilter(this); }
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::ChildAdded) {
      auto* sub = qobject_cast<QMdiSubWindow*>(static_cast<QChildEvent*>(e)->child());
      auto* w = sub ? qobject_cast<ProgressWindow*>(sub->widget()) : nullptr;
      if (w && w != window) {
        window = w;
        QObject::connect(w->Gauge, &QProgressBar::valueChanged, this, [this](int v) { values.push_back(v); });
      }
    }
    return false;
  }
  QPointer<ProgressWindow> window;
  std::vector<int> values;
};

class RunCommands : public test::AppFixture {
 protected:
  // A frame with the example deck open in a project of its own.
  void Open(Frame& f, const QString& name = "Example") {
    MakeExampleProject(name);
    f.show();
    ASSERT_EQ(f.Load({"QueldaC", deck}), Frame::StartResult::Running);
    ASSERT_EQ(f.project().currentInputFile, deck.toStdString());
    messages.clear();
  }
  // A project `name` holding a copy of the example deck.
  void MakeExampleProject(const QString& name) {
    dir = MakeProject(name);
    deck = dir + "/EXAMPLE.QLC";
    ASSERT_TRUE(QFile::copy(QUELDA_SOURCE_DIR "/examples/Example/EXAMPLE.QLC", deck));
    QFile::setPermissions(deck, QFile::ReadOwner | QFile::WriteOwner);
  }
  std::vector<std::string> IndexedRuns() {
    Project p;
    p.projectFolder = dir.toStdString();
    EXPECT_TRUE(LoadSummaryIndex(p).ok);
    return p.summaryRunNames;
  }
  // An installation directory whose dam engine would run for a minute.
  void UseASlowDamEngine() {
    const QString programs = tmp.path() + "/bin";
    std::filesystem::create_directories(programs.toStdString());
    std::ofstream(programs.toStdString() + "/QueldaSim") << "#!/bin/sh\nexec sleep 60\n";
    std::filesystem::permissions(programs.toStdString() + "/QueldaSim", std::filesystem::perms::owner_all);
    SetInstallationDirectory(programs);
  }
  QString dir, deck;
};

TEST_F(RunCommands, RunSimulationRunsTheDeckWithItsProgressWindow) {
  Frame f;
  Open(f);
  ProgressWatch watch(f.mdiArea());
  f.Home()->mnuBuildFile->trigger();

  // The deck is as saved: nothing to offer, nothing to say.
  EXPECT_TRUE(messages.empty()) << LastText().toStdString();
  // The spillway phase: one sample of spillway 1, then 5, 6, 7.
  EXPECT_EQ(watch.values, (std::vector<int>{0, 1, 2, 3, 4, 1, 5, 6, 7, 8}));
  EXPECT_TRUE(QFile::exists(dir + "/EXAMPLE/EXAMPLE1_0.DIS"));
  QTRY_VERIFY(watch.window.isNull());  // unloaded at the end
  EXPECT_TRUE(QFile::exists(dir + "/EXAMPLE.OUT"));
  EXPECT_TRUE(QFile::exists(dir + "/EXAMPLE.DIS"));
  EXPECT_EQ(IndexedRuns(), (std::vector<std::string>{"EXAMPLE"}));
  EXPECT_EQ(f.project().summaryRunNames, (std::vector<std::string>{"EXAMPLE"}));
  // The run ends on the summary table, active, its menus in the menu bar.
  ASSERT_NE(f.ChildWindow(2), nullptr);
  ASSERT_NE(f.mdiArea()->activeSubWindow(), nullptr);
  EXPECT_EQ(f.mdiArea()->activeSubWindow()->widget(), f.ChildWindow(2));
  EXPECT_EQ(f.MenuBarMenus(), dynamic_cast<MenuOwner*>(f.ChildWindow(2))->Menus());
  EXPECT_TRUE(f.menuBar()->isEnabled());
  EXPECT_TRUE(f.HomeSubWindow()->isEnabled());
}

// After Run Simulation, Windows > Input Interface (from the home screen's
// list and from the summary table's) brings back the screen the engineer
// was on: the home screen, or the input screen left open; never an input
// screen that was not opened.
TEST_F(RunCommands, InputInterfaceAfterARunShowsOnlyWhatWasOpened) {
  Frame f;
  Open(f);
  f.Home()->mnuBuildFile->trigger();
  ASSERT_EQ(IndexedRuns(), (std::vector<std::string>{"EXAMPLE"}));
  auto* table = f.ChildWindow(2);
  ASSERT_NE(table, nullptr);
  auto visibleInputScreens = [&] {
    QStringList shown;
    for (QMdiSubWindow* sub : f.mdiArea()->subWindowList())
      if (sub->isVisible() && qobject_cast<InputScreen*>(sub->widget())) shown << sub->windowTitle();
    return shown;
  };
  auto* entry = table->findChild<QAction*>("mnuWindowsArray1");
  ASSERT_NE(entry, nullptr);
  EXPECT_TRUE(entry->isVisible());
  entry->trigger();
  EXPECT_EQ(f.mdiArea()->activeSubWindow(), f.HomeSubWindow());
  EXPECT_TRUE(visibleInputScreens().isEmpty()) << visibleInputScreens().join(", ").toStdString();
  EXPECT_EQ(ScreenSet::Of(f).Screen(7, false), nullptr);
  // Cascade then arranges the home screen and the summary table alone.
  f.Home()->mnuCascade->trigger();
  EXPECT_TRUE(visibleInputScreens().isEmpty());

  // From an input screen: the list brings that screen back.
  RunCommand("screens.show", &f, "screen", {"3"});
  ASSERT_EQ(visibleInputScreens().size(), 1);
  f.RaiseScreen(2);
  ASSERT_EQ(f.mdiArea()->activeSubWindow()->widget(), table);
  entry->trigger();
  ASSERT_NE(f.mdiArea()->activeSubWindow(), nullptr);
  EXPECT_EQ(f.mdiArea()->activeSubWindow()->widget(), ScreenSet::Of(f).Screen(3, false));
  EXPECT_EQ(visibleInputScreens().size(), 1);
  EXPECT_EQ(ScreenSet::Of(f).Screen(7, false), nullptr);
}

// A run ends by refreshing the windows that show runs; it opens none that
// was not open: no hidden, empty "Graphics" window appears in the Windows
// menus after a run made with the summary table open.
TEST_F(RunCommands, ARunWithTheSummaryTableOpenMakesNoGraphicsWindow) {
  Frame f;
  Open(f);
  RunCommand("home.mnuSummaryTable", f.Home(), "The summary table");
  QWidget* table = f.ChildWindow(2);
  ASSERT_NE(table, nullptr);
  f.ShowHome();
  answers = {QMessageBox::No};
  f.Home()->mnuBuildFile->trigger();
  ASSERT_EQ(IndexedRuns(), (std::vector<std::string>{"EXAMPLE"}));
  EXPECT_EQ(f.ChildWindow(3), nullptr);
  EXPECT_EQ(f.project().childWindowOpen[3], 0);
  for (QMdiSubWindow* sub : f.mdiArea()->subWindowList())
    EXPECT_NE(sub->windowTitle(), "Graphics [  ]") << "a result graph window was made";
  // Neither Windows menu lists a graph window.
  auto* graphics = table->findChild<QAction*>("mnuWindowsArray3");
  ASSERT_NE(graphics, nullptr);
  EXPECT_FALSE(graphics->isVisible());
  f.ShowHome();
  EXPECT_FALSE(f.Home()->mnuWindowsArray[3]->isVisible());
}

// Whichever window a run leaves active, the menu bar shows its menus; with
// none active (the summary table minimised) the frame's own.
TEST_F(RunCommands, TheMenuBarIsNeverEmptyAfterARun) {
  Frame f;
  Open(f);
  RunCommand("home.mnuSummaryTable", f.Home(), "The summary table");
  ASSERT_NE(f.ChildWindow(2), nullptr);
  auto* tableSub = qobject_cast<QMdiSubWindow*>(f.ChildWindow(2)->parentWidget());
  ASSERT_NE(tableSub, nullptr);
  tableSub->showMinimized();
  f.ShowHome();
  answers = {QMessageBox::No};
  f.Home()->mnuBuildFile->trigger();
  ASSERT_EQ(IndexedRuns(), (std::vector<std::string>{"EXAMPLE"}));
  QCoreApplication::processEvents();
  const QList<QMenu*> shown = f.MenuBarMenus();
  QMdiSubWindow* active = f.mdiArea()->activeSubWindow();
  if (auto* owner = active ? dynamic_cast<MenuOwner*>(active->widget()) : nullptr) {
    QList<QMenu*> expected;
    for (QMenu* m : owner->Menus())
      if (m->menuAction()->isVisible()) expected << m;
    EXPECT_FALSE(expected.isEmpty());
    EXPECT_EQ(shown, expected);
  } else {
    EXPECT_TRUE(shown.contains(f.mnuFile));
    EXPECT_TRUE(shown.contains(f.mnuHelp));
  }
  // With no child active the frame's own menus show, though the home
  // screen hid them from its menu bar when it was active.
  f.ShowMenusOf(nullptr);
  EXPECT_EQ(f.MenuBarMenus(), (QList<QMenu*>{f.mnuFile, f.mnuHelp, f.mnuSpacer}));
}

// Run Simulation in the frame from the states in which it has no saved deck
// to run, and after Simulate All: it asks, or runs; never nothing.
TEST_F(RunCommands, RunSimulationAsksWithoutASavedDeckAndRunsAfterSimulateAll) {
  const QString save = "Do you want to save changes before building?";
  const QString choose = "No file is opened or created, choose a file to build?";
  {
    SCOPED_TRACE("no deck: the project opened, nothing typed");
    Frame f;
    MakeExampleProject("NoDeck");
    f.show();
    ASSERT_EQ(f.Load({"QueldaC"}), Frame::StartResult::Running);
    ASSERT_TRUE(f.OpenProjectOk(dir));
    messages.clear();
    answers = {QMessageBox::No};
    f.Home()->mnuBuildFile->trigger();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(LastText(), choose);
    EXPECT_EQ(LastTitle(), "Build");
    EXPECT_FALSE(QFile::exists(dir + "/EXAMPLE.OUT"));
    EXPECT_TRUE(f.HomeSubWindow()->isVisible());
  }
  {
    SCOPED_TRACE("New File, then Run Simulation");
    Frame f;
    Open(f, "NewFile");
    answers = {QMessageBox::No};  // New File's offer to save, if any
    f.Home()->mnuNew->trigger();
    ASSERT_TRUE(f.project().currentInputFile.empty());
    messages.clear();
    answers = {QMessageBox::No, QMessageBox::Cancel};
    f.Home()->mnuBuildFile->trigger();
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0].text, save);
    EXPECT_EQ(messages[1].text, choose);
    EXPECT_FALSE(QFile::exists(dir + "/EXAMPLE.OUT"));
    EXPECT_TRUE(f.HomeSubWindow()->isVisible());
  }
  {
    SCOPED_TRACE("after Simulate All");
    Frame f;
    Open(f, "AfterAll");
    const QString caption = f.Home()->Caption();
    f.Home()->mnuRebuildAll->trigger();
    EXPECT_TRUE(messages.empty());  // the screens hold the deck as saved
    ASSERT_TRUE(QFile::remove(dir + "/EXAMPLE.OUT"));
    // The deck current before is current again, its caption kept.
    EXPECT_EQ(f.project().currentInputFile, deck.toStdString());
    EXPECT_EQ(f.Home()->Caption(), caption);
    messages.clear();
    f.Home()->mnuBuildFile->trigger();
    EXPECT_TRUE(messages.empty());
    EXPECT_TRUE(QFile::exists(dir + "/EXAMPLE.OUT"));
    EXPECT_NE(f.ChildWindow(2), nullptr);  // the run ended on the summary table
  }
}

// Simulate All over decks the dam engine stops on: one message for each,
// the program's fatal-error line first, then the deck, its report and the
// report's reason, so that the boxes tell the decks apart.
TEST_F(RunCommands, SimulateAllNamesEachFailingDeckAndItsReason) {
  Frame f;
  Open(f);
  auto lines = testsupport::readLines(deck.toStdString());
  const auto endrun = std::find(lines.begin(), lines.end(), "ENDRUN");
  ASSERT_NE(endrun, lines.end());
  lines.insert(endrun, "BOGUS     1");
  std::string bad;
  for (const auto& l : lines) bad += l + "\r\n";
  const QStringList failing = {"BAD1", "BAD2", "BAD3"};
  for (const QString& name : failing) testsupport::writeFile((dir + "/" + name + ".QLC").toStdString(), bad);
  messages.clear();
  answers = {QMessageBox::No, QMessageBox::No, QMessageBox::No, QMessageBox::No};
  f.Home()->mnuRebuildAll->trigger();
  QStringList fatal;
  for (const auto& m : messages)
    if (m.text.startsWith("Fatal Error. Check for errors and warnings in the .OUT file.")) fatal << m.text;
  ASSERT_EQ(fatal.size(), failing.size());
  for (int k = 0; k < failing.size(); ++k) {
    const QString badDeck = dir + "/" + failing[k] + ".QLC";
    EXPECT_EQ(fatal[k], QStringLiteral("Fatal Error. Check for errors and warnings in the .OUT file.\n"
                                       "Deck: %1\nReport: %2\nReason--Invalid control word.")
                            .arg(badDeck, dir + "/" + failing[k] + ".OUT"));
  }
  // The example among them went through.
  EXPECT_EQ(IndexedRuns(), (std::vector<std::string>{"EXAMPLE"}));
}

// The example as shipped names its dam report relative to the deck, the
// writer by its whole path. Opened from the command line on a fresh copy
// and left untouched, it has nothing to save: no command offers to.
TEST_F(RunCommands, AnUntouchedExampleDeckAsksNoSaveQuestion) {
  const struct {
    const char* command;
    QAction* HomeScreen::*item;
  } cases[] = {
      {"Check File", &HomeScreen::mnuCheckFile},
      {"Run Simulation", &HomeScreen::mnuBuildFile},
      {"Simulate All Files", &HomeScreen::mnuRebuildAll},
  };
  int k = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.command);
    const QString project = tmp.path() + QStringLiteral("/Untouched%1/Example").arg(++k);
    QDir().mkpath(project);
    for (const QFileInfo& fi : QDir(QUELDA_SOURCE_DIR "/examples/Example").entryInfoList(QDir::Files)) {
      ASSERT_TRUE(QFile::copy(fi.absoluteFilePath(), project + "/" + fi.fileName()));
      QFile::setPermissions(project + "/" + fi.fileName(), QFile::ReadOwner | QFile::WriteOwner);
    }
    dir = project;
    Frame f;
    f.show();
    ASSERT_EQ(f.Load({"QueldaC", project + "/EXAMPLE.QLC"}), Frame::StartResult::Running);
    messages.clear();
    answers = {QMessageBox::No, QMessageBox::No};  // whatever a question may be
    (f.Home()->*c.item)->trigger();
    for (const auto& m : messages) EXPECT_FALSE(m.text.startsWith("Do you want to save changes")) << m.text.toStdString();
    EXPECT_EQ(f.project().dataChanged, 0);
  }
}

// Save As and every offer to save first propose the current deck under its
// own name, in its own folder.
TEST_F(RunCommands, SaveOffersTheCurrentDecksNameAndFolder) {
  std::vector<FileRequest> requests;
  SetFileChooser([&](QWidget*, const FileRequest& r) {
    requests.push_back(r);
    return QStringList{};  // cancelled: nothing is written
  });
  Frame f;
  Open(f);
  auto expectOffersTheDeck = [&](const char* what) {
    SCOPED_TRACE(what);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].kind, FileRequest::Kind::Save);
    EXPECT_EQ(requests[0].fileName, "EXAMPLE.QLC");
    EXPECT_EQ(QFileInfo(requests[0].directory).canonicalFilePath(), QFileInfo(dir).canonicalFilePath());
    requests.clear();
  };
  f.Home()->mnuSaveAs->trigger();
  expectOffersTheDeck("Save As");

  // An edit: the checks and runs offer to save first, and Yes is Save As.
  f.project().inputs.SetText("frmProjectInformation.txtWatershedID", "Edited");
  ASSERT_EQ(f.project().dataChanged, -1);
  const struct {
    const char* command;
    QAction* HomeScreen::*item;
    const char* question;
  } offers[] = {
      {"Check File", &HomeScreen::mnuCheckFile,
       "Do you want to save changes to the current file before checking integrity?"},
      {"Run Simulation", &HomeScreen::mnuBuildFile, "Do you want to save changes before building?"},
  };
  for (const auto& o : offers) {
    messages.clear();
    answers = {QMessageBox::Yes, QMessageBox::Cancel, QMessageBox::Cancel};
    (f.Home()->*o.item)->trigger();
    ASSERT_FALSE(messages.empty()) << o.command;
    EXPECT_EQ(messages[0].text, o.question);
    if (std::string(o.command) == "Run Simulation") {
      // A question, which Cancel answers too.
      EXPECT_EQ(messages[0].icon, MsgIcon::Question);
      EXPECT_EQ(messages[0].buttons, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    }
    expectOffersTheDeck(o.command);
  }

  // The offer to save before the project closes.
  messages.clear();
  answers = {QMessageBox::Yes};
  EXPECT_FALSE(f.CloseProject(true));  // the save was cancelled: the project stays
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(LastText(), "Do you want to save changes to the current file before exiting?");
  expectOffersTheDeck("Exit");
  SetFileChooser(nullptr);
}

// Run Simulation after an edit, Yes to the offer to save, then the file
// dialog cancelled: nothing runs on the deck as it was, nothing enters the
// run index or opens the summary table, and the edit stays unsaved.
TEST_F(RunCommands, ASaveCancelledAfterYesRunsNothing) {
  SetFileChooser([](QWidget*, const FileRequest&) { return QStringList{}; });
  Frame f;
  Open(f);
  f.project().inputs.SetText("frmProjectInformation.txtWatershedID", "Edited");
  ASSERT_EQ(f.project().dataChanged, -1);
  const std::vector<std::string> indexed = IndexedRuns();
  const QStringList before = QDir(dir).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
  answers = {QMessageBox::Yes};
  f.Home()->mnuBuildFile->trigger();
  ASSERT_FALSE(messages.empty());
  EXPECT_EQ(messages[0].text, "Do you want to save changes before building?");
  EXPECT_EQ(messages.size(), 1u) << LastText().toStdString();
  EXPECT_EQ(IndexedRuns(), indexed);
  EXPECT_EQ(QDir(dir).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), before);
  EXPECT_EQ(f.project().dataChanged, -1);
  EXPECT_EQ(f.project().inputs.Text("frmProjectInformation.txtWatershedID"), "Edited");
  SetFileChooser(nullptr);
}

TEST_F(RunCommands, ConvertAllWritesEveryDeckIntoNew) {
  Frame f;
  Open(f);
  // Another deck, converted after the current one: the screens must not
  // take its input.
  {
    QFile other(dir + "/ZOTHER.QLC");
    QFile example(deck);
    ASSERT_TRUE(example.open(QIODevice::ReadOnly) && other.open(QIODevice::WriteOnly));
    other.write(example.readAll());
  }
  const QString caption = f.Home()->windowTitle();
  // After an edit the screens differ from the deck as saved: saving first
  // is offered.
  f.project().inputs.SetText("frmProjectInformation.txtWatershedID", "Edited");
  answers = {QMessageBox::No};
  f.Home()->mnuConvertAll->trigger();
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(LastText(), "Do you want to save changes to the current file before converting all files?");
  EXPECT_TRUE(QFile::exists(dir + "/New/EXAMPLEP.p2c"));
  EXPECT_TRUE(QFile::exists(dir + "/New/EXAMPLEP.AS1"));
  EXPECT_TRUE(QFile::exists(dir + "/New/ZOTHERP.p2c"));
  // The project is as it was: its caption, its current deck, the screens'
  // input with the edit (still unsaved), which Save As offers to save under
  // the current deck's name.
  EXPECT_EQ(f.Home()->windowTitle(), caption);
  EXPECT_EQ(f.windowTitle().contains("Converting"), false);
  EXPECT_EQ(f.project().currentInputFile, deck.toStdString());
  EXPECT_EQ(f.project().inputs.Text("frmProjectInformation.txtWatershedID"), "Edited");
  EXPECT_EQ(f.project().dataChanged, -1);
  EXPECT_TRUE(f.menuBar()->isEnabled());
  std::vector<FileRequest> requests;
  SetFileChooser([&](QWidget*, const FileRequest& r) {
    requests.push_back(r);
    return QStringList{};
  });
  messages.clear();
  f.Home()->mnuSaveAs->trigger();
  SetFileChooser(nullptr);
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(QDir(requests[0].directory).filePath(requests[0].fileName), deck);

  // Again: New exists.
  messages.clear();
  answers = {QMessageBox::No};
  f.Home()->mnuConvertAll->trigger();
  ASSERT_EQ(messages.size(), 2u);
  EXPECT_EQ(LastText(), "The folder New already exists in the project directory.");
}

// A deck the engines run but a save rewrites is converted too, and what the
// conversion rewrote is said once, as on opening it.
TEST_F(RunCommands, ConvertAllConvertsADeckASaveRewritesAndSaysSo) {
  Frame f;
  Open(f);
  const QString noted = dir + "/NOTE.QLC";
  ASSERT_TRUE(QFile::copy(QUELDA_TEST_DATA "/project/optword.QLC", noted));
  // The example is open untouched: no save question, the note alone.
  f.Home()->mnuConvertAll->trigger();
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(LastTitle(), QString("Data Check"));
  EXPECT_EQ(LastText(), noted + "\nThe deck is read as the engines read it. A save will rewrite:\n"
                                "OPTION: the analysis \"NONE\" (columns 41-50) is read as the engines read column "
                                "41, no breach analysis; a save writes \"NOBREACH\".");
  EXPECT_TRUE(QFile::exists(dir + "/New/EXAMPLEP.p2c"));
  ASSERT_TRUE(QFile::exists(dir + "/New/NOTEP.p2c"));
  EXPECT_EQ(testsupport::readLines((dir + "/New/NOTEP.p2c").toStdString())[1],
            "OPTION    SIMPLE    EARTH               NOBREACH  ");
}

TEST_F(RunCommands, CancelEndsTheRunningProgramAndTheRun) {
  Frame f;
  Open(f);
  UseASlowDamEngine();

  ProgressWatch watch(f.mdiArea());
  bool menusDisabled = false, homeDisabled = false, clicked = false;
  QTimer canceller;
  QObject::connect(&canceller, &QTimer::timeout, [&] {
    if (!watch.window || clicked || watch.values.size() < 3) return;  // the engine has started
    menusDisabled = !f.menuBar()->isEnabled();
    homeDisabled = !f.HomeSubWindow()->isEnabled();
    EXPECT_TRUE(watch.window->cmdCancel->isVisible());
    EXPECT_TRUE(watch.window->isEnabled());
    QTest::keyClick(watch.window, Qt::Key_Escape);
    clicked = true;
  });
  canceller.start(20);
  const auto start = std::chrono::steady_clock::now();
  f.Home()->mnuBuildFile->trigger();
  canceller.stop();

  EXPECT_TRUE(clicked);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(30));
  EXPECT_TRUE(menusDisabled);
  EXPECT_TRUE(homeDisabled);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(LastText(), "The run was cancelled.");
  EXPECT_EQ(LastTitle(), "Build");
  EXPECT_TRUE(IndexedRuns().empty());
  QTRY_VERIFY(watch.window.isNull());
  EXPECT_TRUE(f.menuBar()->isEnabled());
  EXPECT_TRUE(f.HomeSubWindow()->isEnabled());
}

// A re-run deletes the earlier run's outputs: the deck's entry leaves the
// run index and the open summary table at once, and a cancelled re-run
// leaves it out.
TEST_F(RunCommands, ACancelledReRunLeavesTheDeckOutOfTheIndexAndTheOpenSummaryTable) {
  Frame f;
  Open(f);
  f.Home()->mnuBuildFile->trigger();
  ASSERT_EQ(IndexedRuns(), (std::vector<std::string>{"EXAMPLE"}));
  auto* table = dynamic_cast<SummaryTableWindow*>(f.ChildWindow(2));
  ASSERT_NE(table, nullptr);
  const auto listsExample = [&] {
    for (int r = 0; r < table->damSum->Rows(); ++r)
      for (int c = 0; c < table->damSum->Cols(); ++c)
        if (table->damSum->CellText(r, c) == "EXAMPLE") return true;
    return false;
  };
  EXPECT_TRUE(listsExample());

  // The re-run's dam engine would run for a minute; it is cancelled once
  // it runs, the table still open.
  UseASlowDamEngine();
  ProgressWatch watch(f.mdiArea());
  bool listedWhileRunning = true;
  QTimer canceller;
  QObject::connect(&canceller, &QTimer::timeout, [&] {
    if (!watch.window || watch.values.size() < 3) return;
    listedWhileRunning = listsExample() || f.project().summaryRunCount != 0;
    QTest::keyClick(watch.window, Qt::Key_Escape);
    canceller.stop();
  });
  canceller.start(20);
  messages.clear();
  f.ShowHome();
  f.Home()->mnuBuildFile->trigger();
  canceller.stop();

  EXPECT_EQ(LastText(), "The run was cancelled.");
  EXPECT_FALSE(listedWhileRunning);
  EXPECT_TRUE(IndexedRuns().empty());
  EXPECT_TRUE(f.project().summaryRunNames.empty());
  ASSERT_EQ(f.ChildWindow(2), table);
  EXPECT_FALSE(listsExample());
}

}  // namespace
}  // namespace quelda
