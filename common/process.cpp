#include "common/process.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace quelda {

namespace {

// Starts the program; returns its pid, or -1 when it could not be started
// (the child reports a failed chdir or exec through a close-on-exec pipe, so
// a start failure is known before this returns).
pid_t StartChild(const std::string& program, const std::vector<std::string>& args,
                 const std::string& workingDir) {
  std::vector<std::string> argvStore;
  argvStore.push_back(program);
  argvStore.insert(argvStore.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (auto& a : argvStore) argv.push_back(a.data());
  argv.push_back(nullptr);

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
  if (n > 0) {
    // The child has already exited: collect it.
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return -1;
  }
  return pid;
}

// waitpid that retries on EINTR; returns its result.
pid_t WaitFor(pid_t pid, int* status, int flags) {
  pid_t w;
  do {
    w = waitpid(pid, status, flags);
  } while (w < 0 && errno == EINTR);
  return w;
}

}  // namespace

int ExecCmd(const std::string& program, const std::vector<std::string>& args,
            const std::string& workingDir) {
  const pid_t pid = StartChild(program, args, workingDir);
  if (pid < 0) return -1;
  int status = 0;
  if (WaitFor(pid, &status, 0) < 0) return -1;
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return -1;
}

ProcessResult RunProgram(const std::string& program, const std::vector<std::string>& args,
                         const std::string& workingDir, const ProcessPoll& poll,
                         const RunProgramOptions& options) {
  using Clock = std::chrono::steady_clock;
  ProcessResult result;
  const pid_t pid = StartChild(program, args, workingDir);
  if (pid < 0) return result;

  bool cancelled = false;
  Clock::time_point killAt{};
  bool killed = false;
  // Short sleeps, so that a child that ends between two polls is noticed
  // soon and a cancelled one is collected soon after it ends.
  const auto slice = std::min(options.pollInterval, std::chrono::milliseconds(10));
  auto nextPoll = Clock::now() + options.pollInterval;
  int status = 0;
  while (true) {
    const pid_t w = WaitFor(pid, &status, WNOHANG);
    if (w == pid) break;
    if (w < 0) {
      // Cannot happen for our own child; report it as ended by signal 0.
      result.end = ProcessResult::End::Signalled;
      result.code = 0;
      return result;
    }
    const auto now = Clock::now();
    if (!cancelled && now >= nextPoll) {
      nextPoll = now + options.pollInterval;
      if (poll && !poll()) {
        cancelled = true;
        kill(pid, SIGTERM);
        killAt = Clock::now() + options.killDelay;
      }
    }
    if (cancelled && !killed && Clock::now() >= killAt) {
      kill(pid, SIGKILL);
      killed = true;
    }
    std::this_thread::sleep_for(slice);
  }
  if (cancelled) {
    result.end = ProcessResult::End::Cancelled;
    result.code = WIFEXITED(status) ? WEXITSTATUS(status) : WIFSIGNALED(status) ? WTERMSIG(status) : 0;
  } else if (WIFEXITED(status)) {
    result.end = ProcessResult::End::Exited;
    result.code = WEXITSTATUS(status);
  } else {
    result.end = ProcessResult::End::Signalled;
    result.code = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
  }
  return result;
}

}  // namespace quelda
