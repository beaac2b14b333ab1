/*
 * Shows the error table as a single MDI child window and takes the user from a finding to its
 * input screen. ShowErrorTable loads the findings, reports failures, and then either fills the
 * window, creating it when none exists, or closes it when there are no rows. Fill keeps the
 * findings in records_ in grid order, so GoToRow can turn a double-clicked row into a plan, show
 * the screen and tab, and hide the table. The constructor registers the window with the shell in
 * slot 6; closeEvent undoes that and clears gErrorTable.
 */
#include "runs/gui/error_table_window.h"

#include <QCloseEvent>
#include <QHeaderView>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPointer>
#include <QTabWidget>
#include <algorithm>

#include "common/gui/data_grid.h"
#include "common/gui/help_topics.h"
#include "common/gui/mdi_arrange.h"
#include "common/gui/messages.h"
#include "common/gui/twips.h"
#include "common/gui/window_helpers.h"
#include "common/text.h"
#include "project/project.h"
#include "screens/input_screen.h"
#include "screens/screen_set.h"

namespace quelda {

namespace {

// Turns null by itself when the window is destroyed, also by its MDI parent, so LoadedErrorTable
// gives an existing window or null.
QPointer<ErrorTableWindow> gErrorTable;

QString Q(const std::string& s) { return QString::fromStdString(s); }
int Twips(int pixels) { return pixels * kTwipsPerPixel; }

void ScreenNotLoaded(QWidget* parent) {
  ShowMessage(parent, MsgIcon::Exclamation, "Error", kScreenNotLoaded);
}

}  // namespace

ErrorTableWindow::ErrorTableWindow(Shell& shell) : shell_(shell) {
  setObjectName(kFormName);
  setWindowTitle("Integrity Check");
  setMinimumSize(Px(kErrorTableMinWidth), Px(kErrorTableMinHeight));

  auto menu = [this](const QString& title, const char* name) {
    auto* m = new QMenu(title, this);
    m->setObjectName(name);
    menus_.append(m);
    return m;
  };
  auto item = [](QMenu* m, const QString& text, const char* name) {
    QAction* a = m->addAction(text);
    a->setObjectName(name);
    return a;
  };
  mnuExit = item(menu("&File", "mnuFile"), "E&xit", "mnuExit");
  mnuElement = item(menu("&Edit", "mnuEdit"), "&Element", "mnuElement");
  QMenu* windows = menu("&Windows", "mnuWindows");
  mnuCascade = item(windows, "&Cascade", "mnuCascade");
  mnuTileHorizontal = item(windows, "Tile &Horizontal", "mnuTileHorizontal");
  mnuTileVertical = item(windows, "Tile &Vertical", "mnuTileVertical");
  // The Help menu is itself the command.
  QMenu* help = menu("&Help", "mnuHelp");
  connect(help, &QMenu::aboutToShow, this, [this, help] {
    help->hide();
    ShowHelpTopic(this, kHelpContents);
  });
  connect(mnuExit, &QAction::triggered, this, [this] {
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
      sub->close();
    else
      close();
  });
  connect(mnuElement, &QAction::triggered, this, [this] { GoToRow(errTable->Row()); });
  connect(mnuCascade, &QAction::triggered, this, [this] { CascadeSubWindows(*shell_.MdiArea()); });
  connect(mnuTileHorizontal, &QAction::triggered, this,
          [this] { TileSubWindows(*shell_.MdiArea(), TileDirection::Horizontal); });
  connect(mnuTileVertical, &QAction::triggered, this,
          [this] { TileSubWindows(*shell_.MdiArea(), TileDirection::Vertical); });

  errTable = new DataGrid(2, 7, 1, 1, this);
  errTable->setObjectName("errTable");
  errTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
  errTable->setWordWrap(true);
  QFont font("MS Sans Serif");
  font.setPointSize(8);
  errTable->setFont(font);
  connect(errTable, &QTableWidget::cellDoubleClicked, this, [this](int row, int) { GoToRow(row); });
  BuildTable();

  shell_.SetChildWindow(6, this);
  shell_.AddData(6);
  shell_.FindFormToBuildItems();
  registered_ = true;
}

// The frame's registry holds the window weakly, and the frame may already be
// going (its MDI area deletes its children): nothing to touch here.
ErrorTableWindow::~ErrorTableWindow() = default;

void ErrorTableWindow::BuildTable() {
  const Project& p = shell_.project();
  errTable->SetCols(7);
  errTable->SetRows(2);
  errTable->setRowHeight(0, Px(kErrorTableHeaderHeight));
  for (int c = 0; c < 7; ++c) {
    errTable->SetCellText(0, c, Q(p.errorTableHeaders[c]));
    if (QTableWidgetItem* it = errTable->item(0, c)) it->setTextAlignment(Qt::AlignLeft | Qt::AlignBottom);
  }
}

void ErrorTableWindow::Fill(const ErrorTableLoad& load) {
  records_.clear();
  // Row 0 holds the headers, so finding i goes to grid row i + 1: three findings need four rows.
  // GoToRow depends on records_ keeping this order.
  errTable->SetRows(static_cast<int>(load.rows.size()) + 1);
  errTable->SetFixedCols(1);
  for (std::size_t i = 0; i < load.rows.size(); ++i) {
    const ErrorTableLine& line = load.rows[i];
    const int r = static_cast<int>(i) + 1;
    records_.push_back(line.finding);
    for (int c = 0; c < 7; ++c) errTable->SetCellText(r, c, Q(line.cells[static_cast<std::size_t>(c)]));
    if (QTableWidgetItem* it = errTable->item(r, 0)) it->setTextAlignment(Qt::AlignLeft | Qt::AlignBottom);
    errTable->setRowHeight(r, Px(line.heightTwips));
  }
}

void ErrorTableWindow::FitErrorGrid() {
  const int w = Twips(width()), h = Twips(height());
  // A minimized window, or one at or below the minimum size, keeps the grid's last geometry.
  // Otherwise 120 twips stay free at the left and top, 240 at the right and 600 below.
  if (isMinimized() || w <= kErrorTableMinWidth || h <= kErrorTableMinHeight) return;
  errTable->setGeometry(Px(120), Px(120), Px(w - 360), Px(h - 720));
}

void ErrorTableWindow::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  FitErrorGrid();
  errTable->SetCols(7);
  const auto widths = ErrorColumnWidths(Twips(width()));
  for (int c = 0; c < 7; ++c) errTable->setColumnWidth(c, Px(widths[static_cast<std::size_t>(c)]));
  // Runs after the widths are known, because the row height depends on the message column's. The
  // header row keeps its own height. The length is counted in UTF-8 bytes, not in displayed
  // characters.
  for (int r = 1; r < errTable->Rows(); ++r)
    errTable->setRowHeight(
        r, Px(FittedRowHeight(static_cast<std::size_t>(errTable->CellText(r, 3).toStdString().size()), widths[3])));
}

