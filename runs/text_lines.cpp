#include "runs/text_lines.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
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

bool WriteTextLines(const std::string& path, const std::vector<std::string>& lines, std::string* why) {
  const auto fail = [why](int code) {
    if (why) *why = std::strerror(code ? code : EIO);
    return false;
  };
  errno = 0;
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out) return fail(errno);
  for (const auto& l : lines) out << l << "\r\n";
  // The close writes what is left: its failure (a full disk) is a failure.
  out.close();
  if (out) return true;
  const int code = errno;
  std::remove(path.c_str());
  return fail(code);
}

std::string PaddedColumns(const std::string& line, std::size_t first, std::size_t last) {
  std::string out;
  for (std::size_t c = first; c <= last; ++c) out += c <= line.size() ? line[c - 1] : ' ';
  return out;
}

}  // namespace quelda
