#include "engines/dam/report.h"

#include <cstdio>
#include <cstring>
#include <stdexcept>

namespace quelda::dam {

void putLine(DamState& s, std::string_view text) {
    if (!s.rpt) return;
    if (std::fwrite(text.data(), 1, text.size(), s.rpt) != text.size() ||
        std::fputs("\r\n", s.rpt) == EOF)
        throw std::runtime_error(std::string("report write failed: ") + std::strerror(errno));
}

}  // namespace quelda::dam