void ErrorTableWindow::closeEvent(QCloseEvent* event) {
  event->accept();
  if (registered_) {
    registered_ = false;
    if (shell_.ChildWindow(6) == this) shell_.SetChildWindow(6, nullptr);
    shell_.RemoveData(6);
    shell_.FindFormToBuildItems();
  }
  // Deletion waits for the event loop. Clearing the pointer now makes a ShowErrorTable call in
  // between create a new window instead of filling the one about to go.
  if (gErrorTable == this) gErrorTable = nullptr;
  if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget())) {
    sub->hide();
    sub->deleteLater();
  } else {
    deleteLater();
  }
}

// Hides the subwindow, as hiding the widget alone would leave its frame on screen. The window and
// its records stay, so ShowErrorTable can show it again.
void ErrorTableWindow::HideTable() {
  if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
    sub->hide();
  else
    hide();
}

void ErrorTableWindow::GoToRow(int row) {
  // Refuses the header row, and grid rows with no record behind them, such as the blank row
  // BuildTable leaves.
  if (row <= 0 || row > static_cast<int>(records_.size())) return;
  Project& p = shell_.project();
  ScreenSet& screens = ScreenSet::Of(shell_);
  const bool deckCurrent = !TrimBlanks(p.currentInputFile).empty();
  auto isLoaded = [&](int n) {
    // Screen 12, which is shown through ShowHome, counts as loaded even without a deck; with a
    // current deck, screens 1 to 12 all do. Otherwise ScreenSet must return the screen.
    if (n == 12 || deckCurrent) return n >= 1 && n <= 12;
    return screens.Screen(n, false) != nullptr;
  };
  // The stored record is passed by reference, so a redirected screen number stays in records_ for
  // the next double-click, while the grid cell keeps the screen name first read.
  const FindingTarget target = PlanGoToFinding(records_[static_cast<std::size_t>(row - 1)], p, isLoaded);
  switch (target.action) {
    case FindingTarget::Action::BadScreen:
      ScreenNotLoaded(this);
      return;
    case FindingTarget::Action::NotLoaded:
      ScreenNotLoaded(this);
      HideTable();
      return;
    case FindingTarget::Action::Show:
      break;
  }
  QWidget* shown = nullptr;
  if (target.screen == 12) {
    shell_.ShowHome();
  } else if (screens.Show(target.screen)) {
    shown = screens.Screen(target.screen, false);
  } else {
    ScreenNotLoaded(this);
    return;
  }
  // By now the screen has already been shown. A missing tab gives the message and leaves the table
  // visible, since HideTable below is reached only on success.
  if (target.tabIndex >= 0) {
    auto* tabs = shown ? shown->findChild<QTabWidget*>("SSTab1") : nullptr;
    if (target.tabMissing || !tabs || target.tabIndex >= tabs->count()) {
      ScreenNotLoaded(this);
      return;
    }
    tabs->setCurrentIndex(target.tabIndex);
  }
  HideTable();
}

