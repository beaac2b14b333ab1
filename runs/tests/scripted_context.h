// A RunContext for the run tests: records messages, progress and hook
// calls, answers questions from a script (No when the script is empty),
// starts the programs of a chosen folder (the build's bin/ folder, or a
// folder of fake programs) and can cancel a program at its n-th poll.
#pragma once

#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "project/project.h"
#include "runs/run_context.h"

namespace quelda::testsupport {

struct ScriptedContext : RunContext {
  explicit ScriptedContext(Project& p, std::filesystem::path programs = QUELDA_BIN_DIR)
      : RunContext(p), programs_(std::move(programs)) {}

  struct Shown {
    RunIcon icon;
    std::string title, text;
  };
  std::vector<Shown> messages;
  std::vector<std::string> asked;
  std::deque<RunAnswer> answers;
  std::vector<double> progress;  // every value set; a ShowProgress adds -max
  int hidden = 0;
  std::string deckToChoose;
  bool unsaved = false;
  std::string saveAs;  // the path Save As gives the screens' input, when set
  SaveOutcome saveOutcome = SaveOutcome::Saved;  // what Save As answers
  int saves = 0;
  int homeShown = 0;
  int summaryTableShown = 0;
  std::vector<int> entered;
  int removed = 0;  // RunsRemoved calls
  std::vector<std::string> started;  // inputs given to programs
  int cancelAtPoll = -1;             // the poll (counted over the whole run) that cancels
  int polls = 0;
  std::function<bool()> keepGoing;   // asked at every poll too: false cancels
  int jobs = 0;                      // programs side by side; 0: the default

  void ShowProgress(int maximum) override { progress.push_back(-maximum); }
  void SetProgress(double value) override { progress.push_back(value); }
  void HideProgress() override { ++hidden; }
  void Message(RunIcon icon, const std::string& title, const std::string& text) override {
    messages.push_back({icon, title, text});
  }
  RunAnswer Ask(RunIcon, const std::string&, const std::string& text, RunButtons) override {
    asked.push_back(text);
    if (answers.empty()) return RunAnswer::No;
    const RunAnswer a = answers.front();
    answers.pop_front();
    return a;
  }
  std::string ChooseDeck(const std::string&) override { return deckToChoose; }
  bool HasUnsavedChanges() override { return unsaved; }
  SaveOutcome SaveFirst() override {
    ++saves;
    if (saveOutcome != SaveOutcome::Saved) return saveOutcome;
    if (!saveAs.empty()) project().currentInputFile = saveAs;
    unsaved = false;
    return SaveOutcome::Saved;
  }
  void ShowHome() override { ++homeShown; }
  void RunEntered(int row) override { entered.push_back(row); }
  void RunsRemoved() override { ++removed; }
  void ShowSummaryTable() override { ++summaryTableShown; }
  std::filesystem::path InstallDir() const override { return programs_; }
  bool Poll() override {
    if (keepGoing && !keepGoing()) return false;
    return ++polls != cancelAtPoll;
  }
  ProcessResult Run(const std::string& program, const std::vector<std::string>& args,
                    const std::string& workingDir) override {
    started.push_back(args.empty() ? program : args.front());
    return RunContext::Run(program, args, workingDir);
  }
  std::unique_ptr<StartedProgram> Start(const std::string& program, const std::vector<std::string>& args,
                                        const std::string& workingDir) override {
    started.push_back(args.empty() ? program : args.front());
    return RunContext::Start(program, args, workingDir);
  }
  int Jobs() const override { return jobs > 0 ? jobs : RunContext::Jobs(); }

  // The texts of the messages shown.
  std::vector<std::string> Texts() const {
    std::vector<std::string> t;
    for (const auto& m : messages) t.push_back(m.text);
    return t;
  }

 private:
  std::filesystem::path programs_;
};

// Writes an executable shell script `name` into `folder`.
inline void WriteProgram(const std::filesystem::path& folder, const std::string& name, const std::string& body) {
  std::filesystem::create_directories(folder);
  const auto path = folder / name;
  std::ofstream(path, std::ios::binary | std::ios::trunc) << "#!/bin/sh\n" << body << "\n";
  std::filesystem::permissions(path, std::filesystem::perms::owner_all);
}

}  // namespace quelda::testsupport
