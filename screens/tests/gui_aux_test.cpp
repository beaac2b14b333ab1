// The auxiliary-spillway screens through their widgets: the walk from the
// tailwater screen to the headcut screen and back, screen 9's checks, the
// properties screen's layout and its exchange with the spillway records, the
// materials list, the grid editors and the headcut Plot.
#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTableView>
#include <QTabWidget>
#include <QTemporaryDir>

#include "project/deck.h"
#include "screens/aux_logic.h"
#include "screens/aux_screens.h"
#include "screens/tests/screen_fixture.h"
#include "tests/support/test_files.h"

namespace quelda::test {
namespace {

class AuxScreens : public ScreenFixture {
 protected:
  void SetUp() override {
    ScreenFixture::SetUp();
    InitializeDataModel(project(), {});  // the material order, as at start-up
    RegisterAuxScreenCommands();
    RegisterCommand("home.mnuBuildFileFromOtherScreen",
                    [this](QWidget*, const QStringList&) { ++runs; });
    RegisterCommand("plot.headcut", [this](QWidget*, const QStringList&) { ++headcutPlots; });
    RegisterCommand("sampling.range", [this](QWidget*, const QStringList& args) { rangeArgs = args; });
  }
  void TearDown() override {
    for (const char* c : {"home.mnuBuildFileFromOtherScreen", "plot.headcut", "sampling.range",
                          "screens.auxSpillways"})
      RegisterCommand(c, {});
    for (int n : {9, kAuxPropertiesScreen, kAuxRatingScreen, kHeadcutScreen}) RegisterInputScreen(n, nullptr);
    ScreenFixture::TearDown();
  }

  // Screen 9 with `count` spillways labelled A, B, C, typed as a user would.
  AuxSpillwaysScreen* Nine(int count) {
    auto* s = Show<AuxSpillwaysScreen>(9);
    s->cmbAuxSpillways->setCurrentIndex(count);
    emit s->cmbAuxSpillways->activated(count);
    const char* labels[] = {"A", "B", "C"};
    for (int i = 0; i < count; ++i) Type(s->txtsway[static_cast<size_t>(i)], labels[i]);
    return s;
  }
  void Kind(int i, const char* input, const char* analysis) {
    Child<QRadioButton>(screens().Screen(9), (std::string(input) + "(" + std::to_string(i) + ")").c_str())
        ->click();
    Child<QRadioButton>(screens().Screen(9), (std::string(analysis) + "(" + std::to_string(i) + ")").c_str())
        ->click();
  }
  AuxPropertiesScreen* Properties() {
    return dynamic_cast<AuxPropertiesScreen*>(screens().Screen(kAuxPropertiesScreen, false));
  }
  QLineEdit* Box(const char* name) { return Child<QLineEdit>(Properties(), name); }
  // Replaces a text box's text by typing.
  void Type(QLineEdit* box, const QString& text) {
    box->setFocus();
    box->selectAll();
    QTest::keyClick(box, Qt::Key_Backspace);
    QTest::keyClicks(box, text);
  }

  int runs = 0;
  int headcutPlots = 0;
  QStringList rangeArgs;
};

TEST_F(AuxScreens, WalkFromTheTailwaterScreenToTheRunAndBack) {
  Show(8)->cmdNext->click();
  ASSERT_TRUE(OnView(9));
  EXPECT_FALSE(OnView(8));
  Nine(2);
  Kind(0, "optRating", "optNone");
  Kind(1, "optProfile", "optVosk");
  // Spillway A's rating grid.
  screens().Screen(9)->cmdNext->click();
  ASSERT_TRUE(OnView(kAuxRatingScreen));
  auto* rating = dynamic_cast<AuxRatingScreen*>(screens().Screen(kAuxRatingScreen));
  EXPECT_TRUE(rating->grdTable[0]->isVisible());
  EXPECT_FALSE(rating->grdTable[1]->isVisible());
  EXPECT_EQ(rating->windowTitle(), "Auxiliary Spillway Rating Table: A");
  // B's properties on tab 0, then (integrity) the headcut screen.
  rating->cmdNext->click();
  ASSERT_TRUE(OnView(kAuxPropertiesScreen));
  EXPECT_FALSE(OnView(kAuxRatingScreen));
  EXPECT_EQ(Properties()->windowTitle(), "Auxiliary Spillway Properties: B");
  EXPECT_EQ(Properties()->SSTab1->currentIndex(), 0);
  EXPECT_EQ(project().activeSpillwayIndex, 1);
  Properties()->cmdNext->click();
  ASSERT_TRUE(OnView(kHeadcutScreen));
  InputScreen* headcut = screens().Screen(kHeadcutScreen);
  EXPECT_EQ(headcut->cmdNext->text(), "&Run Simulation");
  headcut->cmdNext->click();
  EXPECT_EQ(runs, 1);
  EXPECT_FALSE(OnView(kHeadcutScreen));
  EXPECT_FALSE(shell->homeSub()->isHidden());
  // Back: headcut -> B's properties -> A's grid -> screen 9 -> screen 8.
  Show(kHeadcutScreen)->cmdPrev->click();
  ASSERT_TRUE(OnView(kAuxPropertiesScreen));
  EXPECT_EQ(Properties()->Shown(), 1);
  Properties()->cmdPrev->click();
  ASSERT_TRUE(OnView(kAuxRatingScreen));
  EXPECT_EQ(project().activeSpillwayIndex, 0);
  EXPECT_TRUE(rating->grdTable[0]->isVisible());
  rating->cmdPrev->click();
  ASSERT_TRUE(OnView(9));
  screens().Screen(9)->cmdPrev->click();
  EXPECT_TRUE(OnView(8));
  EXPECT_FALSE(OnView(9));
}

TEST_F(AuxScreens, ScreenNineChecksTheCountAndTheLabels) {
  auto* s = Show<AuxSpillwaysScreen>(9);
  EXPECT_EQ(s->cmbAuxSpillways->currentText(), "Select");
  s->cmdNext->click();
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].text, "Select the number of auxiliary spillways ");
  EXPECT_EQ(messages[0].title, "Input Data");
  EXPECT_TRUE(OnView(9));

