#include "engines/common/own_outputs.h"

#include <filesystem>
#include <system_error>

namespace quelda::engine {

bool SameFile(const std::string& a, const std::string& b) {
    if (a == b) return true;
    std::error_code ec;
    return std::filesystem::exists(a, ec) && std::filesystem::exists(b, ec) &&
           std::filesystem::equivalent(a, b, ec);
}

std::optional<std::string> OutputNamingInput(const std::string& input,
                                             const std::vector<std::string>& outputs) {
    for (const std::string& out : outputs)
        if (!out.empty() && SameFile(input, out)) return out;
    return std::nullopt;
}

}  // namespace quelda::engine
