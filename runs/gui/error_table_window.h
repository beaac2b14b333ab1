// The error table "Integrity Check" (registered child window 6): one grid
// row per finding of the last check of a deck (runs/error_findings.h). A
// double-click on a row, or Edit > Element, shows the input screen, tab
// and spillway of the finding and hides the table, which stays loaded.
//
// Commands (registered by RegisterErrorTableCommands):
//   "home.mnuErrorTable"  View > Error Table: the current deck's findings
//   "window.6"            the same, when the frame raises window 6
// Check File (runs/gui/run_commands.h) shows the table through
// ShowErrorTable and closes it through UnloadErrorTable.
//
// While a deck is current every input screen counts as loaded (its values
// are in the store; the screen is made on first use). Without one (a table
// of a deck chosen in Check File) only the screens already made do.
#pragma once

#include <QList>
#include <QWidget>
#include <string>
#include <vector>

#include "common/gui/shell.h"
#include "runs/error_findings.h"

class QAction;
class QMenu;

namespace quelda {

class DataGrid;

class ErrorTableWindow : public QWidget, public MenuOwner {
  Q_OBJECT
 public:
  static constexpr const char* kFormName = "frmErrorTable";
  explicit ErrorTableWindow(Shell& shell);
  ~ErrorTableWindow() override;

  QList<QMenu*> Menus() const override { return menus_; }

  // Rewrites the rows from row 1 on and cuts the grid to the load's rows.
  void Fill(const ErrorTableLoad& load);
  // A double-click on (or Edit > Element with) grid row `row`.
  void GoToRow(int row);
  const std::vector<ErrorTableRow>& Records() const { return records_; }

  DataGrid* errTable = nullptr;
  QAction* mnuExit = nullptr;
  QAction* mnuElement = nullptr;
  QAction* mnuCascade = nullptr;
  QAction* mnuTileHorizontal = nullptr;
  QAction* mnuTileVertical = nullptr;

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void BuildTable();
  void FitErrorGrid();
  void HideTable();
  Shell& shell_;
  std::vector<ErrorTableRow> records_;
  QList<QMenu*> menus_;
  bool registered_ = false;
};

// The loaded error table, or null.
ErrorTableWindow* LoadedErrorTable();
// What the error table command says without a current deck.
inline constexpr const char* kNoDeckFindings =
    "No file is opened or created: there are no integrity check findings to show.";
// The error table command on the findings of the deck `deckPath` (the
// current deck when empty; without one it says so): loads them, says what
// failed, "No Errors Found" when no file counted an error, then shows the
// table, or closes it and shows the home screen when no row was loaded.
void ShowErrorTable(Shell& shell, QWidget* parent, const std::string& deckPath = {});
// Closes the error table when it is loaded.
void UnloadErrorTable();

void RegisterErrorTableCommands();

}  // namespace quelda
