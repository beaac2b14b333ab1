// A walk of every command of every menu of the frame and of the home screen,
// offscreen: each command, chosen in a fresh frame, either acts (a window
// shows, moves or closes, a caption or the menus change), asks (a message, a
// file dialog, a dialog of its own) or says why it cannot; and the program
// stays up. Dialogs are cancelled and questions answered with their default.
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QSet>
#include <QTextBrowser>
#include <QTimer>
#include <functional>

#include "app/frame.h"
#include "app/home_screen.h"
#include "app/tests/app_fixture.h"
#include "common/gui/window_helpers.h"

namespace quelda {
namespace {

// What can be seen of the program; two of them differ when a command acted.
struct Snapshot {
  std::size_t messages = 0;
  int fileDialogs = 0;
  int dialogs = 0;
  QSet<const QWidget*> topLevels;
  QMap<const QMdiSubWindow*, QRect> subWindows;  // the visible ones
  const QMdiSubWindow* active = nullptr;
  QString frameTitle, homeCaption, helpPage;
  QList<const QMenu*> menuBar;
  bool shutDown = false;
};

// Counts the child windows added to the frame while a command runs (a
// progress window that comes and goes is seen only so).
class AddedWatch : public QObject {
 public:
  explicit AddedWatch(QMdiArea* mdi) { mdi->viewport()->installEventFilter(this); }
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::ChildAdded && qobject_cast<QMdiSubWindow*>(static_cast<QChildEvent*>(e)->child()))
      ++added;
    return false;
  }
  int added = 0;
};

// The walk's states: the frame alone; the home screen of a project with or
// without a current deck; and with a deck and every registered window open,
// so that the Windows menu lists them all.
enum class State { Frame, DeckOpen, NoDeck, WindowsOpen };

class MenuWalk : public test::AppFixture {
 protected:
  void SetUp() override {
    AppFixture::SetUp();
    dir = MakeProject("Example");
    ASSERT_TRUE(QFile::copy(QUELDA_SOURCE_DIR "/examples/Example/EXAMPLE.QLC", dir + "/EXAMPLE.QLC"));
    QFile::setPermissions(dir + "/EXAMPLE.QLC", QFile::ReadOwner | QFile::WriteOwner);
    previousChooser_ = SetFileChooser([this](QWidget*, const FileRequest& r) {
      fileDialogs << r.title;
      return QStringList{};
    });
    // Every window of its own that a command holds up modally is recorded
    // and cancelled.
    QObject::connect(&modalWatch_, &QTimer::timeout, [this] {
      QWidget* w = QApplication::activeModalWidget();
      if (!w) return;
      dialogs << (w->windowTitle().isEmpty() ? w->objectName() : w->windowTitle());
      if (auto* d = qobject_cast<QDialog*>(w))
        d->reject();
      else
        w->close();
    });
    modalWatch_.start(10);
  }
  void TearDown() override {
    modalWatch_.stop();
    SetFileChooser(previousChooser_);
    AppFixture::TearDown();
  }

  // A frame in `state`, the project in the recent list.
  void Start(Frame& f, State state) {
    f.show();
    if (state == State::DeckOpen || state == State::WindowsOpen) {
      ASSERT_EQ(f.Load({"QueldaC", dir + "/EXAMPLE.QLC"}), Frame::StartResult::Running);
    } else {
      ASSERT_EQ(f.Load({"QueldaC"}), Frame::StartResult::Running);
      if (state == State::NoDeck) {
        ASSERT_TRUE(f.OpenProjectOk(dir));
      }
    }
    if (state == State::Frame) f.UpdateRecentProjects(dir);
    if (state == State::WindowsOpen) {
      for (int n = 2; n <= 5; ++n) f.RaiseScreen(n);
      f.ShowHome();
    }
    // The help window is shared by every frame: closed, so that opening it
    // shows.
    if (HelpBrowser() && HelpBrowser()->window()) HelpBrowser()->window()->close();
    messages.clear();
    fileDialogs.clear();
    dialogs.clear();
  }

  static QList<QMenu*> MenusOf(Frame& f, State state) {
    return state == State::Frame ? f.MenuBarMenus() : f.Home()->Menus();
  }

