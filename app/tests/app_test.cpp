/*
 * Drives the application shell through a real frame and checks what a user would notice: captions,
 * menus, message boxes, the recent list, the files on disk and the current directory. A typical
 * test loads a frame, opens a project made in the fixture's temporary directory, runs a command
 * and then reads the project's flags and the recorded messages. Load has to come before the
 * commands, and an answer has to be queued before the command that asks for it. Flags of the
 * project are -1 when set and 0 when clear. Path, layout and text helpers are tested without a
 * frame.
 */
#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QSettings>
#include <filesystem>
#include <memory>

#include <QComboBox>
#include <QLineEdit>
#include <QTreeView>
#include <QPushButton>
#include <QPointer>
#include <QTimer>
#include <QTest>
#include <QTextBrowser>

#include "app/about_text.h"
#include "app/command_line.h"
#include "app/frame.h"
#include "summaries/summary_graph_window.h"
#include "summaries/summary_window.h"
#include "app/home_screen.h"
#include "app/layout.h"
#include "app/project_dirs.h"
#include "app/recent_projects.h"
#include "app/tests/app_fixture.h"
#include "common/gui/window_helpers.h"
#include "project/deck.h"

namespace quelda {
namespace {

using test::AppFixture;

// The text "<missing>" keeps a file that cannot be opened apart from an empty one. Latin-1 turns
// each byte into one character, so comparisons see CR LF and other bytes exactly as stored.
QString ReadAll(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return "<missing>";
  return QString::fromLatin1(f.readAll());
}

// Tells which set of menus is on the bar: with no project open it gives "&File", "&Help" and an
// empty title, with the home screen active it gives that screen's six titles.
QStringList MenuTitles(const Frame& f) {
  QStringList out;
  for (QMenu* m : f.MenuBarMenus()) out << m->title();
  return out;
}

// The temporary directory may be reached through a symbolic link, while the current directory is
// reported with links resolved. Both sides of such a comparison need the resolved form; a path
// that does not exist gives an empty string.
QString Canonical(const QString& p) { return QFileInfo(p).canonicalFilePath(); }

// ------------------------------------------------------------ start-up

using AppStartup = AppFixture;

TEST_F(AppStartup, FrameCaptionSizeAndMenus) {
  Frame f;
  ASSERT_EQ(f.Load({"QueldaC"}), Frame::StartResult::Running);
  EXPECT_EQ(f.windowTitle(), QString("Quelda C  (Version 1.1) "));
  // Sizes are written in twips, 15 to a pixel, and the integer division drops the rest: 13020 / 15
  // is 868 and 8605 / 15 is 573.
  EXPECT_EQ(f.width(), 13020 / 15);
  EXPECT_EQ(f.height(), 8605 / 15);
  EXPECT_EQ(MenuTitles(f), (QStringList{"&File", "&Help", ""}));
  EXPECT_EQ(f.project().programClosing, 0);
  EXPECT_EQ(f.project().summaryOrder, "1");
  EXPECT_EQ(f.newFileActive, -1);
  // The count comes from the catalogue in the installation directory, so a value above 0 shows
  // that Load has read it.
  EXPECT_GT(f.project().summaryFieldCount[0], 0);
  EXPECT_EQ(f.recentProjects().Count(), 0);
  EXPECT_FALSE(f.mnuRecentProject[0]->isVisible());
  // Home(false) gives null as long as no project is open, which lets a test ask for the home
  // screen's absence.
  EXPECT_EQ(f.Home(false), nullptr);
  EXPECT_TRUE(messages.empty());
}

TEST_F(AppStartup, RecentListSavedAtShutDownAndLoadedAgain) {
  {
    // The inner block destroys the first frame before the second one loads, so the list of the
    // second can come only from the settings store.
    Frame f;
    ASSERT_EQ(f.Load({"QueldaC"}), Frame::StartResult::Running);
    for (const char* d : {"/p/a", "/p/b", "/p/c"}) f.UpdateRecentProjects(d);
    f.mnuExit_Click();  // nothing unsaved: no question
    EXPECT_TRUE(f.ShutDownDone());
    EXPECT_TRUE(messages.empty());
  }
  // Each update puts its directory on top, so adding a, b and c stores c as Project1 and a as
  // Project3.
  EXPECT_EQ(GetSetting("ProjectHistory", "n", ""), QString("3"));
  EXPECT_EQ(GetSetting("ProjectHistory", "Project1", ""), QString("/p/c"));
  EXPECT_EQ(GetSetting("ProjectHistory", "Project3", ""), QString("/p/a"));
  Frame g;
  ASSERT_EQ(g.Load({"QueldaC"}), Frame::StartResult::Running);
  EXPECT_EQ(g.recentProjects().Entries(), (QStringList{"/p/c", "/p/b", "/p/a"}));
  ASSERT_EQ(g.RecentProjectActions().size(), 3);
  EXPECT_EQ(g.RecentProjectActions()[0]->text(), QString("&1 /p/c"));
  EXPECT_EQ(g.RecentProjectActions()[2]->text(), QString("&3 /p/a"));
  EXPECT_TRUE(g.mnuRecentProject[0]->isVisible());
}

// The Exit command asks only when there are unsaved changes, while the close box asks even when
// nothing is unsaved. Each row gives the route, the dataChanged flag and the scripted answer, and
// then says whether the question appears and whether the frame shuts down.
TEST_F(AppStartup, ExitQuestion) {
  struct Case {
    const char* name;
    bool useExitCommand;
    std::int16_t dataChanged;
    QMessageBox::StandardButton answer;
    bool asks, ends;
  };
  const Case cases[] = {
      {"Exit, nothing unsaved", true, 0, QMessageBox::Yes, false, true},
      {"Exit, unsaved changes, Yes", true, -1, QMessageBox::Yes, true, true},
      {"Exit, unsaved changes, No", true, -1, QMessageBox::No, true, false},
      {"close box, nothing unsaved, Yes", false, 0, QMessageBox::Yes, true, true},
      {"close box, No", false, 0, QMessageBox::No, true, false},
  };
  for (const Case& c : cases) {
    messages.clear();
    // Assigning replaces the whole queue. The first row asks nothing and leaves its Yes unused;
    // that answer must not reach the next row.
    answers = {c.answer};
    Frame f;
    ASSERT_EQ(f.Load({"QueldaC"}), Frame::StartResult::Running);
    f.project().dataChanged = c.dataChanged;
    if (c.useExitCommand)
      f.mnuExit_Click();
    else
      f.close();
    EXPECT_EQ(!messages.empty(), c.asks) << c.name;
    if (!messages.empty()) {
      EXPECT_EQ(messages[0].text, QString("Do you really want to exit from this application?")) << c.name;
      EXPECT_EQ(messages[0].title, f.windowTitle()) << c.name;
    }
    EXPECT_EQ(f.ShutDownDone(), c.ends) << c.name;
    if (!c.ends) {
      // A refused exit has to take programClosing back to 0, or the frame would go on as if it
      // were shutting down.
      EXPECT_EQ(f.project().programClosing, 0) << c.name;
      // The close box asks again afterwards.
      messages.clear();
      answers = {QMessageBox::Yes};
      // With nothing unsaved the close box still asks once, as in the fourth row, and this time
      // the Yes ends the frame.
      f.project().dataChanged = 0;
      f.close();
      EXPECT_EQ(messages.size(), 1u) << c.name;
      EXPECT_TRUE(f.ShutDownDone()) << c.name;
    }
  }
}

TEST_F(AppStartup, MissingCatalogueEndsWithAClearMessage) {
  // The temporary directory holds no catalogue, so Load has to give up with Exit and a single
  // message that names the missing file. TearDown resets the installation directory for the tests
  // that follow.
  SetInstallationDirectory(tmp.path());
  Frame f;
  EXPECT_EQ(f.Load({"QueldaC"}), Frame::StartResult::Exit);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_TRUE(messages[0].text.contains("Summary.idt"));
  EXPECT_TRUE(messages[0].text.contains("cannot start"));
}

// The width is the frame's width less 300, or 600 when that is not above 0: 301 gives 1, 300 gives
// 600. The gauge is the frame's width less 840, or 60 when that is not above 0: 841 gives 1, 840
// gives 60. The top is the frame's height less 2180, so 8605 gives 6425 and 3000 gives 820.
TEST_F(AppStartup, ProgressWindowLayout) {
  struct Case {
    int fw, fh;
    int width, gauge, top;
  };
  const Case cases[] = {{13020, 8605, 12720, 12180, 6425},
                        {301, 3000, 1, 60, 820},
                        {300, 3000, 600, 60, 820},
                        {841, 3000, 541, 1, 820},
                        {840, 3000, 540, 60, 820}};
  for (const Case& c : cases) {
    const ProgressLayout l = ProgressLayoutFor(c.fw, c.fh);
    EXPECT_EQ(l.width, c.width) << c.fw;
    EXPECT_EQ(l.pictureWidth, c.width) << c.fw;
    EXPECT_EQ(l.gaugeWidth, c.gauge) << c.fw;
    EXPECT_EQ(l.top, c.top) << c.fw;
    EXPECT_EQ(l.left, 0);
    EXPECT_EQ(l.height, 1250);
  }
}

// ------------------------------------------------------------ project directories

TEST(AppPaths, ParentDirectoryOf) {
  EXPECT_EQ(ParentDirectoryOf("/p/Dam1"), "/p/");
  EXPECT_EQ(ParentDirectoryOf("/p/Dam1/"), "/p/");
  EXPECT_EQ(ParentDirectoryOf("/Dam1"), "/");
  // The root loses its only separator as the trailing one, and nothing is left to search. "Dam1"
  // below ends with the same empty result because it holds no separator at all.
  EXPECT_EQ(ParentDirectoryOf("/"), "");
  EXPECT_EQ(ParentDirectoryOf("Dam1"), "");
  EXPECT_EQ(ParentDirectoryOf("C:\\Projects\\Dam1"), "C:\\Projects\\");
}

TEST(AppPaths, NewProjectIndexText) {
  // Each of the two groups is a count followed by that many field numbers. Ten fields give 10 and
  // then 0 to 9; eight fields in the second group give a default choice of five: 0, 1, 2, 6 and 7.
  EXPECT_EQ(NewProjectIndexText(10, 8),
            "10\r\n0\r\n1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7\r\n8\r\n9\r\n5\r\n0\r\n1\r\n2\r\n6\r\n7\r\n");
  // Without fields both groups shrink to a count of 0, which is also the index text that
  // MakeProject writes.
  EXPECT_EQ(NewProjectIndexText(0, 0), "0\r\n0\r\n");
}

using AppProjects = AppFixture;

// Follows one New Project command through all it has to leave behind: the files, the project's
// state, the current directory, the home screen with its menus, and the recent list.
TEST_F(AppProjects, NewProjectCreatesDirectoryIndexAndMarker) {
  Frame f;
  ASSERT_EQ(f.Load({"QueldaC"}), Frame::StartResult::Running);
  const QString dir = tmp.path() + "/Dam1";
  // The name is given with a trailing separator on purpose. The project folder, the window title
  // and the recent entry checked below must all hold it without one, otherwise one project could
  // be listed under two spellings.
  ASSERT_TRUE(f.NewProjectOk(dir + "/"));
  EXPECT_TRUE(messages.empty()) << LastText().toStdString();
  EXPECT_EQ(ReadAll(dir + "/owner"),
            QString("This is the flag file of a valid Vosk project directory, the owner is\r\nMarlo\r\n"));
  // No write bit may remain for owner, group or others, since the marker is created read-only.
  EXPECT_FALSE(QFileInfo(dir + "/owner").permissions() &
               (QFile::WriteOwner | QFile::WriteGroup | QFile::WriteOther));
  // The expected index is built from the counts the frame has loaded, so the test stays right when
  // the catalogue gains or loses fields.
  const int n0 = f.project().summaryFieldCount[0], n1 = f.project().summaryFieldCount[1];
  EXPECT_EQ(ReadAll(dir + "/SUMMARY.IDE"), QString::fromStdString(NewProjectIndexText(n0, n1)));
  EXPECT_EQ(f.project().projectFolder, dir.toStdString());
  EXPECT_EQ(QDir::currentPath(), Canonical(dir));
  ASSERT_NE(f.Home(false), nullptr);
  EXPECT_EQ(f.Home()->Caption(), QString("Quelda C - Input Interface"));
  // The home screen was loaded by the caption: its Load names the project.
  EXPECT_EQ(f.windowTitle(), "Quelda C [ Project: " + dir + " ] ");
  EXPECT_EQ(f.recentProjects().Entries().value(0), dir);
  EXPECT_EQ(f.project().dataChanged, 0);
  // Number 1 in the window registry belongs to the home screen.
  EXPECT_EQ(f.project().childWindowOpen[1], -1);
  HomeScreen* h = f.Home();
  EXPECT_TRUE(h->mnuNew->isEnabled());
  EXPECT_TRUE(h->mnuOpen->isEnabled());
  EXPECT_TRUE(h->mnuBuildFile->isEnabled());
  EXPECT_TRUE(h->mnuSpecifySum->isEnabled());
  EXPECT_TRUE(h->mnuSaveAs->isEnabled());  // every activation enables it
  EXPECT_TRUE(f.HomeSubWindow()->isVisibleTo(&f));
  EXPECT_EQ(MenuTitles(f), (QStringList{"&File", "&Run", "&View", "&Options", "&Windows", "&Help"}));
  // The home screen has a fixed size in twips: 8450 / 15 is 563 and 7200 / 15 is 480 pixels.
  EXPECT_EQ(f.HomeSubWindow()->size(), QSize(8450 / 15, 7200 / 15));
  // The index loads as the run index of the project.
  EXPECT_EQ(f.project().summaryRunCount, 0);
}

// The refusals follow the order of CheckNewProjectName: a name without a usable parent, a parent
// that is itself a project, then a name already taken. A refusal shows one message and opens
// nothing.
TEST_F(AppProjects, NewProjectRefusals) {
  Frame f;
  ASSERT_EQ(f.Load({"QueldaC"}), Frame::StartResult::Running);
  const QString p1 = MakeProject("P1");
  QDir().mkpath(tmp.path() + "/Existing");
  struct Case {
    QString name;
    NewProjectCheck check;
    QString message;
    QString prefix;
  };
  const Case cases[] = {
      {"Dam1", NewProjectCheck::InvalidName, "You have given an invalid directory name!", ""},
      {"/", NewProjectCheck::InvalidName, "You have given an invalid directory name!", ""},
      {p1 + "/Sub", NewProjectCheck::Nested, "Vosk project directories cannot be nested!", tmp.path() + "/"},
      {tmp.path() + "/Existing", NewProjectCheck::Exists,
       "Project directory already exists, please try another name.", tmp.path() + "/"},
  };
  for (const Case& c : cases) {
    messages.clear();
    NewProjectCheck check = NewProjectCheck::Ok;
    // The prefix is the part of the name that may stay. For P1/Sub the parent is P1, which has a
    // marker, so the prefix goes one level further up to the temporary directory; for Existing it
    // is the direct parent, here the same directory.
    QString prefix;
    EXPECT_FALSE(f.NewProjectOk(c.name, &check, &prefix)) << c.name.toStdString();
    EXPECT_EQ(check, c.check) << c.name.toStdString();
    ASSERT_EQ(messages.size(), 1u) << c.name.toStdString();
    EXPECT_EQ(messages[0].text, c.message);
    EXPECT_EQ(messages[0].title, QString("New Project"));
    // An invalid name has no part worth keeping, so rows with an empty prefix skip the comparison.
    if (!c.prefix.isEmpty()) {
      EXPECT_EQ(prefix, c.prefix) << c.name.toStdString();
    }
  }
  EXPECT_FALSE(QFileInfo::exists(p1 + "/Sub"));
  EXPECT_EQ(f.Home(false), nullptr);
  // A parent that does not exist: nothing is created.
  messages.clear();
  // This name passes the name check, because no marker and no such directory are found. The
  // creation step then refuses it as its parent is missing, and it must not make the parent on the
  // way.
  EXPECT_FALSE(f.NewProjectOk(tmp.path() + "/none/Dam"));
  EXPECT_EQ(LastText(), QString("Cannot create the Vosk project directory!"));
  EXPECT_FALSE(QFileInfo::exists(tmp.path() + "/none"));
}

// Calls the creation function directly first, to see its error text, and then through the frame's
// command, to see the message and the untouched project state.
TEST_F(AppProjects, NewProjectFailureRemovesWhatItCreated) {
  std::string error;
  EXPECT_FALSE(CreateProjectDirectory((tmp.path() + "/missing/x").toStdString(), 3, 4, &error));
  EXPECT_EQ(error, "missing-parent");
  // A directory whose path is just short enough to be made, but too long
  // for the files inside it: the project cannot be completed.
  QString deep = tmp.path();
  while (deep.size() < 3800) deep += "/" + QString(200, QChar('d'));
  ASSERT_TRUE(QDir().mkpath(deep));
  // The name is filled up to exactly 4090 characters. Linux accepts 4095 in a path, so the
  // directory can be made, but "/SUMMARY.IDE" adds 12 and takes the index file to 4102.
  const QString name = deep + "/" + QString(4090 - deep.size() - 1, QChar('p'));
  ASSERT_EQ(name.size(), 4090);
  EXPECT_FALSE(CreateProjectDirectory(name.toStdString(), 3, 4, &error));
  EXPECT_FALSE(error.empty());
  // The directory was made before the index failed, so its absence shows that the rollback ran.
  // The parent has to survive it.
  EXPECT_FALSE(QFileInfo::exists(name));
  EXPECT_TRUE(QFileInfo::exists(deep));
  // Through the command: a message, and nothing left behind.
  Frame f;
  ASSERT_EQ(f.Load({"QueldaC"}), Frame::StartResult::Running);
  messages.clear();
  EXPECT_FALSE(f.NewProjectOk(name));
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_TRUE(messages[0].text.startsWith("Cannot create the Vosk project directory!"));
  EXPECT_EQ(messages[0].title, QString("New Project"));
  EXPECT_FALSE(QFileInfo::exists(name));
  // A failed command must leave no project open and add nothing to the recent list.
  EXPECT_TRUE(f.project().projectFolder.empty());
  EXPECT_EQ(f.recentProjects().Count(), 0);
  // A good name afterwards works, and an existing project is left alone.
  const std::string ok = (tmp.path() + "/Good").toStdString();
  ASSERT_TRUE(CreateProjectDirectory(ok, 3, 4, &error)) << error;
  // The second call fails at making the directory and returns before any rollback. If it rolled
  // back there, it would delete the project made by the first call, which the next two checks
  // would notice.
  EXPECT_FALSE(CreateProjectDirectory(ok, 3, 4, &error));
  EXPECT_TRUE(std::filesystem::exists(ok + "/owner"));
  EXPECT_TRUE(std::filesystem::exists(ok + "/SUMMARY.IDE"));
  // Its read-only marker file does not keep a project directory from going.
  RemoveProjectDirectory(ok);
  EXPECT_FALSE(std::filesystem::exists(ok));
}

// Goes through the outcomes of Open Project in turn: a directory without a marker, a first
// project, the same project again, and a second project while the first is open.
TEST_F(AppProjects, OpenProject) {
  Frame f;
  ASSERT_EQ(f.Load({"QueldaC"}), Frame::StartResult::Running);
  const QString plain = tmp.path() + "/plain";
  QDir().mkpath(plain);
  EXPECT_FALSE(f.OpenProjectOk(plain));
  EXPECT_EQ(LastText(), QString("This is not a valid Vosk project directory!"));
  EXPECT_EQ(LastTitle(), QString("Open Project"));

  const QString a = MakeProject("A");
  messages.clear();
  ASSERT_TRUE(f.OpenProjectOk(a));
  EXPECT_TRUE(messages.empty()) << LastText().toStdString();
  EXPECT_EQ(f.project().projectFolder, a.toStdString());
  EXPECT_EQ(QDir::currentPath(), Canonical(a));
  EXPECT_EQ(f.Home()->Caption(), QString("Quelda C - Input Interface"));
  EXPECT_EQ(f.recentProjects().Entries().value(0), a);

  // The same directory, however it is spelled, is already open.
  for (const QString& same : {a, a + "/", tmp.path() + "/./A"}) {
    messages.clear();
    EXPECT_FALSE(f.OpenProjectOk(same)) << same.toStdString();
    EXPECT_EQ(LastText(), QString("This project is already open."));
  }
  // Names differing in letter case are different directories here.
  const QString lower = MakeProject("a");
  messages.clear();
  EXPECT_TRUE(f.OpenProjectOk(lower));
  // Another project, opened while one is open: the home screen was loaded,
  // so the frame keeps the caption the command gives it.
  EXPECT_EQ(f.windowTitle(), "Quelda C [Project  " + lower + "]");
  EXPECT_EQ(QDir::currentPath(), Canonical(lower));
  // Opening the second project puts it on top and keeps the first as entry 2.
  EXPECT_EQ(f.recentProjects().Entries(), (QStringList{lower, a}));
}

// Opening from the recent list differs from the Open Project dialog in two ways: the home screen's
// caption is plain "Quelda C", and the project that is already open is accepted again instead of
// being refused.
TEST_F(AppProjects, OpenProjectDirectoryFromTheRecentList) {
  Frame f;
  ASSERT_EQ(f.Load({"QueldaC"}), Frame::StartResult::Running);
  const QString a = MakeProject("A");
  const QString b = MakeProject("B");
  // The missing directory goes in first, so a ends up as entry 1 and the missing one as entry 2.
  f.UpdateRecentProjects(tmp.path() + "/gone");
  f.UpdateRecentProjects(a);
  f.OpenRecentProject(1);
  EXPECT_TRUE(messages.empty()) << LastText().toStdString();
  EXPECT_EQ(f.Home()->Caption(), QString("Quelda C"));
  EXPECT_EQ(f.project().projectFolder, a.toStdString());
  // The project that is open opens again without a question.
  f.OpenRecentProject(1);
  EXPECT_TRUE(messages.empty());
  f.OpenRecentProject(2);
  EXPECT_EQ(LastText(), QString("This is not a valid Quelda C project directory!"));
  EXPECT_EQ(f.recentProjects().Count(), 2);  // the entry stays
  // The failed entry must not close the project that was open before it was chosen.
  EXPECT_EQ(f.project().projectFolder, a.toStdString());
  EXPECT_TRUE(f.OpenProjectDirectory(b));
  EXPECT_EQ(f.windowTitle(), "Quelda C [Project  " + b + "]");
}

// Deleting a project takes it out of the recent list and closes it when it is open; it removes no
// file. The test deletes a project that is not open first, then the open one, because only the
// second case may change the frame's state.
TEST_F(AppProjects, DeleteProjectKeepsFilesAndTheOpenProjectsDirectory) {
  Frame f;
  ASSERT_EQ(f.Load({"QueldaC"}), Frame::StartResult::Running);
  const QString open = MakeProject("Open");
  const QString other = MakeProject("Other");
  // A file that is neither the marker nor the index would show a removal of the directory's
  // contents.
  QFile extra(other + "/notes.txt");
  extra.open(QIODevice::WriteOnly);
  extra.write("keep me");
  extra.close();
  f.UpdateRecentProjects(other);
  ASSERT_TRUE(f.OpenProjectOk(open));
  messages.clear();
  // The handler answers Ok when the queue is empty, so the Yes has to be queued for the question.
  answers = {QMessageBox::Yes};
  EXPECT_TRUE(f.DeleteProjectOk(other));
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].text, "Do you really want to remove the Vosk project " + other + " ?");
  EXPECT_EQ(messages[0].title, QString("Delete Project"));
  EXPECT_EQ(ReadAll(other + "/notes.txt"), QString("keep me"));
  EXPECT_TRUE(QFileInfo::exists(other + "/owner"));
  // The entry for the other project is gone, and the open one has taken the top place.
  EXPECT_EQ(f.recentProjects().Entries(), (QStringList{open}));
  // The open project stays open, and stays the current directory.
  EXPECT_EQ(f.project().projectFolder, open.toStdString());
  EXPECT_EQ(QDir::currentPath(), Canonical(open));
  ASSERT_NE(f.Home(false), nullptr);

