// Turns a plain text into a PDF file of monospaced lines on US Letter pages,
// a fixed number of lines to a page. Writes every object itself; needs no
// PDF library.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace quelda {

class PdfTextWriter {
 public:
  std::string SourceFile;
  std::string SourceString;  // lines end with CR LF
  std::string TargetFile;
  std::string Font;
  int16_t FontSize = 0;
  int16_t Width = 0;
  int16_t RecordsPerPage = 0;

  // Converts SourceString (emptied) and writes TargetFile. Throws
  // std::runtime_error when the target cannot be written.
  void CreatePDFFileFromText();
  // Converts the text file SourceFile. Returns false, writing nothing, when
  // it does not exist (the caller shows "<SourceFile> File does not exist").
  bool CreatePDFFile();

  // The bytes of the file the conversion of `lines` gives.
  std::string Build(const std::vector<std::string>& lines) const;

 private:
  void Write(const std::vector<std::string>& lines) const;
};

// Text as Windows-1252 bytes: UTF-8 sequences of characters that code page
// holds are mapped, anything else becomes "?". Pure ASCII stays unchanged.
std::string ToWindows1252(const std::string& utf8);

}  // namespace quelda
