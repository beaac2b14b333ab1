#include "app/frame.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QTextBrowser>
#include <QTextEdit>
#include <QUrl>
#include <cmath>
#include <filesystem>
#include <utility>

#include "app/about_text.h"
#include "app/command_line.h"
#include "app/file_commands.h"
#include "app/home_screen.h"
#include "app/layout.h"
#include "app/messages.h"
#include "app/progress_window.h"
#include "app/project_dialogs.h"
#include "common/gui/graph_styles.h"
#include "common/gui/installation.h"
#include "common/gui/window_helpers.h"
#include "plot/plot_commands.h"
#include "project/deck.h"
#include "project/run_index.h"
#include "runs/gui/run_commands.h"
#include "screens/aux_screens.h"
#include "screens/input_screen.h"
#include "screens/screen_set.h"
#include "results/dam_graphs.h"
#include "results/headcut_animation.h"
#include "results/spill_graphs.h"
#include "results/spill_overlays.h"
#include "results/result_commands.h"
#include "results/spillway_graph_commands.h"
#include "summaries/summary_window.h"
#include "sampling/gui/sampling_commands.h"
#include "viewer/viewer_commands.h"

namespace quelda {

namespace {

Frame*& TheFrame() {
  static Frame* frame = nullptr;
  return frame;
}

std::string Std(const QString& s) { return s.toStdString(); }
QString Q(const std::string& s) { return QString::fromStdString(s); }

// Swallows the close request of the home screen unless windows are being
// unloaded together.
class HomeCloseGuard : public QObject {
 public:
  HomeCloseGuard(Frame& frame, QObject* parent) : QObject(parent), frame_(frame) {}
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Close && frame_.project().programClosing == 0) {
      event->ignore();
      return true;
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  Frame& frame_;
};

const char* const kWindowNames[] = {"", "The input interface", "The summary table",
                                    "The graphics window", "The text editor",
                                    "The summary graphics", "The error table", "The spillway graphs"};

}  // namespace

Frame* TopScreen() { return TheFrame(); }

Frame::Frame() : project_(std::make_unique<Project>()) {
  TheFrame() = this;
  SetShell(this);
  RegisterPlotCommands();
  setObjectName("frmTopScreen");
  // The frame's own boxes, for the child windows' Help menus.
  RegisterCommand("frame.mnuAbout", [this](QWidget*, const QStringList&) { mnuAbout_Click(); });
  RegisterCommand("frame.mnuDisclaimer", [this](QWidget*, const QStringList&) { mnuDisclaimer_Click(); });
  RegisterSummaryCommands();
  RegisterResultCommands();
  RegisterSpillwayGraphCommands();
  RegisterDamGraphs();
  RegisterHeadcutAnimations();
  RegisterSpillwayGraphs();
  // The spillway graphs' group overlays take their runs from the summary
  // tables.
  SetOverlayRunSource([] {
    OverlayRuns runs;
    if (Shell* shell = CurrentShell()) runs.projectFolder = shell->project().projectFolder;
    if (const SummaryTableWindow* dam = OpenSummaryTable()) {
      runs.currentRun = dam->currentFileName();
      runs.damRows = dam->StatisticsRunNames();
    }
    if (const SummaryTableWindow* aux = OpenAuxSummaryTable()) {
      runs.auxRows = aux->StatisticsRunNames();
      runs.auxEntries = aux->totalEnteries();
    }
    return runs;
  });
  changes_ = std::make_unique<ChangeTracker>(*project_);
  // The spillway engine beside the programs (the runs set it again before
  // every spillway run).
  project_->spillwayEnginePath = Std(InstallationDirectory() + "/MarloSim");
  setWindowTitle(kFrameCaption);
  mdi_ = new QMdiArea(this);
  mdi_->setObjectName("mdiArea");
  setCentralWidget(mdi_);
  connect(mdi_, &QMdiArea::subWindowActivated, this, &Frame::OnSubWindowActivated);
  // A window chosen from a Windows list comes back maximised when it was.
  RememberStatesBeforeMinimizing(*mdi_);
  // Every child that comes up over others gives them back when it goes.
  covered_ = std::make_unique<CoveredWindowKeeper>(*mdi_);
  // Once a window has gone the menu bar is that of the active child, or the
  // frame's own when none is left (a closing child may have put its menus
  // there as it went).
  covered_->SetAfterRestore([this] {
    if (!running_) OnSubWindowActivated(mdi_->activeSubWindow());
  });
  // The data model unloads and hides windows by their form names; the home
  // screen stays loaded whatever it asks.
  auto childNamed = [this](const std::string& form) -> QMdiSubWindow* {
    const QString name = QString::fromStdString(form);
    if (name == "frmQuelda") return nullptr;
    for (QMdiSubWindow* sub : mdi_->subWindowList())
      if (sub->widget() && sub->widget()->objectName() == name) return sub;
    return nullptr;
  };
  project_->windows.unload = [childNamed](const std::string& form) {
    if (QMdiSubWindow* sub = childNamed(form)) sub->close();
  };
  project_->windows.hide = [childNamed](const std::string& form) {
    if (QMdiSubWindow* sub = childNamed(form); sub && !sub->isHidden()) sub->hide();
  };
  project_->windows.hideRestore = [childNamed](const std::string& form) {
    if (QMdiSubWindow* sub = childNamed(form)) {
      sub->setWindowState(Qt::WindowNoState);
      sub->hide();
    }
  };
  BuildMenus();
  RegisterScreenCommands();
  RegisterAuxScreenCommands();
  resize(Px(11760), Px(7650));
  RegisterViewerCommands();
  RegisterRunCommands();
  RegisterSamplingCommands();
}

Frame::~Frame() {
  covered_.reset();
  // Destroying a frame that is still on screen hides its children, and the
  // MDI area then reports activations to a frame already half gone.
  disconnect(mdi_, nullptr, this, nullptr);
  if (TheFrame() == this) TheFrame() = nullptr;
  if (CurrentShell() == this) SetShell(nullptr);
}

void Frame::BuildMenus() {
  mnuFile = new QMenu("&File", this);
  mnuFile->setObjectName("mnuFile");
  mnuNewProject = mnuFile->addAction("&New Project");
  mnuOpenProject = mnuFile->addAction("&Open Project");
  mnuDeleteProject = mnuFile->addAction("&Delete Project");
  mnuRecentProject[0] = mnuFile->addSeparator();
  mnuRecentProject[0]->setVisible(false);
  for (int k = 1; k <= 10; ++k) {
    QAction* a = mnuFile->addAction(QStringLiteral("Project %1").arg(k));
    a->setObjectName(QStringLiteral("mnuRecentProject%1").arg(k));
    a->setVisible(false);
    a->setEnabled(false);
    connect(a, &QAction::triggered, this, [this, k] { OpenRecentProject(k); });
    mnuRecentProject[k] = a;
  }
  mnuFile->addSeparator();
  mnuExit = mnuFile->addAction("E&xit");
  connect(mnuNewProject, &QAction::triggered, this,
          [this] { ShowProjectDialog(ProjectDialog::Kind::New); });
  connect(mnuOpenProject, &QAction::triggered, this,
          [this] { ShowProjectDialog(ProjectDialog::Kind::Open); });
  connect(mnuDeleteProject, &QAction::triggered, this,
          [this] { ShowProjectDialog(ProjectDialog::Kind::Delete); });
  connect(mnuExit, &QAction::triggered, this, &Frame::mnuExit_Click);

  mnuHelp = new QMenu("&Help", this);
  mnuHelp->setObjectName("mnuHelp");
  QAction* contents = mnuHelp->addAction("&Contents");
  QAction* keyboard = mnuHelp->addAction("&Keyboard");
  keyboard->setVisible(false);
  keyboard->setEnabled(false);
  mnuHelp->addSeparator();
  QAction* about = mnuHelp->addAction("&About Quelda C");
  QAction* notes = mnuHelp->addAction("&Release Notes");
  mnuHelp->addSeparator();
  QAction* disclaimer = mnuHelp->addAction("&Disclaimer");
  connect(contents, &QAction::triggered, this, [this] { mnuContents_Click(this); });
  connect(about, &QAction::triggered, this, &Frame::mnuAbout_Click);
  connect(notes, &QAction::triggered, this, [this] { mnuReleaseNotes_Click(this); });
  connect(disclaimer, &QAction::triggered, this, &Frame::mnuDisclaimer_Click);

  mnuSpacer = new QMenu("", this);
  mnuSpacer->setObjectName("mnuSpacer");
  ShowMenusOf(nullptr);
}

QList<QMenu*> Frame::MenuBarMenus() const {
  QList<QMenu*> out;
  for (QAction* a : menuBar()->actions())
    if (a->menu() && a->isVisible()) out << a->menu();
  return out;
}

void Frame::ShowMenusOf(QWidget* child) {
  // A window that shows its menus during a run is the one it wants shown.
  if (running_ && child)
    if (auto* sub = qobject_cast<QMdiSubWindow*>(child->parentWidget()); sub && sub != progressSub_)
      activateAfterRun_ = sub;
  menuBar()->clear();
  if (auto* owner = dynamic_cast<MenuOwner*>(child); owner && !owner->Menus().isEmpty()) {
    for (QMenu* m : owner->Menus()) menuBar()->addMenu(m);
    return;
  }
  // The frame's own menus when the active child has none of its own (an
  // input screen without an Edit menu) or no child is active, also while a
  // project is open (the home screen hides them only from its own menu bar).
  mnuFile->menuAction()->setVisible(true);
  mnuHelp->menuAction()->setVisible(true);
  menuBar()->addMenu(mnuFile);
  menuBar()->addMenu(mnuHelp);
  menuBar()->addMenu(mnuSpacer);
}

bool Frame::ShowForm(const QString& form) {
  for (QMdiSubWindow* sub : mdi_->subWindowList()) {
    if (!sub->widget() || sub->widget()->objectName() != form) continue;
    // Only a minimised or maximised child changes state: asking a normal one
    // for the normal state again gives it a stale restore size (a title bar).
    if (sub->windowState() & (Qt::WindowMinimized | Qt::WindowMaximized))
      sub->setWindowState(sub->windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized));
    sub->widget()->show();
    ActivateOrNote(sub);
    return true;
  }
  return false;
}

