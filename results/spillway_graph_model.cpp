/*
 * Holds the state of the spillway graph window and composes its pictures in memory. Load resets a
 * model and fills its materials from the job, and Draw hands a tab to the routine plugged in for
 * it. Such a routine both reads and changes the model's frames and axes, and the read-out later
 * turns a pointer position back into graph values from them. WindowPicture and PagePicture build
 * on Draw to add the legend, and on paper the material table, while SaveSpillwayTab writes the
 * graph and its table as separate files. The plugged-in routines are one set shared by all models.
 */
#include "results/spillway_graph_model.h"

#include <QFileInfo>
#include <QPainter>
#include <algorithm>
#include <cmath>

#include "common/gui/graph_styles.h"
#include "common/gui/picture_file.h"
#include "common/text.h"
#include "results/spill_run_files.h"

namespace quelda {

const QString& SpillwayTabCaption(int tab) {
  static const std::array<QString, kSpillwayTabCount> captions = {
      "Geology", "Erosion", "Hydrograph", "Rating", "Rate", "Threshold"};
  static const QString none;
  return tab >= 0 && tab < kSpillwayTabCount ? captions[tab] : none;
}

const QString& SpillwayViewCaption(int tab) {
  static const std::array<QString, kSpillwayTabCount> captions = {
      "Spillway &Geology", "Spillway &Erosion", "Spillway &Hydrograph",
      "Spillway Rating",   "&Rate Equations",   "&Threshold Equations"};
  static const QString none;
  return tab >= 0 && tab < kSpillwayTabCount ? captions[tab] : none;
}

namespace {
// Built on first use, with every routine empty. Callers test a routine before calling it, so a
// partly filled set is allowed.
SpillwayGraphRoutines& TheRoutines() {
  static SpillwayGraphRoutines routines;
  return routines;
}
}  // namespace

SpillwayGraphRoutines SetSpillwayGraphRoutines(SpillwayGraphRoutines routines) {
  // The old set is moved out before the new one is assigned, so the caller can pass it back later
  // to restore it.
  SpillwayGraphRoutines old = std::move(TheRoutines());
  TheRoutines() = std::move(routines);
  return old;
}

const SpillwayGraphRoutines& SpillwayRoutines() { return TheRoutines(); }

// Needs openFileName set beforehand. The overlay switches are not reset and survive a reload.
void SpillwayGraphModel::Load() {
  frames.Reset();
  axes = EquationAxes{};
  materials.clear();
  selectedMaterialRow = -1;
  style = CurrentGraphStyle();
  // The job's materials, numbered 1.. as its ASMATERIAL rows and its layers.
  if (const auto job = ReadSpillwayJob(openFileName)) {
    const auto Q = [](const std::string& s) { return QString::fromStdString(s); };
    // Material numbers start at 1, so slot 0 is skipped. The second bound keeps the index inside
    // the 103-slot arrays when the job counts more materials than that.
    for (int i = 1; i <= job->materialCount && i < kSpillSeriesLimit; ++i) {
      const MaterialTexts& t = job->materials[i];
      // The values must follow the field order of SpillwayMaterial. All are strings, so a swapped
      // pair would still compile.
      materials.push_back({Q(job->layers[i].name), Q(t.detachmentRate), Q(t.dryDensity), Q(t.headcutIndex),
                           Q(t.percentClay), Q(t.plasticityIndex), Q(t.repDiameter)});
    }
  }
  // Runs last so that the routine finds the style and materials in place, and runs even when the
  // job could not be read.
  if (const auto& load = SpillwayRoutines().load) load(*this);
}

void SpillwayGraphModel::Draw(int tab, Canvas& canvas) {
  if (tab < 0 || tab >= kSpillwayTabCount) return;
  canvas.SetBackColor(style.colors[0]);
  canvas.Clear();
  if (const auto& draw = SpillwayRoutines().draw[tab]) {
    draw(*this, canvas);
    return;
  }
  // No drawing for this tab: say so where the graph would be, and
  // leave the frame empty so the next draw starts from the full extent.
  frames.frame = PlotFrame{};
  canvas.SetScale(0, 0, 100, 100);
  canvas.SetForeColor(style.colors[1]);
  canvas.SetFontSize(12);
  const QString text = SpillwayTabCaption(tab) + " Graph Not Available";
  // Measured after the font size is set, because the width depends on it. A text 40 units wide
  // starts at 30.
  canvas.SetCurrentX((100 - canvas.TextWidth(text)) / 2);
  canvas.SetCurrentY(45);
  canvas.Print(text);
}

namespace {

double Hundredths(double v) { return std::trunc(v * 100.0) / 100.0; }

QString Rounded(double v) { return QString::fromStdString(FormatRounded(v, 2)); }

}  // namespace

QString SpillwayReadoutText(const SpillwayGraphModel& model, int tab, double x, double y) {
  const EquationAxes& a = model.axes;
  if (tab == 4 || tab == 5) {
    const double kh = tab == 4 ? a.rateKhStep : a.thresholdKhStep;
    const double step = tab == 4 ? a.rateYStep : a.thresholdYStep;
    // Canvas point (100, 900) is the origin of the equation graphs, and each block of axis units
    // is one step. With the default axes, x = 175 gives -2 + 0.06 * 75 / 7.5 = -1.4.
    const double A = a.khStartExponent + kh * (x - 100) / a.equationXUnits;
    const double B = a.equationYStart + (900 - y) / a.equationYUnits * step;
    return "(10^" + Rounded(A) + (tab == 4 ? " , " : " , 10^") + Rounded(B) + ")";
  }
  const int slot = tab >= 0 && tab < kSpillwayTabCount ? tab : 0;
  const StoredFrame& z = model.frames.graphZoom[slot];
  // Mirrors y within the stored frame, since canvas y grows downward. In a frame from 100 to 200,
  // y = 120 reads as 180.
  const double value = z.yMin + static_cast<double>(z.yMax) - y;
  return "( " + QString::fromStdString(GeneralNumber(static_cast<float>(Hundredths(x)), 7)) + " , " +
         QString::fromStdString(GeneralNumber(Hundredths(value), 15)) + " )";
}

int LegendRowAt(double y) {
  if (y <= 5) return -1;
  // With y = 12.5 the quotient 1.5 gives row 2, and with y = 17.5 the quotient 2.5 also gives row
  // 2. The material count is not known here, so a release below the last row gives a number past
  // it.
  return static_cast<int>(std::nearbyint((y - 5) / 5));  // default rounding: halves to even
}

LegendPick PickLegendRow(int selectedBefore, int row) {
  if (row == selectedBefore) return {-1, false};
  return {row, true};
}

// Nine materials need 570 units and hide the bar. Twelve need 720, so max is -120, with steps of
// 30 and 12.
SpillwayLegendScroll SpillwayLegendScrollOf(int materialCount) {
  SpillwayLegendScroll s;
  s.scrollHeight = 50 * materialCount + 120;
  s.max = 600 - s.scrollHeight;
  s.largeChange = static_cast<int>(std::lround(std::abs(s.max) / 4.0));
  s.smallChange = static_cast<int>(std::lround(std::abs(s.max) / 10.0));
  s.visible = 600 < s.scrollHeight;
  return s;
}

QImage FullMaterialTable(SpillwayGraphModel& model, int width) {
  const int n = model.MaterialCount();
  if (n <= 0 || width <= 0) return {};
  PainterCanvas table(width, MaterialTablePixels(n));
  table.SetBackColor(model.style.colors[0]);
  table.Clear();
  if (const auto& draw = SpillwayRoutines().table) {
    // Named variables are needed because the routine takes both bounds by reference. Changes it
    // makes to them are dropped.
    int first = 1, last = n;
    draw(model, table, first, last);
  }
  return table.Image();
}

QRect PaperLegendRect(QSize picture) {
  const int w = static_cast<int>(std::lround(picture.width() * 0.125 * 1.5));
  const int top = picture.height() * 120 / 1000;
  // The enlarged height is cut at the picture's bottom edge. For 1000 by 800 pixels the panel is
  // 188 wide, starts at 96 and is 704 high instead of 720.
  const int h = std::min(static_cast<int>(std::lround(picture.height() * 0.6 * 1.5)), picture.height() - top);
  return {picture.width() - w, top, w, h};
}

QRect LegendPanelRect(QSize canvas) {
  const int W = canvas.width(), H = canvas.height();
  return {W * 870 / 1000, H * 120 / 1000, std::max(1, W * 125 / 1000), std::max(1, H * 600 / 1000)};
}

int LegendRowsPixels(int materialCount, int panelHeight) {
  // The panel's height stands for 600 units, so twelve materials (720 units) in a panel of 480
  // pixels need 576 pixels.
  return std::max(1, static_cast<int>(std::lround(SpillwayLegendScrollOf(materialCount).scrollHeight *
                                                  panelHeight / 600.0)));
}

bool DrawLegendRows(SpillwayGraphModel& model, Canvas& rows) {
  rows.SetBackColor(model.style.colors[0]);
  rows.Clear();
  // A material takes 5 units, the spacing LegendRowAt divides by, so the two must change together.
  rows.SetScale(0, 0, 20, 5.0 * model.MaterialCount() + 10);
  const auto& legend = SpillwayRoutines().legend;
  if (legend) legend(model, rows);
  return static_cast<bool>(legend);
}

namespace {

// On paper the legend's small text is half as large again as on the screen
// (4 points become 6), and its panel with it.
constexpr double kPaperLegendScale = 1.5;

// The legend panel at `panel` of the picture, its rows unscrolled inside a
// one-pixel border: as in the window (`onScreen`, in the window's face), or
// for paper, half as large again and drawn at 144 dots an inch.
void DrawLegendPanel(SpillwayGraphModel& model, QImage& picture, const QRect& panel, bool onScreen) {
  const double scale = onScreen ? 1.0 : kPaperLegendScale;
  // The height comes from the screen panel for this picture size, not from `panel`, which may have
  // been cut short on paper.
  PainterCanvas rows(std::max(1, panel.width() - 2),
                     static_cast<int>(std::lround(scale * LegendRowsPixels(model.MaterialCount(),
                                                                           LegendPanelRect(picture.size()).height()))));
  const double dotsPerMeter = 96 * scale / 0.0254;
  // Set before the rows are drawn, because Qt sizes point fonts by the image's resolution.
  rows.Image().setDotsPerMeterX(static_cast<int>(dotsPerMeter));
  rows.Image().setDotsPerMeterY(static_cast<int>(dotsPerMeter));
  if (onScreen) rows.SetFont(ScreenGraphFace());
  DrawLegendRows(model, rows);
  QPainter p(&picture);
  p.fillRect(panel, ColorOf(model.style.colors[0]));
  // Rows taller than the panel are cut off here and never reach the border.
  p.setClipRect(panel.adjusted(1, 1, -1, -1));
  p.drawImage(panel.topLeft() + QPoint(1, 1), rows.Image());
  p.setClipping(false);
  p.setPen(Qt::black);
  // A one-pixel pen draws the right and bottom edges one pixel beyond the rectangle's size, so it
  // is shrunk to stay within the panel.
  p.drawRect(panel.adjusted(0, 0, -1, -1));
}

}  // namespace

// Unlike PagePicture, this leaves in the model whatever the tab's routine changed in its frames
// and axes.
QImage WindowPicture(SpillwayGraphModel& model, int tab, QSize size) {
  if (tab < 0 || tab >= kSpillwayTabCount || size.isEmpty()) return {};
  PainterCanvas drawn(size.width(), size.height());
  drawn.SetFont(ScreenGraphFace());
  model.Draw(tab, drawn);
  QImage picture = drawn.Image();
  if (HasMaterialTable(tab) && SpillwayRoutines().legend) DrawLegendPanel(model, picture, LegendPanelRect(size), true);
  return picture;
}

QImage PagePicture(SpillwayGraphModel& model, int tab, QSize shown, QSize area) {
  if (tab < 0 || tab >= kSpillwayTabCount || shown.isEmpty() || area.isEmpty()) return {};
  const int n = model.MaterialCount();
  const bool withTable = HasMaterialTable(tab) && n > 0;
  const int tableHeight = withTable ? MaterialTablePixels(n) : 0;
  // The table's height is set aside first. A canvas of 800 by 600 in an area of 700 by 900 with
  // four materials (table 120) gives a graph of 700 by 525.
  const QSize graphSize = shown.scaled(area.width(), std::max(1, area.height() - tableHeight), Qt::KeepAspectRatio);
  if (graphSize.isEmpty()) return {};
  // The graph in the view the tab shows, drawn for paper; the window's
  // frames and read-out values stay those of its own canvas.
  // The legend stands beside the graph on paper, never over its data.
  const bool withLegend = HasMaterialTable(tab) && static_cast<bool>(SpillwayRoutines().legend);
  const QRect legend = withLegend ? PaperLegendRect(graphSize) : QRect();
  const GraphFrames keptFrames = model.frames;
  const EquationAxes keptAxes = model.axes;
  // Drawing works from the current frame, so the tab's stored view is put there first. The copies
  // taken above undo this afterwards.
  model.frames.frame = Current(model.frames.graphZoom[tab]);
  // An empty legend rectangle has width 0, so the graph then takes the full width.
  PainterCanvas drawn(graphSize.width() - legend.width(), graphSize.height());
  model.Draw(tab, drawn);
  model.frames = keptFrames;
  model.axes = keptAxes;
  QImage graph(graphSize, QImage::Format_RGB32);
  graph.fill(ColorOf(model.style.colors[0]));
  {
    // This painter must end before DrawLegendPanel opens its own, as an image takes only one
    // painter at a time.
    QPainter p(&graph);
    p.drawImage(0, 0, drawn.Image());
  }
  if (withLegend) DrawLegendPanel(model, graph, legend, false);
  if (!withTable) return graph;
  const QImage table = FullMaterialTable(model, graphSize.width());
  QImage out(graphSize.width(), graphSize.height() + table.height(), QImage::Format_RGB32);
  out.fill(Qt::white);
  QPainter p(&out);
  p.drawImage(0, 0, graph);
  p.drawImage(0, graphSize.height(), table);
  return out;
}

FileRequest SpillwaySaveRequest() {
  FileRequest r;
  r.kind = FileRequest::Kind::Save;
  r.filters = {"All Files (*)", "Bitmap Files (*.bmp)", "PNG Files (*.png)"};
  r.selectedFilter = r.filters[1];
  return r;
}

namespace {
bool IsPngName(const QString& path) { return path.endsWith(".png", Qt::CaseInsensitive); }
}  // namespace

bool SaveSpillwayPicture(const QImage& picture, const QString& path) {
  if (picture.isNull() || path.isEmpty()) return false;
  // An empty result from the writer counts as success.
  return SavePictureWhole(picture, path, IsPngName(path) ? "PNG" : "BMP").empty();
}

// "run.PNG" gives "runLegend.png", and "run.jpg" gives "runLegend.bmp".
QString LegendFileName(const QString& path) {
  return QString::fromStdString(StripExtension(path.toStdString())) + "Legend" +
         (IsPngName(path) ? ".png" : ".bmp");
}

// The graph is written first, and if that fails no table is tried. If only the table fails, the
// result is false but the graph file stays.
bool SaveSpillwayTab(SpillwayGraphModel& model, int tab, const QImage& graph, const QString& path) {
  if (!SaveSpillwayPicture(graph, path)) return false;
  if (!HasMaterialTable(tab)) return true;
  const QImage table = FullMaterialTable(model, graph.width());
  if (table.isNull()) return true;  // no materials: the graph alone
  return SaveSpillwayPicture(table, LegendFileName(path));
}

}  // namespace quelda
