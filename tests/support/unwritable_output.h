// A checker whose findings file cannot be written: once a write that fails
// (the file a link to a device that takes no byte), once a file that cannot
// be opened (a folder in its place). Either way the check ends with status
// 1, the file and the reason on the error stream, and no findings file left
// that could be read as this check's.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/test_files.h"

namespace quelda::testsupport {

using CheckerMain =
    std::function<int(const std::vector<std::string>& args, std::ostream& out, std::ostream& err)>;

// `input` (file name) holding `inputText` is checked by `run`, whose
// findings file is `findings` (file name); `program` is the name the
// checker gives itself on the error stream.
inline void ExpectUnwritableFindingsFail(const std::string& program, const CheckerMain& run,
                                         const std::string& input, const std::string& inputText,
                                         const std::string& findingsName) {
    if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full to fail a write";
    struct Case {
        const char* what;
        bool full;
        const char* why;
    };
    const Case cases[] = {
        {"the write fails", true, "No space left on device"},
        {"the file cannot be opened", false, "Is a directory"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir tmp;
        writeFile(tmp.path / input, inputText);
        const std::filesystem::path findings = tmp.path / findingsName;
        if (c.full) std::filesystem::create_symlink("/dev/full", findings);
        else std::filesystem::create_directories(findings / "old");
        std::ostringstream out, err;
        EXPECT_EQ(run({(tmp.path / input).string()}, out, err), 1);
        EXPECT_EQ(out.str(), "");
        EXPECT_EQ(err.str(), program + ": cannot write the findings file " + findings.string() + ": " + c.why + "\n");
        // No findings file: the link is removed, the folder is no file.
        EXPECT_FALSE(std::filesystem::is_symlink(findings));
        EXPECT_FALSE(std::filesystem::is_regular_file(findings));
    }
}

}  // namespace quelda::testsupport
