/*
 * Places and restores windows, keeps one shared help window, and fills the Windows menus. The help
 * functions go through EnsureHelpWindow, which builds the dialog or reuses it, and then set its
 * page, title and visibility. Restoring a minimised sub-window relies on a property written at the
 * moment it was minimised, so RememberStatesBeforeMinimizing has to run on the area beforehand.
 * Menu actions look up the current shell when they are chosen, not when the menu is built.
 */
#include "common/gui/window_helpers.h"

#include <QAction>
#include <QApplication>
#include <QChildEvent>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPointer>
#include <QScreen>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>
#include <QWidget>

#include "common/gui/data_grid.h"
#include "common/gui/installation.h"
#include "common/gui/mdi_arrange.h"
#include "common/gui/shell.h"
#include "common/gui/twips.h"

namespace quelda {

QPoint CenteredPosition(QSize screen, QSize window) {
  // Integer division drops the odd pixel: a screen 1001 wide and a window 400 wide give 601 / 2 =
  // 300.
  const int x = window.width() > screen.width() ? 0 : (screen.width() - window.width()) / 2;
  const int y = window.height() > screen.height() ? 0 : (screen.height() - window.height()) / 2;
  return QPoint(x, y);
}

void CenterForm(QWidget& form) {
  QScreen* screen = form.screen();
  if (!screen) return;
  const QRect area = screen->geometry();
  const QSize size = form.frameGeometry().size();
  // The screen's own top left is added because a second screen does not start at (0, 0). The size
  // includes the frame, which is also what move() positions.
  form.move(area.topLeft() + CenteredPosition(area.size(), size));
}

void ActivateSubWindow(QMdiArea& area, QMdiSubWindow* sub) {
  const bool fixed = sub && !(sub->windowFlags() & Qt::WindowMaximizeButtonHint);
  const bool maximising = !area.testOption(QMdiArea::DontMaximizeSubWindowOnActivation);
  // Must be set before show(), which could otherwise maximise the window by activating it.
  if (fixed) area.setOption(QMdiArea::DontMaximizeSubWindowOnActivation, true);
  // Showing may activate the window already.
  if (sub) sub->show();
  if (sub) RestoreMinimized(*sub);
  // A null `sub` skips the steps above and leaves the area with no active window.
  area.setActiveSubWindow(sub);
  // Cleared only if it was clear on entry, so an area that already had the option set keeps it.
  if (fixed && maximising) area.setOption(QMdiArea::DontMaximizeSubWindowOnActivation, false);
  // Covers a window that is maximised all the same; only that one state bit is removed.
  if (fixed && sub->isMaximized()) sub->setWindowState(sub->windowState() & ~Qt::WindowMaximized);
}

void KeepLeastSize(QMdiSubWindow& sub) {
  QSize least = sub.minimumSizeHint();
  // The larger value wins on each axis: 300 x 200 and 250 x 240 give 300 x 240.
  if (QWidget* w = sub.widget()) least = least.expandedTo(w->minimumSize());
  sub.setMinimumSize(least);
}

namespace {

constexpr char kMaximizedBeforeMinimizing[] = "maximizedBeforeMinimizing";

void NoteStateBeforeMinimizing(QMdiSubWindow* sub) {
  // One window can arrive here several times, from both child events and from the list of existing
  // windows; the property keeps it to one connection. Null stands for a child that is no
  // sub-window.
  if (!sub || sub->property("minimizingWatched").toBool()) return;
  sub->setProperty("minimizingWatched", true);
  QObject::connect(sub, &QMdiSubWindow::windowStateChanged, sub,
                   [sub](Qt::WindowStates before, Qt::WindowStates now) {
                     // Written only on the step into the minimised state, so later changes while
                     // minimised do not overwrite the note.
                     if ((now & Qt::WindowMinimized) && !(before & Qt::WindowMinimized))
                       sub->setProperty(kMaximizedBeforeMinimizing, bool(before & Qt::WindowMaximized));
                   });
}

// Watches the area's viewport, where its sub-windows live, for new ones.
class MinimizingWatcher : public QObject {
 public:
  using QObject::QObject;
  bool eventFilter(QObject* watched, QEvent* event) override {
    // A sub-window the area makes itself is still being built when it is
    // added: it is known by the time it is polished for showing.
    if (event->type() == QEvent::ChildAdded || event->type() == QEvent::ChildPolished)
      NoteStateBeforeMinimizing(qobject_cast<QMdiSubWindow*>(static_cast<QChildEvent*>(event)->child()));
    // The event is only observed and goes on to its normal handling.
    return QObject::eventFilter(watched, event);
  }
};

}  // namespace

void RememberStatesBeforeMinimizing(QMdiArea& area) {
  // The filter catches windows added later, the loop those already there. The area owns the
  // watcher and deletes it with itself.
  area.viewport()->installEventFilter(new MinimizingWatcher(&area));
  for (QMdiSubWindow* sub : area.subWindowList()) NoteStateBeforeMinimizing(sub);
}

void RestoreMinimized(QMdiSubWindow& sub) {
  if (!sub.isMinimized()) return;
  // A window that was never noted has no such property, which reads as false and so restores to
  // normal.
  if (sub.property(kMaximizedBeforeMinimizing).toBool())
    sub.showMaximized();
  else
    sub.showNormal();
}

QSize StandardChildSize(int widthTwips, int heightTwips) {
  // Zero or negative counts as not set. The defaults come to 563 x 480 pixels, as 8450 / 15 is
  // rounded down.
  return QSize(Px(widthTwips > 0 ? widthTwips : 8450), Px(heightTwips > 0 ? heightTwips : 7200));
}

void ShowMaximizedWithNormalSize(QMdiSubWindow& sub, QSize normal) {
  // The geometry has to be set before maximising, since it is what restoring returns to. A window
  // already maximised keeps the normal size it has.
  if (!sub.isMaximized()) sub.setGeometry(QRect(QPoint(0, 0), normal.expandedTo(sub.minimumSize())));
  sub.showMaximized();
}

void ClearGrid(DataGrid& grid) {
  // Painting is held back so that the grid is redrawn once and not for each cell.
  grid.setUpdatesEnabled(false);
  for (int r = grid.FixedRows(); r < grid.Rows(); ++r)
    for (int c = grid.FixedCols(); c < grid.Cols(); ++c) grid.SetCellText(r, c, QString());
  // A grid with headers only has no data cell to make current.
  if (grid.Rows() > grid.FixedRows() && grid.Cols() > grid.FixedCols())
    grid.SetCurrentCell(grid.FixedRows(), grid.FixedCols());
  grid.setUpdatesEnabled(true);
}

QString HelpDirectory() { return InstallationDirectory() + "/help"; }

QString HelpContentsPath() { return HelpDirectory() + "/html/Contents.htm"; }

QString HelpTopicPath(const QString& topic) {
  QString t = topic;
  t.replace(QLatin1Char('\\'), QLatin1Char('/'));
  while (t.startsWith(QLatin1Char('/'))) t.remove(0, 1);
  // A topic never leaves the help folder.
  const QString clean = QDir::cleanPath(t);
  // cleanPath has folded the inner steps by now, so "html/../../x" has become "../x" and is caught
  // here as well.
  if (clean.isEmpty() || clean.startsWith(QLatin1String(".."))) return HelpContentsPath();
  return HelpDirectory() + "/" + clean;
}

namespace {

// The pointer turns null by itself when the dialog is deleted, whether by closing or along with
// its parent. That is how the other functions know that a new window is needed.
QPointer<QDialog>& HelpWindow() {
  static QPointer<QDialog> window;
  return window;
}

// `owner` or one of its owners holds the window.
bool OwnedBy(const QWidget* window, const QWidget* owner) {
  for (const QWidget* p = window; p; p = p->parentWidget())
    if (p == owner) return true;
  return false;
}

QTextBrowser* EnsureHelpWindow(QWidget* owner) {
  QPointer<QDialog>& w = HelpWindow();
  if (!w) {
    // The parent is the owner's top-level window, so the help window is deleted with that window.
    w = new QDialog(owner ? owner->window() : nullptr, Qt::Window);
    w->setAttribute(Qt::WA_DeleteOnClose);
    w->setWindowTitle("Quelda C Help");
    auto* layout = new QVBoxLayout(w);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* browser = new QTextBrowser(w);
    browser->setObjectName("helpBrowser");
    browser->setOpenLinks(true);
    layout->addWidget(browser);
    w->resize(640, 520);
  } else if (QWidget* modal = QApplication::activeModalWidget(); modal && !OwnedBy(w, modal)) {
    // Asked for from a modal dialog (the Help buttons of the project
    // dialogs): a help window opened earlier would be blocked by that
    // dialog, so it moves under it and stays usable while the dialog is up.
    const QRect where = w->geometry();
    // Changing the parent hides the window and resets its position, hence the saved geometry and
    // the show() that callers do afterwards.
    w->setParent(modal, Qt::Window);
    w->setGeometry(where);
  }
  return w->findChild<QTextBrowser*>("helpBrowser");
}

void Open(QWidget* owner, const QString& path) {
  QTextBrowser* browser = EnsureHelpWindow(owner);
  // Lets links in a page be found in either folder.
  browser->setSearchPaths({HelpDirectory(), HelpDirectory() + "/html"});
  browser->setSource(QUrl::fromLocalFile(path));
  QDialog* w = HelpWindow();
  // ShowDocument may have left a file name as the title.
  w->setWindowTitle("Quelda C Help");
  w->show();
  w->raise();
}

}  // namespace

void ShowHelp(QWidget* form, const QString& topic) {
  Open(form, topic.isEmpty() ? HelpContentsPath() : HelpTopicPath(topic));
}

void ShowHelpTopic(QWidget* form, const QString& topic) { Open(form, HelpTopicPath(topic)); }

void MakeHelpTopicMenu(QMenu* help, QWidget* owner, const QString& topic) {
  QObject::connect(help, &QMenu::aboutToShow, owner, [owner, help, topic] {
    // aboutToShow comes before the menu is visible, so closing it directly would have no effect;
    // the queued call runs once it is up.
    QMetaObject::invokeMethod(help, "close", Qt::QueuedConnection);
    ShowHelpTopic(owner, topic);
  });
}

void ShowDocument(QWidget* form, const QString& path) {
  QTextBrowser* browser = EnsureHelpWindow(form);
  QFile f(path);
  // A text file that cannot be opened falls through to setSource like any other type.
  if (path.endsWith(QLatin1String(".txt"), Qt::CaseInsensitive) && f.open(QIODevice::ReadOnly)) {
    browser->setPlainText(QString::fromUtf8(f.readAll()));
    f.close();
  } else {
    browser->setSource(QUrl::fromLocalFile(path));
  }
  QDialog* w = HelpWindow();
  w->setWindowTitle(QFileInfo(path).fileName());
  w->show();
  w->raise();
}

QTextBrowser* HelpBrowser() {
  QDialog* w = HelpWindow();
  return w ? w->findChild<QTextBrowser*>("helpBrowser") : nullptr;
}

QAction* AddNamedItem(QMenu* menu, const QString& text, const char* name) {
  QAction* a = menu->addAction(text);
  a->setObjectName(name);
  return a;
}

void AddTileAndCascade(QMenu& windows, QObject* owner) {
  QObject::connect(AddNamedItem(&windows, "&Tile", "mnuTile"), &QAction::triggered, owner, [] {
    // Without a shell or an MDI area the item does nothing.
    if (Shell* s = CurrentShell(); s && s->MdiArea()) TileSubWindows(*s->MdiArea(), TileDirection::Grid);
  });
  QObject::connect(AddNamedItem(&windows, "&Cascade", "mnuCascade"), &QAction::triggered, owner, [] {
    if (Shell* s = CurrentShell(); s && s->MdiArea()) CascadeSubWindows(*s->MdiArea());
  });
}

void AddWindowsEntries(QMenu& windows, QWidget* owner, WindowsEntries& entries, int self,
                       const std::array<const char*, 5>& captions) {
  entries[0] = windows.addSeparator();
  for (int i : kListedWindows) {
    // The captions cover windows 1 to 5 at index i - 1; window 7 has its own text. Entry 6 is
    // never filled.
    QAction* a = windows.addAction(i <= 5 ? captions[static_cast<std::size_t>(i - 1)] : kSpillwayGraphsEntry);
    a->setObjectName(QStringLiteral("mnuWindowsArray%1").arg(i));
    a->setCheckable(true);
    a->setVisible(false);
    QObject::connect(a, &QAction::triggered, owner, [a, i, self] {
      // Choosing a checkable action has already toggled it, so this undoes the toggle. With `self`
      // 2, choosing 3 unticks 3 again, and choosing 2 ticks 2 again.
      a->setChecked(i == self);
      if (Shell* s = CurrentShell()) s->RaiseScreen(i);
    });
    entries[static_cast<std::size_t>(i)] = a;
  }
}

}  // namespace quelda
