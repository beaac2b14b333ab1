#include "runs/run_context.h"

#include <csignal>

#include "project/project.h"
#include "runs/spillway_phase.h"

namespace quelda {

std::filesystem::path RunContext::InstallDir() const { return project_.installDir; }

ProcessResult RunContext::Run(const std::string& program, const std::vector<std::string>& args,
                              const std::string& workingDir) {
  ProcessResult r = RunProgram((InstallDir() / program).string(), args, workingDir, [this] { return Poll(); });
  // A Ctrl-C in a terminal reaches the whole process group: the program may
  // end of it before the poll has heard of the cancel. Ended by a signal
  // while the run is being cancelled, it was cancelled, not broken.
  if (r.end == ProcessResult::End::Signalled && (IsInterrupt(r) || !Poll())) r.end = ProcessResult::End::Cancelled;
  return r;
}

bool IsInterrupt(const ProcessResult& result) {
  return result.end == ProcessResult::End::Signalled &&
         (result.code == SIGINT || result.code == SIGTERM || result.code == SIGHUP);
}

std::string EndedBySignalText(const std::string& program, const std::string& input, int signal) {
  return program + " was ended by " + SignalName(signal) + " while it ran on " + input + ".";
}

namespace {

class StartedChild : public StartedProgram {
 public:
  explicit StartedChild(ChildProcess child) : child_(std::move(child)) {}
  std::optional<ProcessResult> End() override {
    auto end = child_.End();
    // Whenever the run hears of it, an interrupt is a cancel (as in Run).
    if (end && IsInterrupt(*end)) end->end = ProcessResult::End::Cancelled;
    return end;
  }
  void Stop(bool force) override { force ? child_.Kill() : child_.Terminate(); }
  int EndDescriptor() const override { return child_.EndDescriptor(); }

 private:
  ChildProcess child_;
};

}  // namespace

std::unique_ptr<StartedProgram> RunContext::Start(const std::string& program, const std::vector<std::string>& args,
                                                  const std::string& workingDir) {
  return std::make_unique<StartedChild>(ChildProcess::Start((InstallDir() / program).string(), args, workingDir));
}

void RunContext::RoutedOutflowMissing(const std::string&, const std::string&) {
  Message(RunIcon::Exclamation, spillway_messages::kErrorTitle, spillway_messages::kHydrographError);
}

int RunContext::Jobs() const { return ConcurrentJobs(); }

}  // namespace quelda
