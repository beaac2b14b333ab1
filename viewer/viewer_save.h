// Saving a viewer text as a text file or a PDF, chosen by the last three
// letters of the name ("txt" or "pdf", any case, dot or no dot). The file is
// replaced only once its new contents are complete.
#pragma once

#include <string>

namespace quelda {

enum class SaveResult { Saved, BadName, Failed };

// `text`: lines ending in CR LF, a byte a character. A text file gets each
// line followed by CR LF (a last line without one gets it too); a PDF puts
// 60 lines to a page in `pdfFontSize`-point Courier, 80 columns.
SaveResult SaveViewerText(const std::string& path, const std::string& text, int pdfFontSize);

// The messages of a save that did not happen.
std::string SaveFailedMessage(const std::string& path);
std::string SaveBadNameMessage(const std::string& path);

}  // namespace quelda
