/*
 * Keeps the colour and line tables in memory, converts between packed numbers and Qt colours, and
 * runs the colour dialogs. InitGraphColors and InitLineStyles lay down defaults and then overlay
 * stored values; until they run the tables hold zeros. Later changes stay in memory until a Save
 * function writes the entry concerned.
 */
#include "common/gui/graph_styles.h"

#include <QColorDialog>
#include <QString>

#include "common/gui/settings_store.h"

namespace quelda {

std::array<std::int32_t, kGraphColorCount> graphColors{};
std::array<std::uint8_t, 64> customColors{};
std::array<int, kLineTypeCount + 1> lineStyles{};
std::array<int, kLineTypeCount + 1> lineWidths{};

std::int32_t RgbValue(int red, int green, int blue) { return red + 256 * green + 65536 * blue; }

GraphStyle CurrentGraphStyle() { return GraphStyle{graphColors, lineStyles, lineWidths}; }

// Undoes RgbValue: 9426414 gives red 238, green 213 and blue 143. Bits above the lowest 24 are
// ignored.
QColor ColorOf(std::int32_t rgb) {
  return QColor(rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF);
}

std::int32_t RgbOf(const QColor& color) { return RgbValue(color.red(), color.green(), color.blue()); }

Qt::PenStyle PenStyleOf(int dashStyle) {
  // A number outside 1 to 4 draws as a solid line.
  switch (dashStyle) {
    case 1: return Qt::DashLine;
    case 2: return Qt::DotLine;
    case 3: return Qt::DashDotLine;
    case 4: return Qt::DashDotDotLine;
    default: return Qt::SolidLine;
  }
}

namespace {

struct Rgb {
  int r, g, b;
};

// Entries 0 to 25; entry 20 has no default of its own and stays black.
constexpr Rgb kDefaults[26] = {
    {238, 213, 143}, {0, 0, 0},     {255, 0, 0},     {0, 0, 0},       {0, 0, 255},
    {255, 0, 0},     {0, 0, 255},   {0, 0, 0},       {105, 89, 205},  {0, 206, 209},
    {255, 255, 0},   {255, 128, 0}, {160, 82, 45},   {82, 160, 45},   {205, 133, 63},
    {176, 48, 96},   {188, 143, 143}, {205, 92, 92}, {160, 82, 45},   {205, 133, 63},
    {0, 0, 0},       {186, 85, 211}, {153, 50, 204}, {216, 191, 216}, {139, 121, 94},
    {205, 201, 165}};

// A fixed, never-seeded uniform generator (24-bit linear congruential), so the
// colours 26 to 109 are the same at every start.
class StartupRandom {
 public:
  double Next() {
    // The product may wrap at 32 bits without harm, since only the low 24 bits are kept. The
    // result is at least 0 and below 1.
    state_ = (state_ * 1140671485u + 12820163u) & 0xFFFFFFu;
    return static_cast<double>(state_) / 16777216.0;
  }

