/*
 * Draws the spillway graphs of a run (material layers, eroded section, discharge hydrograph,
 * rating, and the two erosion laws) for two hosts, the result window and the tabs of the spillway
 * graph window. A layer or curve graph reads the run's files through the model's file names,
 * records the data's extent as the current frame, puts back the frame that was asked for when it
 * is usable, and then paints in data scale. The law graphs compute their curves from the job's
 * coefficients and use a fixed scale of their own. DrawTab lets the tabs use the same routines on
 * a temporary model, with a Variant telling them which host they serve. The two registration
 * functions at the end must run before either host can find these routines.
 */
#include "results/spill_graphs.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "common/gui/canvas.h"
#include "common/gui/tic_labels.h"
#include "common/gui/clipped_line.h"
#include "common/gui/graph_styles.h"
#include "common/gui/messages.h"
#include "common/text.h"
#include "results/graph_frame.h"
#include "results/graph_primitives.h"
#include "results/material_layers.h"
#include "results/result_graph_model.h"
#include "results/spill_overlays.h"
#include "results/spillway_graph_model.h"

namespace quelda {

// The Brix / Orlec legend of the headcut law graphs (plot/headcut_graph.h,
// whose header clashes by name with the result frame's).
void DrawMethodLegend(Canvas& canvas, const GraphStyle& style, int modelOption);

namespace {

// For the geology, erosion and hydrograph graphs the number is both the key the routine is
// registered under and the index into the frame arrays of the model, so the two uses must stay
// equal.
constexpr int kGeologyGraph = 12;
constexpr int kErosionGraph = 13;
constexpr int kHydrographGraph = 14;
constexpr int kRateGraph = 15;
constexpr int kThresholdGraph = 16;

// What differs between the result window's graph and the spillway graph
// window's tab: the frame slot, titles, bottom text and precision.
struct Variant {
  // Also selects the point limit used when reading files, the statistics rows used for overlays,
  // and the arithmetic of the law curves: double precision when true, single when false.
  bool spillWindow = false;
  // Index into graphExtent and pageEnabled: the graph number in the result window, the tab number
  // 0 to 5 in the spillway window.
  int slot = 0;
};

// The two footnote lines identifying the run at the foot of the canvas.
void DrawFootnote(Canvas& canvas, const GraphStyle& style, const QString& job, int mode) {
  // A run without a footnote leaves the canvas untouched. Otherwise the canvas is left in this 100
  // by 200 scale, where 177 and 186 lie at 88.5% and 93% of the height, so a caller that goes on
  // plotting data must set the data scale again.
  auto lines = MakeFootnote(mode, job, ReadFootnoteData(job));
  if (!lines) return;
  canvas.SetScale(0, 0, 100, 200);
  canvas.SetForeColor(StyleColor(style, 1));
  canvas.SetCurrentX(lines->x);
  canvas.SetCurrentY(177);
  canvas.Print(QString::fromStdString(lines->line1));
  canvas.SetCurrentX(lines->x);
  canvas.SetCurrentY(186);
  canvas.Print(QString::fromStdString(lines->line2));
}

void BottomText(ResultGraphModel& model, Canvas& canvas, const Variant& v, int mode) {
  if (v.spillWindow) DrawFootnote(canvas, model.style, model.openFileName, mode);
  else DrawFooter(model, canvas, v.slot);
}

// A frame of zero width or height is refused because later steps divide the canvas by its extent.
// A frame that fails this check gives way to the data's own extent.
bool Usable(const PlotFrame& f) { return !f.Empty() && f.xMin < f.xMax && f.yMin < f.yMax; }

// The data's full frame becomes the current frame and the graph's extent.
void RecordExtent(ResultGraphModel& model, int graph, const LayerFrame& e) {
  // This overwrites the current frame. Callers therefore copy the frame that was asked for before
  // calling, and restore it afterwards if it is usable; in the other order a zoom would be lost at
  // each redraw.
  PlotFrame f;
  f.xMin = e.xMin;
  f.xMax = e.xMax;
  f.yMin = static_cast<float>(e.yMin);
  f.yMax = e.yMax;
  model.frames.frame = f;
  model.frames.graphExtent[graph] = Stored(f);
  model.frames.pageEnabled[graph] = true;
}

// Reads the frame as it stands at the call, so it belongs after the choice between the data's
// extent and the frame asked for.
LayerFrame FrameOf(const ResultGraphModel& model) {
  const PlotFrame& f = model.frames.frame;
  return {f.xMin, f.xMax, f.yMin, f.yMax};
}

void ShowError(const QString& text) {
  ShowMessage(nullptr, MsgIcon::Exclamation, QStringLiteral("Error Message"), text);
}

// Joins neighbouring points, so n points give n - 1 segments and a series of one point or none
// draws nothing.
void Segments(Canvas& canvas, const SpillSeries& s, const LayerFrame& f, bool topped) {
  for (int j = 1; j < s.Count(); ++j)
    DrawClippedLineTopped(s.x[j - 1], s.y[j - 1], s.x[j], s.y[j], f.xMin, f.yMin, f.xMax, f.yMax,
                          canvas, false, topped);
}

// With `dashed` false the line is solid whatever the style says, while its colour and width still
// come from the style.
void Pen(Canvas& canvas, const GraphStyle& style, int type, bool dashed = true) {
  canvas.SetForeColor(StyleColor(style, type));
  canvas.SetDrawStyle(dashed ? StyleDash(style, type) : 0);
  canvas.SetDrawWidth(StyleWidth(style, type));
}

// The geology keeps its full list of series, which can run past the material layers; `layers` is a
// copy of the first `count` of them.
struct Section {
  GeologyData geology;
  std::vector<SpillSeries> layers;
  int count = 0;
};

std::optional<Section> ReadSection(const ResultGraphModel& model, const Variant& v) {
  auto geo = ReadGeologyData(model.openFileName, v.spillWindow ? kSpillWindowPoints : kResultWindowPoints);
  if (!geo) return std::nullopt;
  Section s;
  // The count the file states is limited to the series present, so 5 stated materials with 3
  // series give 3 layers and a negative count gives 0. A section without layers is reported as no
  // section.
  s.count = std::clamp(geo->materialCount, 0, static_cast<int>(geo->series.size()));
  s.layers.assign(geo->series.begin(), geo->series.begin() + s.count);
  // The move comes after the layers are copied, since it empties the series they are copied from.
  s.geology = std::move(*geo);
  if (s.count <= 0) return std::nullopt;
  return s;
}

// Eroded surface, hatching, barrier and the ground before erosion.
void DrawErodedSurface(const ResultGraphModel& model, Canvas& canvas, const ErosionData& e,
                       std::int32_t labelColor) {
  // The caller must have checked that the data holds at least two series: 0 is the ground before
  // erosion and 1 the eroded surface.
  const GraphStyle& style = model.style;
  const LayerFrame f = FrameOf(model);
  const SpillSeries& before = e.series[0];
  const SpillSeries& eroded = e.series[1];
  canvas.SetForeColor(StyleColor(style, 3));
  canvas.SetDrawStyle(0);
  canvas.SetDrawWidth(StyleWidth(style, 3));
  Segments(canvas, eroded, f, false);
  // The hatching is one unit wide whatever the width of style 3, which applies to the eroded
  // surface alone.
  canvas.SetDrawWidth(1);
  for (const HatchLine& h : HatchLines(before, eroded, f.xMin, f.xMax))
    DrawClippedLine(h.x, h.yFrom, h.x, h.yTo, f.xMin, f.yMin, f.xMax, f.yMax, canvas, false);

  const auto barrier = ReadBarrierStation(model.openFileName);
  Pen(canvas, style, 8);
  if (barrier) {
    // The barrier runs from the valley floor up to the ground before erosion at its station, or to
    // the top of the frame when BarrierGround finds no ground there.
    const double b = *barrier;
    const double w = f.xMax - f.xMin;
    const double yb = BarrierGround(before, b, f.yMax);
    const double floor = ValleyFloorOf({e.header[0], e.header[1], e.header[2], ""});
    const int dash = StyleDash(style, 8);
    const int width = StyleWidth(style, 8);
    // A dashed barrier is drawn with a pen of width 1, and its thickness comes from the parallel
    // lines of BarrierOffsets. A solid one keeps the pen width and is a single line.
    if (dash > 0) canvas.SetDrawWidth(1);
    for (double x : BarrierOffsets(b, dash, width, w))
      DrawClippedLine(x, floor, x, yb, f.xMin, f.yMin, f.xMax, f.yMax, canvas, false);
    canvas.SetForeColor(labelColor);
    // The label starts 15% of the frame's width left of the barrier, but not left of the frame,
    // and 70% of the way from the valley floor to the top.
    canvas.SetCurrentX(std::max(b - 0.15 * w, f.xMin));
    canvas.SetCurrentY(floor + 0.7 * (f.yMax - floor));
    canvas.Print(QStringLiteral("BARRIER"));
  }
  // The original ground is drawn last, so it stays visible where it coincides with the eroded
  // surface, the hatching or the barrier.
  Pen(canvas, style, 2);
  Segments(canvas, before, f, false);
}

// The group's maximum, mean and minimum runs over the erosion graph
// (`hydrograph` false: their eroded surfaces) or the result window's
// hydrograph (their hydrographs), in styles 11-13, clipped to the frame.
// Drawn only when the chosen run's group is in the statistics rows and the
// spillway table lists more than two entries. A missing file says so and
// ends the overlays.
void DrawGroupOverlays(const ResultGraphModel& model, Canvas& canvas, const Variant& v,
                       bool hydrograph) {
  const OverlayRuns runs = CurrentOverlayRuns();
  const std::vector<std::string>& rows = v.spillWindow ? runs.auxRows : runs.damRows;
  // The index is negative when the chosen run is not in the rows. The rows depend on the host:
  // auxiliary rows for the spillway window, dam rows for the result window.
  const int k = FindRunIndex(rows, runs.currentRun, !v.spillWindow);
  if (k < 0 || runs.auxEntries <= 2) return;
  static const char* kErosion[3] = {" pertaining to Max. Erosion is not present",
                                    " pertaining to Mean is not present",
                                    " pertaining to Min. Erosion is not present"};
  static const char* kHydrograph[3] = {" pertaining to Maximum Percent Eroded is not present",
                                       " pertaining to Mean Percent Eroded is not present",
                                       " pertaining to Minimum Percent Eroded is not present"};
  const QString ext = hydrograph ? QStringLiteral("dg4") : QStringLiteral("dg6");
  const LayerFrame f = FrameOf(model);
  const int maxPoints = v.spillWindow ? kSpillWindowPoints : kResultWindowPoints;
  for (const OverlayFile& o : OverlayFiles(rows, k, hydrograph ? model.hydrographOverlays : model.erosionOverlays,
                                           runs.projectFolder, ext)) {
    // The run's files are found in any letter case, as its own are.
    const QString job = o.path.left(o.path.size() - ext.size()) + QStringLiteral("p2d");
    const QString file = SpillwayRunFile(job, ext);
    if (file.isEmpty()) {
      ShowMessage(nullptr, MsgIcon::Critical, QStringLiteral("Error"),
                  o.path + QString::fromLatin1((hydrograph ? kHydrograph : kErosion)[o.which]));
      // A file that cannot be found ends the loop after one message, whereas a file that is found
      // but cannot be read is skipped silently and the next overlay is still tried.
      return;
    }
    SpillSeries s;
    if (hydrograph) {
      auto points = ReadHydrographFile(file);
      if (!points) continue;
      s.x = points->t;
      s.y = points->q;
    } else {
      auto erosion = ReadErosionData(job, maxPoints);
      if (!erosion || erosion->series.size() < 2) continue;
      s = erosion->series[1];
    }
    // `which` is 0 for the maximum, 1 for the mean and 2 for the minimum. It picks both the style,
    // 11 to 13, and the text of the message above, so the two orders must agree.
    Pen(canvas, model.style, 11 + o.which);
    Segments(canvas, s, f, false);
  }
}

// ---- equation graphs ----
constexpr double kStepX = 7.5, kStepY = 75;

// The plot box spans 100 to 850 across and 100 to 900 down. Axis lines and numbers count y
// downward from the top, while curve heights count upward from 100: the tic at 900 - 75 * i marks
// the height 100 + 75 * i.
void EquationScale(Canvas& canvas) { canvas.SetScale(-25, 0, 1025, 1000); }

// Point i lies at x = 100 + 7.5 * i, so point 0 is on the left edge and point 100 on the right
// edge at 850. The heights must already be in plot units.
void Curve(Canvas& canvas, const std::array<double, kEquationPoints>& h) {
  for (int i = 1; i < kEquationPoints; ++i)
    DrawClippedLineTopped(100 + kStepX * (i - 1), h[i - 1], 100 + kStepX * i, h[i], 100, 100, 900,
                          900, canvas, false, true);
}

// Heights of a threshold curve: decades above the bottom edge; a first value
// of 0 on the bottom edge; a later value of 0 or below is an error.
std::array<double, kEquationPoints> ThresholdHeights(const std::array<double, kEquationPoints>& v,
                                                     double step) {
  // `step` is the number of decades between two tics. With a step of 0.3, a value of 1000 is 3
  // decades, or 10 tics, and gives 100 + 75 * 10 = 850.
  std::array<double, kEquationPoints> h{};
  for (int i = 0; i < kEquationPoints; ++i) {
    // The Brix law really reaches 0 here: at Kh 0.01 its last factor is exp(-3.2 / ln 1.01), about
    // exp(-322), which is 0 in single precision. Without this case the first point would throw and
    // the curve would be lost.
    if (i == 0 && v[0] == 0) {
      h[0] = 100;
      continue;
    }
    // DrawThreshold catches this and shows its text. The whole array is computed before Curve
    // draws, so a curve with such a value is left out entirely, not cut short.
    if (v[i] <= 0) throw std::domain_error("the logarithm of a threshold of 0 or below");
    h[i] = 100 + kStepY * std::log10(v[i]) / step;
  }
  return h;
}

// Leaves the canvas in a 0 to 100 scale with bold switched off, so DrawEquationNumbers must set
// the equation scale again before it places anything.
void DrawEquationAxes(Canvas& canvas, const GraphStyle& style, bool threshold) {
  canvas.SetForeColor(StyleColor(style, 7));
  canvas.SetDrawWidth(StyleWidth(style, 7));
  canvas.SetDrawStyle(0);
  EquationScale(canvas);
  canvas.Line(100, 900, 100, 100);
  canvas.Line(100, 100, 850, 100);
  canvas.Line(100, 900, 850, 900);
  canvas.Line(850, 900, 850, 100);
  // The tics across stand ten samples, or 75 units, apart. Ten samples of 0.06 make 0.6 of a
  // decade of Kh.
  for (double x = 100; x < 850; x += 10 * kStepX) canvas.Line(x, 893, x, 907);
  for (double y = 900; y > 100; y -= kStepY) canvas.Line(95, y, 105, y);

  canvas.SetDrawStyle(0);
  canvas.SetForeColor(StyleColor(style, 1));
  canvas.SetScale(0, 0, 100, 100);
  canvas.SetCurrentX(40);
  canvas.SetCurrentY(95);
  canvas.Print(QStringLiteral("Kh (Erodibility Index)"));
  const QString title = threshold ? QStringLiteral("Threshold Energy") : QStringLiteral("Rate Coefficient");
  // The axis title is written downward one letter at a time, 4% of the height apart. Both titles
  // have 16 characters, so the last letter falls at 80%. The space between the words prints as
  // nothing but keeps its place.
  for (int k = 0; k < 16 && k < title.size(); ++k) {
    canvas.SetCurrentX(1.6);
    canvas.SetCurrentY(20 + 4 * k);
    canvas.Print(title.mid(k, 1).trimmed());
  }
  canvas.SetFontBold(false);
  canvas.SetCurrentX(threshold ? 4 : 1);
  canvas.SetCurrentY(threshold ? 6 : 5);
  canvas.Print(threshold ? QStringLiteral("[ft^3/s]") : QStringLiteral("[(ft/h)/(ft^3/s)^1/3 ]"));
}

void DrawEquationNumbers(Canvas& canvas, const GraphStyle& style, bool threshold, double yStep,
                         int modelOption) {
  EquationScale(canvas);
  canvas.SetFontBold(false);
  canvas.SetForeColor(StyleColor(style, 1));
  // Each number under or beside the tic of its value (every tenth point
  // across, every step up), whatever the font.
  TicLabels numbers(canvas);
  // The exponents run from -2.0 at x = 100, through -1.4 at 175, to 4.0 at 850, matching the Kh
  // values EquationKh gives for samples 0, 10 and 100.
  for (int k = 1; k <= 11; ++k)
    numbers.Under(100 + 10 * kStepX * (k - 1), 910,
                  QStringLiteral("10^") + QString::fromStdString(FormatRounded(-2 + (10 * k - 10) * 0.06, 1)));
  for (int i = 1; i <= 10; ++i) {
    // On the threshold graph the axis is logarithmic and the number is an exponent: a step of 0.4
    // labels the tics 10^0.4 up to 10^4.0. On the rate graph the same product is the value itself.
    const QString number = QString::fromStdString(FormatRounded(i * yStep, 1));
    numbers.Beside(90, 900 - kStepY * i, threshold ? QStringLiteral("10^") + number : number);
  }
  numbers.Print();
  DrawMethodLegend(canvas, style, modelOption);
}

// The defaults stand when the job cannot be read: option 1 and no coefficient texts, which draws
// the Brix law alone.
struct JobLaws {
  int modelOption = 1;
  OrlecTexts texts;
};

JobLaws ReadLaws(const ResultGraphModel& model) {
  JobLaws laws;
  if (auto job = ReadSpillwayJob(model.openFileName)) {
    laws.modelOption = job->modelOption;
    laws.texts = job->orlec;
  }
  return laws;
}

// The check the equation drawing makes of the coefficients under the Orlec
// model; false (with the message shown) when a text is not a number.
bool CoefficientsReadable(const JobLaws& laws) {
  // The threshold reading is used for both law graphs, so it also tests a1 and b1, which the rate
  // reading does not look at. Other model options use no coefficients and pass at once.
  if (laws.modelOption != 2) return true;
  std::string error;
  if (LoadCoefficients(laws.texts, false, &error)) return true;
  ShowError(QStringLiteral("Draw Equation Graph Error: ") + QString::fromStdString(error));
  return false;
}

}  // namespace

// ---- widget-free parts ----

std::vector<HatchLine> HatchLines(const SpillSeries& before, const SpillSeries& eroded,
                                  double xMin, double xMax) {
  // Linear interpolation in a series whose stations ascend; nullopt before its first station and
  // beyond its last. Between (0, 10) and (10, 20), x = 5 gives 15.
  auto at = [](const SpillSeries& s, double x) -> std::optional<double> {
    const int n = s.Count();
    if (n == 0 || s.x[0] > x) return std::nullopt;
    for (int j = 1; j < n; ++j) {
      if (s.x[j] >= x) {
        const double dx = s.x[j] - s.x[j - 1];
        // The loop stops at the first station at or past x, so the one before it is below x except
        // when j is 1. A zero width can therefore occur only where the first two stations both
        // equal x; the second elevation is then taken and no division is made.
        if (dx == 0) return s.y[j];
        return s.y[j - 1] + (x - s.x[j - 1]) * (s.y[j] - s.y[j - 1]) / dx;
      }
    }
    return std::nullopt;
  };
  std::vector<HatchLine> out;
  const double w = xMax - xMin;
  // One hatch line per hundredth of the frame's width, the last on the right edge. The spacing
  // follows the frame, so zooming in keeps the same density on the canvas.
  for (int i = 1; i <= 100; ++i) {
    const double x = xMin + i * w / 100;
    auto ys = at(before, x);
    if (!ys) continue;
    auto ye = at(eroded, x);
    if (!ye) continue;
    const double yE = static_cast<float>(*ye);
    // Hatching marks loss of ground: a station where the eroded surface is level with or above the
    // original gets no line, nor does one that either series does not cover.
    if (*ys > yE) out.push_back({x, *ys, yE});
  }
  return out;
}

// A solid line needs one position. A dashed one gets `width` positions, 1/600 of the frame's width
// apart, grouped around b: width 1 gives b itself, width 4 gives offsets -1 to 2, and width 5
// gives -2 to 2, because nearbyint takes 2.5 to the even 2. A width of 0 gives none.
std::vector<double> BarrierOffsets(double b, int lineStyle, int width, double frameWidth) {
  if (lineStyle <= 0) return {b};
  const int h = static_cast<int>(std::nearbyint(width / 2.0));
  std::vector<double> out;
  for (int i = h - width + 1; i <= h; ++i) out.push_back(b + i * frameWidth / 600);
  return out;
}

double BarrierGround(const SpillSeries& before, double b, double yMax) {
  const int n = before.Count();
  // The first station must lie strictly below b: a barrier at or before the start of the profile,
  // or one with no profile, reaches to yMax.
  if (n == 0 || !(before.x[0] < b)) return yMax;
  for (int j = 1; j < n; ++j) {
    if (before.x[j] >= b) {
      // Stations within 0.01 of each other are treated as a vertical face, where interpolation
      // would be unstable, and yMax is returned. Otherwise the ground is linear between them:
      // (100, 50) and (200, 40) with b = 150 give 45.
      if (before.x[j] > before.x[j - 1] + 0.01)
        return before.y[j - 1] +
               (b - before.x[j - 1]) * (before.y[j] - before.y[j - 1]) / (before.x[j] - before.x[j - 1]);
      return yMax;
    }
  }
  return yMax;
}

// A group of coefficients is taken over only when its required texts are present; otherwise the
// defaults of EquationCoefficients stay. A text that is present but not a number fails the whole
// load, and names itself in `error` when the caller passed one.
std::optional<EquationCoefficients> LoadCoefficients(const OrlecTexts& t, bool rate,
                                                     std::string* error) {
  EquationCoefficients c;
  auto number = [&](const std::string& text, double& into) {
    auto v = ParseDouble(text);
    if (!v) {
      if (error) *error = "the coefficient \"" + text + "\" is not a number";
      return false;
    }
    into = *v;
    return true;
  };
  if (rate) {
    if (!t.a2.empty() && !t.b2.empty()) {
      if (!number(t.a2, c.a2) || !number(t.b2, c.b2)) return std::nullopt;
      // For the rate law c2 is optional next to a2 and b2, whereas the threshold reading below
      // takes a2, b2 and c2 only when all three are given.
      if (!t.c2.empty() && !number(t.c2, c.c2)) return std::nullopt;
    }
    return c;
  }
  if (!t.a1.empty() && !t.b1.empty())
    if (!number(t.a1, c.a1) || !number(t.b1, c.b1)) return std::nullopt;
  if (!t.a2.empty() && !t.b2.empty() && !t.c2.empty())
    if (!number(t.a2, c.a2) || !number(t.b2, c.b2) || !number(t.c2, c.c2)) return std::nullopt;
  return c;
}

// Samples Kh evenly in its logarithm: i = 0 gives 0.01, i = 50 gives 10 and i = 100 gives 10000.
// The single form does the arithmetic in float, and its results can differ from the double form in
// the last digits.
double EquationKh(int i, bool single) {
  if (single) return static_cast<float>(std::pow(10.0f, -2.0f + i * 0.06f));
  return std::pow(10.0, -2.0 + i * 0.06);
}

// The maximum covers both laws, so that one axis fits them together. The Orlec values are computed
// under model option 2 only and otherwise keep their initial state.
EquationCurves ThresholdCurves(int modelOption, const EquationCoefficients& c, bool single) {
  EquationCurves out;
  auto keep = [single](double v) { return single ? static_cast<double>(static_cast<float>(v)) : v; };
  for (int i = 0; i < kEquationPoints; ++i) {
    const double kh = EquationKh(i, single);
    double brix;
    if (single) {
      const float k = static_cast<float>(kh);
      // With float arguments the square root, logarithm and exponential are all evaluated in
      // single precision, which is why the first value becomes exactly 0 here but a tiny positive
      // number in the double branch.
      brix = 189.0f * std::sqrt(k) * std::exp(-3.2f / std::log(101.0f * k));
    } else {
      brix = 189.0 * std::sqrt(kh) * std::exp(-3.2 / std::log(101.0 * kh));
    }
    out.brix[i] = keep(brix);
    out.max = std::max(out.max, out.brix[i]);
    if (modelOption == 2) {
      out.orlec[i] = keep(c.a1 * std::pow(kh, c.b1));
      out.max = std::max(out.max, out.orlec[i]);
    }
  }
  return out;
}

EquationCurves RateCurves(int modelOption, const EquationCoefficients& c,
                          const std::string& scaleFlag, bool single) {
  EquationCurves out;
  auto keep = [single](double v) { return single ? static_cast<double>(static_cast<float>(v)) : v; };
  for (int i = 0; i < kEquationPoints; ++i) {
    const double kh = EquationKh(i, single);
    // The logarithmic law falls to 3.04 - 0.79 * ln 18.2, about 0.748, at Kh 18.2, so the constant
    // 0.75 takes over almost without a jump. At Kh 0.01 the law gives about 6.68, its highest
    // value on the graph.
    out.brix[i] = keep(kh >= 18.2 ? 0.75 : 3.04 - 0.79 * std::log(kh));
    out.max = std::max(out.max, out.brix[i]);
    if (modelOption == 2) {
      // A scale flag of exactly "0" selects a logarithmic law; any other text, including an empty
      // one, selects a power law.
      double v = scaleFlag == "0" ? c.a2 * std::log(kh) + c.b2 : c.a2 * std::pow(kh, c.b2);
      // c2 is a lower limit on the rate. With a2 = -0.5, b2 = 2 and c2 = 0.1, the logarithmic law
      // at Kh 100 gives about -0.30 and is raised to 0.1.
      if (v < c.c2) v = c.c2;
      out.orlec[i] = keep(v);
      out.max = std::max(out.max, out.orlec[i]);
    }
  }
  return out;
}

double ThresholdAxisStep(double max) {
  // Without a positive maximum there is no logarithm to take, so a step of one decade is used.
  if (!(max > 0)) return 1;
  // The decades are rounded to a whole number and spread over ten tics. A maximum of 15000 has
  // log10 4.18, rounded to 4, so the step is 0.4 and the tenth tic is 10^4; the curve then peaks
  // near height 883, still inside the clip limit of 900.
  return std::nearbyint(std::log10(max)) / 10;
}

// ---- the graphs ----

namespace {

// The opening both layer graphs share: the frame asked for (kept over the
// extent just recorded), the title and bottom text, the axes and labels, the
// data scale.
void StartLayerGraph(ResultGraphModel& model, Canvas& canvas, const Variant& v, const PlotFrame& asked,
                     const QString& title, int bottom, float& ix, float& iy) {
  // Must follow RecordExtent, which has just replaced the current frame with the data's extent.
  if (Usable(asked)) model.frames.frame = asked;
  canvas.Clear();
  canvas.SetDrawStyle(0);
  DrawTitle(canvas, title, model.style);
  BottomText(model, canvas, v, bottom);
  DrawAxis(model, ix, iy, canvas);
  DrawLabel(model, canvas, QStringLiteral("Station (ft)"),
            v.spillWindow ? QStringLiteral("Elevation(ft) ") : QStringLiteral("Elevation (ft)"));
  // The title and bottom text may have used other scales, so the data scale is set last, ready for
  // the layers.
  SetDataScale(model, canvas);
}

void DrawSectionLayers(ResultGraphModel& model, Canvas& canvas, const Variant& v, const Section& section,
                       const std::vector<int>& order) {
  DrawLayers(canvas, model.style, section.layers, order,
             {FrameOf(model), !v.spillWindow, ValleyFloorOf(section.geology.header),
              v.spillWindow ? 0 : StyleColor(model.style, 1)});
}

void DrawGeology(ResultGraphModel& model, Canvas& canvas, const Variant& v) {
  // Saved before RecordExtent replaces it. The returns below come before anything is recorded or
  // cleared, so a run without a section leaves both the frames and the canvas as they were.
  const PlotFrame asked = model.frames.frame;
  auto section = ReadSection(model, v);
  if (!section) return;
  auto extent = LayersExtent(section->layers);
  if (!extent) return;
  RecordExtent(model, v.slot, *extent);
  const std::vector<int> order = OrderLayersTopDown(section->layers);

  float ix = 0, iy = 0;
  StartLayerGraph(model, canvas, v, asked, QStringLiteral("Spillway Geology"), 1, ix, iy);
  DrawSectionLayers(model, canvas, v, *section, order);
  // The axis is drawn a second time because the layers have been painted since the first. The tics
  // follow with the intervals held in ix and iy.
  DrawAxis(model, ix, iy, canvas);
  DrawTic(model, ix, iy, canvas);
  SetDataScale(model, canvas);
  FinishDraw(model.frames, v.slot);
}

}  // namespace

void DrawSpillGeologyGraph(ResultGraphModel& model, Canvas& canvas) {
  DrawGeology(model, canvas, {false, kGeologyGraph});
}

namespace {

void DrawTopsoil(Canvas& canvas, const GraphStyle& style, const SpillSeries& profile,
                 const GeologyData& geology, const QString& job, const LayerFrame& f) {
  // Without a numeric depth and two numeric stations, or with a depth of 0 or less, no topsoil
  // line is drawn.
  const auto t = ParseDouble(ReadTopsoilText(job));
  const auto xa = ParseDouble(geology.stationFrom);
  const auto xb = ParseDouble(geology.stationTo);
  if (!t || !xa || !xb || !(*t > 0)) return;
  canvas.SetDrawStyle(2);
  canvas.SetDrawWidth(1);
  canvas.SetForeColor(StyleColor(style, 9));
  for (const auto& sg : TopsoilSegments(profile, *t, *xa, *xb))
    DrawClippedLine(sg.x1, sg.y1, sg.x2, sg.y2, f.xMin, f.yMin, f.xMax, f.yMax, canvas, false);
  canvas.SetDrawStyle(0);
}

void DrawErosion(ResultGraphModel& model, Canvas& canvas, const Variant& v) {
  const PlotFrame asked = model.frames.frame;
  auto section = ReadSection(model, v);
  if (!section) return;
  auto extent = LayersExtent(section->layers);
  if (!extent) return;
  // The profile is the series at index count + 1, not directly after the layers: with 3 layers at
  // 0 to 2 it is series 4. A file with fewer series has no profile, and the graph is drawn without
  // it.
  const int profile = section->count + 1;
  const bool hasProfile = profile < static_cast<int>(section->geology.series.size());
  if (hasProfile) {
    const SpillSeries& p = section->geology.series[static_cast<size_t>(profile)];
    // The profile can reach beyond the layers, so it widens the extent before that is recorded;
    // otherwise its ends would fall outside the default frame.
    for (int j = 0; j < p.Count(); ++j) {
      extent->xMin = std::min(extent->xMin, p.x[j]);
      extent->xMax = std::max(extent->xMax, p.x[j]);
      extent->yMin = std::min(extent->yMin, p.y[j]);
      extent->yMax = std::max(extent->yMax, p.y[j]);
    }
  }
  RecordExtent(model, v.slot, *extent);
  const std::vector<int> order = OrderLayersTopDown(section->layers);

  float ix = 0, iy = 0;
  StartLayerGraph(model, canvas, v, asked, QStringLiteral("Spillway Erosion"), 2, ix, iy);
  const SpillSeries none;
  const SpillSeries& prof = hasProfile ? section->geology.series[static_cast<size_t>(profile)] : none;
  DrawFilledSeries(canvas, prof, FrameOf(model), StyleColor(model.style, v.spillWindow ? 10 : 11));
  if (v.spillWindow)
    DrawTopsoil(canvas, model.style, prof, section->geology, model.openFileName, FrameOf(model));
  // The layers go over the filled profile, so this order decides what shows. In the spillway
  // window the topsoil line is drawn once before them and again after.
  DrawSectionLayers(model, canvas, v, *section, order);
  DrawAxis(model, ix, iy, canvas);
  if (v.spillWindow) {
    DrawTic(model, ix, iy, canvas);
    SetDataScale(model, canvas);
    DrawTopsoil(canvas, model.style, prof, section->geology, model.openFileName, FrameOf(model));
  }
  SetDataScale(model, canvas);
  // A run without its eroded-section file draws no surfaces.
  if (auto erosion = ReadErosionData(model.openFileName,
                                     v.spillWindow ? kSpillWindowPoints : kResultWindowPoints);
      erosion && erosion->series.size() >= 2)
    DrawErodedSurface(model, canvas, *erosion, v.spillWindow ? 0 : StyleColor(model.style, 1));
  // The overlays come after the run's own surfaces and are tried even when the run has no
  // eroded-section file.
  DrawGroupOverlays(model, canvas, v, false);
  if (v.spillWindow) DrawAxis(model, ix, iy, canvas);
  DrawTic(model, ix, iy, canvas);
  SetDataScale(model, canvas);
  FinishDraw(model.frames, v.slot);
}

}  // namespace

void DrawSpillErosionGraph(ResultGraphModel& model, Canvas& canvas) {
  DrawErosion(model, canvas, {false, kErosionGraph});
}

std::vector<TopsoilSegment> TopsoilSegments(const SpillSeries& profile, double t, double xa,
                                            double xb) {
  std::vector<TopsoilSegment> out;
  for (int i = 1; i < profile.Count(); ++i) {
    // The depth is taken off vertically, so the line keeps the stations of the profile and lies t
    // below it.
    const double xp = profile.x[i - 1], yp = profile.y[i - 1] - t;
    const double xi = profile.x[i], yi = profile.y[i] - t;
    // A segment between the two stations is kept whole, and this includes a vertical one, which
    // the test further down would drop.
    if (xp >= xa && xi <= xb) {
      out.push_back({xp, yp, xi, yi});
      continue;
    }
    // A segment reaching past either station is cut at both.
    if (!(xi > xp) || xi <= xa || xp >= xb) continue;
    // The division needs xi > xp, which the test before it has ensured. For (0, 100) to (100, 90)
    // with t = 1, xa = 20 and xb = 50, the lowered line is cut to (20, 97) and (50, 94).
    auto at = [&](double x) { return yp + (x - xp) * (yi - yp) / (xi - xp); };
    const double x1 = std::max(xp, xa), x2 = std::min(xi, xb);
    out.push_back({x1, at(x1), x2, at(x2)});
  }
  return out;
}

namespace {

// The spillway digit of a run "<deck><digit>_<sample>": the character
// before the last "_" of the job's file name; 1 when there is none.
int SpillwayDigitOfJob(const QString& job) {
  // "dam2_017" gives 2. "dam_017" gives 1, since "m" is not a digit, and so does "dam7_1", since
  // digits outside 1 to 3 are not accepted. An underscore in first place has nothing before it and
  // also gives 1.
  const QString name = QString::fromStdString(StripExtension(FileNameOfPath(job.toStdString())));
  const int u = name.lastIndexOf(QLatin1Char('_'));
  if (u < 1) return 1;
  const int d = name.at(u - 1).digitValue();
  return d >= 1 && d <= 3 ? d : 1;
}

void DrawHydrograph(ResultGraphModel& model, Canvas& canvas, const Variant& v) {
  const PlotFrame asked = model.frames.frame;
  const QString dg4 = SpillwayRunFile(model.openFileName, QStringLiteral("dg4"));
  std::optional<HydrographPoints> points;
  if (!v.spillWindow) {
    points = ReadHydrographFile(dg4);
  } else if (!dg4.isEmpty()) {
    // An empty or unreadable report starts the curve at 0 rather than
    // hiding the run's own hydrograph.
    points = ReadHydrographFile(dg4, HydrographStartTime(model.outFileName), false);
  } else {
    // With no hydrograph file, the spillway window falls back on the column of the run's report
    // that belongs to the spillway digit in the job's name.
    points = RoutingSpillwayColumn(model.outFileName, SpillwayDigitOfJob(model.openFileName));
  }
  if (!points) return;
  SpillSeries s;
  s.x = points->t;
  s.y = points->q;
  auto extent = LayersExtent({s});
  if (!extent) return;
  RecordExtent(model, v.slot, *extent);
  // As in the layer graphs, the extent is recorded first and the frame asked for then takes
  // precedence.
  if (Usable(asked)) model.frames.frame = asked;

  canvas.Clear();
  canvas.SetDrawStyle(0);
  DrawTitle(canvas,
            v.spillWindow ? QStringLiteral("Spillway Hydrograph") : QStringLiteral("Auxiliary Spillway Hydrograph"),
            model.style);
  float ix = 0, iy = 0;
  DrawAxis(model, ix, iy, canvas);
  DrawLabel(model, canvas, QStringLiteral("Time (hrs)"),
            v.spillWindow ? QStringLiteral("Discharge(cfs)") : QStringLiteral("Discharge (cfs)"));
  SetDataScale(model, canvas);
  Pen(canvas, model.style, 4, false);
  Segments(canvas, s, FrameOf(model), !v.spillWindow);
  // The group's hydrographs are compared in the result window alone; the spillway window shows
  // just the run's own curve.
  if (!v.spillWindow) DrawGroupOverlays(model, canvas, v, true);
  DrawAxis(model, ix, iy, canvas);
  DrawTic(model, ix, iy, canvas);
  // The bottom text changes the scale, so the data scale is set again after it, before the canvas
  // is handed back.
  BottomText(model, canvas, v, 3);
  SetDataScale(model, canvas);
  FinishDraw(model.frames, v.slot);
}

void DrawRating(ResultGraphModel& model, Canvas& canvas, const Variant& v) {
  const PlotFrame asked = model.frames.frame;
  // A blank report name leaves the canvas as it is, whereas a report without a rating for this
  // spillway clears it and says so in the title.
  if (model.outFileName.trimmed().isEmpty()) return;
  auto points = RatingSpillwayColumn(model.outFileName, SpillwayDigitOfJob(model.openFileName));
  if (!points) {
    canvas.Clear();
    DrawTitle(canvas, QStringLiteral("Aux. Spillway Rating Graph Not Available"), model.style);
    return;
  }
  SpillSeries s;
  // In this table `t` carries the discharge and `q` the elevation, as the axis labels below show,
  // so discharge runs across.
  s.x = points->t;
  s.y = points->q;
  auto extent = LayersExtent({s});
  if (!extent) return;
  RecordExtent(model, v.slot, *extent);
  if (Usable(asked)) model.frames.frame = asked;

  canvas.Clear();
  canvas.SetDrawStyle(0);
  DrawTitle(canvas, QStringLiteral("Auxiliary Spillway Rating"), model.style);
  float ix = 0, iy = 0;
  DrawAxis(model, ix, iy, canvas);
  DrawLabel(model, canvas, QStringLiteral("Discharge (cfs)"), QStringLiteral("Elevation(ft) "));
  SetDataScale(model, canvas);
  Pen(canvas, model.style, 4, false);
  Segments(canvas, s, FrameOf(model), false);
  DrawAxis(model, ix, iy, canvas);
  DrawTic(model, ix, iy, canvas);
  BottomText(model, canvas, v, 3);
  SetDataScale(model, canvas);
  FinishDraw(model.frames, v.slot);
}

}  // namespace

void DrawSpillHydrographGraph(ResultGraphModel& model, Canvas& canvas) {
  DrawHydrograph(model, canvas, {false, kHydrographGraph});
}

namespace {

// Returns the decade step of the y axis (0 when nothing was drawn).
double DrawThreshold(ResultGraphModel& model, Canvas& canvas, const Variant& v) {
  const JobLaws laws = ReadLaws(model);
  EquationCoefficients c;
  if (laws.modelOption == 2) {
    std::string error;
    auto loaded = LoadCoefficients(laws.texts, false, &error);
    if (!loaded) {
      // Returning before the canvas is cleared keeps the previous picture, and the 0 tells the
      // caller that no axis was drawn.
      ShowError(QStringLiteral("Draw Threshold Graph Error: ") + QString::fromStdString(error));
      return 0;
    }
    c = *loaded;
  }
  const EquationCurves curves = ThresholdCurves(laws.modelOption, c, !v.spillWindow);
  const double step = ThresholdAxisStep(curves.max);
  canvas.Clear();
  canvas.SetDrawStyle(0);
  DrawTitle(canvas,
            v.spillWindow ? (laws.modelOption == 2 ? QStringLiteral("Threshold Equations")
                                                   : QStringLiteral("Threshold Equation"))
                          : (laws.modelOption == 2 ? QStringLiteral("Threshold Graphs")
                                                   : QStringLiteral("Threshold Graph")),
            model.style);
  EquationScale(canvas);
  // If this check or a logarithm fails, the curves are missing but the axes and numbers are still
  // drawn and the step is still returned.
  if (CoefficientsReadable(laws)) {
    try {
      Pen(canvas, model.style, 5, false);
      // The Brix curve is finished before the Orlec heights are computed, so an Orlec value of 0
      // or below costs that curve alone.
      Curve(canvas, ThresholdHeights(curves.brix, step));
      if (laws.modelOption == 2) {
        Pen(canvas, model.style, 6, false);
        Curve(canvas, ThresholdHeights(curves.orlec, step));
      }
    } catch (const std::exception& e) {
      ShowError(QStringLiteral("Draw Equation Graph Error: ") + QString::fromUtf8(e.what()));
    }
  }
  DrawEquationAxes(canvas, model.style, true);
  DrawEquationNumbers(canvas, model.style, true, step, laws.modelOption);
  return step;
}

// Returns the step of the y axis (0 when nothing was drawn).
double DrawRate(ResultGraphModel& model, Canvas& canvas, const Variant& v) {
  const JobLaws laws = ReadLaws(model);
  std::string error;
  auto c = LoadCoefficients(laws.texts, true, &error);
  if (!c) {
    ShowError(QStringLiteral("Draw Rate Graph Error: ") + QString::fromStdString(error));
    return 0;
  }
  const EquationCurves curves = RateCurves(laws.modelOption, *c, laws.texts.scaleFlag, !v.spillWindow);
  // A tenth of the largest value, so the highest point falls on the tenth tic and the axis is
  // linear.
  const double step = curves.max / 10;
  canvas.Clear();
  canvas.SetDrawStyle(0);
  DrawTitle(canvas,
            v.spillWindow
                ? (laws.modelOption == 2 ? QStringLiteral("Rate Equations") : QStringLiteral("Rate Equation"))
                : (laws.modelOption == 2 ? QStringLiteral("Rate Graphs") : QStringLiteral("Rate Graph")),
            model.style);
  EquationScale(canvas);
  if (CoefficientsReadable(laws)) {
    std::array<double, kEquationPoints> h{};
    // The Brix curve is drawn 3 units higher than its value on the axis: the maximum lands at 100
    // + 750 + 3 = 853. The Orlec curve below has no such shift. A step of 0 puts the Brix curve
    // flat on the bottom edge, avoiding a division by 0.
    for (int i = 0; i < kEquationPoints; ++i)
      h[i] = step > 0 ? 100 + kStepY * curves.brix[i] / step + 3 : 100;
    Pen(canvas, model.style, 5, false);
    Curve(canvas, h);
    if (laws.modelOption == 2 && step > 0) {
      for (int i = 0; i < kEquationPoints; ++i) h[i] = 100 + kStepY * curves.orlec[i] / step;
      Pen(canvas, model.style, 6, false);
      Curve(canvas, h);
    }
  }
  DrawEquationAxes(canvas, model.style, false);
  DrawEquationNumbers(canvas, model.style, false, step, laws.modelOption);
  return step;
}

// The spillway graph window's tab drawn through the result window's
// routine on a model holding the tab's frames.
template <typename Draw>
void DrawTab(SpillwayGraphModel& sm, Canvas& canvas, int tab, Draw draw) {
  // The temporary model receives what the routines read. Of what they change, just the frames are
  // copied back, so any further result a tab needs must be returned by the routine or added here.
  ResultGraphModel rm;
  rm.openFileName = sm.openFileName;
  rm.outFileName = sm.outFileName;
  rm.style = sm.style;
  rm.spillwayMode = true;
  rm.legendBesideFrame = true;
  rm.frames = sm.frames;
  rm.erosionOverlays = sm.erosionOverlays;
  draw(rm, canvas, Variant{true, tab});
  sm.frames = rm.frames;
}

// The values the pointer read-out of the rate and threshold graphs reads
// their axes by: the exponent of Kh at the left edge and a hundredth of the
// width per sample, the y step a tic of the graph just drawn.
void SetEquationReadout(ResultGraphModel& model, double yStep, bool threshold) {
  // These must match the geometry of the plot: ten samples are 75 units across and 0.6 in the
  // exponent of Kh, the spacing of the printed numbers.
  model.logOriginX = -2;
  model.logOriginY = 0;
  model.logIntervalX = static_cast<float>(kStepX);
  model.logIntervalY = static_cast<float>(kStepY);
  (threshold ? model.thresholdStepX : model.rateStepX) = 0.06f;
  (threshold ? model.thresholdStepY : model.rateStepY) = static_cast<float>(yStep);
}

}  // namespace

void DrawSpillThresholdGraph(ResultGraphModel& model, Canvas& canvas) {
  // The drawing runs first, as an argument, so the read-out gets the step of the graph just drawn,
  // or 0 when the coefficients stopped it.
  SetEquationReadout(model, DrawThreshold(model, canvas, {false, kThresholdGraph}), true);
}

void DrawSpillRateGraph(ResultGraphModel& model, Canvas& canvas) {
  SetEquationReadout(model, DrawRate(model, canvas, {false, kRateGraph}), false);
}

void DrawMaterialTable(Canvas& canvas, const GraphStyle& style,
                       const std::vector<SpillwayMaterial>& materials, int& first, int& last) {
  const int count = static_cast<int>(materials.size());
  canvas.SetDrawStyle(0);
  canvas.SetDrawWidth(1);
  canvas.Clear();
  // The range is 1-based and is corrected for the caller: 0 to 99 over 5 materials becomes 1 to 5.
  // An empty list gives 0 for both, and the loop below then draws no rows.
  first = std::min(std::max(first, 1), count);
  last = std::min(std::max(last, first), count);
  // Each row is 6 units high and the first ends at 22, so three rows end at 34. The scale is
  // fitted to this height, which makes the rows taller on the canvas when fewer are shown.
  const double bottom = 6.0 * (last - first) + 22;
  canvas.SetScale(0, 0, 100, bottom + 1);
  // The font size is the canvas's own setting, so it is kept here and restored once the table is
  // drawn.
  const double keptSize = canvas.FontSize();
  const std::int32_t text = StyleColor(style, 1);
  canvas.SetForeColor(text);
  canvas.Line(2, 1, 94.5, 1);
  canvas.SetFontSize(6);
  const double columns[] = {3, 19, 33, 45, 57, 69, 81};
  const char* heads[3][7] = {
      {"Material", "Detach.", "Dry", "Headcut", "Percent", "Plasticity", "Rep."},
      {"Description", "Rate", "Density", "Index", "Clay", "Index", "Diameter"},
      {" ", "(ft/h)/(lb/sq ft)", "(lbs/cu ft)", "(Kh)", " ", " ", "(in)"}};
  auto print = [&](double x, double y, const QString& t) {
    canvas.SetCurrentX(x);
    canvas.SetCurrentY(y);
    canvas.Print(t);
  };
  for (int line = 0; line < 3; ++line)
    for (int c = 0; c < 7; ++c) print(columns[c], 2.5 + 4 * line, QString::fromLatin1(heads[line][c]));
  canvas.Line(2, 16, 94.5, 16);
  for (int i = first; i >= 1 && i <= last; ++i) {
    const int r = i - first;
    const SpillwayMaterial& m = materials[static_cast<size_t>(i - 1)];
    canvas.SetForeColor(text);
    canvas.Line(2, 22 + 6 * r, 94.5, 22 + 6 * r);
    // The colour follows the material's number in the full list, not its row on the screen, so a
    // material keeps its colour when the table is scrolled. Material 1 uses style 14.
    canvas.SetForeColor(StyleColor(style, 13 + i));
    canvas.FilledBox(3, 17 + 6 * r, 5, 21 + 6 * r);
    canvas.SetForeColor(text);
    const double y = 17.5 + 6 * r;
    print(5, y, QStringLiteral(" ") + m.name);
    const QString* cells[] = {&m.detachmentRate, &m.dryDensity, &m.headcutIndex,
                              &m.percentClay,    &m.plasticityIndex, &m.repDiameter};
    for (int c = 0; c < 6; ++c) print(columns[c + 1], y, *cells[c]);
  }
  canvas.SetForeColor(text);
  canvas.Line(2, 1, 2, bottom);
  canvas.Line(94.5, 1, 94.5, bottom);
  canvas.SetFontSize(keptSize);
}

void RegisterSpillwayWindowGraphs() {
  // Starts from the routines already registered, so any entry not assigned below survives the
  // final SetSpillwayGraphRoutines.
  SpillwayGraphRoutines r = SpillwayRoutines();
  r.draw[0] = [](SpillwayGraphModel& m, Canvas& c) { DrawTab(m, c, 0, DrawGeology); };
  r.draw[1] = [](SpillwayGraphModel& m, Canvas& c) { DrawTab(m, c, 1, DrawErosion); };
  r.draw[2] = [](SpillwayGraphModel& m, Canvas& c) { DrawTab(m, c, 2, DrawHydrograph); };
  r.draw[3] = [](SpillwayGraphModel& m, Canvas& c) { DrawTab(m, c, 3, DrawRating); };
  r.draw[4] = [](SpillwayGraphModel& m, Canvas& c) {
    DrawTab(m, c, 4, [&m](ResultGraphModel& rm, Canvas& cc, const Variant& v) {
      // Clearing the axes first removes the step of the other law graph, so the window does not
      // read the pointer by an axis that is no longer shown.
      m.axes = EquationAxes{};
      m.axes.rateYStep = DrawRate(rm, cc, v);
    });
  };
  r.draw[5] = [](SpillwayGraphModel& m, Canvas& c) {
    DrawTab(m, c, 5, [&m](ResultGraphModel& rm, Canvas& cc, const Variant& v) {
      m.axes = EquationAxes{};
      m.axes.thresholdYStep = DrawThreshold(rm, cc, v);
    });
  };
  r.legend = [](SpillwayGraphModel& m, Canvas& scroll) {
    std::vector<QString> names;
    for (const auto& mat : m.materials) names.push_back(mat.name);
    // The legend routine takes two canvases, but this window has only the scrolled one, so what
    // goes to the first is recorded and dropped.
    RecordingCanvas unused;
    DrawMaterialLegend(unused, scroll, m.style, names, true);
  };
  r.table = [](SpillwayGraphModel& m, Canvas& c, int& first, int& last) {
    DrawMaterialTable(c, m.style, m.materials, first, last);
  };
  SetSpillwayGraphRoutines(std::move(r));
}

void RegisterSpillwayGraphs() {
  using Draw = void (*)(ResultGraphModel&, Canvas&);
  const std::pair<int, Draw> graphs[] = {{kGeologyGraph, DrawSpillGeologyGraph},
                                         {kErosionGraph, DrawSpillErosionGraph},
                                         {kHydrographGraph, DrawSpillHydrographGraph},
                                         {kRateGraph, DrawSpillRateGraph},
                                         {kThresholdGraph, DrawSpillThresholdGraph}};
  // The graphs are the same for both kinds of run and draw on the picture canvas alone.
  for (const auto& [graph, draw] : graphs)
    for (RunKind kind : {RunKind::Overtopping, RunKind::InternalErosion})
      RegisterGraphRoutine(graph, kind,
                           [draw](ResultGraphModel& model, const GraphEntry&, GraphCanvases c) {
                             draw(model, c.pic);
                           });
  // The spillway window's tabs are registered along with the result window's graphs, so one call
  // serves both hosts.
  RegisterSpillwayWindowGraphs();
}

}  // namespace quelda
