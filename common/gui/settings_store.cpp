/*
 * Reads and writes text values in the user's native settings store. Each access opens its own
 * QSettings, and the writers sync before they return, so a change does not wait for a later flush.
 */
#include "common/gui/settings_store.h"

#include <QSettings>
#include <charconv>
#include <string>

namespace quelda {

namespace {

QSettings Store() {
  return QSettings(QSettings::NativeFormat, QSettings::UserScope, "Quelda", kProgramTitle);
}

}  // namespace

QString GetSetting(const QString& section, const QString& key, const QString& defaultValue) {
  QSettings s = Store();
  return s.value(section + "/" + key, defaultValue).toString();
}

void SaveSetting(const QString& section, const QString& key, const QString& value) {
  QSettings s = Store();
  s.setValue(section + "/" + key, value);
  s.sync();
}

void DeleteSettingSection(const QString& section) {
  QSettings s = Store();
  s.remove(section);
  s.sync();
}

long long ParseWholeNumber(const QString& text, bool* ok) {
  const std::string t = text.trimmed().toStdString();
  long long v = 0;
  const char* b = t.data();
  const char* e = t.data() + t.size();
  // from_chars takes a leading "-" but no "+", so the plus is stepped over: "+12" gives 12.
  if (b != e && *b == '+') ++b;
  auto [p, ec] = std::from_chars(b, e, v);
  // The whole text must be used up, so "12a" fails, as does a number too large for long long.
  const bool good = !t.empty() && ec == std::errc() && p == e;
  if (ok) *ok = good;
  return good ? v : 0;
}

long long GetIntSetting(const QString& section, const QString& key, long long defaultValue) {
  const QString stored = GetSetting(section, key, QString());
  bool ok = false;
  const long long v = ParseWholeNumber(stored, &ok);
  return ok ? v : defaultValue;
}

}  // namespace quelda
