// The File menu of the home screen, offscreen, with file dialogs and message
// boxes answered from a script: Save As and its two ways, the name rules,
// Open File's checks, New File's defaults, the offers to save first, Exit,
// Import File, and that a cancelled, refused or failed command loses nothing.
#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <algorithm>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <set>

#include "app/control_text_window.h"
#include "app/file_commands.h"
#include "app/frame.h"
#include "app/home_screen.h"
#include "app/tests/app_fixture.h"
#include "project/deck.h"
#include "tests/support/small_fs.h"
#include "tests/support/test_files.h"

namespace quelda {
namespace {

using testsupport::readFile;
using testsupport::readLines;

const char* kProjectId = "frmProjectInformation.txtWatershedID";

QString Data(const QString& rel) { return QString(QUELDA_TEST_DATA) + "/" + rel; }

class FileCommands : public test::FileChooserFixture {
 protected:

  // A frame with the project `name` open.
  void Open(Frame& f, const QString& name) {
    ASSERT_EQ(f.Load({"QueldaC"}), Frame::StartResult::Running);
    dir = MakeProject(name);
    ASSERT_TRUE(f.OpenProjectOk(dir));
    messages.clear();
  }
  QString Copy(const QString& fixture, const QString& name) {
    const QString to = dir + "/" + name;
    EXPECT_TRUE(QFile::copy(Data(fixture), to));
    QFile::setPermissions(to, QFile::ReadOwner | QFile::WriteOwner);
    return to;
  }
  // A frame with project "A" open and the fixture deck FULL.QLC opened in
  // it; returns the deck's path.
  QString OpenFullDeck(Frame& f) {
    Open(f, "A");
    const QString deck = Copy("project/full.QLC", "FULL.QLC");
    Choose(deck);
    OpenFile(f, f.Home());
    return deck;
  }
  void Choose(const QString& path) { choices.push_back(QStringList{path}); }
  void Cancel() { choices.push_back(QStringList{}); }
  std::string Id(Frame& f) { return f.project().inputs.Text(kProjectId); }

  QString dir;
};

TEST(FileCommandRules, SaveAsWayAndNames) {
  EXPECT_EQ(SaveAsWayOf(0, 0), SaveAsWay::AskNewName);
  EXPECT_EQ(SaveAsWayOf(-1, 0), SaveAsWay::AskNewName);
  EXPECT_EQ(SaveAsWayOf(-1, -1), SaveAsWay::AskNewName);
  EXPECT_EQ(SaveAsWayOf(0, -1), SaveAsWay::CurrentName);
  EXPECT_TRUE(DeckNameAllowed("/p/my_dams/A.QLC"));
  EXPECT_FALSE(DeckNameAllowed("/p/dams/A_B.QLC"));
  EXPECT_FALSE(DeckNameAllowed("/p/my_dams/_.QLC"));
}

TEST_F(FileCommands, SaveAsTableOfWaysAndTheFlagsAfter) {
  struct Case {
    std::int16_t newFileActive, inputFileNamed;
    bool asksNewName;
  };
  for (const Case c : {Case{0, 0, true}, Case{-1, 0, true}, Case{-1, -1, true}, Case{0, -1, false}}) {
    Frame f;
    Open(f, QString("P%1%2").arg(-c.newFileActive).arg(-c.inputFileNamed));
    const QString current = dir + "/CUR.QLC";
    f.project().currentInputFile = current.toStdString();
    f.newFileActive = c.newFileActive;
    f.inputFileNamed = c.inputFileNamed;
    requests.clear();
    Choose(dir + "/NEW.QLC");
    EXPECT_EQ(f.mnuSaveAs_Click(f.Home()), SaveAsResult::Saved);
    ASSERT_EQ(requests.size(), 1u);
    const FileRequest& r = requests[0];
    EXPECT_EQ(r.title, QString("Save File"));
    EXPECT_EQ(r.kind, FileRequest::Kind::Save);
    EXPECT_FALSE(r.confirmOverwrite);
    EXPECT_EQ(r.filters, DeckFilters());
    EXPECT_EQ(r.selectedFilter, QString("QLC Files (*.QLC *.qlc)"));
    // The bare name: with its folder the dialog would not start in `dir`.
    EXPECT_EQ(r.fileName, c.asksNewName ? QString("Quelda.QLC") : QString("CUR.QLC"));
    EXPECT_EQ(r.directory, dir);
    // A completed Save As.
    EXPECT_EQ(f.newFileActive, 0);
    EXPECT_EQ(f.inputFileNamed, -1);
    EXPECT_EQ(f.project().dataChanged, 0);
    EXPECT_EQ(f.project().currentInputFile, (dir + "/NEW.QLC").toStdString());
    EXPECT_EQ(f.Home()->Caption(), "Quelda C [ " + dir + "/NEW.QLC ]");
    EXPECT_TRUE(QFileInfo(dir + "/NEW.QLC").isFile());
    EXPECT_TRUE(f.HomeSubWindow()->isVisibleTo(&f));
    EXPECT_TRUE(messages.empty()) << LastText().toStdString();
  }
}

TEST_F(FileCommands, SaveAsWritesEvenWhenNothingWasEdited) {
  Frame f;
  Open(f, "A");
  ASSERT_EQ(f.project().dataChanged, 0);
  f.project().inputs.SetText(kProjectId, "Written");
  f.project().dataChanged = 0;
  Choose(dir + "/A.QLC");
  ASSERT_EQ(SaveAs(f, f.Home()), SaveAsResult::Saved);
  ASSERT_TRUE(QFileInfo(dir + "/A.QLC").isFile());
  EXPECT_EQ(readLines((dir + "/A.QLC").toStdString()).front(), "QUELDA    10/06/2022Written");
}

TEST_F(FileCommands, UnderscoreInTheNameAskedAgainInAFolderAccepted) {
  Frame f;
  Open(f, "my_dams");
  Choose(dir + "/A_B.QLC");
  Choose(dir + "/AB.QLC");
  EXPECT_EQ(SaveAs(f, f.Home()), SaveAsResult::Saved);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].text, QString("Filenames cannot contain an underscore, _ , please enter a different filename."));
  EXPECT_EQ(messages[0].title, QString("Save As..."));
  EXPECT_EQ(messages[0].icon, MsgIcon::Critical);
  EXPECT_EQ(requests.size(), 2u);
  EXPECT_FALSE(QFileInfo::exists(dir + "/A_B.QLC"));
  EXPECT_TRUE(QFileInfo(dir + "/AB.QLC").isFile());
  // Asked again, then cancelled: the current deck is the one it was.
  messages.clear();
  f.newFileActive = -1;
  Choose(dir + "/C_D.QLC");
  Cancel();
  EXPECT_EQ(SaveAs(f, f.Home()), SaveAsResult::Cancelled);
  EXPECT_EQ(f.project().currentInputFile, (dir + "/AB.QLC").toStdString());
  EXPECT_EQ(f.newFileActive, -1);
}

