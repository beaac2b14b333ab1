// Screens 1 (Project Information) and 2 (Model Properties).
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

#include "common/gui/twips.h"
#include "project/change_tracker.h"
#include "screens/input_screens.h"
#include "screens/screen_set.h"

namespace quelda {

namespace {

// Positions and sizes are in twips, counted from the parent's corner, and Px turns them into
// pixels. The parent owns the box, so callers keep the pointer only to place controls inside it.
QGroupBox* Frame(QWidget* parent, const QString& title, const char* name, int left, int top, int width,
                 int height) {
  auto* f = new QGroupBox(title, parent);
  f->setObjectName(name);
  f->setGeometry(Px(left), Px(top), Px(width), Px(height));
  return f;
}

}  // namespace

// ---------------------------------------------------------------- screen 1

ProjectInformationScreen::ProjectInformationScreen(ScreenSet& screens) : InputScreen(screens, 1, false) {
  AddLabel(this, "lblWatershedID", "Project ID:", 600, 240, 1215);
  txtWatershedID = AddText(this, "txtWatershedID", 1920, 240, 5295, 285, 50);
  // This frame is the parent of the three option frames below, so their offsets count from its
  // corner: the rating frame at 240, 2040 in a frame at 300, 840 lies at 540, 2880 on the screen.
  // Moving this frame moves them all.
  QGroupBox* comments = Frame(this, "Comments", "frameComments", 300, 840, 7575, 4695);
  txtComments = AddComments(comments, "txtComments", 240, 280, 7080, 1575);
  QGroupBox* rating = Frame(comments, "Overtopping Rating Option", "frameRating", 240, 2040, 7080, 1000);
  AddOption(rating, "optUser", "User Specified Discharge Coefficient", 240, 300, 4500);
  AddOption(rating, "optSimple", "Simple Dam Cross Section Template", 240, 600, 4500);
  QGroupBox* protection = Frame(comments, "Dam Slope Protection", "frameProtection", 240, 3240, 3480, 1300);
  AddOption(protection, "optEarth", "Earth (Vegetated) Downstream Slope", 180, 300, 3200);
  AddOption(protection, "optRipRap", "Riprap Downstream Slope", 180, 600, 3200);
  AddOption(protection, "optBare", "Bare Soil Downstream Slope", 180, 900, 3200);
  QGroupBox* breach = Frame(comments, "Dam Breach Analysis Option", "frameBreach", 3840, 3240, 3480, 1300);
  AddOption(breach, "optNoBreachAnalysis", "No Breach Analysis", 180, 300, 3200);
  AddOption(breach, "optOvertoppingBreachAnalysis", "Overtopping/Breach Analysis", 180, 600, 3200);
  AddOption(breach, "optInternalErosionBreachAnalysis", "Internal Erosion Breach Analysis", 180, 900, 3200);
}

// Qt hands a key to the parent widget only when the focused control ignores it, which is how a
// control that uses Enter or Escape keeps it from arriving here.
void ProjectInformationScreen::keyPressEvent(QKeyEvent* event) {
  // Enter is Next Screen and Escape Home Screen, except where a control
  // uses the key itself (a new line in the comments).
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    // Going through the button runs whatever its clicked signal is connected to, and does nothing
    // while the button is disabled.
    cmdNext->click();
    return;
  }
  if (event->key() == Qt::Key_Escape) {
    cmdHome->click();
    return;
  }
  InputScreen::keyPressEvent(event);
}

// ---------------------------------------------------------------- screen 2

ModelPropertiesScreen::ModelPropertiesScreen(ScreenSet& screens) : InputScreen(screens, 2, false) {
  cmdHome->setText("&Home Screen");
  QGroupBox* model = Frame(this, "Headcut Model", "frameModel", 600, 480, 7200, 1000);
  AddOption(model, "optHcModel(1)", "Energy Law Model", 600, 360, 3000);
  AddOption(model, "optHcModel(2)", "Stress Law Model", 3840, 360, 3000);
  QGroupBox* material = Frame(this, "Material Properties", "frameMaterial", 600, 1800, 7200, 2400);
  // Rows lie kStep apart: 400, 880, 1360 and 1840, inside a frame 2400 high.
  constexpr int kLabelLeft = 360, kFieldLeft = 5400, kTop = 400, kStep = 480;
  AddLabel(material, "labelKh", "Total Unit Weight (lb/ft^3)", kLabelLeft, kTop, 4800);
  // This field and the next share one place in the first row, so with both visible the later one
  // covers this one.
  AddText(material, "txtHeadcutIndex", kFieldLeft, kTop, 1335);
  AddText(material, "txtBulkDensity", kFieldLeft, kTop, 1335)->setProperty("fieldName", "Total Unit Weight");
  AddLabel(material, "lblKd", "Erodibility (Kd)  (ft/h)/(lb/ft^2)", kLabelLeft, kTop + kStep, 4800);
  AddText(material, "txtKd", kFieldLeft, kTop + kStep, 1335);
  AddLabel(material, "labelShear", "Undrained Shear Strength  (lb/ft^2)", kLabelLeft, kTop + 2 * kStep, 4800);
  AddText(material, "txtUndrainedShear", kFieldLeft, kTop + 2 * kStep, 1335);
  AddLabel(material, "lblCriticalShearStress", "Critical Shear Stress  (lb/ft^2)", kLabelLeft,
           kTop + 3 * kStep, 4800);
  AddText(material, "txtCriticalShearStress", kFieldLeft, kTop + 3 * kStep, 1335);
  // The layout is worked out from the stored inputs, and comes last because the labels and fields
  // must exist first.
  ApplyLayout(ModelPropertiesLayout(inputs()));
}

// Passing true keeps the hydrograph and editor windows open, which GoHome would otherwise close.
void ModelPropertiesScreen::HomeScreen() { Screens().GoHome(this, true); }

// A screen is hidden and reused between visits, not rebuilt, so the constructor's layout can be
// out of date by now.
void ModelPropertiesScreen::OnActivated() { ApplyLayout(ModelPropertiesLayout(inputs())); }

// The rfind at position 0 is a prefix test, so both "Properties.optHcModel(1)" and "(2)" match.
// The name must not be empty, since back() reads its last character.
void ModelPropertiesScreen::StoreChanged(const std::string& name) {
  // A click on either model, or a deck read choosing one, relays the fields.
  if (name.rfind("Properties.optHcModel", 0) == 0 || name.back() == '*')
    ApplyLayout(ModelPropertiesLayout(inputs()));
}

}  // namespace quelda
