// The windows of a project go with it: every window the Windows lists can
// name, and the input screens, after every command that closes the project
// or opens another; the spillway graph window is one of the listed windows;
// Delete Project of the open project offers to save an edit first.
#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTest>
#include <filesystem>
#include <functional>

#include "app/frame.h"
#include "app/home_screen.h"
#include "app/tests/app_fixture.h"
#include "common/gui/installation.h"
#include "common/gui/shell.h"
#include "project/project.h"
#include "results/spillway_graph_commands.h"
#include "results/spillway_graph_window.h"
#include "screens/input_screen.h"
#include "tests/support/test_files.h"

namespace quelda {
namespace {

namespace fs = std::filesystem;

const char* kProjectId = "frmProjectInformation.txtWatershedID";

class ProjectWindows : public test::FileChooserFixture {
 public:
  // For the commands of a table, run with the fixture.
  using FileChooserFixture::answers;
  using FileChooserFixture::MakeProject;
  using FileChooserFixture::tmp;

 protected:
  // A copy of the summary fixture project (a run with a sampled spillway,
  // whose graphs the spillway graph window shows).
  QString CopyProject(const QString& name) {
    const fs::path to = fs::path(tmp.path().toStdString()) / name.toStdString();
    fs::copy(fs::path(QUELDA_TEST_DATA) / "summaries" / "project", to, fs::copy_options::recursive);
    return QString::fromStdString(to.string());
  }
  // The spillway graphs of the fixture's run.
  static SpillwayGraphWindow* OpenGraphs(Frame& f, const QString& folder) {
    return ShowSpillwayGraphs(f, folder + "/ALPHA/ALPHA1_0.P2D", folder + "/ALPHA.OUT", false);
  }
  // Every window a Windows list can name that opens without a run of its
  // own, and an input screen.
  static void OpenEveryWindow(Frame& f, const QString& folder) {
    for (int n : {2, 3, 4, 5}) f.RaiseScreen(n);
    OpenGraphs(f, folder);
    RunCommand("screens.show", &f, "screen", {"3"});
    QCoreApplication::processEvents();
  }
  static QStringList VisibleWindows(Frame& f) {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QStringList shown;
    for (QMdiSubWindow* sub : f.mdiArea()->subWindowList())
      if (sub->isVisible()) shown << sub->windowTitle();
    return shown;
  }
  static bool InputScreenShown(Frame& f) {
    for (QMdiSubWindow* sub : f.mdiArea()->subWindowList())
      if (sub->isVisible() && qobject_cast<InputScreen*>(sub->widget())) return true;
    return false;
  }
  void Choose(const QString& path) { choices.push_back(QStringList{path}); }
  // The frame shown and started, with `folder` open as its project.
  static void Start(Frame& f, const QString& folder) {
    f.show();
    ASSERT_EQ(f.Load({"QueldaC"}), Frame::StartResult::Running);
    ASSERT_TRUE(f.OpenProjectOk(folder));
  }
};

// The spillway graph window is window 7 of the Windows lists: named by the
// lists of the open windows while it is open, listing them in its own, and
// chosen from them.
TEST_F(ProjectWindows, TheSpillwayGraphsAreOnTheWindowsLists) {
  Frame f;
  const QString folder = CopyProject("G");
  ASSERT_NO_FATAL_FAILURE(Start(f, folder));
  f.RaiseScreen(2);
  ASSERT_NE(f.ChildWindow(2), nullptr);
  QPointer<SpillwayGraphWindow> graphs = OpenGraphs(f, folder);
  ASSERT_TRUE(graphs);
  EXPECT_EQ(f.ChildWindow(7), graphs.data());
  EXPECT_EQ(f.project().childWindowOpen[7], -1);
  // Entry k of the Windows list of window `owner`, as the list shows it
  // when that window is active.
  auto entry = [&](int owner, int k) {
    f.RaiseScreen(owner);
    QWidget* w = owner == 1 ? static_cast<QWidget*>(f.Home()) : f.ChildWindow(owner);
    return w ? w->findChild<QAction*>(QString("mnuWindowsArray%1").arg(k)) : nullptr;
  };
  for (int owner : {1, 2, 7})
    for (int k : {1, 2, 3, 4, 5, 7}) {
      QAction* a = entry(owner, k);
      ASSERT_NE(a, nullptr) << owner << " " << k;
      EXPECT_EQ(a->isVisible(), k == 1 || k == 2 || k == 7) << "entry " << k << " in the list of " << owner;
    }
  auto holder = [&](int n) { return dynamic_cast<WindowsMenuHolder*>(n == 1 ? f.Home() : f.ChildWindow(n)); };
  // Every list names it as its caption does.
  EXPECT_EQ(graphs->windowTitle(), "Graphs");
  for (int owner : {1, 2, 7}) EXPECT_EQ(entry(owner, 7)->text().remove('&'), graphs->windowTitle()) << owner;
  // Chosen from another window's list, it comes to the front; its own list
  // brings the others.
  f.ShowHome();
  f.Home()->mnuWindowsArray[7]->trigger();
  EXPECT_EQ(f.mdiArea()->activeSubWindow(), graphs->SubWindow());
  holder(7)->WindowsMenuArray()[2]->trigger();
  EXPECT_EQ(f.mdiArea()->activeSubWindow()->widget(), f.ChildWindow(2));
  // Closed, it leaves every list.
  graphs->mnuExit_Click();
  QTRY_VERIFY(graphs.isNull());
  EXPECT_EQ(f.project().childWindowOpen[7], 0);
  EXPECT_FALSE(f.Home()->mnuWindowsArray[7]->isVisible());
  EXPECT_FALSE(entry(2, 7)->isVisible());
}

// Every command that closes the open project or opens another: afterwards
// no window of the project that was open is left, open, listed or shown.
TEST_F(ProjectWindows, EveryProjectCommandTakesTheProjectsWindowsAlong) {
  struct Command {
    const char* name;
    std::function<void(ProjectWindows*, Frame&, const QString& folder)> run;
    bool projectOpen;  // a project is open afterwards
  };
  const Command commands[] = {
      {"Exit", [](ProjectWindows*, Frame& f, const QString&) { EXPECT_TRUE(f.CloseProject(true)); }, false},
      {"Delete Project",
       [](ProjectWindows* t, Frame& f, const QString& folder) {
         t->answers = {QMessageBox::Yes};
         EXPECT_TRUE(f.DeleteProjectOk(folder));
       },
       false},
      {"Open Project",
       [](ProjectWindows* t, Frame& f, const QString&) { EXPECT_TRUE(f.OpenProjectOk(t->MakeProject("Other"))); },
       true},
      {"New Project",
       [](ProjectWindows* t, Frame& f, const QString&) { EXPECT_TRUE(f.NewProjectOk(t->tmp.path() + "/New")); },
       true},
      {"a project from the recent list",
       [](ProjectWindows* t, Frame& f, const QString& folder) {
         const QString other = t->MakeProject("Recent");
         ASSERT_TRUE(f.OpenProjectOk(other));
         ASSERT_TRUE(f.OpenProjectOk(folder));
         OpenEveryWindow(f, folder);
         f.OpenRecentProject(2);
         EXPECT_EQ(QString::fromStdString(f.project().projectFolder), other);
       },
       true},
  };
  int k = 0;
  for (const Command& c : commands) {
    SCOPED_TRACE(c.name);
    Frame f;
    const QString folder = CopyProject(QString("P%1").arg(++k));
    ASSERT_NO_FATAL_FAILURE(Start(f, folder));
    OpenEveryWindow(f, folder);
    for (int n : {2, 3, 4, 5, 7}) ASSERT_NE(f.ChildWindow(n), nullptr) << n;
    ASSERT_TRUE(InputScreenShown(f));
    messages.clear();
    c.run(this, f, folder);
    const QStringList shown = VisibleWindows(f);
    for (int n = 2; n <= 7; ++n) {
      EXPECT_EQ(f.ChildWindow(n), nullptr) << n;
      EXPECT_EQ(f.project().childWindowOpen[n], 0) << n;
    }
    EXPECT_EQ(OpenSpillwayGraphs(), nullptr);
    EXPECT_FALSE(InputScreenShown(f));
    if (c.projectOpen) {
      ASSERT_NE(f.Home(false), nullptr);
      EXPECT_EQ(shown, QStringList{f.HomeSubWindow()->windowTitle()});
      for (int n : {2, 3, 4, 5, 7}) EXPECT_FALSE(f.Home()->mnuWindowsArray[static_cast<size_t>(n)]->isVisible()) << n;
      // Nothing of the project's input or deck stays.
      EXPECT_EQ(f.project().currentInputFile, "");
    } else {
      EXPECT_EQ(f.Home(false), nullptr);
      EXPECT_TRUE(shown.isEmpty()) << shown.join(", ").toStdString();
    }
    EXPECT_TRUE(messages.size() <= 1u) << LastText().toStdString();
  }
}

// Delete Project of the open project with an edit not saved: the save is
// offered as Exit offers it; Cancel keeps the project open and listed, No
// and Yes close it with its screens. The folder itself stays.
TEST_F(ProjectWindows, DeletingTheOpenProjectOffersToSaveAnEditFirst) {
  struct Case {
    const char* name;
    QMessageBox::StandardButton answer;
    bool closed;
  };
  const Case cases[] = {{"Cancel", QMessageBox::Cancel, false},
                        {"No", QMessageBox::No, true},
                        {"Yes", QMessageBox::Yes, true}};
  int k = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Frame f;
    const QString folder = MakeProject(QString("D%1").arg(++k));
    ASSERT_NO_FATAL_FAILURE(Start(f, folder));
    RunCommand("screens.show", &f, "screen", {"1"});
    f.project().inputs.SetText(kProjectId, "Edited");
    ASSERT_EQ(f.project().dataChanged, -1);
    const QString saved = folder + "/SAVED.QLC";
    if (c.answer == QMessageBox::Yes) Choose(saved);
    messages.clear();
    answers = {QMessageBox::Yes, c.answer};
    EXPECT_EQ(f.DeleteProjectOk(folder), c.closed);
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0].title, "Delete Project");
    EXPECT_EQ(messages[1].text, "Do you want to save changes to the current file before deleting the project?");
    EXPECT_EQ(messages[1].buttons, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    EXPECT_TRUE(QFileInfo::exists(folder + "/owner"));
    bool listed = false;
    for (QAction* a : f.RecentProjectActions()) listed = listed || a->text().endsWith(folder);
    if (!c.closed) {
      EXPECT_EQ(QString::fromStdString(f.project().projectFolder), folder);
      EXPECT_EQ(f.project().inputs.Text(kProjectId), "Edited");
      EXPECT_EQ(f.project().dataChanged, -1);
      EXPECT_TRUE(InputScreenShown(f));
      EXPECT_TRUE(listed);
      continue;
    }
    EXPECT_EQ(f.project().projectFolder, "");
    EXPECT_EQ(f.Home(false), nullptr);
    EXPECT_TRUE(VisibleWindows(f).isEmpty()) << VisibleWindows(f).join(", ").toStdString();
    EXPECT_FALSE(listed);
    EXPECT_EQ(f.project().inputs.Text(kProjectId), "");
    EXPECT_EQ(QFileInfo::exists(saved), c.answer == QMessageBox::Yes);
    if (c.answer == QMessageBox::Yes) {
      const std::string first = testsupport::readLines(saved.toStdString()).front();
      EXPECT_NE(first.find("Edited"), std::string::npos) << first;
    }
  }
}

