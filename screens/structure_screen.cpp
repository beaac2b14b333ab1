// Screen 4: Structure Table.
#include <QLabel>
#include <QMdiSubWindow>
#include <QRadioButton>

#include "common/gui/shell.h"
#include "common/gui/twips.h"
#include "screens/input_screens.h"
#include "screens/screen_set.h"

namespace quelda {

// Builds the Structure Table screen and gives it its own Previous and Plot actions; other
// behaviour comes from InputScreen. The constructor creates the grid before its menus, since
// AddGridMenus takes grdTable. Key handling is passed in as StructureTableEnter.
StructureTableScreen::StructureTableScreen(ScreenSet& screens) : InputScreen(screens, 4, true) {
  AddLabel(this, "Label3", "Structure Identifier:", 840, 240, 1455);
  AddText(this, "txtStructureID", 2400, 240, 3255, 285, 10);
  AddLabel(this, "Label1", "Principal Spillway Rating and Reservoir Stage-Storage", 360, 840, 5400);
  grdTable = AddGrid(this, "grdTable", StructureTableEnter, 240, 1200, 7815, 3900);
  grdTable->setColumnWidth(0, Px(500));
  for (int c = 1; c < grdTable->Cols(); ++c) grdTable->setColumnWidth(c, Px(1750));
  // Twice the 280 of a data row, leaving room for headings that wrap onto a second line.
  grdTable->setRowHeight(0, Px(560));
  for (int r = 1; r < grdTable->Rows(); ++r) {
    grdTable->setRowHeight(r, Px(280));
    grdTable->SetHeader(r, 0, QString::number(r));
    grdTable->item(r, 0)->setTextAlignment(Qt::AlignCenter);
  }
  // Headings are not set here, so item() may return null; the row loop above has just set its
  // cells.
  for (int c = 1; c < grdTable->Cols(); ++c)
    if (auto* it = grdTable->item(0, c)) it->setTextAlignment(Qt::AlignCenter);
  grdTable->setWordWrap(true);
  AddLabel(this, "Label2", "Elevation to Start Routing:", 240, 5520, 2140);
  AddText(this, "txtStartRouting", 2400, 5520, 1095);
  // Both options share the screen as parent, and Qt makes sibling radio buttons exclusive by
  // default.
  AddOption(this, "optCFS", "cfs", 3600, 5440, 900, 240);
  AddOption(this, "optFEET", "ft", 3600, 5685, 900, 240);
  AddLabel(this, "Label4", "Dam Base Elevation, ft:", 4680, 5520, 1815);
  AddText(this, "txtValleyFloor", 6480, 5520, 1215);
  AddGridMenus(grdTable, GridTable::StructureTable, "E&xit",
               {"&Copy", "Cut", "&Delete", "&Paste", "Select &All", "Insert Row", "Insert Cell",
                "Delete Row", "Delete Cell"});
}

// Hide(1) runs even if the chain move did not take place.
void StructureTableScreen::PreviousScreen() {
  InputScreen::PreviousScreen();
  // Project Information, left on view by a jump from the error table or the
  // Windows menu, goes too: one input screen is on view at a time.
  Screens().Hide(1);
}

// A command that did not run leaves the table on view.
void StructureTableScreen::Plot() {
  if (RunCommand("plot.structureTable", this, "The structure graph")) SubWindow()->hide();
}

}  // namespace quelda
