// A checker whose findings file cannot be written: once on a full disk (a
// small real file system filled up, an earlier check's findings on it), once
// a file that cannot be replaced (a folder in its place). Either way the
// check ends with status 1, the file and the reason on the error stream, and
// no findings file left that could be read as this check's: not the earlier
// one, not one cut short.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/small_fs.h"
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
    struct Case {
        const char* what;
        bool full;
        const char* why;
    };
    // Where no small file system can be mounted, the full disk is skipped.
    const Case cases[] = {
        {"the file cannot be replaced", false, "Is a directory"},
        {"the disk is full", true, "No space left on device"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir tmp;
        const SmallFileSystem small(tmp.path / "small", 64);
        if (c.full) QUELDA_SMALL_FS_OR_SKIP(small);
        const std::filesystem::path folder = c.full ? small.path() : tmp.path / "plain";
        std::filesystem::create_directories(folder);
        writeFile(folder / input, inputText);
        const std::filesystem::path findings = folder / findingsName;
        if (c.full) {
            writeFile(findings, "an earlier check's findings\r\n");
            small.fill();
        } else {
            std::filesystem::create_directories(findings / "old");
        }
        std::ostringstream out, err;
        EXPECT_EQ(run({(folder / input).string()}, out, err), 1);
        EXPECT_EQ(out.str(), "");
        EXPECT_EQ(err.str(), program + ": cannot write the findings file " + findings.string() + ": " + c.why + "\n");
        // No findings file: the earlier one is removed, the folder is no file.
        EXPECT_FALSE(std::filesystem::is_regular_file(findings));
        // Nothing of the writer is left behind.
        std::vector<std::string> left;
        for (const auto& e : std::filesystem::directory_iterator(folder)) left.push_back(e.path().filename().string());
        std::sort(left.begin(), left.end());
        std::vector<std::string> expected =
            c.full ? std::vector<std::string>{".filler", input} : std::vector<std::string>{input, findingsName};
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(left, expected);
    }
}

}  // namespace quelda::testsupport
