// A frame of our own for the graph window tests: an MDI area, and a record
// of the forms the windows asked it to show.
#pragma once

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QStringList>

#include "common/gui/tests/test_shell.h"

namespace quelda::test {

// A frame of our own: an MDI area, and a record of what the windows asked.
class FakeShell : public TestShellBase {
 public:
  FakeShell() {
    window().resize(900, 700);
    window().show();
  }
  void ShowHome() override { shown << "home"; }
  bool ShowForm(const QString& form) override {
    for (QMdiSubWindow* sub : MdiArea()->subWindowList())
      if (sub->widget() && sub->widget()->objectName() == form) {
        shown << form;
        sub->showNormal();
        return true;
      }
    return false;
  }
  // An input screen loaded in the frame.
  QWidget* AddScreen(const QString& form) {
    auto* w = new QWidget;
    w->setObjectName(form);
    MdiArea()->addSubWindow(w)->show();
    return w;
  }

  QStringList shown;
};

}  // namespace quelda::test
