// How the windows and commands of the libraries below the application reach
// the frame, and each other, without linking the application.
//
// - `MenuOwner`: a child window whose menus take the frame's menu bar while it
//   is the active child.
// - `WindowsMenuHolder`: a registered child window with a Windows menu whose
//   window entries the frame keeps (`FindFormToBuildItems`).
// - `Shell`: the frame's services (the child-window registry, the home screen,
//   raising a registered window, the menu bar). The application installs one
//   at start-up; headless tests run without one (`CurrentShell()` is null).
// - Named commands: a library offers an entry point under a name, another
//   calls it by that name. A command nobody registered says that it is not
//   available yet, so a button can be wired before its window exists.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <array>
#include <functional>

class QAction;
class QMdiArea;
class QMenu;
class QWidget;

namespace quelda {

class Project;
class ChangeTracker;

class MenuOwner {
 public:
  virtual ~MenuOwner() = default;
  // The menus, in menu-bar order.
  virtual QList<QMenu*> Menus() const = 0;
  // Called each time the window becomes the active child.
  virtual void Activated() {}
};

// The entries of a Windows menu by registered window number: 0 the
// separator, 1-5 and 7 the windows (the error table, 6, has none).
using WindowsEntries = std::array<QAction*, 8>;

// A child window with a Windows menu.
class WindowsMenuHolder {
 public:
  virtual ~WindowsMenuHolder() = default;
  virtual WindowsEntries& WindowsMenuArray() = 0;
};

// How a Save As ended. Saved: the input was written to the path the user
// chose, which is now `currentInputFile`; `dataChanged` is 0 and the home
// screen is shown. Cancelled: the user cancelled the dialog or kept an
// existing file; nothing was written and nothing changed. Failed: the deck
// could not be built or written; the message was shown and nothing changed
// (path, captions, file-state flags, `dataChanged`).
enum class SaveAsResult { Saved, Cancelled, Failed };

// Registered child windows: 1 home screen, 2 summary table, 3 graphics,
// 4 text editor, 5 summary graphics, 6 error table, 7 spillway graphs.
class Shell {
 public:
  virtual ~Shell() = default;
  virtual Project& project() = 0;
  virtual ChangeTracker& changes() = 0;
  virtual QMdiArea* MdiArea() const = 0;
  // The frame window (parent of dialogs and message boxes).
  virtual QWidget* MainWindow() = 0;

  // The registry: a registered window calls, when it loads,
  // SetChildWindow(n, this), AddData(n) and FindFormToBuildItems(); when it
  // is closed or unloaded, RemoveData(n) and FindFormToBuildItems().
  virtual void SetChildWindow(int n, QWidget* window) = 0;
  virtual QWidget* ChildWindow(int n) const = 0;
  virtual void AddData(int n) = 0;
  virtual void RemoveData(int n) = 0;
  virtual void FindFormToBuildItems() = 0;
  // Shows and activates registered window n (1 shows the home screen). A
  // window that is not loaded is loaded by the command "window.<n>", which
  // the library owning window n registers.
  virtual void RaiseScreen(int n) = 0;
  virtual void ShowHome() = 0;
  // Puts the menus of `child` (a MenuOwner, or none) in the menu bar.
  virtual void ShowMenusOf(QWidget* child) = 0;
  // Shows the loaded child window whose form name (object name) is `form`
  // in its normal state and activates it. False when no such window is
  // loaded (the caller decides what to show instead).
  virtual bool ShowForm(const QString& form) {
    (void)form;
    return false;
  }

  // The home screen's Save As, exactly as its menu item runs it (the run
  // and check commands save first through it). Without a frame that offers
  // it: says that Save As is not available and gives Failed.
  virtual SaveAsResult mnuSaveAs_Click(QWidget* parent);
  // True from New File until the new input is saved under a name (without a
  // frame: false).
  virtual bool NewFileActive() const;

  // ---- the progress window of a run (without a frame: nothing is shown)
  // Shows the progress window with the range 0..maximum at 0 and its Cancel
  // button; Cancel (or Esc) sets ProgressCancelled() until the next
  // ShowProgress.
  virtual void ShowProgress(int maximum);
  virtual void SetProgress(double value);
  virtual void HideProgress();
  virtual bool ProgressCancelled() const;
  // While a run goes on (true): the menus and every child window but the
  // progress window are disabled and the frame cannot be closed; false
  // enables them again.
  virtual void SetRunning(bool running);
  // The home screen's caption (without a frame: nothing).
  virtual void SetHomeCaption(const QString& caption);
  virtual QString HomeCaption() const { return {}; }
};

// The running program's shell, or null (headless tests).
Shell* CurrentShell();
// Installs the shell (null removes it); returns the previous one.
Shell* SetShell(Shell* shell);

// A command: `parent` is the window it was started from; `args` its own
// arguments (a deck path, a spillway number, ...).
using Command = std::function<void(QWidget* parent, const QStringList& args)>;

// Registers (or replaces) the command `name`; an empty function removes it.
void RegisterCommand(const QString& name, Command command);
bool HasCommand(const QString& name);
// Runs the command; one that is not registered shows
// "<caption> is not available yet in this version of Quelda C.". Returns
// whether it was registered.
bool RunCommand(const QString& name, QWidget* parent, const QString& caption,
                const QStringList& args = {});

}  // namespace quelda
