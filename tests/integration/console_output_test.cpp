// Every console program of the build, the engines, the checkers, the
// stand-ins and the tools, ends with a failure when what it wrote on its
// standard output could not be written: a script that reads it must never
// take lost output for a success.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/test_files.h"

namespace fs = std::filesystem;

namespace {

// The console programs: every program in the build's bin/ and tools/
// folders but the interactive program.
std::vector<fs::path> ConsolePrograms() {
  std::vector<fs::path> programs;
  for (const fs::path& folder : {fs::path(QUELDA_BIN_DIR), fs::path(QUELDA_BIN_DIR) / ".." / "tools"})
    for (const auto& e : fs::directory_iterator(folder)) {
      struct stat st {};
      if (::stat(e.path().c_str(), &st) != 0 || !S_ISREG(st.st_mode) || !(st.st_mode & S_IXUSR)) continue;
      if (e.path().filename() == "QueldaC") continue;
      programs.push_back(e.path());
    }
  return programs;
}

struct Ended {
  int status = -1;
  std::string err;
};

// `program` --help with its standard output on `out` (a device), its
// standard error kept.
Ended RunWithOutputOn(const fs::path& program, const char* out, const fs::path& errFile) {
  const pid_t pid = ::fork();
  if (pid == 0) {
    const int o = ::open(out, O_WRONLY);
    const int e = ::open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (o < 0 || e < 0 || ::dup2(o, STDOUT_FILENO) < 0 || ::dup2(e, STDERR_FILENO) < 0) ::_exit(127);
    ::execl(program.c_str(), program.c_str(), "--help", static_cast<char*>(nullptr));
    ::_exit(127);
  }
  Ended r;
  int wstatus = 0;
  if (pid > 0 && ::waitpid(pid, &wstatus, 0) == pid && WIFEXITED(wstatus)) r.status = WEXITSTATUS(wstatus);
  r.err = quelda::testsupport::readFile(errFile);
  return r;
}

}  // namespace

TEST(ConsolePrograms, EndWithAFailureWhenTheirStandardOutputCannotBeWritten) {
  quelda::testsupport::TempDir dir;
  const std::vector<fs::path> programs = ConsolePrograms();
  ASSERT_FALSE(programs.empty());
  for (const fs::path& program : programs) {
    const std::string name = program.filename().string();
    SCOPED_TRACE(name);
    // Written, the usage line is a success.
    const Ended fine = RunWithOutputOn(program, "/dev/null", dir.path / "err");
    EXPECT_EQ(fine.status, 0) << fine.err;
    EXPECT_EQ(fine.err, "");
    // Lost on a full device, a failure said on the standard error.
    const Ended full = RunWithOutputOn(program, "/dev/full", dir.path / "err");
    EXPECT_EQ(full.status, 1);
    EXPECT_EQ(full.err, name + ": cannot write the standard output: No space left on device\n");
  }
}
