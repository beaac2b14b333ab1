/*
 * Checks the graph colour and line style tables, the settings behind them, the page range of the
 * print dialog and printing a picture. The tables are globals filled by the Init functions from
 * stored values or defaults, so a test first arranges the store, then calls Init and reads the
 * arrays. The fixture empties the three settings sections around each of its tests but leaves the
 * arrays alone. Tests that open a modal dialog arm a timer first, which answers it from inside the
 * dialog's own event loop. The current printer is shared too, so the test that redirects it sets
 * it back.
 */
#include <gtest/gtest.h>

#include <QApplication>

#include "common/gui/graph_styles.h"
#include "common/gui/print_dialog.h"
#include "common/gui/settings_store.h"
#include "common/gui/tests/qt_app.h"

namespace quelda {
namespace {

// The setters keep Min <= FromPage <= ToPage <= Max by moving the other values, so the latest call
// wins. For example, ToPage 2 first raises Max to 2, then FromPage 6 raises both ToPage and Max to
// 6, while Min stays 0. The order of the steps in a case therefore matters.
TEST(GuiPrintDialog, PageNumberClamps) {
  struct Step {
    char which;  // n Min, x Max, f FromPage, t ToPage
    int value;
  };
  struct Case {
    const char* name;
    std::vector<Step> steps;
    int min, from, to, max;
  };
  const Case cases[] = {
      {"Min on a new object raises the others", {{'n', 1}}, 1, 1, 1, 1},
      {"ToPage below FromPage lowers FromPage", {{'f', 5}, {'t', 3}}, 0, 3, 3, 5},
      {"negative Max stores 0 and lowers all", {{'n', 2}, {'f', 3}, {'t', 4}, {'x', -2}}, 0, 0, 0, 0},
      {"FromPage above ToPage raises ToPage and Max", {{'t', 2}, {'f', 6}}, 0, 6, 6, 6},
      {"FromPage below Min lowers Min", {{'n', 4}, {'f', 2}}, 2, 2, 4, 4},
      {"Max below FromPage lowers From, To and Min", {{'n', 3}, {'t', 8}, {'x', 2}}, 2, 2, 2, 2},
      {"zero is stored as zero", {{'n', 0}, {'t', 0}}, 0, 0, 0, 0},
      {"the usual caller set-up", {{'n', 1}, {'x', 9}}, 1, 1, 1, 9},
  };
  for (const Case& c : cases) {
    // A new dialog for each case, since the page numbers left by one case would change how the
    // next one clamps.
    PrintDialog d;
    EXPECT_EQ(d.flags, 0);
    EXPECT_FALSE(d.CancelError);
    for (const Step& s : c.steps) {
      switch (s.which) {
        case 'n': d.SetMin(s.value); break;
        case 'x': d.SetMax(s.value); break;
        case 'f': d.SetFromPage(s.value); break;
        case 't': d.SetToPage(s.value); break;
      }
    }
    EXPECT_EQ(d.Min(), c.min) << c.name;
    EXPECT_EQ(d.FromPage(), c.from) << c.name;
    EXPECT_EQ(d.ToPage(), c.to) << c.name;
    EXPECT_EQ(d.Max(), c.max) << c.name;
  }
}

class GuiGraphStyles : public ::testing::Test {
 protected:
  // App() comes first because it points the settings directory at a temporary one. Deleting
  // sections before that could reach the user's own settings.
  void SetUp() override {
    test::App();
    for (const char* s : {"ColorList", "ComboList", "WidthList"}) DeleteSettingSection(s);
  }
  // Clears the store again so that a later test in the same process finds no leftover keys.
  void TearDown() override {
    for (const char* s : {"ColorList", "ComboList", "WidthList"}) DeleteSettingSection(s);
  }
};

TEST_F(GuiGraphStyles, DefaultsFromAnEmptyStore) {
  InitGraphColors();
  InitLineStyles();
  EXPECT_EQ(graphColors[0], RgbValue(238, 213, 143));
  // Red is the lowest byte: 238 + 213 * 256 + 143 * 65536 = 9426414.
  EXPECT_EQ(graphColors[0], 9426414);
  EXPECT_EQ(graphColors[1], 0);
  EXPECT_EQ(graphColors[2], RgbValue(255, 0, 0));
  EXPECT_EQ(graphColors[13], RgbValue(82, 160, 45));
  EXPECT_EQ(graphColors[20], 0);
  EXPECT_EQ(graphColors[25], RgbValue(205, 201, 165));
  // From 26 on the defaults are pseudo-random, so only the 24-bit colour range is checked here.
  for (int i = 26; i < kGraphColorCount; ++i) {
    EXPECT_GE(graphColors[i], 0);
    EXPECT_LE(graphColors[i], 0xFFFFFF);
  }
  // Colour k of the custom colours is graph colour k split into bytes.
  EXPECT_EQ(customColors[0], 238);
  EXPECT_EQ(customColors[1], 213);
  EXPECT_EQ(customColors[2], 143);
  EXPECT_EQ(customColors[3], 0);
  EXPECT_EQ(customColors[4 * 2], 255);
  // Line types count from 1, so the loop starts there and includes kLineTypeCount.
  for (int n = 1; n <= kLineTypeCount; ++n) {
    EXPECT_EQ(lineStyles[n], 0) << n;
    const bool thin = n == 7 || n == 11 || n == 12 || n == 13;
    EXPECT_EQ(lineWidths[n], thin ? 1 : 2) << n;
  }
}

TEST_F(GuiGraphStyles, PseudoRandomColoursAreTheSameAtEveryStart) {
  InitGraphColors();
  const auto first = graphColors;
  // -5 is no valid colour, so the comparison below can hold only if InitGraphColors writes each
  // entry anew.
  graphColors.fill(-5);
  InitGraphColors();
  EXPECT_EQ(graphColors, first);
  // And they are not all alike.
  EXPECT_NE(graphColors[26], graphColors[27]);
}

// A stored key changes its own entry and leaves the neighbours at their defaults. 65280 is 255 *
// 256, pure green, so the green byte of colour 5, at 4 * 5 + 1, becomes 255.
TEST_F(GuiGraphStyles, StoredKeyOverridesItsDefault) {
  SaveSetting("ColorList", "5", "65280");
  SaveSetting("ComboList", "3", "4");
  SaveSetting("WidthList", "7", "3");
  InitGraphColors();
  InitLineStyles();
  EXPECT_EQ(ColorOf(graphColors[5]), QColor(0, 255, 0));
  EXPECT_EQ(graphColors[4], RgbValue(0, 0, 255));
  EXPECT_EQ(graphColors[6], RgbValue(0, 0, 255));
  EXPECT_EQ(customColors[4 * 5 + 1], 255);
  EXPECT_EQ(lineStyles[3], 4);
  EXPECT_EQ(lineStyles[2], 0);
  EXPECT_EQ(lineWidths[7], 3);
  EXPECT_EQ(lineWidths[8], 2);
}

TEST_F(GuiGraphStyles, CorruptOrOutOfRangeValuesCountAsMissing) {
  SaveSetting("ColorList", "3", "blue");
  // One more than 0xFFFFFF, the largest colour value.
  SaveSetting("ColorList", "4", "16777216");
  SaveSetting("ComboList", "1", "9");
  SaveSetting("WidthList", "2", "");
  InitGraphColors();
  InitLineStyles();
  EXPECT_EQ(graphColors[3], 0);
  EXPECT_EQ(graphColors[4], RgbValue(0, 0, 255));
  EXPECT_EQ(lineStyles[1], 0);
  EXPECT_EQ(lineWidths[2], 2);
}

// Saving takes an index and stores that entry of the global array, so the array must be set before
// the call. Colour 0 is stored in decimal: 1 + 2 * 256 + 3 * 65536 = 197121.
TEST_F(GuiGraphStyles, ValuesSurviveSaveAndReload) {
  InitGraphColors();
  InitLineStyles();
  graphColors[0] = RgbValue(1, 2, 3);
  graphColors[109] = RgbValue(250, 251, 252);
  lineStyles[13] = 3;
  lineWidths[13] = 4;
  SaveGraphColor(0);
  SaveGraphColor(109);
  SaveLineWidth(13);
  SaveLineDashStyle(13);
  EXPECT_EQ(GetSetting("ColorList", "0", ""), QString("197121"));
  // Wiping the arrays makes sure that the values checked below come from the store. Entries that
  // were not saved, such as width 12, return to their defaults.
  graphColors.fill(0);
  lineStyles.fill(0);
  lineWidths.fill(0);
  InitGraphColors();
  InitLineStyles();
  EXPECT_EQ(graphColors[0], RgbValue(1, 2, 3));
  EXPECT_EQ(graphColors[109], RgbValue(250, 251, 252));
  EXPECT_EQ(graphColors[1], 0);
  EXPECT_EQ(lineStyles[13], 3);
  EXPECT_EQ(lineWidths[13], 4);
  EXPECT_EQ(lineWidths[12], 1);
}

// The sixteen values reach both graphColors and the byte table customColors, where 4 * k + 2 is
// the blue byte. Colour 16 is the first one past the range and must stay as it was.
TEST_F(GuiGraphStyles, CustomColoursBecomeGraphColoursZeroToFifteen) {
  InitGraphColors();
  const auto col16 = graphColors[16];
  std::array<std::int32_t, 16> custom{};
  for (int k = 0; k < 16; ++k) custom[k] = RgbValue(k, 2 * k, 3 * k);
  ApplyCustomColors(custom);
  for (int k = 0; k < 16; ++k) {
    EXPECT_EQ(graphColors[k], RgbValue(k, 2 * k, 3 * k));
    EXPECT_EQ(customColors[4 * k + 2], 3 * k);
  }
  EXPECT_EQ(graphColors[16], col16);
  // Not written to the store.
  EXPECT_EQ(GetSetting("ColorList", "0", "none"), QString("none"));
}

// Spaces around the number and a minus sign are accepted; an empty text, a fraction, an exponent
// or trailing letters are not. Callers must look at ok, as the returned number is not checked for
// bad input.
TEST(GuiSettingsStore, WholeNumbersOnly) {
  bool ok = false;
  EXPECT_EQ(ParseWholeNumber(" 42 ", &ok), 42);
  EXPECT_TRUE(ok);
  EXPECT_EQ(ParseWholeNumber("-7", &ok), -7);
  EXPECT_TRUE(ok);
  for (const char* bad : {"", "4.5", "x", "12abc", "1e3"}) {
    ParseWholeNumber(bad, &ok);
    EXPECT_FALSE(ok) << bad;
  }
}

}  // namespace
}  // namespace quelda

