// The distribution editor offscreen: what its controls show after a Range
// button, what OK stores, the key filters, Cancel and the close box, and
// the "sampling.range" command in a small frame.
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

#include "common/gui/messages.h"
#include "common/gui/shell.h"
#include "common/gui/tests/test_shell.h"
#include "common/gui/tests/qt_app.h"
#include "project/change_tracker.h"
#include "project/project.h"
#include "sampling/gui/dist_window.h"
#include "sampling/gui/sampling_commands.h"

namespace quelda {
namespace {

using test::App;

// Drives the editor through its named child widgets, as a user would, and then reads back the
// material records, the texts kept for the properties screen and the messages raised. A fixture
// test opens the window on a spillway, material and property, picks a kind, types, and ends with
// OK or Cancel. The command test stands apart from the fixture because it needs a shell with an
// MDI frame, so it sets and restores the global shell, message handler and command itself.
class TestShell : public test::TestShellBase {
 public:
  explicit TestShell(Project& project) : TestShellBase(&project) {}
};

class DistWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    App();
    InitializeDataModel(project, {});
    // Material 4 of spillway 0 lives in record 7: the editor must go
    // through the material order.
    project.materialCount[0] = 5;
    // Records 4 and 7 are pointed at each other, which keeps the order one-to-one; code that used
    // the material number as a record index would land in record 4.
    project.materialOrder(0, 4) = 7;
    project.materialOrder(0, 7) = 4;
    project.inputs.SetText("frmAuxSpillwayProfile.lblNo", "4");
    project.sampleInstances = "20";
    project.sampleSeed = "4711";
    project.dataChanged = 0;
    // Takes the place of the message box: each message is kept and answered with Ok at once, so a
    // failed check does not leave the test waiting for a click.
    SetMessageHandler([this](QWidget*, const Message& m) {
      messages.push_back(m);
      return QMessageBox::Ok;
    });
    window = new DistWindow(project);
  }
  void TearDown() override {
    delete window;
    // The handler captured this fixture, so it must be removed before the fixture is destroyed.
    SetMessageHandler({});
  }
  template <typename T>
  T* Child(const char* name) {
    T* w = window->findChild<T*>(name);
    EXPECT_NE(w, nullptr) << name;
    return w;
  }
  void ChooseKind(const QString& text) {
    auto* combo = Child<QComboBox>("cmbDist");
    const int index = combo->findText(text);
    ASSERT_GE(index, 0);
    combo->setCurrentIndex(index);
    // setCurrentIndex does not emit activated, which Qt keeps for a choice made by the user, so
    // the signal is sent by hand for the editor to react.
    emit combo->activated(index);
  }
  // Sends key events, so the editor's key filters run and the text is added to what the box
  // already holds; setText would replace the text and skip the filters.
  void Type(const char* box, const QString& text) { QTest::keyClicks(Child<QLineEdit>(box), text); }
  MaterialRecord& Record7() { return project.materialRecords(0, 7); }

  Project project;
  // Members are initialised in declaration order, so this line must stay above screen: a QWidget
  // built without a QApplication aborts the program.
  bool appReady_ = (App(), true);  // before any widget
  QWidget screen;                  // the properties screen
  DistWindow* window = nullptr;
  std::vector<Message> messages;
};

