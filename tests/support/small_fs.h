// A small real file system for tests of what a full disk does: a tmpfs of a
// chosen size mounted on a folder of the test's own, unmounted when the test
// ends. Mounting needs the privilege the suite has when run as root (as CI
// runs it); elsewhere the test is skipped with the reason.
#pragma once

#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/statvfs.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <system_error>

namespace quelda::testsupport {

class SmallFileSystem {
public:
    // `kib` KiB mounted on `folder` (made when missing).
    SmallFileSystem(const std::filesystem::path& folder, unsigned kib) : folder_(folder) {
        std::filesystem::create_directories(folder_);
        const std::string options = "size=" + std::to_string(kib) + "k";
        if (::mount("tmpfs", folder_.c_str(), "tmpfs", 0, options.c_str()) == 0) mounted_ = true;
        else why_ = std::strerror(errno);
    }
    ~SmallFileSystem() {
        if (mounted_) ::umount2(folder_.c_str(), MNT_DETACH);
    }
    SmallFileSystem(const SmallFileSystem&) = delete;
    SmallFileSystem& operator=(const SmallFileSystem&) = delete;

    bool mounted() const { return mounted_; }
    // Why it could not be mounted.
    const std::string& why() const { return why_; }
    const std::filesystem::path& path() const { return folder_; }

    // Fills the file system with a filler file until at most `leaveBytes`
    // bytes are free.
    void fill(std::size_t leaveBytes = 0) const {
        std::ofstream out(folder_ / ".filler", std::ios::binary | std::ios::app);
        const std::string block(1024, 'x');
        while (free() > leaveBytes + block.size() && out.write(block.data(), block.size())) out.flush();
        const std::size_t rest = free() > leaveBytes ? free() - leaveBytes : 0;
        if (rest > 0) out.write(block.data(), static_cast<std::streamsize>(std::min(rest, block.size())));
        out.flush();
    }
    // Frees what `fill` took.
    void unfill() const {
        std::error_code ec;
        std::filesystem::remove(folder_ / ".filler", ec);
    }
    std::size_t free() const {
        struct statvfs s{};
        if (::statvfs(folder_.c_str(), &s) != 0) return 0;
        return static_cast<std::size_t>(s.f_bavail) * s.f_frsize;
    }

private:
    std::filesystem::path folder_;
    bool mounted_ = false;
    std::string why_;
};

// The names of the files in `folder` and the 4 KiB pages they take: what a
// command wrote into an empty folder, and the room it needs on a small file
// system.
inline std::size_t FilesAndPages(const std::filesystem::path& folder, std::set<std::string>& names) {
    std::size_t pages = 0;
    for (const auto& e : std::filesystem::directory_iterator(folder)) {
        names.insert(e.path().filename().string());
        pages += (std::filesystem::file_size(e.path()) + 4095) / 4096;
    }
    return pages;
}
// An earlier output that cannot be removed: a file of the test's own
// mounted over `path` (made when missing), so that removing it, or renaming
// another file over it, fails ("Device or resource busy") while it reads as
// before. Unmounted when the test ends; needs the privilege SmallFileSystem
// needs.
class PinnedFile {
public:
    PinnedFile(const std::filesystem::path& path, const std::string& text) : path_(path) {
        { std::ofstream(path_, std::ios::binary | std::ios::app); }
        source_ = path_.parent_path() / (".pinned-" + path_.filename().string());
        std::ofstream(source_, std::ios::binary) << text;
        if (::mount(source_.c_str(), path_.c_str(), nullptr, MS_BIND, nullptr) == 0) mounted_ = true;
        else why_ = std::strerror(errno);
    }
    ~PinnedFile() {
        if (mounted_) ::umount2(path_.c_str(), MNT_DETACH);
        std::error_code ec;
        std::filesystem::remove(source_, ec);
    }
    PinnedFile(const PinnedFile&) = delete;
    PinnedFile& operator=(const PinnedFile&) = delete;

    bool mounted() const { return mounted_; }
    const std::string& why() const { return why_; }

private:
    std::filesystem::path path_, source_;
    bool mounted_ = false;
    std::string why_;
};

// Skips the test where no small file system can be mounted here.
#define QUELDA_SMALL_FS_OR_SKIP(fs)                                                     \
    do {                                                                               \
        if (!(fs).mounted()) GTEST_SKIP() << "cannot mount a small file system: " << (fs).why(); \
    } while (0)

}  // namespace quelda::testsupport
