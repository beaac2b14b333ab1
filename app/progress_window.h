// The progress window: a low child window at the bottom of the frame with
// one progress bar, shown while a deck is read or a run goes on.
#pragma once

#include <QProgressBar>
#include <QWidget>

namespace quelda {

class ProgressWindow : public QWidget {
  Q_OBJECT
 public:
  explicit ProgressWindow(QWidget* parent = nullptr);
  QProgressBar* Gauge = nullptr;
  QWidget* Picture1 = nullptr;
};

}  // namespace quelda
