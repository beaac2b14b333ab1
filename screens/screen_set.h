// The input screens of one running program: created hidden on first use,
// each in its fixed QMdiSubWindow of the frame's MDI area; moves along the
// chain; the named commands through which the rest of the program reaches
// them.
//
// Screens are made by factories registered per screen number
// (RegisterInputScreen), so screens built later (the hydrograph data screen,
// 5) join the chain by registering theirs. A move to a screen without a
// factory says "... is not available yet" and stays.
//
// Windows of other subsystems are reached by named commands
// (common/gui/shell.h); each shows its window and the calling screen hides
// itself when the command ran:
//   "screens.auxSpillways"    Next Screen of the Tailwater Rating Table
//   "plot.damCrestProfile"    Plot of the Dam Surface (the screen stays)
//   "plot.structureTable"     Plot of the Structure Table
//   "plot.tailwaterRating"    Plot of the Tailwater Rating Table (stays)
// Home Screen closes the windows named "frmHydroGraph" and "frmEditor".
//
// Commands this library registers (RegisterScreenCommands):
//   "home.cmdNext"   the home screen's Next Screen: shows screen 1
//   "screens.show"   args[0] = screen number: shows that screen (the file
//                    commands, the error table, Windows > Input Interface)
#pragma once

#include <QObject>
#include <QPointer>
#include <functional>
#include <map>

class QMdiSubWindow;
class QWidget;

namespace quelda {

class InputScreen;
class Shell;

class ScreenSet : public QObject {
  Q_OBJECT
 public:
  using Factory = std::function<InputScreen*(ScreenSet&)>;

  // The set of the shell's MDI area (made on first use, owned by the area).
  static ScreenSet& Of(Shell& shell);

  Shell& shell() { return shell_; }

  // Screen n, created hidden when it does not exist yet and a factory is
  // registered; null otherwise.
  InputScreen* Screen(int n, bool create = true);
  // Shows screen n in the normal window state and activates it; false when
  // it cannot be made.
  bool Show(int n);
  // A chain move from `from` to `to` (a screen number, kHomeScreen or
  // kAuxSpillwaysScreen): the target is shown, then `from` hidden. Nothing
  // moves when the target is not available.
  void Move(InputScreen* from, int to);
  // The home screen, the hydrograph graph and the report viewer closed
  // (unless `keepWindows`), `from` hidden.
  void GoHome(InputScreen* from, bool keepWindows);
  // Hides screen n when it exists.
  void Hide(int n);

 private:
  explicit ScreenSet(Shell& shell, QObject* parent);
  Shell& shell_;
  std::map<int, QPointer<InputScreen>> screens_;
};

// Registers (or replaces) the factory of input screen n.
void RegisterInputScreen(int n, ScreenSet::Factory factory);
bool HasInputScreen(int n);

// Registers screens 1-4 and 6-8 and the commands above. Called once at
// start-up by the application.
void RegisterScreenCommands();

}  // namespace quelda
