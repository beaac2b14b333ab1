// Shared set-up of the viewer window's tests: a small frame (a main window
// with an MDI area) that serves as the shell, a project with runs listed,
// scripted message answers, file paths and dialog answers, and a settings
// store and folder of the test's own.
#pragma once

#include <QDir>
#include <QMainWindow>
#include <QMdiArea>
#include <QPointer>
#include <QTextCursor>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <deque>
#include <gtest/gtest.h>
#include <map>
#include <vector>

#include "common/gui/messages.h"
#include "common/gui/settings_store.h"
#include "common/gui/shell.h"
#include "common/gui/tests/qt_app.h"
#include "common/gui/tests/test_shell.h"
#include "project/change_tracker.h"
#include "project/project.h"
#include "viewer/editor_settings.h"
#include "viewer/viewer_commands.h"
#include "viewer/viewer_dialogs.h"
#include "viewer/viewer_window.h"

namespace quelda::test {

// A frame that keeps its window registry and records rebuilds and raises.
class TestShell : public TestShellBase {
 public:
  // One run is listed from the start because the viewer reads no file while the run count is 0.
  TestShell() {
    project().childWidth = 8450;
    project().childHeight = 7200;
    project().summaryRunCount = 1;
  }
  void SetChildWindow(int n, QWidget* w) override { windows_[n] = w; }
  // Gives null both for a number that was not registered and for a window that has since been
  // destroyed.
  QWidget* ChildWindow(int n) const override {
    auto it = windows_.find(n);
    return it == windows_.end() ? nullptr : it->second.data();
  }
  // -1 marks a window as open and 0 as closed; the tests compare with these values.
  void AddData(int n) override { project().childWindowOpen[n] = -1; }
  void RemoveData(int n) override { project().childWindowOpen[n] = 0; }
  void FindFormToBuildItems() override { ++rebuilds; }
  void RaiseScreen(int n) override { raised.push_back(n); }

  int rebuilds = 0;
  std::vector<int> raised;

 private:
  // QPointer does not own the window and turns null when the window is destroyed, so no dangling
  // pointer is handed out.
  std::map<int, QPointer<QWidget>> windows_;
};

class ViewerFixture : public ::testing::Test {
 protected:
  // The order matters: the application must exist before any widget, and the scripted handlers and
  // the shell must be in place before ShowViewer runs.
  void SetUp() override {
    App();
    ASSERT_TRUE(tmp.isValid());
    startDir_ = QDir::currentPath();
    // Cleared here and again in TearDown, so saved colours or fonts do not pass from one test to
    // another.
    DeleteSettingSection(kEditorSection);
    SetMessageHandler([this](QWidget*, const Message& m) {
      messages.push_back(m);
      // With no answer queued a message is answered OK, so a test has to queue only the answers it
      // depends on.
      if (answers.empty()) return QMessageBox::Ok;
      const auto a = answers.front();
      answers.pop_front();
      return a;
    });
    SetFileChooser([this](QWidget*, const FileRequest& r) {
      requests.push_back(r);
      // A cancelled dialog is an empty list, which results from an empty queue as well as from a
      // queued empty path.
      if (paths.empty()) return QStringList{};
      const QString p = paths.front();
      paths.pop_front();
      return p.isEmpty() ? QStringList{} : QStringList{p};
    });
    shell = std::make_unique<TestShell>();
    SetShell(shell.get());
    shell->project().projectFolder = tmp.path().toStdString();
    shell->window().show();
    viewer = ShowViewer(*shell);
  }
  // The viewer closes while the shell is still set, since closing unregisters it there. The shell
  // pointer is cleared before the shell is destroyed, and the handlers are removed because they
  // capture this fixture.
  void TearDown() override {
    SetViewerDialogs({});
    if (viewer) viewer->close();
    SetShell(nullptr);
    shell.reset();
    SetMessageHandler(nullptr);
    SetFileChooser(nullptr);
    DeleteSettingSection(kEditorSection);
    QDir::setCurrent(startDir_);
  }

  QString Path(const QString& name) const { return tmp.path() + "/" + name; }
  // The file is opened without text mode, so CR LF in the bytes reaches the disk unchanged.
  QString Write(const QString& name, const QByteArray& bytes) const {
    QFile f(Path(name));
    f.open(QIODevice::WriteOnly);
    f.write(bytes);
    f.close();
    return Path(name);
  }
  // A file that cannot be opened also reads as empty, so a test that expects an empty file must
  // check separately that it exists.
  static QByteArray Read(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return f.readAll();
  }
  // Selects characters [from, to) of the active tab's box.
  void Select(int from, int to) {
    QTextCursor c(viewer->ActiveBox()->document());
    c.setPosition(from);
    // The first position sets the anchor and this one moves only the cursor end. Equal positions
    // therefore clear the selection.
    c.setPosition(to, QTextCursor::KeepAnchor);
    viewer->ActiveBox()->setTextCursor(c);
  }

  QTemporaryDir tmp;
  std::unique_ptr<TestShell> shell;
  // Turns null when the window is deleted, which the tests use to wait for the end of a close.
  QPointer<ViewerWindow> viewer;
  std::vector<Message> messages;
  std::deque<QMessageBox::StandardButton> answers;
  std::vector<FileRequest> requests;
  std::deque<QString> paths;

 private:
  QString startDir_;
};

}  // namespace quelda::test
