// The program's multiple-document frame: start-up and shut-down, the window
// registry with its Windows menus, project directories (new, open, delete),
// the recent-project list, and the Help commands.
#pragma once

#include <QMainWindow>
#include <QPointer>
#include <array>
#include <cstdint>
#include <map>
#include <memory>

#include "app/change_tracker.h"
#include "app/project_dialogs.h"
#include "app/project_dirs.h"
#include "app/recent_projects.h"
#include "common/gui/covered_windows.h"
#include "common/gui/shell.h"
#include "project/project.h"

class QAction;
class QMdiArea;
class QMdiSubWindow;
class QMenu;

namespace quelda {

class HomeScreen;
class ProgressWindow;

class Frame : public QMainWindow, public Shell {
  Q_OBJECT
 public:
  enum class StartResult { Running, Exit };

  Frame();
  ~Frame() override;

  Project& project() override { return *project_; }
  ChangeTracker& changes() override { return *changes_; }
  QMdiArea* mdiArea() const { return mdi_; }
  QMdiArea* MdiArea() const override { return mdi_; }
  QWidget* MainWindow() override { return this; }

  // The start-up (Load). Exit: the program must end now (a catalogue is
  // missing, or the command-line deck's directory is not a project).
  StartResult Load(const QStringList& arguments);

  // ---- window registry
  // A registered child window (1 home screen, 2 summary table, 3 graphics,
  // 4 text editor, 5 summary graphics, 6 error table, 7 spillway graphs)
  // calls, when it loads,
  // SetChildWindow(n, this), AddData(n) and FindFormToBuildItems(); when its
  // own Exit closes it (and when it is unloaded), RemoveData(n) and
  // FindFormToBuildItems(). A window with a Windows menu implements
  // WindowsMenuHolder; a click on its entry k calls RaiseScreen(k).
  std::int16_t arrayNum = 0;
  std::int16_t clickedFileExit = 0;
  std::int16_t newFileActive = 0;
  std::int16_t inputFileNamed = 0;
  void AddData(int n) override;
  void RemoveData(int n) override;
  void FindFormToBuildItems() override;
  void RaiseScreen(int n) override;
  void LoadOrUnload();
  // Windows > Input Interface: the input screen or the home screen the
  // engineer was on last (the home screen when none is shown).
  void ShowInputInterface();
  // Registers the window object of number n (its Load does so before AddData).
  void SetChildWindow(int n, QWidget* window) override;
  QWidget* ChildWindow(int n) const override;

  // ---- recent projects
  const RecentProjects& recentProjects() const { return recent_; }
  void UpdateRecentProjects(const QString& directory);
  void RemoveRecentProject(const QString& directory);
  void LoadRecentProjects();
  void SaveRecentProjects();
  QList<QAction*> RecentProjectActions() const;
  void OpenRecentProject(int k);

  // ---- project directories
  bool OpenProjectDirectory(const QString& directory);
  // New Project's OK; true when the project was created (the dialog closes).
  bool NewProjectOk(const QString& name, NewProjectCheck* check = nullptr,
                    QString* completionPrefix = nullptr);
  // Open Project's OK; true when the project was opened (the dialog closes).
  bool OpenProjectOk(const QString& directory);
  // Delete Project's OK (the dialog stays); true when it was removed from
  // the list.
  bool DeleteProjectOk(const QString& directory);
  // Closes the open project and returns to the frame's own menus (the home
  // screen's Exit). `ask`: offer to save unsaved changes first, the offer
  // naming what the closing is for ("exiting"). False when the user
  // cancelled.
  bool CloseProject(bool ask, const QString& before = "exiting");
  // An unsaved edit of the open project is offered for saving before a
  // command takes the project away ("before " + `before` + "?"). False when
  // the project stays: Cancel, or a save that was cancelled or failed.
  bool OfferSaveBefore(const QString& before);

  // ---- home screen
  HomeScreen* Home(bool load = true);
  QMdiSubWindow* HomeSubWindow() const;
  void ShowHome() override;

  // ---- file commands (app/file_commands.h)
  SaveAsResult mnuSaveAs_Click(QWidget* parent) override;
  bool NewFileActive() const override { return newFileActive == -1; }

  // ---- command line
  StartResult OpenCommandLineDeck(const QString& commandLine);

  // ---- progress window
  ProgressWindow* LoadProgressWindow();
  void UnloadProgressWindow();
  ProgressWindow* progressWindow() const;
  // The run's progress (Shell): the window with its Cancel button.
  void ShowProgress(int maximum) override;
  void SetProgress(double value) override;
  void HideProgress() override;
  bool ProgressCancelled() const override { return progressCancelled_; }
  void SetRunning(bool running) override;
  void SetHomeCaption(const QString& caption) override;
  QString HomeCaption() const override;
  bool Running() const { return running_; }

  // ---- help
  void mnuAbout_Click();
  void mnuDisclaimer_Click();
  void mnuContents_Click(QWidget* owner);
  void mnuReleaseNotes_Click(QWidget* owner);

  // ---- menus
  QMenu* mnuFile = nullptr;
  QMenu* mnuHelp = nullptr;
  QMenu* mnuSpacer = nullptr;
  QAction* mnuNewProject = nullptr;
  QAction* mnuOpenProject = nullptr;
  QAction* mnuDeleteProject = nullptr;
  std::array<QAction*, 11> mnuRecentProject{};
  QAction* mnuExit = nullptr;
  // The menus shown in the menu bar now (the frame's or a child's).
  QList<QMenu*> MenuBarMenus() const;
  void ShowMenusOf(QWidget* child) override;
  bool ShowForm(const QString& form) override;

  // The frame's own Exit.
  void mnuExit_Click();
  // True once the shut-down ran (the close was not refused).
  bool ShutDownDone() const { return shutDown_; }

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void BuildMenus();
  void RebuildRecentMenu();
  void SetProjectCaptions(const QString& frameCaption, const QString& homeCaption);
  void EnableProjectMenus();
  void ChangeCurrentDirectory(const QString& directory);
  void OnSubWindowActivated(QMdiSubWindow* sub);
  void ShowProjectDialog(ProjectDialog::Kind kind);
  void ShowAbout(const QString& caption, const QString& text);
  // While a command runs the children are disabled and none can become
  // active: the window it asks to show is activated when it ends.
  void ActivateOrNote(QMdiSubWindow* sub);

  std::unique_ptr<Project> project_;
  std::unique_ptr<ChangeTracker> changes_;
  QMdiArea* mdi_ = nullptr;
  RecentProjects recent_;
  QPointer<HomeScreen> home_;
  QPointer<QMdiSubWindow> homeSub_;
  QPointer<QMdiSubWindow> progressSub_;
  QPointer<ProgressWindow> progress_;
  std::map<int, QPointer<QWidget>> childWindows_;
  bool shutDown_ = false;
  bool progressCancelled_ = false;
  bool running_ = false;
  QPointer<QMdiSubWindow> activateAfterRun_;
  // The children as a command found them, given back when it ends.
  WindowSnapshot beforeRun_;
  std::unique_ptr<CoveredWindowKeeper> covered_;
};

// The frame of the running program.
Frame* TopScreen();

}  // namespace quelda
