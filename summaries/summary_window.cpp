/*
 * Shows the runs of a project in grids and lets the user view, graph, delete, export and print
 * them; one class serves as the dam table and as the auxiliary spillway table, told apart by
 * kind_. Load fills entries_, the statistics and one-run rows refer to it by index, and BuildGrid
 * turns such rows into a layout and a grid. Clicks and arrow keys pass through ClickCell to
 * ChooseLine, which sets the currentFileName_ that the viewing commands work from. Both kinds
 * register as child window 2, so one gives up the number before the other loads. An auxiliary
 * table needs SetAuxRun before Load.
 */
#include "summaries/summary_window.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QFontMetrics>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPainter>
#include <QPrinter>
#include <QPushButton>
#include <algorithm>
#include <cmath>
#include <set>

#include "common/gui/data_grid.h"
#include "common/gui/help_topics.h"
#include "common/gui/messages.h"
#include "common/gui/print_dialog.h"
#include "common/gui/window_helpers.h"
#include "common/text.h"
#include "project/run_index.h"
#include "runs/housekeeping.h"
#include "summaries/delete_runs.h"
#include "summaries/export_text.h"
#include "summaries/run_files.h"
#include "summaries/summary_fields_dialog.h"
#include "summaries/summary_graph_window.h"

namespace quelda {

namespace {

constexpr int kTwipsPerPixel = 15;
// Rounds to the nearest pixel, but keeps a positive size at one pixel at least: 985 twips give
// (985 + 7) / 15 = 66, and 5 twips give 1 instead of 0. Zero and negative sizes give 0.
int Px(int twips) { return twips <= 0 ? 0 : std::max(1, (twips + kTwipsPerPixel / 2) / kTwipsPerPixel); }

QString Q(const std::string& s) { return QString::fromStdString(s); }
std::string S(const QString& s) { return s.toStdString(); }

// The open table of each kind. A QPointer turns null when its window is destroyed, but windows
// here go by deleteLater and live on until the event loop runs, so the code that closes one also
// sets the pointer to null itself.
QPointer<SummaryTableWindow> gDamTable;
QPointer<SummaryTableWindow> gAuxTable;

const char* kDeleteOneText = "Do you really want to delete the selected entry and all the corresponding files?";
const char* kDeleteAllText = "Do you really want to delete all entries and corresponding output files?";

Qt::Alignment AlignOf(CellAlign a) {
  switch (a) {
    case CellAlign::RightCenter: return Qt::AlignRight | Qt::AlignVCenter;
    case CellAlign::CenterCenter: return Qt::AlignCenter;
    case CellAlign::LeftBottom: return Qt::AlignLeft | Qt::AlignBottom;
    case CellAlign::LeftCenter: break;
  }
  return Qt::AlignLeft | Qt::AlignVCenter;
}

// Runs a command of another window only when it is there: refreshes that
// follow a selection say nothing while that window is not built.
void RunIfPresent(const QString& name, QWidget* parent, const QStringList& args = {}) {
  if (HasCommand(name)) RunCommand(name, parent, name, args);
}

}  // namespace

// Null while no such table is open, which includes the time between a table's closing and its
// deferred deletion.
SummaryTableWindow* OpenSummaryTable() { return gDamTable.data(); }
SummaryTableWindow* OpenAuxSummaryTable() { return gAuxTable.data(); }

// The new window becomes the open table of its kind at once, but it stays empty and unregistered
// until Load. Load is left to the caller because an auxiliary table must first be told its run and
// spillway.
SummaryTableWindow::SummaryTableWindow(Project& project, TableKind kind, QWidget* parent)
    : QWidget(parent), project_(project), kind_(kind) {
  setObjectName(kind == TableKind::Dam ? "frmSummaryTable" : "frmAuxSummaryTable");
  setWindowTitle(kind == TableKind::Dam ? "Summary Table" : "Auxiliary Summary Table");
  setFont(QFont("Courier New", 10));
  BuildControls();
  BuildMenus();
  // Measured from the buttons' captions, so the controls have to exist by now.
  setMinimumSize(LeastSize());
  if (kind == TableKind::Dam)
    gDamTable = this;
  else
    gAuxTable = this;
}

// Covers a window destroyed without its close event having run; after a normal close registered_
// is already false and this does nothing.
SummaryTableWindow::~SummaryTableWindow() { Unregister(); }

// ---------------------------------------------------------------- controls

void SummaryTableWindow::BuildControls() {
  lbl_Header = new QLabel(this);
  lbl_Header->setObjectName("lbl_Header");
  QFont hf = kind_ == TableKind::Dam ? QFont("Courier New", 12, QFont::Bold) : QFont("MS Sans Serif", 10);
  lbl_Header->setFont(hf);
  auto grid = [this](const char* name) {
    auto* g = new DataGrid(2, 2, 1, 1, this);
    g->setObjectName(name);
    g->setFont(QFont("MS Sans Serif", 8));
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->setWordWrap(false);
    // Arrow keys reach eventFilter through this. Without it, moving the current cell by keyboard
    // would not choose a run.
    g->installEventFilter(this);
    return g;
  };
  // The auxiliary table has no run grid and leaves damSum null, which is why the loops over the
  // three grids test each pointer.
  if (kind_ == TableKind::Dam) damSum = grid("damSum");
  metaSum = grid("metaSum");
  sumTable = grid("sumTable");
  auto button = [this](const QString& text, const char* name) {
    auto* b = new QPushButton(text, this);
    b->setObjectName(name);
    b->setFont(QFont("MS Sans Serif", 8));
    return b;
  };
  cmdGraph = button("View &Graphs", "cmdGraph");
  cmdText = button("View &Text", "cmdText");
  cmdSumGraph = button("&Summary Graphs", "cmdSumGraph");
  cmdDelete = button("&Delete", "cmdDelete");
  cmdDelAll = button("Delete &All", "cmdDelAll");
  cmdViewDam = button("View Dam", "cmdViewDam");
  cmdViewAll = button("View All", "cmdViewAll");
  connect(cmdGraph, &QPushButton::clicked, this, &SummaryTableWindow::ViewGraphs);
  connect(cmdText, &QPushButton::clicked, this, &SummaryTableWindow::ViewText);
  connect(cmdSumGraph, &QPushButton::clicked, this, &SummaryTableWindow::SummaryGraphs);
  connect(cmdDelete, &QPushButton::clicked, this, &SummaryTableWindow::Delete);
  connect(cmdDelAll, &QPushButton::clicked, this, &SummaryTableWindow::DeleteAll);
  connect(cmdViewDam, &QPushButton::clicked, this, &SummaryTableWindow::ViewDam);
  connect(cmdViewAll, &QPushButton::clicked, this, &SummaryTableWindow::ViewAll);
  if (kind_ == TableKind::Dam) {
    for (int n = 1; n <= 3; ++n) {
      // cmdView is indexed by the spillway number, 1 to 3. The text behind qPrintable lives until
      // the end of this statement, long enough for the object name to be copied from it.
      cmdView[n] = button(QString("View Aux. Spillway %1").arg(n), qPrintable(QString("cmdView%1").arg(n)));
      connect(cmdView[n], &QPushButton::clicked, this, [this, n] { ViewAux(n); });
    }
    // View All stands in front; after it View Dam takes its place.
    cmdViewDam->hide();
  }
  for (DataGrid* g : {damSum, metaSum, sumTable}) {
    if (!g) continue;
    // Lifts Qt's own lower limit on section sizes, so that narrow columns and low rows of the
    // layout keep the size ApplyLayout gives them.
    g->horizontalHeader()->setMinimumSectionSize(1);
    g->verticalHeader()->setMinimumSectionSize(1);
    // In the auxiliary table damSum is null while g is not, so no grid there can be taken for the
    // run grid.
    const Grid kind = g == damSum ? Grid::Entries : g == metaSum ? Grid::Statistics : Grid::OneRun;
    connect(g, &QTableWidget::cellClicked, this, [this, kind](int row, int col) { ClickCell(kind, row, col); });
    // A press on a line's name or type cell chooses the line too (the grid
    // itself never makes a header cell current), also on the frozen
    // headings of a scrolled grid.
    connect(g, &DataGrid::FixedCellPressed, this, [this, kind](int row, int col) { ClickCell(kind, row, col); });
  }
}

void SummaryTableWindow::BuildMenus() {
  auto menu = [this](const QString& title, const char* name) {
    auto* m = new QMenu(title, this);
    m->setObjectName(name);
    menus_ << m;
    return m;
  };
  QMenu* file = menu("&File", "mnuFile");
  mnuDelete = AddNamedItem(file, "&Delete", "mnuDelete");
  // The key works through the action, so it does nothing while SetDelete has the action disabled.
  // The same goes for Delete All below.
  mnuDelete->setShortcut(QKeySequence(Qt::Key_Delete));
  mnuDeleteAll = AddNamedItem(file, "Delete &All", "mnuDeleteAll");
  mnuDeleteAll->setShortcut(QKeySequence(Qt::SHIFT | Qt::Key_Delete));
  file->addSeparator();
  mnuExport = AddNamedItem(file, "&Export", "mnuExport");
  file->addSeparator();
  QAction* print = AddNamedItem(file, "&Print", "mnuPrint");
  file->addSeparator();
  QAction* exit = AddNamedItem(file, "E&xit", "mnuExit");
  connect(mnuDelete, &QAction::triggered, this, &SummaryTableWindow::Delete);
  connect(mnuDeleteAll, &QAction::triggered, this, &SummaryTableWindow::DeleteAll);
  connect(mnuExport, &QAction::triggered, this, &SummaryTableWindow::Export);
  connect(print, &QAction::triggered, this, &SummaryTableWindow::Print);
  connect(exit, &QAction::triggered, this, [this] { close(); });

  QMenu* view = menu("&View", "mnuView");
  mnuGraph = AddNamedItem(view, "&Graphs", "mnuGraph");
  mnuText = AddNamedItem(view, "&Text", "mnuText");
  mnuSummaryGraphs = AddNamedItem(view, "&Summary Graphs", "mnuSummaryGraphs");
  connect(mnuGraph, &QAction::triggered, this, &SummaryTableWindow::ViewGraphs);
  connect(mnuText, &QAction::triggered, this, &SummaryTableWindow::ViewText);
  connect(mnuSummaryGraphs, &QAction::triggered, this, &SummaryTableWindow::SummaryGraphs);

  QMenu* windows = menu("&Windows", "mnuWindows");
  // The 2 passed with mnuWindowsArray is this window's child number, the same one that Register
  // and Activated use; the three must agree.
  AddTileAndCascade(*windows, this);
  // This window's list names the editor by a shortcut letter of its own.
  AddWindowsEntries(*windows, this, mnuWindowsArray, 2,
                    {"&Input Interface", "&Summary Table", "&Graphics", "T&ext Editor", "Su&mmary Graphics"});

  if (kind_ == TableKind::Dam) {
    QMenu* help = menu("&Help", "mnuHelp");
    QAction* contents = AddNamedItem(help, "&Contents", "mnuContents");
    help->addSeparator();
    QAction* about = AddNamedItem(help, "&About Quelda C", "mnuAbout");
    help->addSeparator();
    QAction* disclaimer = AddNamedItem(help, "&Disclaimer", "mnuDisclaimer");
    connect(contents, &QAction::triggered, this, [this] { ShowHelpTopic(this, kHelpSummaryTable); });
    connect(about, &QAction::triggered, this, [this] { RunCommand("frame.mnuAbout", this, "About"); });
    connect(disclaimer, &QAction::triggered, this, [this] { RunCommand("frame.mnuDisclaimer", this, "Disclaimer"); });
  } else {
    MakeHelpTopicMenu(menu("&Help", "mnuHelp"), this, kHelpAuxSummaryTable);
  }
}

void SummaryTableWindow::Activated() {
  // The Windows menu lists the open registered windows and ticks this one.
  ShowWindowsEntries(mnuWindowsArray, 2, project_.childWindowOpen);
}

void SummaryTableWindow::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  ArrangeControls();
}