#include <QColorDialog>
#include <QPrinter>
#include <QTimer>

namespace quelda {
namespace {

// Answers the next modal dialog: `accept` with `colour` chosen, or cancel.
void AnswerNextDialog(bool accept, QColor colour = QColor()) {
  // Call this before the code that opens the dialog, because that call blocks until the dialog
  // closes. The timer then fires in the dialog's event loop. The lambda captures by value since
  // this function has returned by then.
  QTimer::singleShot(50, [accept, colour] {
    QWidget* w = QApplication::activeModalWidget();
    auto* d = qobject_cast<QDialog*>(w);
    if (!d) return;
    if (auto* c = qobject_cast<QColorDialog*>(d); c && colour.isValid()) c->setCurrentColor(colour);
    if (accept)
      d->accept();
    else
      d->reject();
  });
}

// Cancel gives -1 because 0 is a real answer, black. Picking only returns the colour; graphColors
// stays unchanged in all three calls.
TEST_F(GuiGraphStyles, PickColorCancelAndBlack) {
  InitGraphColors();
  const auto before = graphColors;
  AnswerNextDialog(false);
  EXPECT_EQ(PickColor(RgbValue(255, 0, 0)), -1);
  EXPECT_EQ(graphColors, before);
  AnswerNextDialog(true, QColor(0, 0, 0));
  EXPECT_EQ(PickColor(RgbValue(255, 0, 0)), 0);
  AnswerNextDialog(true, QColor(0, 255, 0));
  EXPECT_EQ(PickColor(0), 65280);
  EXPECT_EQ(graphColors, before);
}

TEST(GuiPrintDialog, CancelLeavesEverythingAsItWas) {
  test::App();
  PrintDialog d;
  d.flags = 6;
  d.SetMin(1);
  d.SetMax(9);
  d.SetToPage(4);
  // Even with CancelError set, cancelling shows up as a false return value.
  d.CancelError = true;
  QPrinter& p = CurrentPrinter();
  const int from = p.fromPage(), to = p.toPage();
  AnswerNextDialog(false);
  EXPECT_FALSE(d.ShowPrinter());
  EXPECT_EQ(d.flags, 6);
  EXPECT_EQ(d.Min(), 1);
  EXPECT_EQ(d.FromPage(), 1);
  EXPECT_EQ(d.ToPage(), 4);
  EXPECT_EQ(d.Max(), 9);
  EXPECT_EQ(p.fromPage(), from);
  EXPECT_EQ(p.toPage(), to);
}

}  // namespace
}  // namespace quelda

#include <QFileInfo>
#include <QTemporaryDir>

namespace quelda {
namespace {

// PDF output lets the test run without a real printer. The size check only shows that a document
// was written, not what it looks like. A null image is refused with false.
TEST(GuiPrintDialog, PrintPictureOnTheCurrentPrinter) {
  test::App();
  QTemporaryDir dir;
  QPrinter& p = CurrentPrinter();
  p.setOutputFormat(QPrinter::PdfFormat);
  p.setOutputFileName(dir.filePath("graph.pdf"));
  QImage img(200, 100, QImage::Format_RGB32);
  img.fill(Qt::blue);
  EXPECT_TRUE(PrintPicture(img));
  EXPECT_GT(QFileInfo(dir.filePath("graph.pdf")).size(), 500);
  EXPECT_FALSE(PrintPicture(QImage()));
  // Puts the shared printer back for later tests. The checks above are EXPECTs, so this runs even
  // when one of them fails.
  p.setOutputFileName(QString());
  p.setOutputFormat(QPrinter::NativeFormat);
}

}  // namespace
}  // namespace quelda
