// Font size (points) and bold switch of a canvas's text, as the result
// graphs' title needs them (16 points, the former size and bold restored).
// A PainterCanvas keeps them in its font; other canvases (test recorders)
// keep them here, 8.25 points and not bold until set.
#pragma once

namespace quelda {

class Canvas;

struct CanvasFont {
  double points = 8.25;
  bool bold = false;
};

CanvasFont FontOf(const Canvas& canvas);
void SetFontOf(Canvas& canvas, CanvasFont font);
// Forgets what is kept for a canvas that is going away.
void ForgetFontOf(const Canvas& canvas);

}  // namespace quelda
