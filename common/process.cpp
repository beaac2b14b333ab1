#include "common/process.h"

#include <poll.h>
#include <sched.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>

extern char** environ;

namespace quelda {

namespace {

// Starts the program; returns its pid, or -1 when it could not be started.
// posix_spawn shares the caller's memory until the exec (no copy of a large
// caller's page tables for every engine run) and reports a failed chdir or
// exec before it returns, having collected that child.
pid_t StartChild(const std::string& program, const std::vector<std::string>& args,
                 const std::string& workingDir) {
  std::vector<std::string> argvStore;
  argvStore.push_back(program);
  argvStore.insert(argvStore.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (auto& a : argvStore) argv.push_back(a.data());
  argv.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  if (posix_spawn_file_actions_init(&actions) != 0) return -1;
  pid_t pid = -1;
  int error = 0;
  if (!workingDir.empty()) error = posix_spawn_file_actions_addchdir_np(&actions, workingDir.c_str());
  if (error == 0) error = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  return error == 0 ? pid : -1;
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

ChildProcess ChildProcess::Start(const std::string& program, const std::vector<std::string>& args,
                                 const std::string& workingDir) {
  ChildProcess child;
  child.pid_ = StartChild(program, args, workingDir);
  if (child.pid_ < 0) {
    child.end_ = ProcessResult{};
    return child;
  }
  // Close-on-exec by default, so later children do not hold it.
  child.pidfd_ = static_cast<int>(syscall(SYS_pidfd_open, child.pid_, 0));
  return child;
}

ChildProcess::ChildProcess(ChildProcess&& other) noexcept
    : pid_(std::exchange(other.pid_, -1)), pidfd_(std::exchange(other.pidfd_, -1)), end_(other.end_) {}

ChildProcess& ChildProcess::operator=(ChildProcess&& other) noexcept {
  if (this != &other) {
    Release();
    pid_ = std::exchange(other.pid_, -1);
    pidfd_ = std::exchange(other.pidfd_, -1);
    end_ = other.end_;
  }
  return *this;
}

ChildProcess::~ChildProcess() { Release(); }

void ChildProcess::Release() {
  if (pid_ > 0) {
    kill(pid_, SIGKILL);
    int status = 0;
    WaitFor(pid_, &status, 0);
    pid_ = -1;
  }
  if (pidfd_ >= 0) close(pidfd_);
  pidfd_ = -1;
}

std::optional<ProcessResult> ChildProcess::End() {
  if (end_ || pid_ <= 0) return end_;
  int status = 0;
  const pid_t w = WaitFor(pid_, &status, WNOHANG);
  if (w == 0) return std::nullopt;
  ProcessResult result;
  if (w < 0) {
    // Cannot happen for our own child; report it as ended by signal 0.
    result.end = ProcessResult::End::Signalled;
  } else if (WIFEXITED(status)) {
    result.end = ProcessResult::End::Exited;
    result.code = WEXITSTATUS(status);
  } else {
    result.end = ProcessResult::End::Signalled;
    result.code = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
  }
  pid_ = -1;
  Release();
  end_ = result;
  return end_;
}

void ChildProcess::Terminate() {
  if (pid_ > 0) kill(pid_, SIGTERM);
}

void ChildProcess::Kill() {
  if (pid_ > 0) kill(pid_, SIGKILL);
}

void WaitForChildren(const std::vector<int>& descriptors, std::chrono::milliseconds timeout) {
  std::vector<pollfd> fds;
  for (int fd : descriptors)
    if (fd >= 0) fds.push_back({fd, POLLIN, 0});
  const auto ms = static_cast<int>(std::max<std::chrono::milliseconds::rep>(0, timeout.count()));
  if (fds.empty()) {
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
    return;
  }
  // An interrupted wait simply returns early: the caller looks again.
  poll(fds.data(), fds.size(), ms);
}

namespace {

volatile std::sig_atomic_t gTerminationSignal = 0;

extern "C" void NoteTerminationSignal(int signal) { gTerminationSignal = signal; }

}  // namespace

void CatchTerminationSignals() {
  struct sigaction action {};
  action.sa_handler = NoteTerminationSignal;
  sigemptyset(&action.sa_mask);
  // No SA_RESTART: a wait in progress returns early, and the caller polls.
  action.sa_flags = 0;
  for (int signal : {SIGINT, SIGTERM, SIGHUP})
    if (!SignalIgnored(signal)) sigaction(signal, &action, nullptr);
}

bool SignalIgnored(int signal) {
  struct sigaction current {};
  return sigaction(signal, nullptr, &current) == 0 && !(current.sa_flags & SA_SIGINFO) &&
         current.sa_handler == SIG_IGN;
}

std::string SignalName(int signal) {
  if (const char* abbrev = sigabbrev_np(signal)) return std::string("SIG") + abbrev;
  return "signal " + std::to_string(signal);
}

int TerminationSignal() { return gTerminationSignal; }

void EndWithSignal(int signal) {
  std::signal(signal, SIG_DFL);
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, signal);
  sigprocmask(SIG_UNBLOCK, &set, nullptr);
  std::raise(signal);
  // A signal whose default is not to end the program: end as a shell reports it.
  std::_Exit(128 + signal);
}

namespace {

// The number QUELDA_JOBS holds, when it is a whole number from 1 to
// kMaxConcurrentJobs; nothing for an unset or empty variable or any other
// value.
std::optional<int> JobsOfVariable(const char* jobsVariable) {
  if (!jobsVariable) return std::nullopt;
  const std::string text = jobsVariable;
  if (text.empty() || text.size() > 6 || text.find_first_not_of("0123456789") != std::string::npos)
    return std::nullopt;
  const int jobs = std::stoi(text);
  if (jobs < 1) return std::nullopt;
  return jobs;
}

}  // namespace

int ConcurrentJobs(const char* jobsVariable, int cores) {
  return JobsOfVariable(jobsVariable).value_or(std::max(1, cores));
}

std::string IgnoredJobsNote(const char* jobsVariable, int cores) {
  if (!jobsVariable || !*jobsVariable || JobsOfVariable(jobsVariable)) return {};
  return "QUELDA_JOBS=\"" + std::string(jobsVariable) + "\" is ignored (not a whole number from 1 to " +
         std::to_string(kMaxConcurrentJobs) + "): " + std::to_string(ConcurrentJobs(jobsVariable, cores)) +
         " spillway runs at once, one per core this process may use";
}

int ConcurrentJobs() {
  cpu_set_t set;
  CPU_ZERO(&set);
  int cores = 0;
  if (sched_getaffinity(0, sizeof set, &set) == 0) cores = CPU_COUNT(&set);
  if (cores <= 0) cores = static_cast<int>(std::thread::hardware_concurrency());
  const char* variable = std::getenv("QUELDA_JOBS");
  // Said once a program, however many runs ask.
  static std::once_flag said;
  std::call_once(said, [&] {
    if (const std::string note = IgnoredJobsNote(variable, cores); !note.empty())
      std::fprintf(stderr, "%s\n", note.c_str());
  });
  return ConcurrentJobs(variable, cores);
}

ProcessResult RunProgram(const std::string& program, const std::vector<std::string>& args,
                         const std::string& workingDir, const ProcessPoll& poll,
                         const RunProgramOptions& options) {
  using Clock = std::chrono::steady_clock;
  using std::chrono::milliseconds;
  ChildProcess child = ChildProcess::Start(program, args, workingDir);
  bool cancelled = false;
  bool killed = false;
  Clock::time_point killAt{};
  auto nextPoll = Clock::now() + options.pollInterval;
  while (true) {
    if (auto end = child.End()) {
      if (cancelled) end->end = ProcessResult::End::Cancelled;
      return *end;
    }
    const auto now = Clock::now();
    if (!cancelled && now >= nextPoll) {
      nextPoll = now + options.pollInterval;
      if (poll && !poll()) {
        cancelled = true;
        child.Terminate();
        killAt = Clock::now() + options.killDelay;
      }
    }
    if (cancelled && !killed && Clock::now() >= killAt) {
      child.Kill();
      killed = true;
    }
    // Until the next poll or the kill; without an end descriptor in short
    // slices, so that a child that ends between two polls is noticed soon.
    const auto next = cancelled ? (killed ? Clock::now() + options.pollInterval : killAt) : nextPoll;
    auto wait = std::chrono::duration_cast<milliseconds>(next - Clock::now()) + milliseconds(1);
    if (child.EndDescriptor() < 0) wait = std::min(wait, milliseconds(10));
    WaitForChildren({child.EndDescriptor()}, wait);
  }
}

}  // namespace quelda
