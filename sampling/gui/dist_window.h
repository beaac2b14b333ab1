// frmDist, "Material Property Distributions": the non-modal child window in
// which the user gives a material property a probability distribution (or a
// single value) and sets the project's number of instances, seed and
// sampling method. It is opened by the Range buttons of the auxiliary
// spillway properties screen (command "sampling.range"), which it disables
// while it shows; OK (after the checks) and Cancel hide it and give that
// screen back its use, the focus and the frame's menus. The boxes select
// their whole text on gaining the focus and on Ctrl+A. The close box acts as OK unless the program is closing.
//
// The window only shows and forwards: what it shows and stores is
// DistEditorState (sampling/distribution_editor.h).
#pragma once

#include <QPointer>
#include <QWidget>
#include <array>

#include "sampling/distribution_editor.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace quelda {

class Project;

class DistWindow : public QWidget {
  Q_OBJECT

 public:
  explicit DistWindow(Project& project, QWidget* parent = nullptr);

  // What a Range button does: `property` (1-6) of material `material`
  // (1-102) of spillway `spillway` (0-2) is loaded and the window shown;
  // `screen` (the properties screen, may be null) is disabled until OK or
  // Cancel.
  void Open(int spillway, int material, int property, QWidget* screen);

  // The controls as values, and back.
  DistEditorState State() const;
  void Show(const DistEditorState& state);

  // OK: the checks, then the store; false when a check failed (its message
  // shown, the window stays open).
  bool Ok();
  void Cancel();

  int Material() const { return material_; }
  int Property() const { return property_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void OnPropertyChosen(int index);
  void OnKindChosen(int index);
  void Load(int property);
  void Finish();
  // Activates `screen` (the opener) with its menus and gives it the focus.
  void ReturnTo(QWidget& screen);
  QWidget* Frame();  // the window that is shown and hidden (sub-window or this)

  Project& project_;
  int spillway_ = 0;
  int material_ = 1;
  int property_ = 1;
  QPointer<QWidget> screen_;

  QLineEdit* txtInstance;
  QLineEdit* txtSeed;
  QRadioButton* optRandomSample;
  QRadioButton* optLatinHypercube;
  QComboBox* Combo1;
  QComboBox* cmbDist;
  std::array<QLabel*, 4> lblParam;
  std::array<QLineEdit*, 4> txtParam;
  QLabel* lblDist;
  QPushButton* cmdOK;
  QPushButton* cmdCancel;
};

}  // namespace quelda