  Nine(3);
  EXPECT_EQ(s->cmdNext->text(), "&NextScreen");
  EXPECT_TRUE(s->txtsway[2]->isEnabled());
  Type(s->txtsway[2], "A");
  s->cmdNext->click();
  EXPECT_EQ(LastText(), "Enter distinct labels for the spillways ");
  EXPECT_EQ(messages.back().title, "Input Error");
  // Two spillways: the caption comes back, row 3 is disabled but kept.
  s->cmbAuxSpillways->setCurrentIndex(2);
  emit s->cmbAuxSpillways->activated(2);
  EXPECT_EQ(s->cmdNext->text(), "&Next Screen");
  EXPECT_FALSE(s->txtsway[2]->isEnabled());
  EXPECT_EQ(s->txtsway[2]->text(), "A");
  // None: Run Simulation hides the screen, shows home and runs.
  s->cmbAuxSpillways->setCurrentIndex(0);
  emit s->cmbAuxSpillways->activated(0);
  EXPECT_EQ(s->cmdNext->text(), "&Run Simulation");
  EXPECT_FALSE(s->txtsway[0]->isEnabled());
  s->cmdNext->click();
  EXPECT_EQ(runs, 1);
  EXPECT_FALSE(OnView(9));
}

TEST_F(AuxScreens, PropertiesLayoutFollowsTheAnalysisAndTheFills) {
  Nine(2);
  Kind(0, "optProfile", "optStability");
  Kind(1, "optProfile", "optVosk");
  screens().Screen(9)->cmdNext->click();
  AuxPropertiesScreen* p = Properties();
  ASSERT_TRUE(OnView(kAuxPropertiesScreen));
  EXPECT_TRUE(p->SSTab1->isTabVisible(1));
  EXPECT_FALSE(p->SSTab1->isTabVisible(2));
  EXPECT_FALSE(p->SSTab1->isTabEnabled(2));
  EXPECT_EQ(p->grdCond->Rows(), 5);
  EXPECT_EQ(Child<QLabel>(p, "Label9")->text(), "Diameter of Surface Material, In.:");
  EXPECT_FALSE(Child<QWidget>(p, "fraCrest")->isVisibleTo(p->SSTab1->widget(1)));
  p->cmdNext->click();  // spillway 2, integrity, same window
  ASSERT_EQ(p->Shown(), 1);
  EXPECT_EQ(p->grdCond->Rows(), 6);
  EXPECT_TRUE(p->SSTab1->isTabEnabled(2));
  EXPECT_EQ(Child<QLabel>(p, "Label9")->text(), "Topsoil Fill Depth, Feet:");
  EXPECT_FALSE(p->SSTab1->isTabVisible(5));
  p->SSTab1->setCurrentIndex(3);
  Child<QRadioButton>(p, "optExternal(1)")->click();
  EXPECT_TRUE(p->SSTab1->isTabVisible(5));
  Child<QRadioButton>(p, "optNone(1)")->click();
  EXPECT_FALSE(p->SSTab1->isTabVisible(5));
  EXPECT_NE(project().dataChanged, 0);
}

TEST_F(AuxScreens, TwoSpillwaysKeepTheirValuesThroughEveryMove) {
  Nine(2);
  Kind(0, "optProfile", "optVosk");
  Kind(1, "optProfile", "optVosk");
  screens().Screen(9)->cmdNext->click();
  AuxPropertiesScreen* p = Properties();
  p->SSTab1->setCurrentIndex(1);
  Type(Box("txtSide"), "3");
  p->cmdNext->click();
  ASSERT_EQ(p->Shown(), 1);
  EXPECT_EQ(Box("txtSide")->text(), "");
  p->SSTab1->setCurrentIndex(1);
  Type(Box("txtSide"), "4");
  // Another window and back: the edit stays.
  shell->ShowHome();
  screens().Show(kAuxPropertiesScreen);
  EXPECT_EQ(Box("txtSide")->text(), "4");
  // A material typed, then a tab change: kept in the record.
  p->SSTab1->setCurrentIndex(2);
  Type(Box("txtDescript"), "Clay");
  p->SSTab1->setCurrentIndex(1);
  const MaterialRecord& m = project().materialRecords(1, project().materialOrder(1, 1));
  EXPECT_EQ(m.description, "Clay");
  p->SSTab1->setCurrentIndex(2);
  EXPECT_EQ(Box("txtDescript")->text(), "Clay");
  // Previous shows spillway 1 with its own value.
  p->cmdPrev->click();
  ASSERT_EQ(p->Shown(), 0);
  p->SSTab1->setCurrentIndex(1);
  EXPECT_EQ(Box("txtSide")->text(), "3");
  EXPECT_EQ(project().auxSpillwayRecords[1].sideSlope, "4");
  // Typed and saved without any move: the deck has it.
  Type(Box("txtSide"), "5");
  QTemporaryDir dir;
  const std::string deck = (dir.path() + "/D.QLC").toStdString();
  std::string message;
  ASSERT_TRUE(SaveDeck(project(), deck, &message)) << message;
  Project read;
  ReadInputFile(read, deck);
  EXPECT_EQ(read.auxSpillwayRecords[0].sideSlope, "5");
  EXPECT_EQ(read.auxSpillwayRecords[1].sideSlope, "4");
  EXPECT_EQ(read.auxSpillwayRecords[0], project().auxSpillwayRecords[0]);
  EXPECT_EQ(read.auxSpillwayRecords[1], project().auxSpillwayRecords[1]);
  EXPECT_EQ(read.materialRecords(1, read.materialOrder(1, 1)).description, "Clay");
}

TEST_F(AuxScreens, AReplacedStoreIsNeverStoredOverTheRecords) {
  Nine(1);
  Kind(0, "optProfile", "optVosk");
  screens().Screen(9)->cmdNext->click();
  ASSERT_EQ(Properties()->Shown(), 0);
  // What opening another deck does: the values replaced, then the records.
  Project opened(project());
  opened.inputs.ResetAll();
  project().inputs = opened.inputs;
  project().auxSpillwayRecords[0].sideSlope = "9";
  EXPECT_EQ(Properties()->Shown(), -1);
  QTemporaryDir dir;
  std::string message;
  ASSERT_TRUE(SaveDeck(project(), (dir.path() + "/D.QLC").toStdString(), &message)) << message;
  EXPECT_EQ(project().auxSpillwayRecords[0].sideSlope, "9");
}

