#include "engines/common/console_args.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <system_error>

namespace quelda::engine {

bool AsksForUsage(const std::vector<std::string>& args) {
    for (const std::string& a : args)
        if (a == "--help" || a == "-h") return true;
    return false;
}

bool IsOption(const std::string& arg) { return arg.size() > 1 && arg[0] == '-'; }

std::optional<std::string> FolderRefusal(const std::string& program, const std::string& path,
                                         const std::string& what) {
    std::error_code ec;
    if (path.empty() || !std::filesystem::is_directory(path, ec)) return std::nullopt;
    return program + ": " + path + " is a folder, not " + what;
}

std::string ReadFailure(const std::string& path) {
    if (path.empty()) return std::strerror(ENOENT);
    errno = 0;
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return std::strerror(errno ? errno : EIO);
    std::fclose(f);
    return {};
}

int EndWithStandardOutput(const std::string& program, int status) {
    errno = 0;
    std::cout.flush();
    int code = std::cout.good() ? 0 : (errno ? errno : EIO);
    errno = 0;
    if (code == 0 && (std::fflush(stdout) != 0 || std::ferror(stdout))) code = errno ? errno : EIO;
    // What a file system takes only at the close (a file on a network disk)
    // is told by closing a second descriptor of it; the standard output
    // itself stays open for what runs after main.
    if (code == 0) {
        const int copy = ::dup(STDOUT_FILENO);
        errno = 0;
        if (copy >= 0 && ::close(copy) != 0) code = errno ? errno : EIO;
    }
    if (code == 0) return status;
    std::fprintf(stderr, "%s: cannot write the standard output: %s\n", program.c_str(), std::strerror(code));
    std::fflush(stderr);
    return status == 0 ? 1 : status;
}

}  // namespace quelda::engine
