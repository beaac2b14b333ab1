#include "state.h"

#include <cerrno>
#include <cstring>

namespace spill {

SpillBoundsError::SpillBoundsError(const std::string& table, long index, long lo, long hi)
    : std::runtime_error("index " + std::to_string(index) + " outside " + table + "(" +
                         std::to_string(lo) + ":" + std::to_string(hi) + ")") {}

// A destructor must not throw: a failed close here has nobody to tell.
TextFile::~TextFile() {
    try {
        close();
    } catch (const SpillIoError&) {
    }
}

void TextFile::open(const std::string& path) {
    close();
    f_ = std::fopen(path.c_str(), "wb");
    if (!f_) throw SpillIoError("cannot open " + path + ": " + std::strerror(errno));
    path_ = path;
}

void TextFile::close() {
    if (f_) {
        const bool bad = std::fclose(f_) != 0;
        f_ = nullptr;
        if (bad) throw SpillIoError("cannot write " + path_);
    }
}

void TextFile::line(std::string_view s) {
    if (!f_) return;
    if ((!s.empty() && std::fwrite(s.data(), 1, s.size(), f_) != s.size()) ||
        std::fwrite("\r\n", 1, 2, f_) != 2)
        throw SpillIoError("cannot write " + path_);
}

}  // namespace spill