TEST_F(DistWindowTest, UniformOnPercentClayStoresTheDistributionAndTheScreenShowsPdf) {
  window->Open(0, 4, kPercentClay, &screen);
  EXPECT_TRUE(window->isVisible());
  EXPECT_FALSE(screen.isEnabled());
  EXPECT_EQ(project.distPropertyCode, kPercentClay);
  EXPECT_EQ(Child<QComboBox>("Combo1")->currentText(), "Percent Clay");
  EXPECT_EQ(Child<QLineEdit>("txtInstance")->text(), "20");
  EXPECT_EQ(Child<QLineEdit>("txtSeed")->text(), "4711");

  ChooseKind("Uniform");
  EXPECT_EQ(Child<QLabel>("lblOne")->text(), "Lower Endpoint");
  // Uniform takes two parameters, so the third box is hidden and, further down, parameters 3 and 4
  // are stored as empty texts.
  EXPECT_FALSE(Child<QLineEdit>("txtThree")->isVisible());
  Type("txtOne", "10");
  Type("txtTwo", "20");
  QTest::mouseClick(Child<QPushButton>("cmdOK"), Qt::LeftButton);

  const DistributionRecord& d = Record7().distributions[kPercentClay];
  EXPECT_EQ(d.kind, 10);
  EXPECT_EQ(d.kindName, "Uniform");
  // The tag carries the material number 4, not the record number 7.
  EXPECT_EQ(d.tag, "PC(4)");
  EXPECT_EQ(std::vector<std::string>({d.parameter1, d.parameter2, d.parameter3, d.parameter4}),
            std::vector<std::string>({"10", "20", "", ""}));
  EXPECT_EQ(project.inputs.Text("frmAuxSpillwayProfile.txtPercent"), "PDF");
  EXPECT_FALSE(project.inputs.Enabled("frmAuxSpillwayProfile.txtPercent"));
  EXPECT_EQ(project.dataChanged, -1);
  EXPECT_TRUE(screen.isEnabled());
  EXPECT_FALSE(window->isVisible());
  EXPECT_TRUE(messages.empty());
  // Record 4 (material 7) is untouched.
  EXPECT_EQ(project.materialRecords(0, 4).distributions[kPercentClay].kind, 0);
}

TEST_F(DistWindowTest, ConstantSetsTheMaterialsOwnValue) {
  Record7().dryDensity = "100";
  Record7().distributions[kDryDensity].kind = 1;  // a distribution before
  Record7().distributions[kDryDensity].tag = "GD(4)";
  window->Open(0, 4, kDryDensity, &screen);
  EXPECT_EQ(Child<QComboBox>("cmbDist")->currentText(), "Normal");
  ChooseKind("CONSTANT");
  EXPECT_EQ(Child<QLabel>("lblOne")->text(), "Constant Value");
  EXPECT_TRUE(Child<QLineEdit>("txtOne")->text().isEmpty());
  Type("txtOne", "12.5");
  ASSERT_TRUE(window->Ok());
  // A constant has no distribution: the value goes into the material's own field, the kind becomes
  // 0, and the screen gets the number in an enabled box, where a distribution would leave PDF in a
  // disabled one.
  EXPECT_EQ(Record7().dryDensity, "12.5");
  EXPECT_EQ(Record7().distributions[kDryDensity].kind, 0);
  EXPECT_EQ(Record7().distributions[kDryDensity].kindName, "CONSTANT");
  EXPECT_EQ(project.inputs.Text("frmAuxSpillwayProfile.txtDry"), "12.5");
  EXPECT_TRUE(project.inputs.Enabled("frmAuxSpillwayProfile.txtDry"));

  // Opened again on a constant: the material's own value shows.
  window->Open(0, 4, kDryDensity, &screen);
  EXPECT_EQ(Child<QComboBox>("cmbDist")->currentText(), "CONSTANT");
  EXPECT_EQ(Child<QLineEdit>("txtOne")->text(), "12.5");
}

