// Graph colours and line types shared by every graph. Colours are held as
// red + 256 x green + 65536 x blue. Filled once at start-up from defaults and
// the user's choices in the settings store ("ColorList", "ComboList",
// "WidthList" under the program's title).
#pragma once

#include <QColor>
#include <QPen>
#include <array>
#include <cstdint>
#include <functional>

namespace quelda {

inline constexpr int kGraphColorCount = 110;
inline constexpr int kLineTypeCount = 13;

// 0 background, 1 text and axes, 2 and up series and other drawn items.
extern std::array<std::int32_t, kGraphColorCount> graphColors;
// The colour dialog's 16 custom colours, colour k in bytes 4k (red), 4k+1
// (green), 4k+2 (blue), 4k+3 (0).
extern std::array<std::uint8_t, 64> customColors;
// Indices 1 to 13 (0 unused): dash style 0 solid, 1 dash, 2 dot, 3 dash-dot,
// 4 dash-dot-dot; width 1 to 4 pixels.
extern std::array<int, kLineTypeCount + 1> lineStyles;
extern std::array<int, kLineTypeCount + 1> lineWidths;

std::int32_t RgbValue(int red, int green, int blue);
QColor ColorOf(std::int32_t rgb);
std::int32_t RgbOf(const QColor& color);
Qt::PenStyle PenStyleOf(int dashStyle);

// A copy of the colour and line-type tables, handed to drawing code so that
// one draw uses one consistent set (and tests can give their own).
struct GraphStyle {
  std::array<std::int32_t, kGraphColorCount> colors{};
  std::array<int, kLineTypeCount + 1> lineStyles{};
  std::array<int, kLineTypeCount + 1> lineWidths{};
};
// The tables as they stand now.
GraphStyle CurrentGraphStyle();

// The built-in colour of entry `index` (before the user's choices).
std::int32_t DefaultGraphColor(int index);

void InitGraphColors();
void InitLineStyles();
// Writes one entry to the settings store (the colour and line-style windows
// call these after a change). A width change writes only its "WidthList"
// key and a dash-style change only its "ComboList" key, so the solid style
// that showing the line-style window forces in memory is never stored.
void SaveGraphColor(int index);
void SaveLineWidth(int lineType);
void SaveLineDashStyle(int lineType);

// Colour dialog with `initialColour` selected; the chosen colour, or -1 on
// Cancel. The custom colours the user edits there are not kept.
std::int32_t PickColor(std::int32_t initialColour);
// Replaces the colour dialog behind PickColor (tests script the answers); an
// empty function restores the dialog. Returns the previous picker.
using ColorPicker = std::function<std::int32_t(std::int32_t initialColour)>;
ColorPicker SetColorPicker(ColorPicker picker);
// Colour dialog on the custom colours; on OK they become graph colours 0-15
// (for this session only).
void PickCustomColor();
// Applies 16 custom colours as PickCustomColor does after OK.
void ApplyCustomColors(const std::array<std::int32_t, 16>& colours);

}  // namespace quelda