namespace {

// The button strip: the buttons keep their designed order and gaps, each
// at least as wide as designed and as its caption needs in the font of this
// system. They fill rows from the left and go on in a further row where the
// window is too narrow for them, so none is ever cut off at the right edge.
constexpr int kButtonLeftTwips = 120, kButtonGapTwips = 165, kButtonHeightTwips = 495;
constexpr int kButtonRowGapTwips = 100, kButtonBottomTwips = 200;
// The grid always shows its heading row and a few lines.
constexpr int kGridMinimumTwips = 1200;
// The minimum width leaves the buttons at most this many rows.
constexpr int kMostButtonRows = 3;

// The designed width of 985 twips is 66 pixels; a longer caption or a larger system font makes the
// button wider.
int ButtonWidth(const QPushButton* b) { return std::max(Px(985), b->sizeHint().width()); }

// The first button of each row, laid out in `width` pixels.
std::vector<size_t> ButtonRowStarts(const std::vector<QPushButton*>& row, int width) {
  // Returns indexes into `row`. With width 300, a margin of 8, a gap of 11 and three buttons of
  // 100, they would start at 8, 119 and 230; the third would end at 330, past 292, so the result
  // is {0, 2}.
  std::vector<size_t> starts;
  int x = Px(kButtonLeftTwips);
  for (size_t k = 0; k < row.size(); ++k) {
    const int w = ButtonWidth(row[k]);
    // The first button opens a row whatever its width, so a button too wide for the window still
    // gets a place and no empty row arises.
    if (k == 0 || x + w > width - Px(kButtonLeftTwips)) {
      starts.push_back(k);
      x = Px(kButtonLeftTwips);
    }
    x += w + Px(kButtonGapTwips);
  }
  return starts;
}

// Gaps lie between rows only: three rows take 3 x 33 + 2 x 7 = 113 pixels. The test for zero keeps
// the unsigned rows - 1 from wrapping round.
int ButtonRowsHeight(size_t rows) {
  return static_cast<int>(rows) * Px(kButtonHeightTwips) +
         static_cast<int>(rows > 0 ? rows - 1 : 0) * Px(kButtonRowGapTwips);
}

}  // namespace

std::vector<QPushButton*> SummaryTableWindow::ButtonRow() const {
  // The order here is the order on screen. ArrangeControls relies on the sixth place, index 5,
  // being the one View All and View Dam share in the dam table.
  std::vector<QPushButton*> row = {cmdGraph, cmdText, cmdSumGraph, cmdDelete, cmdDelAll};
  // isVisibleTo asks whether the button itself was hidden, not whether it is on screen, so the
  // answer is also right before the window is first shown.
  if (kind_ == TableKind::Dam) {
    // View All and View Dam share one place.
    row.push_back(cmdViewDam->isVisibleTo(this) ? cmdViewDam : cmdViewAll);
    for (int n = 1; n <= 3; ++n) row.push_back(cmdView[static_cast<std::size_t>(n)]);
  } else {
    row.push_back(cmdViewDam);
    row.push_back(cmdViewAll);
  }
  return row;
}

QSize SummaryTableWindow::LeastSize() const {
  const std::vector<QPushButton*> row = ButtonRow();
  // Starts at 183 pixels, grows to hold the widest button with its margins, and then widens in
  // steps of 4 pixels until the rows are few enough. The loop ends because a wide enough window
  // takes the buttons in one row.
  int width = Px(2745);
  for (QPushButton* b : row) width = std::max(width, ButtonWidth(b) + 2 * Px(kButtonLeftTwips));
  while (ButtonRowStarts(row, width).size() > static_cast<size_t>(kMostButtonRows)) width += Px(60);
  const size_t rows = ButtonRowStarts(row, width).size();
  // With three button rows this is 24 for the heading, 80 for the grid, 7 for the gap, 113 for the
  // buttons and 13 below them, 237 pixels in all, which exceeds the designed 144.
  const int height = std::max(Px(2160), Px(360) + Px(kGridMinimumTwips) + Px(kButtonRowGapTwips) +
                                            ButtonRowsHeight(rows) + Px(kButtonBottomTwips));
  return {width, height};
}

