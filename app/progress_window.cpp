/*
 * Builds the progress window: a grey panel holding a bar without text and a Cancel button that
 * starts hidden.
 */
#include "app/progress_window.h"

#include "app/layout.h"

namespace quelda {

ProgressWindow::ProgressWindow(QWidget* parent) : QWidget(parent) {
  setObjectName("frmProgress");
  setWindowTitle("Quelda C: Tarvelon Basin Study Modules");
  // A plain child widget does not paint its palette's background unless this is on.
  setAutoFillBackground(true);
  QPalette pal = palette();
  pal.setColor(QPalette::Window, QColor(0xE0, 0xE0, 0xE0));
  setPalette(pal);
  Picture1 = new QWidget(this);
  Picture1->setGeometry(0, 0, Px(10215), Px(855));
  Gauge = new QProgressBar(Picture1);
  Gauge->setObjectName("Gauge");
  Gauge->setGeometry(Px(120), Px(120), Px(9855), Px(495));
  Gauge->setTextVisible(false);
  cmdCancel = new QPushButton("Cancel", Picture1);
  cmdCancel->setObjectName("cmdCancel");
  cmdCancel->setGeometry(Px(120), Px(120), Px(1335), Px(495));
  // The button shares the bar's left corner, so it would cover part of it if shown.
  cmdCancel->hide();
}

}  // namespace quelda
