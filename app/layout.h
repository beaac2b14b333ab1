// Window sizes: the program's windows are laid out in twips, 15 to a pixel.
#pragma once

#include "common/gui/twips.h"

namespace quelda {

// The progress window's layout from the frame's size, in twips.
struct ProgressLayout {
  int left, top, width, height;
  int pictureWidth;
  int gaugeWidth;
};
constexpr ProgressLayout ProgressLayoutFor(int frameWidth, int frameHeight) {
  ProgressLayout l{};
  l.width = frameWidth > 300 ? frameWidth - 300 : 600;
  l.pictureWidth = l.width;
  l.gaugeWidth = frameWidth > 840 ? frameWidth - 840 : 60;
  l.left = 0;
  l.height = 1250;
  l.top = frameHeight - 2180;
  return l;
}

}  // namespace quelda
