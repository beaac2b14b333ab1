// The two summary table windows, "frmSummaryTable" (the dam table: the runs
// of the project) and "frmAuxSummaryTable" (the instances of one auxiliary
// spillway of one run), as one thin class over DataGrids: it lays out what
// the widget-free run list (run_list.h, grid_layout.h) computes, forwards the
// buttons and menus, and reaches the other windows through the shell and
// named commands ("viewer.open", "results.open", "spillwaygraph.open", ...).
//
// Each window owns its entries, statistics rows, one-run rows, current run
// and the grid it shows; nothing of it is shared with the other window. Both
// register as child window 2 while they are the one shown.
#pragma once

#include <QPointer>
#include <QWidget>
#include <array>
#include <string>
#include <vector>

#include "common/gui/shell.h"
#include "summaries/grid_layout.h"
#include "summaries/print_layout.h"
#include "summaries/run_list.h"

class QAction;
class QLabel;
class QMenu;
class QPrinter;
class QPushButton;

namespace quelda {

class DataGrid;

class SummaryTableWindow : public QWidget, public MenuOwner {
  Q_OBJECT
 public:
  enum class Grid { Entries, OneRun, Statistics };  // damSum, sumTable, metaSum

  SummaryTableWindow(Project& project, TableKind kind, QWidget* parent = nullptr);
  ~SummaryTableWindow() override;

  TableKind Kind() const { return kind_; }
  // Auxiliary table: the run and spillway to list, set before Load.
  // `runName` is the chosen run or entry ("<X>" or an entry of it).
  void SetAuxRun(const std::string& runName, int spillway);

  // The Load event: reads the run list (dam table) or the instance files
  // (auxiliary table) afresh and shows the first grid.
  void Load();

  // ---- public operations of the run commands and the graphs
  // After a run has added or refreshed entry `index` of the project's run
  // list: shows the list again and chooses that entry's line (no line for
  // an index that is not a row: a run's entries have left the list).
  void ModifyTable(int index);
  // Loads the current run's files into the text viewer when it is open.
  void GetFileToOpen();
  const std::string& currentFileName() const { return currentFileName_; }
  int currentSpillway() const { return spillway_; }
  // The auxiliary table's run folder path "<project>/<D>".
  const std::string& directoryFileName() const { return directoryFileName_; }
  // Entries laid out by the last grid build.
  int totalEnteries() const { return totalEntries_; }
  // The statistics rows: the name of each row's entry, in row order (the
  // spillway graphs find the Max./Mean/Min. instances of a run by them).
  std::vector<std::string> StatisticsRunNames() const;
  Grid ShownGrid() const { return shown_; }
  bool internalErosionRun() const { return internalErosion_; }

  // ---- commands (buttons and menus)
  void ViewAll();
  void ViewDam();
  void ViewAux(int spillway);
  void ViewText();
  void ViewGraphs();
  void SummaryGraphs();
  void Delete();
  void DeleteAll();
  void Export();
  // File > Print: the printer dialog, then the grid shown on the printer;
  // a failure says "Unable to print summary table, check printer.".
  void Print();
  // Prints the grid shown on `printer` (all pages). False when the printer
  // failed; true also when there was nothing to print.
  bool PrintTo(QPrinter& printer);
  // The grid shown as it prints: its entries, fields and values.
  PrintTable CurrentPrintTable() const;
  // After the summary fields or the layout changed: the grid shown is built
  // again, the chosen line kept.
  void FieldsChanged();
  void Exit();
  // Chooses the grid line at (row, col) of `grid`, as a click there does.
  void ClickCell(Grid grid, int row, int col);
  // Up or Down in a grid of the auxiliary table: the line of the new current
  // cell becomes the chosen one; the viewer and the spillway graph follow.
  void HandleGridArrowKey(Grid grid, int key);

  DataGrid* GridOf(Grid g) const;
  QLabel* Header() const { return lbl_Header; }

  // MenuOwner
  QList<QMenu*> Menus() const override { return menus_; }
  void Activated() override;

