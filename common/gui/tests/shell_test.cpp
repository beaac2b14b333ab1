/*
 * Exercises two services that can be scripted in place of real dialogs: commands registered and
 * run by name, and the file chooser. Each test installs a lambda, keeps the handler it replaces
 * and puts that back as its last step. The order matters because the lambdas hold references to
 * locals of the test, so they must not stay installed after it ends.
 */
#include <gtest/gtest.h>

#include "common/gui/messages.h"
#include "common/gui/shell.h"
#include "common/gui/tests/qt_app.h"

namespace quelda {
namespace {

// Commands offered by one library and run by another through their names.
TEST(NamedCommands, RegisteredRunsWithItsArgumentsAndUnknownSaysNotAvailable) {
  test::App();
  std::vector<Message> shown;
  auto old = SetMessageHandler([&](QWidget*, const Message& m) {
    shown.push_back(m);
    return QMessageBox::Ok;
  });
  QStringList got;
  RegisterCommand("test.open", [&](QWidget*, const QStringList& args) { got = args; });
  EXPECT_TRUE(HasCommand("test.open"));
  EXPECT_TRUE(RunCommand("test.open", nullptr, "Open", {"a.QLC", "2"}));
  EXPECT_EQ(got, QStringList({"a.QLC", "2"}));
  EXPECT_TRUE(shown.empty());

  // Registering an empty function under a name makes the command count as absent, so running it
  // takes the message path.
  RegisterCommand("test.open", {});
  EXPECT_FALSE(HasCommand("test.open"));
  EXPECT_FALSE(RunCommand("test.open", nullptr, "The summary table"));
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].text, "The summary table is not available yet in this version of Quelda C.");
  SetMessageHandler(old);
}

TEST(FileChooser, ScriptedChooserAnswersAndCancelIsEmpty) {
  test::App();
  FileRequest seen;
  auto old = SetFileChooser([&](QWidget*, const FileRequest& r) {
    seen = r;
    return r.kind == FileRequest::Kind::Save ? QStringList{} : QStringList{"/p/A.QLC", "/p/B.QLC"};
  });
  FileRequest open;
  open.kind = FileRequest::Kind::OpenMany;
  open.filters = {"QLC Files (*.QLC *.qlc)", "All Files (*)"};
  EXPECT_EQ(ChooseFiles(nullptr, open), QStringList({"/p/A.QLC", "/p/B.QLC"}));
  // A single choice is the first name the chooser returns, even when the request asks for many.
  EXPECT_EQ(ChooseFile(nullptr, open), "/p/A.QLC");
  EXPECT_EQ(seen.filters.size(), 2);
  FileRequest save;
  save.kind = FileRequest::Kind::Save;
  EXPECT_TRUE(ChooseFile(nullptr, save).isEmpty());
  SetFileChooser(old);
}

}  // namespace
}  // namespace quelda
