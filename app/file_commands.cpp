#include "app/file_commands.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <filesystem>

#include "app/control_text_window.h"
#include "app/frame.h"
#include "app/home_screen.h"
#include "app/messages.h"
#include "project/deck.h"
#include "project/dropped_records.h"
#include "project/input_walk.h"
#include "project/job_import.h"
#include "project/jobtext.h"
#include "project/project.h"

namespace quelda {

namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }
std::string Std(const QString& s) { return s.toStdString(); }

const char* const kProgramTitle = "Quelda C";

enum class Choice { Chosen, DialogCancelled, KeptExisting };

bool IsSameFile(const QString& a, const QString& b) {
  if (a.isEmpty() || b.isEmpty()) return false;
  const QString ca = QFileInfo(a).canonicalFilePath();
  return !ca.isEmpty() && ca == QFileInfo(b).canonicalFilePath();
}

// Asks for a deck path to write: a name typed without a folder lands in the
// dialog's folder (the project's); a name with "_", or one that its own job
// file would overwrite (DeckSaveClash), is refused and the same dialog comes
// again; an existing file is replaced only after Yes, except
// `replaceFreely` (the current deck, which the save-first dialogs replace
// without asking).
Choice ChooseDeckToWrite(QWidget* parent, const Project& project, const FileRequest& request, QString* path,
                         const QString& replaceFreely = QString()) {
  for (;;) {
    QString chosen = ChooseFile(parent, request);
    if (chosen.isEmpty()) return Choice::DialogCancelled;
    if (QFileInfo(chosen).isRelative()) chosen = QDir(request.directory).absoluteFilePath(chosen);
    if (!DeckNameAllowed(chosen)) {
      ShowMessage(parent, MsgIcon::Critical, "Save As...",
                  "Filenames cannot contain an underscore, _ , please enter a different filename.");
      continue;
    }
    // A deck its own job file would replace or remove: another name.
    if (const std::string clash = DeckSaveClash(Std(chosen), &project); !clash.empty()) {
      ShowMessage(parent, MsgIcon::Critical, "Save As...", Q(clash));
      continue;
    }
    if (QFileInfo::exists(chosen) && !IsSameFile(chosen, replaceFreely)) {
      const auto answer = ShowMessage(parent, MsgIcon::Exclamation, "Save As...",
                                      "The file " + QFileInfo(chosen).fileName() +
                                          " already exists. Do you want to replace it?",
                                      QMessageBox::Yes | QMessageBox::No);
      if (answer != QMessageBox::Yes) return Choice::KeptExisting;
    }
    *path = chosen;
    return Choice::Chosen;
  }
}

// The dialog of a deck to write starts in the folder of the deck it offers
// (the current deck's own), or in the project folder for the default name,
// with the bare name proposed: a dialog given a folder and a whole path
// would start wherever it was last used (after an import, outside the
// project).
FileRequest SaveRequest(const QString& projectFolder, const QString& offered) {
  FileRequest r;
  r.kind = FileRequest::Kind::Save;
  r.title = "Save File";
  const QFileInfo deck(offered);
  r.directory = deck.isAbsolute() ? deck.absolutePath() : projectFolder;
  r.fileName = deck.fileName();
  r.filters = DeckFilters();
  r.selectedFilter = r.filters.front();
  // The command asks its own question before replacing a file.
  r.confirmOverwrite = false;
  return r;
}