void Frame::ActivateOrNote(QMdiSubWindow* sub) {
  if (running_ && sub) activateAfterRun_ = sub;
  ActivateSubWindow(*mdi_, sub);
}

void Frame::OnSubWindowActivated(QMdiSubWindow* sub) {
  // While another window (a message box, another program) has the focus no
  // child is active; the menus stay those of the current child.
  if (!sub) sub = mdi_->currentSubWindow();
  if (sub && sub->isHidden()) sub = nullptr;
  QWidget* child = sub ? sub->widget() : nullptr;
  // A running command disables the children, which deactivates them, and
  // shows its progress window: the menus (disabled meanwhile) stay until a
  // window with menus of its own comes up or the command ends.
  if (running_ && !dynamic_cast<MenuOwner*>(child)) return;
  if (auto* owner = dynamic_cast<MenuOwner*>(child)) owner->Activated();
  ShowMenusOf(child);
}

// ---------------------------------------------------------------- start-up

Frame::StartResult Frame::Load(const QStringList& arguments) {
  Project& p = *project_;
  // Centred at the design size; pending window events run once.
  clickedFileExit = 0;
  CenterForm(*this);
  QCoreApplication::processEvents();
  newFileActive = -1;
  p.programClosing = 0;
  p.summaryOrder.assign(1, '1');
  // The summary-field catalogues must be there: without them no run can
  // be summarised, so the program says which is missing and ends cleanly.
  const QString install = InstallationDirectory();
  for (const char* name : {"Summary.idt", "Summary.ids"}) {
    const QString path = install + "/" + name;
    bool ok = false;
    ReadSummaryCatalogue(std::filesystem::path(Std(path)), &ok);
    if (!ok) {
      ShowMessage(this, MsgIcon::Critical, "Error",
                  "The summary-field catalogue " + path +
                      " is missing or cannot be read.\nQuelda C cannot start without it; "
                      "please reinstall the program.");
      return StartResult::Exit;
    }
  }
  {
    ChangeTracker::Suspend quiet(*changes_);
    InitializeDataModel(p, std::filesystem::path(Std(install)));
  }
  // Graph styles with the user's choices; the empty frame shows the graph
  // background colour.
  InitGraphColors();
  InitLineStyles();
  mdi_->setBackground(ColorOf(graphColors[0]));
  // No registered child window is open.
  arrayNum = 0;
  for (int n = 1; n <= 7; ++n) p.childWindowOpen[n] = 0;
  LoadRecentProjects();
  QCoreApplication::processEvents();
  // A deck named on the command line opens its project (or ends the program).
  const QString commandLine = CommandLineText(arguments);
  StartResult result = StartResult::Running;
  if (commandLine.size() > 2) result = OpenCommandLineDeck(commandLine);
  if (result == StartResult::Exit) return result;
  // The working size, without centring again.
  resize(Px(13020), Px(8605));
  return StartResult::Running;
}

