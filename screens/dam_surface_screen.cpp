// Screen 3: Dam Surface Description.
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

#include "common/gui/shell.h"
#include "common/gui/twips.h"
#include "screens/input_screens.h"

namespace quelda {

namespace {

constexpr int kLeftLabel = 120, kLeftField = 1920, kRightLabel = 3300, kRightField = 6000;

QGroupBox* Frame(QWidget* parent, const QString& title, const char* name, int top, int height) {
  auto* f = new QGroupBox(title, parent);
  f->setObjectName(name);
  f->setGeometry(Px(300), Px(top), Px(7815), Px(height));
  return f;
}

}  // namespace

DamSurfaceScreen::DamSurfaceScreen(ScreenSet& screens) : InputScreen(screens, 3, true) {
  // A field with its label, "lbl" + the field's name less "txt"/"text".
  auto field = [this](QWidget* frame, const std::string& name, const QString& label, bool right, int top) {
    const std::string stem = name.substr(name.rfind("text", 0) == 0 ? 4 : 3);
    QLabel* l = AddLabel(frame, QString::fromStdString("lbl" + stem), label, right ? kRightLabel : kLeftLabel,
                         top, right ? kRightField - kRightLabel - 30 : kLeftField - kLeftLabel - 30);
    if (stem.ends_with("RCI") && top == 300) {
      // "Retardance Curve Index (or Manning's n)" takes two lines beside
      // the one row of the upstream and crest frames.
      l->setWordWrap(true);
      l->setGeometry(l->x(), Px(180), l->width(), Px(500));
    }
    QLineEdit* box = AddText(frame, name, right ? kRightField : kLeftField, top, 1335);
    // The slope and the retardance index are captioned alike in the
    // embankment's frames: a message names the frame's part too.
    if (label == "Slope (H/V)" || label == "Retardance Curve Index") {
      const QString part = frame->objectName() == "frameUpstream" ? "Upstream"
                           : frame->objectName() == "frameCrest" ? "Dam Crest"
                                                                 : "Downstream";
      box->setProperty("fieldPart", part);
    }
  };
  QGroupBox* up = Frame(this, "Upstream Embankment", "frameUpstream", 120, 700);
  field(up, "txtUpSlope", "Slope (H/V)", false, 300);
  field(up, "txtUpRCI", "Retardance Curve Index", true, 300);

  QGroupBox* crest = Frame(this, "Dam Crest", "frameCrest", 1060, 700);
  field(crest, "txtCrestWidth", "Dam Crest Width (ft)", false, 300);
  field(crest, "txtCrestRCI", "Retardance Curve Index", true, 300);
  field(crest, "txtCoeff", "Embankment Discharge Coefficient", true, 300);

  QGroupBox* down = Frame(this, "Downstream Dam Face", "frameDownstream", 2060, 1455);
  field(down, "txtDownSlope", "Slope (H/V)", false, 240);
  field(down, "txtDownRCI", "Retardance Curve Index", true, 240);
  field(down, "txtRiprapT", "Riprap Thickness (ft)", true, 240);
  field(down, "txtDownPI", "Plasticity Index", false, 600);
  field(down, "txtRiprapD50", "Riprap D50 (ft)", false, 600);
  field(down, "txtDownDiameter", "Particle Diameter (in)", true, 600);
  field(down, "txtRiprapP", "Riprap Porosity", true, 600);
  field(down, "txtCSS", "Critical Shear Stress (lb/ft^2)", true, 600);
  field(down, "txtDownVCF", "Vegetal Cover Factor", false, 960);
  field(down, "txtRiprapU", "Riprap Uniformity", false, 960);
  field(down, "txtDownCode", "Maintenance Code", true, 960);
  field(down, "txtRiprapAoR", "Riprap Angle of Repose (degrees)", true, 960);

  QGroupBox* conduit = Frame(this, "Internal Erosion Conduit", "frameConduit", 3360, 1000);
  field(conduit, "textConduitWidth", "Width (ft)", false, 240);
  field(conduit, "textConduitHeight", "Height (ft)", false, 600);
  field(conduit, "textConduitBaseElevation", "Invert Elevation of Conduit (ft)", true, 240);
  field(conduit, "textConduitProfileStation", "Station of Conduit (ft)", true, 600);

  QGroupBox* profile = Frame(this, "Dam Crest Profile", "frameProfile", 4520, 1560);
  grdTable = AddGrid(profile, "grdTable", DamSurfaceEnter, 240, 300, 7315, 1200);
  grdTable->setColumnWidth(0, Px(1250));
  for (int c = 1; c < grdTable->Cols(); ++c) {
    grdTable->setColumnWidth(c, Px(1000));
    grdTable->SetHeader(0, c, QString::number(c));
    grdTable->item(0, c)->setTextAlignment(Qt::AlignCenter);
  }
  for (int r = 0; r < grdTable->Rows(); ++r) grdTable->setRowHeight(r, Px(300));

  AddGridMenus(grdTable, GridTable::DamSurface, "E&xit",
               {"Copy", "Cut", "Delete", "Paste", "Select All", "Insert Column", "Insert Cell",
                "Delete Column", "Delete Cell"});
  // A screen created after a deck was read shows what the slope's change
  // would have shown.
  if (auto extras = RiprapExtrasForSlope(inputs())) riprapExtrasShown_ = *extras;
  Layout();
}

void DamSurfaceScreen::Layout() {
  const ScreenLayout l = DamSurfaceLayout(inputs(), riprapExtrasShown_);
  ApplyLayout(l);
  riprapExtrasShown_ = l.Shown(kRiprapExtras[0]);
}

void DamSurfaceScreen::OnActivated() { Layout(); }

void DamSurfaceScreen::StoreChanged(const std::string& name) {
  // The slope typed, or set with everything else (a deck read).
  if (name != Full("txtDownSlope") && name != "*" && name != Form() + ".*") return;
  if (auto extras = RiprapExtrasForSlope(inputs())) {
    riprapExtrasShown_ = *extras;
    ScreenLayout l;
    for (const char* f : kRiprapExtras) l.visible[f] = *extras;
    ApplyLayout(l);
  }
}

void DamSurfaceScreen::Plot() {
  // The graph window draws the grid's profile (and the conduit); this screen
  // stays on view.
  RunCommand("plot.damCrestProfile", this, "The crest profile graph");
}

}  // namespace quelda
