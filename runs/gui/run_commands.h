// The run commands of the interactive program: the RunContext that reaches
// the frame through the shell (common/gui/shell.h), and the registration of
// the home screen's run commands.
//
// Registered names:
//   "home.mnuBuildFile"                 &Run Simulation
//   "home.mnuRebuildAll"                &Simulate All Files
//   "home.mnuBuildFileFromOtherScreen"  the Run Simulation button of the last
//                                       auxiliary-spillway screens
//   "home.mnuCheckFile"                 &Check File (runs/integrity_check.h),
//                                       ending in the error table
//   and the error table's commands (runs/gui/error_table_window.h)
//   "home.mnuConvertAll"                Convert &All (runs/convert_all.h)
// While a run goes on, the menus and every child window but the progress
// window are disabled; the progress window's Cancel (or Esc) ends the
// running program and the run. Windows repaint between the polls of the
// running program (about every 50 ms).
//
// Summary windows: after a run is entered, when the summary table is open
// (childWindowOpen[2]), the commands "summaries.modifyTable" (argument: the
// run's row), "summaries.getFileToOpen" and "graph.GetGraphToOpen" are run
// when registered; "&Run Simulation" then shows the summary table
// (RaiseScreen(2)).
#pragma once

#include <QWidget>

#include "runs/run_context.h"

namespace quelda {

class Shell;

class GuiRunContext : public RunContext {
 public:
  GuiRunContext(Shell& shell, QWidget* parent);

  void ShowProgress(int maximum) override;
  void SetProgress(double value) override;
  void HideProgress() override;
  void Message(RunIcon icon, const std::string& title, const std::string& text) override;
  RunAnswer Ask(RunIcon icon, const std::string& title, const std::string& text, RunButtons buttons) override;
  std::string ChooseDeck(const std::string& folder) override;
  std::string ChooseDeckToCheck(const std::string& folder) override;
  bool HasUnsavedChanges() override;
  SaveOutcome SaveFirst() override;
  void ShowHome() override;
  void HideInputScreens() override;
  void ShowConverting(const std::string& deck) override;
  std::filesystem::path InstallDir() const override;
  bool Poll() override;
  void RunEntered(int row) override;
  void RunsRemoved() override;
  void ShowSummaryTable() override;

 private:
  Shell& shell_;
  QWidget* parent_;
};

// Registers the run commands (the application calls it once at start-up).
void RegisterRunCommands();

}  // namespace quelda
