/*
 * Connects the run functions to the frame and registers the home screen's run commands. A menu
 * command enters RunCommandWith, which takes the running guard, builds a GuiRunContext for the
 * length of the call and passes it to a run function such as RunSimulation or CheckFile. That
 * function calls back for progress, questions, file choices and saving, and the context forwards
 * these to the shell or to message boxes. Poll handles pending events in the middle of a run, so a
 * command can arrive while another is still on the stack; the guard turns it away.
 */
#include "runs/gui/run_commands.h"

#include <QCoreApplication>
#include <QStringList>
#include <functional>
#include <set>
#include <string>

#include "common/gui/installation.h"
#include "common/gui/messages.h"
#include "common/gui/shell.h"
#include "common/text.h"
#include "project/deck.h"
#include "project/project.h"
#include "project/change_tracker.h"
#include "runs/convert_all.h"
#include "runs/gui/error_table_window.h"
#include "runs/integrity_check.h"
#include "runs/run_driver.h"

namespace quelda {

namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }

// RunIcon::None leaves the switch and shares the last return with a value outside the enumeration,
// so an icon is always returned.
MsgIcon IconOf(RunIcon icon) {
  switch (icon) {
    case RunIcon::Information:
      return MsgIcon::Information;
    case RunIcon::Question:
      return MsgIcon::Question;
    case RunIcon::Exclamation:
      return MsgIcon::Exclamation;
    case RunIcon::Critical:
      return MsgIcon::Critical;
    case RunIcon::None:
      break;
  }
  return MsgIcon::None;
}

// The frame is disabled for exactly the life of one command; a second run
// command cannot start while one goes on.
class RunningGuard {
 public:
  // first_ takes its value before the body sets the flag. A guard made while another lives gets
  // false and leaves the frame alone.
  explicit RunningGuard(Shell& shell) : shell_(shell), first_(!Active()) {
    if (first_) {
      Active() = true;
      shell_.SetRunning(true);
    }
  }
  // Only the guard that disabled the frame enables it again; the end of a rejected second command
  // must not unlock the run still going on. As a destructor it also acts when the run leaves by an
  // exception.
  ~RunningGuard() {
    if (!first_) return;
    shell_.SetRunning(false);
    Active() = false;
  }
  bool first() const { return first_; }
  RunningGuard(const RunningGuard&) = delete;
  RunningGuard& operator=(const RunningGuard&) = delete;

 private:
  // One flag for all guards of the process. It is a plain bool without a lock, so guards belong on
  // one thread.
  static bool& Active() {
    static bool active = false;
    return active;
  }
  Shell& shell_;
  bool first_;
};

// The open dialog on the project folder, the deck filter chosen.
std::string ChooseDeckTitled(QWidget* parent, const std::string& folder, const char* title) {
  FileRequest r;
  r.kind = FileRequest::Kind::Open;
  r.title = title;
  r.directory = Q(folder);
  r.filters = QStringList{"All Files (*.*)", "Quelda QLC Files Only (*.QLC *.qlc)"};
  // Taken from the list itself, so that the chosen filter matches an entry letter for letter.
  r.selectedFilter = r.filters[1];
  return ChooseFile(parent, r).toStdString();
}

// Does nothing without a shell or while another run command is active. The guard is declared
// before the context, so the context is gone before the frame is enabled again. A null parent is
// replaced by the main window for the context's dialogs.
template <typename F>
void RunCommandWith(QWidget* parent, F run) {
  Shell* shell = CurrentShell();
  if (!shell) return;
  RunningGuard guard(*shell);
  if (!guard.first()) return;
  GuiRunContext context(*shell, parent ? parent : shell->MainWindow());
  run(context);
}

}  // namespace

// Keeps a reference to the shell and a bare pointer to the parent and owns neither; both must
// outlive the context.
GuiRunContext::GuiRunContext(Shell& shell, QWidget* parent)
    : RunContext(shell.project()), shell_(shell), parent_(parent) {}

void GuiRunContext::ShowProgress(int maximum) { shell_.ShowProgress(maximum); }
void GuiRunContext::SetProgress(double value) { shell_.SetProgress(value); }
void GuiRunContext::HideProgress() { shell_.HideProgress(); }

void GuiRunContext::Message(RunIcon icon, const std::string& title, const std::string& text) {
  ShowMessage(parent_, IconOf(icon), Q(title), Q(text));
}

// Whatever is neither Yes nor No comes back as Cancel, so a box with only an OK button also
// answers Cancel.
RunAnswer GuiRunContext::Ask(RunIcon icon, const std::string& title, const std::string& text,
                             RunButtons buttons) {
  QMessageBox::StandardButtons b = QMessageBox::Ok;
  if (buttons == RunButtons::YesNo) b = QMessageBox::Yes | QMessageBox::No;
  if (buttons == RunButtons::YesNoCancel) b = QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
  switch (ShowMessage(parent_, IconOf(icon), Q(title), Q(text), b)) {
    case QMessageBox::Yes:
      return RunAnswer::Yes;
    case QMessageBox::No:
      return RunAnswer::No;
    default:
      return RunAnswer::Cancel;
  }
}

std::string GuiRunContext::ChooseDeck(const std::string& folder) {
  return ChooseDeckTitled(parent_, folder, run_messages::kBuildFileTitle);
}

std::string GuiRunContext::ChooseDeckToCheck(const std::string& folder) {
  return ChooseDeckTitled(parent_, folder, check_messages::kCheckFileTitle);
}

// With a deck named, the comparison with the saved deck decides and dataChanged is not looked at.
// A name of blanks counts as no deck.
bool GuiRunContext::HasUnsavedChanges() {
  Project& p = project();
  // Without a deck there is something to save once New File started one or
  // the input was edited; right after a project was opened there is not.
  if (TrimBlanks(p.currentInputFile).empty()) return p.dataChanged == -1 || shell_.NewFileActive();
  return !MatchesSavedDeck(p);
}