TEST_F(AuxScreens, MaterialsListThroughItsButtons) {
  Nine(1);
  Kind(0, "optProfile", "optVosk");
  screens().Screen(9)->cmdNext->click();
  AuxPropertiesScreen* p = Properties();
  p->SSTab1->setCurrentIndex(2);
  EXPECT_EQ(p->MaterialShown(), 1);  // a new project has one empty material
  Type(Box("txtDescript"), "A");
  for (const char* name : {"B", "C"}) {
    p->cmdAddMaterial->click();
    Type(Box("txtDescript"), name);
  }
  // The topsoil fill, described on tab 4.
  p->SSTab1->setCurrentIndex(3);
  Child<QRadioButton>(p, "optExternal(0)")->click();
  p->SSTab1->setCurrentIndex(4);
  EXPECT_EQ(p->MaterialShown(), 4);
  Type(Box("txtPlastic"), "12");
  p->SSTab1->setCurrentIndex(2);
  EXPECT_EQ(Box("txtDescript")->text(), "A");
  p->cmdNextMaterial->click();
  EXPECT_EQ(p->lblNo->text(), "2");
  p->cmdDeleteMaterial->click();
  EXPECT_EQ(Box("txtDescript")->text(), "C");
  EXPECT_EQ(p->lblNo->text(), "2");
  EXPECT_FALSE(p->cmdNextMaterial->isEnabled());
  p->SSTab1->setCurrentIndex(4);
  EXPECT_EQ(p->MaterialShown(), 3);
  EXPECT_EQ(Box("txtPlastic")->text(), "12");
  // Range opens the editor on the material shown and the property.
  Child<QPushButton>(p, "cmdPlastic")->click();
  EXPECT_EQ(rangeArgs, (QStringList{"3", "1"}));
  EXPECT_EQ(project().distPropertyCode, 1);
  // Deleting down to nothing: the fill stays the topsoil fill.
  p->SSTab1->setCurrentIndex(2);
  p->cmdDeleteMaterial->click();
  p->cmdDeleteMaterial->setEnabled(true);  // as after a new load
  p->cmdDeleteMaterial->click();
  EXPECT_EQ(project().materialCount[0], 0);
  EXPECT_EQ(p->MaterialShown(), 0);
  EXPECT_EQ(p->lblNo->text(), "1");
  EXPECT_EQ(project().materialRecords(0, project().materialOrder(0, 1)).plasticityIndex, "12");
}

// A new material, added or inserted after one that carries the other
// property of percent clay and detachment rate, shows empty fields, and
// choosing that property stores nothing of the material shown before.
TEST_F(AuxScreens, NewMaterialsShowEmptyFields) {
  Nine(1);
  Kind(0, "optProfile", "optVosk");
  screens().Screen(9)->cmdNext->click();
  AuxPropertiesScreen* p = Properties();
  p->SSTab1->setCurrentIndex(2);
  Type(Box("txtDescript"), "A");
  Type(Box("txtPercent"), "30");
  p->cmdAddMaterial->click();
  Type(Box("txtDescript"), "B");
  Child<QRadioButton>(p, "optDetach")->click();
  Type(Box("txtDetach"), "1.2");
  Type(Box("txtPlastic"), "14");
  for (QPushButton* button : {p->cmdInsertMaterial, p->cmdAddMaterial}) {
    // From material B each time.
    for (int k = 0; k < 4 && Box("txtDescript")->text() != "B"; ++k) p->cmdNextMaterial->click();
    ASSERT_EQ(Box("txtDetach")->text(), "1.2");
    button->click();
    const int shown = p->MaterialShown();
    for (const char* box : {"txtDescript", "txtPlastic", "txtDry", "txtPercent", "txtDetach", "txtHead",
                            "txtRepresent"})
      EXPECT_EQ(Box(box)->text(), "") << box << " after " << button->objectName().toStdString();
    EXPECT_TRUE(Child<QRadioButton>(p, "optPercent")->isChecked());
    // Choosing the detachment rate on the new material, then moving on.
    Child<QRadioButton>(p, "optDetach")->click();
    p->cmdPreMaterial->click();
    const MaterialRecord& fresh = project().materialRecords(0, project().materialOrder(0, shown));
    EXPECT_EQ(fresh.detachmentRate, "") << button->objectName().toStdString();
    EXPECT_EQ(fresh.plasticityIndex, "");
  }
  // B is still B.
  const MaterialRecord& b = project().materialRecords(0, project().materialOrder(0, 3));
  EXPECT_EQ(b.description, "B");
  EXPECT_EQ(b.detachmentRate, "1.2");
}

TEST_F(AuxScreens, EnteringThePropertiesScreenKeepsTheMaterialsRead) {
  Nine(1);
  Kind(0, "optProfile", "optVosk");
  // As after a deck was read: the records hold the materials, the
  // material controls of the store are empty.
  MaterialRecord& m = project().materialRecords(0, project().materialOrder(0, 1));
  m.description = "Lean clay";
  m.plasticityIndex = "15";
  m.dryDensity = "105";
  screens().Screen(9)->cmdNext->click();
  AuxPropertiesScreen* p = Properties();
  EXPECT_EQ(m.plasticityIndex, "15");
  EXPECT_EQ(m.description, "Lean clay");
  p->SSTab1->setCurrentIndex(2);
  EXPECT_EQ(Box("txtPlastic")->text(), "15");
  EXPECT_EQ(Box("txtDry")->text(), "105");
}

// ---------------------------------------------------------------- a deck's materials

// One material as the deck's ASMATERIAL and ASCOORD rows give it: its
// description, the six property boxes and the option chosen.
struct MaterialView {
  const char* description;
  const char *plastic, *represent, *percent, *detach, *dry, *head;
  bool percentChosen;
};
const MaterialView kEmptyMaterial{"", "", "", "", "", "", "", true};

struct DeckMaterials {
  const char* deck;  // under the test data folder
  std::vector<MaterialView> listed;  // list positions 1..count
  std::vector<MaterialView> fills;   // the topsoil and general fills shown on tabs 4 and 5
};

const DeckMaterials kExample{"../../examples/Example/EXAMPLE.QLC",
                             {{"Lean clay", "15", "0.003", "30", "", "105", "0.5", true},
                              {"Silty sand", "4", "0.01", "", "1.2", "100", "0.05", false},
                              {"Shale", "10", "0.5", "15", "", "130", "0.8", true}},
                             {{"", "8", "0.002", "20", "", "95", "0.01", true}}};
const DeckMaterials kFiveMaterials{"screens/materials5.QLC",
                                   {{"Sandy loam", "3", "0.02", "", "0.8", "98", "0.02", false},
                                    {"Lean clay", "15", "0.003", "30", "", "105", "0.5", true},
                                    {"Fat clay", "", "0.001", "45", "", "90", "", true},
                                    {"Shale", "12", "0.4", "", "2.5", "140", "1.1", false},
                                    {"Gravel", "2", "0.8", "", "", "120", "0.3", true}},
                                   {{"", "8", "0.002", "20", "", "95", "0.01", true},
                                    {"", "6", "0.05", "", "3.0", "110", "0.2", false}}};