  // Controls, by their names.
  DataGrid* damSum = nullptr;
  DataGrid* metaSum = nullptr;
  DataGrid* sumTable = nullptr;
  QPushButton* cmdGraph = nullptr;
  QPushButton* cmdText = nullptr;
  QPushButton* cmdSumGraph = nullptr;
  QPushButton* cmdDelete = nullptr;
  QPushButton* cmdDelAll = nullptr;
  QPushButton* cmdViewDam = nullptr;
  QPushButton* cmdViewAll = nullptr;
  std::array<QPushButton*, 4> cmdView{};  // 1-3
  QAction* mnuDelete = nullptr;
  QAction* mnuDeleteAll = nullptr;
  QAction* mnuExport = nullptr;
  QAction* mnuGraph = nullptr;
  QAction* mnuText = nullptr;
  QAction* mnuSummaryGraphs = nullptr;
  WindowsEntries mnuWindowsArray{};

 protected:
  void closeEvent(QCloseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void BuildControls();
  void BuildMenus();
  void ArrangeControls();
  // The buttons in their order (View All or View Dam, whichever is shown).
  std::vector<QPushButton*> ButtonRow() const;
  // The least size at which the grid shows a few lines and every button
  // is whole (the buttons then take at most three rows).
  QSize LeastSize() const;
  void ShowGrid(Grid g);
  void BuildGrid(Grid g);
  GridSource SourceOf(Grid g) const;
  int ListOf(Grid g) const;
  // Selects the whole grid line, as the chosen line shows.
  void MarkLine(Grid g, int line);
  void ApplyLayout(DataGrid& grid, const GridLayout& layout);
  void DisableRunCommands();
  void SetRunCommands(bool text, bool graphs);
  void SetDelete(bool del, bool all);
  void ChooseLine(Grid grid, int line);
  void LoadViewer(bool openViewer);
  void Rebuild();
  void Register();
  void Unregister();
  bool ByColumn() const;
  const std::vector<int>& LinesOf(Grid g) const;

  Project& project_;
  TableKind kind_;
  std::vector<SummaryEntry> entries_;
  std::vector<StatisticsRow> statistics_;
  std::vector<int> oneRun_;
  std::vector<int> entryLines_;    // the damSum lines (the dam table's one-run entries)
  std::vector<int> oneRunLines_;   // the sumTable lines
  std::vector<int> statsLines_;    // the metaSum lines (entry of each statistics row)
  Grid shown_ = Grid::Entries;
  std::string currentFileName_;
  std::string auxRunName_;         // auxiliary table: the run D
  std::string directoryFileName_;  // auxiliary table: "<project>/<D>"
  bool instanceChosen_ = false;
  int spillway_ = 0;
  int totalEntries_ = 0;
  int lastSelectedLine_ = -1;
  // ModifyTable is choosing the entry a run has just made.
  bool choosingRunEntry_ = false;
  bool internalErosion_ = false;
  bool registered_ = false;
  bool exiting_ = false;
  GridLayout layouts_[3];

  QLabel* lbl_Header = nullptr;
  QList<QMenu*> menus_;
};

// The dam summary table while it is open (shown or hidden behind the
// auxiliary table), the auxiliary table while it is open.
SummaryTableWindow* OpenSummaryTable();
SummaryTableWindow* OpenAuxSummaryTable();

// Shows the dam summary table, loading it when it is not open; under the
// frame's MDI area when there is a shell, else as a window of its own.
SummaryTableWindow* ShowSummaryTable(Project& project);

// Builds the grids of the open summary tables again (the summary fields or
// the layout changed).
void RebuildOpenSummaryTables();

// Registers "home.mnuSummaryTable", "window.2" (the frame's RaiseScreen(2)),
// "summaries.show", "summaries.modifyTable" [entry index],
// "summaries.getFileToOpen" and "home.mnuSpecifySum" (the summary fields
// dialog).
void RegisterSummaryCommands();

}  // namespace quelda
