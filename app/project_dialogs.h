// The New, Open and Delete Project dialogs of the frame's File menu.
#pragma once

#include <QDialog>
#include <QStringList>

class QComboBox;
class QFileSystemModel;
class QLineEdit;
class QPushButton;
class QTreeView;

namespace quelda {

class Frame;

// The folder the Open and Delete Project lists start in: the parent of the
// open project, else the parent of the most recent project that still
// exists, else the current directory.
QString ProjectDialogStartFolder(const QString& projectFolder, const QStringList& recent,
                                 const QString& currentDirectory);

// The directory a path typed into the Open or Delete Project dialog names:
// blanks around it and a trailing separator dropped, a relative path taken
// from the folder the list shows. Empty when nothing is typed.
QString TypedProjectDirectory(const QString& typed, const QString& listFolder);

class ProjectDialog : public QDialog {
  Q_OBJECT
 public:
  enum class Kind { New, Open, Delete };
  ProjectDialog(Frame& frame, Kind kind);

  // The directory chosen in the list.
  QString ChosenDirectory() const { return chosen_; }
  void ChooseDirectory(const QString& dir);
  QLineEdit* txtEnterName = nullptr;
  // Open and Delete: the path of the project, chosen in the list or typed.
  QLineEdit* txtPath = nullptr;
  QPushButton* cmdOK = nullptr;
  QPushButton* cmdCancel = nullptr;
  QPushButton* cmdHelp = nullptr;
  QComboBox* driverList = nullptr;
  QTreeView* dirList = nullptr;

  void Ok();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void SetListRoot(const QString& root);
  void SelectCompletion(const QString& prefix);
  Frame& frame_;
  Kind kind_;
  QFileSystemModel* model_ = nullptr;
  QString chosen_;
  QString listRoot_;
};

}  // namespace quelda
