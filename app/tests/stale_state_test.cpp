// What the program says about itself must be true: a deck opened and left
// as it is has nothing to save, whatever way it was opened and whatever
// screens were looked at; the frame's close box offers to save an edit as
// Exit does; the Windows lists name only windows that exist, and a window
// chosen from them comes back as it was before it was minimised.
#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>
#include <deque>
#include <functional>

#include "app/file_commands.h"
#include "app/frame.h"
#include "app/home_screen.h"
#include "app/tests/app_fixture.h"
#include "common/gui/shell.h"
#include "project/project.h"
#include "tests/support/test_files.h"

namespace quelda {
namespace {

const char* kProjectId = "frmProjectInformation.txtWatershedID";
const QString kSaveQuestion = "Do you want to save changes to the current file before exiting?";

QString Data(const QString& rel) { return QString(QUELDA_TEST_DATA) + "/" + rel; }
QString Example() { return QString(QUELDA_SOURCE_DIR) + "/examples/Example/EXAMPLE.QLC"; }

class StaleState : public test::FileChooserFixture {
 public:

  // `from` copied into the project folder under its own name.
  QString CopyIn(const QString& folder, const QString& from) {
    const QString to = folder + "/" + QFileInfo(from).fileName().toUpper();
    QFile::remove(to);
    EXPECT_TRUE(QFile::copy(from, to)) << from.toStdString();
    QFile::setPermissions(to, QFile::ReadOwner | QFile::WriteOwner);
    return to;
  }
  void Choose(const QString& path) { choices.push_back(QStringList{path}); }