  // Deleting the open project closes it.
  messages.clear();
  answers = {QMessageBox::Yes};
  EXPECT_TRUE(f.DeleteProjectOk(open));
  EXPECT_TRUE(f.project().projectFolder.empty());
  EXPECT_EQ(f.Home(false), nullptr);
  // Closing the project must not be taken for closing the program.
  EXPECT_EQ(f.project().programClosing, 0);
  EXPECT_TRUE(QFileInfo::exists(open + "/owner"));
  // The current directory was the deleted project's own, so it moves to the installation
  // directory. Closing a project without deleting it leaves the current directory where it was.
  EXPECT_EQ(QDir::currentPath(), Canonical(QUELDA_BIN_DIR));
  EXPECT_EQ(f.recentProjects().Count(), 0);
  EXPECT_EQ(MenuTitles(f), (QStringList{"&File", "&Help", ""}));
}

// Delete Project is stricter than Open Project: it refuses the root, a directory without a marker,
// and a marker whose contents do not match. No question is asked in these cases, only one message
// is shown.
TEST_F(AppProjects, DeleteProjectRefusals) {
  Frame f;
  ASSERT_EQ(f.Load({"QueldaC"}), Frame::StartResult::Running);
  // The owner line differs from the usual marker in one letter's case, which is enough for Delete
  // to refuse it.
  const QString lowerOwner =
      MakeProject("L", "This is the flag file of a valid Vosk project directory, the owner is\r\nmarlo\r\n");
  // This marker has no comma and a single line, so OwnerFields gives one field instead of three.
  // That leads to a message of its own.
  const QString shortOwner = MakeProject("S", "just one line\r\n");
  const QString plain = tmp.path() + "/plain";
  QDir().mkpath(plain);
  struct Case {
    QString dir;
    QString message;
  };
  const Case cases[] = {
      {"/", "This is not a valid project directory!"},
      {plain, "This is not a valid project directory!"},
      {lowerOwner, "This is not a valid project directory!"},
      {shortOwner, "Unable to remove all files in the project directory."},
  };
  for (const Case& c : cases) {
    messages.clear();
    EXPECT_FALSE(f.DeleteProjectOk(c.dir)) << c.dir.toStdString();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, c.message) << c.dir.toStdString();
    EXPECT_EQ(messages[0].title, QString("Delete Project"));
  }
  // The one Delete refuses, Open accepts.
  messages.clear();
  // The same directory that Delete has just turned down opens without a message, so the owner's
  // spelling does not matter to Open.
  EXPECT_TRUE(f.OpenProjectOk(lowerOwner));
  EXPECT_TRUE(messages.empty());
  // Answering No changes nothing.
  const QString p = MakeProject("P");
  f.UpdateRecentProjects(p);
  answers = {QMessageBox::No};
  // After a No the command reports false, and the entry stays on top of the recent list.
  EXPECT_FALSE(f.DeleteProjectOk(p));
  EXPECT_EQ(f.recentProjects().Entries().value(0), p);
}