  Snapshot Take(Frame& f) const {
    Snapshot s;
    s.messages = messages.size();
    s.fileDialogs = static_cast<int>(fileDialogs.size());
    s.dialogs = static_cast<int>(dialogs.size());
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w->isVisible()) s.topLevels << w;
    for (QMdiSubWindow* sub : f.mdiArea()->subWindowList())
      if (sub->isVisible()) s.subWindows[sub] = sub->geometry();
    s.active = f.mdiArea()->activeSubWindow();
    s.frameTitle = f.windowTitle();
    if (HomeScreen* h = f.Home(false)) s.homeCaption = h->Caption();
    if (QTextBrowser* b = HelpBrowser()) s.helpPage = b->source().toString() + b->toPlainText().left(200);
    for (QMenu* m : f.MenuBarMenus()) s.menuBar << m;
    s.shutDown = f.ShutDownDone();
    return s;
  }

  // What changed from `a` to `b`, in words; empty when nothing did.
  QStringList Changes(const Snapshot& a, const Snapshot& b) const {
    QStringList out;
    for (std::size_t k = a.messages; k < b.messages; ++k) out << "message \"" + messages[k].text + "\"";
    for (int k = a.fileDialogs; k < b.fileDialogs; ++k) out << "file dialog \"" + fileDialogs[k] + "\"";
    for (int k = a.dialogs; k < b.dialogs; ++k) out << "dialog \"" + dialogs[k] + "\"";
    if (a.topLevels != b.topLevels) out << "top-level windows";
    if (a.subWindows != b.subWindows) out << "child windows";
    if (a.active != b.active) out << "active child window";
    if (a.frameTitle != b.frameTitle) out << "frame caption";
    if (a.homeCaption != b.homeCaption) out << "home caption";
    if (a.helpPage != b.helpPage) out << "help page";
    if (a.menuBar != b.menuBar) out << "menu bar";
    if (a.shutDown != b.shutDown) out << "shut down";
    return out;
  }

  QString dir;
  QStringList fileDialogs, dialogs;

 private:
  FileChooser previousChooser_;
  QTimer modalWatch_;
};

// Prepares the frame before a command whose action needs more windows than
// the home screen to be seen (an arrangement moves the summary table).
using Prepare = std::function<void(Frame&)>;
Prepare PrepareFor(const QString& item) {
  if (item == "mnuTile" || item == "mnuCascade")
    return [](Frame& f) {
      f.Home()->mnuSummaryTable->trigger();
      f.ShowHome();
    };
  // The input interface is the home screen here: it is brought back from
  // behind another window.
  if (item == "mnuWindowsArray1") return [](Frame& f) { f.Home()->mnuSummaryTable->trigger(); };
  return {};
}

TEST_F(MenuWalk, EveryCommandActsAsksOrSaysWhy) {
  const struct {
    const char* name;
    State state;
  } states[] = {{"frame", State::Frame},
                {"deck open", State::DeckOpen},
                {"no deck", State::NoDeck},
                {"every window open", State::WindowsOpen}};
  for (const auto& st : states) {
    // The commands of this state's menus, by menu and item position.
    QList<QPair<int, int>> commands;
    QStringList names;
    {
      Frame f;
      Start(f, st.state);
      const QList<QMenu*> menus = MenusOf(f, st.state);
      ASSERT_FALSE(menus.isEmpty()) << st.name;
      for (int m = 0; m < menus.size(); ++m) {
        const QList<QAction*> items = menus[m]->actions();
        for (int i = 0; i < items.size(); ++i) {
          if (items[i]->isSeparator() || !items[i]->isVisible()) continue;
          commands << qMakePair(m, i);
          names << menus[m]->title() + " > " + items[i]->text();
        }
      }
    }
    for (int k = 0; k < commands.size(); ++k) {
      SCOPED_TRACE(QString("%1: %2").arg(st.name, names[k]).toStdString());
      Frame f;
      Start(f, st.state);
      QAction* item = MenusOf(f, st.state)[commands[k].first]->actions()[commands[k].second];
      // A command that cannot be chosen now is greyed out: nothing to walk.
      if (!item->isEnabled()) continue;
      if (const Prepare prepare = PrepareFor(item->objectName())) prepare(f);
      const Snapshot before = Take(f);
      AddedWatch watch(f.mdiArea());
      item->trigger();
      QApplication::processEvents();
      const Snapshot after = Take(f);
      QStringList changes = Changes(before, after);
      if (watch.added > 0) changes << "child windows opened";
      EXPECT_FALSE(changes.isEmpty()) << "nothing happened";
      // The program stays up, but for the frame's own Exit.
      if (!(st.state == State::Frame && item == f.mnuExit)) {
        EXPECT_FALSE(f.ShutDownDone()) << changes.join("; ").toStdString();
        EXPECT_TRUE(f.isVisible());
      }
      EXPECT_TRUE(f.menuBar()->isEnabled());
    }
  }
}

}  // namespace
}  // namespace quelda
