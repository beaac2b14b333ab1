/*
 * Turns presses, moves and releases on a graph canvas into a new data frame for that graph, and
 * words the pointer read-out. Command picks the tool; Press notes the starting point, Move reports
 * the band, and Release computes the frame from the one stored in graphZoom, writes it back and
 * leaves it in frames.frame for the redraw. bandState_ carries the zoom gesture through these
 * calls: 0 no band, 1 anchored, 2 moving. Canvas y runs opposite to data values, so the sum of the
 * frame's y bounds minus y converts between them.
 */
#include "results/mouse_tools.h"

#include <cmath>
#include <utility>

#include "common/text.h"

namespace quelda {

int CursorImageOf(MouseTool tool) {
  switch (tool) {
    case MouseTool::ZoomIn: return 11;
    case MouseTool::ZoomOut: return 12;
    case MouseTool::Drag: return 10;
    case MouseTool::Pan: return 13;
    default: return 0;
  }
}

int MouseTools::Command(MouseTool tool) {
  // Choosing a tool in mid-gesture drops the band begun with the earlier one.
  bandState_ = 0;
  panMode_ = false;
  dragMode_ = false;
  switch (tool) {
    case MouseTool::Frame:
      zoomArmed_ = false;
      break;
    case MouseTool::ZoomIn:
    case MouseTool::ZoomOut:
      zoomArmed_ = true;
      zoomOut_ = tool == MouseTool::ZoomOut;
      pointerMode_ = false;
      break;
    case MouseTool::Drag:
      zoomArmed_ = false;
      dragMode_ = true;
      pointerMode_ = false;
      break;
    case MouseTool::Pan:
      zoomArmed_ = false;
      panMode_ = true;
      pointerMode_ = false;
      break;
    case MouseTool::Pointer:
      zoomArmed_ = false;
      zoomOut_ = false;
      pointerMode_ = true;
      break;
  }
  return CursorImageOf(tool);
}

namespace {
bool ValidGraph(int g) { return g >= 0 && g < kGraphSlots; }
}  // namespace

bool MouseTools::Press(int button, double x, double y, int g) {
  if (!ValidGraph(g)) return false;
  if (zoomArmed_) {
    // Disarmed for the length of the gesture, since Move gives no band while the zoom is armed;
    // Release arms it again.
    zoomArmed_ = false;
    bandState_ = 1;
    bandX1_[g] = static_cast<float>(x);
    bandY1_[g] = static_cast<float>(y);
  }
  if (dragMode_) {
    dragStartX_ = static_cast<float>(x);
    dragStartY_ = static_cast<float>(y);
  }
  return button == 1 && pointerMode_;
}

std::optional<std::pair<QPointF, QPointF>> MouseTools::Move(double x, double y, int g) {
  if (zoomArmed_ || !ValidGraph(g) || bandState_ == 0) return std::nullopt;
  if (bandState_ == 1) {
    // The first move only remembers the corner.
    bandState_ = 2;
    return std::nullopt;
  }
  return std::make_pair(QPointF(bandX1_[g], bandY1_[g]), QPointF(x, y));
}

ToolRelease MouseTools::Release(double x, double y, int g, GraphFrames& frames) {
  ToolRelease out;
  if (!ValidGraph(g)) return out;
  bandX2_[g] = static_cast<float>(x);
  bandY2_[g] = static_cast<float>(y);
  out.hideReadout = pointerMode_;
  if (bandX1_[g] > bandX2_[g]) std::swap(bandX1_[g], bandX2_[g]);
  if (bandY1_[g] > bandY2_[g]) std::swap(bandY1_[g], bandY2_[g]);

  PlotFrame& f = frames.frame;
  f = Current(frames.graphZoom[g]);
  // State 1 counts too: a click without a move is a zoom around one point.
  if (bandState_ >= 1) {
    zoomArmed_ = true;
    bandState_ = 0;
    // The old size must be read before the band overwrites f.
    const float W = static_cast<float>(f.xMax - f.xMin);
    const float H = static_cast<float>(f.yMax - f.yMin);
    const double S = f.yMin + f.yMax;
    f.xMin = bandX1_[g];
    f.xMax = bandX2_[g];
    // With a frame from 100 to 200, S is 300 and a band from canvas y 120 to 150 becomes the
    // values 150 to 180.
    f.yMin = static_cast<float>(S - bandY2_[g]);
    f.yMax = S - bandY1_[g];
    const float cx = static_cast<float>(f.xMin + (f.xMax - f.xMin) / 2);
    const float cy = static_cast<float>(f.yMin + (f.yMax - f.yMin) / 2);
    if (zoomOut_) {
      // The full old width on either side of the centre doubles the frame: 0 to 100 clicked at 50
      // gives -50 to 150, while the zoom-in branch below gives 25 to 75.
      f.xMin = cx - W;
      f.xMax = cx + W;
      f.yMin = cy - H;
      f.yMax = cy + H;
    } else if (f.xMax == f.xMin || f.yMax == f.yMin) {
      f.xMin = cx - 0.25 * W;
      f.xMax = cx + 0.25 * W;
      f.yMin = static_cast<float>(cy - 0.25 * H);
      f.yMax = cy + 0.25 * H;
    }
    out.frameChanged = true;
  } else if (panMode_) {
    const double W = f.xMax - f.xMin, H = f.yMax - f.yMin;
    const double cx = f.xMin + W / 2, cy = f.yMin + H / 2;
    // A release at canvas y 30 in a frame from 0 to 100 means value 70; dy is 20 and the frame
    // becomes 20 to 120, centred on 70.
    const double dx = x - cx, dy = cy - y;
    f.xMin += dx;
    f.xMax += dx;
    f.yMin = static_cast<float>(f.yMin + dy);
    f.yMax += dy;
    out.frameChanged = true;
  } else if (dragMode_) {
    const double dx = dragStartX_ - x, dy = y - dragStartY_;
    f.xMin += dx;
    f.xMax += dx;
    f.yMin = static_cast<float>(f.yMin + dy);
    f.yMax += dy;
    out.frameChanged = true;
  }
  if (out.frameChanged) frames.graphZoom[g] = Stored(f);
  return out;
}

namespace {

// Truncated toward zero to hundredths.
double Hundredths(double v) { return std::trunc(v * 100.0) / 100.0; }

QString Plain(const QString& x, const QString& y) {
  return QStringLiteral("( ") + x + QStringLiteral(" , ") + y + QStringLiteral(" )");
}

}  // namespace

QString ReadoutText(const ResultGraphModel& model, int g, Panel panel, double x, double y) {
  if (g == 15 && panel == Panel::Main) {
    // Canvas point (100, 900) is the origin of the log axes. With an interval of 200, a step of 1
    // and an origin of -2, x = 500 lies two steps on and gives A = 0.
    const double a = model.logOriginX + (x - 100) / model.logIntervalX * model.rateStepX;
    const double b = model.logOriginY + (900 - y) / model.logIntervalY * model.rateStepY;
    return QStringLiteral("(10^") + QString::fromStdString(FormatRounded(a, 2)) +
           QStringLiteral(" , ") + QString::fromStdString(FormatRounded(b, 2)) + QStringLiteral(")");
  }
  if (g == 16 && panel == Panel::Main) {
    const double a = model.logOriginX + (x - 100) / model.logIntervalX * model.thresholdStepX;
    const double b = model.logOriginY + (900 - y) / model.logIntervalY * model.thresholdStepY;
    return QStringLiteral("(10^") + QString::fromStdString(FormatRounded(a, 2)) +
           QStringLiteral(" , 10^") + QString::fromStdString(FormatRounded(b, 2)) +
           QStringLiteral(")");
  }
  const QString xs =
      QString::fromStdString(GeneralNumber(static_cast<float>(Hundredths(x)), 7));
  double value;
  if (g == 17 && panel == Panel::Main) {
    value = static_cast<double>(model.animYMin) + model.animYMax - y;
  } else {
    // An invalid graph number falls back to slot 0 rather than reading past the array.
    const StoredFrame& z = model.frames.graphZoom[ValidGraph(g) ? g : 0];
    value = z.yMin + static_cast<double>(z.yMax) - y;
  }
  return Plain(xs, QString::fromStdString(GeneralNumber(Hundredths(value), 15)));
}

}  // namespace quelda