// A name its own job file would overwrite or remove (any case) is refused
// as "_" is: the same dialog comes again, nothing is written; the save-first
// dialog refuses it too. A deck stored under such a name opens.
TEST_F(FileCommands, ADeckNamedLikeItsOwnJobFileIsAskedAgain) {
  Frame f;
  Open(f, "A");
  // The example analyses spillway 1: job 1 would overwrite X.AS1; job files
  // 2 and 3 would be removed, the deck with them.
  const QString deck = dir + "/EXAMPLE.QLC";
  ASSERT_TRUE(QFile::copy(QUELDA_SOURCE_DIR "/examples/Example/EXAMPLE.QLC", deck));
  QFile::setPermissions(deck, QFile::ReadOwner | QFile::WriteOwner);
  Choose(deck);
  OpenFile(f, f.Home());
  ASSERT_EQ(f.project().currentInputFile, deck.toStdString());
  Project& p = f.project();
  const auto files = [&] { return QDir(dir).entryList(QDir::Files, QDir::Name); };
  const QStringList before = files();
  int k = 0;
  for (const QString name : {"X.AS2", "X.AS1", "x.as3", "X.As2"}) {
    SCOPED_TRACE(name.toStdString());
    const QString good = dir + QStringLiteral("/GOOD%1.QLC").arg(++k);
    messages.clear();
    requests.clear();
    f.newFileActive = -1;
    Choose(dir + "/" + name);
    Choose(good);
    EXPECT_EQ(SaveAs(f, f.Home()), SaveAsResult::Saved);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, QString::fromStdString(DeckSaveClash((dir + "/" + name).toStdString(), &p)));
    EXPECT_EQ(messages[0].title, QString("Save As..."));
    EXPECT_EQ(messages[0].icon, MsgIcon::Critical);
    EXPECT_EQ(requests.size(), 2u);
    EXPECT_EQ(p.currentInputFile, good.toStdString());
    QStringList saved = before;
    for (int g = 1; g <= k; ++g)
      saved << QStringLiteral("GOOD%1.AS1").arg(g) << QStringLiteral("GOOD%1.OUT").arg(g)
            << QStringLiteral("GOOD%1.QLC").arg(g);
    saved.sort();
    EXPECT_EQ(files(), saved);
  }
  // The save-first dialog of Open File: refused, then cancelled; nothing
  // written, the edit kept.
  p.inputs.SetText(kProjectId, "Edited");
  messages.clear();
  answers = {QMessageBox::Yes};
  const QStringList now = files();
  Choose(dir + "/Y.AS1");
  Cancel();
  OpenFile(f, f.Home());
  ASSERT_EQ(messages.size(), 2u);
  EXPECT_EQ(messages[1].text, QString::fromStdString(DeckSaveClash((dir + "/Y.AS1").toStdString(), &p)));
  EXPECT_EQ(files(), now);
  EXPECT_EQ(Id(f), "Edited");

  // A deck stored as STORED.AS2 opens (its save under that name would be
  // refused, Save As elsewhere works).
  const QString stored = dir + "/STORED.AS2";
  ASSERT_TRUE(QFile::copy(deck, stored));
  p.dataChanged = 0;
  messages.clear();
  Choose(stored);
  OpenFile(f, f.Home());
  for (const auto& m : messages) EXPECT_NE(m.title, QString("Error Message")) << m.text.toStdString();
  EXPECT_EQ(p.currentInputFile, stored.toStdString());
  EXPECT_EQ(readFile(stored.toStdString()), readFile(deck.toStdString()));
}

TEST_F(FileCommands, ReplaceNoWritesNothing) {
  Frame f;
  Open(f, "A");
  const QString deck = Copy("project/full.QLC", "FULL.QLC");
  const std::string before = readFile(deck.toStdString());
  f.project().currentInputFile = (dir + "/OTHER.QLC").toStdString();
  f.project().dataChanged = -1;
  Choose(deck);
  answers = {QMessageBox::No};
  EXPECT_EQ(SaveAs(f, f.Home()), SaveAsResult::Cancelled);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].text, QString("The file FULL.QLC already exists. Do you want to replace it?"));
  EXPECT_EQ(messages[0].title, QString("Save As..."));
  EXPECT_EQ(readFile(deck.toStdString()), before);
  EXPECT_EQ(f.project().currentInputFile, (dir + "/OTHER.QLC").toStdString());
  EXPECT_EQ(f.project().dataChanged, -1);
  // Yes replaces it.
  Choose(deck);
  answers = {QMessageBox::Yes};
  EXPECT_EQ(SaveAs(f, f.Home()), SaveAsResult::Saved);
  EXPECT_NE(readFile(deck.toStdString()), before);
}

