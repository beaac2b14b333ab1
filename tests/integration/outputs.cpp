/*
 * Turns program output files into lines and judges them by fixed columns and leading text.
 * FindingCounts chains the helpers: ReadLines loads the file, Columns cuts two five-character
 * fields from the first line and Number parses them. Both error-line checks go through
 * TrimmedLeft, so indentation does not matter.
 */
#include "tests/integration/outputs.h"

#include <fstream>
#include <optional>
#include <system_error>

#include "common/text.h"
#include "project/fields.h"

namespace fs = std::filesystem;

namespace quelda::integration {

namespace {

std::string TrimmedLeft(const std::string& s) {
  std::size_t i = 0;
  while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
  return s.substr(i);
}

bool StartsWith(const std::string& s, const std::string& prefix) { return s.rfind(prefix, 0) == 0; }

// The number a field holds (blanks around it allowed); nullopt otherwise.
std::optional<double> Number(const std::string& field) { return ParseDouble(TrimBlanks(field)); }

}  // namespace

std::vector<std::string> ReadLines(const fs::path& path) {
  // A file that cannot be opened yields no lines, just like an empty one.
  std::ifstream in(path, std::ios::binary);
  std::vector<std::string> lines;
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

bool WriteLines(const fs::path& path, const std::vector<std::string>& lines) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  for (const auto& l : lines) out << l << "\r\n";
  // Closing flushes the buffer, so a write that fails only then still makes the result false.
  out.close();
  return static_cast<bool>(out);
}

std::string Columns(const std::string& line, std::size_t first, std::size_t last) {
  std::string out;
  // first must be at least 1, since c - 1 is the index; columns 4 to 6 of "ABCD" give "D" and two
  // blanks.
  for (std::size_t c = first; c <= last; ++c) out += c <= line.size() ? line[c - 1] : ' ';
  return out;
}

std::string RecordWord(const std::string& line) { return KeywordOf(line); }

bool IsDamErrorLine(const std::string& line) {
  const std::string t = TrimmedLeft(line);
  return (StartsWith(t, "*****") && (t.size() == 5 || t[5] != '*')) || StartsWith(t, "Fatal Error") ||
         StartsWith(t, "Reason--");
}

bool IsSpillwayErrorLine(const std::string& line) {
  const std::string t = TrimmedLeft(line);
  // The word after the asterisks must match too, because messages and warnings carry the same
  // asterisks.
  return StartsWith(t, "***** Error") || StartsWith(t, "Error ") || StartsWith(t, "The date given,");
}

std::array<int, 2> FindingCounts(const fs::path& findings) {
  const auto lines = ReadLines(findings);
  if (lines.empty()) return {-1, -1};
  auto errors = Number(Columns(lines[0], 1, 5));
  auto warnings = Number(Columns(lines[0], 6, 10));
  if (!errors || !warnings) return {-1, -1};
  return {static_cast<int>(*errors), static_cast<int>(*warnings)};
}

}  // namespace quelda::integration
