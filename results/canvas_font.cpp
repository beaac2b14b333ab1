/*
 * Reads and sets a canvas's text size and bold switch, in the QFont of a PainterCanvas or in a map
 * keyed by address for other canvases.
 */
#include "results/canvas_font.h"

#include <map>

#include "common/gui/canvas.h"

namespace quelda {

namespace {

std::map<const Canvas*, CanvasFont>& Kept() {
  static std::map<const Canvas*, CanvasFont> kept;
  return kept;
}

}  // namespace

CanvasFont FontOf(const Canvas& canvas) {
  if (auto* p = dynamic_cast<const PainterCanvas*>(&canvas)) {
    const double size = p->Font().pointSizeF();
    // pointSizeF is -1 for a font sized in pixels, hence the fallback.
    return {size > 0 ? size : 8.25, p->Font().bold()};
  }
  auto it = Kept().find(&canvas);
  return it == Kept().end() ? CanvasFont{} : it->second;
}

void SetFontOf(Canvas& canvas, CanvasFont font) {
  if (auto* p = dynamic_cast<PainterCanvas*>(&canvas)) {
    QFont f = p->Font();
    f.setPointSizeF(font.points);
    f.setBold(font.bold);
    p->SetFont(f);
    return;
  }
  Kept()[&canvas] = font;
}

// An entry left behind would pass to a later canvas at the same address.
void ForgetFontOf(const Canvas& canvas) { Kept().erase(&canvas); }

}  // namespace quelda
