// The summary graph: "frmSummaryGraphics", child window 5, which draws one
// top-level summary field against another over every run of the project as
// a scatter plot or a line graph (summary_graph.h), saves the picture as a
// bitmap and copies it; and "frmSummarySelections", the dialog that chooses
// the two fields and the graph type. The dialog is shown application-modal
// without blocking (the frame takes no input meanwhile); View and Cancel
// hide it and it keeps its choice until the graph window or the auxiliary
// summary table closes.
#pragma once

#include <QDialog>
#include <QWidget>
#include <array>
#include <string>

#include "common/gui/shell.h"

class QAction;
class QLineEdit;
class QListWidget;
class QMenu;
class QPushButton;
class QRadioButton;

namespace quelda {

class CanvasWidget;
class Project;

class SummaryGraphWindow : public QWidget, public MenuOwner, public WindowsMenuHolder {
  Q_OBJECT
 public:
  explicit SummaryGraphWindow(Project& project, QWidget* parent = nullptr);
  ~SummaryGraphWindow() override;

  // Draws fields xField against yField (top-level field numbers).
  void ShowScreen(int xField, int yField, bool scatter);
  // Clears and draws again (after a run was deleted).
  void RedrawMe();
  // Erases both pictures.
  void Clear();
  bool isScatter() const { return isScatter_; }
  void setScatter(bool scatter) { isScatter_ = scatter; }

  // ---- commands
  void Selections();  // cmdSel
  void Alternate();   // cmdAlt: the other graph type
  void SaveAs();
  void CopyToClipboard();

  // The picture of the graph type shown.
  CanvasWidget* ShownPicture() const;

  // MenuOwner, WindowsMenuHolder
  QList<QMenu*> Menus() const override { return menus_; }
  void Activated() override;
  WindowsEntries& WindowsMenuArray() override { return mnuWindowsArray; }

  CanvasWidget* picScatter = nullptr;
  CanvasWidget* picLine = nullptr;
  QPushButton* cmdSel = nullptr;
  QPushButton* cmdAlt = nullptr;
  QPushButton* cmdCancel = nullptr;
  QPushButton* cmdHelp = nullptr;
  QAction* mnuSaveAs = nullptr;
  QAction* mnuPrintPreview = nullptr;
  QAction* mnuPrint = nullptr;
  QAction* mnuCopyToClipboard = nullptr;
  WindowsEntries mnuWindowsArray{};

 protected:
  void closeEvent(QCloseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void BuildControls();
  void BuildMenus();
  void ArrangeControls();
  void Draw();
  // "Summary Graphics [ Scatter Plot ]" or "[ Line Graph ]", or with the
  // file last saved from that graph type "[ Scatter Plot ] ( file: ... )"
  // or "[ Line Plot ] ( file: ... )".
  QString GraphCaption() const;

  Project& project_;
  int xField_ = 0, yField_ = 0;
  bool isScatter_ = true;
  bool graphShownOnce_ = false;
  // "Cannot draw a summary graph" is said once for each choice of fields.
  bool noDataSaid_ = false;
  // A graph is on the picture shown (not cleared, not "No Data").
  bool graphDrawn_ = false;
  QString savedScatterFile_, savedLineFile_;
  bool registered_ = false;
  QList<QMenu*> menus_;
};

class SummarySelectionsDialog : public QDialog {
  Q_OBJECT
 public:
  explicit SummarySelectionsDialog(Project& project, QWidget* parent = nullptr);

  // Shows the dialog with `scatter` as the graph type.
  void SetOptToShow(bool scatter);
  void ChooseX();
  void ChooseY();
  void View();
  void Cancel();

  int appliedX = -1, appliedY = -1;
  bool graphType = true;
  int pendingX = 0, pendingY = 0;

  QListWidget* lstSumFields = nullptr;
  QLineEdit* txtX = nullptr;
  QLineEdit* txtY = nullptr;
  QPushButton* cmdChooseX = nullptr;
  QPushButton* cmdChooseY = nullptr;
  QRadioButton* optScatter = nullptr;
  QRadioButton* optLine = nullptr;
  QPushButton* cmdSumGraph = nullptr;
  QPushButton* cmdCancel = nullptr;

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void Choose(int* pending, QLineEdit* text);
  void EnableView();
  QString NameOf(int field) const;

  Project& project_;
};

// The window while it is open.
SummaryGraphWindow* OpenSummaryGraph();
// Shows the window, loading it when it is not open (under the frame's MDI
// area when there is a shell, else as a window of its own).
SummaryGraphWindow* ShowSummaryGraph(Project& project);
// The selection dialog, created when `create` and it does not exist.
SummarySelectionsDialog* SummarySelections(Project& project, bool create);
// Shows the selection dialog application-modal, without blocking.
void ShowSummarySelections(Project& project, bool scatter);
// Unloads the selection dialog.
void CloseSummarySelections();

// "window.5" (the frame's RaiseScreen(5)), "summarygraph.selections",
// "summarygraph.redraw", "summarygraph.clear" and "summarygraph.closeSelections".
void RegisterSummaryGraphCommands();

}  // namespace quelda
