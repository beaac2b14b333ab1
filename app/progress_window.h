// The progress window: a low child window at the bottom of the frame with
// one progress bar, shown while a deck is read or a run goes on. During a
// run it also shows its Cancel button (Esc presses it).
#pragma once

#include <QProgressBar>
#include <QPushButton>
#include <QWidget>

namespace quelda {

class ProgressWindow : public QWidget {
  Q_OBJECT
 public:
  explicit ProgressWindow(QWidget* parent = nullptr);
  QProgressBar* Gauge = nullptr;
  QWidget* Picture1 = nullptr;
  // Hidden unless a run shows it; its click is the run's cancel.
  QPushButton* cmdCancel = nullptr;
};

}  // namespace quelda
