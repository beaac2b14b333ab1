/*
 * Puts new contents in place of a file in two steps: Stage checks the path and writes a flushed
 * temporary in the same folder, and Commit renames it over the target. ReplaceFileWhole runs the
 * pair for one file, ReplaceFilesWhole stages its whole set before the first rename, and
 * CopyFileWhole reads its source into memory and then takes the one-file route. Reasons travel as
 * text, an empty string meaning success. The write limit set for tests is process-wide state that
 * writeAll consults.
 */
#include "engines/common/whole_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>

namespace quelda::engine {

namespace {

namespace fs = std::filesystem;

std::optional<std::size_t> g_failAfter;
std::size_t g_written = 0;

// Code 0 becomes EIO, so a failure that left no errno is not worded as a success.
std::string reason(int code) { return std::strerror(code ? code : EIO); }

std::string folderOf(const std::string& path) {
    const fs::path p(path);
    return p.has_parent_path() ? p.parent_path().string() : std::string(".");
}

// Writes all of `bytes` to `fd`; the errno of the failure, 0 when all went.
int writeAll(int fd, std::string_view bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        std::size_t chunk = bytes.size() - done;
        bool failHere = false;
        if (g_failAfter) {
            // The limit counts bytes over all files since it was set. With a limit of 100, a first
            // file of 60 bytes passes and a second of 60 gets 40 bytes down before ENOSPC. A file
            // that ends exactly on the limit succeeds, because the failure is returned only while
            // bytes remain.
            const std::size_t room = *g_failAfter > g_written ? *g_failAfter - g_written : 0;
            if (chunk >= room) {
                chunk = room;
                failHere = true;
            }
        }
        if (chunk > 0) {
            const ssize_t n = ::write(fd, bytes.data() + done, chunk);
            if (n < 0) {
                if (errno == EINTR) continue;
                return errno;
            }
            done += static_cast<std::size_t>(n);
            g_written += static_cast<std::size_t>(n);
            // After a short write the loop goes round again, with the room worked out afresh from
            // g_written.
            if (static_cast<std::size_t>(n) < chunk) continue;
        }
        if (failHere && done < bytes.size()) return ENOSPC;
    }
    return 0;
}

// A name for the temporary beside `path` that is not there yet.
std::string temporaryBeside(const std::string& path) {
    static std::atomic<unsigned> counter{0};
    const fs::path p(path);
    // The process id keeps programs apart and the counter keeps calls within one program apart.
    // The temporary shares the target's folder because a rename cannot cross file systems.
    const std::string stem = "." + p.filename().string() + ".part-" + std::to_string(::getpid()) + "-";
    return (p.has_parent_path() ? p.parent_path() / (stem + std::to_string(counter++))
                                : fs::path(stem + std::to_string(counter++)))
        .string();
}

}  // namespace

std::string WhyNotReplaceable(const std::string& path) {
    struct stat st{};
    if (::lstat(path.c_str(), &st) == 0) {
        if (S_ISDIR(st.st_mode)) return reason(EISDIR);
        // A link is replaced itself, not written through; a file that may
        // not be written is not replaced either, though its folder would
        // let a rename do it.
        if (!S_ISLNK(st.st_mode) && ::access(path.c_str(), W_OK) != 0) return reason(errno);
    } else if (errno != ENOENT) {
        return reason(errno);
    }
    const std::string folder = folderOf(path);
    // Creating the temporary and renaming it both change the folder, so the folder needs write and
    // search permission.
    if (::access(folder.c_str(), W_OK | X_OK) != 0) return reason(errno);
    return {};
}

std::optional<NotReplaceable> FirstNotReplaceable(const std::vector<std::string>& paths) {
    for (const std::string& p : paths) {
        std::string why = WhyNotReplaceable(p);
        if (!why.empty()) return NotReplaceable{p, std::move(why)};
    }
    return std::nullopt;
}

namespace {

// The new contents of `path` written whole to a temporary beside it, ready
// to be renamed over it; its name in *temp. Empty on success, else the
// reason, the temporary then removed.
std::string Stage(const std::string& path, std::string_view bytes, std::string* temp) {
    if (std::string why = WhyNotReplaceable(path); !why.empty()) return why;
    struct stat old{};
    const bool replacing = ::lstat(path.c_str(), &old) == 0 && S_ISREG(old.st_mode);

    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        *temp = temporaryBeside(path);
        // O_EXCL refuses a name that already exists, so no other file is overwritten; only that
        // refusal leads to another name.
        fd = ::open(temp->c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST) return reason(errno);
    }
    if (fd < 0) return reason(EEXIST);

    int code = writeAll(fd, bytes);
    // The mode given to open is cut by the umask, while fchmod sets the old bits exactly, such as
    // 0640.
    if (code == 0 && replacing && ::fchmod(fd, old.st_mode & 07777) != 0) code = errno;
    // The data must be on the disk before the rename, or a crash could leave the new name on
    // incomplete contents.
    if (code == 0 && ::fsync(fd) != 0) code = errno;
    // The descriptor is closed on every path here, and an earlier error takes precedence over one
    // from close.
    if (::close(fd) != 0 && code == 0) code = errno;
    if (code != 0) {
        ::unlink(temp->c_str());
        return reason(code);
    }
    return {};
}

// Renames the staged temporary over `path`; the reason when it cannot.
std::string Commit(const std::string& temp, const std::string& path) {
    if (::rename(temp.c_str(), path.c_str()) != 0) {
        // Saved first, since unlink may overwrite errno.
        const int code = errno;
        ::unlink(temp.c_str());
        return reason(code);
    }
    // The rename itself reaches the disk with the folder.
    const int dir = ::open(folderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return {};
}

}  // namespace

std::string ReplaceFileWhole(const std::string& path, std::string_view bytes) {
    std::string temp;
    if (std::string why = Stage(path, bytes, &temp); !why.empty()) return why;
    return Commit(temp, path);
}

std::optional<NotReplaceable> ReplaceFilesWhole(const std::vector<WholeFile>& files) {
    std::vector<std::string> paths;
    for (const WholeFile& f : files) paths.push_back(f.path);
    if (auto cannot = FirstNotReplaceable(paths)) return cannot;
    std::vector<std::string> temps;
    for (const WholeFile& f : files) {
        std::string temp;
        if (std::string why = Stage(f.path, f.bytes, &temp); !why.empty()) {
            for (const std::string& t : temps) ::unlink(t.c_str());
            return NotReplaceable{f.path, std::move(why)};
        }
        temps.push_back(std::move(temp));
    }
    for (std::size_t i = 0; i < files.size(); ++i)
        if (std::string why = Commit(temps[i], files[i].path); !why.empty()) {
            // Commit has already removed temporary i, and those before it now carry their final
            // names, so only the later ones are left to delete.
            for (std::size_t j = i + 1; j < files.size(); ++j) ::unlink(temps[j].c_str());
            return NotReplaceable{files[i].path, std::move(why)};
        }
    return std::nullopt;
}

std::string CopyFileWhole(const std::string& from, const std::string& to) {
    const int fd = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return "cannot read " + from + ": " + reason(errno);
    std::string bytes;
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            const int code = errno;
            ::close(fd);
            return "cannot read " + from + ": " + reason(code);
        }
        if (n == 0) break;
        bytes.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    // The target is first touched here, after the source was read to its end, so a failed read
    // leaves it as it was.
    return ReplaceFileWhole(to, bytes);
}

void FailWritesAfterForTesting(std::optional<std::size_t> bytes) {
    g_failAfter = bytes;
    g_written = 0;
}

}  // namespace quelda::engine
