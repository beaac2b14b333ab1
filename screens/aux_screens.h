// The auxiliary-spillway screens, thin views of the input store and the
// spillway records on the InputScreen base (screens/input_screen.h):
// - screen 9 `frmAuxSpillways`: the number of auxiliary spillways, their
//   labels, input and analysis types;
// - screen 10 `frmAuxSpillwayProfile`: the properties of the spillway on
//   view (profile and conditions, cross-section, barriers, fills, the
//   materials list and the fill materials), kept in its record;
// - screen 11 `frmAuxRatingTable`: one rating grid per spillway, the
//   spillway on view's grid shown;
// - the headcut model screen `frmHeadcut` (no screen number of its own; it
//   is kept under kHeadcutScreen).
// Next and Previous follow AuxChainStep (screens/aux_logic.h).
//
// The properties screen keeps the spillway it shows in the store's
// frmAuxSpillwayProfile controls and stores them into that spillway's record
// (with the material shown) before each of its moves, on Plot, when another
// window becomes active, on a tab change and through the project's
// storeShown hook, which every deck write and comparison runs.
//
// Windows of other subsystems are reached by named commands:
//   "home.mnuBuildFileFromOtherScreen"  the run (Next with no spillway,
//                          the headcut screen's Next): asks to save, runs
//   "plot.auxProfile"      args {spillway 0-2}: profile graph (tab 0 Plot)
//   "plot.materialGraph"   args {spillway 0-2}: material graph (tab 2 Plot)
//   "plot.auxRating"       args {spillway 0-2}: the rating table graph
//   "plot.headcut"         the headcut graphs, after the headcut Plot has set
//                          the project's headcut values
//   "sampling.range"       args {material number (the list position shown),
//                          property code 1-6}: the distribution editor for
//                          that property of that material of the spillway
//                          activeSpillwayIndex; distPropertyCode is set too
// Registered here: "screens.auxSpillways" (shows screen 9; the Tailwater
// Rating Table's Next).
#pragma once

#include <QPointer>
#include <array>

#include "common/gui/help_topics.h"
#include "screens/input_screen.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QTabWidget;

namespace quelda {

struct AuxStep;

inline constexpr int kAuxPropertiesScreen = 10;
inline constexpr int kAuxRatingScreen = 11;
inline constexpr int kHeadcutScreen = 20;

// Screen 9.
class AuxSpillwaysScreen : public InputScreen {
  Q_OBJECT
 public:
  explicit AuxSpillwaysScreen(ScreenSet& screens);
  void NextScreen() override;
  void PreviousScreen() override;
  QString HelpTopic() override { return kHelpAuxiliarySpillways; }
  QComboBox* cmbAuxSpillways = nullptr;
  std::array<QLineEdit*, 3> txtsway{};

 protected:
  void StoreChanged(const std::string& name) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void ShowCount();
};

// Screen 10.
class AuxPropertiesScreen : public InputScreen {
  Q_OBJECT
 public:
  explicit AuxPropertiesScreen(ScreenSet& screens);
  void NextScreen() override;
  void PreviousScreen() override;
  void HomeScreen() override;
  QString HelpTopic() override { return kHelpAuxiliarySpillway; }

  // Before the chain shows the screen for a spillway: material 1 and tab 0
  // as the step asks.
  void Enter(const AuxStep& step);
  // The spillway whose values the controls hold (-1: none).
  int Shown() const { return shown_; }
  // The material shown (its list position; 0: none).
  int MaterialShown() const { return material_; }
  // Stores the spillway and material on view into `project`'s records.
  void StoreInto(Project& project);

  QTabWidget* SSTab1 = nullptr;
  ScreenGrid* grdProfile = nullptr;
  ScreenGrid* grdTable = nullptr;
  ScreenGrid* grdCond = nullptr;  // with its own key editor
  QPushButton *cmdPreMaterial = nullptr, *cmdNextMaterial = nullptr, *cmdAddMaterial = nullptr,
              *cmdInsertMaterial = nullptr, *cmdDeleteMaterial = nullptr;
  QLabel* lblNo = nullptr;

 protected:
  void OnActivated() override;
  void StoreChanged(const std::string& name) override;
  void Plot() override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void BuildTabs();
  void BuildMaterialTab(QWidget* page);
  void BuildEditMenu();
  // setTableValues: layout and the record of activeSpillwayIndex.
  void SetTableValues();
  // Stores and empties the controls (a move away).
  void Leave();
  void StoreMaterial();
  // Material n (0: none, the fields emptied) into the fields.
  void ShowMaterialAt(int n);
  void EnterTab(int tab);
  void UpdateFillTabs();
  void MaterialNext();
  void MaterialPrevious();
  void MaterialAdd();
  void MaterialInsert();
  void MaterialDelete();
  void Range(int property);
  void CheckCrossSection(QLineEdit* box);
  void ColNum();
  void ShowReachStations();
  void RefreshMaterialBoxes();
  void Go(const AuxStep& step);

  int shown_ = -1;
  int material_ = 0;
  int condRows_ = 6;
  int tab_ = 0;
  bool enterPressed_ = false;
  bool entering_ = false;
  QGroupBox *Frame4 = nullptr, *Frame5 = nullptr, *Frame6 = nullptr;
  QWidget* materialPage_ = nullptr;
  QLineEdit *txtSide = nullptr, *txtBottom = nullptr;
  QLabel* Label9 = nullptr;
  QGroupBox* condFrame_ = nullptr;
  QGroupBox *crestFrame_ = nullptr, *barrierFrame_ = nullptr;
  std::array<QCheckBox*, 2> checks_{};
};

// Screen 11.
class AuxRatingScreen : public InputScreen {
  Q_OBJECT
 public:
  explicit AuxRatingScreen(ScreenSet& screens);
  void NextScreen() override;
  void PreviousScreen() override;
  QString HelpTopic() override { return kHelpAuxiliarySpillwayRatingTable; }
  // The grid of the spillway on view (activeSpillwayIndex).
  ScreenGrid* Grid();
  std::array<ScreenGrid*, 3> grdTable{};

 protected:
  void OnActivated() override;
  void Plot() override;
  void keyPressEvent(QKeyEvent* event) override;
};

// The headcut model screen.
class HeadcutScreen : public InputScreen {
  Q_OBJECT
 public:
  explicit HeadcutScreen(ScreenSet& screens);
  void NextScreen() override;
  void PreviousScreen() override;
  void HomeScreen() override;
  QString HelpTopic() override { return kHelpHeadcutModelSelection; }

 protected:
  void StoreChanged(const std::string& name) override;
  void Plot() override;

 private:
  void ShowModel();
  QWidget* Frame2 = nullptr;
  QLabel* lblExp2 = nullptr;
};

// Registers screens 9, 10, 11 and the headcut screen and the command
// "screens.auxSpillways". Called once at start-up by the application.
void RegisterAuxScreenCommands();

}  // namespace quelda
