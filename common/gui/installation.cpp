/*
 * Keeps a replaceable directory in one function-local static; while it is empty, lookups return
 * the running program's folder.
 */
#include "common/gui/installation.h"

#include <QCoreApplication>

namespace quelda {

namespace {
QString& Override() {
  static QString dir;
  return dir;
}
}  // namespace

QString InstallationDirectory() {
  if (!Override().isEmpty()) return Override();
  return QCoreApplication::applicationDirPath();
}

void SetInstallationDirectory(const QString& dir) { Override() = dir; }

}  // namespace quelda
