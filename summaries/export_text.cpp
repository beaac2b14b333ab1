/*
 * Builds the tab-separated text in memory and passes it whole to SaveWholeFile.
 */
#include "summaries/export_text.h"

#include <QByteArray>

#include "project/save_file.h"

namespace quelda {

std::string ExportText(const std::vector<std::vector<std::string>>& cells) {
  std::string out;
  for (const auto& row : cells) {
    for (std::size_t c = 0; c < row.size(); ++c) {
      // The TAB goes before each cell but the first, so three cells give two TABs and none trails.
      if (c) out += '\t';
      for (char ch : row[c]) out += (ch == '\t' || ch == '\r' || ch == '\n') ? ' ' : ch;
    }
    out += "\r\n";
  }
  return out;
}

bool WriteExportFile(const std::string& path, const std::string& text) {
  return SaveWholeFile(path, QByteArray::fromStdString(text));
}

}  // namespace quelda
