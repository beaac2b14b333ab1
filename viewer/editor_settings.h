// The viewer's display settings, section "Editor" of the per-user settings
// store: background and text colour (red + 256 x green + 65536 x blue), font
// face, size in points, bold and italic. Every value is a text: colours and
// sizes in decimal (C locale, "10.5"), switches "True" or "False".
#pragma once

#include <QString>
#include <cstdint>
#include <optional>

namespace quelda {

inline constexpr const char* kEditorSection = "Editor";

struct EditorSettings {
  QString fontName = "Courier New";
  double fontSize = 10;
  bool bold = false;
  bool italic = false;
  std::int32_t selColor = 0;          // text colour, black
  std::int32_t backColor = 16777215;  // white
};

// The settings a load into `tab` applies (tab 5 "Breach Details" defaults
// to 9 points); nullopt when a stored value is not a colour, size or switch.
std::optional<EditorSettings> ReadEditorSettings(int tab);

void SaveBackColor(std::int32_t colour);
void SaveSelColor(std::int32_t colour);
void SaveEditorFont(const QString& name, double size, bool bold, bool italic);

// A size as stored: decimal without trailing zeros ("10", "10.5").
QString FontSizeText(double size);

}  // namespace quelda