// The ASMATERIAL record of a deck with its rows and ENDTABLE, line ends
// included, as bytes.
std::string MaterialRows(const std::string& path) {
  const std::string text = testsupport::readFile(path);
  const std::size_t from = text.find("\r\nASMATERIAL");
  if (from == std::string::npos) return {};
  const std::size_t end = text.find("\r\nENDTABLE\r\n", from + 2);
  if (end == std::string::npos) return {};
  return text.substr(from + 2, end + 12 - (from + 2));
}

class AuxDeckMaterials : public AuxScreens {
 protected:
  // Opens a copy of `deck` as the open command reads it and goes to the
  // Material Properties tab of its spillway through screen 9's Next.
  void Open(const std::string& deck, bool toMaterials = true) {
    ASSERT_TRUE(dir.isValid());
    source = std::string(QUELDA_TEST_DATA) + "/" + deck;
    copy = dir.filePath(QString("DECK%1.QLC").arg(++opened)).toStdString();
    ASSERT_TRUE(QFile::copy(QString::fromStdString(source), QString::fromStdString(copy)));
    {
      ChangeTracker::Suspend quiet(shell->changes());
      UnloadInputScreens(project());
      ResetProjectData(project());
      QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
      ReadInputFile(project(), copy);
    }
    ASSERT_FALSE(MaterialRows(copy).empty());
    Show(9)->cmdNext->click();
    ASSERT_TRUE(OnView(kAuxPropertiesScreen));
    if (toMaterials) Properties()->SSTab1->setCurrentIndex(2);
  }
  // What the tab shows against the material numbered `n`.
  void ExpectShows(int n, const MaterialView& m, const std::string& where) {
    AuxPropertiesScreen* p = Properties();
    const std::string at = where + ", material " + std::to_string(n);
    EXPECT_EQ(p->lblNo->text().toStdString(), std::to_string(n)) << at;
    EXPECT_EQ(Box("txtDescript")->text().toStdString(), m.description) << at;
    const std::pair<const char*, const char*> boxes[] = {{"txtPlastic", m.plastic}, {"txtRepresent", m.represent},
                                                         {"txtPercent", m.percent}, {"txtDetach", m.detach},
                                                         {"txtDry", m.dry},         {"txtHead", m.head}};
    for (const auto& [box, text] : boxes) EXPECT_EQ(Box(box)->text().toStdString(), text) << at << ", " << box;
    EXPECT_EQ(Child<QRadioButton>(p, "optPercent")->isChecked(), m.percentChosen) << at;
    EXPECT_EQ(Child<QRadioButton>(p, "optDetach")->isChecked(), !m.percentChosen) << at;
  }
  // Save As to a new deck in the folder; the saved deck's path.
  std::string Save() {
    const std::string saved = dir.filePath("SAVED.QLC").toStdString();
    std::string message;
    EXPECT_TRUE(SaveDeck(project(), saved, &message)) << message;
    return saved;
  }
  // Home, then Save As.
  std::string HomeAndSave() {
    Properties()->cmdHome->click();
    return Save();
  }

  QTemporaryDir dir;
  std::string source, copy;
  int opened = 0;
};

// Next and Previous over every material, both ways, and a new material
// inserted or added between them and deleted again: each move shows that
// material's own values, an empty one as empty. Nothing typed, the save
// keeps the materials' rows byte for byte.
TEST_F(AuxDeckMaterials, EveryMaterialShowsItsOwnValuesAndTheRowsSaveUnchanged) {
  for (const DeckMaterials* deck : {&kExample, &kFiveMaterials}) {
    SCOPED_TRACE(deck->deck);
    Open(deck->deck);
    AuxPropertiesScreen* p = Properties();
    const auto& m = deck->listed;
    const int count = static_cast<int>(m.size());
    ASSERT_EQ(project().materialCount[0], count);
    auto expect = [&](int n, const std::string& where) { ExpectShows(n, m[static_cast<size_t>(n - 1)], where); };
    // Moves with the material buttons from the material shown to material n.
    auto go = [&](int n) {
      for (int k = 0; k < 2 * kMaxMaterials && p->MaterialShown() > n && p->cmdPreMaterial->isEnabled(); ++k)
        p->cmdPreMaterial->click();
      for (int k = 0; k < 2 * kMaxMaterials && p->MaterialShown() < n && p->cmdNextMaterial->isEnabled(); ++k)
        p->cmdNextMaterial->click();
      ASSERT_EQ(p->MaterialShown(), n);
    };
    for (int n = 1; n <= count; ++n) {
      expect(n, "Next");
      if (n < count) p->cmdNextMaterial->click();
    }
    EXPECT_FALSE(p->cmdNextMaterial->isEnabled());
    for (int n = count; n >= 1; --n) {
      expect(n, "Previous");
      if (n > 1) p->cmdPreMaterial->click();
    }
    // A new material inserted before each listed one, reached again from
    // both sides, then deleted.
    for (int n = 1; n <= count; ++n) {
      go(n);
      p->cmdInsertMaterial->click();
      ExpectShows(n, kEmptyMaterial, "Insert");
      // The list again from material 1 (Next is off after an Insert).
      p->SSTab1->setCurrentIndex(0);
      p->SSTab1->setCurrentIndex(2);
      go(n);
      ExpectShows(n, kEmptyMaterial, "Next to the new one");
      p->cmdNextMaterial->click();
      ExpectShows(n + 1, m[static_cast<size_t>(n - 1)], "Next after the new one");
      p->cmdPreMaterial->click();
      ExpectShows(n, kEmptyMaterial, "Previous to the new one");
      p->cmdDeleteMaterial->click();
      expect(n, "Delete");
      if (n > 1) {
        p->cmdPreMaterial->click();
        expect(n - 1, "Previous after Delete");
      }
    }
    // One added after the last, left and entered again, then deleted.
    go(count);
    p->cmdAddMaterial->click();
    ExpectShows(count + 1, kEmptyMaterial, "Add");
    p->cmdPreMaterial->click();
    expect(count, "Previous after Add");
    p->cmdNextMaterial->click();
    ExpectShows(count + 1, kEmptyMaterial, "Next after Add");
    p->cmdDeleteMaterial->click();
    expect(count, "Delete after Add");
    ASSERT_EQ(project().materialCount[0], count);
    // The fills, on their own tabs, and back to the list.
    for (size_t f = 0; f < deck->fills.size(); ++f) {
      p->SSTab1->setCurrentIndex(4 + static_cast<int>(f));
      ExpectShows(count + 1 + static_cast<int>(f), deck->fills[f], "fill tab");
    }
    p->SSTab1->setCurrentIndex(2);
    expect(1, "tab 2 again");
    go(count);
    expect(count, "Next again");

    const std::string saved = HomeAndSave();
    EXPECT_EQ(MaterialRows(saved), MaterialRows(source));
    EXPECT_TRUE(messages.empty()) << LastText().toStdString();
  }
}

