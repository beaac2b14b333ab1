// The input-data graph windows and the colour and line-style windows
// offscreen, in a frame of our own: each Plot command shows its window and
// caption, Exit returns, a canvas double-click opens the colours and hides
// the graph; the windows' hit tests, drawing and settings.
#include <gtest/gtest.h>

#include <QAction>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPointer>
#include <QTest>

#include "common/gui/canvas.h"
#include "common/gui/graph_styles.h"
#include "common/gui/messages.h"
#include "common/gui/settings_store.h"
#include "common/gui/tests/qt_app.h"
#include "plot/graph_window_parts.h"
#include "plot/input_graph_windows.h"
#include "plot/material_graph_window.h"
#include "plot/plot_commands.h"
#include "plot/style_windows.h"
#include "plot/tests/fake_shell.h"

namespace quelda {
namespace {

// ---------------------------------------------------------------- hit tests

TEST(StyleWindowLayout, ColourHitTest) {
  // An empty index means the point hits no colour, so gaps and margins are tested as firmly as
  // hits.
  struct Case {
    const char* name;
    double x, y;
    std::optional<int> index;
  };
  // The expected values follow a grid of five columns with 22 rows, filled downwards. Column c
  // starts at x = 3 + 23c and row r at y = 6 + 5r, both counted from 0. Colour 57 is 2 * 22 + 13,
  // so column 2, row 13: x = 49 and y = 71, which is why (50, 73) hits its swatch and (60, 73) its
  // label. Points past x = 20 in column 0 belong to nothing until column 1 begins at 26.
  const std::vector<Case> cases = {
      {"swatch of 0", 4, 8, 0},
      {"label of 57", 60, 73, 57},
      {"swatch of 57", 50, 73, 57},
      {"last of column 0", 10, 113, 21},
      {"gap between columns 0 and 1", 22, 8, std::nullopt},
      {"gap just past 20", 20.5, 8, std::nullopt},
      {"first of column 1", 26, 8, 22},
      {"left of x = 3", 2.5, 8, std::nullopt},
      {"above the first row (5.4 rounds to 5)", 10, RoundedPressY(5.4), std::nullopt},
      {"5.6 rounds to 6: row 1", 10, RoundedPressY(5.6), 0},
      {"below the last row", 10, 116, std::nullopt},
      {"column 4 row 21 is 109", 100, 113, 109},
      {"column 4 row 22 would be 110", 100, 118, std::nullopt},
  };
  for (const Case& k : cases) EXPECT_EQ(ColorIndexAt(k.x, k.y), k.index) << k.name;
}

TEST(StyleWindowLayout, LineTypeHitTest) {
  struct Case {
    const char* name;
    double x, y;
    std::optional<int> type;
  };
  const std::vector<Case> cases = {
      {"swatch of 1", 9, 18, 1},       {"label of 5", 15, 50, 5},
      {"left of 8", 7.9, 18, std::nullopt},  {"right of 20", 20.5, 18, std::nullopt},
      {"above line 1 (y 14)", 9, 14, std::nullopt},
      {"between 1 and 2 (y 22)", 9, 22, std::nullopt},
      {"bottom edge of 13 (y 116)", 9, 116, 13},
      {"below 13 (y 117)", 9, 117, std::nullopt},
      {"y 125", 9, 125, std::nullopt},
  };
  for (const Case& k : cases) EXPECT_EQ(LineTypeAt(k.x, k.y), k.type) << k.name;
}

TEST(StyleWindowLayout, PaletteAndLineRows) {
  GraphStyle style;
  // Each palette entry holds its own index, so a recorded colour tells which entry was used to
  // draw.
  for (int i = 0; i < kGraphColorCount; ++i) style.colors[i] = i;
  for (int n = 1; n <= kLineTypeCount; ++n) {
    style.lineStyles[n] = n % 5;
    style.lineWidths[n] = 1 + n % 4;
  }
  RecordingCanvas palette;
  DrawColorPalette(palette, style);
  const auto boxes = palette.Boxes();
  // This has to be fatal, because the checks below index into the list and would read past its end
  // if boxes were missing.
  ASSERT_EQ(boxes.size(), 110u);
  EXPECT_EQ(boxes[57].color, 57);
  // The swatch is just the narrow left part of the area that answers to a click: it ends at x =
  // 51, while the hit test above still finds 57 at x = 60.
  EXPECT_DOUBLE_EQ(boxes[57].x1, 49);
  EXPECT_DOUBLE_EQ(boxes[57].y1, 71);
  EXPECT_DOUBLE_EQ(boxes[57].x2, 51);
  EXPECT_DOUBLE_EQ(boxes[57].y2, 75);
  const auto texts = palette.Texts();
  // Entries 0 and 1 are labelled by their role, the later one checked here by its number alone.
  EXPECT_EQ(texts[0].text, " Background (0)");
  EXPECT_EQ(texts[1].text, " Foreground (1)");
  EXPECT_EQ(texts[57].text, " Color (57)");
  EXPECT_DOUBLE_EQ(texts[57].y1, 71.5);
  EXPECT_EQ(texts[57].color, 0);
  EXPECT_EQ(texts[57].fontSize, 6);

  RecordingCanvas lines;
  DrawLineStyles(lines, style);
  const auto samples = lines.Lines();
  ASSERT_EQ(samples.size(), 13u);
  EXPECT_EQ(samples[6].color, 7);
  EXPECT_EQ(samples[6].style, 7 % 5);
  EXPECT_EQ(samples[6].width, 1 + 7 % 4);
  EXPECT_DOUBLE_EQ(samples[6].y1, 16 + 8 * 6 + 2);
  const auto heads = lines.Texts();
  EXPECT_EQ(heads[0].text, "Color");
  EXPECT_TRUE(heads[0].bold);
  EXPECT_EQ(heads[0].color, 1);
  EXPECT_EQ(heads[3].text, " Line (1)");
  EXPECT_FALSE(heads[3].bold);
}

// ---------------------------------------------------------------- windows

class InputGraphWindows : public ::testing::Test {
 protected:
  // Colours and line settings are globals backed by stored settings. The three sections are
  // deleted before the two Init calls, so that each test starts from the defaults and not from
  // what an earlier test saved. The message handler collects messages in place of a dialog, which
  // would otherwise wait for a user who is not there.
  void SetUp() override {
    test::App();
    for (const char* s : {"ColorList", "ComboList", "WidthList"}) DeleteSettingSection(s);
    InitGraphColors();
    InitLineStyles();
    SetMessageHandler([this](QWidget*, const Message& m) {
      messages.push_back(m);
      return QMessageBox::Ok;
    });
    shell = std::make_unique<test::FakeShell>();
    SetShell(shell.get());
    RegisterPlotCommands();
  }
  // The message handler captures this fixture and the global shell pointer refers to an object
  // owned here, so both are withdrawn before that object is destroyed. The settings are deleted
  // again so that tests outside this fixture do not find them.
  void TearDown() override {
    SetColorPicker(nullptr);
    SetMessageHandler(nullptr);
    SetShell(nullptr);
    shell.reset();
    for (const char* s : {"ColorList", "ComboList", "WidthList"}) DeleteSettingSection(s);
  }
  // The project belongs to the fake shell, so references taken from it last no longer than the
  // shell does.
  Project& project() { return shell->project(); }
  // A form sits directly inside its MDI subwindow, and that frame is what gets shown and hidden.
  // The result is null when the parent is something else; the widget itself must not be null.
  QMdiSubWindow* SubOf(QWidget* w) { return qobject_cast<QMdiSubWindow*>(w->parentWidget()); }
  // False covers three cases: the form is not loaded, it has no subwindow, or its subwindow is
  // hidden. Tests that need to know a form is still loaded have to ask LoadedForm as well.
  bool Visible(const QString& form) {
    QWidget* w = LoadedForm(form);
    return w && SubOf(w) && SubOf(w)->isVisible();
  }