void SummaryTableWindow::ArrangeControls() {
  // Never below the size at which everything fits (an MDI child is kept
  // there by its minimum size; a bare widget may be squeezed).
  const QSize least = LeastSize();
  const int w = std::max(width(), least.width());
  const int h = std::max(height(), least.height());
  lbl_Header->setGeometry(0, 0, Px(8655), Px(375));
  const std::vector<QPushButton*> row = ButtonRow();
  std::vector<size_t> starts = ButtonRowStarts(row, w);
  // The strip is placed from the bottom up and the grid takes what is left. At height 400 with two
  // rows it begins at 400 - 13 - 73 = 314, and the grid runs from 24 to 307. The grids share that
  // rectangle, since one shows at a time.
  const int stripTop = h - Px(kButtonBottomTwips) - ButtonRowsHeight(starts.size());
  for (DataGrid* g : {damSum, metaSum, sumTable})
    if (g) g->setGeometry(0, Px(360), w, std::max(1, stripTop - Px(kButtonRowGapTwips) - Px(360)));
  // An end mark, so that row r covers the buttons from starts[r] up to but not including starts[r
  // + 1], the last row too.
  starts.push_back(row.size());
  for (size_t r = 0; r + 1 < starts.size(); ++r) {
    const int top = stripTop + static_cast<int>(r) * (Px(kButtonHeightTwips) + Px(kButtonRowGapTwips));
    int x = Px(kButtonLeftTwips);
    for (size_t k = starts[r]; k < starts[r + 1]; ++k) {
      const int width = ButtonWidth(row[k]);
      row[k]->setGeometry(x, top, width, Px(kButtonHeightTwips));
      x += width + Px(kButtonGapTwips);
    }
  }
  if (kind_ == TableKind::Dam) {
    // The hidden one of the pair gets the same place, ready for when the two are exchanged.
    QPushButton* front = row[5];
    (front == cmdViewDam ? cmdViewAll : cmdViewDam)->setGeometry(front->geometry());
  }
}

// ---------------------------------------------------------------- registry

void SummaryTableWindow::Register() {
  Shell* s = CurrentShell();
  // Load runs again on a reload; the flag keeps the window from being entered with the shell
  // twice. Without a shell the flag stays false, and a later Load tries again.
  if (!s || registered_) return;
  s->SetChildWindow(2, this);
  s->AddData(2);
  s->FindFormToBuildItems();
  registered_ = true;
}

void SummaryTableWindow::Unregister() {
  Shell* s = CurrentShell();
  if (!s || !registered_) return;
  registered_ = false;
  // The slot is emptied only while it still holds this window, so that another table that has
  // taken number 2 in the meantime is not thrown out of it.
  if (s->ChildWindow(2) == this) s->SetChildWindow(2, nullptr);
  s->RemoveData(2);
  s->FindFormToBuildItems();
}

// ---------------------------------------------------------------- load

void SummaryTableWindow::SetAuxRun(const std::string& runName, int spillway) {
  // To be called before Load, which reads the instances from these values. Until an instance is
  // chosen currentFileName_ holds a path and not an entry name; instanceChosen_ is what tells
  // LoadViewer and ViewAll the difference.
  auxRunName_ = RunFolderOf(runName);
  directoryFileName_ = project_.projectFolder + "/" + auxRunName_;
  currentFileName_ = directoryFileName_ + "/" + auxRunName_;
  spillway_ = spillway;
}

// With "1" each entry is a grid row and the fields are columns; with another value each entry is a
// column. Code that turns lines into cells has to ask this first.
bool SummaryTableWindow::ByColumn() const { return project_.summaryOrder == "1"; }

void SummaryTableWindow::Load() {
  // Drops the choice made before, so the next click counts as a new one even on the same line.
  lastSelectedLine_ = -1;
  internalErosion_ = false;
  instanceChosen_ = false;
  if (kind_ == TableKind::Dam) {
    currentFileName_.clear();
    const SummaryIndexLoadResult r = LoadSummaryIndex(project_);
    // The index that cannot be read is named, with the line and the reason.
    if (!r.ok)
      ShowMessage(this, MsgIcon::Exclamation, kUnableToLoadSummaryTitle,
                  Q(std::string(kUnableToLoadSummary) + "\n" + SummaryIndexFailureText(r)));
    for (const auto& m : r.messages) ShowMessage(this, MsgIcon::Exclamation, "Warning", Q(m));
    entries_ = EntriesOf(project_);
    statistics_ = ComputeStatistics(entries_, kind_);
    // Puts the project's list in step with entries_ as it stands after the statistics, since the
    // grid lines are positions in entries_.
    StoreEntries(project_, entries_);
    // Needed before the run grid is built: SourceOf takes the lines of that grid from oneRun_ too,
    // and currentFileName_ was cleared above so that no single run is asked for.
    oneRun_ = SelectOneRun(entries_, currentFileName_);
    BuildGrid(Grid::Entries);
    ShowGrid(Grid::Entries);
    for (int n = 1; n <= 3; ++n) cmdView[static_cast<std::size_t>(n)]->setEnabled(false);
    cmdViewAll->show();
    cmdViewAll->setEnabled(!layouts_[0].noRuns);
    cmdViewDam->hide();
    // ShowGrid arranged the buttons while View Dam could still be the visible one of the pair;
    // after the exchange the strip has to be laid out again.
    ArrangeControls();
    lbl_Header->setText("Summary Table - Dams");
    // These settings follow BuildGrid because it may have switched commands off for an empty
    // table, and the state wanted after a load is the one set here.
    SetRunCommands(false, false);
    // Delete All may be enabled with nothing in the table; DeleteAll returns at once when entries_
    // is empty.
    SetDelete(false, true);
    cmdSumGraph->setEnabled(true);
    mnuSummaryGraphs->setEnabled(true);
  } else {
    project_.summaryOrder = LoadSummaryOrderSetting();
    const InstanceListing listing = LoadInstances(directoryFileName_, auxRunName_, spillway_);
    // The message does not end the load: the table is built from whatever entries the listing
    // holds, and the window still opens and registers.
    if (!listing.ok)
      ShowMessage(this, MsgIcon::Exclamation, kUnableToLoadSummaryTitle, kUnableToLoadSummary);
    entries_ = listing.entries;
    statistics_ = ComputeStatistics(entries_, kind_);
    BuildGrid(Grid::Statistics);
    ShowGrid(Grid::Statistics);
    lbl_Header->setText("Summary Table - Aux. Spillway");
    SetRunCommands(false, false);
    SetDelete(false, !entries_.empty());
    cmdSumGraph->setEnabled(true);
    mnuSummaryGraphs->setEnabled(true);
    cmdViewDam->setEnabled(true);
    cmdViewAll->setEnabled(true);
  }
  Register();
  Activated();
}

const std::vector<int>& SummaryTableWindow::LinesOf(Grid g) const {
  // The lines as they were when the grid was last built. Each value is a position in entries_, so
  // the list is stale as soon as an entry is removed and until BuildGrid runs again.
  return g == Grid::Entries ? entryLines_ : g == Grid::OneRun ? oneRunLines_ : statsLines_;
}

DataGrid* SummaryTableWindow::GridOf(Grid g) const {
  return g == Grid::Entries ? damSum : g == Grid::OneRun ? sumTable : metaSum;
}

