// The state of the spillway graph window ("frmGraph") without its widgets:
// the run shown, the six tabs' frames (slots 0-5 of GraphFrames), the
// equation-axis values the rate and threshold graphs leave for the pointer
// read-out, the materials of the job, the erosion overlay switches, and the
// routines that draw into the window's pictures.
//
// The drawing routines are plugged in (SetSpillwayGraphRoutines): the job
// reader at load, one routine per tab, the material legend and the material
// table. A tab without a routine says "<caption> Graph Not Available" on
// its canvas; without a table routine the table picture stays blank (it
// still has its size).
//
// Also here, all without widgets: the read-out texts, the legend row a click
// picks, the legend's scroll numbers, the composed picture that Print,
// Preview and Save As take (the graph, with the full material table below
// it on the geology and erosion tabs), and the Save As names and formats.
#pragma once

#include <QImage>
#include <QRect>
#include <QSize>
#include <QString>
#include <array>
#include <functional>
#include <vector>

#include "common/gui/canvas.h"
#include "common/gui/graph_styles.h"
#include "common/gui/messages.h"
#include "results/graph_frame.h"

namespace quelda {

inline constexpr int kSpillwayTabCount = 6;
// Tab captions and View items, tabs 0-5.
const QString& SpillwayTabCaption(int tab);
const QString& SpillwayViewCaption(int tab);
// The geology and erosion tabs carry the legend and the material table.
inline constexpr bool HasMaterialTable(int tab) { return tab == 0 || tab == 1; }

// Values the rate and threshold graphs leave for the read-out.
struct EquationAxes {
  double khStartExponent = -2;
  double rateKhStep = 0.06;
  double thresholdKhStep = 0.06;
  double equationXUnits = 7.5;
  double equationYUnits = 75;
  double equationYStart = 0;
  double rateYStep = 0;
  double thresholdYStep = 0;
};

// One material of the job, as the job reader gives it (texts as they stand).
struct SpillwayMaterial {
  QString name{};
  QString detachmentRate{}, dryDensity{}, headcutIndex{}, percentClay{}, plasticityIndex{}, repDiameter{};
};

struct SpillwayGraphModel;
// Routines the spillway graphs plug in. `draw[t]` draws tab t on the canvas
// with the model's current frame (and leaves graphZoom/graphExtent of slot
// t as the frame protocol says). `legend` draws the legend rows;
// `table(model, canvas, first, last)` the material table of first..last.
struct SpillwayGraphRoutines {
  std::function<void(SpillwayGraphModel&)> load;
  std::array<std::function<void(SpillwayGraphModel&, Canvas&)>, kSpillwayTabCount> draw;
  std::function<void(SpillwayGraphModel&, Canvas& scrollLegend)> legend;
  std::function<void(SpillwayGraphModel&, Canvas&, int& first, int& last)> table;
};
// Replaces the routines; returns the previous set.
SpillwayGraphRoutines SetSpillwayGraphRoutines(SpillwayGraphRoutines routines);
const SpillwayGraphRoutines& SpillwayRoutines();

struct SpillwayGraphModel {
  QString openFileName;  // the run's spillway job (.P2D)
  QString outFileName;   // the dam run report (.OUT)
  bool ratingOnly = false;
  GraphFrames frames;    // slots 0-5: the tabs
  EquationAxes axes;
  std::vector<SpillwayMaterial> materials;  // currentMaterialCount = size
  std::array<bool, 3> erosionOverlays{true, true, true};  // Max., Mean, Min.
  GraphStyle style;
  int selectedMaterialRow = -1;