  std::unique_ptr<test::FakeShell> shell;
  // Messages in the order they were raised during the current test; each test gets a new fixture
  // and so an empty list.
  std::vector<Message> messages;
};

TEST_F(InputGraphWindows, EachPlotShowsItsWindowAndCaption) {
  // The cells are stored before a Plot command runs, because the commands read the grids from this
  // store.
  InputStore& s = project().inputs;
  s.SetCell("frmHydrographData.grdTable", 1, 0, "0");
  s.SetCell("frmHydrographData.grdTable", 1, 1, "10");
  s.SetCell("frmHydrographData.grdTable", 2, 0, "1");
  s.SetCell("frmHydrographData.grdTable", 2, 1, "30");
  // The dam surface holds one point per column, station in row 1 and elevation in row 2, while the
  // rating and structure tables hold one point per row. Column 2 of the structure table, the
  // discharge, stays empty on purpose: the menu checks further down rely on it.
  for (int r = 1; r <= 2; ++r) {
    s.SetCell("frmDamSurface.grdTable", 1, r, std::to_string(100 * r));
    s.SetCell("frmDamSurface.grdTable", 2, r, std::to_string(1000 + r));
    s.SetCell("frmPSRatingTable.grdTable", r, 1, std::to_string(90 + r));
    s.SetCell("frmPSRatingTable.grdTable", r, 2, std::to_string(50 * r));
    s.SetCell("frmStructureTable.grdTable", r, 1, std::to_string(100 + r));
    s.SetCell("frmStructureTable.grdTable", r, 3, std::to_string(7 * r));
  }
  QWidget* hydroScreen = shell->AddScreen("frmHydrographData");
  QWidget* structureScreen = shell->AddScreen("frmStructureTable");

  // The screen passed as sender is the one the command hides and the one Exit later brings back.
  ASSERT_TRUE(RunCommand("plot.inflowHydrograph", hydroScreen, "Plot"));
  QWidget* hydro = LoadedForm(kHydroGraphForm);
  ASSERT_TRUE(hydro);
  EXPECT_EQ(hydro->windowTitle(), "Hydrograph");
  EXPECT_TRUE(Visible(kHydroGraphForm));
  EXPECT_FALSE(SubOf(hydroScreen)->isVisible());
  EXPECT_EQ(static_cast<PlotWindow*>(hydro)->view().points.size(), 2u);

  // With no sender there is no screen to hide; the return screen comes from the caption instead.
  ASSERT_TRUE(RunCommand("plot.damCrestProfile", nullptr, "Plot"));
  auto* profile = qobject_cast<PlotWindow*>(LoadedForm(kProfileGraphForm));
  ASSERT_TRUE(profile);
  EXPECT_EQ(profile->windowTitle(), "Dam Crest Profile");
  // One window for the four tables: the rating reloads it.
  ASSERT_TRUE(RunCommand("plot.tailwaterRating", nullptr, "Plot"));
  EXPECT_EQ(LoadedForm(kProfileGraphForm), profile);
  EXPECT_EQ(profile->windowTitle(), "Tailwater Rating Table");
  EXPECT_EQ(profile->config().returnForm, "frmPSRatingTable");
  // No cells were stored for an auxiliary rating, yet the caption and help topic must still
  // change, so they cannot depend on there being points.
  ASSERT_TRUE(RunCommand("plot.auxRating", nullptr, "Plot", {"2"}));
  EXPECT_EQ(profile->windowTitle(), "Aux Spillway Rating Table");
  EXPECT_EQ(profile->config().helpTopic, "html\\AuxiliarySpillway.htm");

  ASSERT_TRUE(RunCommand("plot.structureTable", structureScreen, "Plot"));
  auto* structure = qobject_cast<StructureGraphWindow*>(LoadedForm(kStructureGraphForm));
  ASSERT_TRUE(structure);
  EXPECT_EQ(structure->windowTitle(), "Structure Graphs");
  EXPECT_FALSE(SubOf(structureScreen)->isVisible());
  // The menu array counts from 0 while curves count from 1. Entry 0 is the discharge, which has no
  // values here, so the storage entry is the first that can be checked.
  EXPECT_FALSE(structure->mnuGraph[0]->isEnabled());
  EXPECT_TRUE(structure->mnuGraph[1]->isChecked());
  EXPECT_TRUE(structure->Menus().contains(structure->mnuView));

  // Exit returns to the screen that opened the graph.
  shell->shown.clear();
  // Closing deletes the window later, from the event loop. The guarded pointer turns null at that
  // moment, and the timed check keeps the loop running until then; a plain pointer would be left
  // dangling.
  QPointer<QWidget> gone = hydro;
  static_cast<PlotWindow*>(hydro)->mnuPreviousScreen_Click();
  QTRY_VERIFY_WITH_TIMEOUT(gone.isNull(), 10000);
  EXPECT_EQ(shell->shown, QStringList{"frmHydrographData"});
  EXPECT_TRUE(SubOf(hydroScreen)->isVisible());
}

TEST_F(InputGraphWindows, StructureViewChoiceFramesTheChosenCurve) {
  InputStore& s = project().inputs;
  for (int r = 1; r <= 3; ++r) {
    // Storage runs from 10 to 30 and area from 1000 to 3000, ranges so far apart that a window
    // framed for one cannot pass for the other.
    s.SetCell("frmStructureTable.grdTable", r, 1, std::to_string(100 + r));
    s.SetCell("frmStructureTable.grdTable", r, 3, std::to_string(10 * r));
    s.SetCell("frmStructureTable.grdTable", r, 4, std::to_string(1000 * r));
  }
  StructureGraphWindow* w = PlotStructureTable(project());
  // Curve 1 has no discharges, so curve 2 is the first with at least two points.
  EXPECT_EQ(w->structure().checked, 2);
  w->view().window = {12, 14, 101, 102};  // a zoom
  // Choosing a curve must drop the zoom and frame again: the old x range of 12 to 14 holds none of
  // the area values. The bounds are checked as inequalities because framing may round outwards.
  w->mnuGraph_Click(3);
  EXPECT_TRUE(w->mnuGraph[2]->isChecked());
  EXPECT_FALSE(w->mnuGraph[1]->isChecked());
  EXPECT_LE(w->view().window.xMin, 1000);
  EXPECT_GE(w->view().window.xMax, 3000);
  // A reload rebuilds the menu with the first curve that can be drawn.
  w->LoadStructureData();
  EXPECT_EQ(w->structure().checked, 2);
  EXPECT_TRUE(w->mnuGraph[1]->isChecked());
  EXPECT_FALSE(w->mnuGraph[2]->isChecked());
}

TEST_F(InputGraphWindows, CanvasDoubleClickOpensColoursAndExitReturns) {
  InputStore& s = project().inputs;
  for (int r = 1; r <= 2; ++r) {
    s.SetCell("frmStructureTable.grdTable", r, 1, std::to_string(100 + r));
    s.SetCell("frmStructureTable.grdTable", r, 2, std::to_string(7 * r));
  }
  StructureGraphWindow* graph = PlotStructureTable(project());
  CanvasWidget* canvas = graph->canvasWidget();
  // The click goes through Qt to the canvas, so this covers the wiring from the widget to the
  // colour window, not just the handler.
  QTest::mouseDClick(canvas, Qt::LeftButton, Qt::NoModifier, QPoint(20, 20));
  auto* colours = qobject_cast<ColorWindow*>(LoadedForm(kColorWindowForm));
  ASSERT_TRUE(colours);
  // The colour window keeps the name of the form that opened it, and its Exit uses that name to
  // decide what to show.
  EXPECT_EQ(colours->callerName, kStructureGraphForm);
  EXPECT_EQ(colours->windowTitle(), "Update Colors");
  EXPECT_FALSE(Visible(kStructureGraphForm));

  shell->shown.clear();
  QPointer<QWidget> gone = colours;
  colours->mnuExit_Click();
  QTRY_VERIFY_WITH_TIMEOUT(gone.isNull(), 10000);
  EXPECT_TRUE(Visible(kStructureGraphForm));
  // The graph opened the colours, so Exit must not fall back to the home screen.
  EXPECT_FALSE(shell->shown.contains("home"));
}

TEST_F(InputGraphWindows, HomeOpensBothWindowsAndTheirExitShowsHome) {
  QWidget* home = shell->AddScreen(kHomeForm);
  for (const char* command : {"home.mnuColors", "home.mnuSpecifyLines"}) {
    // The previous pass hid the home screen, so it is shown again; otherwise the check that the
    // command hides it could pass without the command doing anything.
    SubOf(home)->show();
    shell->shown.clear();
    ASSERT_TRUE(RunCommand(command, home, "Specify")) << command;
    EXPECT_FALSE(SubOf(home)->isVisible()) << command;
    // Both windows share one base class, which carries the caller name and the closing behaviour,
    // so one loop can test the two.
    auto* w = qobject_cast<StyleWindow*>(
        LoadedForm(QString(command) == "home.mnuColors" ? kColorWindowForm : kLineStyleWindowForm));
    ASSERT_TRUE(w) << command;
    EXPECT_EQ(w->callerName, kHomeForm);
    QPointer<QWidget> gone = w;
    SubOf(w)->close();  // the close box during normal work: as Exit
    QTRY_VERIFY_WITH_TIMEOUT(gone.isNull(), 10000);
    EXPECT_EQ(shell->shown, QStringList{"home"}) << command;
  }
}

// The spillway graph window opens the style windows by name and is loaded
// again on the same run when they are left.
TEST_F(InputGraphWindows, ResultWindowsOpenBothWindowsAndAreReopenedOnExit) {
  QStringList reopened;
  RegisterCommand("spillwaygraph.open", [&](QWidget*, const QStringList& args) { reopened = args; });
  for (const char* command : {"plot.colors", "plot.lines"}) {
    reopened.clear();
    // The first argument names the caller; the remaining three describe the run and must come back
    // unchanged and in order when the window is left.
    const QStringList args = {"frmGraph", "/p/X/X1_0.P2D", "/p/X.QLC", "-1"};
    ASSERT_TRUE(RunCommand(command, nullptr, "Specify", args)) << command;
    auto* w = qobject_cast<StyleWindow*>(
        LoadedForm(QString(command) == "plot.colors" ? kColorWindowForm : kLineStyleWindowForm));
    ASSERT_TRUE(w) << command;
    EXPECT_EQ(w->callerName, "frmGraph");
    QPointer<QWidget> gone = w;
    w->mnuExit_Click();
    QTRY_VERIFY_WITH_TIMEOUT(gone.isNull(), 10000);
    EXPECT_EQ(reopened, args.mid(1)) << command;
  }
  RegisterCommand("spillwaygraph.open", {});
}

TEST_F(InputGraphWindows, CloseBoxAtShutDownShowsNothing) {
  ColorWindow* w = OpenColorWindow(project(), nullptr, kStructureGraphForm);
  shell->shown.clear();
  // The flag is set before the close, since closing is when the window decides whether to show its
  // caller. Any nonzero value would do in C++ terms, but -1 is the form used here for true.
  project().programClosing = -1;
  QPointer<QWidget> gone = w;
  SubOf(w)->close();
  QTRY_VERIFY_WITH_TIMEOUT(gone.isNull(), 10000);
  project().programClosing = 0;
  EXPECT_TRUE(shell->shown.isEmpty());
}

TEST_F(InputGraphWindows, PickedColourIsSavedAndRestoredAtTheNextStart) {
  std::vector<std::int32_t> offered;
  // The picker replaces the colour dialog. It receives the current colour and returns the chosen
  // one, or -1 for a cancelled dialog.
  SetColorPicker([&](std::int32_t initial) {
    offered.push_back(initial);
    return 255;
  });
  ColorWindow* w = OpenColorWindow(project(), nullptr, kHomeForm);
  const std::int32_t before = graphColors[57];
  w->DoubleClickAt(60, 73);  // the label of 57
  // Comparing the whole list proves two things: the dialog opened exactly once, and it started
  // from the colour in use.
  EXPECT_EQ(offered, std::vector<std::int32_t>{before});
  EXPECT_EQ(graphColors[57], 255);
  EXPECT_EQ(GetSetting("ColorList", "57", ""), "255");
  // Memory is overwritten first, so the value 255 found after the next call can only have come
  // from the stored setting.
  graphColors[57] = 0;
  InitGraphColors();  // the next start
  EXPECT_EQ(graphColors[57], 255);

  // A cancelled dialog and a miss change nothing.
  SetColorPicker([](std::int32_t) { return -1; });
  // The first point hits colour 0 and is cancelled; the second lies in the gap between columns and
  // hits nothing.
  w->DoubleClickAt(10, 8);
  w->DoubleClickAt(22, 8);
  // The default "none" separates a setting that was never written from one written with the old
  // colour.
  EXPECT_EQ(GetSetting("ColorList", "0", "none"), "none");
  EXPECT_EQ(graphColors[0], DefaultGraphColor(0));
}

TEST_F(InputGraphWindows, WidthPickSavesOnlyItsWidth) {
  LineStyleWindow* w = OpenLineStyleWindow(project(), nullptr, kHomeForm);
  QComboBox* combo = w->widthCombo[7];
  EXPECT_EQ(combo->count(), 4);
  // Setting the index from code does not send the activated signal, which Qt keeps for a user's
  // choice, so the test sends it itself. Index 3 is the fourth entry, hence width 4.
  combo->setCurrentIndex(3);
  emit combo->activated(3);  // what a user's pick sends
  EXPECT_EQ(lineWidths[7], 4);
  EXPECT_EQ(GetSetting("WidthList", "7", ""), "4");
  // The dash style of the same line has its own section and must stay unwritten when just the
  // width is picked.
  EXPECT_EQ(GetSetting("ComboList", "7", "none"), "none");
  // Activating again leaves each width chooser with its four entries, and
  // the window's own settings of the choosers save nothing.
  w->Activated();
  w->Activated();
  EXPECT_EQ(combo->count(), 4);
  EXPECT_EQ(combo->currentIndex(), 3);
  EXPECT_EQ(GetSetting("WidthList", "6", "none"), "none");
}

TEST_F(InputGraphWindows, StoredDashStyleHoldsUntilTheFirstActivation) {
  // The setting is saved after SetUp has already read the store, so the line styles are
  // initialised once more to pick it up.
  SaveSetting("ComboList", "3", "2");
  InitLineStyles();
  EXPECT_EQ(lineStyles[3], 2);
  EXPECT_EQ(CurrentGraphStyle().lineStyles[3], 2);
  // Opening the window activates it, and that resets the style in memory to 0. The stored "2" is
  // left alone, so a later InitLineStyles would bring it back.
  OpenLineStyleWindow(project(), nullptr, "frmGraph");
  EXPECT_EQ(lineStyles[3], 0);
  EXPECT_EQ(GetSetting("ComboList", "3", ""), "2");  // memory only
}

TEST_F(InputGraphWindows, LineColourPickSavesItsEntry) {
  SetColorPicker([](std::int32_t) { return RgbValue(1, 2, 3); });
  LineStyleWindow* w = OpenLineStyleWindow(project(), nullptr, kHomeForm);
  w->DoubleClickAt(15, 50);  // label of line 5
  EXPECT_EQ(graphColors[5], RgbValue(1, 2, 3));
  EXPECT_EQ(GetSetting("ColorList", "5", ""), QString::number(RgbValue(1, 2, 3)));
}

// Maximising the window, and restoring it, resizes the small legend on the
// graph: it is drawn again at its new size, never left blank.
TEST_F(InputGraphWindows, MaterialGraphSmallLegendIsDrawnAgainAfterAResize) {
  Project& p = project();
  p.inputs.SelectOption("frmAuxSpillways.optVosk(0)");
  p.materialCount[0] = 2;
  // Each material has two points, one per column, with station in row 1 and elevation in row 2.
  // Sand rises from 90 to 92 and Clay from 85 to 86, both under a ground profile level at 100. The
  // order table maps place k to record k.
  for (int k = 1; k <= 2; ++k) {
    p.materialOrder(0, k) = static_cast<std::int16_t>(k);
    MaterialRecord& r = p.materialRecords(0, k);
    r.description = k == 1 ? "Sand" : "Clay";
    r.points(1, 1) = "0";
    r.points(2, 1) = k == 1 ? "90" : "85";
    r.points(1, 2) = "50";
    r.points(2, 2) = k == 1 ? "92" : "86";
  }
  for (int c = 1; c <= 2; ++c) {
    p.auxSpillwayRecords[0].profile(1, c) = c == 1 ? "0" : "50";
    p.auxSpillwayRecords[0].profile(2, c) = "100";
  }
  ASSERT_TRUE(RunCommand("plot.materialGraph", nullptr, "Plot", {"0"}));
  auto* w = qobject_cast<MaterialGraphWindow*>(LoadedForm(kMaterialGraphForm));
  ASSERT_TRUE(w);
  auto* sub = qobject_cast<QMdiSubWindow*>(w->parentWidget());
  ASSERT_TRUE(sub);
  // Drawn: some pixel differs from the legend's background.
  auto drawn = [w] {
    const QImage& image = w->smallLegend()->canvas().Image();
    // The size is compared first, so an image left over from before a resize does not count as
    // drawn.
    if (image.isNull() || image.size() != w->smallLegend()->size()) return false;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x)
        if (image.pixel(x, y) != image.pixel(0, 0)) return true;
    return false;
  };
  // Layout and painting happen in the event loop after the command returns, hence the wait rather
  // than a direct check.
  QTRY_VERIFY_WITH_TIMEOUT(w->smallLegend()->isVisible() && drawn(), 10000);
  for (const Qt::WindowState state : {Qt::WindowMaximized, Qt::WindowNoState}) {
    // The old size is noted before the state changes, and the test waits for a different size
    // before it looks at the pixels. Without that step the picture from before the resize could
    // satisfy the check at once.
    const QSize before = w->smallLegend()->size();
    sub->setWindowState(state);
    QTRY_VERIFY_WITH_TIMEOUT(w->smallLegend()->size() != before, 10000);
    QTRY_VERIFY_WITH_TIMEOUT(drawn(), 10000);
  }
}

TEST_F(InputGraphWindows, MaterialGraphOpensReloadsFromColoursAndSwitchesPages) {
  // The materials, their order and the profile are all stored under spillway 2, the index passed
  // to the command, so reading another spillway would not find them.
  Project& p = project();
  p.inputs.SelectOption("frmAuxSpillways.optVosk(2)");
  p.materialCount[2] = 1;
  p.materialOrder(2, 1) = 1;
  MaterialRecord& r = p.materialRecords(2, 1);
  r.description = "Sand";
  r.points(1, 1) = "0";
  r.points(2, 1) = "90";
  r.points(1, 2) = "50";
  r.points(2, 2) = "92";
  for (int c = 1; c <= 2; ++c) {
    p.auxSpillwayRecords[2].profile(1, c) = c == 1 ? "0" : "50";
    p.auxSpillwayRecords[2].profile(2, c) = "100";
  }
  ASSERT_TRUE(RunCommand("plot.materialGraph", nullptr, "Plot", {"2"}));
  EXPECT_EQ(p.activeSpillwayIndex, 2);
  auto* w = qobject_cast<MaterialGraphWindow*>(LoadedForm(kMaterialGraphForm));
  ASSERT_TRUE(w);
  EXPECT_EQ(w->windowTitle(), "Material Graph");
  EXPECT_TRUE(w->graphLoaded());
  EXPECT_TRUE(messages.empty());

  // The legend page: the tools do nothing there.
  w->mnuViewLegend_Click();
  EXPECT_TRUE(w->legendPage()->isVisible());
  EXPECT_FALSE(w->canvasWidget()->isVisible());
  // These numbers fit no graph here, so they reveal whether Frame touched the window while the
  // legend page was showing.
  w->view().window = {1, 2, 3, 4};
  w->mnuFrame_Click();
  EXPECT_EQ(w->view().window, (DataWindow{1, 2, 3, 4}));
  w->mnuViewGraph_Click();
  EXPECT_TRUE(w->canvasWidget()->isVisible());

  // Specify Colors hides it; the colour window's Exit reads the spillway
  // again (a material without points now) and shows it.
  w->mnuSpecifyColors->trigger();
  auto* colours = qobject_cast<ColorWindow*>(LoadedForm(kColorWindowForm));
  ASSERT_TRUE(colours);
  EXPECT_EQ(colours->callerName, kMaterialGraphForm);
  EXPECT_FALSE(Visible(kMaterialGraphForm));
  // The reference still points into the project, so this edits the data the window will read
  // again. Clearing both stations is enough to leave the material without points, although its
  // elevations remain.
  r.points(1, 1) = "";
  r.points(1, 2) = "";
  // The reload runs inside this call, so the results can be checked without waiting. The window is
  // shown even though its data failed the check.
  colours->mnuExit_Click();
  EXPECT_TRUE(Visible(kMaterialGraphForm));
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].title, "Data Check");
  EXPECT_EQ(messages[0].text, "Material Sand contains no coordinate information.");
  EXPECT_FALSE(w->graphLoaded());
}

}  // namespace
}  // namespace quelda
