/*
 * Holds the installed shell pointer and the table of named commands, both in function-local
 * statics, so they exist at first use even if a static initialiser elsewhere registers a command.
 * Shell's own virtual methods here are the fallbacks for a frame that does not override them.
 */
#include "common/gui/shell.h"

#include <map>

#include "common/gui/messages.h"

namespace quelda {

namespace {

Shell*& Current() {
  static Shell* shell = nullptr;
  return shell;
}

std::map<QString, Command>& Commands() {
  static std::map<QString, Command> commands;
  return commands;
}

}  // namespace

Shell* CurrentShell() { return Current(); }

Shell* SetShell(Shell* shell) {
  Shell* old = Current();
  // Only the pointer changes hands; neither shell is deleted, so an owner must remove its shell
  // here before destroying it.
  Current() = shell;
  return old;
}

SaveAsResult Shell::mnuSaveAs_Click(QWidget* parent) {
  NotAvailableYet(parent, "Save As");
  return SaveAsResult::Failed;
}

bool Shell::NewFileActive() const { return false; }
void Shell::ShowProgress(int) {}
void Shell::SetProgress(double) {}
void Shell::HideProgress() {}
bool Shell::ProgressCancelled() const { return false; }
void Shell::SetRunning(bool) {}
void Shell::SetHomeCaption(const QString&) {}

void RegisterCommand(const QString& name, Command command) {
  if (command) {
    Commands()[name] = std::move(command);
  } else {
    // Removing a name that was never registered does nothing.
    Commands().erase(name);
  }
}

bool HasCommand(const QString& name) { return Commands().count(name) != 0; }

bool RunCommand(const QString& name, QWidget* parent, const QString& caption,
                const QStringList& args) {
  auto it = Commands().find(name);
  if (it == Commands().end()) {
    NotAvailableYet(parent, caption);
    return false;
  }
  // A copy: the command may replace itself while it runs.
  Command command = it->second;
  command(parent, args);
  return true;
}

}  // namespace quelda
