// Shared set-up of the shell's tests: the QApplication, the installation
// directory (the build's bin folder, which holds the catalogues and help),
// an empty recent list, and message boxes answered from a script.
#pragma once

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <deque>
#include <gtest/gtest.h>

#include "app/messages.h"
#include "common/gui/installation.h"
#include "common/gui/settings_store.h"
#include "common/gui/tests/qt_app.h"

namespace quelda::test {

class AppFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    App();
    startDir_ = QDir::currentPath();
    SetInstallationDirectory(QUELDA_BIN_DIR);
    DeleteSettingSection("ProjectHistory");
    SetMessageHandler([this](QWidget*, const Message& m) {
      messages.push_back(m);
      if (!answers.empty()) {
        const auto a = answers.front();
        answers.pop_front();
        return a;
      }
      return QMessageBox::Ok;
    });
    ASSERT_TRUE(tmp.isValid());
  }
  void TearDown() override {
    SetMessageHandler(nullptr);
    SetInstallationDirectory(QString());
    DeleteSettingSection("ProjectHistory");
    QDir::setCurrent(startDir_);
    // Marker files are read-only; make them removable for the clean-up.
    MakeWritable(tmp.path());
  }

  static void MakeWritable(const QString& dir) {
    QDir d(dir);
    for (const QFileInfo& fi : d.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden)) {
      if (fi.isDir())
        MakeWritable(fi.absoluteFilePath());
      else
        QFile::setPermissions(fi.absoluteFilePath(), QFile::ReadOwner | QFile::WriteOwner);
    }
  }

  // A project directory made by hand: the marker file with the given text.
  QString MakeProject(const QString& name,
                      const QByteArray& owner = "This is the flag file of a valid Vosk project "
                                                "directory, the owner is\r\nMarlo\r\n") {
    const QString dir = tmp.path() + "/" + name;
    QDir().mkpath(dir);
    QFile f(dir + "/owner");
    f.open(QIODevice::WriteOnly);
    f.write(owner);
    f.close();
    QFile idx(dir + "/SUMMARY.IDE");
    idx.open(QIODevice::WriteOnly);
    idx.write("0\r\n0\r\n");
    idx.close();
    return dir;
  }

  QString LastText() const { return messages.empty() ? QString() : messages.back().text; }
  QString LastTitle() const { return messages.empty() ? QString() : messages.back().title; }

  QTemporaryDir tmp;
  std::vector<Message> messages;
  std::deque<QMessageBox::StandardButton> answers;

 private:
  QString startDir_;
};

// The application fixture with the file dialogs scripted: each request is
// kept, and answered by the next scripted list of paths (empty = Cancel).
class FileChooserFixture : public AppFixture {
 protected:
  void SetUp() override {
    AppFixture::SetUp();
    SetFileChooser([this](QWidget*, const FileRequest& r) {
      requests.push_back(r);
      if (choices.empty()) return QStringList{};
      QStringList c = choices.front();
      choices.pop_front();
      return c;
    });
  }
  void TearDown() override {
    SetFileChooser(nullptr);
    AppFixture::TearDown();
  }

  std::deque<QStringList> choices;
  std::vector<FileRequest> requests;
};

}  // namespace quelda::test
