#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "common/process.h"
#include "tests/support/test_files.h"

#include <unistd.h>

using namespace quelda;
namespace fs = std::filesystem;

namespace {
using quelda::testsupport::readFile;

struct ProcessTest : ::testing::Test {
  fs::path dir;
  void SetUp() override {
    // Each test has its own folder: ctest runs them in parallel.
    dir = fs::temp_directory_path() /
          ("quelda process " + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) +
           " " + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }
};
}  // namespace

TEST_F(ProcessTest, ChildWritesInItsWorkingDirectoryAndItsExitCodeIsReturned) {
  int rc = ExecCmd("/bin/sh", {"-c", "echo done > out.txt; exit 3"}, dir.string());
  EXPECT_EQ(rc, 3);
  EXPECT_EQ(readFile(dir / "out.txt"), "done\n");
}

TEST_F(ProcessTest, NormalEndGivesZero) { EXPECT_EQ(ExecCmd("/bin/true", {}), 0); }

TEST_F(ProcessTest, MissingProgramGivesMinusOne) {
  EXPECT_EQ(ExecCmd("/no/such/program", {"x"}), -1);
  EXPECT_EQ(ExecCmd("/bin/true", {}, (dir / "missing").string()), -1);
}

TEST_F(ProcessTest, ArgumentWithBlanksQuotesAndSemicolonArrivesWhole) {
  const std::string arg = "a b\"c;d 'e' $(x) `y`";
  int rc = ExecCmd("/bin/sh", {"-c", "printf '%s|%s' \"$#\" \"$1\" > arg.txt", "sh", arg}, dir.string());
  EXPECT_EQ(rc, 0);
  EXPECT_EQ(readFile(dir / "arg.txt"), "1|" + arg);
}

TEST_F(ProcessTest, SignalEndIsReported) {
  EXPECT_EQ(ExecCmd("/bin/sh", {"-c", "kill -9 $$"}), 128 + 9);
}
