/*
 * Turns the start-up arguments into a deck path, and that path into its project directory.
 */
#include "app/command_line.h"

namespace quelda {

QString CommandLineText(const QStringList& arguments) { return arguments.mid(1).join(' '); }

QString DeckOfCommandLine(const QString& commandLine) {
  if (commandLine.size() <= 2) return QString();
  if (commandLine.startsWith(QLatin1Char('"'))) return commandLine.mid(1, commandLine.size() - 2);
  return commandLine;
}

QString ParsePathName(const QString& path) {
  // For "/b.qlc" the scan stops at i = 1 and left(0) is empty, as without a separator.
  for (qsizetype i = path.size(); i > 0; --i) {
    const QChar c = path[i - 1];
    if (c == QLatin1Char('/') || c == QLatin1Char('\\')) return path.left(i - 1);
  }
  return QString();
}

}  // namespace quelda
