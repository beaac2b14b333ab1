#include "runs/text_lines.h"

#include <fstream>
#include <sstream>

#include "common/text.h"
#include "project/fields.h"

namespace quelda {

std::optional<std::vector<std::string>> ReadTextLines(const std::string& path) {
  std::ifstream in(OpenablePath(path), std::ios::binary);
  if (!in) return std::nullopt;
  std::stringstream text;
  text << in.rdbuf();
  return SplitLines(text.str());
}

bool WriteTextLines(const std::string& path, const std::vector<std::string>& lines) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out) return false;
  for (const auto& l : lines) out << l << "\r\n";
  out.close();
  return static_cast<bool>(out);
}

std::string PaddedColumns(const std::string& line, std::size_t first, std::size_t last) {
  std::string out;
  for (std::size_t c = first; c <= last; ++c) out += c <= line.size() ? line[c - 1] : ' ';
  return out;
}

}  // namespace quelda