// Every other command that takes the open project away (Open Project, a
// project of the recent list, New Project) offers an edit for saving first:
// Cancel keeps the project with its edit; No opens the other project; Yes
// saves the edit, then opens it.
TEST_F(ProjectWindows, OpeningAnotherProjectOffersToSaveAnEditFirst) {
  struct Command {
    const char* name;
    const char* before;  // what the offer names
    std::function<bool(ProjectWindows*, Frame&, const QString& other)> run;
  };
  const Command commands[] = {
      {"Open Project", "opening another project",
       [](ProjectWindows*, Frame& f, const QString& other) { return f.OpenProjectOk(other); }},
      {"a project from the recent list", "opening another project",
       [](ProjectWindows*, Frame& f, const QString&) {
         f.OpenRecentProject(2);
         return true;
       }},
      {"New Project", "creating another project",
       [](ProjectWindows*, Frame& f, const QString& other) { return f.NewProjectOk(other + "New"); }},
  };
  const QMessageBox::StandardButton answers_[] = {QMessageBox::Cancel, QMessageBox::No, QMessageBox::Yes};
  int k = 0;
  for (const Command& c : commands)
    for (const QMessageBox::StandardButton answer : answers_) {
      ++k;
      SCOPED_TRACE(std::string(c.name) + (answer == QMessageBox::Cancel ? ", Cancel" : answer == QMessageBox::No ? ", No" : ", Yes"));
      Frame f;
      const QString folder = MakeProject(QString("O%1").arg(k));
      const QString other = MakeProject(QString("Other%1").arg(k));
      ASSERT_NO_FATAL_FAILURE(Start(f, other));
      ASSERT_TRUE(f.OpenProjectOk(folder));   // `other` is second on the recent list
      RunCommand("screens.show", &f, "screen", {"1"});
      f.project().inputs.SetText(kProjectId, "Edited");
      ASSERT_EQ(f.project().dataChanged, -1);
      const QString saved = folder + "/SAVED.QLC";
      if (answer == QMessageBox::Yes) Choose(saved);
      messages.clear();
      answers = {answer};
      const bool done = c.run(this, f, other);
      ASSERT_FALSE(messages.empty());
      EXPECT_EQ(messages[0].text, QString("Do you want to save changes to the current file before %1?").arg(c.before));
      EXPECT_EQ(messages[0].buttons, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
      if (answer == QMessageBox::Cancel) {
        EXPECT_FALSE(done && std::string(c.name) != "a project from the recent list");
        EXPECT_EQ(QString::fromStdString(f.project().projectFolder), folder);
        EXPECT_EQ(f.project().inputs.Text(kProjectId), "Edited");
        EXPECT_EQ(f.project().dataChanged, -1);
        EXPECT_TRUE(InputScreenShown(f));
        EXPECT_FALSE(QFileInfo::exists(other + "New"));
        continue;
      }
      EXPECT_TRUE(done);
      EXPECT_NE(QString::fromStdString(f.project().projectFolder), folder);
      EXPECT_EQ(f.project().inputs.Text(kProjectId), "");
      EXPECT_EQ(f.project().dataChanged, 0);
      EXPECT_EQ(QFileInfo::exists(saved), answer == QMessageBox::Yes);
      if (answer == QMessageBox::Yes) {
        const std::string first = testsupport::readLines(saved.toStdString()).front();
        EXPECT_NE(first.find("Edited"), std::string::npos) << first;
      }
    }
}

}  // namespace
}  // namespace quelda
