/*
 * Draws the whole summary graph in one pass. The frame comes first and stands alone when there are
 * no points; the axes follow with their ticks and numbers, then the points, and for a line graph
 * the segments joining them in rank order. The same two Axis values place the ticks and map the
 * points, so both agree.
 */
#include "summaries/summary_graph_draw.h"

#include <QString>

#include "common/gui/canvas.h"
#include "common/gui/tic_labels.h"

namespace quelda {

void DrawSummaryGraph(Canvas& canvas, const GraphPoints& g, const std::string& xName, const std::string& yName,
                      bool scatter, const SummaryGraphStyle& style) {
  canvas.SetBackColor(style.background);
  canvas.SetScale(-10, -8, 115, 120);
  canvas.Clear();
  canvas.SetDrawWidth(1);
  canvas.SetDrawStyle(0);
  canvas.SetForeColor(style.textColor);
  auto text = [&](double x, double y, const std::string& s) {
    canvas.SetCurrentX(x);
    canvas.SetCurrentY(y);
    canvas.Print(QString::fromStdString(s));
  };
  // The frame.
  canvas.Line(0, 0, 100, 0);
  canvas.Line(100, 0, 100, 100);
  canvas.Line(100, 100, 0, 100);
  canvas.Line(0, 100, 0, 0);
  if (g.Empty()) return;

  const Axis x = XAxisOf(g.XFrom(), g.XTo());
  text(30, 106, xName);
  TicLabels numbers(canvas);
  for (const AxisTick& t : x.ticks) {
    canvas.Line(t.at, 100, t.at, 99);
    numbers.At(true, t.at - 2, 101, QString::fromStdString(t.label));
  }
  const Axis y = YAxisOf(g.yMin, g.yMax);
  for (const AxisTick& t : y.ticks) {
    canvas.Line(0, t.at, 1, t.at);
    // Each number ends left of the axis: none is crossed by the frame.
    numbers.Beside(-1, t.at, QString::fromStdString(t.label));
  }
  numbers.Print();
  text(-8, -6, yName);

  // Map counts up from the lower bound while the canvas counts downwards, hence 100 minus: on a Y
  // axis of 0 to 50 the value 40 lands at 20, level with its tick.
  auto mapped = [&](const GraphPoint& p) { return std::pair{x.Map(p.x), 100 - y.Map(p.y)}; };
  canvas.SetForeColor(style.pointColor);
  // With both axes degenerate every point falls on (50, 50), so one circle stands for all of them
  // and no line is drawn.
  if (x.degenerate && y.degenerate) {
    canvas.Circle(50, 50, 0.5, true);
  } else {
    for (const GraphPoint& p : g.points) {
      const auto [px, py] = mapped(p);
      canvas.Circle(px, py, 0.5, true);
    }
  }
  if (scatter || (x.degenerate && y.degenerate)) return;
  canvas.SetForeColor(style.textColor);
  for (std::size_t r = 1; r < g.order.size(); ++r) {
    const auto [x1, y1] = mapped(g.points[static_cast<std::size_t>(g.order[r - 1])]);
    const auto [x2, y2] = mapped(g.points[static_cast<std::size_t>(g.order[r])]);
    canvas.Line(x1, y1, x2, y2);
  }
}

}  // namespace quelda
