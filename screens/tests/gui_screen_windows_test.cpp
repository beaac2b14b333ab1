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

#include "project/deck.h"
#include "screens/aux_screens.h"
#include "screens/entry.h"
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
    const char* kept = nullptr;  // what the store keeps, where not what is shown
  };
  // A power of ten is kept written out: the dam engine reads "125e3" as 1253.
  const std::vector<Typing> number = {
      {"abc", ""}, {"1.2.3", "1.23"}, {"-4", "4"}, {"7 5", "75"}, {"12,5e3", "125e3", "125000"}, {"+.5", ".5"}};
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
      EXPECT_EQ(inputs().Text(s->Form() + "." + b.name), t.kept ? t.kept : t.shown) << b.name;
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
    const char* shown;    // after Ctrl+A, Ctrl+V
    const char* refused;  // the message, or none
  };
  const Paste pastes[] = {{"abc", "12", "Dam Crest Width (ft) must be a number."},
                          {"-3", "12", "Dam Crest Width (ft) may not be negative."},
                          {"1.5.1", "12", "Dam Crest Width (ft) must be a number."},
                          {"7.5", "7.5", nullptr},
                          {"30", "30", nullptr},
                          // Blanks, tabs and a line end around a number go,
                          // as around a value pasted into a grid cell.
                          {" 2.0 ", "2.0", nullptr},
                          {"45\r\n", "45", nullptr},
                          {"\t8\n", "8", nullptr},
                          {" 1 2 ", "8", "Dam Crest Width (ft) must be a number."}};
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
      EXPECT_EQ(messages[0].text, p.refused);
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
  // Boxes captioned alike are told apart by their part of the dam.
  dam = Show(3);
  for (auto [name, message] : {std::pair{"txtUpSlope", "Upstream Slope (H/V) may not be negative."},
                               std::pair{"txtDownSlope", "Downstream Slope (H/V) may not be negative."},
                               std::pair{"txtCrestRCI", "Dam Crest Retardance Curve Index"}}) {
    auto* box = Child<QLineEdit>(dam, name);
    box->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), box);
    messages.clear();
    QApplication::clipboard()->setText(std::string(name) == "txtCrestRCI" ? "x" : "-2.5");
    QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
    // The index's label follows the surface chosen; the box is named by it.
    EXPECT_TRUE(LastText().startsWith(message)) << LastText().toStdString();
    EXPECT_TRUE(LastText().endsWith(std::string(name) == "txtCrestRCI" ? " must be a number." : " may not be negative."))
        << LastText().toStdString();
    EXPECT_EQ(box->text(), "");
  }
}

// Every number box of every screen holds what its deck field holds, and no
// more: the key past the field and a paste longer than it are refused, and
// the box and the store keep the value they had. The writer would otherwise
// cut the typed number to its columns: "12345678901" saved as 1234567890.
TEST_F(ScreenWindows, NumberBoxesTakeNoMoreThanTheirDeckField) {
  InitializeDataModel(project(), {});
  RegisterAuxScreenCommands();
  inputs().SelectOption("frmHeadcut.optOrlec");  // its boxes enabled
  const int screenNumbers[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, kAuxPropertiesScreen, kHeadcutScreen};
  std::vector<std::string> narrow;
  int boxes = 0;
  for (int n : screenNumbers) {
    InputScreen* s = screens().Screen(n);
    ASSERT_NE(s, nullptr) << n;
    for (QLineEdit* box : s->findChildren<QLineEdit*>()) {
      const std::string full = s->Form() + "." + box->objectName().toStdString();
      if (box->objectName().isEmpty() || TextBoxKind(full) == BoxKind::FreeText) continue;
      SCOPED_TRACE(full);
      ++boxes;
      const std::size_t width = BoxFieldWidth(full);
      if (width != kGridCellWidth) narrow.push_back(full);
      box->setEnabled(true);
      box->selectAll();
      QTest::keyClick(box, Qt::Key_Backspace);
      // The field's width in digits, then one more.
      const QString digits = QString("12345678901").left(static_cast<int>(width));
      QTest::keyClicks(box, digits);
      ASSERT_EQ(box->text(), digits);
      QTest::keyClicks(box, "7");
      EXPECT_EQ(box->text(), digits);
      EXPECT_EQ(inputs().Text(full), digits.toStdString());
      // A key typed over a selected character keeps the width: it is taken.
      box->setSelection(0, 1);
      QTest::keyClicks(box, "9");
      const QString replaced = "9" + digits.mid(1);
      EXPECT_EQ(box->text(), replaced);
      // A paste that would run past the field, over all or a part of the
      // text (the box's own paste: many boxes are hidden by the layout here,
      // and keys would go to the Edit menu of the screen's grid).
      for (const char* clipboard : {"0.00000000001", "123456789012", "12"}) {
        QApplication::clipboard()->setText(clipboard);
        if (clipboard[2] == 0)
          box->setSelection(1, 1);
        else
          box->selectAll();
        box->paste();
        EXPECT_EQ(box->text(), replaced) << clipboard;
        EXPECT_EQ(inputs().Text(full), replaced.toStdString()) << clipboard;
      }
      box->setSelection(1, 2);
      QApplication::clipboard()->setText("55");
      box->paste();
      EXPECT_EQ(box->text(), replaced.left(1) + "55" + replaced.mid(3));
      EXPECT_TRUE(messages.empty()) << LastText().toStdString();
      messages.clear();
    }
  }
  EXPECT_GT(boxes, 50);
  std::sort(narrow.begin(), narrow.end());
  EXPECT_EQ(narrow, (std::vector<std::string>{"frmAuxSpillwayProfile.txtBottom", "frmPSConduit.txtLengthOfConduit",
                                              "frmPSConduit.txtNumOfConduit"}));
  for (int n : {9, kAuxPropertiesScreen, kAuxRatingScreen, kHeadcutScreen}) RegisterInputScreen(n, nullptr);
  RegisterCommand("screens.auxSpillways", {});
}

}  // namespace
}  // namespace quelda::test
