// The summary graph without widgets: one top-level summary field plotted
// against another over every entry of the project's run list, as a scatter
// plot or as a line through the points in ascending X. The points and their
// ranks, the axis rule (Scaling), the ticks with their number texts, and the
// drawing itself on a Canvas (a PainterCanvas in the window, a
// RecordingCanvas in the tests).
//
// The picture's user scale runs from (-10, -8) at its top-left corner to
// (105, 112) at its bottom-right; the plot frame is the square (0, 0) to
// (100, 100) with y growing downwards, so a value v maps to
// x = 100 (v - X from) / (X to - X from) and y = 100 - 100 (v - Y from) / (Y to - Y from).
// An axis whose values are all equal puts every point at 50 and has one tick.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "project/project.h"

namespace quelda {

struct GraphPoint {
  double x = 0, y = 0;
  int rank = 0;  // place in ascending X; among equal X a later entry comes first
  bool operator==(const GraphPoint&) const = default;
};

struct GraphPoints {
  std::vector<GraphPoint> points;  // in run-list order
  std::vector<int> order;          // order[rank] = index of the point with that rank
  double yMin = 0, yMax = 0;
  double XFrom() const;            // the x of rank 0
  double XTo() const;              // the x of the last rank
  bool Empty() const { return points.empty(); }
};

// The value of a summary text on an axis: nullopt for "N/A" and for an empty
// (or blank) text, which give no point; 0 for "BREACH" and for a text that is
// not a number.
std::optional<double> GraphValue(const std::string& text);

// The points of fields xField and yField (top-level field numbers) over the
// project's whole run list, also while an auxiliary table is open.
GraphPoints LoadGraphPoints(const Project& project, int xField, int yField);
// The same from the texts of each entry.
GraphPoints GraphPointsOf(const std::vector<std::pair<std::string, std::string>>& texts);

// The axis rule: rounds lower down and upper up to a multiple of the
// returned interval (1, 2 or 5 times a power of ten). An arithmetic failure
// stops it, leaving the bounds as far as they were set (interval 0 when it
// was not reached). No 32-bit limit on the bounds.
double Scaling(double& lower, double& upper);

struct AxisTick {
  double at = 0;  // position along the axis, 0 to 100
  std::string label;
  bool operator==(const AxisTick&) const = default;
};
struct Axis {
  double from = 0, to = 0;  // after Scaling; equal for a degenerate axis
  bool degenerate = false;
  std::vector<AxisTick> ticks;
  double Map(double v) const { return degenerate ? 50 : 100 * (v - from) / (to - from); }
};
// The X axis from its smallest and largest value (ticks labelled upwards
// from the lower bound) and the Y axis (ticks counted from the top,
// labelled downwards from the upper bound).
Axis XAxisOf(double smallest, double largest);
Axis YAxisOf(double smallest, double largest);

// A number as the axes write it: up to 15 significant digits, a blank in
// place of the sign of a value that is not negative, no 0 before the point.
std::string AxisNumber(double value);

}  // namespace quelda
