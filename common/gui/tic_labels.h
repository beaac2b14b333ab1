// Tic numbers of one graph, printed together so that no two cover each
// other, whatever the picture's size and font.
//
// The numbers of an axis are given in their order along it. Where two of
// them would touch, only every second (third, ...) one is printed, counted
// from the first, so that every number printed still stands at its own tic
// and the tics left unnumbered are spread evenly. The x axis keeps its
// numbers first; a y-axis number that would still touch an x-axis number
// (near the corner the axes share) is left out.
//
// Numbers are measured when they are added, in the canvas's font at that
// time; Print prints them in that font, in the order they were added.
#pragma once

#include <QRectF>
#include <QString>
#include <vector>

namespace quelda {

class Canvas;

class TicLabels {
 public:
  explicit TicLabels(Canvas& canvas) : canvas_(canvas) {}

  // An x-axis number centred across on `x`, its top at `top`.
  void Under(double x, double top, const QString& text);
  // A y-axis number ending at `right`, centred down on `y`.
  void Beside(double right, double y, const QString& text);
  // A number with its top-left corner at (left, top).
  void At(bool xAxis, double left, double top, const QString& text);

  // Prints the numbers that fit; the list is then empty.
  void Print();

 private:
  struct Label {
    bool xAxis = false;
    double left = 0, top = 0;
    QRectF box;  // the printed text, widened by the gap kept between numbers
    QString text;
  };
  // Which numbers Print prints, in their order.
  std::vector<bool> Kept() const;
  Canvas& canvas_;
  std::vector<Label> labels_;
};

}  // namespace quelda
