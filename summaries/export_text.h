// Tab-separated export of a summary grid, without widgets: one line per grid
// row from row 0 (header rows and the name column included), cells separated
// by one TAB, lines ended by CR LF, UTF-8. A TAB, CR or LF inside a cell
// becomes a blank, so every row stays one line of the same columns.
#pragma once

#include <string>
#include <vector>

namespace quelda {

std::string ExportText(const std::vector<std::vector<std::string>>& cells);

// Writes the text through a temporary file renamed over `path` only when
// complete: an error leaves the chosen file as it was. False on failure.
bool WriteExportFile(const std::string& path, const std::string& text);

}  // namespace quelda
