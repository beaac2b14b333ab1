// Screen 8: Tailwater Rating Table.
#include <QGroupBox>
#include <QKeyEvent>
#include <QPushButton>

#include "common/gui/shell.h"
#include "common/gui/twips.h"
#include "screens/input_screens.h"

namespace quelda {

// Builds the Tailwater Rating Table screen, a numbered grid inside a group box, and adds its plot
// command and an Escape shortcut. The grid is a child of the frame, so its position counts from
// the frame's corner.
TailwaterRatingScreen::TailwaterRatingScreen(ScreenSet& screens) : InputScreen(screens, 8, true) {
  auto* frame = new QGroupBox("Rating Table", this);
  frame->setObjectName("Frame1");
  frame->setGeometry(Px(1680), Px(240), Px(4900), Px(4880));
  grdTable = AddGrid(frame, "grdTable", TailwaterEnter, 320, 360, 4290, 4300);
  grdTable->setColumnWidth(0, Px(500));
  for (int c = 1; c < grdTable->Cols(); ++c) grdTable->setColumnWidth(c, Px(1750));
  for (int r = 0; r < grdTable->Rows(); ++r) grdTable->setRowHeight(r, Px(280));
  for (int r = 1; r < grdTable->Rows(); ++r) {
    grdTable->SetHeader(r, 0, QString::number(r));
    grdTable->item(r, 0)->setTextAlignment(Qt::AlignCenter);
  }
  AddGridMenus(grdTable, GridTable::Tailwater, "E&xit",
               {"&Copy", "Cut", "&Delete", "&Paste", "Select &All", "Insert Row", "Insert Cell",
                "Delete Row", "DeleteCell"});
}

// The result is ignored because the screen stays on view either way, unlike the Structure Table's
// Plot.
void TailwaterRatingScreen::Plot() {
  RunCommand("plot.tailwaterRating", this, "The tailwater rating graph");
}

// Escape acts through click(), so a disabled cmdPrev makes it do nothing; other keys go to the
// base class.
void TailwaterRatingScreen::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) {
    cmdPrev->click();
    return;
  }
  InputScreen::keyPressEvent(event);
}

}  // namespace quelda
