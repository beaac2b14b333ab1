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
        errno = 0;
        const bool bad = std::fclose(f_) != 0;
        const int code = errno ? errno : EIO;
        f_ = nullptr;
        if (bad) throw SpillIoError("cannot write " + path_ + ": " + std::strerror(code));
    }
}

void TextFile::line(std::string_view s) {
    if (!f_) return;
    if ((!s.empty() && std::fwrite(s.data(), 1, s.size(), f_) != s.size()) ||
        std::fwrite("\r\n", 1, 2, f_) != 2) {
        const int code = errno ? errno : EIO;
        // The file is not written to again: its close would fail the same
        // way and hide this reason.
        std::fclose(f_);
        f_ = nullptr;
        throw SpillIoError("cannot write " + path_ + ": " + std::strerror(code));
    }
}

}  // namespace spill
