/*
 * Collects labels first and decides only at print time which of them to draw. Under and Beside
 * turn an anchor into a top-left corner and hand it to At, which stores the label with its box.
 * Print gets one flag per label from Kept, draws the flagged ones by moving the canvas's current
 * position, then clears the list.
 */
#include "common/gui/tic_labels.h"

#include <cmath>

#include "common/gui/canvas.h"

namespace quelda {

void TicLabels::Under(double x, double top, const QString& text) {
  At(true, x - canvas_.TextWidth(text) / 2, top, text);
}

void TicLabels::Beside(double right, double y, const QString& text) {
  At(false, right - canvas_.TextWidth(text), y - canvas_.TextHeight(text) / 2, text);
}

void TicLabels::At(bool xAxis, double left, double top, const QString& text) {
  // Half a space on either side, so that neighbours printed never run
  // into one another ("10^-2.010^-1.4").
  const double gap = std::abs(canvas_.TextWidth(QStringLiteral(" "))) / 2;
  // The abs above and normalized() here keep gap and box positive should the canvas measure a
  // negative size. Text 3 wide with a gap of 1 gets a box 4 wide; at spacing 4 two boxes share
  // only an edge, which intersects() does not count.
  const QRectF box =
      QRectF(left, top, canvas_.TextWidth(text), canvas_.TextHeight(text)).normalized().adjusted(-gap, 0, gap, 0);
  labels_.push_back({xAxis, left, top, box, text});
}

std::vector<bool> TicLabels::Kept() const {
  std::vector<bool> keep(labels_.size(), false);
  auto touches = [&](std::size_t a, std::size_t b) { return labels_[a].box.intersects(labels_[b].box); };
  // Every s-th number of the axis from the first, for the smallest stride s
  // at which none of them touches another.
  auto thin = [&](bool xAxis) {
    std::vector<std::size_t> axis;
    for (std::size_t i = 0; i < labels_.size(); ++i)
      if (labels_[i].xAxis == xAxis) axis.push_back(i);
    // Boxes 4 wide at spacing 1.5 stand 1.5 and 3 apart at strides 1 and 2, and 4.5 apart at
    // stride 3, so numbers 0, 3 and 6 of seven stay. The last stride leaves the first number
    // alone, so a non-empty axis always keeps one.
    for (std::size_t stride = 1; stride <= axis.size(); ++stride) {
      std::vector<std::size_t> chosen;
      for (std::size_t k = 0; k < axis.size(); k += stride) chosen.push_back(axis[k]);
      bool clear = true;
      for (std::size_t a = 0; clear && a < chosen.size(); ++a)
        for (std::size_t b = a + 1; clear && b < chosen.size(); ++b) clear = !touches(chosen[a], chosen[b]);
      if (clear) {
        for (std::size_t i : chosen) keep[i] = true;
        return;
      }
    }
  };
  thin(true);
  thin(false);
  // Runs after both axes are thinned, so a y number gives way only to x numbers that will be
  // printed. The y stride is not chosen again afterwards.
  for (std::size_t y = 0; y < labels_.size(); ++y) {
    if (labels_[y].xAxis || !keep[y]) continue;
    for (std::size_t x = 0; x < labels_.size() && keep[y]; ++x)
      if (labels_[x].xAxis && keep[x] && touches(x, y)) keep[y] = false;
  }
  return keep;
}

void TicLabels::Print() {
  const std::vector<bool> keep = Kept();
  for (std::size_t i = 0; i < labels_.size(); ++i) {
    if (!keep[i]) continue;
    canvas_.SetCurrentX(labels_[i].left);
    canvas_.SetCurrentY(labels_[i].top);
    canvas_.Print(labels_[i].text);
  }
  labels_.clear();
}

}  // namespace quelda
