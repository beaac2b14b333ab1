#include "viewer/viewer_save.h"

#include <QByteArray>
#include <vector>

#include "common/pdf_writer.h"
#include "common/text.h"
#include "project/save_file.h"

namespace quelda {

namespace {

// The lines `PopCrLfLine` takes off the text one by one, in one pass.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t pos = 0;
  while (pos < text.size()) {
    const std::size_t lf = text.find('\n', pos);
    if (lf == std::string::npos) {
      lines.push_back(text.substr(pos));
      break;
    }
    std::string line = text.substr(pos, lf - pos);
    if (!line.empty()) line.pop_back();  // the CR of the CR LF
    lines.push_back(std::move(line));
    pos = lf + 1;
  }
  return lines;
}

}  // namespace

SaveResult SaveViewerText(const std::string& path, const std::string& text, int pdfFontSize) {
  const std::string kind = ToUpperAscii(path.size() < 3 ? path : path.substr(path.size() - 3));
  std::string bytes;
  if (kind == "TXT") {
    for (const std::string& line : Lines(text)) bytes += line + "\r\n";
  } else if (kind == "PDF") {
    PdfTextWriter writer;
    writer.RecordsPerPage = 60;
    writer.Width = 80;
    writer.FontSize = static_cast<int16_t>(pdfFontSize);
    writer.Font = "Courier";
    // The text's bytes are the characters of the PDF's WinAnsi font as they
    // stand: no conversion.
    bytes = writer.Build(Lines(text));
  } else {
    return SaveResult::BadName;
  }
  const QByteArray data(bytes.data(), static_cast<qsizetype>(bytes.size()));
  return SaveWholeFile(path, data) ? SaveResult::Saved : SaveResult::Failed;
}

std::string SaveFailedMessage(const std::string& path) { return "Unable to save " + path + "."; }

std::string SaveBadNameMessage(const std::string& path) {
  return "Unable to save " + path + ": the name must end in txt or pdf.";
}

}  // namespace quelda
