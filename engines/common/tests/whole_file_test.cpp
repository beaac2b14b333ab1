#include "engines/common/whole_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "tests/support/small_fs.h"
#include "tests/support/test_files.h"

using namespace quelda::engine;
using namespace quelda::testsupport;
namespace fs = std::filesystem;

namespace {

const std::string kOld = "the old file\r\n";

// Nothing is left in the folder but what the test put there.
void ExpectNoTemporary(const fs::path& folder) {
    for (const auto& e : fs::directory_iterator(folder))
        EXPECT_EQ(e.path().filename().string().find(".part-"), std::string::npos) << e.path();
}

struct SeamGuard {
    ~SeamGuard() { FailWritesAfterForTesting(std::nullopt); }
};

}  // namespace

TEST(ReplaceFileWhole, ReplacesTheFileAndKeepsItsPermissions) {
    TempDir tmp;
    const fs::path f = tmp.write("DECK.QLC", kOld);
    ::chmod(f.c_str(), 0640);
    EXPECT_EQ(ReplaceFileWhole(f.string(), "new\r\n"), "");
    EXPECT_EQ(readFile(f), "new\r\n");
    struct stat st{};
    ASSERT_EQ(::stat(f.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    EXPECT_EQ(ReplaceFileWhole(tmp.file("NEW.QLC"), ""), "");
    EXPECT_TRUE(fs::is_regular_file(tmp.path / "NEW.QLC"));
    ExpectNoTemporary(tmp.path);
}

// A write that fails at any byte leaves the old file as it was, and no
// temporary behind.
TEST(ReplaceFileWhole, AWriteThatFailsAtAnyByteKeepsTheOldFile) {
    SeamGuard guard;
    const std::string text(10000, 'n');
    for (std::size_t at : {std::size_t{0}, std::size_t{1}, std::size_t{4096}, text.size() - 1}) {
        SCOPED_TRACE(at);
        TempDir tmp;
        const fs::path f = tmp.write("DECK.QLC", kOld);
        FailWritesAfterForTesting(at);
        EXPECT_EQ(ReplaceFileWhole(f.string(), text), "No space left on device");
        FailWritesAfterForTesting(std::nullopt);
        EXPECT_EQ(readFile(f), kOld);
        ExpectNoTemporary(tmp.path);
    }
    TempDir tmp;
    FailWritesAfterForTesting(text.size());
    EXPECT_EQ(ReplaceFileWhole(tmp.file("DECK.QLC"), text), "");
    EXPECT_EQ(readFile(tmp.path / "DECK.QLC"), text);
}

// On a real file system that is full, or that has room for part of the
// file only.
TEST(ReplaceFileWhole, AFullDiskKeepsTheOldFile) {
    TempDir tmp;
    SmallFileSystem small(tmp.path / "disk", 64);
    QUELDA_SMALL_FS_OR_SKIP(small);
    const fs::path f = small.path() / "DECK.QLC";
    writeFile(f, kOld);
    for (std::size_t left : {std::size_t{0}, std::size_t{4096}}) {
        SCOPED_TRACE(left);
        small.fill(left);
        EXPECT_EQ(ReplaceFileWhole(f.string(), std::string(20000, 'n')), "No space left on device");
        EXPECT_EQ(readFile(f), kOld);
        ExpectNoTemporary(small.path());
        small.unfill();
    }
}

struct Refusal {
    const char* what;
    void (*arrange)(const fs::path& file);
    const char* why;
};

TEST(ReplaceFileWhole, AFileThatCannotBeReplacedIsNamedBeforeAnythingIsWritten) {
    const Refusal cases[] = {
        {"a folder in its place", [](const fs::path& f) { fs::create_directories(f / "x"); }, "Is a directory"},
        {"a read-only file",
         [](const fs::path& f) {
             writeFile(f, kOld);
             ::chmod(f.c_str(), 0444);
         },
         nullptr},
    };
    for (const Refusal& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir tmp;
        const fs::path f = tmp.path / "DECK.QLC";
        c.arrange(f);
        const std::string before = fs::is_regular_file(f) ? readFile(f) : "";
        const std::string why = WhyNotReplaceable(f.string());
        if (c.why) {
            EXPECT_EQ(why, c.why);
        }
        // Root may write a file whose mode says read-only: the check follows
        // what the system allows this user, as the write would.
        if (c.why || ::geteuid() != 0) {
            EXPECT_FALSE(why.empty());
            EXPECT_EQ(ReplaceFileWhole(f.string(), "new"), why);
            const auto first = FirstNotReplaceable({tmp.file("OTHER"), f.string()});
            ASSERT_TRUE(first.has_value());
            EXPECT_EQ(first->path, f.string());
        }
        if (fs::is_regular_file(f)) {
            EXPECT_EQ(readFile(f), before);
        }
        ExpectNoTemporary(tmp.path);
    }
}

// A file that is a link to a file elsewhere: the link is replaced, the file
// it named is left alone.
TEST(ReplaceFileWhole, ALinkIsReplacedAndTheFileItNamedIsNotWritten) {
    TempDir tmp;
    fs::create_directories(tmp.path / "other");
    const fs::path target = tmp.write("other/JOB.AS1", kOld);
    const fs::path link = tmp.path / "JOB.AS1";
    fs::create_symlink(target, link);
    EXPECT_EQ(ReplaceFileWhole(link.string(), "new"), "");
    EXPECT_FALSE(fs::is_symlink(link));
    EXPECT_EQ(readFile(link), "new");
    EXPECT_EQ(readFile(target), kOld);
}