// After every material command, Previous leads to a material exactly when
// one comes before the one shown and Next when one comes after it.
TEST_F(AuxDeckMaterials, TheMoveButtonsLeadWhereAMaterialIs) {
  Open(kFiveMaterials.deck);
  AuxPropertiesScreen* p = Properties();
  auto expectButtons = [&](const std::string& where) {
    const int n = p->MaterialShown(), count = project().materialCount[0];
    const std::string at = where + ", material " + std::to_string(n) + " of " + std::to_string(count);
    EXPECT_EQ(p->cmdPreMaterial->isEnabled(), n > 1) << at;
    EXPECT_EQ(p->cmdNextMaterial->isEnabled(), n < count) << at;
  };
  expectButtons("the tab entered");
  const int count = project().materialCount[0];
  for (int n = 1; n <= count; ++n) {
    while (p->MaterialShown() < n && p->cmdNextMaterial->isEnabled()) p->cmdNextMaterial->click();
    ASSERT_EQ(p->MaterialShown(), n);
    expectButtons("Next");
    p->cmdInsertMaterial->click();
    expectButtons("Insert");
    p->cmdNextMaterial->click();
    expectButtons("Next after Insert");
    p->cmdPreMaterial->click();
    expectButtons("Previous after Insert");
    p->cmdDeleteMaterial->click();
    expectButtons("Delete");
  }
  p->cmdAddMaterial->click();
  expectButtons("Add");
  p->cmdPreMaterial->click();
  expectButtons("Previous after Add");
  while (p->MaterialShown() > 1 && p->cmdPreMaterial->isEnabled()) p->cmdPreMaterial->click();
  expectButtons("back to the first");
  p->cmdDeleteMaterial->click();
  expectButtons("Delete of the first");
}

// Clicking an option stores that material's own value of the property
// chosen, an empty one as empty, and no other material's.
TEST_F(AuxDeckMaterials, AnOptionClickedChangesOnlyItsMaterialsRow) {
  Open(kExample.deck);
  AuxPropertiesScreen* p = Properties();
  p->cmdNextMaterial->click();
  ExpectShows(2, kExample.listed[1], "Silty sand");
  Child<QRadioButton>(p, "optPercent")->click();
  p->cmdPreMaterial->click();
  ExpectShows(1, kExample.listed[0], "Lean clay");
  Child<QRadioButton>(p, "optDetach")->click();
  p->cmdNextMaterial->click();
  ExpectShows(2, {"Silty sand", "4", "0.01", "", "1.2", "100", "0.05", true}, "Silty sand, percent clay chosen");
  const std::vector<std::string> rows = testsupport::splitLines(MaterialRows(HomeAndSave()));
  const std::vector<std::string> expected = {
      "ASMATERIAL4",
      "          1         15        0.003     -         105       0.5",
      "          2         4         0.01                100       0.05",
      "          3         10        0.5       15        130       0.8",
      "          4         8         0.002     20        95        0.01",
      "ENDTABLE"};
  EXPECT_EQ(rows, expected);
}

// ---------------------------------------------------------------- leaving the properties screen

// Every way out of the properties screen: its three buttons, another screen
// shown as the Windows menu and the error table show one, and the close box.
enum class WayOut { Home, Next, Previous, OtherScreen, Close };
const std::pair<WayOut, const char*> kWaysOut[] = {{WayOut::Home, "Home"},
                                                   {WayOut::Next, "Next"},
                                                   {WayOut::Previous, "Previous"},
                                                   {WayOut::OtherScreen, "another screen shown"},
                                                   {WayOut::Close, "close box"}};

// A deck's bytes but the parts each save writes anew: the time of its
// MODIFIED records and the report path of its link records.
std::string SaveInvariant(const std::string& path) {
  std::string out;
  for (std::string line : testsupport::splitLines(testsupport::readFile(path))) {
    if (line.rfind("MODIFIED", 0) == 0) line = "MODIFIED";
    if (line.rfind("QUELDA    ", 0) == 0 && line.size() > 20 && line.compare(10, 10, "QUELDA") != 0)
      line = line.substr(0, 20) + "<report>";
    out += line + "\r\n";
  }
  return out;
}

class AuxLeaving : public AuxDeckMaterials {
 protected:
  // Opens `deck`, shows spillway `s` on the properties screen (every
  // spillway of the decks here is given by its profile), goes to `tab`.
  void ShowSpillwayTab(const std::string& deck, int s, int tab) {
    Open(deck, false);
    for (int k = 0; k < s; ++k) Properties()->cmdNext->click();
    ASSERT_EQ(Properties()->Shown(), s);
    Properties()->SSTab1->setCurrentIndex(tab);
    ASSERT_EQ(Properties()->SSTab1->currentIndex(), tab);
  }
  void Leave(WayOut way) {
    AuxPropertiesScreen* p = Properties();
    switch (way) {
      case WayOut::Home: p->cmdHome->click(); break;
      case WayOut::Next: p->cmdNext->click(); break;
      case WayOut::Previous: p->cmdPrev->click(); break;
      case WayOut::OtherScreen: ASSERT_TRUE(RunCommand("screens.show", p, "screen 3", {"3"})); break;
      case WayOut::Close: p->SubWindow()->close(); break;
    }
  }
};

