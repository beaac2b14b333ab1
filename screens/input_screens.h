// The wizard's screens 1-4 and 6-8, each a thin view of the input store on
// the InputScreen base (screens/input_screen.h). Object names follow the
// store: the window is the form ("frmDamSurface"), each control its control
// name ("txtUpSlope", "grdTable", "optHcModel(1)").
#pragma once

#include <QPointer>

#include "screens/input_screen.h"
#include "screens/layouts.h"

class QGroupBox;
class QLineEdit;
class QPlainTextEdit;
class QRadioButton;
class QTabWidget;

namespace quelda {

// Screen 1: project ID, comments and the three analysis choices. Its
// activation marks the project changed; Enter is Next Screen, Escape Home.
class ProjectInformationScreen : public InputScreen {
  Q_OBJECT
 public:
  explicit ProjectInformationScreen(ScreenSet& screens);
  QLineEdit* txtWatershedID = nullptr;
  QPlainTextEdit* txtComments = nullptr;

 protected:
  void keyPressEvent(QKeyEvent* event) override;
};

// Screen 2: the headcut model and the embankment material's erosion
// properties; the chosen model's fields are shown. Its Home Screen leaves the
// graph and report windows open.
class ModelPropertiesScreen : public InputScreen {
  Q_OBJECT
 public:
  explicit ModelPropertiesScreen(ScreenSet& screens);
  void HomeScreen() override;

 protected:
  void OnActivated() override;
  void StoreChanged(const std::string& name) override;
};

// Screen 3: the embankment's faces, crest, internal-erosion conduit and the
// crest profile grid, laid out by the choices of screen 1 and the slope of a
// riprap face.
class DamSurfaceScreen : public InputScreen {
  Q_OBJECT
 public:
  explicit DamSurfaceScreen(ScreenSet& screens);
  ScreenGrid* grdTable = nullptr;

 protected:
  void OnActivated() override;
  void StoreChanged(const std::string& name) override;
  void Plot() override;

 private:
  void Layout();
  bool riprapExtrasShown_ = true;
};

// Screen 4: the structure table (elevation, principal-spillway discharge,
// storage, area for up to 50 elevations), structure ID, routing start and
// dam base elevation.
class StructureTableScreen : public InputScreen {
  Q_OBJECT
 public:
  explicit StructureTableScreen(ScreenSet& screens);
  void PreviousScreen() override;
  ScreenGrid* grdTable = nullptr;

 protected:
  void Plot() override;
};

// Screen 6: the principal spillway's type (or none). Enter on a type option
// moves to Next Screen; Escape is Previous Screen.
class PrincipalSpillwayTypeScreen : public InputScreen {
  Q_OBJECT
 public:
  explicit PrincipalSpillwayTypeScreen(ScreenSet& screens);
  void NextScreen() override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
};

// Screen 7: inlet, conduit and coefficients of the principal spillway, laid
// out for the type chosen on screen 6. Sixteen fields take only digits and
// the point; Enter checks the field and moves to its successor.
class PrincipalSpillwayConduitScreen : public InputScreen {
  Q_OBJECT
 public:
  explicit PrincipalSpillwayConduitScreen(ScreenSet& screens);
  // Lays the screen out for a type code 1-5; changes no value.
  void Initialize(int spillwayType);
  QString HelpTopic() override;
  bool EnterPressed() const { return enterPressed_; }
  QTabWidget* SSTab1 = nullptr;

 protected:
  void OnActivated() override;
  void StoreChanged(const std::string& name) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Leave(QLineEdit* field);
  int type_ = 5;
  ScreenLayout layout_;
  bool enterPressed_ = false;
  bool leaving_ = false;
};

// Screen 8: the tailwater rating (elevation and outflow, up to 50 pairs).
// Escape is Previous Screen.
class TailwaterRatingScreen : public InputScreen {
  Q_OBJECT
 public:
  explicit TailwaterRatingScreen(ScreenSet& screens);
  ScreenGrid* grdTable = nullptr;

 protected:
  void Plot() override;
  void keyPressEvent(QKeyEvent* event) override;
};

}  // namespace quelda