// Cancelled and Failed stay apart for the caller, although CheckFile stops on both.
SaveOutcome GuiRunContext::SaveFirst() {
  switch (shell_.mnuSaveAs_Click(parent_)) {
    case SaveAsResult::Saved:
      return SaveOutcome::Saved;
    case SaveAsResult::Cancelled:
      return SaveOutcome::Cancelled;
    case SaveAsResult::Failed:
      break;
  }
  return SaveOutcome::Failed;
}

void GuiRunContext::ShowHome() { shell_.ShowHome(); }

// The qualifier is needed: inside the class the plain name finds this member, which takes no
// argument.
void GuiRunContext::HideInputScreens() { quelda::HideInputScreens(project()); }

void GuiRunContext::ShowConverting(const std::string& deck) {
  shell_.SetHomeCaption("Quelda C ( Converting " + Q(deck) + " )");
}

std::filesystem::path GuiRunContext::InstallDir() const {
  return std::filesystem::path(InstallationDirectory().toStdString());
}

// Events come first, so that a click on Cancel waiting in the queue already counts in this call's
// answer. False asks the caller to end the run.
bool GuiRunContext::Poll() {
  // The windows repaint and the progress window's Cancel is heard; every
  // other window is disabled meanwhile.
  QCoreApplication::processEvents();
  return !shell_.ProgressCancelled();
}

// Does nothing unless the summary table is open, which the flag marks with -1. A command that is
// not registered is skipped and the others still run.
void GuiRunContext::RunEntered(int row) {
  if (project().childWindowOpen[2] != -1) return;
  auto run = [&](const char* name, const QStringList& args = {}) {
    if (HasCommand(name)) RunCommand(name, parent_, name, args);
  };
  run("summaries.modifyTable", {QString::number(row)});
  run("summaries.getFileToOpen");
  run("graph.GetGraphToOpen");
}

void GuiRunContext::RunsRemoved() {
  // The table shows the runs left, no row chosen.
  if (project().childWindowOpen[2] == -1 && HasCommand("summaries.modifyTable"))
    RunCommand("summaries.modifyTable", parent_, "summaries.modifyTable", {QString::number(-1)});
}

void GuiRunContext::ShowSummaryTable() {
  // Until the summary table is part of the program the home screen stays.
  if (shell_.ChildWindow(2) || HasCommand("window.2"))
    shell_.RaiseScreen(2);
  else
    shell_.ShowHome();
}

// The handlers look the shell up when they are called, so registering needs none to exist yet.
void RegisterRunCommands() {
  RegisterCommand("home.mnuBuildFile", [](QWidget* parent, const QStringList&) {
    RunCommandWith(parent, [](GuiRunContext& c) { RunSimulation(c); });
  });
  RegisterCommand("home.mnuRebuildAll", [](QWidget* parent, const QStringList&) {
    RunCommandWith(parent, [](GuiRunContext& c) { SimulateAll(c); });
  });
  RegisterCommand("home.mnuBuildFileFromOtherScreen", [](QWidget* parent, const QStringList&) {
    RunCommandWith(parent, [](GuiRunContext& c) { RunSimulationFromOtherScreen(c); });
  });
  RegisterCommand("home.mnuCheckFile", [](QWidget* parent, const QStringList&) {
    RunCommandWith(parent, [parent](GuiRunContext& c) {
      Shell* shell = CurrentShell();
      // CheckFile gets its window actions as callbacks and so needs no window classes itself. The
      // shell can be dereferenced because RunCommandWith has already returned when there is none.
      // The table receives the command's own parent, which may be null, not the context's
      // replacement.
      CheckFile(c, CheckWindows{[shell, parent](const std::string& deck) { ShowErrorTable(*shell, parent, deck); },
                                [] { UnloadErrorTable(); }});
    });
  });
  RegisterErrorTableCommands();
  RegisterCommand("home.mnuConvertAll", [](QWidget* parent, const QStringList&) {
    RunCommandWith(parent, [](GuiRunContext& c) {
      // The decks are read by the program itself: not an edit.
      ChangeTracker::Suspend quiet(CurrentShell()->changes());
      // Reading the decks unloads the input windows; the windows that show
      // runs (summaries, result graphs, the viewer, the error table) stay.
      struct KeepRunWindows {
        Project& p;
        // Copies the handler before it is replaced below; the destructor puts it back even when
        // the conversion throws.
        const std::function<void(const std::string&)> unload = p.windows.unload;
        ~KeepRunWindows() { p.windows.unload = unload; }
      } keep{c.project()};
      // The caption names each deck while it is converted, then comes back.
      struct KeepCaption {
        // Must stay above caption: members are initialised in the order of declaration, and
        // caption reads shell.
        Shell* shell = CurrentShell();
        const QString caption = shell ? shell->HomeCaption() : QString();
        ~KeepCaption() {
          if (shell) shell->SetHomeCaption(caption);
        }
      } keepCaption;
      // The filter captures the saved handler by value. Calling p.windows.unload from here would
      // call the filter itself without end. For example, "frmErrorTable" is in the set and is
      // ignored, while a form not listed goes on to the saved handler, if there is one.
      c.project().windows.unload = [unload = keep.unload](const std::string& form) {
        static const std::set<std::string> kept = {"frmSummaryTable", "frmOutputGraph", "frmSummaryGraphics",
                                                   "frmEditor",       "frmErrorTable",  "frmUpdateColors"};
        if (unload && !kept.count(form)) unload(form);
      };
      ConvertAll(c);
    });
  });
}

}  // namespace quelda
