#include "runs/run_context.h"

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
  if (r.end == ProcessResult::End::Signalled && !Poll()) r.end = ProcessResult::End::Cancelled;
  return r;
}

namespace {

class StartedChild : public StartedProgram {
 public:
  explicit StartedChild(ChildProcess child) : child_(std::move(child)) {}
  std::optional<ProcessResult> End() override { return child_.End(); }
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
