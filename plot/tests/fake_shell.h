// A frame of our own for the graph window tests: an MDI area, and a record
// of the forms the windows asked it to show.
#pragma once

#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QStringList>

#include "common/gui/shell.h"
#include "project/change_tracker.h"
#include "project/project.h"

namespace quelda::test {

// A frame of our own: an MDI area, and a record of what the windows asked.
class FakeShell : public Shell {
 public:
  FakeShell() : changes_(project_) {
    main_.setCentralWidget(mdi_ = new QMdiArea(&main_));
    main_.resize(900, 700);
    main_.show();
  }
  Project& project() override { return project_; }
  ChangeTracker& changes() override { return changes_; }
  QMdiArea* MdiArea() const override { return mdi_; }
  QWidget* MainWindow() override { return &main_; }
  void SetChildWindow(int, QWidget*) override {}
  QWidget* ChildWindow(int) const override { return nullptr; }
  void AddData(int) override {}
  void RemoveData(int) override {}
  void FindFormToBuildItems() override {}
  void RaiseScreen(int) override {}
  void ShowHome() override { shown << "home"; }
  void ShowMenusOf(QWidget*) override {}
  bool ShowForm(const QString& form) override {
    for (QMdiSubWindow* sub : mdi_->subWindowList())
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
    mdi_->addSubWindow(w)->show();
    return w;
  }

  QStringList shown;

 private:
  Project project_;
  ChangeTracker changes_;
  QMainWindow main_;
  QMdiArea* mdi_ = nullptr;
};

}  // namespace quelda::test