 private:
  std::uint32_t state_ = 0x50000u;
};

std::array<std::int32_t, kGraphColorCount> BuiltInColors() {
  std::array<std::int32_t, kGraphColorCount> c{};
  for (int i = 0; i < 26; ++i) c[i] = RgbValue(kDefaults[i].r, kDefaults[i].g, kDefaults[i].b);
  StartupRandom rnd;
  // Each colour depends on the draws before it, so a draw added or left out shifts all later ones.
  for (int i = 26; i < kGraphColorCount; ++i) {
    // r * 2^24 is a whole number here; rounding keeps it in 0 .. 2^24 - 1.
    c[i] = static_cast<std::int32_t>(rnd.Next() * 16777216.0 + 0.5) & 0xFFFFFF;
  }
  return c;
}

// A stored value outside its range counts as missing.
long long StoredInRange(const char* section, int key, long long current, long long lo, long long hi) {
  const long long v = GetIntSetting(section, QString::number(key), current);
  // With a range of 1 to 4, a stored width of 9 leaves the current 2 in place.
  return (v < lo || v > hi) ? current : v;
}

void SplitIntoCustomColors() {
  for (int k = 0; k < 16; ++k) {
    // Takes the bytes from the lowest up: 9426414 leaves 238, then 36821 leaves 213, then 143
    // remains. The value must not be negative, or the remainders would be too.
    std::int32_t v = graphColors[k];
    customColors[4 * k] = static_cast<std::uint8_t>(v % 256);
    v /= 256;
    customColors[4 * k + 1] = static_cast<std::uint8_t>(v % 256);
    v /= 256;
    customColors[4 * k + 2] = static_cast<std::uint8_t>(v % 256);
    customColors[4 * k + 3] = 0;
  }
}

void LoadDialogCustomColors() {
  for (int k = 0; k < 16; ++k)
    QColorDialog::setCustomColor(
        k, QColor(customColors[4 * k], customColors[4 * k + 1], customColors[4 * k + 2]));
}

}  // namespace

std::int32_t DefaultGraphColor(int index) {
  // Built at the first call and kept, so later changes to graphColors do not touch the defaults.
  static const auto builtIn = BuiltInColors();
  return (index >= 0 && index < kGraphColorCount) ? builtIn[index] : 0;
}

void InitGraphColors() {
  customColors.fill(0);
  // The defaults must be in place first, because StoredInRange falls back on the value already in
  // the table.
  for (int i = 0; i < kGraphColorCount; ++i) graphColors[i] = DefaultGraphColor(i);
  for (int i = 0; i < kGraphColorCount; ++i)
    graphColors[i] =
        static_cast<std::int32_t>(StoredInRange("ColorList", i, graphColors[i], 0, 0xFFFFFF));
  // Comes last so that the custom colours match the stored choices, not the defaults.
  SplitIntoCustomColors();
}

void InitLineStyles() {
  lineStyles.fill(0);
  lineWidths.fill(2);
  lineWidths[0] = 0;
  // These line types start thinner than the others, which start at 2.
  for (int n : {7, 11, 12, 13}) lineWidths[n] = 1;
  for (int n = 1; n <= kLineTypeCount; ++n) {
    lineStyles[n] = static_cast<int>(StoredInRange("ComboList", n, lineStyles[n], 0, 4));
    lineWidths[n] = static_cast<int>(StoredInRange("WidthList", n, lineWidths[n], 1, 4));
  }
}

void SaveGraphColor(int index) {
  if (index < 0 || index >= kGraphColorCount) return;
  // Writes what the table holds now, so the caller changes the table before saving.
  SaveSetting("ColorList", QString::number(index), QString::number(graphColors[index]));
}

void SaveLineWidth(int lineType) {
  if (lineType < 1 || lineType > kLineTypeCount) return;
  SaveSetting("WidthList", QString::number(lineType), QString::number(lineWidths[lineType]));
}

void SaveLineDashStyle(int lineType) {
  if (lineType < 1 || lineType > kLineTypeCount) return;
  SaveSetting("ComboList", QString::number(lineType), QString::number(lineStyles[lineType]));
}

namespace {
ColorPicker& ThePicker() {
  static ColorPicker picker;
  return picker;
}
}  // namespace

ColorPicker SetColorPicker(ColorPicker picker) {
  // A moved-from function has no dependable content, so it is assigned anew at once.
  ColorPicker old = std::move(ThePicker());
  ThePicker() = std::move(picker);
  return old;
}

std::int32_t PickColor(std::int32_t initialColour) {
  // A picker that is set answers directly, without touching the dialog or its custom colours.
  if (ThePicker()) return ThePicker()(initialColour);
  QColor saved[16];
  // Qt keeps the custom colours for the whole application, so they are saved here and put back
  // after OK and Cancel alike.
  for (int k = 0; k < 16; ++k) saved[k] = QColorDialog::customColor(k);
  LoadDialogCustomColors();
  QColorDialog dialog(ColorOf(initialColour));
  const bool ok = dialog.exec() == QDialog::Accepted;
  const QColor chosen = dialog.selectedColor();
  for (int k = 0; k < 16; ++k) QColorDialog::setCustomColor(k, saved[k]);
  // Packed colours are never negative, so -1 cannot be mistaken for one.
  return ok ? RgbOf(chosen) : -1;
}

void ApplyCustomColors(const std::array<std::int32_t, 16>& colours) {
  for (int k = 0; k < 16; ++k) {
    const QColor c = ColorOf(colours[k]);
    customColors[4 * k] = static_cast<std::uint8_t>(c.red());
    customColors[4 * k + 1] = static_cast<std::uint8_t>(c.green());
    customColors[4 * k + 2] = static_cast<std::uint8_t>(c.blue());
    customColors[4 * k + 3] = 0;
    // Both tables are set from the same bytes, which keeps the first 16 graph colours and the
    // dialog's colours in step.
    graphColors[k] = RgbValue(customColors[4 * k], customColors[4 * k + 1], customColors[4 * k + 2]);
  }
}

void PickCustomColor() {
  LoadDialogCustomColors();
  QColorDialog dialog;
  // On Cancel both tables stay as they were, and the next LoadDialogCustomColors overwrites what
  // was edited in the dialog.
  if (dialog.exec() != QDialog::Accepted) return;
  std::array<std::int32_t, 16> chosen{};
  // Only the 16 custom slots are read; the colour selected in the dialog is not used.
  for (int k = 0; k < 16; ++k) chosen[k] = RgbOf(QColorDialog::customColor(k));
  ApplyCustomColors(chosen);
}

}  // namespace quelda