TEST_F(AppProjects, HomeScreenCloseBoxKeepsTheProjectOpen) {
  Frame f;
  ASSERT_EQ(f.Load({"QueldaC"}), Frame::StartResult::Running);
  ASSERT_TRUE(f.OpenProjectOk(MakeProject("A")));
  // Closing the home screen's own window is not a way to close the project: the screen has to stay
  // loaded and shown, and its registry flag stays set. CloseProject is what takes it away.
  f.HomeSubWindow()->close();
  ASSERT_NE(f.Home(false), nullptr);
  EXPECT_TRUE(f.HomeSubWindow()->isVisibleTo(&f));
  EXPECT_EQ(f.project().childWindowOpen[1], -1);
}

TEST_F(AppProjects, HomeExitReturnsToTheFramesMenus) {
  Frame f;
  ASSERT_EQ(f.Load({"QueldaC"}), Frame::StartResult::Running);
  const QString a = MakeProject("A");
  ASSERT_TRUE(f.OpenProjectOk(a));
  // Unsaved changes: Cancel keeps the project open.
  f.project().dataChanged = -1;
  // Cancel and No are queued one after the other around the two calls. Cancel makes CloseProject
  // return false with everything still open, and No goes on without saving.
  answers = {QMessageBox::Cancel};
  EXPECT_FALSE(f.CloseProject(true));
  EXPECT_EQ(LastText(), QString("Do you want to save changes to the current file before exiting?"));
  ASSERT_NE(f.Home(false), nullptr);
  answers = {QMessageBox::No};
  EXPECT_TRUE(f.CloseProject(true));
  EXPECT_EQ(f.Home(false), nullptr);
  // The caption after closing a project is not the start-up caption: that one has two blanks
  // before the bracket and one after it.
  EXPECT_EQ(f.windowTitle(), QString("Quelda C (Version 1.1)"));
  EXPECT_EQ(f.project().childWindowOpen[1], 0);
  EXPECT_TRUE(f.project().projectFolder.empty());
  // Changes given up with No must not stay marked, or the next close would ask about a file that
  // is no longer open.
  EXPECT_EQ(f.project().dataChanged, 0);
  EXPECT_EQ(MenuTitles(f), (QStringList{"&File", "&Help", ""}));
  // The current directory is not changed.
  EXPECT_EQ(QDir::currentPath(), Canonical(a));
}

// ------------------------------------------------------------ recent list

using AppRecent = AppFixture;

// Works on the list alone, without a frame, so the paths need not exist.
// ElevenProjectsOpenedInTurn repeats the case with real projects.
TEST_F(AppRecent, ElevenOpensKeepTheTenNewest) {
  RecentProjects r;
  // After eleven updates the list runs from /p/11 down to /p/2; /p/1 was the oldest and has been
  // dropped.
  for (int i = 1; i <= 11; ++i) r.Update(QStringLiteral("/p/%1").arg(i));
  ASSERT_EQ(r.Count(), 10);
  EXPECT_EQ(r.Entries().first(), QString("/p/11"));
  EXPECT_EQ(r.Entries().last(), QString("/p/2"));
  EXPECT_EQ(r.Caption(10), QString("&10 /p/2"));
  // The entry number is passed in because the prefix grows with it: "&10 " is one character longer
  // than "&1 ".
  EXPECT_EQ(RecentProjects::DirectoryOfCaption(r.Caption(10), 10), QString("/p/2"));
  // Re-opening entry 10, then entry 4, moves each to the top without duplicates.
  r.Update("/p/2");
  EXPECT_EQ(r.Entries().first(), QString("/p/2"));
  EXPECT_EQ(r.Entries().value(9), QString("/p/3"));
  // The list now reads 2, 11, 10, 9 and so on, so the fourth entry is /p/9. Taking a copy of the
  // string keeps it valid while the update moves the entry.
  const QString fourth = r.Entries()[3];
  r.Update(fourth);
  EXPECT_EQ(r.Entries().first(), fourth);
  EXPECT_EQ(r.Count(), 10);
  // removeDuplicates changes the list it is called on, so it runs on a copy. A result of 0 means
  // that no directory was listed twice.
  QStringList copy = r.Entries();
  EXPECT_EQ(copy.removeDuplicates(), 0);
  // Letter case makes another entry.
  r.Update("/P/2");
  // The comparison is exact, so /P/2 comes in as a new entry, and the last one, /p/3, drops out to
  // keep ten.
  EXPECT_EQ(r.Entries().mid(0, 2), (QStringList{"/P/2", fourth}));
  EXPECT_TRUE(r.Entries().contains("/p/2"));
}