Frame::StartResult Frame::OpenCommandLineDeck(const QString& commandLine) {
  Project& p = *project_;
  QString deck = DeckOfCommandLine(commandLine);
  if (deck.isEmpty()) return StartResult::Running;
  // A relative path names a deck below the directory the program was started in.
  if (!deck.contains('\\') && QFileInfo(deck).isRelative()) deck = QFileInfo(deck).absoluteFilePath();
  p.currentInputFile = Std(deck);
  const QString dir = ParsePathName(deck);
  if (!OpenProjectDirectory(dir)) return StartResult::Exit;
  QCoreApplication::processEvents();
  LoadProgressWindow();
  bool read = false;
  std::string failure;
  DeckNotes notes;
  {
    ChangeTracker::Suspend quiet(*changes_);
    try {
      notes = ReadInputFile(p, p.currentInputFile);
      read = true;
    } catch (const std::exception& e) {
      // A deck that cannot be read (missing, a folder, empty, not text,
      // damaged): the project stays open with no deck current, as after
      // opening the project itself.
      failure = FileOpenErrorText(p.currentInputFile, e.what());
      p.currentInputFile.clear();
    }
  }
  QCoreApplication::processEvents();
  // The deck read names a file on disk: saving offers it, as after Open File.
  if (read) inputFileNamed = -1;
  if (read) RunInputWalk(*this);
  if (read) Home()->SetCaption("Quelda C ( " + deck + " )");
  ShowHome();
  p.dataChanged = 0;
  Home()->mnuSaveAs->setEnabled(read);
  UnloadProgressWindow();
  if (!read) ShowMessage(this, MsgIcon::Exclamation, "Error Message", Q(failure));
  if (!notes.empty())
    ShowMessage(this, MsgIcon::Exclamation, kDeckNotesTitle, Q(DataCheckText(p.currentInputFile, notes)));
  return StartResult::Running;
}

// ---------------------------------------------------------------- shut-down

void Frame::mnuExit_Click() {
  clickedFileExit = -1;
  close();
}