  int MaterialCount() const { return static_cast<int>(materials.size()); }
  // Load state, the job's materials (none when the job cannot be read),
  // then the plugged-in load routine.
  void Load();
  // Clears the canvas and draws tab t (outside 0-5: nothing).
  void Draw(int tab, Canvas& canvas);
};

// Pointer read-out of canvas point (x, y) on tab t: tabs 0-3 "( X , Y )",
// both truncated toward zero to hundredths, Y read back through the tab's
// stored frame; tab 4 "(10^A , B)", tab 5 "(10^A , 10^B)", two decimals.
QString SpillwayReadoutText(const SpillwayGraphModel& model, int tab, double x, double y);

// The legend row a release at legend height y picks: the nearest integer to
// (y - 5) / 5 (halves to even) when y > 5, else -1.
int LegendRowAt(double y);
// The selection after picking `row`: the same row again clears it (-1, strip
// hidden); any other row selects it (strip shown).
struct LegendPick {
  int selected = -1;
  bool showStrip = false;
};
LegendPick PickLegendRow(int selectedBefore, int row);

// The legend panel: a border 600 units high holding rows of 50 units a
// material plus 120; the bar shows when the rows are taller, its values
// running from 0 down to the negative maximum.
struct SpillwayLegendScroll {
  int scrollHeight = 0;
  int max = 0;
  int largeChange = 0;
  int smallChange = 0;
  bool visible = false;
};
SpillwayLegendScroll SpillwayLegendScrollOf(int materialCount);

// The full material table's height: 300 twips a material plus 600.
inline constexpr int MaterialTableTwips(int materialCount) { return 300 * materialCount + 600; }
inline constexpr int MaterialTablePixels(int materialCount) { return MaterialTableTwips(materialCount) / 15; }

// The full table of all materials, `width` pixels wide; a null image when
// the spillway has no materials (nothing to tabulate).
QImage FullMaterialTable(SpillwayGraphModel& model, int width);
// The picture Print and Preview take, drawn anew to fit `area` (screen
// pixels, 96 an inch: the printable area of the page), so that every text
// keeps its size in points on paper: the tab's graph in the view it shows,
// with the proportions of `shown` (its canvas on the screen), and on tabs
// 0-1 the material legend beside the graph at the right (PaperLegendRect:
// its text half as large again as on the screen, at least 6 points, its
// panel as much larger, the graph drawn in the rest of the width) and the
// full material table directly below. The model's frames and axes stay as
// they were.
QImage PagePicture(SpillwayGraphModel& model, int tab, QSize shown, QSize area);
QRect PaperLegendRect(QSize picture);
// The legend panel of the geology and erosion graphs in a canvas of `canvas`
// pixels: its place (in thousandths of the canvas 870-995 across, 120-720
// down) and the height of its rows picture inside a one-pixel border.
QRect LegendPanelRect(QSize canvas);
int LegendRowsPixels(int materialCount, int panelHeight);

// The legend rows of the geology and erosion tabs on a cleared canvas, in
// their own units: 0-20 across, 5 n + 10 down. False (no rows) when no
// legend routine is plugged in.
bool DrawLegendRows(SpillwayGraphModel& model, Canvas& rows);
// Tab t as the window shows it on a canvas of `size` pixels, in the
// window's face: the graph in the model's current frame and, on tabs 0-1,
// the legend panel over it at LegendPanelRect, its rows unscrolled inside a
// one-pixel black border (the window's picture without the window; the
// scroll bar of a long legend is not drawn). A null image outside tabs 0-5.
QImage WindowPicture(SpillwayGraphModel& model, int tab, QSize size);

// Save As: "All Files (*)", "Bitmap Files (*.bmp)" (chosen), "PNG Files (*.png)".
FileRequest SpillwaySaveRequest();
// A name ending ".png" (any case) is written as PNG, any other as BMP.
bool SaveSpillwayPicture(const QImage& picture, const QString& path);
// The table's file: the name less its extension + "Legend" + ".png" for a
// PNG name, else ".bmp".
QString LegendFileName(const QString& path);
// Save As of tab t's picture under `path` (and on tabs 0-1, with materials,
// the table beside it, replaced without asking). False when a file could
// not be written.
bool SaveSpillwayTab(SpillwayGraphModel& model, int tab, const QImage& graph, const QString& path);

}  // namespace quelda
