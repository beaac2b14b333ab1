// A frame of our own for tests and benchmarks that run windows without the
// application: a main window (not shown) with an MDI area, a project (its own,
// or one the caller keeps) and its change tracker. Every other frame service
// does nothing; a test derives and overrides the ones whose calls it records.
// The project and tracker outlive the main window, so windows closing at the
// end still find their data.
#pragma once

#include <QMainWindow>
#include <QMdiArea>
#include <memory>

#include "common/gui/shell.h"
#include "project/change_tracker.h"
#include "project/project.h"

namespace quelda::test {

class TestShellBase : public Shell {
 public:
  // With no project given the shell makes and owns one.
  explicit TestShellBase(Project* project = nullptr)
      : own_(project ? nullptr : std::make_unique<Project>()),
        project_(project ? *project : *own_),
        changes_(project_) {
    main_.setCentralWidget(mdi_ = new QMdiArea(&main_));
    main_.resize(1000, 700);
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
  void ShowHome() override {}
  void ShowMenusOf(QWidget*) override {}

  QMainWindow& window() { return main_; }

 private:
  std::unique_ptr<Project> own_;
  Project& project_;
  ChangeTracker changes_;
  QMainWindow main_;
  QMdiArea* mdi_ = nullptr;
};

}  // namespace quelda::test
