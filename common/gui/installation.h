// The installation directory: the folder holding the programs and the
// installation-wide files (help, release notes, catalogues).
#pragma once

#include <QString>

namespace quelda {

// The folder of the running program, unless a test set another one.
QString InstallationDirectory();
void SetInstallationDirectory(const QString& dir);

}  // namespace quelda
