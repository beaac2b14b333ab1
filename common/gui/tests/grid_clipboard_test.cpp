/*
 * Checks copying, pasting, cutting, shifting and clearing cells of a DataGrid, and how the grid
 * shows and guards its headings. Fixture tests build a small grid with MakeGrid, set a current
 * cell and often an opposite selection corner, run an operation and read the cells back. The
 * application's clipboard is shared state that outlives a test, so a test that pastes from it
 * first puts its own text there. The GridPaste tests work on text and sizes alone, without a grid.
 * The last two tests show a real window and send it mouse and key events.
 */
#include <QApplication>
#include <QClipboard>
#include <gtest/gtest.h>

#include "common/gui/data_grid.h"
#include "common/gui/grid_clipboard.h"
#include "common/gui/tests/qt_app.h"
#include "common/gui/window_helpers.h"

namespace quelda {

// Lets a failed comparison of PastedCell lists print readable cells. The test library finds it by
// argument-dependent lookup, so it has to stand in the namespace of PastedCell and not in the
// unnamed one below.
void PrintTo(const PastedCell& c, std::ostream* os) {
  *os << "(" << c.row << ", " << c.col << ", \"" << c.text.toStdString() << "\")";
}

namespace {

class GuiGridClipboard : public ::testing::Test {
 protected:
  // Qt needs its application object before the first widget is made or the clipboard is used.
  void SetUp() override { test::App(); }

  // A grid with one header row and column, data cells named by their rows
  // and columns ("r1c1", ...) unless `fill` is false.
  static std::unique_ptr<DataGrid> MakeGrid(int rows, int cols, bool fill = true) {
    // Both counts include the header, so MakeGrid(4, 4) has 3 by 3 data cells with indexes 1 to 3.
    auto g = std::make_unique<DataGrid>(rows, cols, 1, 1);
    for (int c = 0; c < cols; ++c) g->SetCellText(0, c, QStringLiteral("H%1").arg(c));
    for (int r = 1; r < rows; ++r) {
      g->SetCellText(r, 0, QString::number(r));
      if (fill)
        for (int c = 1; c < cols; ++c) g->SetCellText(r, c, QStringLiteral("r%1c%2").arg(r).arg(c));
    }
    return g;
  }

