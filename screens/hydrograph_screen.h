// Screen 5 of the input wizard, Hydrograph Data ("frmHydrographData"): the
// reservoir inflow hydrograph as discharges at a constant time increment
// (grdTable, its time column numbered from the increment) or as time and
// discharge pairs (varTable), the title and start time, the final increment
// at which a variable table is re-sampled, the automatic adjustment of the
// run's time step with its tolerances, and the drawdown computation (with
// No Breach Analysis only).
//
// A thin view of the input store: the tables' logic is screens/
// hydro_convert.h, the files' screens/hydro_files.h. Every edit by the user
// or a command (typing, Edit commands, imports, conversions, a changed
// increment's re-sampling) changes the store and so marks the project
// changed; numbering the time column on activation does not.
//
// Keys: the increments take digits, the point and Backspace; Enter in the
// title or an increment checks it and moves on (a refused increment keeps
// the focus). The grids are typed into as the other screens' grids (no
// minus sign); Enter moves down a row (the variable table from time to
// discharge, then to the next row's time, from the last row back to the
// first), through "{DOWN}" key strings where the row must scroll.
//
// Plot runs the named command "plot.inflowHydrograph" and hides the screen
// when it ran.
#pragma once

#include <QString>
#include <array>
#include <optional>

#include "common/gui/messages.h"
#include "screens/hydro_convert.h"
#include "screens/hydro_files.h"
#include "screens/input_screen.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QRadioButton;

namespace quelda {

class HydrographDataScreen;

// A grid of the hydrograph screen: its own Enter moves and the focus rule
// (a current cell outside the data moves to row 1, column 1, and a row out
// of view is scrolled to by "{UP}" or "{DOWN}").
class HydroGrid : public ScreenGrid {
  Q_OBJECT
 public:
  HydroGrid(HydrographDataScreen& screen, InputStore& inputs, std::string name, bool variable,
            QWidget* parent);
  bool IsRowVisible(int row) const;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;

 private:
  void Enter();
  void MoveDown(int col);
  HydrographDataScreen& screen_;
  bool variable_;
};

class HydrographDataScreen : public InputScreen {
  Q_OBJECT
 public:
  explicit HydrographDataScreen(ScreenSet& screens);

  // The selection dialog of the Marlo and HX75 imports; tests replace it (an
  // empty chooser restores the dialog). Returns the previous one.
  static HydroChooser SetChooser(HydroChooser chooser);

  bool ConstantMode();
  // The grid the Edit commands act on: grdTable in constant mode.
  ScreenGrid* ShownGrid();
  bool EnterPressed() const { return enterPressed_; }
  void SetEnterPressed(bool on) { enterPressed_ = on; }
  const QString& LastConstIncrement() const { return lastConstIncrement_; }

  // ---- commands
  void ImportZephyra();
  void ImportUlmoran();
  void ImportMarlo();
  void ImportHx75();
  void ImportTab();
  void ExportMarlo();
  void ExportTab();
  void Convert();

  QLineEdit* txtTitle = nullptr;
  QLineEdit* txtStartTime = nullptr;
  QLineEdit* txtConst = nullptr;
  QLineEdit* txtDesired = nullptr;
  QRadioButton* optConst = nullptr;
  QRadioButton* optVariable = nullptr;
  QPushButton* cmdConvert = nullptr;
  QCheckBox* chkAdjustTimeIncrement = nullptr;
  QCheckBox* chk10daydrawdown = nullptr;
  QGroupBox* Frame3 = nullptr;
  std::array<QLineEdit*, 3> adjustText{};
  std::array<QLabel*, 3> adjustLabel{};
  HydroGrid* grdTable = nullptr;
  HydroGrid* varTable = nullptr;

 protected:
  void OnActivated() override;
  void StoreChanged(const std::string& name) override;
  void Plot() override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QCheckBox* AddCheck(QWidget* parent, const std::string& name, const QString& caption, int left, int top,
                      int width);
  void ShowMode(bool moveFocus);
  void ShowDrawdown();
  void ShowTolerances(const std::string& changed);
  void LeaveField(QLineEdit* field);
  void LeaveConst();
  void LeaveDesired();
  void ShowOutcome(const HydroMessage& m);
  // Reads the chosen file and imports it; the failure text and title for a
  // file that cannot be read.
  void Import(const FileRequest& request, const std::function<HydroImportResult(std::string_view)>& parse,
              const char* readTitle, const char* readFailure);
  void Apply(const HydroImport& data);
  QString ChooseFileName(FileRequest request);

  bool enterPressed_ = false;
  bool shownConstant_ = true;
  bool leaving_ = false;
  QString lastConstIncrement_;
  QString lastPath_;  // the shared file dialog keeps its last file
};

}  // namespace quelda