TEST_F(FileCommands, FailedSaveAsShowsWhyAndChangesNothing) {
  Frame f;
  Open(f, "A");
  Project& p = f.project();
  p.currentInputFile = (dir + "/OLD.QLC").toStdString();
  f.Home()->SetCaption("Quelda C ( OLD.QLC )");
  f.newFileActive = 0;
  f.inputFileNamed = -1;
  p.dataChanged = -1;
  auto unchanged = [&](const char* what) {
    EXPECT_EQ(p.currentInputFile, (dir + "/OLD.QLC").toStdString()) << what;
    EXPECT_EQ(f.Home()->Caption(), QString("Quelda C ( OLD.QLC )")) << what;
    EXPECT_EQ(f.newFileActive, 0) << what;
    EXPECT_EQ(f.inputFileNamed, -1) << what;
    EXPECT_EQ(p.dataChanged, -1) << what;
  };
  // The deck cannot be written (its folder does not exist).
  Choose(dir + "/missing/NEW.QLC");
  EXPECT_EQ(SaveAs(f, f.Home()), SaveAsResult::Failed);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].text, "Unable to generate spillway analysis input file: " + dir + "/missing/NEW.QLC: No such file or directory");
  EXPECT_EQ(messages[0].title, QString("File Error"));
  unchanged("write");
  // The deck cannot be built from the input.
  messages.clear();
  p.auxSpillwayCount = 5;
  Choose(dir + "/NEW.QLC");
  EXPECT_EQ(SaveAs(f, f.Home()), SaveAsResult::Failed);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].text, QString("Unable to generate file, check input forms"));
  EXPECT_EQ(messages[0].title, QString("Quelda C"));
  EXPECT_EQ(messages[0].icon, MsgIcon::None);
  EXPECT_FALSE(QFileInfo::exists(dir + "/NEW.QLC"));
  unchanged("build");
}

TEST_F(FileCommands, OpenFileChecksTheChosenFile) {
  Frame f;
  Open(f, "A");
  const QString outside = tmp.path() + "/OUT.QLC";
  ASSERT_TRUE(QFile::copy(Data("project/full.QLC"), outside));
  QDir().mkpath(dir + "/sub");
  ASSERT_TRUE(QFile::copy(Data("project/full.QLC"), dir + "/sub/SUB.QLC"));
  struct Case {
    QString path;
    QString text, title;
  };
  const QString importFirst = "First, you must import the file into the current Vosk project directory.";
  for (const Case& c : {Case{outside, importFirst, "Warning"}, Case{dir + "/sub/SUB.QLC", importFirst, "Warning"},
                        Case{tmp.path() + "/a/A.QLC", importFirst, "Warning"},
                        Case{dir + "/MISSING.QLC", "Invalid Filename", "Error Message"},
                        Case{dir + "/sub", "Invalid Filename", "Error Message"}}) {
    messages.clear();
    Choose(c.path);
    OpenFile(f, f.Home());
    ASSERT_EQ(messages.size(), 1u) << c.path.toStdString();
    EXPECT_EQ(messages[0].text, c.text) << c.path.toStdString();
    EXPECT_EQ(messages[0].title, c.title) << c.path.toStdString();
    EXPECT_EQ(messages[0].icon, MsgIcon::Exclamation);
    EXPECT_TRUE(f.project().currentInputFile.empty());
    EXPECT_EQ(f.inputFileNamed, 0);
  }
  // The project directory however it is spelled.
  Copy("project/full.QLC", "FULL.QLC");
  messages.clear();
  Choose(tmp.path() + "/./A/../A/FULL.QLC");
  OpenFile(f, f.Home());
  EXPECT_TRUE(messages.empty()) << LastText().toStdString();
  EXPECT_EQ(f.project().inputs.Text(kProjectId), "Full Example Dam Project");
}

TEST_F(FileCommands, OpenFileReadsTheDeckAndWalksIt) {
  Frame f;
  Open(f, "A");
  const QString deck = Copy("project/full.QLC", "FULL.QLC");
  requests.clear();
  Choose(deck);
  OpenFile(f, f.Home());
  EXPECT_TRUE(messages.empty()) << LastText().toStdString();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].title, QString("Open File"));
  EXPECT_EQ(requests[0].kind, FileRequest::Kind::Open);
  EXPECT_EQ(requests[0].directory, dir);
  Project& p = f.project();
  EXPECT_EQ(p.currentInputFile, deck.toStdString());
  EXPECT_EQ(Id(f), "Full Example Dam Project");
  EXPECT_EQ(f.Home()->Caption(), QString("Quelda C ( FULL.QLC )"));
  EXPECT_EQ(f.inputFileNamed, -1);
  // Project Information is shown last; the deck as read has nothing to
  // save (Save As writes all the same).
  QWidget* info = f.mdiArea()->findChild<QWidget*>("frmProjectInformation");
  ASSERT_NE(info, nullptr);
  EXPECT_FALSE(info->parentWidget()->isHidden());
  EXPECT_EQ(p.dataChanged, 0);
  EXPECT_TRUE(f.Home()->mnuSaveAs->isEnabled());
  EXPECT_FALSE(p.damJobText.empty());  // the walk leaves the text as it is
  // The control-text window was loaded by the walk and hidden again; the
  // unloading of all screens closes it.
  QMdiSubWindow* control = ControlTextSubWindow(*f.mdiArea());
  ASSERT_NE(control, nullptr);
  EXPECT_TRUE(control->isHidden());
  EXPECT_EQ(control->windowTitle(), QString("Marlo Control File"));
  EXPECT_TRUE(f.HomeSubWindow()->isVisibleTo(&f));
  UnloadInputScreens(p);
  EXPECT_TRUE(QTest::qWaitFor([&] { return ControlTextSubWindow(*f.mdiArea()) == nullptr; }, 10000));
  // Save As now goes under the current name.
  requests.clear();
  Choose(deck);
  answers = {QMessageBox::Yes};
  EXPECT_EQ(SaveAs(f, f.Home()), SaveAsResult::Saved);
  EXPECT_EQ(requests[0].fileName, QString("FULL.QLC"));
  EXPECT_EQ(requests[0].directory, dir);
}

