// Shared set-up of the summary window tests: a copy of the example project
// in a folder of the test's own, the data model loaded, the summary order
// setting stored, messages recorded and answered from a script, file
// choices recorded and answered with one path (or a cancel).
#pragma once

#include <QMessageBox>
#include <QString>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "common/gui/messages.h"
#include "common/gui/tests/qt_app.h"
#include "project/project.h"
#include "project/run_index.h"
#include "tests/support/test_files.h"

namespace quelda::test {

class SummaryProjectTest : public ::testing::Test {
 protected:
  explicit SummaryProjectTest(const std::string& folderPrefix) : dir_(folderPrefix) {}

  // Loads the example project with the summary order `order` stored.
  void SetUpProject(const std::string& order) {
    App();
    namespace fs = std::filesystem;
    fs::copy(fs::path(QUELDA_TEST_DATA) / "summaries" / "project", dir_.path / "Example",
             fs::copy_options::recursive);
    folder_ = (dir_.path / "Example").string();
    InitializeDataModel(project_, QUELDA_BIN_DIR);
    project_.projectFolder = folder_;
    StoreSummaryOrderSetting(order);
    SetMessageHandler([this](QWidget*, const Message& m) {
      messages_.push_back(m);
      if (answers_.empty()) return QMessageBox::Ok;
      const auto a = answers_.front();
      answers_.erase(answers_.begin());
      return a;
    });
    SetFileChooser([this](QWidget*, const FileRequest& rq) {
      requests_.push_back(rq);
      return chosen_.isEmpty() ? QStringList() : QStringList{chosen_};
    });
  }
  void ClearHandlers() {
    SetMessageHandler(nullptr);
    SetFileChooser(nullptr);
  }

  testsupport::TempDir dir_;
  std::string folder_;
  Project project_;
  std::vector<Message> messages_;
  std::vector<QMessageBox::StandardButton> answers_;
  std::vector<FileRequest> requests_;
  QString chosen_;
};

}  // namespace quelda::test