void Frame::closeEvent(QCloseEvent* event) {
  Project& p = *project_;
  // A run is on the call stack: it ends (or is cancelled) first.
  if (running_) {
    event->ignore();
    return;
  }
  if (home_ && p.dataChanged == -1) {
    // Unsaved input: the close offers to save it first, as the home
    // screen's Exit does, and that answer decides. Cancel, or a save that
    // was cancelled or failed, keeps the program running with the project
    // open.
    if (!CloseProject(true)) {
      event->ignore();
      clickedFileExit = 0;
      return;
    }
    p.programClosing = -1;
  } else if (p.dataChanged != -1 && clickedFileExit != 0) {
    p.programClosing = -1;
  } else {
    p.programClosing = -1;
    const auto answer = ShowMessage(this, MsgIcon::Question, windowTitle(),
                                    "Do you really want to exit from this application?",
                                    QMessageBox::Yes | QMessageBox::No);
    if (answer != QMessageBox::Yes) {
      event->ignore();
      p.programClosing = 0;
      // The next close by the close box asks again.
      clickedFileExit = 0;
      return;
    }
  }
  {
    ChangeTracker::Suspend quiet(*changes_);
    ResetProjectData(p);
    QCoreApplication::processEvents();
    SaveRecentProjects();
    QCoreApplication::processEvents();
    UnloadInputScreens(p);
    p.programClosing = -1;
  }
  for (auto& [n, w] : childWindows_)
    if (w && n != 1) w->close();
  if (homeSub_) homeSub_->close();
  UnloadProgressWindow();
  if (HelpBrowser() && HelpBrowser()->window()) HelpBrowser()->window()->close();
  shutDown_ = true;
  event->accept();
}

// ---------------------------------------------------------------- registry

void Frame::SetChildWindow(int n, QWidget* window) { childWindows_[n] = window; }

QWidget* Frame::ChildWindow(int n) const {
  const auto it = childWindows_.find(n);
  return it == childWindows_.end() ? nullptr : it->second.data();
}

void Frame::AddData(int n) {
  if (n < 1 || n > 7) return;
  ++arrayNum;
  project_->childWindowOpen[n] = -1;
}

void Frame::RemoveData(int n) {
  if (n < 1 || n > 7) return;
  --arrayNum;
  project_->childWindowOpen[n] = 0;
}

void Frame::FindFormToBuildItems() {
  for (int i : kListedWindows) {
    if (project_->childWindowOpen[i] != -1) continue;
    auto* holder = dynamic_cast<WindowsMenuHolder*>(ChildWindow(i));
    if (!holder) continue;
    auto& entries = holder->WindowsMenuArray();
    for (int k : kListedWindows)
      if (entries[k]) entries[k]->setVisible(project_->childWindowOpen[k] == -1);
    if (entries[i]) entries[i]->setChecked(true);
  }
}

void Frame::RaiseScreen(int n) {
  if (n < 1 || n > 7) return;
  if (n == 4 && ChildWindow(4)) {
    ChildWindow(4)->setProperty("currentSpillway", 0);
  }
  if (QWidget* w = ChildWindow(n); w && n != 1) {
    // The registered object is the window's contents: its sub-window is
    // what is shown and activated.
    w->show();
    if (auto* sub = qobject_cast<QMdiSubWindow*>(w->parentWidget())) {
      if (sub->isHidden()) sub->show();
      // Chosen from a list, a minimised window comes back as it was.
      RestoreMinimized(*sub);
      if (running_) activateAfterRun_ = sub;
      mdi_->setActiveSubWindow(sub);
    }
    w->raise();
    return;
  }
  // A window that is not loaded is loaded by the library that owns it.
  if (n != 1 && HasCommand(QStringLiteral("window.%1").arg(n))) {
    RunCommand(QStringLiteral("window.%1").arg(n), this, kWindowNames[n]);
    return;
  }
  // Window 1, the Input Interface, is where the engineer left the input:
  // the input screen or home screen last active, never a screen not opened.
  if (n == 1) {
    ShowInputInterface();
    return;
  }
  // The spillway graphs open from a run's summary only.
  if (n == 7) return;
  NotAvailableYet(this, kWindowNames[n]);
}

void Frame::ShowInputInterface() {
  const QList<QMdiSubWindow*> order = mdi_->subWindowList(QMdiArea::ActivationHistoryOrder);
  for (auto it = order.rbegin(); it != order.rend(); ++it) {
    QMdiSubWindow* sub = *it;
    if (!sub->isVisible() || !(sub == homeSub_ || qobject_cast<InputScreen*>(sub->widget()))) continue;
    RestoreMinimized(*sub);
    mdi_->setActiveSubWindow(sub);
    if (sub == homeSub_) ShowHome();
    return;
  }
  ShowHome();
}

void Frame::LoadOrUnload() {
  if (project_->childWindowOpen[1] == 0) ShowHome();
  for (int n = 2; n <= 7; ++n) {
    if (project_->childWindowOpen[n] != -1) continue;
    if (QWidget* w = ChildWindow(n)) {
      w->close();
    } else {
      RemoveData(n);
    }
  }
}

// ---------------------------------------------------------------- home screen