ErrorTableWindow* LoadedErrorTable() { return gErrorTable.data(); }

void UnloadErrorTable() {
  if (ErrorTableWindow* w = LoadedErrorTable()) {
    if (auto* sub = qobject_cast<QMdiSubWindow*>(w->parentWidget()))
      sub->close();
    else
      w->close();
  }
}

void ShowErrorTable(Shell& shell, QWidget* parent, const std::string& deckPath) {
  Project& p = shell.project();
  const std::string deck = deckPath.empty() ? TrimBlanks(p.currentInputFile) : deckPath;
  if (deck.empty()) {
    // Findings belong to a deck: without one there is nothing to show.
    ShowMessage(parent, MsgIcon::Exclamation, "Error Table", kNoDeckFindings);
    return;
  }
  const ErrorTableLoad load = LoadErrorTable(deck, p);
  for (const std::string& failure : load.failures)
    ShowMessage(parent, MsgIcon::Exclamation, "Error Message", Q(failure));
  // The total comes from the header error counts, so a check with warnings alone shows this
  // message and then still opens the table.
  if (load.totalErrors == 0) ShowMessage(parent, MsgIcon::Exclamation, "Error Table", "No Errors Found");
  if (load.rows.empty()) {
    UnloadErrorTable();
    shell.ShowHome();
    return;
  }
  ErrorTableWindow* w = LoadedErrorTable();
  if (!w) {
    w = new ErrorTableWindow(shell);
    gErrorTable = w;
    QMdiSubWindow* sub = shell.MdiArea()->addSubWindow(w);
    sub->setAttribute(Qt::WA_DeleteOnClose);
    sub->setMinimumSize(sub->minimumSizeHint().expandedTo(w->minimumSize()));
    sub->setGeometry(0, 0, Px(p.childWidth), Px(p.childHeight));
  }
  w->Fill(load);
  auto* sub = qobject_cast<QMdiSubWindow*>(w->parentWidget());
  // A reused window may have been hidden by GoToRow, minimized or maximized; resetting the state
  // before showing it brings it back at normal size.
  sub->setWindowState(Qt::WindowNoState);
  sub->show();
  w->show();
  shell.MdiArea()->setActiveSubWindow(sub);
  shell.ShowMenusOf(w);
}

void RegisterErrorTableCommands() {
  // Both command names share this handler. It does nothing without a current shell, and a null
  // parent falls back to the main window.
  auto show = [](QWidget* parent, const QStringList&) {
    if (Shell* s = CurrentShell()) ShowErrorTable(*s, parent ? parent : s->MainWindow());
  };
  RegisterCommand("home.mnuErrorTable", show);
  RegisterCommand("window.6", show);
}

}  // namespace quelda