// Open File, after No to the offer to save, then Cancel, a refused file or
// an unreadable deck: the input, the captions and the current deck are as
// they were, so a later Save As cannot write defaults over the old deck.
TEST_F(FileCommands, OpenFileThatDoesNotOpenChangesNothing) {
  Frame f;
  const QString deck = OpenFullDeck(f);
  Project& p = f.project();
  p.inputs.SetText(kProjectId, "Edited");
  ASSERT_EQ(p.dataChanged, -1);
  const InputStore before = p.inputs;
  const QString caption = f.Home()->Caption();

  // A deck the reader refuses (headcut model 3).
  auto lines = readLines(Data("project/minimal.QLC").toStdString());
  lines.insert(lines.begin() + 2, "HCMODEL   3");
  testsupport::writeFile((dir + "/BAD.QLC").toStdString(), testsupport::joinCrLf(lines));

  const std::vector<std::pair<const char*, QStringList>> attempts = {
      {"cancel", {}},
      {"outside", {tmp.path() + "/X.QLC"}},
      {"missing", {dir + "/NONE.QLC"}},
      {"unreadable", {dir + "/BAD.QLC"}},
  };
  for (const auto& [what, choice] : attempts) {
    messages.clear();
    answers = {QMessageBox::No};
    choices.push_back(choice);
    OpenFile(f, f.Home());
    EXPECT_EQ(messages.front().text, QString("Do you want to save changes before opening another file?"));
    if (std::string(what) == "unreadable") {
      EXPECT_TRUE(LastText().startsWith("File Open Error\n\n" + dir + "/BAD.QLC\n")) << LastText().toStdString();
      EXPECT_EQ(LastTitle(), QString("Error Message"));
    }
    EXPECT_TRUE(p.inputs.Text(kProjectId) == "Edited") << what;
    for (const std::string& form : p.inputs.Forms())
      for (const std::string& name : p.inputs.ControlsOf(form))
        if (p.inputs.KindOf(name) == ControlKind::Text) {
          ASSERT_EQ(p.inputs.Text(name), before.Text(name)) << what << " " << name;
        }
    EXPECT_EQ(p.currentInputFile, deck.toStdString()) << what;
    EXPECT_EQ(f.Home()->Caption(), caption) << what;
    EXPECT_EQ(p.dataChanged, -1) << what;
  }
  // The next Save As writes the edited input over the old deck.
  Choose(deck);
  answers = {QMessageBox::Yes};
  ASSERT_EQ(SaveAs(f, f.Home()), SaveAsResult::Saved);
  EXPECT_EQ(readLines(deck.toStdString()).front(), "QUELDA    10/06/2022Edited");
}

// A deck the engines run but the reader cannot keep as stored opens, read as
// the engines read it, and the engineer is told once which record a save
// will rewrite; after the save the deck opens without a word.
TEST_F(FileCommands, OpenFileSaysOnceWhatASaveWillRewrite) {
  Frame f;
  Open(f, "A");
  const QString deck = Copy("project/optword.QLC", "OPTWORD.QLC");
  Choose(deck);
  OpenFile(f, f.Home());
  std::vector<Message> checks;
  for (const auto& m : messages)
    if (m.title == "Data Check") checks.push_back(m);
  ASSERT_EQ(checks.size(), 1u);
  EXPECT_EQ(checks[0].text, deck + "\nThe deck is read as the engines read it. A save will rewrite:\n"
                                   "OPTION: the analysis \"NONE\" (columns 41-50) is read as the engines read "
                                   "column 41, no breach analysis; a save writes \"NOBREACH\".");
  EXPECT_EQ(checks[0].icon, MsgIcon::Exclamation);
  Project& p = f.project();
  EXPECT_EQ(p.currentInputFile, deck.toStdString());
  EXPECT_EQ(p.inputs.Option("frmProjectInformation.optNoBreachAnalysis"), -1);

  Choose(deck);
  answers = {QMessageBox::Yes};
  ASSERT_EQ(SaveAs(f, f.Home()), SaveAsResult::Saved);
  EXPECT_EQ(readLines(deck.toStdString())[1], "OPTION    SIMPLE    EARTH               NOBREACH  ");
  messages.clear();
  Choose(deck);
  OpenFile(f, f.Home());
  for (const auto& m : messages) EXPECT_NE(m.title, QString("Data Check")) << m.text.toStdString();
}

TEST_F(FileCommands, NewFileStartsFromTheDefaults) {
  Frame f;
  Open(f, "A");
  Choose(Copy("project/hood.QLC", "HOOD.QLC"));
  OpenFile(f, f.Home());
  Project& p = f.project();
  ASSERT_TRUE(p.inputs.IsSet("frmPSType.optHood"));
  p.inputs.SetText("frmPSConduit.txtFilletSize", "9");
  p.inputs.SetText("frmPSConduit.txtEntranceLossCoefficient", "0.2");
  p.dataChanged = 0;
  NewFile(f, f.Home());
  EXPECT_TRUE(messages.empty()) << LastText().toStdString();
  EXPECT_TRUE(p.inputs.IsSet("frmPSType.optSingleCir"));
  const std::vector<std::pair<const char*, const char*>> conduit = {
      {"txtEntranceLossCoefficient", "0.7"},        {"txtWeirInletCoefficient", "3.1"},
      {"txtHighStageWeirCoefficient", "3.1"},       {"txtHoodWeirInletCoefficient", "0.6"},
      {"txtConduitOrificeDischargeCoefficient", "0.61"}, {"txtFilletSize", "6"}};
  for (const auto& [name, value] : conduit)
    EXPECT_EQ(p.inputs.Text(std::string("frmPSConduit.") + name), value) << name;
  EXPECT_EQ(Id(f), "");
  EXPECT_TRUE(p.currentInputFile.empty());
  EXPECT_TRUE(p.damJobText.empty());
  EXPECT_EQ(f.Home()->Caption(), QString("Quelda C - Input Interface (New File)"));
  EXPECT_EQ(f.newFileActive, -1);
  EXPECT_EQ(f.inputFileNamed, 0);
  // Neither the defaults nor Project Information coming up are edits.
  EXPECT_EQ(p.dataChanged, 0);
  // Save As then asks for a new name.
  requests.clear();
  Choose(dir + "/NEW.QLC");
  EXPECT_EQ(SaveAs(f, f.Home()), SaveAsResult::Saved);
  EXPECT_EQ(requests[0].fileName, QString("Quelda.QLC"));
}

