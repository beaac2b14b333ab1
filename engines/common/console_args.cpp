#include "engines/common/console_args.h"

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

}  // namespace quelda::engine