GridSource SummaryTableWindow::SourceOf(Grid g) const {
  GridSource src;
  // A pointer to the member and not a copy, so a source must be used before entries_ changes.
  src.entries = &entries_;
  if (g == Grid::Statistics) {
    src.statistics = true;
    // lines and kinds grow together: the kind at position k belongs to the line at position k, and
    // one entry may stand on several lines.
    for (const auto& row : statistics_) {
      src.lines.push_back(row.entry);
      src.kinds.push_back(row.kind);
    }
  } else {
    src.lines = oneRun_;
  }
  return src;
}

// The dam table's run grid and statistics grid show the dam fields; its
// one-run grid and every grid of the auxiliary table the spillway fields.
int SummaryTableWindow::ListOf(Grid g) const { return (kind_ == TableKind::Dam && g != Grid::OneRun) ? 0 : 1; }

void SummaryTableWindow::BuildGrid(Grid g) {
  const GridSource src = SourceOf(g);
  const int list = ListOf(g);
  LayoutOptions opt;
  opt.byColumn = ByColumn();
  opt.widen = kind_ == TableKind::Dam;
  opt.projectHasRuns = !entries_.empty();
  QFont nameFont("MS Sans Serif", 8);
  // Set separately because the QFont constructor takes whole point sizes.
  nameFont.setPointSizeF(8.25);
  const QFontMetrics nameMetrics(nameFont);
  QFont headerFont("Courier New");
  headerFont.setPointSizeF(10.5);
  const QFontMetrics headerMetrics(headerFont);
  // The layout reckons in twips, so measured pixels are multiplied up: a name 40 pixels wide
  // counts as 600 twips, which Px later turns back into 40.
  opt.nameWidth = [&](const std::string& t) { return nameMetrics.horizontalAdvance(Q(t)) * kTwipsPerPixel; };
  opt.headerWidth = [&](const std::string& t) { return headerMetrics.horizontalAdvance(Q(t)) * kTwipsPerPixel; };
  const GridLayout layout = LayoutSummaryGrid(src, SelectedFields(project_, list), opt);
  // Kept for each grid, because EntryLineAt uses it to turn a cell into a line and Export writes
  // its cells. It must describe what the grid shows, so the two are replaced together.
  layouts_[static_cast<int>(g)] = layout;
  (g == Grid::Entries ? entryLines_ : g == Grid::OneRun ? oneRunLines_ : statsLines_) = src.lines;
  totalEntries_ = layout.entryCount;
  ApplyLayout(*GridOf(g), layout);
  if (layout.noRuns) DisableRunCommands();
  if (layout.noEntries) {
    if (kind_ == TableKind::Dam) {
      SetDelete(false, ByColumn() ? false : mnuDeleteAll->isEnabled());
      if (g == Grid::Statistics)
        for (int n = 1; n <= 3; ++n) cmdView[static_cast<std::size_t>(n)]->setEnabled(false);
    } else {
      SetDelete(false, false);
    }
  }
}

void SummaryTableWindow::ApplyLayout(DataGrid& grid, const GridLayout& layout) {
  // Signals and repainting stay off while the grid is taken apart and filled, so nothing reacts to
  // a half-built table.
  const QSignalBlocker block(grid);
  grid.setUpdatesEnabled(false);
  // Emptied by removing every row and column, never by clearing the
  // contents: the model reset that clearing makes leaves the headers of the
  // grid's frozen views a layout behind, and the next column count is added
  // to the old one (empty header cells right of the last column).
  grid.setRowCount(0);
  grid.setColumnCount(0);
  grid.SetFixedRows(layout.fixedRows);
  grid.SetFixedCols(layout.fixedCols);
  grid.SetRows(layout.rows);
  grid.SetCols(layout.cols);
  grid.setWordWrap(layout.wrapHeaders);
  for (int r = 0; r < layout.rows; ++r) {
    for (int c = 0; c < layout.cols; ++c) {
      grid.SetCellText(r, c, Q(layout.Cell(r, c)));
      if (QTableWidgetItem* it = grid.item(r, c)) {
        const bool header = r < layout.fixedRows || c < layout.fixedCols;
        // headerAlign is for heading cells right of the fixed columns; fixed columns use colAlign,
        // even in the heading row. With one fixed row and one fixed column, cell (0, 3) takes
        // headerAlign[3], while (0, 0) and (4, 0) take colAlign[0].
        it->setTextAlignment(AlignOf(header && c >= layout.fixedCols ? layout.headerAlign[static_cast<std::size_t>(c)]
                                                                     : layout.colAlign[static_cast<std::size_t>(c)]));
      }
    }
  }
  for (int c = 0; c < layout.cols; ++c) grid.setColumnWidth(c, Px(layout.colWidths[static_cast<std::size_t>(c)]));
  // A height of zero or less means the layout asks for none, and the row keeps the grid's default.
  for (int r = 0; r < layout.rows; ++r)
    if (layout.rowHeights[static_cast<std::size_t>(r)] > 0)
      grid.setRowHeight(r, Px(layout.rowHeights[static_cast<std::size_t>(r)]));
  grid.setUpdatesEnabled(true);
}

void SummaryTableWindow::ShowGrid(Grid g) {
  // More than a note of what is visible: Delete, Export and Print also go by shown_.
  shown_ = g;
  for (Grid k : {Grid::Entries, Grid::OneRun, Grid::Statistics})
    if (DataGrid* grid = GridOf(k)) grid->setVisible(k == g);
  ArrangeControls();
}

// ---------------------------------------------------------------- enabling

void SummaryTableWindow::SetRunCommands(bool text, bool graphs) {
  cmdText->setEnabled(text);
  mnuText->setEnabled(text);
  cmdGraph->setEnabled(graphs);
  mnuGraph->setEnabled(graphs);
}

void SummaryTableWindow::SetDelete(bool del, bool all) {
  // Button and menu item are switched together. The shortcut acts on the menu item, so it would
  // still delete if only the button were grey.
  cmdDelete->setEnabled(del);
  mnuDelete->setEnabled(del);
  cmdDelAll->setEnabled(all);
  mnuDeleteAll->setEnabled(all);
}

void SummaryTableWindow::DisableRunCommands() {
  // Also the first step of a click: ClickCell switches everything off here before ChooseLine
  // enables what the chosen entry allows.
  SetRunCommands(false, false);
  cmdSumGraph->setEnabled(false);
  mnuSummaryGraphs->setEnabled(false);
  cmdViewAll->setEnabled(false);
  if (kind_ == TableKind::Dam) {
    // While the one-run grid is shown View Dam stays the way back.
    cmdViewDam->setEnabled(shown_ == Grid::OneRun);
    for (int n = 1; n <= 3; ++n) cmdView[static_cast<std::size_t>(n)]->setEnabled(false);
  } else {
    SetDelete(false, false);
  }
}

// ---------------------------------------------------------------- choosing a run

bool SummaryTableWindow::eventFilter(QObject* watched, QEvent* event) {
  for (Grid g : {Grid::Entries, Grid::OneRun, Grid::Statistics}) {
    DataGrid* grid = GridOf(g);
    if (!grid) continue;
    if (watched == grid && event->type() == QEvent::KeyPress) {
      const int key = static_cast<QKeyEvent*>(event)->key();
      if (key == Qt::Key_Up || key == Qt::Key_Down || key == Qt::Key_Left || key == Qt::Key_Right) {
        // Handled once the grid has moved its current cell.
        QMetaObject::invokeMethod(this, [this, g, key] { HandleGridArrowKey(g, key); }, Qt::QueuedConnection);
      }
    }
  }
  // Key presses are watched but not consumed, so the grid still moves its current cell.
  return QWidget::eventFilter(watched, event);
}