  // Reads rows from..to of one column, both ends included; Row does the same across one row.
  static QStringList Column(const DataGrid& g, int col, int from, int to) {
    QStringList out;
    for (int r = from; r <= to; ++r) out << g.CellText(r, col);
    return out;
  }
  static QStringList Row(const DataGrid& g, int row, int from, int to) {
    QStringList out;
    for (int c = from; c <= to; ++c) out << g.CellText(row, c);
    return out;
  }
};

TEST_F(GuiGridClipboard, CopyTwoByTwoSelection) {
  auto g = MakeGrid(4, 4, false);
  g->SetCellText(1, 1, "a");
  g->SetCellText(1, 2, "b");
  g->SetCellText(2, 1, "c");
  g->SetCellText(2, 2, "d");
  // Selection started at the bottom-right corner.
  g->SetCurrentCell(2, 2);
  // The current cell is one corner of the selection and RowSel, ColSel the opposite one. Here the
  // opposite corner is above and to the left, and the copy must still run from top left to bottom
  // right.
  g->SetRowSel(1);
  g->SetColSel(1);
  CopyGridSelection(*g);
  // The last line ends in CR LF too. Pasting relies on that, because text after the last line end
  // is dropped.
  EXPECT_EQ(QApplication::clipboard()->text(), QString("a\tb\r\nc\td\r\n"));
  // Setting the current cell brings the selection back to that one cell, so a single empty cell
  // copies as a bare line end.
  g->SetCurrentCell(3, 3);
  CopyGridSelection(*g);
  EXPECT_EQ(QApplication::clipboard()->text(), QString("\r\n"));
}

TEST_F(GuiGridClipboard, PasteStartsAtTopLeftOfSelection) {
  auto g = MakeGrid(5, 4, false);
  g->SetCurrentCell(3, 3);
  // The selection spans (2, 2) to (3, 3) with the current cell at its bottom right, so a paste
  // starting at the current cell would land one row and one column off.
  g->SetRowSel(2);
  g->SetColSel(2);
  QApplication::clipboard()->setText("x\ty\r\nz\tw\r\n");
  PasteIntoGrid(*g);
  EXPECT_EQ(Row(*g, 2, 1, 3), (QStringList{"", "x", "y"}));
  EXPECT_EQ(Row(*g, 3, 1, 3), (QStringList{"", "z", "w"}));
  // The paste leaves its starting cell current and reduces the selection to it.
  EXPECT_EQ(g->Row(), 2);
  EXPECT_EQ(g->Col(), 2);
  EXPECT_EQ(g->RowSel(), 2);
  EXPECT_EQ(g->ColSel(), 2);
}

TEST_F(GuiGridClipboard, PasteWithoutLineBreakFillsOneCell) {
  auto g = MakeGrid(4, 4, false);
  g->SetCurrentCell(1, 1);
  // Two rows are selected, yet text without a line end goes whole, tab included, into the top cell
  // only.
  g->SetRowSel(2);
  QApplication::clipboard()->setText("p\tq");
  PasteIntoGrid(*g);
  EXPECT_EQ(g->CellText(1, 1), QString("p\tq"));
  EXPECT_EQ(g->CellText(1, 2), QString());
  EXPECT_EQ(g->CellText(2, 1), QString());
}

TEST_F(GuiGridClipboard, LineEndsOfEveryKindPasteAlike) {
  const QString texts[] = {"1\t2\r\n3\t4\r\n5\t6\r\n", "1\t2\n3\t4\n5\t6\n", "1\t2\r3\t4\r5\t6\r"};
  for (const QString& t : texts) {
    auto g = MakeGrid(6, 3, false);
    g->SetCurrentCell(1, 1);
    // The text is handed over directly, so the clipboard has no chance to change the line ends
    // under test.
    PasteTextIntoGrid(*g, t);
    EXPECT_EQ(Column(*g, 1, 1, 4), (QStringList{"1", "3", "5", ""})) << t.toStdString();
    EXPECT_EQ(Column(*g, 2, 1, 4), (QStringList{"2", "4", "6", ""})) << t.toStdString();
  }
}

TEST_F(GuiGridClipboard, PasteNeverGrowsTheGrid) {
  auto g = MakeGrid(4, 3);
  g->SetCurrentCell(3, 2);  // last row, last column
  QApplication::clipboard()->setText("a\tb\tc\r\nd\te\r\nf\r\n");
  PasteIntoGrid(*g);
  EXPECT_EQ(g->Rows(), 4);
  EXPECT_EQ(g->Cols(), 3);
  EXPECT_EQ(g->CellText(3, 2), QString("a"));  // only the first line, first field
  EXPECT_EQ(g->CellText(3, 1), QString("r3c1"));
}

TEST_F(GuiGridClipboard, PasteKeepsCellsRightOfShortLinesAndSkipsTail) {
  auto g = MakeGrid(5, 4);
  g->SetCurrentCell(1, 1);
  // The text after the last line end is not pasted; an empty line empties
  // its first cell only.
  QApplication::clipboard()->setText("a\tb\tc\r\nd\r\n\r\ntail");
  PasteIntoGrid(*g);
  EXPECT_EQ(Row(*g, 1, 1, 3), (QStringList{"a", "b", "c"}));
  EXPECT_EQ(Row(*g, 2, 1, 3), (QStringList{"d", "r2c2", "r2c3"}));
  EXPECT_EQ(Row(*g, 3, 1, 3), (QStringList{"", "r3c2", "r3c3"}));
  EXPECT_EQ(Row(*g, 4, 1, 3), (QStringList{"r4c1", "r4c2", "r4c3"}));
}

// What a paste writes, without a grid: line i into row top + i, field j
// into column left + j, an empty field or line as an empty cell.
TEST(GridPaste, PastedCells) {
  // The numbers top and left give the first cell written; rows and cols are the grid's total size,
  // headers included, and bound what may be written.
  struct Case {
    const char* name;
    QString text;
    int top, left, rows, cols;
    std::vector<PastedCell> cells;
  };
  // CR LF counts as one line end, but LF followed by CR as two. In "1\n\r2\ttail" the LF ends "1"
  // and the CR ends an empty line, giving "1" in row 1 and an empty cell in row 2, while "2\ttail"
  // has no line end and is dropped. With top 2 and 4 rows, three lines fill rows 2 and 3 and the
  // third is lost.
  const Case cases[] = {
      {"a blank line between two values", "777\r\n\r\n999\r\n", 16, 1, 5001, 2,
       {{16, 1, "777"}, {17, 1, ""}, {18, 1, "999"}}},
      {"an empty field between two", "a\t\tc\r\nd\r\n", 1, 1, 4, 5,
       {{1, 1, "a"}, {1, 2, ""}, {1, 3, "c"}, {2, 1, "d"}}},
      {"a line of empty fields", "\t\r\n", 2, 3, 4, 5, {{2, 3, ""}, {2, 4, ""}}},
      {"LF and CR line ends, the tail dropped", "1\n\r2\ttail", 1, 0, 6, 2, {{1, 0, "1"}, {2, 0, ""}}},
      {"lines past the last row dropped", "a\r\nb\r\nc\r\n", 2, 1, 4, 2, {{2, 1, "a"}, {3, 1, "b"}}},
      {"fields past the last column dropped", "a\tb\tc\r\n\r\n", 1, 2, 4, 3, {{1, 2, "a"}, {2, 2, ""}}},
      {"no line end: the whole text in one cell", "p\tq", 3, 1, 4, 4, {{3, 1, "p\tq"}}},
      {"an empty text", "", 1, 1, 4, 4, {}},
  };
  for (const Case& c : cases) EXPECT_EQ(PastedCells(c.text, c.top, c.left, c.rows, c.cols), c.cells) << c.name;
}

// The size of the table a paste carries counts the cells that hold more
// than blanks: blank lines and fields after them write only empty cells.
TEST(GridPaste, PastedTableSize) {
  struct Case {
    const char* text;
    int lines, fields;
  };
  // The size is the reach of the last filled line and field, not a count of filled cells.
  // "\r\n\t\t5\r\n" holds one value, in the second line's third field, and so measures 2 by 3.
  // Blanks after the last value add nothing.
  const Case cases[] = {
      {"", 0, 0},
      {"   ", 0, 0},
      {"12", 1, 1},
      {"12\t34", 1, 1},  // no line end: one cell
      {"12\r\n", 1, 1},
      {"1\t2\t3\r\n4\r\n", 2, 3},
      {"1\r\n2\n3\r", 3, 1},
      {"1\t \t\r\n\r\n \r\n", 1, 1},
      {"\r\n\t\t5\r\n", 2, 3},
      {"1\r\n2", 1, 1},  // the text after the last line end is not pasted
  };
  for (const Case& c : cases) {
    const PastedTableSize size = PastedTableSizeOf(c.text);
    EXPECT_EQ(size.lines, c.lines) << c.text;
    EXPECT_EQ(size.fields, c.fields) << c.text;
  }
}

TEST_F(GuiGridClipboard, CutCopiesThenEmptiesKeepingSelection) {
  auto g = MakeGrid(4, 4);
  g->SetCurrentCell(1, 2);
  g->SetRowSel(2);
  g->SetColSel(3);
  CutGridSelection(*g);
  // The clipboard must hold the old texts, so the copy has to come before the cells are emptied.
  EXPECT_EQ(QApplication::clipboard()->text(), QString("r1c2\tr1c3\r\nr2c2\tr2c3\r\n"));
  EXPECT_EQ(Row(*g, 1, 1, 3), (QStringList{"r1c1", "", ""}));
  EXPECT_EQ(Row(*g, 2, 1, 3), (QStringList{"r2c1", "", ""}));
  // Unlike a paste, a cut leaves both selection corners where they were.
  EXPECT_EQ(g->Row(), 1);
  EXPECT_EQ(g->Col(), 2);
  EXPECT_EQ(g->RowSel(), 2);
  EXPECT_EQ(g->ColSel(), 3);
}

TEST_F(GuiGridClipboard, SelectAllCoversDataCellsOnly) {
  auto g = MakeGrid(4, 3);
  g->SetCurrentCell(2, 2);
  SelectAllGridCells(*g);
  // The selection is read back through a copy: three lines of two fields, with no header text
  // among them.
  CopyGridSelection(*g);
  EXPECT_EQ(QApplication::clipboard()->text(),
            QString("r1c1\tr1c2\r\nr2c1\tr2c2\r\nr3c1\tr3c2\r\n"));
}

TEST_F(GuiGridClipboard, CellShifts) {
  // One row per shift operation. The member alongRow tells whether the three test values lie in
  // row 2 or in column 2, and expected lists that strip after the shift.
  struct Case {
    const char* name;
    void (*op)(DataGrid&, int, int, int, int);
    bool alongRow;
    QStringList expected;
  };
  // An insert at the strip's start moves x and y one cell on and loses z, since the grid does not
  // grow. A delete removes x, closes the gap and leaves the last cell empty.
  const Case cases[] = {
      {"InsertCellInRow", InsertCellInRow, true, {"", "x", "y"}},
      {"DeleteCellInRow", DeleteCellInRow, true, {"y", "z", ""}},
      {"InsertCellInColumn", InsertCellInColumn, false, {"", "x", "y"}},
      {"DeleteCellInColumn", DeleteCellInColumn, false, {"y", "z", ""}},
  };
  for (const Case& c : cases) {
    auto g = MakeGrid(4, 4, false);
    for (int i = 0; i < 3; ++i) {
      const QString v = QStringList{"x", "y", "z"}[i];
      if (c.alongRow)
        g->SetCellText(2, 1 + i, v);
      else
        g->SetCellText(1 + i, 2, v);
    }
    // The shift starts at the strip's first cell, (2, 1) along the row or (1, 2) down the column.
    // The last two arguments are the highest row and column index of the 4 by 4 grid.
    if (c.alongRow)
      c.op(*g, 2, 1, 3, 3);
    else
      c.op(*g, 1, 2, 3, 3);
    const QStringList got = c.alongRow ? Row(*g, 2, 1, 3) : Column(*g, 2, 1, 3);
    EXPECT_EQ(got, c.expected) << c.name;
    // The operation also makes the cell it worked on the current one.
    EXPECT_EQ(g->Row(), c.alongRow ? 2 : 1) << c.name;
    EXPECT_EQ(g->Col(), c.alongRow ? 1 : 2) << c.name;
    // Out-of-range arguments change nothing.
    auto before = c.alongRow ? Row(*g, 2, 1, 3) : Column(*g, 2, 1, 3);
    // Row -1, column 4 and row 4 each lie outside the grid, whose indexes run from 0 to 3.
    c.op(*g, -1, 1, 3, 3);
    c.op(*g, 1, 4, 3, 3);
    c.op(*g, 4, 1, 3, 3);
    EXPECT_EQ(c.alongRow ? Row(*g, 2, 1, 3) : Column(*g, 2, 1, 3), before) << c.name;
  }
}

TEST_F(GuiGridClipboard, InsertAndDeleteAlongTheLongerSide) {
  {
    // With 50 rows and 3 columns the cells shift down the column; the 2 by 10 grid below shifts
    // along the row instead.
    auto g = MakeGrid(50, 3);
    g->SetCurrentCell(10, 2);
    InsertGridCell(*g);
    EXPECT_EQ(g->CellText(10, 2), QString());
    EXPECT_EQ(g->CellText(11, 2), QString("r10c2"));
    EXPECT_EQ(g->CellText(49, 2), QString("r48c2"));
    EXPECT_EQ(g->CellText(10, 1), QString("r10c1"));
    // The insert keeps (10, 2) current, so the delete acts on the same cell and undoes the shift.
    // It cannot bring back r49c2, which the insert pushed off the end, so the last cell stays
    // empty.
    DeleteGridCell(*g);
    EXPECT_EQ(g->CellText(10, 2), QString("r10c2"));
    EXPECT_EQ(g->CellText(49, 2), QString());
  }
  {
    auto g = MakeGrid(2, 10);
    g->SetCurrentCell(1, 4);
    InsertGridCell(*g);
    EXPECT_EQ(Row(*g, 1, 3, 6), (QStringList{"r1c3", "", "r1c4", "r1c5"}));
    EXPECT_EQ(g->CellText(1, 9), QString("r1c8"));
    DeleteGridCell(*g);
    EXPECT_EQ(Row(*g, 1, 3, 6), (QStringList{"r1c3", "r1c4", "r1c5", "r1c6"}));
    EXPECT_EQ(g->CellText(1, 9), QString());
  }
}

TEST_F(GuiGridClipboard, ClearGridKeepsHeaders) {
  auto g = MakeGrid(4, 3);
  g->SetCurrentCell(3, 2);
  g->SetRowSel(1);
  ClearGrid(*g);
  for (int r = 1; r < 4; ++r)
    for (int c = 1; c < 3; ++c) EXPECT_EQ(g->CellText(r, c), QString());
  EXPECT_EQ(Row(*g, 0, 0, 2), (QStringList{"H0", "H1", "H2"}));
  EXPECT_EQ(Column(*g, 0, 1, 3), (QStringList{"1", "2", "3"}));
  EXPECT_EQ(g->Rows(), 4);
  EXPECT_EQ(g->Cols(), 3);
  // The selection began as (3, 2) to (1, 2) and ends on the first data cell alone.
  EXPECT_EQ(g->Row(), 1);
  EXPECT_EQ(g->Col(), 1);
  EXPECT_EQ(g->RowSel(), 1);
  EXPECT_EQ(g->ColSel(), 1);
}

TEST_F(GuiGridClipboard, CopyPictureToClipboardPutsImage) {
  QImage img(20, 10, QImage::Format_RGB32);
  img.fill(Qt::red);
  CopyPictureToClipboard(img);
  const QImage got = QApplication::clipboard()->image();
  // A null image has no pixels to read, so the test has to stop here if the clipboard returned
  // none.
  ASSERT_FALSE(got.isNull());
  EXPECT_EQ(got.size(), QSize(20, 10));
  EXPECT_EQ(got.pixelColor(5, 5), QColor(Qt::red));
}

}  // namespace
}  // namespace quelda