TEST_F(DistWindowTest, LoadingStoredDistributions) {
  DistributionRecord& normal = Record7().distributions[kRepresentativeDiameter];
  normal.kind = 1;
  normal.parameter1 = "12.5";
  normal.parameter2 = "3";
  DistributionRecord& tri = Record7().distributions[kPlasticityIndex];
  tri.kind = 12;
  tri.parameter1 = "1";
  tri.parameter2 = "2";
  tri.parameter3 = "3";
  // Triangular uses three parameters; a leftover fourth must be neither shown nor kept in the
  // hidden box.
  tri.parameter4 = "stray";
  window->Open(0, 4, kPlasticityIndex, &screen);
  EXPECT_EQ(Child<QComboBox>("cmbDist")->currentText(), "Triangular");
  EXPECT_EQ(Child<QLineEdit>("txtThree")->text(), "3");
  EXPECT_FALSE(Child<QLineEdit>("txtFour")->isVisible());
  EXPECT_TRUE(Child<QLineEdit>("txtFour")->text().isEmpty());

  // Choosing "Representative Diameter" loads property 2 of the same material.
  auto* combo1 = Child<QComboBox>("Combo1");
  // Position 5 in the list is property 2, so list positions and property codes differ and the
  // editor has to translate.
  combo1->setCurrentIndex(5);
  emit combo1->activated(5);
  EXPECT_EQ(project.distPropertyCode, kRepresentativeDiameter);
  EXPECT_EQ(window->Property(), kRepresentativeDiameter);
  EXPECT_EQ(Child<QComboBox>("cmbDist")->currentText(), "Normal");
  EXPECT_EQ(Child<QLabel>("lblOne")->text(), "Mean");
  EXPECT_EQ(Child<QLineEdit>("txtOne")->text(), "12.5");
  EXPECT_EQ(Child<QLineEdit>("txtTwo")->text(), "3");
  EXPECT_FALSE(Child<QLineEdit>("txtThree")->isVisible());
  EXPECT_FALSE(Child<QLineEdit>("txtThree")->isEnabled());
  // Another kind empties every field.
  ChooseKind("Gamma");
  EXPECT_TRUE(Child<QLineEdit>("txtOne")->text().isEmpty());
  EXPECT_TRUE(Child<QLineEdit>("txtTwo")->text().isEmpty());

  // An unknown stored kind warns once and shows the constant.
  Record7().headcutIndex = "0.8";
  Record7().distributions[kHeadcutIndex].kind = 26;
  window->Open(0, 4, kHeadcutIndex, &screen);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].title, "warning");
  EXPECT_EQ(messages[0].text, "Type of Distribution not recognized. Hence defaulting to CONSTANT distribution");
  EXPECT_EQ(Child<QComboBox>("cmbDist")->currentText(), "CONSTANT");
  EXPECT_EQ(Child<QLineEdit>("txtOne")->text(), "0.8");
  EXPECT_EQ(Record7().distributions[kHeadcutIndex].kind, 26);  // kept until OK
}

TEST_F(DistWindowTest, KeyFilters) {
  window->Open(0, 4, kPlasticityIndex, &screen);
  ChooseKind("Beta");
  auto* seed = Child<QLineEdit>("txtSeed");
  seed->clear();
  QTest::keyClicks(seed, "12a3-");
  EXPECT_EQ(seed->text(), "123");
  // Three digits are there already, so of the seven typed only 4567 still fit.
  QTest::keyClicks(seed, "4567890");
  EXPECT_EQ(seed->text(), "1234567");  // at most 7 characters
  Type("txtOne", "-1.5x");
  EXPECT_EQ(Child<QLineEdit>("txtOne")->text(), "-1.5");
  // The third box takes no minus sign, unlike the first, so -0.5 arrives as 0.5.
  Type("txtThree", "-0.5");
  EXPECT_EQ(Child<QLineEdit>("txtThree")->text(), "0.5");
  Type("txtInstance", ".");
  EXPECT_EQ(Child<QLineEdit>("txtInstance")->text(), "20");
  // Return in a box must not trigger OK or close the editor; the visibility check at the end of
  // the test covers this key.
  QTest::keyClick(Child<QLineEdit>("txtFour"), Qt::Key_Return);
  QTest::keyClick(Child<QLineEdit>("txtOne"), Qt::Key_Backspace);
  EXPECT_EQ(Child<QLineEdit>("txtOne")->text(), "-1.");
  EXPECT_TRUE(window->isVisible());
}

TEST_F(DistWindowTest, ChecksKeepTheEditorOpenAndCancelStoresNothing) {
  window->Open(0, 4, kPlasticityIndex, &screen);
  // Changes the sampling method in the editor only; the project flag checked at the end of the
  // test must still be -1 after Cancel.
  Child<QRadioButton>("optRandomSample")->click();
  ChooseKind("Normal");
  Type("txtOne", "5");
  // Normal needs a mean and a standard deviation; with just the mean typed, Ok returns false and
  // leaves window, screen and typed text as they were.
  EXPECT_FALSE(window->Ok());
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].title, "Data Check");
  EXPECT_EQ(messages[0].icon, MsgIcon::Information);
  EXPECT_EQ(messages[0].text, "Please enter Value for Standard Deviation");
  EXPECT_TRUE(window->isVisible());
  EXPECT_FALSE(screen.isEnabled());
  EXPECT_EQ(Child<QLineEdit>("txtOne")->text(), "5");

  QTest::mouseClick(Child<QPushButton>("cmdCancel"), Qt::LeftButton);
  EXPECT_FALSE(window->isVisible());
  EXPECT_TRUE(screen.isEnabled());
  EXPECT_EQ(Record7().distributions[kPlasticityIndex].kind, 0);
  EXPECT_EQ(project.useLatinHypercube, -1);
  EXPECT_EQ(project.dataChanged, 0);
}