TEST_F(AppRecent, RemoveLeavesNoGap) {
  Frame f;
  ASSERT_EQ(f.Load({"QueldaC"}), Frame::StartResult::Running);
  // Counting down puts /p/1 on top at the end, so entry k holds /p/k before anything is removed.
  for (int i = 8; i >= 1; --i) f.UpdateRecentProjects(QStringLiteral("/p/%1").arg(i));
  f.RemoveRecentProject("/p/3");
  ASSERT_EQ(f.RecentProjectActions().size(), 7);
  // Entries 1 and 2 keep their directories, and from entry 3 on each directory is one number
  // ahead: entry 3 shows /p/4, entry 7 shows /p/8. The digits in the captions have to follow the
  // new positions.
  for (int k = 1; k <= 7; ++k)
    EXPECT_EQ(f.RecentProjectActions()[k - 1]->text(),
              QStringLiteral("&%1 /p/%2").arg(k).arg(k < 3 ? k : k + 1));
  f.RemoveRecentProject("/p/8");
  EXPECT_EQ(f.RecentProjectActions().size(), 6);
  EXPECT_TRUE(f.mnuRecentProject[0]->isVisible());
  f.RemoveRecentProject("/p/not-listed");
  EXPECT_EQ(f.RecentProjectActions().size(), 6);
  // Six entries are left at this point: 1, 2, 4, 5, 6 and 7. Removing five of them leaves /p/7
  // alone.
  for (int i : {1, 2, 4, 5, 6}) f.RemoveRecentProject(QStringLiteral("/p/%1").arg(i));
  EXPECT_EQ(f.RecentProjectActions().size(), 1);
  EXPECT_TRUE(f.mnuRecentProject[0]->isVisible());
  f.RemoveRecentProject("/p/7");
  // Item 0 is shown as long as the list holds at least one entry and disappears with the last one.
  EXPECT_FALSE(f.mnuRecentProject[0]->isVisible());
}

// Load prepends the stored entries from the last key back to the first, which brings the saved
// order back. The blank in the names shows that a path is stored whole.
TEST_F(AppRecent, SaveAndLoadTenEntries) {
  RecentProjects r;
  for (int i = 10; i >= 1; --i) r.Update(QStringLiteral("/dams/site %1").arg(i));
  r.Save();
  RecentProjects back;
  back.Load();
  EXPECT_EQ(back.Entries(), r.Entries());
  EXPECT_EQ(back.Entries().last(), QString("/dams/site 10"));
}

TEST_F(AppRecent, StoredCountsThatAreNotUsable) {
  // Usable counts run from 1 to 10. The values here are a word, one above the limit, zero, a
  // negative number and a fraction.
  for (const char* n : {"abc", "11", "0", "-1", "2.5"}) {
    SaveSetting("ProjectHistory", "n", n);
    // A valid first entry is stored with each count, so an empty list can only come from the count
    // itself.
    SaveSetting("ProjectHistory", "Project1", "/p/x");
    RecentProjects r;
    r.Load();
    EXPECT_EQ(r.Count(), 0) << n;
  }
  // A missing entry key gives an empty entry that is not saved again.
  SaveSetting("ProjectHistory", "n", "2");
  SaveSetting("ProjectHistory", "Project1", "/p/one");
  // The count says 2 and only one entry exists. The key is removed from the store directly, so
  // that nothing left under this name can fill the gap.
  QSettings(QSettings::NativeFormat, QSettings::UserScope, "Quelda", kProgramTitle)
      .remove("ProjectHistory/Project2");
  RecentProjects r;
  r.Load();
  EXPECT_EQ(r.Entries(), (QStringList{"/p/one", ""}));
  r.Save();
  // Saving skips the empty entry and writes the number of entries it really stores, so the next
  // Load finds no gap.
  EXPECT_EQ(GetSetting("ProjectHistory", "n", ""), QString("1"));
}

// ------------------------------------------------------------ command line

TEST(AppCommandLine, DeckOfCommandLine) {
  EXPECT_EQ(DeckOfCommandLine(""), QString());
  // Two characters are too short to name a deck and give an empty result; three are enough.
  EXPECT_EQ(DeckOfCommandLine("ab"), QString());
  EXPECT_EQ(DeckOfCommandLine("abc"), QString("abc"));
  EXPECT_EQ(DeckOfCommandLine("\"/p/A.QLC\""), QString("/p/A.QLC"));
  // After a leading quote the last character is dropped whatever it is, so the x goes just as a
  // closing quote would.
  EXPECT_EQ(DeckOfCommandLine("\"/p/A.QLCx"), QString("/p/A.QLC"));
  EXPECT_EQ(ParsePathName("/p/q/A.QLC"), QString("/p/q"));
  EXPECT_EQ(ParsePathName("C:\\p\\A.QLC"), QString("C:\\p"));
  // A bare file name has no separator and so no path part.
  EXPECT_EQ(ParsePathName("A.QLC"), QString());
  // The arguments after the program name are joined with one blank, which puts a path back
  // together that was split at its blank.
  EXPECT_EQ(CommandLineText({"QueldaC", "/my", "dams/A.QLC"}), QString("/my dams/A.QLC"));
}

using AppCommandLineDeck = AppFixture;

// Starting with a deck has to end in the same state as opening its project and then the deck by
// hand, with nothing marked as changed.
TEST_F(AppCommandLineDeck, DeckInAProjectOpensWithTheHomeScreen) {
  const QString dir = MakeProject("Site");
  const QString deck = dir + "/MINIMAL.QLC";
  ASSERT_TRUE(QFile::copy(QUELDA_TEST_DATA "/project/minimal.QLC", deck));
  Frame f;
  ASSERT_EQ(f.Load({"QueldaC", deck}), Frame::StartResult::Running);
  EXPECT_TRUE(messages.empty()) << LastText().toStdString();
  ASSERT_NE(f.Home(false), nullptr);
  EXPECT_EQ(f.Home()->Caption(), "Quelda C ( " + deck + " )");
  EXPECT_TRUE(f.HomeSubWindow()->isVisibleTo(&f));
  EXPECT_EQ(f.project().dataChanged, 0);
  EXPECT_TRUE(f.Home()->mnuSaveAs->isEnabled());
  EXPECT_EQ(f.project().currentInputFile, deck.toStdString());
  // The project folder is taken from the deck's own path; the command line does not name it.
  EXPECT_EQ(f.project().projectFolder, dir.toStdString());
  EXPECT_FALSE(f.project().damJobText.empty());
  // The progress window must be gone once Load returns.
  EXPECT_EQ(f.progressWindow(), nullptr);
  EXPECT_EQ(QDir::currentPath(), Canonical(dir));
  EXPECT_EQ(f.width(), 13020 / 15);
  // A quoted command line gives the same deck.
  messages.clear();
  Frame g;
  // The quotes are part of the argument here, so they have to be taken off before the path is
  // used.
  ASSERT_EQ(g.Load({"QueldaC", "\"" + deck + "\""}), Frame::StartResult::Running);
  EXPECT_EQ(g.Home()->Caption(), "Quelda C ( " + deck + " )");
}

TEST_F(AppCommandLineDeck, DeckOutsideAProjectEndsTheProgram) {
  // The deck itself is a good one. It lies in the temporary directory, which has no marker, and
  // that alone makes Load return Exit.
  const QString deck = tmp.path() + "/MINIMAL.QLC";
  ASSERT_TRUE(QFile::copy(QUELDA_TEST_DATA "/project/minimal.QLC", deck));
  Frame f;
  EXPECT_EQ(f.Load({"QueldaC", deck}), Frame::StartResult::Exit);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].text, QString("This is not a valid Quelda C project directory!"));
  EXPECT_EQ(messages[0].title, QString("Open Project"));
  EXPECT_EQ(messages[0].icon, MsgIcon::Exclamation);
  // Nothing was saved.
  EXPECT_EQ(GetSetting("ProjectHistory", "n", "none"), QString("none"));
}

// A command-line deck that is no deck: the message names the file and the
// reason, and the program goes on with the project open and no deck current.
TEST_F(AppCommandLineDeck, FileThatIsNoDeckKeepsTheProgramRunning) {
  struct Case {
    const char* name;
    QByteArray bytes;  // the file's contents; a folder when null
    const char* reason;
  };
  // The length is given because the zero bytes would otherwise end the text early. The literal is
  // split after the first escape because E is a hexadecimal digit and would be read as part of it.
  const QByteArray binary("\x7f" "ELF\x02\x01\x01\0\0\0\0\0\0\0\0\0\x03\0>\0\x01\0\0\0", 24);
  const Case cases[] = {
      {"MISSING.QLC", QByteArray(""), "The file does not exist."},
      {"EMPTY.QLC", QByteArray(""), "The file is empty: it holds no deck records."},
      {"BLANK.QLC", QByteArray("  \r\n\r\n\t\r\n"), "The file is empty: it holds no deck records."},
      {"LS.QLC", binary, "The file holds binary data, not deck records."},
      {"ADIR.QLC", QByteArray(), "This is a folder, not a deck file."},
      {"BAD.QLC", QByteArray("HCMODEL   3\r\nENDRUN\r\n"), "Headcut model number must be 1 or 2."},
  };
  int site = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    messages.clear();
    // Each case gets a project of its own, Site1 to Site6, so no file of an earlier case can be
    // found by a later one.
    const QString dir = MakeProject(QString("Site%1").arg(++site));
    const QString deck = dir + "/" + c.name;
    // QByteArray() is null, while QByteArray("") is empty but not null. That difference separates
    // the row that needs a folder from the rows that need a file; the missing file is told apart
    // by its name.
    if (c.bytes.isNull()) {
      ASSERT_TRUE(QDir().mkpath(deck));
    } else if (QString(c.name) != "MISSING.QLC") {
      QFile file(deck);
      ASSERT_TRUE(file.open(QIODevice::WriteOnly));
      file.write(c.bytes);
    }
    Frame f;
    // The result is Running although the deck fails, in contrast to a deck outside a project,
    // which ends the program.
    ASSERT_EQ(f.Load({"QueldaC", deck}), Frame::StartResult::Running);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, "File Open Error\n\n" + deck + "\n" + c.reason);
    EXPECT_EQ(messages[0].title, QString("Error Message"));
    EXPECT_EQ(messages[0].icon, MsgIcon::Exclamation);
    ASSERT_NE(f.Home(false), nullptr);
    EXPECT_TRUE(f.HomeSubWindow()->isVisibleTo(&f));
    // The caption must not name the rejected file, as it would for a deck that is current.
    EXPECT_FALSE(f.Home()->Caption().contains(c.name)) << f.Home()->Caption().toStdString();
    EXPECT_FALSE(f.Home()->mnuSaveAs->isEnabled());
    EXPECT_TRUE(f.project().currentInputFile.empty());
    // No part of the file may have reached the project, even for the last row, where the text has
    // a record form and is rejected for its value.
    EXPECT_TRUE(f.project().damJobText.empty());
    EXPECT_EQ(f.project().dataChanged, 0);
    EXPECT_EQ(f.project().projectFolder, dir.toStdString());
    EXPECT_EQ(f.progressWindow(), nullptr);
  }
}

