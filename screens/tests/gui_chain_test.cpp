// The screens through their widgets: the chain's moves, the close box, Home
// Screen, the menu swap and the changed-data flag.
#include <QAction>
#include <QClipboard>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

#include "screens/chain.h"
#include "screens/tests/screen_fixture.h"

namespace quelda::test {
namespace {

using ScreenChain = ScreenFixture;

TEST_F(ScreenChain, HomeNextShowsProjectInformationAndNextWalksTheChain) {
  RunCommand("home.cmdNext", shell->homeSub()->widget(), "x");
  EXPECT_TRUE(OnView(1));
  EXPECT_TRUE(shell->homeSub()->isHidden());
  inputs().SelectOption("frmPSType.optSingleCir");
  // 1 -> 2 -> 3 -> 4 -> 5 -> 6 -> 7 -> 8 -> auxiliary spillways (not built
  // yet).
  for (int n = 1; n <= 6; ++n) {
    screens().Screen(n)->cmdNext->click();
    EXPECT_TRUE(OnView(n + 1)) << n;
    EXPECT_FALSE(OnView(n)) << n;
  }
  EXPECT_TRUE(OnView(7));
  EXPECT_FALSE(OnView(6));
  screens().Screen(7)->cmdNext->click();
  EXPECT_TRUE(OnView(8));
  messages.clear();
  screens().Screen(8)->cmdNext->click();
  EXPECT_TRUE(OnView(8));
  EXPECT_EQ(LastText(), "The Auxiliary Spillways screen is not available yet in this version of Quelda C.");
  // And back: 8 -> 7 -> 6 -> 5 -> 4.
  screens().Screen(8)->cmdPrev->click();
  EXPECT_TRUE(OnView(7));
  screens().Screen(7)->cmdPrev->click();
  EXPECT_TRUE(OnView(6));
  EXPECT_EQ(screens().Screen(6)->cmdPrev->objectName(), "cmdPrevious");
  screens().Screen(6)->cmdPrev->click();
  EXPECT_TRUE(OnView(5));
  screens().Screen(5)->cmdPrev->click();
  EXPECT_TRUE(OnView(4));
}

TEST_F(ScreenChain, ChoicesSkipScreens) {
  inputs().SelectOption("frmProjectInformation.optNoBreachAnalysis");
  Show(1)->cmdNext->click();
  EXPECT_TRUE(OnView(3));
  EXPECT_EQ(screens().Screen(2, false), nullptr);  // never made
  screens().Screen(3)->cmdPrev->click();
  EXPECT_TRUE(OnView(1));
  // "No Principal Spillway": 6 <-> 8.
  inputs().SelectOption("frmPSType.optNone");
  Show(6)->cmdNext->click();
  EXPECT_TRUE(OnView(8));
  EXPECT_EQ(screens().Screen(7, false), nullptr);
  screens().Screen(8)->cmdPrev->click();
  EXPECT_TRUE(OnView(6));
  // Discharges in the structure table: 8 goes back to 5 whatever 6 holds.
  inputs().SelectOption("frmPSType.optHood");
  inputs().SetCell("frmStructureTable.grdTable", 3, 2, "40");
  Show(8)->cmdPrev->click();
  EXPECT_TRUE(OnView(5));
}

TEST_F(ScreenChain, CloseBoxMovesBackUnlessEverythingIsUnloaded) {
  InputScreen* s3 = Show(3);
  s3->SubWindow()->close();
  EXPECT_TRUE(OnView(2));
  EXPECT_FALSE(OnView(3));
  ASSERT_NE(screens().Screen(3, false), nullptr);  // still loaded
  // Screen 1's close box goes to the home screen.
  Show(1)->SubWindow()->close();
  EXPECT_FALSE(OnView(1));
  EXPECT_FALSE(shell->homeSub()->isHidden());
  // Unloading every window (New File, Open File, shut-down) closes them.
  inputs().SetText("frmDamSurface.txtUpSlope", "3");
  UnloadInputScreens(project());
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(screens().Screen(3, false), nullptr);
  EXPECT_EQ(inputs().Text("frmDamSurface.txtUpSlope"), "");
  // The next use makes it again, with the load-time values.
  EXPECT_EQ(Child<QLineEdit>(Show(3), "txtUpSlope")->text(), "");
}

TEST_F(ScreenChain, HomeClosesTheGraphAndViewerExceptFromModelProperties) {
  auto window = [this](const char* name) {
    auto* w = new QWidget;
    w->setObjectName(name);
    QMdiSubWindow* sub = shell->MdiArea()->addSubWindow(w);
    sub->setAttribute(Qt::WA_DeleteOnClose);
    sub->show();
    return QPointer<QMdiSubWindow>(sub);
  };
  auto graph = window("frmHydroGraph"), editor = window("frmEditor");
  InputScreen* s2 = Show(2);
  EXPECT_EQ(s2->cmdHome->text(), "&Home Screen");
  s2->cmdHome->click();
  EXPECT_FALSE(OnView(2));
  EXPECT_EQ(shell->homeShown, 1);
  ASSERT_TRUE(graph && editor);
  EXPECT_FALSE(graph->isHidden());
  EXPECT_FALSE(editor->isHidden());
  InputScreen* s4 = Show(4);
  EXPECT_EQ(s4->cmdHome->text(), "Ho&me Screen");
  s4->cmdHome->click();
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_FALSE(OnView(4));
  EXPECT_TRUE(graph.isNull());
  EXPECT_TRUE(editor.isNull());
}

TEST_F(ScreenChain, ComingBackShowsWhatWasTyped) {
  InputScreen* s4 = Show(4);
  QTest::keyClicks(Child<QLineEdit>(s4, "txtStructureID"), "DAM 12345678");
  EXPECT_EQ(inputs().Text("frmStructureTable.txtStructureID"), "DAM 123456");  // 10 characters
  s4->cmdPrev->click();
  screens().Screen(3)->cmdNext->click();
  EXPECT_EQ(Child<QLineEdit>(s4, "txtStructureID")->text(), "DAM 123456");
  // A value set by the program (a deck read) shows too.
  inputs().SetText("frmStructureTable.txtValleyFloor", "812.5");
  EXPECT_EQ(Child<QLineEdit>(s4, "txtValleyFloor")->text(), "812.5");
  inputs().SelectOption("frmStructureTable.optCFS");
  EXPECT_TRUE(Child<QRadioButton>(s4, "optCFS")->isChecked());
  EXPECT_FALSE(Child<QRadioButton>(s4, "optFEET")->isChecked());
}

TEST_F(ScreenChain, GridScreensPutTheirMenusInTheMenuBar) {
  InputScreen* s3 = Show(3);
  QStringList titles;
  for (QAction* a : shell->window().menuBar()->actions()) titles << a->text();
  EXPECT_EQ(titles, (QStringList{"&File", "&Edit"}));
  QStringList items;
  for (QAction* a : s3->Menus()[1]->actions())
    items << (a->isSeparator() ? "-" : a->text() + " " + a->shortcut().toString());
  EXPECT_EQ(items, (QStringList{"Copy Ctrl+C", "Cut Ctrl+X", "Delete Shift+Del", "Paste Ctrl+V",
                                "Select All Ctrl+A", "-", "Insert Column Ctrl+I", "Insert Cell Ctrl+N",
                                "Delete Column Ctrl+D", "Delete Cell Ctrl+E"}));
  for (QAction* a : s3->Menus()[1]->actions()) {
    if (!a->isSeparator()) {
      EXPECT_EQ(a->shortcutContext(), Qt::WidgetWithChildrenShortcut);
    }
  }
  // A screen without menus leaves the bar empty; File > Exit is Previous.
  s3->cmdNext->click();
  InputScreen* s4 = screens().Screen(4);
  EXPECT_EQ(s4->Menus()[1]->actions().last()->text(), "Delete Cell");
  s4->findChild<QAction*>("mnuExit")->trigger();
  EXPECT_TRUE(OnView(3));
  EXPECT_FALSE(OnView(4));
  Show(1);
  EXPECT_TRUE(shell->window().menuBar()->actions().isEmpty());
  Show(8);
  EXPECT_EQ(screens().Screen(8)->Menus()[1]->actions().last()->text(), "DeleteCell");
}

TEST_F(ScreenChain, HelpTopicsByScreenAndConduitType) {
  EXPECT_EQ(Show(1)->HelpTopic(), "html\\ProjectInformation.htm");
  EXPECT_EQ(Show(8)->HelpTopic(), "html\\TailwaterRatingTable.htm");
  inputs().SelectOption("frmPSType.optTwoCir");
  EXPECT_EQ(Show(7)->HelpTopic(), "html\\TwoStageInletCircularConduit.htm");
}

TEST_F(ScreenChain, KeyboardDefaultsOfScreens1_6And8) {
  // Screen 6: Enter on a type option only moves to Next Screen.
  inputs().SelectOption("frmPSType.optTwoCir");
  InputScreen* s6 = Show(6);
  auto* type = Child<QRadioButton>(s6, "optSingleRec");
  type->setFocus(Qt::TabFocusReason);
  QTest::keyClick(type, Qt::Key_Return);
  EXPECT_TRUE(s6->cmdNext->hasFocus());
  EXPECT_TRUE(inputs().IsSet("frmPSType.optTwoCir"));
  EXPECT_TRUE(OnView(6));
  auto* none = Child<QRadioButton>(s6, "optNone");
  none->setFocus(Qt::TabFocusReason);
  QTest::keyClick(none, Qt::Key_Return);
  EXPECT_TRUE(none->hasFocus());
  // Escape is Previous Screen on screens 6 and 8.
  InputScreen* s8 = Show(8);
  QTest::keyClick(s8, Qt::Key_Escape);
  EXPECT_FALSE(OnView(8));
  EXPECT_TRUE(OnView(7));
  // Screen 1: Enter is Next Screen, Escape Home Screen.
  InputScreen* s1 = Show(1);
  QTest::keyClick(Child<QLineEdit>(s1, "txtWatershedID"), Qt::Key_Return);
  EXPECT_TRUE(OnView(2));
  EXPECT_FALSE(OnView(1));
  Show(1);
  QTest::keyClick(Child<QLineEdit>(s1, "txtWatershedID"), Qt::Key_Escape);
  EXPECT_FALSE(OnView(1));
  EXPECT_EQ(shell->homeShown, 1);
}

// Every edit on every screen marks the project changed; moves, layouts and
// values the program sets itself do not.
TEST_F(ScreenChain, EveryEditMarksTheProjectChanged) {
  Project& p = project();
  for (int n : {1, 2, 3, 4, 6, 7, 8}) {
    p.dataChanged = 0;
    InputScreen* s = Show(n);
    SCOPED_TRACE(n);
    EXPECT_EQ(p.dataChanged, 0);  // bringing a screen forward is no edit
    for (QLineEdit* e : s->findChildren<QLineEdit*>()) {
      if (e->objectName().isEmpty()) continue;
      p.dataChanged = 0;
      e->setFocus(Qt::MouseFocusReason);
      QTest::keyClicks(e, "1");
      EXPECT_EQ(p.dataChanged, -1) << e->objectName().toStdString();
    }
    for (QRadioButton* o : s->findChildren<QRadioButton*>()) {
      if (o->isChecked()) continue;  // choosing the chosen option is no edit
      p.dataChanged = 0;
      o->click();
      EXPECT_EQ(p.dataChanged, -1) << o->objectName().toStdString();
    }
    if (auto* comments = s->findChild<QPlainTextEdit*>()) {
      p.dataChanged = 0;
      comments->setFocus(Qt::MouseFocusReason);
      QTest::keyClicks(comments, "A note");
      EXPECT_EQ(p.dataChanged, -1);
    }
    if (auto* grid = s->findChild<ScreenGrid*>()) {
      p.dataChanged = 0;
      grid->SetCurrentCell(1, 1);
      QTest::keyClick(grid, '7');
      EXPECT_EQ(p.dataChanged, -1);
      QApplication::clipboard()->setText("5");
      for (const char* command : {"mnuDeleteCell", "mnuPaste", "mnuDelete"}) {
        grid->SetCurrentCell(1, 1);
        grid->SetText("9");
        inputs().SetCell(grid->Name(), 1, 1, "9");
        p.dataChanged = 0;
        s->findChild<QAction*>(command)->trigger();
        // A Delete that would empty a key cell is refused and changes
        // nothing; every edit that goes in marks the project.
        const bool refused = std::string(command) == "mnuDelete" && inputs().Cell(grid->Name(), 1, 1) == "9";
        EXPECT_EQ(p.dataChanged, refused ? 0 : -1) << command;
      }
    }
  }
  // Moves and layouts leave the flag alone.
  p.dataChanged = 0;
  Show(4)->cmdPrev->click();
  screens().Screen(3)->cmdPrev->click();
  screens().Screen(2)->cmdNext->click();
  Show(7);
  Show(6)->cmdNext->click();
  EXPECT_EQ(p.dataChanged, 0);
  // Nor does bringing Project Information forward: a deck looked over
  // has nothing to save.
  Show(1);
  EXPECT_EQ(p.dataChanged, 0);
}

}  // namespace
}  // namespace quelda::test
