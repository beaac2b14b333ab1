// The deck named on the interactive program's command line.
#pragma once

#include <QString>
#include <QStringList>

namespace quelda {

// The command line as one text: the program's arguments joined by blanks.
QString CommandLineText(const QStringList& arguments);
// The deck path of a command line: empty for 0 to 2 characters; a line that
// begins with a double quote loses its first and last characters.
QString DeckOfCommandLine(const QString& commandLine);
// The directory part of a path without its final separator; empty when the
// path holds none ("/" and "\" both separate).
QString ParsePathName(const QString& path);

}  // namespace quelda