HomeScreen* Frame::Home(bool load) {
  if (home_ || !load) return home_;
  Project& p = *project_;
  // Load.
  p.lineBreak = "\r\n";
  auto* home = new HomeScreen(*this);
  home_ = home;
  auto* sub = new QMdiSubWindow;
  sub->setObjectName("frmQueldaSub");
  sub->setWidget(home);
  sub->setAttribute(Qt::WA_DeleteOnClose);
  sub->setWindowFlags(Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                      Qt::WindowCloseButtonHint);
  sub->installEventFilter(new HomeCloseGuard(*this, sub));
  mdi_->addSubWindow(sub);
  homeSub_ = sub;
  sub->setGeometry(0, 0, Px(HomeScreen::kWidthTwips), Px(HomeScreen::kHeightTwips));
  // A fixed single border: the user cannot resize it, nor can an arrangement.
  sub->setFixedSize(sub->size());
  home->SetCaption("Quelda C");
  sub->hide();
  newFileActive = 0;
  inputFileNamed = 0;
  home->mnuWindowsArray[0]->setVisible(true);
  SetChildWindow(1, home);
  AddData(1);
  FindFormToBuildItems();
  setWindowTitle("Quelda C [ Project: " + Q(p.projectFolder) + " ] ");
  p.programClosing = 0;
  return home_;
}

SaveAsResult Frame::mnuSaveAs_Click(QWidget* parent) { return SaveAs(*this, parent ? parent : this); }

QMdiSubWindow* Frame::HomeSubWindow() const { return homeSub_; }

void Frame::ShowHome() {
  Home();
  ActivateOrNote(homeSub_);
  // The activation signal does not come when the window was active already.
  home_->Activated();
  ShowMenusOf(home_);
}