TEST_F(FileCommands, SaveFirstFollowsTheNameRulesAndAFailedSaveResetsNothing) {
  Frame f;
  const QString deck = OpenFullDeck(f);
  Project& p = f.project();
  p.inputs.SetText(kProjectId, "Edited");
  const std::string before = readFile(deck.toStdString());
  auto kept = [&](const char* what) {
    EXPECT_EQ(Id(f), "Edited") << what;
    EXPECT_EQ(p.currentInputFile, deck.toStdString()) << what;
    EXPECT_EQ(f.Home()->Caption(), QString("Quelda C ( FULL.QLC )")) << what;
    EXPECT_EQ(p.dataChanged, -1) << what;
    EXPECT_EQ(readFile(deck.toStdString()), before) << what;
  };
  // New File, Yes to save: the dialog proposes the current deck in the
  // project folder; another deck that exists is replaced only after Yes,
  // and No to replacing it cancels New File.
  const QString other = Copy("project/full.QLC", "OTHER.QLC");
  requests.clear();
  messages.clear();
  answers = {QMessageBox::Yes, QMessageBox::No};
  Choose(other);
  NewFile(f, f.Home());
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].fileName, QString("FULL.QLC"));
  EXPECT_EQ(requests[0].directory, dir);
  EXPECT_EQ(requests[0].title, QString("Save File"));
  ASSERT_EQ(messages.size(), 2u);
  EXPECT_EQ(messages[0].text, QString("Do you want to save changes to the current file before creating a new file?"));
  EXPECT_EQ(messages[1].text, QString("The file OTHER.QLC already exists. Do you want to replace it?"));
  kept("replace declined");
  // A failed save: nothing reset.
  messages.clear();
  answers = {QMessageBox::Yes};
  Choose(dir + "/missing/X.QLC");
  NewFile(f, f.Home());
  EXPECT_EQ(LastTitle(), QString("File Error"));
  kept("failed save");
  // "_" is asked again here too; a cancel then ends the command.
  messages.clear();
  answers = {QMessageBox::Yes};
  Choose(dir + "/X_Y.QLC");
  Cancel();
  OpenFile(f, f.Home());
  EXPECT_EQ(LastText(), QString("Filenames cannot contain an underscore, _ , please enter a different filename."));
  kept("cancel after underscore");
  // A save that works: New File goes on and the saved deck holds the edit.
  messages.clear();
  answers = {QMessageBox::Yes};
  Choose(dir + "/SAVED.QLC");
  NewFile(f, f.Home());
  EXPECT_EQ(readLines((dir + "/SAVED.QLC").toStdString()).front(), "QUELDA    10/06/2022Edited");
  EXPECT_EQ(Id(f), "");
  EXPECT_TRUE(p.currentInputFile.empty());
}

// After an import and an export in the folder above the project, every
// dialog of a deck to write proposes the project folder, and a name typed
// without a folder lands there.
TEST_F(FileCommands, DeckDialogsStartInTheProjectFolder) {
  Frame f;
  Open(f, "A");
  const QString above = QFileInfo(dir).absolutePath();
  // Elsewhere: a job imported from above the project, so the last folder of
  // a real dialog would be that one.
  QFile::copy(Data("project/full.QLC"), above + "/EXMOD.QLC");
  choices.push_back({above + "/EXMOD.QLC"});
  ImportFiles(f, f.Home());
  ASSERT_TRUE(QFileInfo(dir + "/EXMOD.QLC").isFile());
  Choose(dir + "/EXMOD.QLC");
  OpenFile(f, f.Home());
  ASSERT_EQ(f.project().currentInputFile, (dir + "/EXMOD.QLC").toStdString());
  struct Case {
    const char* what;
    std::int16_t newFileActive, inputFileNamed;
    const char* proposed;
  };
  const Case cases[] = {{"a new name", -1, 0, "Quelda.QLC"}, {"the current name", 0, -1, "EXMOD2.QLC"}};
  for (const Case& c : cases) {
    f.newFileActive = c.newFileActive;
    f.inputFileNamed = c.inputFileNamed;
    requests.clear();
    messages.clear();
    const QString typed = QString("EXMOD%1.QLC").arg(c.newFileActive == -1 ? 2 : 3);
    Choose(typed);  // no folder
    EXPECT_EQ(SaveAs(f, f.Home()), SaveAsResult::Saved) << c.what;
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].directory, dir) << c.what;
    EXPECT_EQ(requests[0].fileName, QString(c.proposed)) << c.what;
    EXPECT_TRUE(QFileInfo(dir + "/" + typed).isFile()) << c.what;
    EXPECT_FALSE(QFileInfo(above + "/" + typed).exists()) << c.what;
    EXPECT_EQ(f.project().currentInputFile, (dir + "/" + typed).toStdString()) << c.what;
    EXPECT_TRUE(messages.empty()) << LastText().toStdString();
  }
  // The save-first dialog of Exit likewise.
  f.project().inputs.SetText(kProjectId, "Unsaved");
  requests.clear();
  answers = {QMessageBox::Yes};
  Choose("EXIT.QLC");
  EXPECT_TRUE(f.CloseProject(true));
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].directory, dir);
  EXPECT_EQ(requests[0].fileName, QString("EXMOD3.QLC"));
  EXPECT_TRUE(QFileInfo(dir + "/EXIT.QLC").isFile());
}

// Exit's save-first dialog replaces the current deck without asking; only
// another existing file is asked about.
TEST_F(FileCommands, SaveFirstReplacesTheCurrentDeckWithoutAsking) {
  Frame f;
  const QString deck = OpenFullDeck(f);
  f.project().inputs.SetText(kProjectId, "Edited");
  messages.clear();
  answers = {QMessageBox::Yes};
  Choose(deck);
  EXPECT_TRUE(f.CloseProject(true));
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].text, QString("Do you want to save changes to the current file before exiting?"));
  EXPECT_EQ(readLines(deck.toStdString()).front(), "QUELDA    10/06/2022Edited");
}

