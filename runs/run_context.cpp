#include "runs/run_context.h"

#include "project/project.h"

namespace quelda {

std::filesystem::path RunContext::InstallDir() const { return project_.installDir; }

ProcessResult RunContext::Run(const std::string& program, const std::vector<std::string>& args,
                              const std::string& workingDir) {
  return RunProgram((InstallDir() / program).string(), args, workingDir, [this] { return Poll(); });
}

}  // namespace quelda
