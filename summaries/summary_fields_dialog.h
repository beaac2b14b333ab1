// "frmSummaryFields", the modal dialog that chooses the summary fields of
// both levels and the layout of the summary tables, and saves or loads that
// choice as a run index file. A thin view of FieldChooser
// (field_chooser.h): each command copies the lists' selections in, runs the
// model and shows the lists again. OK applies the choice and the layout,
// writes the project's SUMMARY.IDE and rebuilds the open summary tables;
// Cancel leaves everything as it was.
#pragma once

#include <QDialog>
#include <array>

#include "summaries/field_chooser.h"

class QAction;
class QListWidget;
class QPushButton;
class QRadioButton;

namespace quelda {

class SummaryFieldsDialog : public QDialog {
  Q_OBJECT
 public:
  explicit SummaryFieldsDialog(Project& project, QWidget* parent = nullptr);

  FieldChooser& Chooser() { return chooser_; }

  // ---- commands
  void Insert(int level);
  void Remove(int level);
  void RemoveAll(int level);
  void Ok();
  void OpenIndexFile();
  void SaveIndexFileAs();

  std::array<QListWidget*, 2> lstAvailable{};
  std::array<QListWidget*, 2> lstSelected{};
  std::array<QPushButton*, 2> cmdTransfer{};
  std::array<QPushButton*, 2> cmdDelete{};
  std::array<QPushButton*, 2> cmdClear{};
  QPushButton* cmdOK = nullptr;
  QPushButton* cmdCancel = nullptr;
  QRadioButton* optColumn = nullptr;
  QRadioButton* optRow = nullptr;
  QAction* mnuSummaryLoad = nullptr;
  QAction* mnuSummarySaveAs = nullptr;
  QAction* mnuSummaryExit = nullptr;

 private:
  void BuildControls();
  // Lists, layout option and enabled commands from the model.
  void ShowChoice();
  // The lists' selections and current items into the model.
  void ReadMarks(int level);
  // Loads a run index file; false when it could not be read or holds an
  // item that is not a number.
  bool LoadIndexFile(const std::string& path);

  Project& project_;
  FieldChooser chooser_;
};

// Shows the dialog modally over `parent` (Options > Specify Summary Fields).
void ShowSummaryFieldsDialog(Project& project, QWidget* parent);

}  // namespace quelda
