/*
 * Compares paths, finds the deck and the output files that lie beside a base path, and replaces or
 * removes output files. OutputsAnyCase asks DeckBeside whether a name in another case belongs to
 * another deck, and WriteWholeFile falls back on RemoveEarlierOutput when the writing fails. The
 * file system calls take an error_code, so an unreadable folder ends a search instead of throwing.
 */
#include "engines/common/own_outputs.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <system_error>

#include "engines/common/whole_file.h"

namespace quelda::engine {

namespace fs = std::filesystem;

bool SameFile(const std::string& a, const std::string& b) {
    if (a == b) return true;
    // equivalent reports an error for a missing file, so both must exist first; two different
    // spellings of a file not yet there count as different files.
    std::error_code ec;
    return std::filesystem::exists(a, ec) && std::filesystem::exists(b, ec) &&
           std::filesystem::equivalent(a, b, ec);
}

std::optional<std::string> OutputNamingInput(const std::string& input,
                                             const std::vector<std::string>& outputs) {
    // Empty output names are passed over: SameFile finds equal texts equal, and would match an
    // empty input with an empty output.
    for (const std::string& out : outputs)
        if (!out.empty() && SameFile(input, out)) return out;
    return std::nullopt;
}

namespace {

// The same letters, whatever their case.
bool sameLetters(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t k = 0; k < a.size(); ++k)
        if (std::toupper(static_cast<unsigned char>(a[k])) != std::toupper(static_cast<unsigned char>(b[k])))
            return false;
    return true;
}

}  // namespace

std::optional<std::string> DeckBeside(const std::string& base) {
    const fs::path b(base);
    const std::string name = b.filename().string();
    if (name.empty()) return std::nullopt;
    const std::string deckName = name + ".QLC";
    std::error_code ec;
    const fs::path exact = b.parent_path() / deckName;
    // The exact name is tried first, which needs no listing of the folder and gives it precedence
    // over other spellings of the extension.
    if (fs::is_regular_file(exact, ec)) return exact.string();
    // The extension in another case ("deck.qlc"): the folder is looked through.
    const fs::path folder = b.parent_path().empty() ? fs::path(".") : b.parent_path();
    // An iterator given an error_code turns into the end iterator when it fails, and ec stops the
    // loop as well.
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string entry = it->path().filename().string();
        // The stem must match letter for letter and only the extension may differ in case: for
        // base "DAM", "DAM.qlc" is taken and "dam.QLC" is not.
        if (entry.size() == deckName.size() && entry.compare(0, name.size() + 1, name + ".") == 0 &&
            sameLetters(entry.substr(name.size()), ".QLC") && it->is_regular_file(ec))
            return (b.parent_path() / entry).string();
    }
    return std::nullopt;
}

std::string RemoveEarlierOutput(const std::string& path) {
    std::error_code ec;
    // symlink_status looks at a link itself, so a link whose target is gone is still found and
    // removed, and a link to a folder is not taken for the folder.
    const fs::file_status st = fs::symlink_status(path, ec);
    if (ec || !fs::exists(st) || fs::is_directory(st)) return {};
    // remove gives false without an error when the file has vanished since the check; that counts
    // as success.
    if (fs::remove(path, ec) || !ec) return {};
    return ec.message();
}

std::vector<std::string> OutputsAnyCase(const std::string& base, std::string_view extension) {
    const fs::path b(base);
    const std::string stem = b.filename().string();
    std::vector<std::string> found;
    if (stem.empty()) return found;
    const std::string wanted = stem + "." + std::string(extension);
    const fs::path folder = b.parent_path().empty() ? fs::path(".") : b.parent_path();
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string entry = it->path().filename().string();
        if (!sameLetters(entry, wanted)) continue;
        // The kind test has its own error code: a failure stored in ec would end the loop and
        // leave the remaining entries unseen.
        std::error_code kindEc;
        if (it->is_directory(kindEc)) continue;
        // sameLetters has shown that entry and wanted have equal length, so the first stem.size()
        // characters are the entry's own stem.
        const std::string entryStem = entry.substr(0, stem.size());
        if (entryStem != stem && DeckBeside((b.parent_path() / entryStem).string())) continue;
        found.push_back((b.parent_path() / entry).string());
    }
    // The exact name is there even where the folder cannot be listed.
    const std::string exact = (b.parent_path() / wanted).string();
    const fs::file_status st = fs::symlink_status(exact, ec);
    // The listing may have found this name already; it must not stand in the result twice.
    if (fs::exists(st) && !fs::is_directory(st) && std::find(found.begin(), found.end(), exact) == found.end())
        found.push_back(exact);
    // Directory iteration has no set order, so sorting makes the result the same on each call.
    std::sort(found.begin(), found.end());
    return found;
}

std::string WriteWholeFile(const std::string& path, const std::string& text) {
    std::string why = ReplaceFileWhole(path, text);
    if (why.empty()) return why;
    // The writer kept the earlier file; it is an earlier run's, and would be
    // read as this one's.
    const std::string left = RemoveEarlierOutput(path);
    if (!left.empty()) why += "; the earlier file there could not be removed either (" + left + ")";
    return why;
}

}  // namespace quelda::engine
