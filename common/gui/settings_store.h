// Per-user settings store: sections and keys under the program's title, every
// value a text. Numbers are stored as decimal integer texts.
#pragma once

#include <QString>

namespace quelda {

// The program's title: the name the settings are kept under.
inline constexpr const char* kProgramTitle = "Quelda C";

QString GetSetting(const QString& section, const QString& key, const QString& defaultValue);
void SaveSetting(const QString& section, const QString& key, const QString& value);
// The stored value as a whole number; the default when the key is missing or
// its value is not a whole number (a corrupt value is treated as missing).
long long GetIntSetting(const QString& section, const QString& key, long long defaultValue);
// Removes a whole section.
void DeleteSettingSection(const QString& section);
// Whole number in the C locale; nullopt-like: ok=false when `text` is not one.
long long ParseWholeNumber(const QString& text, bool* ok);

}  // namespace quelda