void SummaryTableWindow::HandleGridArrowKey(Grid g, int key) {
  // The line of the new current cell is chosen, as a click on it would.
  DataGrid* grid = GridOf(g);
  const int line = EntryLineAt(layouts_[static_cast<int>(g)], ByColumn(), grid->Row(), grid->Col());
  if (line < 0 || line == lastSelectedLine_ - 1000 * static_cast<int>(g)) return;
  ClickCell(g, grid->Row(), grid->Col());
  if (kind_ == TableKind::Aux && (key == Qt::Key_Up || key == Qt::Key_Down))
    RunIfPresent("spillwaygraph.getGraphToOpen", this);
}

void SummaryTableWindow::ClickCell(Grid g, int row, int col) {
  const GridLayout& layout = layouts_[static_cast<int>(g)];
  const int line = EntryLineAt(layout, ByColumn(), row, col);
  if (kind_ == TableKind::Dam) {
    // A click on a cell that belongs to no line leaves the text and graph commands off, since
    // ChooseLine is then not reached to enable them.
    DisableRunCommands();
    if (g == Grid::Entries) SetDelete(true, true);
  } else {
    DisableRunCommands();
    // Has to follow DisableRunCommands, which for this kind of table also switches off both delete
    // commands.
    if (g == Grid::Statistics) SetDelete(true, true);
  }
  if (line >= 0) ChooseLine(g, line);
  if (!entries_.empty()) {
    cmdSumGraph->setEnabled(true);
    mnuSummaryGraphs->setEnabled(true);
  } else {
    DisableRunCommands();
  }
}

void SummaryTableWindow::ChooseLine(Grid g, int line) {
  const auto& lines = LinesOf(g);
  if (line < 0 || line >= static_cast<int>(lines.size())) return;
  const SummaryEntry& entry = entries_[static_cast<std::size_t>(lines[static_cast<std::size_t>(line)])];
  SetRunCommands(true, true);
  if (kind_ == TableKind::Dam) {
    // Set from the run grid alone; the one-run grid keeps the value of the run it was opened from.
    // ViewGraphs passes it on.
    if (g == Grid::Entries) internalErosion_ = IsInternalErosionRun(entry);
    // Both orders and both grids follow the run grid's rule: a spillway that
    // carried flow is viewable; one rated in the dam run gets its summary.
    const AuxSpillwayChoice choice = ChooseAuxSpillways(project_.projectFolder, entry);
    for (int n = 1; n <= 3; ++n) {
      const auto i = static_cast<std::size_t>(n - 1);
      cmdView[static_cast<std::size_t>(n)]->setEnabled(choice.enabled[i]);
      // Choosing a line can therefore write into the project folder, not just read from it.
      if (choice.writeRatedSummary[i]) WriteRatedInstance(project_.projectFolder, RunFolderOf(entry.name), n);
    }
    if (g == Grid::OneRun) {
      cmdViewDam->setEnabled(true);
    } else {
      cmdViewAll->setEnabled(true);
    }
  } else {
    if (g == Grid::Statistics) cmdViewAll->setEnabled(true);
    instanceChosen_ = true;
  }
  // Set before GetFileToOpen below, which loads the viewer by this name.
  currentFileName_ = entry.name;
  MarkLine(g, line);
  const int lineKey = line + 1000 * static_cast<int>(g);
  if (lineKey != lastSelectedLine_) {
    GetFileToOpen();
    // A graph window of another run is closed, to be opened afresh; after a
    // run the open one stays, and the run commands redraw it.
    if (kind_ == TableKind::Dam) {
      if (Shell* s = CurrentShell(); s && s->ChildWindow(3) && !choosingRunEntry_) s->ChildWindow(3)->close();
    } else {
      RunIfPresent("spillwaygraph.close", this);
    }
    lastSelectedLine_ = lineKey;
  }
}

void SummaryTableWindow::MarkLine(Grid g, int line) {
  // The whole line is the selection.
  DataGrid* grid = GridOf(g);
  const GridLayout& layout = layouts_[static_cast<int>(g)];
  // Keeps listeners from taking this marking for a move made by the user.
  const QSignalBlocker block(grid);
  if (ByColumn()) {
    grid->setCurrentCell(line + 1, 0, QItemSelectionModel::NoUpdate);
    grid->clearSelection();
    grid->setRangeSelected(QTableWidgetSelectionRange(line + 1, 0, line + 1, layout.cols - 1), true);
  } else {
    grid->setCurrentCell(0, line + 1, QItemSelectionModel::NoUpdate);
    grid->clearSelection();
    grid->setRangeSelected(QTableWidgetSelectionRange(0, line + 1, layout.rows - 1, line + 1), true);
  }
}

// ---------------------------------------------------------------- viewer and graphs

void SummaryTableWindow::GetFileToOpen() {
  // In these flags -1 stands for true. A viewer that is not open is left alone, so choosing a run
  // does not bring it up.
  if (project_.childWindowOpen[4] != -1) return;
  LoadViewer(false);
}

void SummaryTableWindow::LoadViewer(bool openViewer) {
  // In an auxiliary table without a chosen instance, currentFileName_ is still the path from
  // SetAuxRun and names no entry to load.
  if (currentFileName_.empty() || (kind_ == TableKind::Aux && !instanceChosen_)) return;
  // When the command does not exist, a mere refresh ends quietly; only a request by the user goes
  // on to RunCommand.
  if (!HasCommand("viewer.open")) {
    if (openViewer) RunCommand("viewer.open", this, "The text viewer");
    return;
  }
  const ViewerFiles files = kind_ == TableKind::Dam ? DamTableViewerFiles(project_.projectFolder, currentFileName_)
                                                    : AuxTableViewerFiles(project_.projectFolder, currentFileName_);
  // The files go to their tabs first, and the tab to be shown is picked once they have been sent.
  for (const auto& f : files.files)
    RunCommand("viewer.open", this, "The text viewer", {Q(f.path), QString::number(f.tab)});
  RunIfPresent("viewer.tab", this, {QString::number(files.shownTab)});
}

void SummaryTableWindow::ViewText() {
  // The auxiliary table's viewer shows its spillway's section of a report.
  RunIfPresent("viewer.show", this, {QString::number(kind_ == TableKind::Dam ? 0 : spillway_)});
  LoadViewer(true);
}

void SummaryTableWindow::ViewGraphs() {
  if (currentFileName_.empty()) return;
  const std::string d = RunFolderOf(currentFileName_);
  const std::string folder = project_.projectFolder + "/" + d;
  if (kind_ == TableKind::Dam) {
    if (Shell* s = CurrentShell(); s && s->ChildWindow(3)) s->ChildWindow(3)->close();
    // A spillway entry's graphs are the spillway graphs.
    const bool spillwayGraphs = currentFileName_.find('_') != std::string::npos;
    RunCommand("results.open", this, "The graphics window",
               {Q(folder + "/" + currentFileName_ + ".P2D"), Q(project_.projectFolder + "/" + d + ".QLC"),
                internalErosion_ ? "-1" : "0", spillwayGraphs ? "-1" : "0"});
  } else {
    RunIfPresent("spillwaygraph.close", this);
    const std::string job = folder + "/" + currentFileName_;
    // An instance without a .DG4 file, in whatever letter case, is opened as rating only.
    const bool ratingOnly = !FindFileNoCase(job + ".DG4").has_value();
    RunCommand("spillwaygraph.open", this, "The spillway graph window",
               {Q(job + ".P2D"), Q(directoryFileName_ + ".OUT"), ratingOnly ? "-1" : "0"});
  }
}

void SummaryTableWindow::SummaryGraphs() {
  // An open summary graph comes forward; else the selection dialog shows.
  if (OpenSummaryGraph()) {
    if (Shell* s = CurrentShell())
      s->RaiseScreen(5);
    else
      ShowSummaryGraph(project_);
    return;
  }
  ShowSummarySelections(project_, true);
}

// ---------------------------------------------------------------- views