bool Frame::OfferSaveBefore(const QString& before) {
  Project& p = *project_;
  if (!home_ || p.dataChanged != -1) return true;
  const auto answer =
      ShowMessage(this, MsgIcon::Exclamation, "Warning",
                  "Do you want to save changes to the current file before " + before + "?",
                  QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
  if (answer == QMessageBox::Cancel) return false;
  // A save that was cancelled or failed keeps the project open.
  return answer != QMessageBox::Yes || SaveFirst(*this, this, true) == SaveAsResult::Saved;
}

bool Frame::CloseProject(bool ask, const QString& before) {
  Project& p = *project_;
  if (!home_) return true;
  if (ask && !OfferSaveBefore(before)) return false;
  RemoveData(1);
  FindFormToBuildItems();
  mnuFile->menuAction()->setVisible(true);
  mnuHelp->menuAction()->setVisible(true);
  inputFileNamed = 0;
  newFileActive = 0;
  p.dataChanged = 0;
  p.projectFolder.clear();
  p.currentInputFile.clear();
  p.sampleInstances.assign(1, '1');
  p.sampleSeed.assign(1, '1');
  p.useLatinHypercube = -1;
  p.restrictedPairing = -1;
  p.sampleRecords.clear();
  setWindowTitle("Quelda C (Version 1.1)");
  p.programClosing = -1;
  for (int n : {2, 6, 4, 3, 5, 7})
    if (QWidget* w = ChildWindow(n)) w->close();
  // The input screens show the project's input: they go with it.
  {
    ChangeTracker::Suspend quiet(*changes_);
    UnloadInputScreens(p);
    ResetProjectData(p);
  }
  p.programClosing = -1;
  childWindows_.erase(1);
  QMdiSubWindow* sub = homeSub_;
  home_ = nullptr;
  homeSub_ = nullptr;
  if (sub) {
    // Exit is usually chosen in the home screen's own menu, which is still
    // handling that choice: the window goes once control is back in the
    // event loop.
    sub->hide();
    sub->close();
    sub->deleteLater();
  }
  ShowMenusOf(nullptr);
  return true;
}

// ---------------------------------------------------------------- recent list

void Frame::RebuildRecentMenu() {
  const int n = recent_.Count();
  mnuRecentProject[0]->setVisible(n > 0);
  for (int k = 1; k <= 10; ++k) {
    QAction* a = mnuRecentProject[k];
    if (k <= n) {
      a->setText(recent_.Caption(k));
      a->setVisible(true);
      a->setEnabled(true);
    } else {
      a->setVisible(false);
    }
  }
}

void Frame::UpdateRecentProjects(const QString& directory) {
  recent_.Update(directory);
  RebuildRecentMenu();
}

void Frame::RemoveRecentProject(const QString& directory) {
  recent_.Remove(directory);
  RebuildRecentMenu();
}

void Frame::LoadRecentProjects() {
  recent_.Load();
  RebuildRecentMenu();
}

void Frame::SaveRecentProjects() {
  clickedFileExit = -1;
  recent_.Save();
}

QList<QAction*> Frame::RecentProjectActions() const {
  QList<QAction*> out;
  for (int k = 1; k <= 10; ++k)
    if (mnuRecentProject[k]->isVisible()) out << mnuRecentProject[k];
  return out;
}

namespace {
// What the save offer names when another project is opened.
const char* const kBeforeOpening = "opening another project";
}  // namespace

void Frame::OpenRecentProject(int k) {
  if (k < 1 || k > recent_.Count()) return;
  Project& p = *project_;
  const QString directory = recent_.Entries()[k - 1].trimmed();
  // The edit of the project that is open is offered for saving first.
  if (HasOwnerFile(WithoutTrailingSeparator(Std(directory))) && !OfferSaveBefore(kBeforeOpening)) return;
  if (!OpenProjectDirectory(directory)) return;
  // Nothing of the project that was open stays: its deck, its input and
  // its input screens.
  ChangeTracker::Suspend quiet(*changes_);
  UnloadInputScreens(p);
  ResetProjectData(p);
  p.currentInputFile.clear();
  inputFileNamed = 0;
  newFileActive = 0;
  p.dataChanged = 0;
}

// ---------------------------------------------------------------- projects

void Frame::ChangeCurrentDirectory(const QString& directory) {
  if (!QDir::setCurrent(directory)) throw std::runtime_error("cannot enter " + Std(directory));
}

void Frame::EnableProjectMenus() {
  HomeScreen* h = Home();
  for (QAction* a : {h->mnuNew, h->mnuOpen, h->mnuImport, h->mnuBuildFile, h->mnuRebuildAll,
                     h->mnuSpecifySum})
    a->setEnabled(true);
  h->mnuSaveAs->setEnabled(false);
}

void Frame::SetProjectCaptions(const QString& frameCaption, const QString& homeCaption) {
  setWindowTitle(frameCaption);
  // Setting the home screen's caption loads it; its Load then gives the
  // frame the caption of the loaded project.
  Home()->SetCaption(homeCaption);
}

namespace {

void ReportSummaryLoad(QWidget* parent, const SummaryIndexLoadResult& r) {
  for (const std::string& m : r.messages)
    ShowMessage(parent, MsgIcon::Exclamation, kUnableToLoadSummaryTitle, QString::fromStdString(m));
  if (!r.ok)
    ShowMessage(parent, MsgIcon::Exclamation, kUnableToLoadSummaryTitle,
                QString::fromStdString(std::string(kUnableToLoadSummary) + "\n" + SummaryIndexFailureText(r)));
}

}  // namespace

bool Frame::OpenProjectDirectory(const QString& directoryIn) {
  Project& p = *project_;
  const QString directory = Q(WithoutTrailingSeparator(Std(directoryIn)));
  if (!HasOwnerFile(Std(directory))) {
    ShowMessage(this, MsgIcon::Exclamation, "Open Project",
                "This is not a valid Quelda C project directory!");
    return false;
  }
  try {
    p.projectFolder = Std(directory);
    ChangeCurrentDirectory(directory.isEmpty() ? "/" : directory);
    SetProjectCaptions("Quelda C [Project  " + directory + "]", "Quelda C");
    EnableProjectMenus();
    p.dataChanged = 0;
    UpdateRecentProjects(directory);
    LoadOrUnload();
    ShowHome();
    ReportSummaryLoad(this, LoadSummaryIndex(p));
  } catch (const std::exception&) {
    ShowMessage(this, MsgIcon::Exclamation, "Open Project", "Unable to open project directory!");
    return false;
  }
  return true;
}

bool Frame::NewProjectOk(const QString& nameIn, NewProjectCheck* checkOut, QString* prefixOut) {
  Project& p = *project_;
  const std::string name = Std(nameIn);
  std::string prefix;
  const NewProjectCheck check = CheckNewProjectName(name, &prefix);
  if (checkOut) *checkOut = check;
  if (prefixOut) *prefixOut = Q(prefix);
  switch (check) {
    case NewProjectCheck::InvalidName:
      ShowMessage(this, MsgIcon::Exclamation, "New Project", "You have given an invalid directory name!");
      return false;
    case NewProjectCheck::Nested:
      ShowMessage(this, MsgIcon::Exclamation, "New Project", "Vosk project directories cannot be nested!");
      return false;
    case NewProjectCheck::Exists:
      ShowMessage(this, MsgIcon::Exclamation, "New Project",
                  "Project directory already exists, please try another name.");
      return false;
    case NewProjectCheck::Ok:
      break;
  }
  const std::string dir = WithoutTrailingSeparator(name);
  if (!OfferSaveBefore("creating another project")) return false;
  std::string error;
  if (!CreateProjectDirectory(dir, p.summaryFieldCount[0], p.summaryFieldCount[1], &error)) {
    ShowMessage(this, MsgIcon::Exclamation, "New Project",
                error == "missing-parent"
                    ? QString("Cannot create the Vosk project directory!")
                    : "Cannot create the Vosk project directory!\n" + Q(error));
    return false;
  }
  const QString qdir = Q(dir);
  const std::string previousFolder = p.projectFolder;
  try {
    p.dataChanged = 0;
    p.projectFolder = dir;
    SetProjectCaptions("Quelda C [ Project  " + qdir + "]", "Quelda C - Input Interface");
    ChangeCurrentDirectory(qdir);
  } catch (const std::exception& e) {
    // Nothing of the new project stays behind.
    RemoveProjectDirectory(dir);
    p.projectFolder = previousFolder;
    if (!previousFolder.empty()) QDir::setCurrent(Q(previousFolder));
    ShowMessage(this, MsgIcon::Exclamation, "New Project",
                "Cannot create the Vosk project directory!\n" + QString::fromUtf8(e.what()));
    return false;
  }
  const SummaryIndexLoadResult loaded = LoadSummaryIndex(p);
  UpdateRecentProjects(qdir);
  EnableProjectMenus();
  LoadOrUnload();
  p.programClosing = -1;
  {
    ChangeTracker::Suspend quiet(*changes_);
    // The input screens of the project that was open go with it.
    UnloadInputScreens(p);
    ResetProjectData(p);
  }
  ShowHome();
  p.programClosing = 0;
  p.dataChanged = 0;
  ReportSummaryLoad(this, loaded);
  return true;
}

bool Frame::OpenProjectOk(const QString& directoryIn) {
  Project& p = *project_;
  const QString directory = Q(WithoutTrailingSeparator(Std(directoryIn)));
  if (!HasOwnerFile(Std(directory))) {
    ShowMessage(this, MsgIcon::Exclamation, "Open Project", "This is not a valid Vosk project directory!");
    return false;
  }
  if (!p.projectFolder.empty() && SameDirectory(Std(directory), p.projectFolder)) {
    ShowMessage(this, MsgIcon::Exclamation, "Open Project", "This project is already open.");
    return false;
  }
  if (!OfferSaveBefore(kBeforeOpening)) return false;
  try {
    p.projectFolder = Std(directory);
    ChangeCurrentDirectory(directory);
    SetProjectCaptions("Quelda C [Project  " + directory + "]", "Quelda C - Input Interface");
    EnableProjectMenus();
    p.dataChanged = 0;
    UpdateRecentProjects(directory);
    LoadOrUnload();
    p.programClosing = -1;
    {
      ChangeTracker::Suspend quiet(*changes_);
      // The input screens of the project that was open go with it.
      UnloadInputScreens(p);
      ResetProjectData(p);
    }
    ShowHome();
    const SummaryIndexLoadResult loaded = LoadSummaryIndex(p);
    p.programClosing = 0;
    p.dataChanged = 0;
    ReportSummaryLoad(this, loaded);
  } catch (const std::exception&) {
    p.programClosing = 0;
    ShowMessage(this, MsgIcon::Exclamation, "Open Project", "Unable to open project directory!");
    return false;
  }
  return true;
}

bool Frame::DeleteProjectOk(const QString& directoryIn) {
  Project& p = *project_;
  const std::string dir = WithoutTrailingSeparator(Std(directoryIn));
  if (IsRootDirectory(dir) || !HasOwnerFile(dir)) {
    ShowMessage(this, MsgIcon::Exclamation, "Delete Project", "This is not a valid project directory!");
    return false;
  }
  const auto fields = OwnerFields(dir);
  if (fields.size() < 3) {
    ShowMessage(this, MsgIcon::Exclamation, "Delete Project",
                "Unable to remove all files in the project directory.");
    return false;
  }
  if (fields[2] != "Marlo") {
    ShowMessage(this, MsgIcon::Exclamation, "Delete Project", "This is not a valid project directory!");
    return false;
  }
  const auto answer = ShowMessage(this, MsgIcon::Exclamation, "Delete Project",
                                  "Do you really want to remove the Vosk project " + Q(dir) + " ?",
                                  QMessageBox::Yes | QMessageBox::No);
  if (answer != QMessageBox::Yes) return false;
  // The open project closes as Exit closes it: an unsaved edit is offered
  // for saving first (Cancel keeps the project, open and listed), and its
  // windows and input screens go with it.
  if (!p.projectFolder.empty() && SameDirectory(dir, p.projectFolder)) {
    if (!CloseProject(true, "deleting the project")) return false;
    p.programClosing = 0;
  }
  RemoveRecentProject(Q(dir));
  // The engines run in the current directory: it stays on the project that
  // remains open, and goes to the installation directory when none is.
  if (!p.projectFolder.empty())
    QDir::setCurrent(Q(p.projectFolder));
  else
    QDir::setCurrent(InstallationDirectory());
  return true;
}

void Frame::ShowProjectDialog(ProjectDialog::Kind kind) {
  ProjectDialog d(*this, kind);
  d.exec();
}

// ---------------------------------------------------------------- progress

ProgressWindow* Frame::LoadProgressWindow() {
  if (progress_) return progress_;
  const ProgressLayout l = ProgressLayoutFor(width() * kTwipsPerPixel, height() * kTwipsPerPixel);
  auto* w = new ProgressWindow;
  auto* sub = new QMdiSubWindow;
  sub->setWidget(w);
  sub->setAttribute(Qt::WA_DeleteOnClose);
  sub->setWindowFlags(Qt::SubWindow | Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  sub->setProperty(kCoversNothing, true);
  mdi_->addSubWindow(sub);
  sub->setWindowTitle(w->windowTitle());
  sub->setGeometry(Px(l.left), std::max(0, Px(l.top)), Px(l.width), Px(l.height));
  w->Picture1->resize(Px(l.pictureWidth), w->Picture1->height());
  w->Gauge->resize(Px(l.gaugeWidth), w->Gauge->height());
  sub->show();
  progress_ = w;
  progressSub_ = sub;
  return w;
}

void Frame::UnloadProgressWindow() {
  if (progressSub_) {
    QMdiSubWindow* sub = progressSub_;
    progressSub_ = nullptr;
    progress_ = nullptr;
    sub->close();
  }
}

ProgressWindow* Frame::progressWindow() const { return progress_; }

void Frame::ShowProgress(int maximum) {
  progressCancelled_ = false;
  ProgressWindow* w = LoadProgressWindow();
  w->Gauge->setRange(0, std::max(maximum, 0));
  w->Gauge->setValue(0);
  // The button stands right of a gauge shortened to make room for it.
  const int gap = Px(120);
  const int right = w->Picture1->width() - gap;
  w->cmdCancel->move(right - w->cmdCancel->width(), w->Gauge->y());
  w->Gauge->resize(std::max(Px(600), w->cmdCancel->x() - gap - w->Gauge->x()), w->Gauge->height());
  w->cmdCancel->show();
  w->cmdCancel->setEnabled(true);
  if (!w->findChild<QShortcut*>("escCancel")) {
    // Wired once per window (a new window is made for every run).
    connect(w->cmdCancel, &QPushButton::clicked, this, [this] { progressCancelled_ = true; });
    auto* esc = new QShortcut(QKeySequence(Qt::Key_Escape), w);
    esc->setObjectName("escCancel");
    esc->setContext(Qt::ApplicationShortcut);
    connect(esc, &QShortcut::activated, w->cmdCancel, &QPushButton::click);
  }
  if (progressSub_) {
    progressSub_->setEnabled(true);
    progressSub_->raise();
  }
  w->Gauge->repaint();
}

void Frame::SetProgress(double value) {
  if (!progress_) return;
  progress_->Gauge->setValue(static_cast<int>(std::lround(value)));
  progress_->Gauge->repaint();
}

void Frame::HideProgress() { UnloadProgressWindow(); }

QString Frame::HomeCaption() const { return home_ ? home_->Caption() : QString(); }

void Frame::SetHomeCaption(const QString& caption) {
  if (HomeScreen* home = Home(false)) home->SetCaption(caption);
}

void Frame::SetRunning(bool running) {
  // Unless the command asks for another, the active window is active again
  // when it ends.
  if (running) {
    activateAfterRun_ = mdi_->currentSubWindow();
    beforeRun_ = WindowSnapshot(*mdi_);
  }
  running_ = running;
  menuBar()->setEnabled(!running);
  for (QMdiSubWindow* sub : mdi_->subWindowList())
    if (sub != progressSub_) sub->setEnabled(!running);
  if (running) return;
  // The windows the command covered are back as they were.
  std::exchange(beforeRun_, {}).Restore(*mdi_, false);
  // The window the command last asked to show becomes active now; failing
  // that (it went, or it was hidden) the menu bar shows the frame's menus.
  QMdiSubWindow* wanted = activateAfterRun_;
  activateAfterRun_ = nullptr;
  // (The current window is the active one, or the one that becomes active
  // when the frame is activated again.)
  if (!mdi_->currentSubWindow() && wanted && !wanted->isHidden()) ActivateSubWindow(*mdi_, wanted);
  if (!mdi_->currentSubWindow()) ShowMenusOf(nullptr);
}

// ---------------------------------------------------------------- help

void Frame::ShowAbout(const QString& caption, const QString& text) {
  QDialog box(this, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  box.setObjectName("frmAbout");
  box.setWindowTitle(caption);
  box.setFixedSize(Px(8130), Px(5295) - Px(400));
  QPalette pal = box.palette();
  pal.setColor(QPalette::Window, QColor(0xC0, 0xC0, 0xC0));
  box.setPalette(pal);
  QFont f = box.font();
  f.setBold(true);
  box.setFont(f);
  auto* rich = new QTextEdit(&box);
  rich->setObjectName("RichTextBox");
  rich->setReadOnly(true);
  rich->setGeometry(Px(240), Px(240), Px(7575), Px(4215) - Px(400));
  rich->setPlainText(text);
  auto* ok = new QPushButton("&OK", &box);
  ok->setObjectName("cmdAbout");
  ok->setGeometry(Px(3360), Px(4680) - Px(400), Px(1455), Px(495));
  ok->setDefault(true);
  connect(ok, &QPushButton::clicked, &box, &QDialog::accept);
  // Not clamped: on a screen smaller than the box its corner may be negative.
  if (QScreen* s = box.screen()) {
    const QRect g = s->geometry();
    box.move(g.width() / 2 - box.width() / 2, g.height() / 2 - box.height() / 2);
  }
  box.exec();  // Esc closes the box as well
}

void Frame::mnuAbout_Click() { ShowAbout(kAboutCaption, AboutText()); }

void Frame::mnuDisclaimer_Click() { ShowAbout(kDisclaimerCaption, DisclaimerText()); }

void Frame::mnuContents_Click(QWidget* owner) { ShowHelp(owner, QString()); }

void Frame::mnuReleaseNotes_Click(QWidget* owner) {
  // Shown in the program's own document window: it needs no program
  // associated with text files.
  ShowDocument(owner, InstallationDirectory() + "/ReleaseNotes.txt");
}

}  // namespace quelda