// Every tab of every spillway, left by every way out, then saved: the deck
// is the one opened.
TEST_F(AuxLeaving, EveryTabLeftEveryWayKeepsTheDeck) {
  struct WalkedDeck {
    const char* deck;
    std::vector<std::vector<int>> tabs;  // the tabs on view, per spillway
  };
  // The example's one Integrity spillway has an external topsoil fill; the
  // three spillways here: Integrity with both fills external, Stability,
  // Integrity with the topsoil in place and the general fill external.
  const WalkedDeck decks[] = {{kExample.deck, {{0, 1, 2, 3, 4}}},
                              {"screens/spillways3.QLC", {{0, 1, 2, 3, 4, 5}, {0, 1}, {0, 1, 2, 3, 5}}}};
  for (const WalkedDeck& d : decks) {
    Open(d.deck, false);
    ASSERT_EQ(project().auxSpillwayCount, static_cast<int>(d.tabs.size())) << d.deck;
    for (int s = 0; s < project().auxSpillwayCount; ++s) {
      ShowSpillwayTab(d.deck, s, 0);
      std::vector<int> onView;
      for (int tab = 0; tab < 6; ++tab)
        if (Properties()->SSTab1->isTabVisible(tab) && Properties()->SSTab1->isTabEnabled(tab)) onView.push_back(tab);
      ASSERT_EQ(onView, d.tabs[static_cast<size_t>(s)]) << d.deck << ", spillway " << s + 1;
      for (int tab : onView) {
        for (const auto& [way, name] : kWaysOut) {
          SCOPED_TRACE(std::string(d.deck) + ", spillway " + std::to_string(s + 1) + ", tab " +
                       std::to_string(tab) + ", " + name);
          ShowSpillwayTab(d.deck, s, tab);
          Leave(way);
          EXPECT_EQ(SaveInvariant(Save()), SaveInvariant(source));
          EXPECT_TRUE(messages.empty()) << LastText().toStdString();
          messages.clear();
        }
      }
    }
  }
}

// A general fill made external and typed on its tab, then left by every way
// out: the values typed are on the tab when it is shown again and in the
// saved material rows.
TEST_F(AuxLeaving, AFillTypedOnItsTabIsKept) {
  for (const auto& [way, name] : kWaysOut) {
    SCOPED_TRACE(name);
    ShowSpillwayTab(kExample.deck, 0, 3);
    Child<QRadioButton>(Properties(), "optExternal(1)")->click();
    Properties()->SSTab1->setCurrentIndex(5);
    ASSERT_EQ(Properties()->SSTab1->currentIndex(), 5);
    const std::pair<const char*, const char*> typed[] = {
        {"txtPlastic", "7"}, {"txtRepresent", "0.04"}, {"txtPercent", "12"}, {"txtDry", "99"}, {"txtHead", "0.3"}};
    for (const auto& [box, text] : typed) Type(Box(box), text);
    Leave(way);
    const std::vector<std::string> rows = testsupport::splitLines(MaterialRows(Save()));
    const std::vector<std::string> expected = {
        "ASMATERIAL4         5         ",
        "          1         15        0.003     30        105       0.5",
        "          2         4         0.01      -1.2      100       0.05",
        "          3         10        0.5       15        130       0.8",
        "          4         8         0.002     20        95        0.01",
        "          5         7         0.04      12        99        0.3",
        "ENDTABLE"};
    EXPECT_EQ(rows, expected);
    // Shown again on its tab.
    Show(kAuxPropertiesScreen);
    Properties()->SSTab1->setCurrentIndex(5);
    ASSERT_EQ(Properties()->SSTab1->currentIndex(), 5);
    ExpectShows(5, {"", "7", "0.04", "12", "", "99", "0.3", true}, name);
    messages.clear();
  }
}

TEST_F(AuxScreens, DistributionStoredByTheEditorDisablesThePropertyBox) {
  Nine(1);
  Kind(0, "optProfile", "optVosk");
  screens().Screen(9)->cmdNext->click();
  AuxPropertiesScreen* p = Properties();
  p->SSTab1->setCurrentIndex(2);
  Type(Box("txtPercent"), "30");
  // What the editor's OK does for a distribution, then for a constant.
  RegisterCommand("sampling.range", [this](QWidget*, const QStringList&) {
    inputs().SetText("frmAuxSpillwayProfile.txtPercent", "PDF");
    inputs().SetEnabled("frmAuxSpillwayProfile.txtPercent", false);
  });
  Child<QPushButton>(p, "cmdPercent")->click();
  EXPECT_EQ(Box("txtPercent")->text(), "PDF");
  EXPECT_FALSE(Box("txtPercent")->isEnabled());
  RegisterCommand("sampling.range", [this](QWidget*, const QStringList&) {
    inputs().SetEnabled("frmAuxSpillwayProfile.txtPercent", true);
    inputs().SetText("frmAuxSpillwayProfile.txtPercent", "35");
  });
  Child<QPushButton>(p, "cmdPercent")->click();
  EXPECT_EQ(Box("txtPercent")->text(), "35");
  EXPECT_TRUE(Box("txtPercent")->isEnabled());
}

TEST_F(AuxScreens, GridEditorsThroughKeys) {
  Nine(1);
  Kind(0, "optProfile", "optVosk");
  screens().Screen(9)->cmdNext->click();
  AuxPropertiesScreen* p = Properties();
  // Reaches 1 and 2: the conditions of a reach the profile has are kept.
  for (int k = 1; k <= 3; ++k) {
    inputs().SetCell("frmAuxSpillwayProfile.grdProfile", 1, k, std::to_string((k - 1) * 50));
    inputs().SetCell("frmAuxSpillwayProfile.grdProfile", 2, k, "1000");
  }
  ScreenGrid* cond = p->grdCond;
  cond->setFocus();
  cond->SetCurrentCell(2, 1);
  QTest::keyClicks(cond, "b");
  EXPECT_EQ(cond->CellText(2, 1), "7.6");
  EXPECT_EQ(inputs().Cell("frmAuxSpillwayProfile.grdCond", 2, 1), "7.6");
  QTest::keyClick(cond, Qt::Key_B);  // refused
  EXPECT_EQ(cond->CellText(2, 1), "7.6");
  QTest::keyClick(cond, Qt::Key_Return);
  EXPECT_EQ(cond->Row(), 3);
  cond->SetCurrentCell(2, 2);
  QTest::keyClicks(cond, "1c");
  EXPECT_EQ(cond->CellText(2, 2), "1c");
  cond->SetCurrentCell(5, 20);
  QTest::keyClick(cond, Qt::Key_Return);
  EXPECT_EQ(std::make_pair(cond->Row(), cond->Col()), std::make_pair(2, 1));
  // Reach 3 has no end point: its conditions would not be saved.
  messages.clear();
  cond->SetCurrentCell(3, 3);
  QTest::keyClick(cond, Qt::Key_5);
  EXPECT_EQ(cond->CellText(3, 3), "");
  EXPECT_EQ(LastText().toStdString(),
            "Reach 3, Veg Cov Factor: the surface profile has no reach 3 (points 3 and 4 with their stations), "
            "and the save keeps the conditions of its reaches only.");

  ScreenGrid* profile = p->grdProfile;
  profile->setFocus();
  for (auto [col, text] : {std::pair{1, "0"}, std::pair{2, "50"}, std::pair{3, "40"}}) {
    profile->SetCurrentCell(1, col);
    QTest::keyClicks(profile, text);
    QTest::keyClick(profile, Qt::Key_Return);
  }
  EXPECT_EQ(LastText(), "Values must be increasing.");
  EXPECT_EQ(profile->CellText(1, 3), "");
  EXPECT_EQ(profile->CellText(1, 2), "50");
  // Leaving the profile numbers the reaches.
  p->cmdNext->setFocus();
  EXPECT_EQ(inputs().Cell("frmAuxSpillwayProfile.grdCond", 0, 1), "0");
  EXPECT_EQ(inputs().Cell("frmAuxSpillwayProfile.grdCond", 1, 1), "50");
}