void SummaryTableWindow::ViewAll() {
  // The auxiliary table's first choice is the first statistics line until an
  // instance has been chosen.
  if (kind_ == TableKind::Aux && !instanceChosen_ && !statistics_.empty())
    currentFileName_ = entries_[static_cast<std::size_t>(statistics_.front().entry)].name;
  // An auxiliary table with no statistics and no choice still holds the path from SetAuxRun, so an
  // empty name is passed instead of it.
  oneRun_ = SelectOneRun(entries_, kind_ == TableKind::Aux && !instanceChosen_ && statistics_.empty()
                                       ? std::string()
                                       : currentFileName_);
  BuildGrid(Grid::OneRun);
  ShowGrid(Grid::OneRun);
  // The lines now belong to another grid and none is chosen yet; the next click has to load the
  // viewer afresh.
  lastSelectedLine_ = -1;
  cmdViewAll->setEnabled(false);
  // Delete is off because single runs of a dam table can be deleted from its run grid only. Delete
  // All keeps the state it had there.
  SetDelete(false, kind_ == TableKind::Dam ? mnuDeleteAll->isEnabled() : false);
  if (kind_ == TableKind::Dam) {
    cmdViewAll->hide();
    cmdViewDam->show();
    cmdViewDam->setEnabled(true);
    // ButtonRow takes the visible one of the pair, so the exchange above must be complete before
    // the strip is laid out.
    ArrangeControls();
    lbl_Header->setText("Summary Table - One Run - All Instances");
  } else {
    SetDelete(false, false);
    lbl_Header->setText("Summary Table - Aux. Spillway, One Run - All Instances");
  }
}

void SummaryTableWindow::ViewDam() {
  if (kind_ == TableKind::Dam) {
    // Reads the index again and clears the chosen run, so the run commands are off afterwards
    // until a line is clicked.
    Load();
    return;
  }
  // Back to a freshly loaded dam table; this window goes.
  close();
}

void SummaryTableWindow::ViewAux(int n) {
  if (kind_ != TableKind::Dam || n < 1 || n > 3 || currentFileName_.empty()) return;
  if (gAuxTable) {
    // Makes the old window's close event return at once. Otherwise closing it would show the dam
    // table again while another auxiliary table is being opened.
    gAuxTable->exiting_ = true;
    gAuxTable->Unregister();
    gAuxTable->deleteLater();
    if (auto* sub = qobject_cast<QMdiSubWindow*>(gAuxTable->parentWidget())) sub->deleteLater();
    gAuxTable = nullptr;
  }
  auto* aux = new SummaryTableWindow(project_, TableKind::Aux);
  aux->SetAuxRun(currentFileName_, n);
  // Gives up child number 2 before aux->Load below registers the new window under the same number.
  Unregister();
  QWidget* host = parentWidget();
  if (Shell* s = CurrentShell(); s && s->MdiArea()) {
    QMdiSubWindow* sub = s->MdiArea()->addSubWindow(aux);
    sub->setAttribute(Qt::WA_DeleteOnClose);
    aux->Load();
    KeepLeastSize(*sub);
    ShowMaximizedWithNormalSize(*sub, StandardChildSize(project_.childWidth, project_.childHeight));
    s->MdiArea()->setActiveSubWindow(sub);
    s->ShowMenusOf(aux);
  } else {
    aux->Load();
    aux->resize(size());
    aux->show();
  }
  // The dam table is hidden, not closed, and gDamTable still points to it. When the auxiliary
  // table closes, it discards this window and opens a fresh one.
  if (qobject_cast<QMdiSubWindow*>(host))
    host->hide();
  else
    hide();
}

// ---------------------------------------------------------------- deleting

void SummaryTableWindow::Delete() {
  if (kind_ == TableKind::Aux && shown_ != Grid::Statistics) {
    ShowMessage(this, MsgIcon::Information, "Vosk IDE",
                "In order to delete this file, click on View Summary button and select this file for deletion");
    return;
  }
  if (kind_ == TableKind::Dam && shown_ != Grid::Entries) return;
  // The chosen entry is the line of the grid's current cell.
  DataGrid* grid = GridOf(shown_);
  const int line = EntryLineAt(layouts_[static_cast<int>(shown_)], ByColumn(), grid->Row(), grid->Col());
  const auto& lines = LinesOf(shown_);
  if (line < 0 || line >= static_cast<int>(lines.size())) return;
  // A copy, because the loop below removes entries from entries_ and a reference into it would not
  // survive.
  const std::string chosen = entries_[static_cast<std::size_t>(lines[static_cast<std::size_t>(line)])].name;
  if (ShowMessage(this, MsgIcon::Exclamation, "Delete All", kDeleteOneText, QMessageBox::Yes | QMessageBox::No) !=
      QMessageBox::Yes)
    return;
  const std::vector<std::string> names = NamesToDelete(entries_, chosen);
  for (const auto& name : names) {
    DeleteRunOutputs(project_.projectFolder, name);
    DiscardEntry(entries_, name);
  }
  // The statistics and one-run lines are positions in entries_, which has just shrunk. They must
  // be worked out anew before BuildGrid uses them.
  Rebuild();
  if (kind_ == TableKind::Dam) {
    BuildGrid(Grid::Entries);
    for (int n = 1; n <= 3; ++n) cmdView[static_cast<std::size_t>(n)]->setEnabled(false);
  } else {
    BuildGrid(Grid::Statistics);
    if (!entries_.empty()) cmdViewDam->setEnabled(true);
  }
  GetFileToOpen();
  if (kind_ == TableKind::Aux) RunIfPresent("spillwaygraph.getGraphToOpen", this);
  if (SummaryGraphWindow* graph = OpenSummaryGraph()) graph->RedrawMe();
  // After the rebuild no line is chosen, so there is no run whose text or graphs could be shown.
  SetRunCommands(false, false);
}

void SummaryTableWindow::DeleteAll() {
  if (entries_.empty()) return;
  if (kind_ == TableKind::Aux && shown_ != Grid::Statistics) {
    ShowMessage(this, MsgIcon::Information, "Vosk IDE",
                "In order to delete all entries, click on View Summary button and click Delete All button");
    return;
  }
  if (ShowMessage(this, MsgIcon::Exclamation, "Delete All", kDeleteAllText, QMessageBox::Yes | QMessageBox::No) !=
      QMessageBox::Yes)
    return;
  // The names are collected first because DiscardEntry changes entries_, which must not happen
  // while it is being walked. In an auxiliary table these are the instances listed for its run and
  // spillway, not the whole project.
  std::vector<std::string> names;
  for (const auto& e : entries_) names.push_back(e.name);
  for (const auto& name : names) {
    DeleteRunOutputs(project_.projectFolder, name);
    DiscardEntry(entries_, name);
  }
  // The other windows show no run any more.
  RunIfPresent("viewer.reset", this);
  if (Shell* s = CurrentShell(); s && kind_ == TableKind::Dam && s->ChildWindow(3))
    s->ChildWindow(3)->setWindowTitle("Graphics [ Untitled ]");
  if (kind_ == TableKind::Aux) RunIfPresent("spillwaygraph.clear", this);
  if (SummaryGraphWindow* graph = OpenSummaryGraph()) {
    graph->setWindowTitle("Summary Graphics [ No Data ]");
    graph->Clear();
  }
  // Cleared before Rebuild, which in an auxiliary table selects the one-run rows by this name.
  currentFileName_.clear();
  Rebuild();
  BuildGrid(shown_);
  if (kind_ == TableKind::Dam)
    for (int n = 1; n <= 3; ++n) cmdView[static_cast<std::size_t>(n)]->setEnabled(false);
}