// Builds the deck from the input and writes it with its job files. On
// failure the message is shown and nothing on disk changed.
bool WriteDeck(Project& p, QWidget* parent, const QString& path) {
  std::string message = DeckSaveUnwritable(p, Std(path));
  // A file of the save that cannot be written is named before the build
  // marks the dam report.
  if (!message.empty()) {
    ShowMessage(parent, MsgIcon::Critical, "File Error", Q(message));
    return false;
  }
  KeptReport report(Std(path));
  if (!WriteInputRecords(p, Std(path), Std(path), {}, &message)) {
    // The dam report could not be marked: the disk's failure, named as such.
    if (message.rfind(kReportNotMarked, 0) == 0)
      ShowMessage(parent, MsgIcon::Critical, "File Error", Q(message));
    else
      ShowMessage(parent, MsgIcon::None, kProgramTitle, "Unable to generate file, check input forms");
    return false;
  }
  if (!WriteInputFile(p, Std(path), &message)) {
    ShowMessage(parent, MsgIcon::Critical, "File Error", Q(message));
    return false;
  }
  report.Saved();
  return true;
}

// `hideHome`: the home screen makes way (New File).
void ShowProjectInformation(Frame& frame, bool hideHome) {
  // The screens of the old input were closed and wait to be deleted; the
  // new screen 1 comes up once they are gone, or the area would be asked
  // to activate a window it no longer holds.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  QWidget* home = frame.Home();
  if (HasCommand("screens.show")) {
    RunCommand("screens.show", home, "The Project Information screen", {"1"});
    if (hideHome) frame.HomeSubWindow()->hide();
  } else if (HasCommand("home.cmdNext")) {
    RunCommand("home.cmdNext", home, "The Project Information screen");
  }
}