// Open File and New File with the screens of the old input on view: screen
// 1 of the new input comes up active in front, not the home screen, and the
// area is never asked for a window it no longer holds.
TEST_F(FileCommands, ProjectInformationComesUpAfterOpenAndNew) {
  static QStringList warnings;
  warnings.clear();
  const QtMessageHandler previous = qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& m) {
    if (type == QtWarningMsg) warnings << m;
  });
  Frame f;
  f.show();
  Open(f, "A");
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
  const QString deck = Copy("project/full.QLC", "FULL.QLC");
  auto screenOne = [&f]() -> QMdiSubWindow* {
    QMdiSubWindow* active = f.mdiArea()->activeSubWindow();
    if (!active || !active->widget() || active->widget()->objectName() != "frmProjectInformation") return nullptr;
    return f.mdiArea()->subWindowList().contains(active) && active->isVisible() ? active : nullptr;
  };
  Choose(deck);
  OpenFile(f, f.Home());
  ASSERT_NE(screenOne(), nullptr);
  struct Step {
    const char* what;
    std::function<void()> run;
    bool homeHidden;
  };
  const Step steps[] = {
      {"Open File", [&] { Choose(deck); OpenFile(f, f.Home()); }, false},
      {"New File", [&] { NewFile(f, f.Home()); }, true},
  };
  for (const Step& step : steps) {
    // The wizard walked on: screen 1 hidden, another screen on view.
    QPointer<QMdiSubWindow> old = screenOne();
    ASSERT_NE(old, nullptr) << step.what;
    qobject_cast<QPushButton*>(old->widget()->findChild<QPushButton*>("cmdNext"))->click();
    ASSERT_EQ(screenOne(), nullptr) << step.what;
    answers = {QMessageBox::No};  // screen 1's activation marked the input changed
    step.run();
    QMdiSubWindow* fresh = screenOne();
    ASSERT_NE(fresh, nullptr) << step.what;
    EXPECT_NE(fresh, old.data()) << step.what;
    EXPECT_EQ(f.HomeSubWindow()->isHidden(), step.homeHidden) << step.what;
  }
  qInstallMessageHandler(previous);
  EXPECT_TRUE(warnings.filter("not inside workspace").isEmpty()) << warnings.join("\n").toStdString();
}

TEST_F(FileCommands, ExitOffersToSave) {
  Frame f;
  Open(f, "A");
  Project& p = f.project();
  p.inputs.SetText(kProjectId, "Unsaved");
  // Cancel in the question, then Yes and Cancel in the dialog: still open.
  answers = {QMessageBox::Cancel};
  EXPECT_FALSE(f.CloseProject(true));
  answers = {QMessageBox::Yes};
  Cancel();
  EXPECT_FALSE(f.CloseProject(true));
  ASSERT_NE(f.Home(false), nullptr);
  EXPECT_EQ(Id(f), "Unsaved");
  EXPECT_EQ(p.dataChanged, -1);
  EXPECT_EQ(p.projectFolder, dir.toStdString());
  // Yes and a name: saved, then the project closes.
  answers = {QMessageBox::Yes};
  Choose(dir + "/EXIT.QLC");
  EXPECT_TRUE(f.CloseProject(true));
  EXPECT_EQ(f.Home(false), nullptr);
  EXPECT_EQ(readLines((dir + "/EXIT.QLC").toStdString()).front(), "QUELDA    10/06/2022Unsaved");
}

TEST_F(FileCommands, MenuItemsRunTheCommands) {
  Frame f;
  Open(f, "A");
  HomeScreen* h = f.Home();
  for (QAction* a : {h->mnuNew, h->mnuOpen, h->mnuImport, h->mnuSaveAs}) {
    requests.clear();
    messages.clear();
    // Each command starts with nothing to save.
    f.project().dataChanged = 0;
    Cancel();
    a->trigger();
    EXPECT_TRUE(messages.empty()) << a->text().toStdString() << ": " << LastText().toStdString();
    EXPECT_EQ(requests.size(), a == h->mnuNew ? 0u : 1u) << a->text().toStdString();
  }
  // New File asks nothing without changes and shows the first input screen
  // through the named command.
  QStringList shown;
  RegisterCommand("screens.show", [&](QWidget*, const QStringList& args) { shown = args; });
  h->mnuNew->trigger();
  EXPECT_EQ(shown, QStringList{"1"});
  RegisterCommand("screens.show", {});
}

// Open File then Save As under a new name gives the same deck; only the
// spillway link records name the new deck's report.
TEST_F(FileCommands, OpenThenSaveAsGivesAnEqualDeck) {
  Frame f;
  Open(f, "Site");
  QStringList decks = {"project/minimal.QLC", "project/full.QLC", "project/hood.QLC",
                       "project/drawdown.QLC"};
  for (const QString& fixture : decks) {
    const QString name = QFileInfo(fixture).fileName().toUpper();
    const QString deck = Copy(fixture, name);
    Choose(deck);
    OpenFile(f, f.Home());
    ASSERT_EQ(f.project().currentInputFile, deck.toStdString()) << LastText().toStdString();
    const QString copy = dir + "/COPY" + name;
    f.newFileActive = -1;
    Choose(copy);
    ASSERT_EQ(SaveAs(f, f.Home()), SaveAsResult::Saved) << name.toStdString();
    EXPECT_TRUE(SameInputText(copy.toStdString(), deck.toStdString())) << name.toStdString();
  }
  // A deck with a spillway job.
  const QString deck = dir + "/EXAMPLE.QLC";
  ASSERT_TRUE(QFile::copy(Data("import/linked.QLC"), deck));
  Choose(deck);
  OpenFile(f, f.Home());
  f.newFileActive = -1;
  Choose(dir + "/COPY.QLC");
  ASSERT_EQ(SaveAs(f, f.Home()), SaveAsResult::Saved);
  auto a = readLines(deck.toStdString());
  auto b = readLines((dir + "/COPY.QLC").toStdString());
  auto withoutLinks = [](std::vector<std::string> lines) {
    std::vector<std::string> out;
    for (size_t i = 0; i < lines.size(); ++i)
      if (i == 0 || (lines[i].rfind("QUELDA", 0) != 0 && lines[i].rfind("MODIFIED", 0) != 0))
        out.push_back(lines[i]);
    return out;
  };
  EXPECT_EQ(withoutLinks(a), withoutLinks(b));
  int links = 0;
  for (size_t i = 1; i < b.size(); ++i)
    if (b[i].rfind("QUELDA", 0) == 0) {
      ++links;
      EXPECT_EQ(b[i].substr(20), (dir + "/COPY.OUT").toStdString());
    }
  EXPECT_EQ(links, 1);
}

