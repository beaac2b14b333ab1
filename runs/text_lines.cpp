/*
 * Files pass through memory whole: reading takes all bytes before any splitting, and writing
 * builds the full text before one save call.
 */
#include "runs/text_lines.h"

#include <fstream>
#include <sstream>

#include "common/text.h"
#include "project/fields.h"
#include "project/save_file.h"

namespace quelda {

std::optional<std::string> ReadWholeFile(const std::string& path) {
  std::ifstream in(OpenablePath(path), std::ios::binary);
  if (!in) return std::nullopt;
  std::stringstream text;
  text << in.rdbuf();
  // An empty file sets the fail bit on `text`, not on `in`, so it gives an empty string, not
  // nullopt.
  if (in.bad()) return std::nullopt;
  return text.str();
}

std::optional<std::vector<std::string>> ReadTextLines(const std::string& path) {
  std::ifstream in(OpenablePath(path), std::ios::binary);
  if (!in) return std::nullopt;
  std::stringstream text;
  text << in.rdbuf();
  return SplitLines(text.str());
}

bool WriteTextLines(const std::string& path, const std::vector<std::string>& lines, std::string* why) {
  std::string text;
  for (const auto& l : lines) text += l + "\r\n";
  return SaveWholeFile(path, QByteArray::fromStdString(text), why);
}

std::string PaddedColumns(const std::string& line, std::size_t first, std::size_t last) {
  std::string out;
  // Columns 3 to 5 of "abcd" give "cd ".
  for (std::size_t c = first; c <= last; ++c) out += c <= line.size() ? line[c - 1] : ' ';
  return out;
}

}  // namespace quelda
