#include "app/recent_projects.h"

#include "common/gui/settings_store.h"

namespace quelda {

namespace {
constexpr const char* kSection = "ProjectHistory";
}

QString RecentProjects::Caption(int k) const {
  if (k < 1 || k > Count()) return QString();
  // "&k " makes the digit the access key; an "&" of the directory itself is
  // doubled so that it is shown as it is.
  QString dir = entries_[k - 1];
  dir.replace(QLatin1Char('&'), QStringLiteral("&&"));
  return QStringLiteral("&%1 ").arg(k) + dir;
}

QString RecentProjects::DirectoryOfCaption(const QString& caption, int k) {
  const QString prefix = QStringLiteral("&%1 ").arg(k);
  QString dir = caption.startsWith(prefix) ? caption.mid(prefix.size()) : caption;
  dir.replace(QStringLiteral("&&"), QStringLiteral("&"));
  return dir;
}

int RecentProjects::IndexOf(const QString& directory) const {
  // An empty directory is no entry and never matches; the last match counts.
  int found = -1;
  for (int i = 0; i < Count(); ++i)
    if (!entries_[i].isEmpty() && entries_[i] == directory) found = i;
  return found;
}

void RecentProjects::Update(const QString& directory) {
  if (const int found = IndexOf(directory); found >= 0) entries_.removeAt(found);
  entries_.prepend(directory);
  while (Count() > kMax) entries_.removeLast();
}

bool RecentProjects::Remove(const QString& directory) {
  const int found = IndexOf(directory);
  if (found < 0) return false;
  entries_.removeAt(found);
  return true;
}

void RecentProjects::Load() {
  entries_.clear();
  const long long n = GetIntSetting(kSection, "n", 0);
  if (n <= 0 || n > kMax) return;
  QStringList paths;
  for (int k = 1; k <= n; ++k) paths << GetSetting(kSection, QStringLiteral("Project%1").arg(k), QString());
  for (int k = static_cast<int>(n); k >= 1; --k) {
    // A missing key gives an entry with an empty directory, shown but never
    // saved again.
    const QString& p = paths[k - 1];
    if (p.isEmpty())
      entries_.prepend(QString());
    else
      Update(p);
  }
}

void RecentProjects::Save() const {
  int count = 0;
  for (const QString& e : entries_)
    if (!e.isEmpty()) ++count;
  SaveSetting(kSection, "n", QString::number(count));
  int k = 0;
  for (const QString& e : entries_) {
    if (e.isEmpty()) continue;
    ++k;
    SaveSetting(kSection, QStringLiteral("Project%1").arg(k), e);
  }
}

}  // namespace quelda
