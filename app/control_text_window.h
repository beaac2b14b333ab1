// The control-text window "Marlo Control File" (frmOutput): a child window
// with one text box, loaded by the input walk and hidden again at its end,
// so it is not seen in normal use. Not registered in the Windows menus; the
// data model's unloading of all screens closes it by its name.
#pragma once

#include <QTextEdit>
#include <QWidget>

#include "common/gui/shell.h"

class QMdiArea;
class QMdiSubWindow;
class QMenu;

namespace quelda {

class ControlTextWindow : public QWidget, public MenuOwner {
  Q_OBJECT
 public:
  static constexpr const char* kFormName = "frmOutput";

  explicit ControlTextWindow(QMdiArea& area);

  QList<QMenu*> Menus() const override { return menus_; }

  QTextEdit* Text1 = nullptr;

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  QMdiArea& area_;
  QList<QMenu*> menus_;
};

// The window of `area`, loaded (hidden, empty, at the standard child size at
// the top left) when it is not.
ControlTextWindow* LoadControlTextWindow(QMdiArea& area);
// The window's sub-window when it is loaded, else null.
QMdiSubWindow* ControlTextSubWindow(QMdiArea& area);

}  // namespace quelda