// A command-line deck the reader cannot keep as stored opens and says once
// what a save will rewrite.
TEST_F(AppCommandLineDeck, DeckWithRowsASaveRewritesOpensWithADataCheck) {
  const QString dir = MakeProject("Notes");
  const QString deck = dir + "/SURFNOTE.QLC";
  ASSERT_TRUE(QFile::copy(QUELDA_TEST_DATA "/project/surfnote.QLC", deck));
  Frame f;
  ASSERT_EQ(f.Load({"QueldaC", deck}), Frame::StartResult::Running);
  // All rewritten rows are reported in one box, and the deck is current afterwards: the notice
  // does not stop the opening.
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].title, QString("Data Check"));
  EXPECT_EQ(messages[0].text, deck + "\nThe deck is read as the engines read it. A save will rewrite:\n"
                                     "ASSURFACE table of auxiliary spillway 1: row 2 holds \"BM-1\" past column 70, "
                                     "which no program reads; a save leaves it out.");
  EXPECT_EQ(f.project().currentInputFile, deck.toStdString());
  EXPECT_TRUE(f.Home()->mnuSaveAs->isEnabled());
}

// ------------------------------------------------------------ window registry

using AppRegistry = AppFixture;

// Follows the registry's three views of a window: the count in arrayNum, the flag in
// childWindowOpen, and the entry in the Windows menu.
TEST_F(AppRegistry, AddAndRemoveAndTheWindowsMenu) {
  Frame f;
  ASSERT_EQ(f.Load({"QueldaC"}), Frame::StartResult::Running);
  ASSERT_TRUE(f.OpenProjectOk(MakeProject("A")));
  HomeScreen* h = f.Home();
  EXPECT_EQ(f.arrayNum, 1);
  EXPECT_TRUE(h->mnuWindowsArray[0]->isVisible());
  EXPECT_TRUE(h->mnuWindowsArray[1]->isVisible());
  // Entry 1 stands for the home screen and is checked because that screen is active.
  EXPECT_TRUE(h->mnuWindowsArray[1]->isChecked());
  for (int i = 2; i <= 5; ++i) EXPECT_FALSE(h->mnuWindowsArray[i]->isVisible()) << i;
  // Registering number 4 twice counts twice, so arrayNum goes from 1 to 3, while the flag is just
  // set.
  f.AddData(4);
  f.AddData(4);
  EXPECT_EQ(f.arrayNum, 3);
  EXPECT_EQ(f.project().childWindowOpen[4], -1);
  // Builds the menu entries from the registry again, so the test calls it after each change and
  // before it looks at them.
  f.FindFormToBuildItems();
  EXPECT_TRUE(h->mnuWindowsArray[4]->isVisible());
  // Registered but not active: the entry is shown without a check mark.
  EXPECT_FALSE(h->mnuWindowsArray[4]->isChecked());
  f.RemoveData(4);
  f.FindFormToBuildItems();
  EXPECT_FALSE(h->mnuWindowsArray[4]->isVisible());
  // One removal clears the flag even though the number was added twice.
  EXPECT_EQ(f.project().childWindowOpen[4], 0);
  // A window that is not loaded is loaded by its library: the graphics.
  messages.clear();
  f.RaiseScreen(3);
  EXPECT_TRUE(messages.empty());
  ASSERT_TRUE(f.ChildWindow(3));
  EXPECT_EQ(f.ChildWindow(3)->objectName(), "frmOutputGraph");
  EXPECT_EQ(f.project().childWindowOpen[3], -1);
  messages.clear();
  // Raising this number must stay silent as well.
  f.RaiseScreen(7);
  EXPECT_TRUE(messages.empty());
}

// Without a current deck, Check File asks for a deck to check and the error
// table says it has nothing to show.
TEST_F(AppRegistry, CheckFileAndErrorTableWithoutADeck) {
  Frame f;
  ASSERT_EQ(f.Load({"QueldaC"}), Frame::StartResult::Running);
  ASSERT_TRUE(f.OpenProjectOk(MakeProject("A")));
  HomeScreen* h = f.Home();
  messages.clear();
  // The queue is used in order, and two boxes may come up. Only the last one is compared, so the
  // offer to save needs no check here.
  answers = {QMessageBox::No, QMessageBox::No};  // the offer to save first, the choice
  h->mnuCheckFile->trigger();
  ASSERT_FALSE(messages.empty());
  EXPECT_EQ(LastText(), "No file is opened or created, choose a file to check?");
  EXPECT_EQ(LastTitle(), "Build");
  messages.clear();
  h->mnuErrorTable->trigger();
  ASSERT_EQ(messages.size(), 1u);
  // The error table has one message and opens no window, so number 6 stays unloaded.
  EXPECT_EQ(LastText(), "No file is opened or created: there are no integrity check findings to show.");
  EXPECT_EQ(LastTitle(), "Error Table");
  EXPECT_EQ(f.ChildWindow(6), nullptr);
}

// A frame destroyed while on screen, with input screens open, goes quietly:
// the MDI area's activations during the teardown reach no half-gone frame.
TEST_F(AppRegistry, FrameOnScreenWithInputScreensIsDestroyedCleanly) {
  // The frame is held by a pointer so that the test itself chooses the moment of destruction,
  // while the windows are still open.
  auto f = std::make_unique<Frame>();
  f->show();
  ASSERT_EQ(f->Load({"QueldaC"}), Frame::StartResult::Running);
  // An open project and an input screen give the MDI area several child windows, so taking it down
  // moves the activation between them.
  ASSERT_TRUE(f->OpenProjectOk(MakeProject("A")));
  f->Home()->cmdNext->click();
  ASSERT_NE(f->mdiArea()->findChild<QWidget*>("frmProjectInformation"), nullptr);
  f.reset();
  // There is no value left to compare: reaching this line is the result.
  SUCCEED();
}

// The home screen's Next Screen opens the wizard on Project Information.
TEST_F(AppRegistry, NextScreenOpensProjectInformation) {
  Frame f;
  ASSERT_EQ(f.Load({"QueldaC"}), Frame::StartResult::Running);
  ASSERT_TRUE(f.OpenProjectOk(MakeProject("A")));
  messages.clear();
  f.Home()->cmdNext->click();
  EXPECT_TRUE(messages.empty());
  QWidget* screen = f.mdiArea()->findChild<QWidget*>("frmProjectInformation");
  ASSERT_NE(screen, nullptr);
  // The MDI area wraps a screen in a subwindow, so the parent shows whether the screen is on
  // display. The home screen's own subwindow is hidden in exchange.
  EXPECT_FALSE(screen->parentWidget()->isHidden());
  EXPECT_TRUE(f.HomeSubWindow()->isHidden());
  // Bringing it forward is no edit.
  EXPECT_EQ(f.project().dataChanged, 0);
}

// Takes the summary table through its whole life: loaded from the menu, left for the home screen,
// raised again, closed, and loaded once more by its number.
TEST_F(AppRegistry, TheSummaryTableIsChildWindowTwo) {
  Frame f;
  ASSERT_EQ(f.Load({"QueldaC"}), Frame::StartResult::Running);
  ASSERT_TRUE(f.OpenProjectOk(MakeProject("A")));
  HomeScreen* h = f.Home();
  messages.clear();
  h->mnuSummaryTable->trigger();
  EXPECT_TRUE(messages.empty());
  auto* table = qobject_cast<SummaryTableWindow*>(f.ChildWindow(2));
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(table->objectName(), "frmSummaryTable");
  EXPECT_EQ(f.project().childWindowOpen[2], -1);
  // The MDI area knows the wrapping subwindow, so the table is compared with the widget inside it.
  EXPECT_EQ(f.mdiArea()->activeSubWindow()->widget(), table);
  // Its menus take the menu bar while it is active.
  EXPECT_EQ(f.MenuBarMenus(), table->Menus());
  // Raising it again shows the same window; Exit goes back to the home screen.
  f.ShowHome();
  f.RaiseScreen(2);
  // The same pointer shows that leaving the table for the home screen kept it loaded; a second
  // copy would have lost its state.
  EXPECT_EQ(f.ChildWindow(2), table);
  EXPECT_EQ(f.mdiArea()->activeSubWindow()->widget(), table);
  table->Exit();
  EXPECT_EQ(f.project().childWindowOpen[2], 0);
  // Exit has to clear both the flag and the pointer. With a pointer left behind, RaiseScreen would
  // reach a window that is closed.
  EXPECT_EQ(f.ChildWindow(2), nullptr);
  EXPECT_EQ(f.mdiArea()->activeSubWindow(), f.HomeSubWindow());
  // A closed table is loaded afresh by RaiseScreen.
  f.RaiseScreen(2);
  ASSERT_NE(f.ChildWindow(2), nullptr);
  EXPECT_EQ(f.project().childWindowOpen[2], -1);
}