#include <QScrollBar>
#include <QTest>

namespace quelda {
namespace {

TEST(GuiDataGrid, HeaderCellsCannotBeClickedOrEdited) {
  test::App();
  DataGrid g(4, 3, 1, 1);
  g.SetCellText(0, 1, "Elevation");
  g.SetCellText(2, 2, "x");
  g.show();
  // The click positions come from the laid-out window, so it has to be on screen before they are
  // computed.
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&g));
  g.SetCurrentCell(2, 2);
  QTest::mouseClick(g.viewport(), Qt::LeftButton, {}, g.visualItemRect(g.item(0, 1)).center());
  EXPECT_EQ(g.Row(), 2);
  EXPECT_EQ(g.Col(), 2);
  EXPECT_FALSE(g.item(0, 1)->flags() & Qt::ItemIsEditable);
  EXPECT_FALSE(g.item(0, 1)->flags() & Qt::ItemIsSelectable);
  QTest::mouseClick(g.viewport(), Qt::LeftButton, {}, g.visualItemRect(g.item(2, 2)).center());
  // Moves the current cell away so that the next click has something to change. It shows that
  // clicks do reach the grid, without which the header check above would pass for nothing.
  g.SetCurrentCell(1, 1);
  QTest::mouseClick(g.viewport(), Qt::LeftButton, {}, g.visualItemRect(g.item(2, 2)).center());
  EXPECT_EQ(g.Row(), 2);
  EXPECT_EQ(g.Col(), 2);
}