TEST(DistRangeCommand, OpensTheEditorInTheFrameAndTheCloseBoxActsAsOk) {
  App();
  Project project;
  InitializeDataModel(project, {});
  project.materialCount[1] = 2;
  project.activeSpillwayIndex = 1;
  project.inputs.SetText("frmAuxSpillwayProfile.lblNo", "2");
  TestShell shell(project);
  Shell* previous = SetShell(&shell);
  std::vector<Message> messages;
  SetMessageHandler([&](QWidget*, const Message& m) {
    messages.push_back(m);
    return QMessageBox::Ok;
  });
  RegisterSamplingCommands();
  shell.window().show();
  QWidget screen;

  // The two arguments arrive as material 2 and the detachment rate; the spillway is not among them
  // and comes from activeSpillwayIndex, which is why the result is read from spillway 1.
  ASSERT_TRUE(RunCommand("sampling.range", &screen, "Range", {"2", "4"}));
  DistWindow* w = LoadedDistWindow(shell);
  ASSERT_NE(w, nullptr);
  auto* sub = qobject_cast<QMdiSubWindow*>(w->parentWidget());
  ASSERT_NE(sub, nullptr);
  QTRY_VERIFY_WITH_TIMEOUT(sub->isVisible(), 10000);
  EXPECT_EQ(w->Material(), 2);
  EXPECT_EQ(w->Property(), kDetachmentRate);
  EXPECT_FALSE(screen.isEnabled());

  auto* kinds = w->findChild<QComboBox*>("cmbDist");
  kinds->setCurrentIndex(19);
  emit kinds->activated(19);
  w->findChild<QLineEdit*>("txtSeed")->clear();
  w->findChild<QLineEdit*>("txtOne")->setText("3");
  // The close box with a check failing: the message, the editor stays.
  sub->close();
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].text, "Please enter the Seed Value");
  EXPECT_TRUE(sub->isVisible());
  EXPECT_EQ(LoadedDistWindow(shell), w);

  w->findChild<QLineEdit*>("txtSeed")->setText("99");
  sub->close();
  // An accepted close hides the subwindow instead of destroying it, so sub and w stay valid for
  // the second command.
  EXPECT_FALSE(sub->isVisible());
  EXPECT_TRUE(screen.isEnabled());
  const DistributionRecord& d = project.materialRecords(1, 2).distributions[kDetachmentRate];
  EXPECT_EQ(d.kind, 19);
  EXPECT_EQ(d.tag, "DR(2)");
  EXPECT_EQ(project.sampleSeed, "99");
  EXPECT_EQ(project.inputs.Text("frmAuxSpillwayProfile.txtDetach"), "PDF");

  // Loaded once: the next Range shows the same window again.
  ASSERT_TRUE(RunCommand("sampling.range", &screen, "Range", {"1", "1", "1"}));
  EXPECT_EQ(LoadedDistWindow(shell), w);
  QTRY_VERIFY_WITH_TIMEOUT(sub->isVisible(), 10000);
  w->Cancel();

  // While the program closes, the close box closes the window.
  project.programClosing = -1;
  // With programClosing set, closing unloads the editor rather than hiding it, so neither w nor
  // sub may be used after this call.
  sub->close();
  QTRY_VERIFY_WITH_TIMEOUT(LoadedDistWindow(shell) == nullptr, 10000);

  // The handler holds references to locals of this test and the global shell pointer refers to
  // another local, so both must be reset before the test returns.
  SetMessageHandler({});
  SetShell(previous);
  RegisterCommand("sampling.range", {});
}

}  // namespace
}  // namespace quelda
