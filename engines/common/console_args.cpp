#include "engines/common/console_args.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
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

}  // namespace quelda::engine
