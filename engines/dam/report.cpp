/*
 * Appends one line and its CR LF to the open report, drops the text while no report is open, and
 * throws when a write fails.
 */
#include "engines/dam/report.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <stdexcept>

namespace quelda::dam {

void putLine(DamState& s, std::string_view text) {
    if (!s.rpt) return;
    if (std::fwrite(text.data(), 1, text.size(), s.rpt) != text.size() ||
        std::fputs("\r\n", s.rpt) == EOF)
        throw std::runtime_error("QueldaSim: cannot write the report " + s.file_out + ": " + std::strerror(errno));
}

}  // namespace quelda::dam
