// The program's windows are laid out in twips, 15 to a pixel.
#pragma once

namespace quelda {

constexpr int kTwipsPerPixel = 15;
constexpr int Px(int twips) { return twips / kTwipsPerPixel; }

}  // namespace quelda
