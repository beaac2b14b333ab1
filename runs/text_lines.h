// Whole text files as lines, for the spillway phase's file steps: read with
// CR LF, LF or CR line ends, written with CR LF after every line.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace quelda {

// The file's bytes; nullopt when it cannot be read.
std::optional<std::string> ReadWholeFile(const std::string& path);
// The file's lines; nullopt when it cannot be opened.
std::optional<std::vector<std::string>> ReadTextLines(const std::string& path);
// Writes every line followed by CR LF, replacing the file whole through the
// one writer; false when it cannot be written, `why` (when given) then
// holding the system's reason ("No space left on device"), and the earlier
// file kept as it was.
bool WriteTextLines(const std::string& path, const std::vector<std::string>& lines, std::string* why = nullptr);
// Columns first..last (1-based) of a line, blank-padded past its end.
std::string PaddedColumns(const std::string& line, std::size_t first, std::size_t last);

}  // namespace quelda