// Scrolled to its last row and column, a grid keeps its heading row and name
// column in view; the cells, the current cell and a click are the grid's own.
TEST(GuiDataGrid, HeadingsStayInViewWhileTheGridScrolls) {
  test::App();
  const int rows = 60, cols = 20;
  DataGrid g(rows, cols, 1, 1);
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < cols; ++c) g.SetCellText(r, c, QString("%1,%2").arg(r).arg(c));
  g.setColumnWidth(0, 90);  // a name column wider than the others
  // Far smaller than 60 rows by 20 columns need, so the grid must scroll both ways.
  g.resize(320, 240);
  g.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&g));
  QTableView* top = g.FrozenView(DataGrid::Frozen::Top);
  QTableView* left = g.FrozenView(DataGrid::Frozen::Left);
  QTableView* corner = g.FrozenView(DataGrid::Frozen::Corner);
  // The frozen views may appear only after events have been handled, so this waits for them
  // instead of checking once.
  QTRY_VERIFY(top->isVisible() && left->isVisible() && corner->isVisible());
  EXPECT_EQ(top->height(), g.rowHeight(0));
  EXPECT_EQ(left->width(), 90);

  g.scrollToBottom();
  g.horizontalScrollBar()->setValue(g.horizontalScrollBar()->maximum());
  const QRect last = g.visualRect(g.model()->index(rows - 1, cols - 1));
  // The click further down aims at this point and would miss the cell if it were out of view.
  ASSERT_TRUE(g.viewport()->rect().contains(last.center()));
  // Over the last cell's column the heading row shows that column's
  // heading; beside its row the name column shows that row's name.
  const QModelIndex heading = top->indexAt(QPoint(last.center().x(), top->height() / 2));
  EXPECT_EQ(heading.row(), 0);
  EXPECT_EQ(heading.column(), cols - 1);
  EXPECT_EQ(top->model()->data(heading).toString(), QString("0,%1").arg(cols - 1));
  const QModelIndex name = left->indexAt(QPoint(left->width() / 2, last.center().y()));
  EXPECT_EQ(name.row(), rows - 1);
  EXPECT_EQ(name.column(), 0);
  // Model indexes are equal only if they come from the same model, so this also shows that the
  // corner view displays the grid's own data.
  EXPECT_EQ(corner->indexAt(QPoint(1, 1)), g.model()->index(0, 0));

  // A click on a cell makes that cell current; a press on a frozen heading
  // reports the heading's cell and leaves the current cell alone.
  QTest::mouseClick(g.viewport(), Qt::LeftButton, {}, last.center());
  EXPECT_EQ(g.Row(), rows - 1);
  EXPECT_EQ(g.Col(), cols - 1);
  std::vector<std::pair<int, int>> pressed;
  // The handler runs while the press is being sent, so the list is complete when it is compared
  // below, in the order of the presses: left view first, then top.
  QObject::connect(&g, &DataGrid::FixedCellPressed, [&](int r, int c) { pressed.emplace_back(r, c); });
  QTest::mouseClick(left->viewport(), Qt::LeftButton, {}, QPoint(left->width() / 2, last.center().y()));
  QTest::mouseClick(top->viewport(), Qt::LeftButton, {}, QPoint(last.center().x(), top->height() / 2));
  EXPECT_EQ(pressed, (std::vector<std::pair<int, int>>{{rows - 1, 0}, {0, cols - 1}}));
  EXPECT_EQ(g.Row(), rows - 1);
  EXPECT_EQ(g.Col(), cols - 1);

  // Moving the current cell back up and left never hides it under the
  // headings.
  for (int k = 0; k < rows + cols - 4; ++k) {
    g.setFocus();
    QTest::keyClick(&g, k < rows - 2 ? Qt::Key_Up : Qt::Key_Left);
    const QRect cell = g.visualRect(g.currentIndex());
    // The limit applies to data rows only, because a heading cell lies under its frozen view by
    // design. A data cell whose top is above the heading row's height would be partly covered.
    if (g.Row() >= g.FixedRows()) {
      EXPECT_GE(cell.top(), top->height()) << g.Row();
    }
    if (g.Col() >= g.FixedCols()) {
      EXPECT_GE(cell.left(), left->width()) << g.Col();
    }
  }
  EXPECT_EQ(g.Row(), 1);
  EXPECT_EQ(g.Col(), 1);
}

}  // namespace
}  // namespace quelda
