/*
 * Hands the bytes to ReplaceFileWhole and turns its reason text into a bool, an empty reason
 * meaning the file was replaced.
 */
#include "project/save_file.h"

#include <string_view>

#include "engines/common/whole_file.h"

namespace quelda {

bool SaveWholeFile(const std::string& path, const QByteArray& bytes, std::string* why) {
    const std::string failed =
        engine::ReplaceFileWhole(path, std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
    if (failed.empty()) return true;
    if (why) *why = failed;
    return false;
}

}  // namespace quelda
