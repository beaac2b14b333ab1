#include "common/process.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace quelda {

int ExecCmd(const std::string& program, const std::vector<std::string>& args,
            const std::string& workingDir) {
  std::vector<std::string> argvStore;
  argvStore.push_back(program);
  argvStore.insert(argvStore.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (auto& a : argvStore) argv.push_back(a.data());
  argv.push_back(nullptr);

  // The child reports a failed chdir or exec through this pipe; a pipe that
  // closes empty means the program is running.
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) return -1;

  pid_t pid = fork();
  if (pid < 0) {
    close(fds[0]);
    close(fds[1]);
    return -1;
  }
  if (pid == 0) {
    close(fds[0]);
    if (!workingDir.empty() && chdir(workingDir.c_str()) != 0) {
      int err = errno;
      (void)!write(fds[1], &err, sizeof err);
      _exit(127);
    }
    execv(program.c_str(), argv.data());
    int err = errno;
    (void)!write(fds[1], &err, sizeof err);
    _exit(127);
  }
  close(fds[1]);
  int childErr = 0;
  ssize_t n;
  do {
    n = read(fds[0], &childErr, sizeof childErr);
  } while (n < 0 && errno == EINTR);
  close(fds[0]);

  int status = 0;
  pid_t w;
  do {
    w = waitpid(pid, &status, 0);
  } while (w < 0 && errno == EINTR);
  if (n > 0) return -1;
  if (w < 0) return -1;
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return -1;
}

}  // namespace quelda
