// The auxiliary-spillway graphs of the result graph window: geology (12),
// erosion (13), hydrograph (14), rate (15) and threshold (16) laws.
//
// Each graph reads the run's files afresh (results/spill_run_files.h) from
// the model's openFileName and draws with the window's primitives. The
// frame it is called with is a request (empty: the full extent of the
// data); it ends in the data scale of its axes, stores the frame drawn as
// its graphZoom and records its own full extent, so read-outs, zoom bands
// and the next draw all agree with what is shown. A graph whose files hold
// nothing to draw leaves the cleared canvas.
//
// The equation graphs work on the fixed canvas scale (-25, 0)-(1000, 1000)
// with the axis box from x 100 to 850 and y 900 (bottom) to 100; point i
// (1-101) of a curve stands at x = 100 + 7.5 (i - 1), Kh = 10^(-2 + 0.06
// (i - 1)). They keep the run's Orlec coefficients to themselves (the
// project's headcut model settings are not touched).
#pragma once

#include <QString>
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "results/graph_catalogue.h"
#include "results/spill_run_files.h"

namespace quelda {

class Canvas;
struct GraphStyle;
struct ResultGraphModel;

// Registers graphs 12-16 for both kinds of run, and the geology (0),
// erosion (1, with the group overlays), hydrograph (2), rating (3), rate
// (4) and threshold (5) tabs, the legend and the material table of the
// spillway graph window. Called once at start-up.
void RegisterSpillwayGraphs();
// The spillway graph window's part alone (called by RegisterSpillwayGraphs).
void RegisterSpillwayWindowGraphs();

void DrawSpillGeologyGraph(ResultGraphModel& model, Canvas& canvas);
void DrawSpillErosionGraph(ResultGraphModel& model, Canvas& canvas);
void DrawSpillHydrographGraph(ResultGraphModel& model, Canvas& canvas);
void DrawSpillRateGraph(ResultGraphModel& model, Canvas& canvas);
void DrawSpillThresholdGraph(ResultGraphModel& model, Canvas& canvas);

// The property table of materials first..last (clamped to 1..count, the
// clamped values written back): headings, one row of swatch, name and
// property texts every 6 units from 17, rules, on a 100 x (6 (last - first)
// + 23) scale.
struct SpillwayMaterial;
void DrawMaterialTable(Canvas& canvas, const GraphStyle& style,
                       const std::vector<SpillwayMaterial>& materials, int& first, int& last);

// ---- the eroded surface (widget-free parts) ----
// The hatch lines of the eroded zone: at x = xMin + i W / 100 (i = 1-100)
// from the ground before erosion down to the eroded surface, where both
// exist and the ground is higher.
struct HatchLine {
  double x, yFrom, yTo;
};
std::vector<HatchLine> HatchLines(const SpillSeries& before, const SpillSeries& eroded,
                                  double xMin, double xMax);
// The stations of the barrier mark's lines: one at b for a solid style
// (lineStyle <= 0), else `width` lines at b + i W / 600 for
// i = h - width + 1 .. h, h = width / 2 rounded half to even.
std::vector<double> BarrierOffsets(double b, int lineStyle, int width, double frameWidth);
// The ground elevation under the barrier: interpolated on `before` when b
// lies after its first station and a point at or beyond b stands more than
// 0.01 ft from the one before; else `yMax`.
double BarrierGround(const SpillSeries& before, double b, double yMax);

// The topsoil line of the spillway graph window: the profile lowered by t,
// drawn between the stations xa and xb only (a segment reaching past either
// is cut there).
struct TopsoilSegment {
  double x1, y1, x2, y2;
};
std::vector<TopsoilSegment> TopsoilSegments(const SpillSeries& profile, double t, double xa,
                                            double xb);

// ---- the equation laws ----
struct EquationCoefficients {
  double a1 = 0, b1 = 0, a2 = 0, b2 = 0, c2 = 0;
};
// The coefficients of a graph from the job's Orlec texts: `rate` takes a2,
// b2 (both given) and then c2 (given); otherwise a1, b1 (both given) and
// a2, b2, c2 (all three given). nullopt with `error` set when a text given
// is not a number.
std::optional<EquationCoefficients> LoadCoefficients(const OrlecTexts& texts, bool rate,
                                                     std::string* error);

inline constexpr int kEquationPoints = 101;
struct EquationCurves {
  std::array<double, kEquationPoints> brix{}, orlec{};
  double max = 0;
};
// Kh of point i (0-based), the threshold and rate laws; `single` computes in
// single precision as the result window does.
double EquationKh(int i, bool single);
EquationCurves ThresholdCurves(int modelOption, const EquationCoefficients& c, bool single);
EquationCurves RateCurves(int modelOption, const EquationCoefficients& c,
                          const std::string& scaleFlag, bool single);
// The decade step of the threshold axis: log10 of the largest value rounded
// half to even, divided by 10; 1 when that value is not above 0.
double ThresholdAxisStep(double max);

}  // namespace quelda