TEST_F(AppRegistry, TheSummaryGraphIsChildWindowFiveAndTheFieldsDialogIsModal) {
  Frame f;
  ASSERT_EQ(f.Load({"QueldaC"}), Frame::StartResult::Running);
  ASSERT_TRUE(f.OpenProjectOk(MakeProject("A")));
  messages.clear();
  // No menu entry is used here: RaiseScreen loads the window by its number when it is not yet
  // loaded.
  f.RaiseScreen(5);
  EXPECT_TRUE(messages.empty());
  auto* graph = qobject_cast<SummaryGraphWindow*>(f.ChildWindow(5));
  ASSERT_NE(graph, nullptr);
  EXPECT_EQ(graph->objectName(), "frmSummaryGraphics");
  EXPECT_EQ(f.project().childWindowOpen[5], -1);
  EXPECT_EQ(f.MenuBarMenus(), graph->Menus());
  EXPECT_TRUE(f.Home()->mnuWindowsArray[5]->isVisible());
  // Cancel closes it and takes it off the Windows menus.
  graph->cmdCancel->click();
  EXPECT_EQ(f.project().childWindowOpen[5], 0);
  EXPECT_EQ(f.ChildWindow(5), nullptr);
  EXPECT_FALSE(f.Home()->mnuWindowsArray[5]->isVisible());

  // Options > Specify Summary Fields shows the dialog modally.
  QString shown;
  // The menu command does not return while the modal dialog is open. The timer fires inside the
  // dialog's own event loop, notes its name and rejects it; without it the test would wait for
  // ever.
  QTimer closer;
  QObject::connect(&closer, &QTimer::timeout, [&] {
    if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
      shown = d->objectName();
      d->reject();
    }
  });
  // The timer repeats every 10 ms, so it does not matter how long the dialog takes to appear. It
  // is stopped right after the command returns.
  closer.start(10);
  f.Home()->mnuSpecifySum->trigger();
  closer.stop();
  EXPECT_EQ(shown, "frmSummaryFields");
  EXPECT_TRUE(messages.empty());
}

// ------------------------------------------------------------ changed data

using AppChanges = AppFixture;

// Walks through the controls of the input store and edits those of three kinds, to show that the
// mark comes from the store itself and needs no help from a screen.
TEST_F(AppChanges, EveryStoreEditMarksTheProject) {
  Frame f;
  ASSERT_EQ(f.Load({"QueldaC"}), Frame::StartResult::Running);
  Project& p = f.project();
  EXPECT_EQ(p.dataChanged, 0);
  const std::vector<std::string> forms = p.inputs.Forms();
  ASSERT_FALSE(forms.empty());
  // A text box, a grid cell, a check box anywhere in the store.
  int tried = 0;
  for (const std::string& form : forms) {
    for (const std::string& name : p.inputs.ControlsOf(form)) {
      const ControlKind kind = p.inputs.KindOf(name);
      // The flag is cleared before each edit, so a set flag belongs to this control and not to an
      // earlier one.
      p.dataChanged = 0;
      if (kind == ControlKind::Text) {
        // Adding a character makes sure that the new text differs from the old one, whatever the
        // default is.
        p.inputs.SetText(name, p.inputs.Text(name) + "1");
      } else if (kind == ControlKind::Grid) {
        p.inputs.SetCell(name, 1, 1, "5");
      } else if (kind == ControlKind::Check) {
        // Turns 0 into 1 and 1 into 0, so the edit is a real change.
        p.inputs.SetCheck(name, 1 - p.inputs.Check(name));
      } else {
        // Other kinds are skipped before the flag is checked and are not counted.
        continue;
      }
      EXPECT_EQ(p.dataChanged, -1) << name;
      ++tried;
    }
  }
  // Guards against a loop that finds almost nothing to edit and so passes without testing.
  EXPECT_GT(tried, 20);
  // Resets and program loads leave it alone.
  p.dataChanged = 0;
  p.inputs.ResetAll();
  EXPECT_EQ(p.dataChanged, 0);
  {
    // Tracking is off as long as this object lives, so the edit has to stay inside the block.
    ChangeTracker::Suspend quiet(f.changes());
    p.inputs.SetText(p.inputs.ControlsOf(forms[0]).front(), "x");
  }
  EXPECT_EQ(p.dataChanged, 0);
}

// Loading fills the input store by program. If that set the flag, closing the project would ask to
// save changes that nobody made.
TEST_F(AppChanges, ReadingADeckIsNoEdit) {
  const QString dir = MakeProject("Site");
  const QString deck = dir + "/FULL.QLC";
  ASSERT_TRUE(QFile::copy(QUELDA_TEST_DATA "/project/full.QLC", deck));
  Frame f;
  ASSERT_EQ(f.Load({"QueldaC", deck}), Frame::StartResult::Running);
  EXPECT_EQ(f.project().dataChanged, 0);
}

// ------------------------------------------------------------ about

TEST(AppAbout, Texts) {
  // The length fixes the wording: a lost or added character in the disclaimer shows up here.
  EXPECT_EQ(DisclaimerText().size(), 940);
  const QStringList lines = AboutText().split('\n');
  // The text has to split into exactly eleven lines, since the checks below go by line number. The
  // lead of each line is made of blanks, 17 before the title and 43 before the version.
  ASSERT_EQ(lines.size(), 11);
  EXPECT_EQ(lines[0], QString(" "));
  EXPECT_EQ(lines[1], QString(17, ' ') + "Quelda C Integrated Development Environment");
  EXPECT_EQ(lines[2], QString(43, ' ') + "( Version 1.1.13 )");
  EXPECT_TRUE(lines[4].endsWith("in cooperation with"));
  EXPECT_TRUE(lines[5].startsWith(QString(36, ' ')));
  EXPECT_TRUE(lines[10].startsWith("Disclaimer - "));
  EXPECT_TRUE(lines[10].contains("\"as is\""));
  // Lines are parted by a bare "\n"; a "\r" would stay at the end of each split line.
  EXPECT_FALSE(AboutText().contains('\r'));
}

}  // namespace
}  // namespace quelda

namespace quelda {
namespace {

using AppHelp = test::AppFixture;

// Both commands show their page in the same help window, so the second check reads the text that
// has replaced the contents page.
TEST_F(AppHelp, ContentsAndReleaseNotesOpenInTheHelpWindow) {
  Frame f;
  ASSERT_EQ(f.Load({"QueldaC"}), Frame::StartResult::Running);
  f.mnuContents_Click(&f);
  ASSERT_NE(HelpBrowser(), nullptr);
  EXPECT_TRUE(HelpBrowser()->source().toLocalFile().endsWith("help/html/Contents.htm"));
  EXPECT_TRUE(HelpBrowser()->toPlainText().contains("Contents"));
  f.mnuReleaseNotes_Click(&f);
  EXPECT_TRUE(HelpBrowser()->toPlainText().startsWith("Quelda C  Version 1.1.13  Release Notes"));
  EXPECT_TRUE(messages.empty());
}

}  // namespace
}  // namespace quelda

#include <QComboBox>
#include <QLineEdit>
#include <QTreeView>
#include <QPushButton>

#include "app/project_dialogs.h"