TEST_F(FileCommands, CommandLineDeckWithAStrayElementNumberOpens) {
  const QString site = MakeProject("Site");
  auto lines = readLines(Data("project/minimal.QLC").toStdString());
  lines.insert(lines.end() - 1, "SAVMOV              500");
  lines.insert(lines.end() - 1, "ADDMOV    -1");
  testsupport::writeFile((site + "/STRAY.QLC").toStdString(), testsupport::joinCrLf(lines));
  Frame f;
  ASSERT_EQ(f.Load({"QueldaC", site + "/STRAY.QLC"}), Frame::StartResult::Running);
  EXPECT_TRUE(messages.empty()) << LastText().toStdString();
  ASSERT_NE(f.Home(false), nullptr);
  EXPECT_TRUE(f.HomeSubWindow()->isVisibleTo(&f));
  EXPECT_EQ(f.Home()->Caption(), "Quelda C ( " + site + "/STRAY.QLC )");
  EXPECT_EQ(f.project().dataChanged, 0);
}

TEST_F(FileCommands, ImportFiles) {
  Frame f;
  Open(f, "P");
  const QString src = tmp.path() + "/src";
  QDir().mkpath(src);
  for (const char* name : {"quelda.QLC", "lower.QLC", "vosk.AS1", "linked.QLC"})
    ASSERT_TRUE(QFile::copy(Data(QString("import/") + name), src + "/" + name));

  // Three files, the second refused: the first is copied, the second leaves
  // nothing, the third is not imported.
  requests.clear();
  choices.push_back({src + "/quelda.QLC", src + "/lower.QLC", src + "/vosk.AS1"});
  ImportFiles(f, f.Home());
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].kind, FileRequest::Kind::OpenMany);
  EXPECT_EQ(requests[0].title, QString("Import File"));
  EXPECT_EQ(requests[0].directory, QDir::currentPath());
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].text, QString("Invalid Import File"));
  EXPECT_EQ(messages[0].title, QString("Error Message"));
  EXPECT_TRUE(QFileInfo(dir + "/quelda.QLC").isFile());
  EXPECT_FALSE(QFileInfo::exists(dir + "/lower.QLC"));
  EXPECT_FALSE(QFileInfo::exists(dir + "/vosk.AS1"));

  // Replace asked; the same file is refused by itself.
  messages.clear();
  answers = {QMessageBox::Yes};
  choices.push_back({src + "/quelda.QLC", dir + "/quelda.QLC", src + "/linked.QLC"});
  ImportFiles(f, f.Home());
  ASSERT_EQ(messages.size(), 2u);
  EXPECT_EQ(messages[0].text, QString("The file quelda.QLC already exists. Do you want to replace it?"));
  EXPECT_EQ(messages[0].title, QString("Import Files"));
  EXPECT_EQ(messages[1].text, QString("The selected file cannot be imported. The source file is the same as the destination file."));
  EXPECT_EQ(messages[1].title, QString("Import Error"));
  EXPECT_TRUE(QFileInfo(dir + "/linked.QLC").isFile());

  // A parenthesis anywhere refuses the whole selection.
  const QString paren = tmp.path() + "/src (2)";
  QDir().mkpath(paren);
  ASSERT_TRUE(QFile::copy(Data("import/vosk.AS1"), paren + "/vosk.AS1"));
  messages.clear();
  choices.push_back({src + "/lower.QLC", paren + "/vosk.AS1"});
  ImportFiles(f, f.Home());
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].text, QString("File Import Error"));
  EXPECT_FALSE(QFileInfo::exists(dir + "/vosk.AS1"));
  // An empty file.
  messages.clear();
  QFile(src + "/EMPTY.QLC").open(QIODevice::WriteOnly);
  choices.push_back({src + "/EMPTY.QLC"});
  ImportFiles(f, f.Home());
  EXPECT_EQ(LastText(), QString("File Import Error"));
  // The imported deck opens.
  messages.clear();
  Choose(dir + "/linked.QLC");
  OpenFile(f, f.Home());
  EXPECT_TRUE(messages.empty()) << LastText().toStdString();
  EXPECT_EQ(Id(f), "Example Creek Floodwater Retarding Dam No. 3");
}

// New File, a project ID, Save As, Exit, the project opened again, Open
// File: the ID is back.
TEST_F(FileCommands, SavedInputComesBackAfterExitAndReopen) {
  Frame f;
  Open(f, "Site");
  HomeScreen* h = f.Home();
  h->mnuNew->trigger();
  f.project().inputs.SetText(kProjectId, "Cedar Run Dam");
  Choose(dir + "/CEDAR.QLC");
  h->mnuSaveAs->trigger();
  EXPECT_EQ(f.project().dataChanged, 0);
  h->mnuExit->trigger();
  EXPECT_TRUE(messages.empty()) << LastText().toStdString();
  ASSERT_EQ(f.Home(false), nullptr);
  // The open-project dialog's OK resets the input.
  ASSERT_TRUE(f.OpenProjectOk(dir));
  EXPECT_EQ(Id(f), "");
  Choose(dir + "/CEDAR.QLC");
  f.Home()->mnuOpen->trigger();
  EXPECT_EQ(Id(f), "Cedar Run Dam");
  EXPECT_EQ(f.Home()->Caption(), QString("Quelda C ( CEDAR.QLC )"));
}

TEST_F(FileCommands, ControlTextWindowMenusAndExit) {
  Frame f;
  Open(f, "Site");
  QMdiArea& area = *f.mdiArea();
  ControlTextWindow* w = LoadControlTextWindow(area);
  EXPECT_EQ(LoadControlTextWindow(area), w);  // loaded once
  EXPECT_TRUE(ControlTextSubWindow(area)->isHidden());
  EXPECT_TRUE(w->Text1->toPlainText().isEmpty());
  QStringList titles, items;
  for (QMenu* m : w->Menus()) {
    titles << m->title();
    for (QAction* a : m->actions()) items << a->text();
  }
  EXPECT_EQ(titles, (QStringList{"&File", "&Window", "&Help"}));
  EXPECT_EQ(items, (QStringList{"E&xit", "&Cascade", "Tile &Horizontal", "Tile &Vertical"}));
  // Tiled vertically: the visible windows side by side, across the whole
  // area; the fixed-size home screen keeps its size, the control text takes
  // the rest.
  f.show();
  ControlTextSubWindow(area)->show();
  const QSize homeSize = f.HomeSubWindow()->size();
  w->Menus()[1]->actions()[2]->trigger();
  const QRect home = f.HomeSubWindow()->geometry(), control = ControlTextSubWindow(area)->geometry();
  EXPECT_EQ(home.top(), control.top());
  EXPECT_EQ(home.size(), homeSize);
  EXPECT_EQ(control.height(), area.viewport()->height());
  EXPECT_EQ(home.width() + control.width(), area.viewport()->width());
  // Exit unloads it.
  w->Menus()[0]->actions()[0]->trigger();
  EXPECT_TRUE(QTest::qWaitFor([&] { return ControlTextSubWindow(area) == nullptr; }, 10000));
  f.hide();
}


