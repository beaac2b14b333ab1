// The screens' windows and text boxes through their widgets: a screen comes
// up in its normal state whatever another window's state, and the text
// boxes that hold a number take only what a number needs, by key and by
// paste, while free-text boxes take anything.
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>

#include "screens/tests/screen_fixture.h"

namespace quelda::test {
namespace {

using ScreenWindows = ScreenFixture;

// A graph window of the kind a Plot button opens, maximised in the area.
QMdiSubWindow* OpenMaximisedGraph(QMdiArea& area) {
  auto* graph = new QWidget;
  graph->setObjectName("frmGraph");
  QMdiSubWindow* sub = area.addSubWindow(graph);
  sub->setAttribute(Qt::WA_DeleteOnClose);
  sub->showMaximized();
  area.setActiveSubWindow(sub);
  return sub;
}

TEST_F(ScreenWindows, ScreensComeUpNormalAfterAMaximisedGraph) {
  QMdiArea& area = *shell->MdiArea();
  InputScreen* dam = Show(3);
  ASSERT_NE(dam, nullptr);
  // Plot: the graph opens maximised over the screen.
  QMdiSubWindow* graph = OpenMaximisedGraph(area);
  QTRY_COMPARE(area.activeSubWindow(), graph);
  ASSERT_TRUE(graph->isMaximized());
  // The graph's Exit goes back to the calling screen, then Next.
  ASSERT_TRUE(RunCommand("screens.show", graph->widget(), "back", {"3"}));
  EXPECT_EQ(area.activeSubWindow(), dam->SubWindow());
  EXPECT_EQ(dam->SubWindow()->windowState() & ~Qt::WindowActive, Qt::WindowNoState);
  dam->cmdNext->click();
  InputScreen* structure = screens().Screen(4, false);
  ASSERT_TRUE(OnView(4));
  EXPECT_EQ(area.activeSubWindow(), structure->SubWindow());
  EXPECT_EQ(structure->SubWindow()->windowState() & ~Qt::WindowActive, Qt::WindowNoState);
  EXPECT_EQ(structure->SubWindow()->size(), dam->SubWindow()->size());
  // The graph keeps its own state, and so does the area for windows other
  // than the screens.
  EXPECT_TRUE(graph->isMaximized());
  EXPECT_FALSE(area.testOption(QMdiArea::DontMaximizeSubWindowOnActivation));
  // A screen that was maximised some other way comes back normal too.
  structure->SubWindow()->showMaximized();
  structure->cmdPrev->click();
  EXPECT_EQ(dam->SubWindow()->windowState() & ~Qt::WindowActive, Qt::WindowNoState);
  dam->cmdNext->click();
  EXPECT_EQ(structure->SubWindow()->windowState() & ~Qt::WindowActive, Qt::WindowNoState);
}

// Keys typed into boxes of each kind, and what the box shows after them.
TEST_F(ScreenWindows, TextBoxesTakeWhatTheirKindNeeds) {
  struct Typing {
    const char* keys;
    const char* shown;
  };
  const std::vector<Typing> number = {
      {"abc", ""}, {"1.2.3", "1.23"}, {"-4", "4"}, {"7 5", "75"}, {"12,5e3", "1253"}, {"+.5", ".5"}};
  const std::vector<Typing> signedNumber = {
      {"-1.2.3", "-1.23"}, {"1-2", "12"}, {"--3", "-3"}, {"x-7", "-7"}, {"-.5", "-.5"}};
  const std::vector<Typing> freeText = {{"Dam-1, a.b", "Dam-1, a.b"}, {"abc", "abc"}};
  struct Box {
    int screen;
    const char* name;
    const std::vector<Typing>* typing;
  };
  const Box boxes[] = {
      {3, "txtCrestWidth", &number},   {3, "txtDownSlope", &number},
      {2, "txtKd", &number},           {5, "txtDrawdownTime", &number},
      {4, "txtValleyFloor", &signedNumber}, {4, "txtStartRouting", &signedNumber},
      {5, "txtStartTime", &signedNumber},   {1, "txtWatershedID", &freeText},
      {4, "txtStructureID", &freeText},     {5, "txtTitle", &freeText},
  };
  for (const Box& b : boxes) {
    InputScreen* s = Show(b.screen);
    ASSERT_NE(s, nullptr) << b.name;
    auto* box = Child<QLineEdit>(s, b.name);
    ASSERT_NE(box, nullptr);
    box->setEnabled(true);
    for (const Typing& t : *b.typing) {
      box->selectAll();
      QTest::keyClick(box, Qt::Key_Backspace);
      QTest::keyClicks(box, t.keys);
      EXPECT_EQ(box->text(), t.shown) << b.name << " typed " << t.keys;
      EXPECT_EQ(inputs().Text(s->Form() + "." + b.name), t.shown) << b.name;
    }
  }
}

TEST_F(ScreenWindows, APasteThatIsNoNumberIsRefusedNamingTheBox) {
  InputScreen* dam = Show(3);
  auto* width = Child<QLineEdit>(dam, "txtCrestWidth");
  // The box has the focus, as after a click: its editing keys are its own,
  // not the Edit menu's of the grid.
  width->setFocus();
  QTRY_COMPARE(QApplication::focusWidget(), width);
  QTest::keyClicks(width, "12");
  struct Paste {
    const char* clipboard;
    const char* shown;  // after Ctrl+A, Ctrl+V
    bool refused;
  };
  const Paste pastes[] = {{"abc", "12", true}, {"-3", "12", true}, {"1.5.1", "12", true},
                          {"7.5", "7.5", false}, {"30", "30", false}};
  for (const Paste& p : pastes) {
    messages.clear();
    QApplication::clipboard()->setText(p.clipboard);
    QTest::keyClick(width, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(width, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(width->text(), p.shown) << p.clipboard;
    EXPECT_EQ(inputs().Text("frmDamSurface.txtCrestWidth"), p.shown) << p.clipboard;
    if (p.refused) {
      ASSERT_EQ(messages.size(), 1u) << p.clipboard;
      EXPECT_EQ(messages[0].title, "Data Check");
      EXPECT_EQ(messages[0].icon, MsgIcon::Exclamation);
      EXPECT_EQ(messages[0].text, "Dam Crest Width (ft) must be a number.");
    } else {
      EXPECT_TRUE(messages.empty()) << LastText().toStdString();
    }
  }
  // Ctrl+A selects the text, so that what is typed next replaces it.
  QTest::keyClick(width, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClicks(width, "4");
  EXPECT_EQ(width->text(), "4");
  // A signed box takes a pasted negative number; a free-text box anything.
  InputScreen* structure = Show(4);
  for (const char* name : {"txtValleyFloor", "txtStructureID"}) {
    auto* box = Child<QLineEdit>(structure, name);
    messages.clear();
    QApplication::clipboard()->setText(name == std::string("txtValleyFloor") ? "-3.5" : "Main dam");
    box->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), box);
    QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(box->text(), QApplication::clipboard()->text()) << name;
    EXPECT_TRUE(messages.empty()) << name;
  }
  // The message names each box by its own label.
  auto* floor = Child<QLineEdit>(structure, "txtValleyFloor");
  floor->setFocus();
  QTRY_COMPARE(QApplication::focusWidget(), floor);
  QApplication::clipboard()->setText("low");
  QTest::keyClick(floor, Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(LastText(), "Dam Base Elevation, ft must be a number.");
}

}  // namespace
}  // namespace quelda::test