namespace quelda {
namespace {

using AppDialogs = test::AppFixture;

// A refused name keeps the dialog open and selects the part to retype; an accepted one creates the
// project and closes it.
TEST_F(AppDialogs, NewProjectDialogCreatesOrSelectsTheNestedPart) {
  Frame f;
  ASSERT_EQ(f.Load({"QueldaC"}), Frame::StartResult::Running);
  const QString p1 = MakeProject("P1");
  {
    ProjectDialog d(f, ProjectDialog::Kind::New);
    EXPECT_EQ(d.windowTitle(), QString("New Project"));
    EXPECT_FALSE(d.cmdOK->isEnabled());
    d.txtEnterName->setText(p1 + "/Sub");
    // Ok() is called directly and so runs even while the button is disabled, as it is right after
    // the dialog opens.
    d.Ok();
    EXPECT_EQ(LastText(), QString("Vosk project directories cannot be nested!"));
    // From the marked directory's name on, the path is selected.
    EXPECT_EQ(d.txtEnterName->selectedText(), QString("P1/Sub"));
    EXPECT_FALSE(d.cmdOK->isEnabled());
    EXPECT_NE(d.result(), QDialog::Accepted);
    d.txtEnterName->setText(p1);
    d.Ok();
    EXPECT_EQ(LastText(), QString("Project directory already exists, please try another name."));
    // The prefix kept is the parent of the name, so only the last part is selected. For P1/Sub
    // above, the prefix ended one level higher, which is why the selection there began at P1.
    EXPECT_EQ(d.txtEnterName->selectedText(), QString("P1"));
    d.txtEnterName->setText(tmp.path() + "/Dam2");
    d.Ok();
    EXPECT_EQ(d.result(), QDialog::Accepted);
  }
  // The dialog's acceptance has to mean that the project exists on disk and is the open one.
  EXPECT_TRUE(QFileInfo::exists(tmp.path() + "/Dam2/owner"));
  EXPECT_EQ(f.project().projectFolder, (tmp.path() + "/Dam2").toStdString());
}

TEST_F(AppDialogs, OpenAndDeleteDialogsWorkOnTheChosenDirectory) {
  Frame f;
  ASSERT_EQ(f.Load({"QueldaC"}), Frame::StartResult::Running);
  const QString a = MakeProject("A");
  {
    ProjectDialog d(f, ProjectDialog::Kind::Open);
    EXPECT_FALSE(d.cmdOK->isEnabled());
    // Sets the directory as a selection in the list would, without waiting for the list to be
    // filled.
    d.ChooseDirectory(a);
    EXPECT_TRUE(d.cmdOK->isEnabled());
    d.Ok();
    EXPECT_EQ(d.result(), QDialog::Accepted);
  }
  EXPECT_EQ(f.project().projectFolder, a.toStdString());
  {
    ProjectDialog d(f, ProjectDialog::Kind::Delete);
    d.ChooseDirectory(a);
    // Delete asks before it acts; Open above has no question and needs no answer.
    answers = {QMessageBox::Yes};
    d.Ok();
    EXPECT_TRUE(d.isEnabled());
    // The deleted project is no longer a choice, so OK stays off until another directory is
    // chosen, while the dialog itself can still be used.
    EXPECT_FALSE(d.cmdOK->isEnabled());
    EXPECT_NE(d.result(), QDialog::Accepted);  // the dialog stays
  }
  EXPECT_TRUE(f.project().projectFolder.empty());
  EXPECT_TRUE(QFileInfo::exists(a + "/owner"));
}

// Open and Delete Project start beside the open project, else beside the
// last project, else in the current directory; and a typed path is judged
// as a directory chosen in the list is.
TEST_F(AppDialogs, OpenAndDeleteStartWhereTheProjectsAreAndTakeATypedPath) {
  Frame f;
  ASSERT_EQ(f.Load({"QueldaC"}), Frame::StartResult::Running);
  const QString a = MakeProject("A");
  const QString b = MakeProject("B");
  QDir(tmp.path()).mkpath("Other/Deep");
  const QString other = tmp.path() + "/Other/Deep";
  for (const auto kind : {ProjectDialog::Kind::Open, ProjectDialog::Kind::Delete}) {
    SCOPED_TRACE(kind == ProjectDialog::Kind::Open ? "Open" : "Delete");
    struct Case {
      QString folder;
      QStringList recent;
      QString start;
    };
    // The rows try each step in turn: the parent of the open project, the parent of the newest
    // recent project, the next recent one when the newest is gone, and the current directory.
    const std::vector<Case> cases = {
        {a, {}, tmp.path()},
        {"", {other, a}, tmp.path() + "/Other"},
        {"", {tmp.path() + "/Gone/X", a}, tmp.path()},
        {"", {}, QDir::currentPath()},
    };
    for (const Case& c : cases) {
      EXPECT_EQ(ProjectDialogStartFolder(c.folder, c.recent, QDir::currentPath()), c.start) << c.folder.toStdString();
    }
    // The first round ends with B open, so A can be opened again for the second round without
    // being refused as already open.
    ASSERT_TRUE(f.OpenProjectOk(a));
    {
      ProjectDialog d(f, kind);
      // The dialog takes its start folder from the open project A, whose parent is the temporary
      // directory.
      EXPECT_EQ(d.driverList->currentText(), tmp.path());
      ASSERT_NE(d.txtPath, nullptr);
      EXPECT_FALSE(d.cmdOK->isEnabled());
      d.ChooseDirectory(b);
      EXPECT_EQ(d.txtPath->text(), b);
      // A typed path, relative to the folder the list shows, is chosen.
      d.txtPath->clear();
      // Key events reach the dialog as typing does. The blank at the end is dropped and the rest
      // is taken from the folder shown, which gives the directory Other.
      QTest::keyClicks(d.txtPath, "Other ");
      EXPECT_EQ(d.ChosenDirectory(), tmp.path() + "/Other");
      EXPECT_TRUE(d.cmdOK->isEnabled());
      // The existing checks judge it: Other is no project.
      d.Ok();
      EXPECT_EQ(LastText(), kind == ProjectDialog::Kind::Open
                                ? QString("This is not a valid Vosk project directory!")
                                : QString("This is not a valid project directory!"));
      // A refused directory leaves the dialog open, so the next path can be typed into the same
      // field.
      EXPECT_NE(d.result(), QDialog::Accepted);
      d.txtPath->clear();
      QTest::keyClicks(d.txtPath, b + "/");
      EXPECT_EQ(d.ChosenDirectory(), b);
      // Only Open goes on to press OK. For Delete it is enough that the typed path has been
      // chosen, with its trailing separator dropped.
      if (kind == ProjectDialog::Kind::Open) {
        d.Ok();
        EXPECT_EQ(d.result(), QDialog::Accepted);
        EXPECT_EQ(f.project().projectFolder, b.toStdString());
      }
    }
  }
}

TEST_F(AppDialogs, HomePictureStaysCentredAboveTheButton) {
  Frame f;
  ASSERT_EQ(f.Load({"QueldaC"}), Frame::StartResult::Running);
  ASSERT_TRUE(f.OpenProjectOk(MakeProject("A")));
  HomeScreen* h = f.Home();
  const QSize pic(500, 300);
  // Half of the free space goes on each side, after 40 pixels are kept for the button: (600 - 500)
  // / 2 is 50 and (540 - 40 - 300) / 2 is 100. One pixel more each way gives the same position, as
  // the halves are rounded down.
  EXPECT_EQ(HomePicturePosition(QSize(600, 300 + 40 + 200), pic), QPoint(50, 100));
  EXPECT_EQ(HomePicturePosition(QSize(601, 300 + 40 + 201), pic), QPoint(50, 100));
  // Narrower than the picture: left 0; no more than 600 twips (40 pixels) below it: top 0.
  EXPECT_EQ(HomePicturePosition(QSize(490, 340), pic), QPoint(0, 0));
  EXPECT_EQ(HomePicturePosition(QSize(500, 341), pic), QPoint(0, 0));
  // Two pixels of free height are the first that move the picture down, by one: (342 - 40 - 300) /
  // 2.
  EXPECT_EQ(HomePicturePosition(QSize(500, 342), pic), QPoint(0, 1));
  // Tiling changes the size; the next activation puts it back.
  f.mdiArea()->tileSubWindows();
  h->Activated();
  EXPECT_EQ(f.HomeSubWindow()->geometry(), QRect(0, 0, 8450 / 15, 7200 / 15));
}

}  // namespace
}  // namespace quelda

namespace quelda {
namespace {

// The same limit as in ElevenOpensKeepTheTenNewest, now through the Open command, which needs real
// projects with a marker.
TEST_F(AppRecent, ElevenProjectsOpenedInTurn) {
  Frame f;
  ASSERT_EQ(f.Load({"QueldaC"}), Frame::StartResult::Running);
  QStringList dirs;
  for (int i = 1; i <= 11; ++i) {
    dirs << MakeProject(QStringLiteral("P%1").arg(i));
    ASSERT_TRUE(f.OpenProjectOk(dirs.last()));
  }
  ASSERT_EQ(f.RecentProjectActions().size(), 10);
  // The list of directories counts from 0 and the newest comes last, so dirs[10] is P11 at entry 1
  // and dirs[1] is P2 at entry 10. P1 has dropped out.
  EXPECT_EQ(f.RecentProjectActions()[0]->text(), "&1 " + dirs[10]);
  EXPECT_EQ(f.RecentProjectActions()[9]->text(), "&10 " + dirs[1]);
  // Re-opening the tenth moves it to the top; nothing is listed twice.
  ASSERT_TRUE(f.OpenProjectOk(dirs[1]));
  EXPECT_EQ(f.recentProjects().Entries().first(), dirs[1]);
  // With P2 moved to the top, P3 is the oldest entry left. P1 does not come back.
  EXPECT_EQ(f.recentProjects().Entries().last(), dirs[2]);
  QStringList entries = f.recentProjects().Entries();
  EXPECT_EQ(entries.removeDuplicates(), 0);
  EXPECT_FALSE(entries.contains(dirs[0]));
}

}  // namespace
}  // namespace quelda

namespace quelda {
namespace {

TEST_F(AppRegistry, TheDataModelUnloadsChildWindowsByName) {
  Frame f;
  ASSERT_EQ(f.Load({"QueldaC"}), Frame::StartResult::Running);
  ASSERT_TRUE(f.OpenProjectOk(MakeProject("A")));
  auto* screen = new QWidget;
  // The project's window functions find a screen by its object name, so a plain widget with a
  // fitting name is enough here.
  screen->setObjectName("frmDamSurface");
  // A QPointer turns null when its object is destroyed, which is how the test sees the unloading
  // without touching a deleted window.
  QPointer<QMdiSubWindow> sub = f.mdiArea()->addSubWindow(screen);
  sub->setAttribute(Qt::WA_DeleteOnClose);
  sub->show();
  // Hiding keeps the window loaded; the unloading below is what destroys it.
  f.project().windows.hide("frmDamSurface");
  EXPECT_TRUE(sub->isHidden());
  UnloadInputScreens(f.project());
  // A window closed with WA_DeleteOnClose is deleted by a posted event. No event loop runs here,
  // so the event is delivered by hand.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(sub.isNull());
  // The home screen stays.
  f.project().windows.unload("frmQuelda");
  ASSERT_NE(f.Home(false), nullptr);
  EXPECT_TRUE(f.HomeSubWindow()->isVisibleTo(&f));
}

}  // namespace
}  // namespace quelda

#include <QTextEdit>
#include <QTimer>

namespace quelda {
namespace {

// Reads the next modal box's caption and text, then presses its OK button.
struct BoxSeen {
  QString caption, text;
};
// Has to be called before the box is opened, because opening it blocks until it is closed. The
// timer then fires inside the box's event loop. The result is written through the pointer, so the
// target must still exist at that time.
void ReadNextBox(BoxSeen* seen) {
  QTimer::singleShot(50, [seen] {
    QWidget* w = QApplication::activeModalWidget();
    if (!w) return;
    seen->caption = w->windowTitle();
    if (auto* rich = w->findChild<QTextEdit*>("RichTextBox")) seen->text = rich->toPlainText();
    if (auto* ok = w->findChild<QPushButton*>("cmdAbout")) ok->click();
  });
}

// The About box opened from the frame and from the home screen must show the same caption and
// text. Each box needs its own reader, set up just before the command.
TEST_F(AppHelp, AboutAndDisclaimerFromTheFrameAndTheHomeScreen) {
  Frame f;
  ASSERT_EQ(f.Load({"QueldaC"}), Frame::StartResult::Running);
  ASSERT_TRUE(f.OpenProjectOk(MakeProject("A")));
  BoxSeen a1, a2, d1;
  ReadNextBox(&a1);
  f.mnuAbout_Click();
  ReadNextBox(&a2);
  f.Home()->mnuAbout->trigger();
  EXPECT_EQ(a1.caption, QString("About Quelda C"));
  EXPECT_EQ(a1.text, AboutText());
  EXPECT_EQ(a2.caption, a1.caption);
  EXPECT_EQ(a2.text, a1.text);
  ReadNextBox(&d1);
  f.Home()->mnuDisclaimer->trigger();
  EXPECT_EQ(d1.caption, QString("Quelda C Disclaimer"));
  EXPECT_EQ(d1.text, DisclaimerText());
}

}  // namespace
}  // namespace quelda

