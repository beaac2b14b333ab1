/*
 * Builds the numbered input screens on demand, keeps them as windows of the shell's MDI area and
 * moves the user between them. Factories are registered by number in one table shared by the whole
 * program, and must be there before their screen is asked for. The first request builds a screen,
 * wraps it in a hidden fixed-size subwindow and remembers it; later requests reuse it. A move
 * shows the target before hiding the screen left, while the home and auxiliary spillways screens
 * take their own paths.
 */
#include "screens/screen_set.h"

#include <QCloseEvent>
#include <QMdiArea>
#include <QMdiSubWindow>

#include "common/gui/messages.h"
#include "common/gui/shell.h"
#include "common/gui/twips.h"
#include "common/gui/window_helpers.h"
#include "project/project.h"
#include "screens/chain.h"
#include "screens/input_screen.h"

namespace quelda {

namespace {

// A static inside the function is built on first use, so registrations made during static
// initialisation of other files find the table ready.
std::map<int, ScreenSet::Factory>& Factories() {
  static std::map<int, ScreenSet::Factory> factories;
  return factories;
}

constexpr int kScreenWidthTwips = 8450;
constexpr int kScreenHeightTwips = 7200;

// A close request moves one screen back unless every window is being
// unloaded.
class CloseToPrevious : public QObject {
 public:
  CloseToPrevious(InputScreen& screen, QObject* parent) : QObject(parent), screen_(screen) {}
  bool eventFilter(QObject* watched, QEvent* event) override {
    // Ignoring the event and returning true keeps the subwindow from handling the close, so
    // WA_DeleteOnClose does not delete it. With programClosing nonzero the close goes through.
    if (event->type() == QEvent::Close && screen_.project().programClosing == 0) {
      event->ignore();
      screen_.PreviousScreen();
      return true;
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  InputScreen& screen_;
};

QString ScreenWhat(int n) {
  if (n >= kFirstInputScreen && n <= kLastInputScreen)
    return QStringLiteral("The %1 screen").arg(ScreenInfo(n).caption);
  return QStringLiteral("Input screen %1").arg(n);
}

}  // namespace

// An empty factory removes the entry, and a second one for the same number replaces the first.
// Screens already built stay as they are.
void RegisterInputScreen(int n, ScreenSet::Factory factory) {
  if (factory)
    Factories()[n] = std::move(factory);
  else
    Factories().erase(n);
}

bool HasInputScreen(int n) { return Factories().count(n) != 0; }

ScreenSet::ScreenSet(Shell& shell, QObject* parent) : QObject(parent), shell_(shell) {
  setObjectName("inputScreens");
}

// The area owns the set and finds it again by the object name given in the constructor, so each
// shell keeps one set.
ScreenSet& ScreenSet::Of(Shell& shell) {
  QMdiArea* area = shell.MdiArea();
  if (auto* set = area->findChild<ScreenSet*>("inputScreens", Qt::FindDirectChildrenOnly)) return *set;
  return *new ScreenSet(shell, area);
}

InputScreen* ScreenSet::Screen(int n, bool create) {
  auto it = screens_.find(n);
  // A screen whose window was closed (the screens unloaded) has left the
  // area and is only waiting to be deleted: it is gone.
  if (it != screens_.end() && it->second) {
    if (shell_.MdiArea()->subWindowList().contains(it->second->SubWindow())) return it->second;
    // With the stale entry gone, the code below can build a fresh screen.
    screens_.erase(it);
  }
  if (!create) return nullptr;
  auto f = Factories().find(n);
  if (f == Factories().end()) return nullptr;
  InputScreen* screen = f->second(*this);
  auto* sub = new QMdiSubWindow;
  sub->setObjectName(screen->objectName() + "Sub");
  // The subwindow takes ownership, so deleting it deletes the screen too.
  sub->setWidget(screen);
  sub->setAttribute(Qt::WA_DeleteOnClose);
  // A fixed dialog border: no resizing, no minimise or maximise box.
  sub->setWindowFlags(Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                      Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
  sub->setWindowTitle(screen->windowTitle());
  sub->installEventFilter(new CloseToPrevious(*screen, sub));
  shell_.MdiArea()->addSubWindow(sub);
  sub->setGeometry(0, 0, Px(kScreenWidthTwips), Px(kScreenHeightTwips));
  sub->setFixedSize(sub->size());
  sub->hide();
  screens_[n] = screen;
  return screen;
}

bool ScreenSet::Show(int n) {
  InputScreen* screen = Screen(n);
  if (!screen) return false;
  QMdiSubWindow* sub = screen->SubWindow();
  QMdiArea* area = shell_.MdiArea();
  // Only a minimised or maximised screen changes state: asking a normal one
  // for the normal state again gives it a stale restore size.
  if (sub->windowState() & (Qt::WindowMinimized | Qt::WindowMaximized))
    sub->setWindowState(sub->windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized));
  sub->move(0, 0);
  // Read before activating, which would make the answer true every time.
  const bool wasActive = area->activeSubWindow() == sub;
  ActivateSubWindow(*area, sub);
  sub->raise();
  // Activating the window that is active already sends no signal.
  if (wasActive) {
    screen->Activated();
    shell_.ShowMenusOf(screen);
  }
  return true;
}

void ScreenSet::Hide(int n) {
  // Passing false avoids building a screen just to hide it.
  if (InputScreen* s = Screen(n, false)) s->SubWindow()->hide();
}

void ScreenSet::Move(InputScreen* from, int to) {
  if (to == kHomeScreen) {
    GoHome(from, false);
    return;
  }
  if (to == kAuxSpillwaysScreen) {
    // The current screen stays in view unless the command reports success.
    if (RunCommand("screens.auxSpillways", from, "The Auxiliary Spillways screen") && from)
      from->SubWindow()->hide();
    return;
  }
  if (!HasInputScreen(to)) {
    NotAvailableYet(from, ScreenWhat(to));
    return;
  }
  if (!Show(to)) return;
  // Moving to the screen already shown must not hide it.
  if (from && from->Number() != to) from->SubWindow()->hide();
}

void ScreenSet::GoHome(InputScreen* from, bool keepWindows) {
  shell_.ShowHome();
  if (!keepWindows) {
    // The list is a copy, so closing windows inside the loop does not disturb it.
    for (QMdiSubWindow* sub : shell_.MdiArea()->subWindowList()) {
      const QWidget* w = sub->widget();
      if (w && (w->objectName() == "frmHydroGraph" || w->objectName() == "frmEditor")) sub->close();
    }
  }
  if (from) from->SubWindow()->hide();
}

}  // namespace quelda
