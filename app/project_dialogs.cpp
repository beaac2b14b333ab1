#include "app/project_dialogs.h"

#include <QComboBox>
#include <QDir>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeView>

#include "app/frame.h"
#include "app/layout.h"
#include "project/project.h"
#include "common/gui/help_topics.h"
#include "common/gui/window_helpers.h"

namespace quelda {

namespace {

QRect Tw(int left, int top, int width, int height) {
  return QRect(Px(left), Px(top), Px(width), Px(height));
}

// The New Project name field: the user types the new directory's name behind
// the path already in it, so the caret stands at the end whenever the field
// takes the focus or is clicked. The caret is put there directly, in the
// same event: a synthesised End key would land an event-loop pass later and
// after the dialog's own select-all on showing, or on another widget. A
// selection the program made before the focus came (the part of a refused
// name) is kept.
class NameField : public QLineEdit {
 public:
  using QLineEdit::QLineEdit;

 protected:
  void focusInEvent(QFocusEvent* event) override {
    const bool programSelection = hasSelectedText();
    QLineEdit::focusInEvent(event);
    if (!programSelection) end(false);
  }
  void mouseReleaseEvent(QMouseEvent* event) override {
    QLineEdit::mouseReleaseEvent(event);
    end(false);
  }
};

}  // namespace

QString ProjectDialogStartFolder(const QString& projectFolder, const QStringList& recent,
                                 const QString& currentDirectory) {
  auto parentOf = [](const QString& dir) -> QString {
    if (dir.isEmpty()) return {};
    const QFileInfo info(QDir::cleanPath(dir));
    if (!info.isDir()) return {};
    const QDir parent = info.absoluteDir();
    return parent.exists() ? parent.absolutePath() : QString();
  };
  QString start = parentOf(projectFolder);
  for (int i = 0; start.isEmpty() && i < recent.size(); ++i) start = parentOf(recent[i]);
  return start.isEmpty() ? QDir(currentDirectory).absolutePath() : start;
}

QString TypedProjectDirectory(const QString& typed, const QString& listFolder) {
  const QString t = typed.trimmed();
  if (t.isEmpty()) return {};
  const QString path = QDir::isAbsolutePath(t) ? t : QDir(listFolder).filePath(t);
  return QDir::cleanPath(path);
}

ProjectDialog::ProjectDialog(Frame& frame, Kind kind) : QDialog(&frame), frame_(frame), kind_(kind) {
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowCloseButtonHint);
  model_ = new QFileSystemModel(this);
  model_->setFilter(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Drives);
  model_->setRootPath("/");
  dirList = new QTreeView(this);
  dirList->setModel(model_);
  for (int c = 1; c < model_->columnCount(); ++c) dirList->hideColumn(c);
  dirList->header()->hide();
  driverList = new QComboBox(this);
  // The places the directory list starts from. Open and Delete start where
  // the projects are (beside the open or the last project, else the current
  // directory); every dialog offers the user's home folder and the file
  // system's root besides.
  if (kind != Kind::New) {
    const Project& project = frame.project();
    driverList->addItem(ProjectDialogStartFolder(QString::fromStdString(project.projectFolder),
                                                 frame.recentProjects().Entries(),
                                                 QDir::currentPath()));
  }
  if (driverList->findText(QDir::homePath()) < 0) driverList->addItem(QDir::homePath());
  for (const QFileInfo& d : QDir::drives())
    if (driverList->findText(d.absoluteFilePath()) < 0) driverList->addItem(d.absoluteFilePath());
  cmdOK = new QPushButton("&OK", this);
  cmdCancel = new QPushButton("&Cancel", this);
  cmdHelp = new QPushButton("&Help", this);
  cmdOK->setDefault(true);
  auto* label = new QLabel(this);
  QString helpTopic;

  switch (kind) {
    case Kind::New: {
      setWindowTitle("New Project");
      setFixedSize(Px(5910), Px(3705) - Px(400));
      label->setText("Project to create:");
      label->setGeometry(Tw(600, 180, 1650, 225));
      txtEnterName = new NameField(this);
      txtEnterName->setGeometry(Tw(600, 480, 3492, 312));
      // The list starts below the name field and the "Create in:" label
      // stands beside the place list, so that no control hides another.
      dirList->setGeometry(Tw(600, 840, 3492, 1900));
      auto* label2 = new QLabel("Create &in:", this);
      label2->setGeometry(Tw(600, 2790, 1032, 192));
      label2->setBuddy(driverList);
      driverList->setGeometry(Tw(1650, 2760, 2442, 288));
      cmdOK->setGeometry(Tw(4440, 600, 1095, 435));
      cmdCancel->setGeometry(Tw(4440, 1440, 1095, 435));
      cmdHelp->setGeometry(Tw(4440, 2280, 1095, 435));
      txtEnterName->installEventFilter(this);
      helpTopic = kHelpNewProject;
      break;
    }
    case Kind::Open:
      setWindowTitle("Open Project");
      setFixedSize(Px(5640), Px(3450) - Px(400));
      label->setText("Project to open:");
      label->setGeometry(Tw(600, 240, 1575, 255));
      txtPath = new QLineEdit(this);
      txtPath->setGeometry(Tw(600, 540, 3192, 312));
      dirList->setGeometry(Tw(600, 900, 3192, 1590));
      driverList->setGeometry(Tw(600, 2700, 3192, 288));
      cmdOK->setGeometry(Tw(4140, 660, 1155, 435));
      cmdCancel->setGeometry(Tw(4140, 1500, 1155, 435));
      cmdHelp->setGeometry(Tw(4140, 2340, 1155, 435));
      helpTopic = kHelpOpenProject;
      break;
    case Kind::Delete:
      setWindowTitle("Delete Project");
      setFixedSize(Px(5790), Px(3750) - Px(400));
      label->setText("Project to delete:");
      label->setGeometry(Tw(600, 240, 2172, 252));
      txtPath = new QLineEdit(this);
      txtPath->setGeometry(Tw(600, 540, 3435, 312));
      dirList->setGeometry(Tw(600, 900, 3435, 2040));
      driverList->setGeometry(Tw(600, 3000, 3435, 315));
      cmdOK->setGeometry(Tw(4320, 660, 1155, 435));
      cmdCancel->setGeometry(Tw(4320, 1500, 1155, 435));
      cmdHelp->setGeometry(Tw(4320, 2340, 1155, 435));
      helpTopic = kHelpDeleteProject;
      break;
  }
  cmdOK->setEnabled(false);

  connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(cmdHelp, &QPushButton::clicked, this, [this, helpTopic] { ShowHelpTopic(this, helpTopic); });
  connect(cmdOK, &QPushButton::clicked, this, &ProjectDialog::Ok);
  connect(driverList, &QComboBox::currentTextChanged, this, [this](const QString& root) {
    SetListRoot(root);
  });
  connect(dirList, &QTreeView::clicked, this, [this](const QModelIndex& index) {
    ChooseDirectory(model_->filePath(index));
  });
  // In the Open and Delete lists the arrow keys choose as a click does (in
  // New Project a chosen folder moves the focus to the name field).
  if (kind != Kind::New) {
    label->setBuddy(txtPath);
    // A typed path is the chosen directory; the checks of OK judge it as
    // they judge one chosen in the list.
    connect(txtPath, &QLineEdit::textEdited, this, [this](const QString& text) {
      chosen_ = TypedProjectDirectory(text, listRoot_);
      cmdOK->setEnabled(!chosen_.isEmpty());
    });
    connect(dirList->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current) {
              if (current.isValid() && dirList->hasFocus()) ChooseDirectory(model_->filePath(current));
            });
  }

  SetListRoot(driverList->currentText());
  CenterForm(*this);
  if (txtEnterName) {
    txtEnterName->setFocus();
    txtEnterName->end(false);
  }
}

void ProjectDialog::SetListRoot(const QString& root) {
  const QModelIndex idx = model_->index(root);
  dirList->setRootIndex(idx);
  listRoot_ = root;
  chosen_.clear();
  if (txtPath) txtPath->clear();
  if (kind_ != Kind::New) cmdOK->setEnabled(false);
  if (txtEnterName) txtEnterName->setText(root == "/" ? root : root + "/");
}

void ProjectDialog::ChooseDirectory(const QString& dir) {
  chosen_ = dir;
  if (txtEnterName) {
    txtEnterName->setText(dir == "/" ? dir : dir + "/");
    txtEnterName->setFocus();
    txtEnterName->end(false);
  } else {
    if (txtPath) txtPath->setText(dir);
    cmdOK->setEnabled(true);
  }
}

bool ProjectDialog::eventFilter(QObject* watched, QEvent* event) {
  if (watched == txtEnterName) {
    if (event->type() == QEvent::KeyPress) {
      auto* ke = static_cast<QKeyEvent*>(event);
      const QString t = ke->text();
      // Every typed character (Backspace included) enables OK; keys that
      // type nothing (End, the arrows, Delete) do not, and are never refused.
      const bool printable = !t.isEmpty() && t[0].isPrint();
      if (printable || ke->key() == Qt::Key_Backspace) cmdOK->setEnabled(true);
      if (printable) {
        const QChar c = t[0];
        const bool accepted = (c.unicode() < 128 && c.isLetterOrNumber()) || c == QLatin1Char(':') ||
                              c == QLatin1Char('\\') || c == QLatin1Char('/');
        if (!accepted) return true;  // the character is not entered
      }
    }
  }
  return QDialog::eventFilter(watched, event);
}

void ProjectDialog::SelectCompletion(const QString& prefix) {
  txtEnterName->setSelection(static_cast<int>(prefix.size()),
                             static_cast<int>(txtEnterName->text().size() - prefix.size()));
  txtEnterName->setFocus();  // the selection stays (see NameField)
}

void ProjectDialog::Ok() {
  switch (kind_) {
    case Kind::New: {
      NewProjectCheck check = NewProjectCheck::Ok;
      QString prefix;
      if (frame_.NewProjectOk(txtEnterName->text(), &check, &prefix)) {
        accept();
        return;
      }
      if (check == NewProjectCheck::Nested || check == NewProjectCheck::Exists) {
        SelectCompletion(prefix);
        cmdOK->setEnabled(false);
      }
      break;
    }
    case Kind::Open:
      if (chosen_.isEmpty()) return;
      if (frame_.OpenProjectOk(chosen_)) {
        accept();
        return;
      }
      cmdOK->setEnabled(false);
      break;
    case Kind::Delete:
      if (chosen_.isEmpty()) return;
      setEnabled(false);
      cmdOK->setEnabled(false);
      frame_.DeleteProjectOk(chosen_);
      setEnabled(true);
      cmdOK->setEnabled(false);
      chosen_.clear();
      txtPath->clear();
      dirList->clearSelection();
      break;
  }
}

}  // namespace quelda