// The reach stations on view in the conditions grid are always those of the
// spillway shown, whichever spillway was shown before and however many
// points it had: moving on and back through three spillways (the second
// with no profile at all) and typing a shorter profile.
TEST_F(AuxScreens, ReachStationsFollowTheProfileOfTheSpillwayShown) {
  const std::vector<std::vector<const char*>> stations = {
      {"-300", "-100", "0", "100", "250", "450", "700"}, {}, {"0", "50", "100", "150"}};
  for (size_t s = 0; s < stations.size(); ++s)
    for (size_t k = 0; k < stations[s].size(); ++k) {
      project().auxSpillwayRecords[static_cast<int>(s)].profile(1, static_cast<int>(k) + 1) = stations[s][k];
      project().auxSpillwayRecords[static_cast<int>(s)].profile(2, static_cast<int>(k) + 1) = "1000";
    }
  Nine(3);
  for (int i = 0; i < 3; ++i) Kind(i, "optProfile", "optVosk");
  screens().Screen(9)->cmdNext->click();
  AuxPropertiesScreen* p = Properties();
  ASSERT_TRUE(p);
  // Reach i runs from point i to point i + 1; no other reach shows a station.
  auto expectReaches = [p](const std::vector<const char*>& points, const std::string& where) {
    for (int c = 1; c <= 20; ++c) {
      const bool reach = static_cast<size_t>(c) < points.size();
      EXPECT_EQ(p->grdCond->CellText(0, c).toStdString(), reach ? points[static_cast<size_t>(c) - 1] : "")
          << where << ", reach " << c << " begins";
      EXPECT_EQ(p->grdCond->CellText(1, c).toStdString(), reach ? points[static_cast<size_t>(c)] : "")
          << where << ", reach " << c << " ends";
    }
  };
  ASSERT_EQ(p->Shown(), 0);
  expectReaches(stations[0], "A");
  for (int s : {1, 2}) {
    p->cmdNext->click();
    ASSERT_EQ(p->Shown(), s);
    expectReaches(stations[static_cast<size_t>(s)], "next to " + std::to_string(s));
  }
  for (int s : {1, 0}) {
    p->cmdPrev->click();
    ASSERT_EQ(p->Shown(), s);
    expectReaches(stations[static_cast<size_t>(s)], "back to " + std::to_string(s));
  }
  // B typed with four points after A's seven: reaches 4-6 go.
  p->cmdNext->click();
  ASSERT_EQ(p->Shown(), 1);
  ScreenGrid* profile = p->grdProfile;
  profile->setFocus();
  const std::vector<const char*> typed = {"10", "20", "30", "40"};
  for (size_t k = 0; k < typed.size(); ++k) {
    profile->SetCurrentCell(1, static_cast<int>(k) + 1);
    QTest::keyClicks(profile, typed[k]);
    QTest::keyClick(profile, Qt::Key_Return);
    QTest::keyClicks(profile, "1000");
    QTest::keyClick(profile, Qt::Key_Return);
  }
  p->cmdNext->setFocus();
  expectReaches(typed, "B typed");
  // Points deleted from A's profile take their reaches with them.
  p->cmdPrev->click();
  ASSERT_EQ(p->Shown(), 0);
  for (int c = 4; c <= 7; ++c) inputs().SetCell("frmAuxSpillwayProfile.grdProfile", 1, c, "");
  profile->setFocus();
  p->cmdNext->setFocus();
  expectReaches({"-300", "-100", "0"}, "A shortened");
}

TEST_F(AuxScreens, EditMenuColumnsAndCrossSectionBoxes) {
  Nine(1);
  Kind(0, "optProfile", "optNone");
  screens().Screen(9)->cmdNext->click();
  AuxPropertiesScreen* p = Properties();
  const std::string prof = "frmAuxSpillwayProfile.grdProfile";
  for (int c = 1; c <= 21; ++c) inputs().SetCell(prof, 1, c, std::to_string(c * 10));
  auto action = [p](const char* name) { return p->findChild<QAction*>(name); };
  // On the conditions grid the column commands do nothing.
  QTest::mouseClick(p->grdCond->viewport(), Qt::LeftButton, {},
                    p->grdCond->visualItemRect(p->grdCond->item(2, 2)).center());
  action("mnuInsertColumn")->trigger();
  EXPECT_EQ(inputs().Cell(prof, 1, 2), "20");
  // On the profile: points 2-20 move to 3-21, point 21 is lost, the reaches follow.
  QTest::mouseClick(p->grdProfile->viewport(), Qt::LeftButton, {},
                    p->grdProfile->visualItemRect(p->grdProfile->item(1, 2)).center());
  ASSERT_EQ(p->grdProfile->Col(), 2);
  action("mnuInsertColumn")->trigger();
  EXPECT_EQ(inputs().Cell(prof, 1, 2), "");
  EXPECT_EQ(inputs().Cell(prof, 1, 3), "20");
  EXPECT_EQ(inputs().Cell(prof, 1, 21), "200");
  // Reach 1 ends at the emptied point: none; reach 2 begins there.
  const std::string cond = "frmAuxSpillwayProfile.grdCond";
  EXPECT_EQ(inputs().Cell(cond, 0, 1), "");
  EXPECT_EQ(inputs().Cell(cond, 1, 1), "");
  EXPECT_EQ(inputs().Cell(cond, 0, 2), "");
  EXPECT_EQ(inputs().Cell(cond, 1, 2), "20");
  EXPECT_EQ(inputs().Cell(cond, 0, 3), "20");

  // Enter in the side slope moves on to the bottom width, then to Next; a
  // pasted negative value is refused when the box is left.
  p->SSTab1->setCurrentIndex(1);
  QLineEdit* side = Box("txtSide");
  Type(side, "-2");  // the minus sign cannot be typed
  EXPECT_EQ(side->text(), "2");
  QTest::keyClick(side, Qt::Key_Return);
  QTRY_VERIFY_WITH_TIMEOUT(Box("txtBottom")->hasFocus(), 5000);
  inputs().SetText("frmAuxSpillwayProfile.txtBottom", "-1");
  QTest::keyClick(Box("txtBottom"), Qt::Key_Return);
  EXPECT_EQ(LastText(), "Bottom Width must be greater than or equal to 0.");
  EXPECT_EQ(Box("txtBottom")->text(), "");
}