// After deletions: the statistics and one-run rows of what is left, and the
// run index of the project (the dam table), or the run index entries of the
// alternatives of deleted instances (the auxiliary table).
void SummaryTableWindow::Rebuild() {
  statistics_ = ComputeStatistics(entries_, kind_);
  oneRun_ = SelectOneRun(entries_, kind_ == TableKind::Dam ? std::string() : currentFileName_);
  lastSelectedLine_ = -1;
  std::vector<SummaryEntry> runList = EntriesOf(project_);
  if (kind_ == TableKind::Dam) {
    runList = entries_;
  } else {
    // An alternative "<instance>\<letter>" of a deleted instance has lost its
    // files with it: its index entry goes too.
    std::erase_if(runList, [&](const SummaryEntry& e) {
      // For "Run_2\b" the part before the separator is "Run_2"; the entry goes if that instance
      // belongs to this spillway and run and is no longer in entries_. Names without a separator
      // are no alternatives and stay.
      const auto sep = e.name.find_first_of("\\/");
      if (sep == std::string::npos) return false;
      const std::string job = e.name.substr(0, sep);
      if (SpillwayDigitOf(job) != spillway_ || RunFolderOf(job) != auxRunName_) return false;
      return std::none_of(entries_.begin(), entries_.end(), [&](const SummaryEntry& k) { return k.name == job; });
    });
    // No alternative was dropped, so the index on disk has nothing to lose and is not rewritten.
    if (runList.size() == project_.summaryRunNames.size()) return;
  }
  // The entries deleted here leave the index as it stands on disk, under
  // the project's lock: a run that ended meanwhile (another program's, or a
  // console run's) keeps its entry.
  std::set<std::string> gone;
  // The names the project still lists but the table no longer keeps. Worked out before the update,
  // whose callback stores the new list in the project it is given.
  for (const SummaryEntry& e : EntriesOf(project_))
    if (std::none_of(runList.begin(), runList.end(), [&](const SummaryEntry& k) { return k.name == e.name; }))
      gone.insert(e.name);
  std::string message;
  const bool saved = UpdateSummaryIndex(
      project_,
      [&](Project& p) {
        // The table's order for what it shows, then what was entered since.
        const std::vector<SummaryEntry> onDisk = EntriesOf(p);
        const auto holds = [](const std::vector<SummaryEntry>& list, const std::string& name) {
          return std::any_of(list.begin(), list.end(), [&](const SummaryEntry& e) { return e.name == name; });
        };
        std::vector<SummaryEntry> kept;
        // If the table held A, B, C and B was deleted while another program added D, the disk has
        // A, B, C, D. This loop keeps A and C in the table's order, the next adds D and passes
        // over B. An entry no longer on disk is not brought back.
        for (const SummaryEntry& e : runList)
          if (holds(onDisk, e.name)) kept.push_back(e);
        for (const SummaryEntry& e : onDisk)
          if (!gone.count(e.name) && !holds(runList, e.name)) kept.push_back(e);
        StoreEntries(p, kept);
        return true;
      },
      &message);
  // By now the output files are deleted and entries_ is shorter; a failed save is reported but
  // undoes neither.
  if (!saved) ShowMessage(this, MsgIcon::Exclamation, "Error Message", Q(message));
}

// ---------------------------------------------------------------- export and exit

void SummaryTableWindow::Export() {
  FileRequest rq;
  rq.kind = FileRequest::Kind::Save;
  rq.title = "Export Summary File";
  rq.directory = Q(project_.projectFolder);
  rq.filters = {"All Files (*.*)", "Text Files (*.txt)"};
  rq.selectedFilter = "Text Files (*.txt)";
  const QString path = ChooseFile(this, rq);
  if (path.isEmpty()) {
    ShowMessage(this, MsgIcon::Exclamation, "Select a File", "No filename is provided");
    return;
  }
  // Takes the cell texts of the layout on screen, so the export follows the chosen fields, the
  // order and the grid shown.
  const std::vector<std::vector<std::string>>& cells = layouts_[static_cast<int>(shown_)].cells;
  if (!WriteExportFile(S(path), ExportText(cells)))
    ShowMessage(this, MsgIcon::Exclamation, "Save File", "Export File Error");
}

std::vector<std::string> SummaryTableWindow::StatisticsRunNames() const {
  std::vector<std::string> names;
  // One name for each statistics line, in line order; an entry that stands on several lines is
  // repeated.
  for (const auto& row : statistics_) names.push_back(entries_[static_cast<std::size_t>(row.entry)].name);
  return names;
}

void SummaryTableWindow::Exit() { close(); }

void SummaryTableWindow::closeEvent(QCloseEvent* event) {
  event->accept();
  // The window may be closed again while it is going, or may have been marked by the code that
  // replaces it. In both cases the steps below must not run.
  if (exiting_) return;
  exiting_ = true;
  Unregister();
  Shell* s = CurrentShell();
  const bool closing = project_.programClosing == -1;
  // The next showing builds a new window.
  if (gDamTable == this) gDamTable = nullptr;
  // Set to null now, since deletion is deferred. ShowSummaryTable below would otherwise find this
  // window and bring it forward instead of building a new one.
  if (gAuxTable == this) gAuxTable = nullptr;
  if (kind_ == TableKind::Dam) {
    // Home comes back only when no auxiliary table is open and the program itself is not closing.
    if (s && !gAuxTable && !closing) s->ShowHome();
  } else {
    CloseSummarySelections();
    // Back to a dam table loaded afresh.
    if (gDamTable) {
      SummaryTableWindow* old = gDamTable;
      // Keeps the old dam table's own close event from showing the home window. Its number was
      // already given up when ViewAux hid it.
      old->exiting_ = true;
      gDamTable = nullptr;
      if (auto* sub = qobject_cast<QMdiSubWindow*>(old->parentWidget()))
        sub->deleteLater();
      else
        old->deleteLater();
    }
    gAuxTable = nullptr;
    // Comes after Unregister, so that the new dam table can take child number 2.
    if (!closing) ShowSummaryTable(project_);
  }
  if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget())) {
    // Hidden at once but deleted later, because this code still runs inside the window's own
    // event.
    sub->hide();
    sub->deleteLater();
  } else {
    deleteLater();
  }
}

// ---------------------------------------------------------------- showing and commands

SummaryTableWindow* ShowSummaryTable(Project& project) {
  Shell* s = CurrentShell();
  // An open auxiliary table goes first, as the dam table is hidden behind it. A window that
  // already exists is brought forward without being loaded again.
  SummaryTableWindow* w = gAuxTable ? gAuxTable.data() : gDamTable.data();
  if (!w) {
    w = new SummaryTableWindow(project, TableKind::Dam);
    if (s && s->MdiArea()) {
      QMdiSubWindow* sub = s->MdiArea()->addSubWindow(w);
      sub->setAttribute(Qt::WA_DeleteOnClose);
      // Filled before it is shown, so the window does not appear with empty grids.
      w->Load();
      KeepLeastSize(*sub);
      ShowMaximizedWithNormalSize(*sub, StandardChildSize(project.childWidth, project.childHeight));
    } else {
      w->Load();
      w->resize(StandardChildSize(project.childWidth, project.childHeight));
    }
  }
  // Both are shown because ViewAux may have hidden either: the MDI frame where there is one, else
  // the window itself.
  if (auto* sub = qobject_cast<QMdiSubWindow*>(w->parentWidget())) {
    sub->show();
    w->show();
    if (s && s->MdiArea()) s->MdiArea()->setActiveSubWindow(sub);
    if (s) s->ShowMenusOf(w);
  } else {
    w->show();
    w->raise();
  }
  return w;
}

void RegisterSummaryCommands() {
  auto show = [](QWidget*, const QStringList&) {
    // Without a shell there is no project to show, and the command does nothing.
    if (Shell* s = CurrentShell()) ShowSummaryTable(s->project());
  };
  RegisterCommand("home.mnuSummaryTable", show);
  RegisterCommand("window.2", show);
  RegisterCommand("summaries.show", show);
  RegisterCommand("summaries.modifyTable", [](QWidget*, const QStringList& args) {
    // The argument is a position in the project's run list. The command has no effect unless a dam
    // table is open, which includes one hidden behind an auxiliary table.
    if (gDamTable && !args.isEmpty()) gDamTable->ModifyTable(args.front().toInt());
  });
  RegisterCommand("summaries.getFileToOpen", [](QWidget*, const QStringList&) {
    if (gDamTable) gDamTable->GetFileToOpen();
  });
  RegisterSummaryGraphCommands();
  RegisterCommand("home.mnuSpecifySum", [](QWidget* parent, const QStringList&) {
    if (Shell* s = CurrentShell()) ShowSummaryFieldsDialog(s->project(), parent ? parent : s->MainWindow());
  });
}