// A save of edited input names each grid record the deck will not hold
// (typed in part, or an empty one before filled ones where the table ends
// or closes up) or the engines will read otherwise than the grid shows it,
// and writes only when the engineer agrees. A deck saved as it was opened is
// not asked about: the open's notes named what it leaves out.
bool DroppedRecordsAccepted(Project& p, QWidget* parent) {
  StoreShownInput(p);
  if (p.dataChanged != -1) return true;
  const std::string question = SaveDropsQuestion(RecordsTheSaveDrops(p));
  return question.empty() || ShowMessage(parent, MsgIcon::Exclamation, "Save", Q(question),
                                         QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
}

bool AskYesNo(QWidget* parent, const QString& text) {
  return ShowMessage(parent, MsgIcon::Exclamation, "Warning", text,
                     QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
}

}  // namespace

QStringList DeckFilters() { return {"QLC Files (*.QLC *.qlc)", "All Files (*)"}; }

SaveAsWay SaveAsWayOf(std::int16_t newFileActive, std::int16_t inputFileNamed) {
  return newFileActive == -1 || inputFileNamed == 0 ? SaveAsWay::AskNewName : SaveAsWay::CurrentName;
}

bool DeckNameAllowed(const QString& path) { return !QFileInfo(path).fileName().contains('_'); }

bool InProjectDirectory(const QString& path, const QString& projectFolder) {
  if (path.isEmpty() || projectFolder.isEmpty()) return false;
  const QString folder = QFileInfo(QFileInfo(path).absolutePath()).canonicalFilePath();
  const QString project = QFileInfo(projectFolder).canonicalFilePath();
  return !folder.isEmpty() && folder == project;
}

void SetNewFileDefaults(Project& p) {
  p.inputs.SelectOption("frmPSType.optSingleCir");
  const std::string c = "frmPSConduit.";
  p.inputs.SetText(c + "txtEntranceLossCoefficient", "0.7");
  p.inputs.SetText(c + "txtWeirInletCoefficient", "3.1");
  p.inputs.SetText(c + "txtHighStageWeirCoefficient", "3.1");
  p.inputs.SetText(c + "txtHoodWeirInletCoefficient", "0.6");
  p.inputs.SetText(c + "txtConduitOrificeDischargeCoefficient", "0.61");
  p.inputs.SetText(c + "txtFilletSize", "6");
}

void RunInputWalk(Frame& frame) {
  Project& p = frame.project();
  // The program's own loading of data: no edit.
  ChangeTracker::Suspend quiet(frame.changes());
  LoadControlTextWindow(*frame.mdiArea());
  WalkInputText(p, p.damJobText);
  frame.ShowHome();
  if (QMdiSubWindow* sub = ControlTextSubWindow(*frame.mdiArea())) sub->hide();
  if (p.windows.hide) p.windows.hide("frmProjectInformation");
}

SaveAsResult SaveFirst(Frame& frame, QWidget* parent, bool makeCurrent) {
  Project& p = frame.project();
  const QString name = frame.inputFileNamed == -1 ? Q(p.currentInputFile) : QString(kDefaultDeckName);
  if (!DroppedRecordsAccepted(p, parent)) return SaveAsResult::Cancelled;
  QString path;
  if (ChooseDeckToWrite(parent, p, SaveRequest(Q(p.projectFolder), name), &path, Q(p.currentInputFile)) !=
      Choice::Chosen)
    return SaveAsResult::Cancelled;
  if (!WriteDeck(p, parent, path)) return SaveAsResult::Failed;
  if (makeCurrent) p.currentInputFile = Std(path);
  return SaveAsResult::Saved;
}

SaveAsResult SaveAs(Frame& frame, QWidget* parent) {
  Project& p = frame.project();
  try {
    if (!DroppedRecordsAccepted(p, parent)) return SaveAsResult::Cancelled;
    const SaveAsWay way = SaveAsWayOf(frame.newFileActive, frame.inputFileNamed);
    const FileRequest request = SaveRequest(
        Q(p.projectFolder), way == SaveAsWay::AskNewName ? QString(kDefaultDeckName) : Q(p.currentInputFile));
    QString path;
    switch (ChooseDeckToWrite(parent, p, request, &path)) {
      case Choice::DialogCancelled:
        frame.ShowHome();
        return SaveAsResult::Cancelled;
      case Choice::KeptExisting:
        return SaveAsResult::Cancelled;
      case Choice::Chosen:
        break;
    }
    // Written whatever dataChanged says: the chosen path becomes the
    // current deck, so it must hold the input.
    if (!WriteDeck(p, parent, path)) return SaveAsResult::Failed;
    p.currentInputFile = Std(path);
    if (way == SaveAsWay::CurrentName) p.sampleRecords.clear();
    frame.Home()->SetCaption("Quelda C [ " + path + " ]");
    p.dataChanged = 0;
    frame.newFileActive = 0;
    frame.inputFileNamed = -1;
    HideInputScreens(p);
    frame.ShowHome();
    return SaveAsResult::Saved;
  } catch (const std::exception&) {
    ShowMessage(parent, MsgIcon::Exclamation, "File Error", "Unable to Save File");
    return SaveAsResult::Failed;
  }
}

void NewFile(Frame& frame, QWidget* parent) {
  Project& p = frame.project();
  if (p.dataChanged == -1 &&
      AskYesNo(parent, "Do you want to save changes to the current file before creating a new file?") &&
      SaveFirst(frame, parent, true) != SaveAsResult::Saved)
    return;
  {
    ChangeTracker::Suspend quiet(frame.changes());
    frame.inputFileNamed = 0;
    frame.newFileActive = -1;
    frame.Home()->SetCaption("Quelda C - Input Interface (New File)");
    p.currentInputFile.clear();
    p.hydrographText.clear();
    // A new input inherits nothing of the previous one: job and element
    // texts, distributions and sampling settings go with the screens.
    UnloadInputScreens(p);
    ResetProjectData(p);
    RunInputWalk(frame);
    HideFormRestore(p, "frmProjectInformation");
    SetNewFileDefaults(p);
    if (p.windows.hide) {
      p.windows.hide("frmPSType");
      p.windows.hide("frmPSConduit");
    }
    p.dataChanged = 0;
  }
  ShowProjectInformation(frame, true);
}

void OpenFile(Frame& frame, QWidget* parent) {
  Project& p = frame.project();
  if (p.dataChanged == -1 && AskYesNo(parent, "Do you want to save changes before opening another file?") &&
      SaveFirst(frame, parent, false) != SaveAsResult::Saved)
    return;
  FileRequest request;
  request.kind = FileRequest::Kind::Open;
  request.title = "Open File";
  request.directory = Q(p.projectFolder);
  request.fileName = p.currentInputFile.empty() ? QString() : QFileInfo(Q(p.currentInputFile)).fileName();
  request.filters = DeckFilters();
  request.selectedFilter = request.filters.front();
  const QString path = ChooseFile(parent, request);
  if (path.isEmpty()) return;
  if (!InProjectDirectory(path, Q(p.projectFolder))) {
    ShowMessage(parent, MsgIcon::Exclamation, "Warning",
                "First, you must import the file into the current Vosk project directory.");
    return;
  }
  if (!QFileInfo(path).isFile()) {
    ShowMessage(parent, MsgIcon::Exclamation, "Error Message", "Invalid Filename");
    return;
  }
  // Read whole into a copy first: the current input is reset only once the
  // new deck is known to be readable.
  Project read(p);
  read.windows = WindowHooks{};
  DeckNotes notes;
  try {
    UnloadInputScreens(read);
    ResetProjectData(read);
    notes = ReadInputFile(read, Std(path));
  } catch (const std::exception& e) {
    // The message names the deck and why it could not be read.
    ShowMessage(parent, MsgIcon::Exclamation, "Error Message",
                QString::fromStdString(FileOpenErrorText(Std(path), e.what())));
    return;
  }
  {
    ChangeTracker::Suspend quiet(frame.changes());
    // The windows of the old input close; the copy's values take over.
    UnloadInputScreens(p);
    ResetProjectData(p);
    read.windows = p.windows;
    read.currentInputFile = Std(path);
    p = read;
    frame.inputFileNamed = -1;
    RunInputWalk(frame);
    frame.Home()->SetCaption("Quelda C ( " + QFileInfo(path).fileName() + " )");
    p.dataChanged = 0;
    frame.Home()->mnuSaveAs->setEnabled(true);
    HideInputScreens(p);
  }
  ShowProjectInformation(frame, false);
  // Rows the deck could not keep as stored were read as the engines read
  // them: said once, before the engineer saves over them.
  if (!notes.empty())
    ShowMessage(parent, MsgIcon::Exclamation, kDeckNotesTitle,
                QString::fromStdString(DataCheckText(Std(path), notes)));
}

void ImportFiles(Frame& frame, QWidget* parent) {
  Project& p = frame.project();
  if (p.projectFolder.empty()) return;
  FileRequest request;
  request.kind = FileRequest::Kind::OpenMany;
  request.title = "Import File";
  request.directory = QDir::currentPath();
  request.filters = DeckFilters();
  request.selectedFilter = request.filters.front();
  const QStringList files = ChooseFiles(parent, request);
  if (files.isEmpty()) return;
  auto importError = [parent] {
    ShowMessage(parent, MsgIcon::Exclamation, "Error Message", kImportErrorText);
  };
  for (const QString& file : files)
    if (file.contains('(') || file.contains(')')) return importError();
  const std::filesystem::path project(p.projectFolder);
  auto confirm = [parent](const std::string& name) {
    return ShowMessage(parent, MsgIcon::Exclamation, "Import Files",
                       "The file " + Q(name) + " already exists. Do you want to replace it?",
                       QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
  };
  for (const QString& file : files) {
    switch (ImportJobFile(std::filesystem::path(Std(file)), project, confirm)) {
      case ImportOutcome::Copied:
      case ImportOutcome::Declined:
        break;
      case ImportOutcome::SameFile:
        ShowMessage(parent, MsgIcon::Exclamation, "Import Error", kSameImportFileText);
        break;
      case ImportOutcome::InvalidHeader:
        ShowMessage(parent, MsgIcon::Exclamation, "Error Message", kInvalidImportFileText);
        return;
      case ImportOutcome::Unreadable:
      case ImportOutcome::WriteFailed:
        return importError();
    }
  }
}

}  // namespace quelda
