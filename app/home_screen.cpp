/*
 * Builds an open project's home window: a drawn picture, one button and the menus that work on the
 * project. The constructor makes the picture and button, then BuildMenus collects the menus in
 * menus_, which Menus() hands out. Connected entries either call a function directly or go through
 * RunCommand under a name made from their object name. Activated puts the window back to its
 * standard place and size and hides the frame's own two menus, while each resize recentres the
 * picture through HomePicturePosition.
 */
#include "app/home_screen.h"

#include "common/gui/shell.h"

#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QResizeEvent>

#include "app/file_commands.h"
#include "app/layout.h"
#include "app/messages.h"
#include "common/gui/mdi_arrange.h"
#include "common/gui/window_helpers.h"

namespace quelda {

// Neither offset goes below 0, so a window smaller than the picture still shows its top left part.
// At 15 twips to a pixel the button's band is 40 pixels: a 534 by 313 picture in a 600 by 453
// window gets left (600 - 534) / 2 = 33 and top (453 - 313 - 40) / 2 = 50.
QPoint HomePicturePosition(QSize inner, QSize picture) {
  const int left = inner.width() > picture.width() ? (inner.width() - picture.width()) / 2 : 0;
  const int top = picture.height() + Px(600) >= inner.height()
                      ? 0
                      : (inner.height() - picture.height() - Px(600)) / 2;
  return QPoint(left, top);
}

// Shapes are placed by fractions of w and h, so one drawing serves both the large picture and the
// 64-pixel window icon. Later shapes cover earlier ones, so the order of painting matters. A
// QPixmap needs the application object, which must exist before this is called.
QPixmap HomePicture(int w, int h) {
  QPixmap pm(w, h);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  // Sky and valley.
  QLinearGradient sky(0, 0, 0, h * 0.6);
  sky.setColorAt(0, QColor(176, 208, 236));
  sky.setColorAt(1, QColor(232, 242, 250));
  // Covers the whole pixmap, whose contents are undefined until painted. Below 0.6 h the gradient
  // carries on in its last colour.
  p.fillRect(pm.rect(), sky);
  const double ground = h * 0.78;
  // Reservoir on the left, up against the dam.
  const double damLeft = w * 0.42, damCrestL = w * 0.52, damCrestR = w * 0.60, damRight = w * 0.78;
  const double crest = h * 0.38, pool = h * 0.47;
  QPainterPath water;
  water.moveTo(0, pool);
  // The waterline ends on the dam's sloping face, found by interpolating between its foot and its
  // crest. The share is (0.47 - 0.78) / (0.38 - 0.78) = 0.775, so the edge lies at 0.42 w + 0.775
  // * 0.10 w = 0.4975 w.
  water.lineTo(damLeft + (damCrestL - damLeft) * (pool - ground) / (crest - ground), pool);
  water.lineTo(damLeft, ground);
  water.lineTo(0, ground);
  water.closeSubpath();
  p.fillPath(water, QColor(64, 118, 186));
  // The embankment.
  QPainterPath dam;
  dam.moveTo(damLeft, ground);
  dam.lineTo(damCrestL, crest);
  dam.lineTo(damCrestR, crest);
  dam.lineTo(damRight, ground);
  dam.closeSubpath();
  p.fillPath(dam, QColor(238, 213, 143));
  p.setPen(QPen(QColor(120, 96, 48), 2));
  p.drawPath(dam);
  // Foundation and the conduit through the dam.
  p.fillRect(QRectF(0, ground, w, h - ground), QColor(139, 121, 94));
  p.setPen(QPen(QColor(70, 70, 70), 3));
  p.drawLine(QPointF(damLeft + 6, ground - 6), QPointF(damRight - 6, ground - 6));
  // Tailwater.
  p.fillRect(QRectF(damRight, ground - 4, w - damRight, 4), QColor(64, 118, 186));
  // Title (not on the small icon).
  if (w < 200) {
    // The painter is still a live local here, so it is ended before the pixmap is handed out.
    p.end();
    return pm;
  }
  QFont f = p.font();
  f.setPointSizeF(f.pointSizeF() * 2.0);
  f.setBold(true);
  p.setFont(f);
  p.setPen(QColor(30, 50, 80));
  p.drawText(QRectF(0, h * 0.04, w, h * 0.14), Qt::AlignCenter, "Quelda C");
  // f still holds the title's doubled size, so halving it gives the default size back.
  f.setPointSizeF(f.pointSizeF() / 2.0);
  f.setBold(false);
  p.setFont(f);
  p.drawText(QRectF(0, h * 0.17, w, h * 0.10), Qt::AlignCenter,
             "Earthen embankment dams and spillways during a flood");
  p.end();
  return pm;
}

// The frame is kept by reference and used by the menu handlers, so it must outlive this window.
HomeScreen::HomeScreen(Frame& frame) : frame_(frame) {
  setObjectName("frmQuelda");
  Picture1 = new QLabel(this);
  Picture1->setObjectName("Picture1");
  Picture1->setPixmap(HomePicture(Px(8010), Px(4695)));
  Picture1->resize(Px(8010), Px(4695));
  cmdNext = new QPushButton("&Next Screen", this);
  cmdNext->setObjectName("cmdNext");
  cmdNext->setDefault(true);
  cmdNext->setGeometry(Px(360), Px(6200), Px(1335), Px(375));
  connect(cmdNext, &QPushButton::clicked, this,
          [this] { RunCommand("home.cmdNext", this, "The Project Information screen"); });
  BuildMenus();
}

void HomeScreen::NotYet(const QString& what) { NotAvailableYet(this, what); }

QString HomeScreen::Caption() const {
  const QWidget* w = parentWidget() ? parentWidget() : this;
  return w->windowTitle();
}

// Caption() reads the parent's title when there is a parent, so both titles are set together to
// keep them equal.
void HomeScreen::SetCaption(const QString& caption) {
  setWindowTitle(caption);
  if (parentWidget()) parentWidget()->setWindowTitle(caption);
}

void HomeScreen::BuildMenus() {
  auto menu = [this](const QString& title, const char* name) {
    QMenu* m = new QMenu(title, this);
    m->setObjectName(name);
    // The order of the calls below is the order in which Menus() returns the menus.
    menus_ << m;
    return m;
  };
  auto item = [this](QMenu* m, const QString& caption, const char* name) {
    QAction* a = m->addAction(caption);
    a->setObjectName(name);
    return a;
  };
  // Commands of other libraries run by name (`common/gui/shell.h`); one
  // not registered yet says so.
  auto notYet = [this](QAction* a, const QString& what) {
    // The command name comes from the object name, so item() must have set it first, and renaming
    // an action changes the command it runs: mnuCheckFile runs "home.mnuCheckFile".
    const QString name = "home." + a->objectName();
    connect(a, &QAction::triggered, this, [this, name, what] { RunCommand(name, this, what); });
  };

  mnuFileMenu = menu("&File", "mnuFile");
  mnuNew = item(mnuFileMenu, "&New File", "mnuNew");
  mnuOpen = item(mnuFileMenu, "&Open File", "mnuOpen");
  mnuImport = item(mnuFileMenu, "&Import File", "mnuImport");
  mnuFileMenu->addSeparator();
  mnuSaveAs = item(mnuFileMenu, "Save &As ...", "mnuSaveAs");
  mnuFileMenu->addSeparator();
  mnuExit = item(mnuFileMenu, "E&xit", "mnuExit");
  connect(mnuNew, &QAction::triggered, this, [this] { NewFile(frame_, this); });
  connect(mnuOpen, &QAction::triggered, this, [this] { OpenFile(frame_, this); });
  connect(mnuImport, &QAction::triggered, this, [this] { ImportFiles(frame_, this); });
  connect(mnuSaveAs, &QAction::triggered, this, [this] { SaveAs(frame_, this); });
  // Passing true makes the frame offer to save unsaved changes first; if the user cancels, the
  // project stays open.
  connect(mnuExit, &QAction::triggered, this, [this] { frame_.CloseProject(true); });

  QMenu* build = menu("&Run", "mnuBuild");
  mnuCheckFile = item(build, "&Check File", "mnuCheckFile");
  mnuBuildFile = item(build, "&Run Simulation", "mnuBuildFile");
  mnuRebuildAll = item(build, "&Simulate All Files", "mnuRebuildAll");
  mnuConvertAll = item(build, "Convert &All", "mnuConvertAll");
  notYet(mnuCheckFile, "Check File");
  notYet(mnuBuildFile, "Run Simulation");
  notYet(mnuRebuildAll, "Simulate All Files");
  notYet(mnuConvertAll, "Convert All");

  QMenu* view = menu("&View", "mnuView");
  mnuErrorTable = item(view, "&Error Table", "mnuErrorTable");
  mnuSummaryTable = item(view, "&Summary Table", "mnuSummaryTable");
  notYet(mnuErrorTable, "The error table");
  notYet(mnuSummaryTable, "The summary table");

  QMenu* options = menu("&Options", "mnuOptions");
  mnuSpecifySum = item(options, "Specify &Summary Fields", "mnuSpecifySum");
  mnuColors = item(options, "Specify &Colors", "mnuColors");
  mnuSpecifyLines = item(options, "Specify &Lines", "mnuSpecifyLines");
  notYet(mnuSpecifySum, "Specify Summary Fields");
  notYet(mnuColors, "Specify Colors");
  notYet(mnuSpecifyLines, "Specify Lines");

  QMenu* windows = menu("&Windows", "mnuWindows");
  mnuTile = item(windows, "&Tile", "mnuTile");
  mnuCascade = item(windows, "&Cascade", "mnuCascade");
  connect(mnuTile, &QAction::triggered, this, [this] { TileSubWindows(*frame_.mdiArea(), TileDirection::Grid); });
  connect(mnuCascade, &QAction::triggered, this, [this] { CascadeSubWindows(*frame_.mdiArea()); });
  // Only the window's own entry stays ticked; the frame ticks it.
  AddWindowsEntries(*windows, this, mnuWindowsArray, 1);
  mnuWindowsArray[0]->setVisible(false);

  QMenu* help = menu("&Help", "mnuHelp");
  mnuContents = item(help, "&Contents", "mnuContents");
  mnuKeyboard = item(help, "&Keyboard", "mnuKeyboard");
  mnuKeyboard->setVisible(false);
  mnuKeyboard->setEnabled(false);
  help->addSeparator();
  mnuAbout = item(help, "&About Quelda C", "mnuAbout");
  mnuReleaseNotes = item(help, "&Release Notes", "mnuReleaseNotes");
  help->addSeparator();
  mnuDisclaimer = item(help, "&Disclaimer", "mnuDisclaimer");
  connect(mnuContents, &QAction::triggered, this, [this] { frame_.mnuContents_Click(this); });
  connect(mnuAbout, &QAction::triggered, this, [this] { frame_.mnuAbout_Click(); });
  connect(mnuReleaseNotes, &QAction::triggered, this, [this] { frame_.mnuReleaseNotes_Click(this); });
  connect(mnuDisclaimer, &QAction::triggered, this, [this] { frame_.mnuDisclaimer_Click(); });

  // Load: New File, Open File, Save As and Specify Summary Fields off.
  mnuNew->setEnabled(false);
  mnuOpen->setEnabled(false);
  mnuImport->setEnabled(true);
  // Off only until the first activation, when Activated turns it on.
  mnuSaveAs->setEnabled(false);
  mnuSpecifySum->setEnabled(false);
}

void HomeScreen::Activated() {
  if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget())) {
    // The normal state comes first, so that the geometry is applied to a window that is neither
    // maximised nor minimised. Without a subwindow as parent both steps are skipped.
    sub->setWindowState(Qt::WindowNoState);
    sub->setGeometry(0, 0, Px(kWidthTwips), Px(kHeightTwips));
  }
  mnuSaveAs->setEnabled(true);
  // A menu's title in the menu bar belongs to its menuAction; hiding the QMenu itself would only
  // close the popup.
  frame_.mnuFile->menuAction()->setVisible(false);
  frame_.mnuHelp->menuAction()->setVisible(false);
}

// Only the picture moves; its size and the button's position stay as the constructor set them.
void HomeScreen::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // The picture stays centred above the 600-twip band of the button.
  Picture1->move(HomePicturePosition(size(), Picture1->size()));
}

}  // namespace quelda