// A save of a grid record typed in part names it and asks first, on Save As
// and on an offer to save first: No writes nothing and keeps the edit, Yes
// writes the deck as it will hold it. A deck saved as opened asks nothing.
TEST_F(FileCommands, SaveOfAHalfTypedRecordAsksFirst) {
  Frame f;
  const QString deck = OpenFullDeck(f);
  Project& p = f.project();
  auto asked = [&] {
    return std::count_if(messages.begin(), messages.end(), [](const Message& m) { return m.title == "Save"; });
  };
  messages.clear();
  Choose(deck);
  answers = {QMessageBox::Yes};
  ASSERT_EQ(SaveAs(f, f.Home()), SaveAsResult::Saved);
  EXPECT_EQ(asked(), 0);
  const std::string before = readFile(deck.toStdString());

  const std::string g = "frmDamSurface.grdTable";
  int point = 1;
  while (!p.inputs.CellTrimmed(g, 1, point).empty()) ++point;
  p.inputs.SetCell(g, 1, point, "9999");
  ASSERT_EQ(p.dataChanged, -1);
  const QString question = QString("Crest Profile, point %1: a station with no elevation; the save leaves this "
                                   "point out.\n\nSave anyway?")
                               .arg(point);
  messages.clear();
  requests.clear();
  answers = {QMessageBox::No};
  EXPECT_EQ(SaveAs(f, f.Home()), SaveAsResult::Cancelled);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].title, QString("Save"));
  EXPECT_EQ(messages[0].text, question);
  EXPECT_TRUE(requests.empty()) << "no file dialog after No";
  messages.clear();
  answers = {QMessageBox::Yes, QMessageBox::No};
  NewFile(f, f.Home());
  ASSERT_EQ(messages.size(), 2u);
  EXPECT_EQ(messages[1].text, question);
  EXPECT_EQ(readFile(deck.toStdString()), before);
  EXPECT_EQ(p.inputs.Cell(g, 1, point), "9999");
  EXPECT_EQ(p.dataChanged, -1);

  messages.clear();
  Choose(deck);
  answers = {QMessageBox::Yes, QMessageBox::Yes};
  ASSERT_EQ(SaveAs(f, f.Home()), SaveAsResult::Saved);
  EXPECT_EQ(messages[0].text, question);
  EXPECT_EQ(readFile(deck.toStdString()), before);
}

// Save As over a deck on a disk that fills: whichever file of the save runs
// out of room, a File Error names it with the system's reason, the old deck,
// its job and its report stay byte for byte, and the project keeps its name.
// The files are those a Save As writes into an empty folder; the room left
// rises a page at a time until the save goes through, and each of them must
// have been the one that failed at some room.
TEST_F(FileCommands, SaveAsOnAFullDiskKeepsTheOldFilesAndNamesTheOneThatFailed) {
  namespace fs = std::filesystem;
  Frame f;
  OpenFullDeck(f);
  const fs::path roomy = fs::path(dir.toStdString()) / "roomy";
  fs::create_directories(roomy);
  Choose(QString::fromStdString((roomy / "FULL.QLC").string()));
  ASSERT_EQ(SaveAs(f, f.Home()), SaveAsResult::Saved);
  std::set<std::string> written;
  const std::size_t pages = testsupport::FilesAndPages(roomy, written);
  ASSERT_FALSE(written.empty());

  testsupport::SmallFileSystem small(fs::path(dir.toStdString()) / "small", 64);
  QUELDA_SMALL_FS_OR_SKIP(small);
  const fs::path folder = small.path() / "B";
  const auto snapshot = [&] {
    std::map<std::string, std::string> files;
    for (const auto& e : fs::directory_iterator(folder)) files[e.path().filename().string()] = readFile(e.path());
    return files;
  };
  std::set<std::string> named;
  bool saved = false;
  for (std::size_t room = 0; room <= pages + 1 && !saved; ++room) {
    SCOPED_TRACE(std::to_string(room) + " pages left");
    small.unfill();
    fs::remove_all(folder);
    fs::create_directories(folder);
    // An older deck and its files, each of them one the save replaces.
    for (const std::string& name : written) testsupport::writeFile(folder / name, "older " + name + "\r\n");
    small.fill(room * 4096);
    const auto before = snapshot();
    const std::string current = f.project().currentInputFile;
    messages.clear();
    Choose(QString::fromStdString((folder / "FULL.QLC").string()));
    answers = {QMessageBox::Yes};
    const SaveAsResult result = SaveAs(f, f.Home());
    if (result == SaveAsResult::Saved) {
      saved = true;
      continue;
    }
    EXPECT_EQ(result, SaveAsResult::Failed);
    EXPECT_TRUE(snapshot() == before) << "a failed save changed the folder";
    EXPECT_EQ(f.project().currentInputFile, current);
    ASSERT_FALSE(messages.empty());
    const std::string said = messages.back().text.toStdString();
    EXPECT_EQ(messages.back().title, QString("File Error"));
    std::string file;
    for (const std::string& name : written) {
      const std::string tail = (folder / name).string() + ": No space left on device";
      if (said.size() >= tail.size() && said.compare(said.size() - tail.size(), tail.size(), tail) == 0) file = name;
    }
    EXPECT_FALSE(file.empty()) << "the message names none of the saved files with its reason: " << said;
    named.insert(file);
  }
  EXPECT_TRUE(saved) << "the save never went through";
  EXPECT_EQ(named, written) << "some file of the save never ran out of room";
}

}  // namespace
}  // namespace quelda