TEST_F(AuxScreens, RatingTablesPerSpillway) {
  Nine(2);
  Kind(0, "optRating", "optNone");
  Kind(1, "optRating", "optNone");
  screens().Screen(9)->cmdNext->click();
  auto* r = dynamic_cast<AuxRatingScreen*>(screens().Screen(kAuxRatingScreen));
  ScreenGrid* g = r->grdTable[0];
  g->setFocus();
  g->SetCurrentCell(1, 1);
  for (const char* keys : {"100", "1", "100", "2", "99"}) {
    QTest::keyClicks(g, keys);
    QTest::keyClick(g, Qt::Key_Return);
  }
  EXPECT_EQ(LastText(), "Values must be increasing.");
  EXPECT_EQ(g->CellText(3, 1), "");
  EXPECT_EQ(inputs().Cell("frmAuxRatingTable.grdTable(0)", 2, 2), "2");
  QTest::keyClicks(g, "x");
  EXPECT_EQ(g->CellText(3, 1), "");
  r->cmdNext->click();  // grid 2 in the same window
  ASSERT_TRUE(OnView(kAuxRatingScreen));
  EXPECT_FALSE(g->isVisible());
  EXPECT_TRUE(r->grdTable[1]->isVisible());
  EXPECT_EQ(r->windowTitle(), "Auxiliary Spillway Rating Table: B");
  r->cmdNext->click();  // no integrity: the walk ends at screen 1
  EXPECT_TRUE(OnView(1));
  EXPECT_FALSE(OnView(kAuxRatingScreen));
  EXPECT_EQ(runs, 0);
}

TEST_F(AuxScreens, HeadcutPlot) {
  auto* h = Show(kHeadcutScreen);
  EXPECT_FALSE(Child<QWidget>(h, "Frame2")->isVisible());
  h->cmdPlot->click();  // Brix
  EXPECT_EQ(headcutPlots, 1);
  EXPECT_EQ(project().headcutModelOption, 1);
  Child<QRadioButton>(h, "optOrlec")->click();
  EXPECT_TRUE(Child<QWidget>(h, "Frame2")->isVisible());
  QTest::keyClicks(Child<QLineEdit>(h, "txta2"), "3");
  QTest::keyClicks(Child<QLineEdit>(h, "txtb2"), "4");
  h->cmdPlot->click();
  EXPECT_EQ(LastText(), "Enter the Required Values");
  EXPECT_EQ(messages.back().title, "Insufficient Input");
  EXPECT_EQ(headcutPlots, 1);
  QTest::keyClicks(Child<QLineEdit>(h, "txtc2"), " 0.5 ");
  h->cmdPlot->click();
  EXPECT_EQ(headcutPlots, 2);
  EXPECT_EQ(project().headcutCurveSet, 2);
  EXPECT_EQ(Child<QLineEdit>(h, "txtc2")->text(), "0.5");
  Child<QRadioButton>(h, "optLogLog")->click();
  EXPECT_EQ(Child<QLabel>(h, "lblExp2")->text(), "Exponent");
  Child<QRadioButton>(h, "optSemiLog")->click();
  EXPECT_EQ(Child<QLabel>(h, "lblExp2")->text(), "Rate Constant    (ft/h) / (ft^3 / s)^1/3");
}

}  // namespace
}  // namespace quelda::test

namespace quelda::test {
namespace {

// The grids whose columns are profile points (the profile, and the layer
// table of a material) scrolled to every position: every column on view,
// the frozen one of the row names included, shows its heading.
TEST_F(AuxScreens, TheScrolledPointGridsHeadEveryColumnOnView) {
  Nine(1);
  Kind(0, "optProfile", "optVosk");
  screens().Screen(9)->cmdNext->click();
  AuxPropertiesScreen* p = Properties();
  ASSERT_TRUE(p);
  for (int tab : {0, 2}) {
    p->SSTab1->setCurrentIndex(tab);
    ScreenGrid* g = tab == 0 ? p->grdProfile : p->grdTable;
    ASSERT_NE(g, nullptr);
    SCOPED_TRACE(g->Name());
    QTRY_VERIFY(g->isVisible());
    QTableView* top = g->FrozenView(DataGrid::Frozen::Top);
    QTableView* left = g->FrozenView(DataGrid::Frozen::Left);
    QTableView* corner = g->FrozenView(DataGrid::Frozen::Corner);
    QScrollBar* bar = g->horizontalScrollBar();
    ASSERT_GT(bar->maximum(), 0) << "the grid scrolls";
    for (int v = bar->minimum(); v <= bar->maximum(); ++v) {
      bar->setValue(v);
      QTRY_COMPARE(top->horizontalScrollBar()->value(), v);
      // The frozen column of the row names.
      EXPECT_EQ(corner->indexAt(QPoint(1, 1)).data().toString().trimmed(), "Point") << "scrolled to " << v;
      // The columns on view right of it, as the grid places them.
      for (int c = 1; c < g->Cols(); ++c) {
        const QRect cell = g->visualRect(g->model()->index(1, c));
        if (cell.right() <= left->width() || cell.left() >= g->viewport()->width()) continue;
        const int x = (std::max(cell.left(), left->width()) + std::min(cell.right(), g->viewport()->width())) / 2;
        const QModelIndex shown = top->indexAt(QPoint(x, top->rowViewportPosition(0) + 1));
        EXPECT_EQ(shown.column(), c) << "scrolled to " << v;
        EXPECT_EQ(shown.data().toString(), QString::number(c)) << "scrolled to " << v << ", column " << c;
      }
    }
  }
}

}  // namespace
}  // namespace quelda::test