namespace quelda {
namespace {

// The name field of New Project starts with the list's folder and the caret
// behind it, so that the user types the new directory's name behind the path.
TEST_F(AppDialogs, NewProjectNameFieldCaretAtTheEndAndTypedCharacters) {
  Frame f;
  ASSERT_EQ(f.Load({"QueldaC"}), Frame::StartResult::Running);
  f.show();
  ProjectDialog d(f, ProjectDialog::Kind::New);
  // open() shows the dialog and returns at once, unlike exec(), so the test can go on and work
  // with it.
  d.open();
  QLineEdit* name = d.txtEnterName;
  const QString start = name->text();
  ASSERT_TRUE(start.endsWith('/'));
  // At once, whatever the dialog's showing did to the field, and still once
  // the window system has made the dialog active.
  EXPECT_EQ(name->cursorPosition(), start.size());
  EXPECT_FALSE(name->hasSelectedText());
  // Activation by the window system comes later than the showing and may move the caret or select
  // the text, so both checks are made again after it.
  ASSERT_TRUE(QTest::qWaitForWindowActive(&d, 20000));
  EXPECT_EQ(name->cursorPosition(), start.size());
  EXPECT_FALSE(name->hasSelectedText());
  EXPECT_FALSE(d.cmdOK->isEnabled());  // placing the caret is no typing
  // Taking the focus again (from the list, by the keyboard) and a click
  // both put the caret back at the end.
  d.dirList->setFocus(Qt::TabFocusReason);
  // Moves the caret away from the end first; otherwise the next check would pass without the focus
  // change doing anything.
  name->setCursorPosition(2);
  name->setFocus(Qt::TabFocusReason);
  EXPECT_EQ(name->cursorPosition(), start.size());
  EXPECT_FALSE(name->hasSelectedText());
  // A click two pixels from the left edge would normally put the caret near the start of the text.
  QTest::mouseClick(name, Qt::LeftButton, Qt::NoModifier, QPoint(2, name->height() / 2));
  EXPECT_EQ(name->cursorPosition(), start.size());
  EXPECT_FALSE(d.cmdOK->isEnabled());
  name->setFocus();
  QTest::keyClicks(name, "Dam1");
  EXPECT_EQ(name->text(), start + "Dam1");
  EXPECT_TRUE(d.cmdOK->isEnabled());
  // Characters outside letters, digits, ":" and the separators are refused;
  // editing keys are not.
  QTest::keyClicks(name, "-_. x");
  EXPECT_EQ(name->text(), start + "Dam1x");
  // Left puts the caret between 1 and x, Delete takes the x and Backspace takes the 1, so "Dam"
  // remains.
  QTest::keyClick(name, Qt::Key_Left);
  QTest::keyClick(name, Qt::Key_Delete);
  QTest::keyClick(name, Qt::Key_Backspace);
  EXPECT_EQ(name->text(), start + "Dam");
  d.reject();
  f.hide();
}

}  // namespace
}  // namespace quelda

namespace quelda {
namespace {

// Exit chosen in the home screen's own File menu closes the home screen
// while that menu is still handling the key; the menu must outlive it.
TEST_F(AppProjects, HomeExitFromItsOpenMenu) {
  Frame f;
  ASSERT_EQ(f.Load({"QueldaC"}), Frame::StartResult::Running);
  f.show();
  ASSERT_TRUE(f.OpenProjectOk(MakeProject("A")));
  // The second round repeats the exit on a home screen that was loaded again from the recent list.
  for (int round = 0; round < 2; ++round) {
    QPointer<HomeScreen> home = f.Home(false);
    ASSERT_NE(home, nullptr);
    QMenu* file = home->mnuFileMenu;
    file->popup(QPoint(10, 10));
    // The menu has to be on screen before the key is sent, or the key would not be handled as that
    // of an open menu.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(file, 20000));
    file->setActiveAction(home->mnuExit);
    QTest::keyClick(file, Qt::Key_Return);
    // The home screen goes once the menu has finished with the key.
    EXPECT_TRUE(QTest::qWaitFor([&] { return home.isNull(); }, 20000));
    EXPECT_EQ(f.Home(false), nullptr);
    EXPECT_EQ(MenuTitles(f), (QStringList{"&File", "&Help", ""}));
    // The recent list opens it again.
    f.OpenRecentProject(1);
  }
  f.hide();
}

}  // namespace
}  // namespace quelda

namespace quelda {
namespace {

// "&Input Interface" of the Windows lists shows the home screen while no
// input screen is open, and opens none.
TEST_F(AppRegistry, InputInterfaceEntryShowsTheHomeScreenWithoutAnInputScreen) {
  Frame f;
  ASSERT_EQ(f.Load({"QueldaC"}), Frame::StartResult::Running);
  ASSERT_TRUE(f.OpenProjectOk(MakeProject("A")));
  messages.clear();
  // The entry is already checked before it is triggered, and it has to stay checked, as a menu
  // action could switch itself off.
  f.Home()->mnuWindowsArray[1]->trigger();
  EXPECT_TRUE(messages.empty());
  EXPECT_EQ(f.mdiArea()->findChild<QWidget*>("frmPSConduit"), nullptr);
  EXPECT_EQ(f.mdiArea()->activeSubWindow(), f.HomeSubWindow());
  EXPECT_TRUE(f.Home()->mnuWindowsArray[1]->isChecked());
}

}  // namespace
}  // namespace quelda

namespace quelda {
namespace {

// A keyboard user chooses the directory of Open Project with the arrow keys.
TEST_F(AppDialogs, OpenProjectListAnswersTheArrowKeys) {
  Frame f;
  ASSERT_EQ(f.Load({"QueldaC"}), Frame::StartResult::Running);
  f.show();
  const QString a = MakeProject("A");
  ProjectDialog d(f, ProjectDialog::Kind::Open);
  d.open();
  d.driverList->addItem(tmp.path());
  // Choosing the folder in the combo box makes it the root of the list, so the only directory
  // listed is A.
  d.driverList->setCurrentText(tmp.path());
  QAbstractItemModel* model = d.dirList->model();
  // The file system model fills its rows in the background. Pressing a key before the row is there
  // would select nothing.
  ASSERT_TRUE(QTest::qWaitFor([&] { return model->rowCount(d.dirList->rootIndex()) == 1; }));
  EXPECT_FALSE(d.cmdOK->isEnabled());
  d.dirList->setFocus();
  QTest::keyClick(d.dirList, Qt::Key_Down);
  // One press of the down key is enough: moving the current row chooses the directory and enables
  // OK, with no need for Return.
  EXPECT_EQ(d.ChosenDirectory(), a);
  EXPECT_TRUE(d.cmdOK->isEnabled());
  // Space presses the focused button, so the whole choice is made without the mouse.
  QTest::keyClick(d.cmdOK, Qt::Key_Space);
  EXPECT_EQ(d.result(), QDialog::Accepted);
  EXPECT_EQ(f.project().projectFolder, a.toStdString());
  f.hide();
}

}  // namespace
}  // namespace quelda

namespace quelda {
namespace {

// A directory whose name holds "&" is listed with that "&" shown, and the
// entry opens that directory.
TEST_F(AppRecent, AmpersandInADirectoryIsShownAsItIs) {
  Frame f;
  ASSERT_EQ(f.Load({"QueldaC"}), Frame::StartResult::Running);
  const QString a = MakeProject("R&D");
  const QString b = MakeProject("B");
  ASSERT_TRUE(f.OpenProjectOk(a));
  // B is opened second and takes the top, which leaves the directory with the "&" as entry 2.
  ASSERT_TRUE(f.OpenProjectOk(b));
  ASSERT_EQ(f.RecentProjectActions().size(), 2);
  // A single "&" would be taken as the mark of an access key and not shown. Only the caption
  // doubles it; the list keeps the plain path, as the opened project shows.
  EXPECT_EQ(f.RecentProjectActions()[1]->text(), "&2 " + tmp.path() + "/R&&D");
  EXPECT_EQ(f.recentProjects().Caption(2), f.RecentProjectActions()[1]->text());
  EXPECT_EQ(RecentProjects::DirectoryOfCaption(f.recentProjects().Caption(2), 2), a);
  f.RecentProjectActions()[1]->trigger();
  EXPECT_EQ(f.project().projectFolder, a.toStdString());
  EXPECT_EQ(f.recentProjects().Entries().first(), a);
}

}  // namespace
}  // namespace quelda

namespace quelda {
namespace {

// A menu's items in order: "-" for a separator, "(hidden)" after an item
// that is not shown.
QStringList MenuItems(const QMenu* m) {
  QStringList out;
  for (const QAction* a : m->actions())
    out << (a->isSeparator() ? QString("-") : a->text()) + (a->isVisible() ? "" : " (hidden)");
  return out;
}

TEST_F(AppStartup, MenuCaptionsInOrder) {
  Frame f;
  ASSERT_EQ(f.Load({"QueldaC"}), Frame::StartResult::Running);
  // The File menu holds its ten places for recent projects from the start. They and the separator
  // above them are hidden while the list is empty.
  QStringList file = {"&New Project", "&Open Project", "&Delete Project", "- (hidden)"};
  for (int k = 1; k <= 10; ++k) file << QStringLiteral("Project %1 (hidden)").arg(k);
  file << "-" << "E&xit";
  EXPECT_EQ(MenuItems(f.mnuFile), file);
  const QStringList help = {"&Contents", "&Keyboard (hidden)", "-", "&About Quelda C",
                            "&Release Notes", "-", "&Disclaimer"};
  EXPECT_EQ(MenuItems(f.mnuHelp), help);
  EXPECT_TRUE(f.mnuSpacer->actions().isEmpty());

  ASSERT_TRUE(f.OpenProjectOk(MakeProject("A")));
  const QList<QMenu*> menus = f.Home()->Menus();
  QStringList titles;
  for (const QMenu* m : menus) titles << m->title();
  EXPECT_EQ(titles, (QStringList{"&File", "&Run", "&View", "&Options", "&Windows", "&Help"}));
  // The titles are read twice, from the home screen's own menus and from the bar, to show that the
  // frame has put these menus there.
  EXPECT_EQ(MenuTitles(f), titles);
  // One list for each menu, in the order of the titles above. In the Windows menu the entries of
  // windows that are not open are present but hidden, and the last list is the Help menu already
  // compared for the frame.
  const QStringList items[] = {
      {"&New File", "&Open File", "&Import File", "-", "Save &As ...", "-", "E&xit"},
      {"&Check File", "&Run Simulation", "&Simulate All Files", "Convert &All"},
      {"&Error Table", "&Summary Table"},
      {"Specify &Summary Fields", "Specify &Colors", "Specify &Lines"},
      {"&Tile", "&Cascade", "-", "&Input Interface", "&Summary Table (hidden)",
       "&Graphics (hidden)", "Te&xt Editor (hidden)", "Su&mmary Graphics (hidden)", "G&raphs (hidden)"},
      help};
  // The count is asserted first because the loop below indexes both lists up to 5.
  ASSERT_EQ(menus.size(), 6);
  for (int i = 0; i < 6; ++i) EXPECT_EQ(MenuItems(menus[i]), items[i]) << i;
}

}  // namespace
}  // namespace quelda
