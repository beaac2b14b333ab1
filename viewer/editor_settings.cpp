/*
 * Loads and saves the viewer's font and colours as texts under one section of the settings store.
 * A load reads each key with a default, parses it, and returns either a complete set or nothing.
 * The save functions write the same keys in the form the load parses, so both sides must change
 * together.
 */
#include "viewer/editor_settings.h"

#include "common/gui/settings_store.h"
#include "common/text.h"

namespace quelda {

namespace {

std::optional<bool> Switch(const QString& text) {
  const QString t = text.trimmed();
  if (t.compare("True", Qt::CaseInsensitive) == 0) return true;
  if (t.compare("False", Qt::CaseInsensitive) == 0) return false;
  return std::nullopt;
}

// The range is checked before narrowing: 4294967295 gives nullopt instead of wrapping to -1.
std::optional<std::int32_t> Colour(const QString& text) {
  bool ok = false;
  const long long v = ParseWholeNumber(text, &ok);
  if (!ok || v < INT32_MIN || v > INT32_MAX) return std::nullopt;
  return static_cast<std::int32_t>(v);
}

QString Get(const char* key, const QString& fallback) {
  return GetSetting(kEditorSection, key, fallback);
}

}  // namespace

std::optional<EditorSettings> ReadEditorSettings(int tab) {
  EditorSettings s;
  const auto bold = Switch(Get("FontBold", "False"));
  const auto italic = Switch(Get("FontItalic", "False"));
  const auto size = ParseDouble(Get("FontSize", tab == 5 ? "9" : "10").toStdString());
  const auto sel = Colour(Get("SelColor", "0"));
  const auto back = Colour(Get("BackColor", "16777215"));
  // One bad value rejects the whole set, so no caller gets a half-filled one. Writing the size
  // test as !(size > 0) turns away NaN too. The font name is not checked.
  if (!bold || !italic || !size || !(*size > 0) || *size > 1638 || !sel || !back) return std::nullopt;
  s.bold = *bold;
  s.italic = *italic;
  s.fontName = Get("FontName", "Courier New");
  s.fontSize = *size;
  s.selColor = *sel;
  s.backColor = *back;
  return s;
}

void SaveBackColor(std::int32_t colour) { SaveSetting(kEditorSection, "BackColor", QString::number(colour)); }

void SaveSelColor(std::int32_t colour) { SaveSetting(kEditorSection, "SelColor", QString::number(colour)); }

void SaveEditorFont(const QString& name, double size, bool bold, bool italic) {
  SaveSetting(kEditorSection, "FontBold", bold ? "True" : "False");
  SaveSetting(kEditorSection, "FontItalic", italic ? "True" : "False");
  SaveSetting(kEditorSection, "FontName", name);
  SaveSetting(kEditorSection, "FontSize", FontSizeText(size));
}

// Keeps six significant digits: 10.1234567 becomes "10.1235".
QString FontSizeText(double size) { return QString::number(size, 'g', 6); }

}  // namespace quelda