void RebuildOpenSummaryTables() {
  // Both can exist at once, the dam table hidden behind the auxiliary one, and both show the
  // chosen fields.
  for (SummaryTableWindow* w : {gDamTable.data(), gAuxTable.data()})
    if (w) w->FieldsChanged();
}

void SummaryTableWindow::FieldsChanged() {
  // The line chosen before stays chosen, without reloading the viewer.
  const int keep = lastSelectedLine_;
  // Building empties the grid and with it the marking, so the line has to be found and marked
  // again.
  BuildGrid(shown_);
  const auto& lines = LinesOf(shown_);
  // With nothing chosen before, keep is -1 and the loop does not start. Otherwise the first line
  // with the current name is marked, and the key is stored so that another click on it does not
  // reload the viewer.
  for (std::size_t k = 0; k < lines.size() && keep >= 0; ++k) {
    if (entries_[static_cast<std::size_t>(lines[k])].name != currentFileName_) continue;
    MarkLine(shown_, static_cast<int>(k));
    lastSelectedLine_ = static_cast<int>(k) + 1000 * static_cast<int>(shown_);
    break;
  }
}

// ---------------------------------------------------------------- printing

PrintTable SummaryTableWindow::CurrentPrintTable() const {
  // The grid shown decides what prints, with its own list and rows.
  return MakePrintTable(SourceOf(shown_), SelectedFields(project_, ListOf(shown_)), ByColumn(), !entries_.empty());
}

void SummaryTableWindow::Print() {
  PrintDialog dialog;
  dialog.flags = PrintDialog::kPageNums | PrintDialog::kNoSelection;
  dialog.SetMin(1);
  dialog.CancelError = true;
  if (!dialog.ShowPrinter()) return;
  // PrintTo returns true when there is nothing to print, so the message appears for real failures
  // and not for an empty result.
  if (!PrintTo(CurrentPrinter()))
    ShowMessage(this, MsgIcon::Exclamation, "Printer Error", "Unable to print summary table, check printer.");
}

bool SummaryTableWindow::PrintTo(QPrinter& printer) {
  const QPageLayout page = printer.pageLayout();
  const QRectF paper = page.fullRect(QPageLayout::Point);
  PrintSheet sheet;
  // Points to twips: Letter paper of 612 x 792 points becomes 12240 x 15840.
  sheet.paperWidth = static_cast<int>(std::lround(paper.width() * 20));
  sheet.paperHeight = static_cast<int>(std::lround(paper.height() * 20));
  // The width is a divisor further down, so a page without size ends here.
  if (sheet.paperWidth <= 0 || sheet.paperHeight <= 0) return false;
  const bool byColumn = ByColumn();
  // Page units over the printable area: x from -10 to W + 10, y from -10 to
  // (W + 20) x paper height / paper width - 10.
  const QRect printable = page.paintRectPixels(printer.resolution());
  // The 20 units are the margins of 10 on both sides. For a table 180 wide, across is 200, and on
  // Letter paper down is 200 x 15840 / 12240, about 258.8.
  const double across = PrintTableWidth(byColumn, PrintColumnsPerPage(sheet.paperWidth)) + 20;
  const double down = across * sheet.paperHeight / sheet.paperWidth;
  // Printer dots per page unit, taken for each direction from the printable area, which need not
  // have the proportions of the whole paper.
  const double sx = printable.width() / across;
  const double sy = printable.height() / down;
  QFont font("Arial");
  font.setPointSizeF(8);
  // Measured for the printer and not the screen, so the widths used for the layout match what the
  // painter draws. They are divided by sx because the layout works in page units.
  const QFontMetricsF metrics(font, &printer);
  const auto width = [&](const std::string& text) { return metrics.horizontalAdvance(Q(text)) / sx; };
  const std::vector<PrintPage> pages = LayoutSummaryPrint(CurrentPrintTable(), kind_, sheet, width);
  if (pages.empty()) return true;  // nothing to print (narrow paper, no column)

  QPainter painter;
  if (!painter.begin(&printer)) return false;
  painter.setFont(font);
  const QPointF origin(10, 10);
  // Shifts by the margin and then scales: x = -10 falls on dot 0, and x = 0 on 10 x sx.
  auto at = [&](double x, double y) { return QPointF((x + origin.x()) * sx, (y + origin.y()) * sy); };
  // The thin and thick rules are one and two dots of a 600-dpi printer.
  const double dot = printer.resolution() / 600.0;
  bool ok = true;
  for (std::size_t k = 0; k < pages.size() && ok; ++k) {
    // begin() has already opened the first page, so a new one is needed from the second page on.
    if (k > 0 && !printer.newPage()) {
      ok = false;
      break;
    }
    for (const PrintRule& r : pages[k].rules) {
      QPen pen(Qt::black);
      // A rule of pen 2 is 2 dots wide at 600 dpi and 4 at 1200, so it looks equally thick on
      // both.
      pen.setWidthF(r.pen * dot);
      painter.setPen(pen);
      painter.drawLine(at(r.x1, r.y1), at(r.x2, r.y2));
    }
    painter.setPen(Qt::black);
    // Text positions give the top of the line, while drawText places the baseline; the ascent
    // makes up the difference.
    for (const PrintText& t : pages[k].texts)
      painter.drawText(at(t.x, t.y) + QPointF(0, metrics.ascent()), Q(t.text));
  }
  // end() stands first so that it also runs after a page has failed; the other way round it would
  // be skipped.
  return painter.end() && ok;
}

// ---------------------------------------------------------------- after a run

void SummaryTableWindow::ModifyTable(int index) {
  if (kind_ != TableKind::Dam) return;
  // The run list as the run left it, the grids built from it again.
  entries_ = EntriesOf(project_);
  // Without a row (a run's entries have left) the grids show what is left.
  const bool chosen = index >= 0 && index < static_cast<int>(entries_.size());
  // The name is noted because index is a position in the run list and not a line of the grid; the
  // line is looked up by name below.
  const std::string name = chosen ? entries_[static_cast<std::size_t>(index)].name : std::string();
  statistics_ = ComputeStatistics(entries_, kind_);
  StoreEntries(project_, entries_);
  // The one-run view stays with the run it shows; in the run grid no single run is asked for.
  oneRun_ = SelectOneRun(entries_, shown_ == Grid::OneRun ? currentFileName_ : std::string());
  BuildGrid(shown_);
  // Makes the click below count as a new choice even on the same line, so the viewer is loaded
  // with the files the run has just written.
  lastSelectedLine_ = -1;
  if (!chosen) return;
  // The new entry's line is chosen, as a click on it would.
  const auto& lines = LinesOf(shown_);
  // When the grid shown does not hold the entry, as the one-run view of another run may not, the
  // loop ends without a choice.
  for (std::size_t k = 0; k < lines.size(); ++k) {
    if (entries_[static_cast<std::size_t>(lines[k])].name != name) continue;
    const int line = static_cast<int>(k);
    // Read by ChooseLine during the click to leave child window 3 open. It must be cleared
    // straight after, or later clicks by the user would leave it open too.
    choosingRunEntry_ = true;
    if (ByColumn())
      ClickCell(shown_, line + 1, 0);
    else
      ClickCell(shown_, 0, line + 1);
    choosingRunEntry_ = false;
    break;
  }
}

}  // namespace quelda