  // Every input screen brought forward in turn, then the home screen: what
  // an engineer does to look a deck over.
  static void LookAtEveryScreen(Frame& f) {
    for (int n = 1; n <= 12; ++n) RunCommand("screens.show", &f, "screen", {QString::number(n)});
    f.ShowHome();
    QCoreApplication::processEvents();
  }
};

// ------------------------------------------------------------ nothing to save

enum class OpenPath { OpenFile, AfterAnotherDeck, AfterNewFile, ReopenedProject, RecentProject, CommandLine, Imported };

struct PathCase {
  const char* name;
  OpenPath path;
};

const PathCase kPaths[] = {
    {"Open File", OpenPath::OpenFile},
    {"Open File after another deck", OpenPath::AfterAnotherDeck},
    {"Open File after New File", OpenPath::AfterNewFile},
    {"Open File in a project reopened after Exit", OpenPath::ReopenedProject},
    {"Open File in a project from the recent list", OpenPath::RecentProject},
    {"the command line", OpenPath::CommandLine},
    {"Import File, then Open File", OpenPath::Imported},
};

class OpenedDecks : public StaleState {
 public:
  // Opens `deck` (a file outside the project) the way `path` says; false
  // when a step could not be taken.
  bool Open(Frame& f, const QString& folder, const QString& deck, OpenPath path) {
    auto openFile = [&](const QString& inProject) {
      Choose(inProject);
      OpenFile(f, f.Home());
      return f.project().currentInputFile == inProject.toStdString();
    };
    if (path == OpenPath::CommandLine) {
      const QString inProject = CopyIn(folder, deck);
      return f.Load({"QueldaC", inProject}) == Frame::StartResult::Running &&
             f.project().currentInputFile == inProject.toStdString();
    }
    if (f.Load({"QueldaC"}) != Frame::StartResult::Running || !f.OpenProjectOk(folder)) return false;
    switch (path) {
      case OpenPath::OpenFile:
        break;
      case OpenPath::AfterAnotherDeck:
        if (!openFile(CopyIn(folder, Data("project/minimal.QLC")))) return false;
        break;
      case OpenPath::AfterNewFile:
        f.Home()->mnuNew->trigger();
        break;
      case OpenPath::ReopenedProject:
      case OpenPath::RecentProject:
        if (!openFile(CopyIn(folder, Data("project/minimal.QLC")))) return false;
        if (!f.CloseProject(true)) return false;
        if (path == OpenPath::ReopenedProject ? !f.OpenProjectOk(folder) : (f.OpenRecentProject(1), !f.Home(false)))
          return false;
        break;
      case OpenPath::Imported: {
        Choose(deck);
        f.Home()->mnuImport->trigger();
        return openFile(folder + "/" + QFileInfo(deck).fileName());
      }
      case OpenPath::CommandLine:
        break;
    }
    return openFile(CopyIn(folder, deck));
  }
};

// Every way of opening the example deck (three-line tables, a spillway job)
// and the full fixture, every screen looked at: Exit asks nothing, and
// neither do New File and Open File.
TEST_F(OpenedDecks, ADeckOpenedAndLeftAsItIsHasNothingToSave) {
  int k = 0;
  for (const QString& deck : {Example(), Data("project/full.QLC")}) {
    for (const PathCase& c : kPaths) {
      const std::string where = std::string(c.name) + ", " + QFileInfo(deck).fileName().toStdString();
      const QString folder = MakeProject(QString("P%1").arg(++k));
      messages.clear();
      Frame f;
      ASSERT_TRUE(Open(f, folder, deck, c.path)) << where << ": " << LastText().toStdString();
      messages.clear();
      LookAtEveryScreen(f);
      EXPECT_EQ(f.project().dataChanged, 0) << where;
      EXPECT_TRUE(f.CloseProject(true)) << where;
      EXPECT_TRUE(messages.empty()) << where << ": " << LastText().toStdString();
      EXPECT_EQ(f.Home(false), nullptr) << where;
    }
  }
}

// Every fixture deck of the project tests, opened with Open File and looked
// over: nothing to save.
TEST_F(OpenedDecks, EveryFixtureDeckOpensWithNothingToSave) {
  const QString folder = MakeProject("P");
  Frame f;
  ASSERT_TRUE(Open(f, folder, Data("project/minimal.QLC"), OpenPath::OpenFile));
  const QStringList decks = QDir(Data("project")).entryList({"*.QLC"}, QDir::Files, QDir::Name);
  ASSERT_GT(decks.size(), 10);
  for (const QString& name : decks) {
    const QString deck = CopyIn(folder, Data("project/" + name));
    messages.clear();
    Choose(deck);
    OpenFile(f, f.Home());
    ASSERT_EQ(f.project().currentInputFile, deck.toStdString()) << name.toStdString();
    LookAtEveryScreen(f);
    EXPECT_EQ(f.project().dataChanged, 0) << name.toStdString();
    // The next Open File asks nothing before its dialog.
    const size_t before = messages.size();
    Choose(QString());
    OpenFile(f, f.Home());
    EXPECT_EQ(messages.size(), before) << name.toStdString() << ": " << LastText().toStdString();
  }
}

// ------------------------------------------------------------ the close box

TEST_F(StaleState, TheFramesCloseBoxOffersToSaveAnEdit) {
  struct Case {
    const char* name;
    std::deque<QMessageBox::StandardButton> answers;
    bool chooseName;
    bool ends, saved;
  };
  const Case cases[] = {
      {"Yes, a name", {QMessageBox::Yes}, true, true, true},
      {"Yes, the dialog cancelled", {QMessageBox::Yes}, false, false, false},
      {"No", {QMessageBox::No}, false, true, false},
      {"Cancel", {QMessageBox::Cancel}, false, false, false},
  };
  int k = 0;
  for (const Case& c : cases) {
    const QString folder = MakeProject(QString("C%1").arg(++k));
    Frame f;
    ASSERT_EQ(f.Load({"QueldaC"}), Frame::StartResult::Running);
    ASSERT_TRUE(f.OpenProjectOk(folder));
    f.project().inputs.SetText(kProjectId, "Edited");
    ASSERT_EQ(f.project().dataChanged, -1);
    messages.clear();
    answers = c.answers;
    const QString saved = folder + "/SAVED.QLC";
    if (c.chooseName) Choose(saved);
    f.close();
    ASSERT_FALSE(messages.empty()) << c.name;
    EXPECT_EQ(messages[0].text, kSaveQuestion) << c.name;
    EXPECT_EQ(messages[0].buttons, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel) << c.name;
    // The answer is the only question.
    EXPECT_EQ(messages.size(), 1u) << c.name << ": " << LastText().toStdString();
    EXPECT_EQ(f.ShutDownDone(), c.ends) << c.name;
    EXPECT_EQ(QFileInfo::exists(saved), c.saved) << c.name;
    if (c.saved) {
      const std::string first = testsupport::readLines(saved.toStdString()).front();
      EXPECT_NE(first.find("Edited"), std::string::npos) << first;
    }
    if (!c.ends) {
      // The project stays open with its edit.
      ASSERT_NE(f.Home(false), nullptr) << c.name;
      EXPECT_EQ(f.project().inputs.Text(kProjectId), "Edited") << c.name;
      EXPECT_EQ(f.project().dataChanged, -1) << c.name;
      EXPECT_EQ(f.project().programClosing, 0) << c.name;
    }
  }
}

// ------------------------------------------------------------ windows lists

// Every registered window the list can name, opened and then outlived by a
// command that reads decks: the list of every open window shows an entry
// exactly for each window that exists.
TEST_F(StaleState, WindowsListsNameOnlyWindowsThatExist) {
  struct Step {
    const char* name;
    std::function<void(StaleState*, Frame&, const QString&)> run;
  };
  const Step steps[] = {
      {"Open File",
       [](StaleState* t, Frame& f, const QString& folder) {
         t->Choose(t->CopyIn(folder, Data("project/full.QLC")));
         OpenFile(f, f.Home());
       }},
      {"New File", [](StaleState*, Frame& f, const QString&) { f.Home()->mnuNew->trigger(); }},
      {"Convert All",
       [](StaleState* t, Frame& f, const QString& folder) {
         t->CopyIn(folder, Data("project/minimal.QLC"));
         QDir(folder + "/New").removeRecursively();
         f.Home()->mnuConvertAll->trigger();
       }},
  };
  auto expectTrueLists = [](Frame& f, const std::string& where) {
    for (int k = 2; k <= 5; ++k) {
      const bool exists = f.ChildWindow(k) != nullptr;
      EXPECT_EQ(f.project().childWindowOpen[k] == -1, exists) << where << ", window " << k;
      for (int owner = 1; owner <= 5; ++owner) {
        auto* holder = dynamic_cast<WindowsMenuHolder*>(owner == 1 ? f.Home() : f.ChildWindow(owner));
        if (!holder) continue;
        QAction* entry = holder->WindowsMenuArray()[static_cast<size_t>(k)];
        if (!entry) continue;
        EXPECT_EQ(entry->isVisible(), exists) << where << ", window " << k << " in the list of " << owner;
      }
    }
  };
  int opened = 0;
  for (int n = 2; n <= 5; ++n) {
    for (const Step& step : steps) {
      const std::string where = std::string("window ") + std::to_string(n) + ", " + step.name;
      const QString folder = MakeProject(QString("W%1%2").arg(n).arg(step.name).remove(' '));
      Frame f;
      ASSERT_EQ(f.Load({"QueldaC"}), Frame::StartResult::Running);
      ASSERT_TRUE(f.OpenProjectOk(folder));
      f.RaiseScreen(n);
      if (!f.ChildWindow(n)) continue;  // needs a run to open
      ++opened;
      messages.clear();
      answers = {QMessageBox::No, QMessageBox::No, QMessageBox::No};
      step.run(this, f, folder);
      QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
      expectTrueLists(f, where);
      // A window the list names comes up whole when chosen.
      for (int k = 2; k <= 5; ++k)
        if (f.project().childWindowOpen[k] == -1) {
          f.RaiseScreen(k);
          EXPECT_NE(f.ChildWindow(k), nullptr) << where;
        }
    }
  }
  // The summary table and the summary graphics open without a run.
  EXPECT_GE(opened, 2 * 3);
}

// Each window that can be chosen from a Windows list, minimised from its
// normal and from its maximised state, comes back in that state.
TEST_F(StaleState, AWindowChosenFromTheListComesBackAsItWas) {
  Frame f;
  f.show();
  ASSERT_EQ(f.Load({"QueldaC"}), Frame::StartResult::Running);
  ASSERT_TRUE(f.OpenProjectOk(MakeProject("M")));
  int tried = 0;
  for (int n = 2; n <= 5; ++n) {
    f.RaiseScreen(n);
    QWidget* w = f.ChildWindow(n);
    if (!w) continue;
    auto* sub = qobject_cast<QMdiSubWindow*>(w->parentWidget());
    ASSERT_NE(sub, nullptr) << n;
    for (bool maximised : {false, true}) {
      maximised ? sub->showMaximized() : sub->showNormal();
      QTRY_COMPARE(sub->isMaximized(), maximised);
      sub->showMinimized();
      QTRY_VERIFY(sub->isMinimized());
      f.ShowHome();
      f.RaiseScreen(n);
      EXPECT_FALSE(sub->isMinimized()) << n << (maximised ? " maximised" : " normal");
      EXPECT_EQ(sub->isMaximized(), maximised) << n;
      EXPECT_EQ(f.mdiArea()->activeSubWindow(), sub) << n;
      ++tried;
    }
    sub->showNormal();
  }
  EXPECT_GE(tried, 4);
}

}  // namespace
}  // namespace quelda
