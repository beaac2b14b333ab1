// Set-up of the screens' widget tests: a shell like the frame's (an MDI
// area in a main window, a home screen, the menu swap and the window hooks
// of the data model), the screens' factories and commands, and message boxes
// answered and recorded.
#pragma once

#include <QApplication>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

#include "common/gui/messages.h"
#include "common/gui/shell.h"
#include "common/gui/tests/qt_app.h"
#include "project/change_tracker.h"
#include "project/project.h"
#include "screens/input_screens.h"
#include "screens/screen_set.h"

namespace quelda::test {

// Stands in for the application's main frame. The constructor builds the window, installs the
// project's unload and hide hooks and only then makes itself the current shell; the destructor
// undoes this, so TestShells may nest as long as they are destroyed in reverse order. Calls that
// need screens beyond the MDI area are empty.
class TestShell : public Shell {
 public:
  TestShell() : changes_(project_) {
    InitScreenList(project_);
    window_ = std::make_unique<QMainWindow>();
    mdi_ = new QMdiArea(window_.get());
    window_->setCentralWidget(mdi_);
    window_->resize(900, 700);
    QObject::connect(mdi_, &QMdiArea::subWindowActivated, mdi_, [this](QMdiSubWindow* sub) {
      // Qt also sends null when the main window merely loses activation; currentSubWindow() then
      // still names the window in front, so its menus stay on the bar.
      if (!sub) sub = mdi_->currentSubWindow();
      // A hidden sub window counts as none, which empties the menu bar.
      if (sub && sub->isHidden()) sub = nullptr;
      QWidget* child = sub ? sub->widget() : nullptr;
      // Activated runs before ShowMenusOf asks for the menus, so changes it makes to them are
      // already in place.
      if (auto* owner = dynamic_cast<MenuOwner*>(child)) owner->Activated();
      ShowMenusOf(child);
    });
    home_ = new QWidget;
    home_->setObjectName("frmQuelda");
    homeSub_ = mdi_->addSubWindow(home_);
    // Finds a sub window by the object name of its inner widget. The project hooks below rely on
    // it and do nothing for a name that is not open.
    auto named = [this](const std::string& form) -> QMdiSubWindow* {
      for (QMdiSubWindow* sub : mdi_->subWindowList())
        if (sub->widget() && sub->widget()->objectName() == QString::fromStdString(form)) return sub;
      return nullptr;
    };
    project_.windows.unload = [named](const std::string& form) {
      if (QMdiSubWindow* sub = named(form)) sub->close();
    };
    project_.windows.hide = [named](const std::string& form) {
      if (QMdiSubWindow* sub = named(form)) sub->hide();
    };
    previous_ = SetShell(this);
  }
  ~TestShell() override {
    SetShell(previous_);
    // Destroying the window closes the sub windows, which could still emit subWindowActivated;
    // disconnecting first keeps the lambda from running on half-destroyed widgets.
    QObject::disconnect(mdi_, nullptr, nullptr, nullptr);
    window_.reset();
  }

  Project& project() override { return project_; }
  ChangeTracker& changes() override { return changes_; }
  QMdiArea* MdiArea() const override { return mdi_; }
  QWidget* MainWindow() override { return window_.get(); }
  void SetChildWindow(int, QWidget*) override {}
  QWidget* ChildWindow(int) const override { return nullptr; }
  void AddData(int) override {}
  void RemoveData(int) override {}
  void FindFormToBuildItems() override {}
  void RaiseScreen(int) override {}
  void ShowHome() override {
    homeSub_->show();
    mdi_->setActiveSubWindow(homeSub_);
    ++homeShown;
  }
  void ShowMenusOf(QWidget* child) override {
    // QMenuBar does not own menus passed to addMenu, so clearing removes them from the bar without
    // deleting them.
    window_->menuBar()->clear();
    if (auto* owner = dynamic_cast<MenuOwner*>(child))
      for (QMenu* m : owner->Menus()) window_->menuBar()->addMenu(m);
  }

  QMainWindow& window() { return *window_; }
  QMdiSubWindow* homeSub() { return homeSub_; }
  int homeShown = 0;

 private:
  Project project_;
  // Built from project_, so it must stay declared after it.
  ChangeTracker changes_;
  std::unique_ptr<QMainWindow> window_;
  QMdiArea* mdi_ = nullptr;
  QWidget* home_ = nullptr;
  QMdiSubWindow* homeSub_ = nullptr;
  Shell* previous_ = nullptr;
};

class ScreenFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    App();
    RegisterScreenCommands();
    shell = std::make_unique<TestShell>();
    // Each box is recorded and answered with Ok, so no test waits for a user.
    SetMessageHandler([this](QWidget*, const Message& m) {
      messages.push_back(m);
      return QMessageBox::Ok;
    });
    shell->window().show();
    QApplication::setActiveWindow(&shell->window());
    // A failed ASSERT here makes gtest skip the test body, but TearDown still runs.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&shell->window(), 10000));
  }
  void TearDown() override {
    // The handler captures this fixture and must not outlive it.
    SetMessageHandler(nullptr);
    shell.reset();
    // Windows closed with WA_DeleteOnClose go now, not in the next test.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }

  Project& project() { return shell->project(); }
  InputStore& inputs() { return shell->project().inputs; }
  ScreenSet& screens() { return ScreenSet::Of(*shell); }

  template <class S = InputScreen>
  S* Show(int n) {
    EXPECT_TRUE(screens().Show(n));
    return dynamic_cast<S*>(screens().Screen(n, false));
  }
  // The screen n, when it exists and is on view.
  bool OnView(int n) {
    InputScreen* s = screens().Screen(n, false);
    return s && !s->SubWindow()->isHidden();
  }
  template <class W = QWidget>
  W* Child(InputScreen* s, const char* name) {
    // The EXPECT does not stop the test: a missing child is reported and null is returned.
    W* w = s->findChild<W*>(name);
    EXPECT_NE(w, nullptr) << name;
    return w;
  }
  QString LastText() const { return messages.empty() ? QString() : messages.back().text; }

  std::unique_ptr<TestShell> shell;
  std::vector<Message> messages;
};

}  // namespace quelda::test
