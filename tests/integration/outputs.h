// What the cross-program tests read of the programs' outputs: text files as
// lines, fixed columns, error lines of the engines' reports and the counts of
// a checker's findings file.
//
// Lines are handled without their line ends; files are written with CR LF.
#pragma once

#include <array>
#include <filesystem>
#include <string>
#include <vector>

namespace quelda::integration {

std::vector<std::string> ReadLines(const std::filesystem::path& path);
// Writes every line followed by CR LF; false when the file cannot be written.
bool WriteLines(const std::filesystem::path& path, const std::vector<std::string>& lines);

// Columns first..last (1-based) of a line, blank-padded when the line is
// shorter; and the record word (columns 1-10 trimmed).
std::string Columns(const std::string& line, std::size_t first, std::size_t last);
std::string RecordWord(const std::string& line);

// A line of an engine's or checker's output that reports an error.
// Dam report: a line whose text, leading blanks aside, starts with five
// asterisks followed by anything but a sixth (the summary section rules are
// rows of ten asterisks), the stop line "Fatal Error ..." of a run without
// outflow, and the reason of a deck the engine could not read. Spillway report: " ***** Error(" lines and the
// engine's unnumbered error lines.
bool IsDamErrorLine(const std::string& line);
bool IsSpillwayErrorLine(const std::string& line);

// The error and warning counts of a findings file's header: columns 1-5 and
// 6-10 of its first line; {-1, -1} when the file is missing or malformed.
std::array<int, 2> FindingCounts(const std::filesystem::path& findings);

}  // namespace quelda::integration
