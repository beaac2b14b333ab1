// The New, Open and Delete Project dialogs of the frame's File menu.
#pragma once

#include <QDialog>

class QComboBox;
class QFileSystemModel;
class QLineEdit;
class QPushButton;
class QTreeView;

namespace quelda {

class Frame;

class ProjectDialog : public QDialog {
  Q_OBJECT
 public:
  enum class Kind { New, Open, Delete };
  ProjectDialog(Frame& frame, Kind kind);

  // The directory chosen in the list.
  QString ChosenDirectory() const { return chosen_; }
  void ChooseDirectory(const QString& dir);
  QLineEdit* txtEnterName = nullptr;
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
};

}  // namespace quelda
