// The recent-project list of the frame's File menu: up to ten directories,
// the most recent first, kept in the settings store's section
// "ProjectHistory" ("n" = count, "Project1" .. "Project<n>").
#pragma once

#include <QString>
#include <QStringList>

namespace quelda {

class RecentProjects {
 public:
  static constexpr int kMax = 10;

  // The directories, entry 1 first.
  const QStringList& Entries() const { return entries_; }
  int Count() const { return static_cast<int>(entries_.size()); }
  // Menu caption of entry k (1-based): "&k <directory>", an "&" of the
  // directory doubled.
  QString Caption(int k) const;
  // The directory of a caption: without "&k ", "&&" back to "&".
  static QString DirectoryOfCaption(const QString& caption, int k);

  // Puts the directory on top (moving it when listed: exact comparison).
  void Update(const QString& directory);
  // Takes the directory out; false when it is not listed.
  bool Remove(const QString& directory);
  void Clear() { entries_.clear(); }

  // Reads the store; a count outside 1-10, or one that is not a whole
  // number, gives an empty list.
  void Load();
  // Writes the store (entries with an empty directory are left out).
  void Save() const;

 private:
  // Position of the directory in the list; -1 when it is not listed.
  int IndexOf(const QString& directory) const;

  QStringList entries_;
};

}  // namespace quelda
