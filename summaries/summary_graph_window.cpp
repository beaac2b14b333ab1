/*
 * Shows the summary graph in a child window and lets the user choose its two fields and its type
 * in a separate dialog. The dialog's View hands the choice to ShowScreen, which stores it and
 * calls Draw; resizing, switching the type and the redraw command draw again from the stored
 * choice and the current run list. One window and one dialog exist at a time, reached through two
 * guarded pointers. The dialog is hidden rather than closed, so its choice lasts until the graph
 * window closes or a command discards it.
 */
#include "summaries/summary_graph_window.h"

#include <QAction>
#include <QCloseEvent>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <algorithm>
#include <iterator>

#include "common/gui/canvas_widget.h"
#include "common/gui/graph_styles.h"
#include "common/gui/grid_clipboard.h"
#include "common/gui/help_topics.h"
#include "common/gui/picture_file.h"
#include "common/gui/messages.h"
#include "common/gui/twips.h"
#include "common/gui/window_helpers.h"
#include "project/project.h"
#include "summaries/summary_graph.h"
#include "summaries/summary_graph_draw.h"

namespace quelda {

namespace {

// QPointer falls back to null when the widget is destroyed, so a window deleted along with its
// parent leaves no dangling pointer here.
QPointer<SummaryGraphWindow> gGraph;
QPointer<SummarySelectionsDialog> gSelections;

constexpr const char* kCaption = "Summary Graphics";
constexpr const char* kNoDataCaption = "Summary Graphics [ No Data ]";

QString Q(const std::string& s) { return QString::fromStdString(s); }
QRect Twips(int left, int top, int width, int height) { return {Px(left), Px(top), Px(width), Px(height)}; }

// The left edges of the buttons under the graph, in twips.
constexpr int kButtonLefts[] = {240, 1860, 3540, 5160};

}  // namespace

SummaryGraphWindow* OpenSummaryGraph() { return gGraph.data(); }

// ---------------------------------------------------------------- window

SummaryGraphWindow::SummaryGraphWindow(Project& project, QWidget* parent) : QWidget(parent), project_(project) {
  setObjectName("frmSummaryGraphics");
  setWindowTitle(kCaption);
  BuildControls();
  BuildMenus();
  // A graph's least size, wide enough for the button row as well.
  int buttonsRight = 0;
  // The row must fit its last button plus a right margin equal to the left one of 240 twips. A
  // button is at least 1275 twips wide and grows with its caption; ArrangeControls uses the same
  // width rule, so change both together.
  QPushButton* buttons[] = {cmdSel, cmdAlt, cmdCancel, cmdHelp};
  for (size_t k = 0; k < std::size(buttons); ++k)
    buttonsRight = std::max(buttonsRight, Px(kButtonLefts[k]) + std::max(Px(1275), buttons[k]->sizeHint().width()) +
                                              Px(kButtonLefts[0]));
  setMinimumSize(kLeastGraphWindow.expandedTo(QSize(buttonsRight, 0)));
  gGraph = this;
  // Slot 5 in the shell belongs to this window. registered_ records that the slot and the data
  // count were taken, so that they are given back exactly once, by closeEvent or else by the
  // destructor.
  if (Shell* s = CurrentShell()) {
    s->SetChildWindow(5, this);
    s->AddData(5);
    registered_ = true;
    s->FindFormToBuildItems();
  }
}

// Covers a window destroyed without a close event; after closeEvent registered_ is false and
// nothing happens here.
SummaryGraphWindow::~SummaryGraphWindow() {
  if (registered_) {
    if (Shell* s = CurrentShell()) {
      // The slot is emptied only while it still holds this window, so a successor that has already
      // registered keeps its entry.
      if (s->ChildWindow(5) == this) s->SetChildWindow(5, nullptr);
      s->RemoveData(5);
      s->FindFormToBuildItems();
    }
  }
}

// Both pictures start hidden, and Draw shows the one that fits the graph type. Both are resized
// together, so the Resized handler lets only the current one draw; otherwise each resize would
// draw twice.
void SummaryGraphWindow::BuildControls() {
  auto picture = [this](const char* name) {
    auto* p = new CanvasWidget(this);
    p->setObjectName(name);
    p->hide();
    connect(p, &CanvasWidget::Resized, this, [this, p] {
      if (p == ShownPicture()) Draw();
    });
    connect(p, &CanvasWidget::DoubleClicked, this, [] { PickCustomColor(); });
    return p;
  };
  picScatter = picture("picScatter");
  picLine = picture("picLine");
  auto button = [this](const QString& text, const char* name) {
    auto* b = new QPushButton(text, this);
    b->setObjectName(name);
    return b;
  };
  cmdSel = button("&Selections", "cmdSel");
  // The caption stays empty until ShowScreen knows which type the button should offer.
  cmdAlt = button("", "cmdAlt");
  cmdCancel = button("&Cancel", "cmdCancel");
  cmdHelp = button("&Help", "cmdHelp");
  connect(cmdSel, &QPushButton::clicked, this, &SummaryGraphWindow::Selections);
  connect(cmdAlt, &QPushButton::clicked, this, &SummaryGraphWindow::Alternate);
  connect(cmdCancel, &QPushButton::clicked, this, &QWidget::close);
  connect(cmdHelp, &QPushButton::clicked, this, [this] { ShowHelpTopic(this, kHelpSummaryGraphics); });
}

void SummaryGraphWindow::BuildMenus() {
  auto menu = [this](const QString& title, const char* name) {
    auto* m = new QMenu(title, this);
    m->setObjectName(name);
    menus_ << m;
    return m;
  };
  QMenu* file = menu("&File", "mnuFile");
  mnuSaveAs = AddNamedItem(file, "Save &As ...", "mnuSaveAs");
  // Printing the summary graph is not offered.
  mnuPrintPreview = AddNamedItem(file, "Print Pre&view ...", "mnuPrintPreview");
  mnuPrint = AddNamedItem(file, "&Print", "mnuPrint");
  mnuPrintPreview->setEnabled(false);
  mnuPrint->setEnabled(false);
  file->addSeparator();
  QAction* exit = AddNamedItem(file, "E&xit", "mnuExit");
  connect(mnuSaveAs, &QAction::triggered, this, &SummaryGraphWindow::SaveAs);
  connect(exit, &QAction::triggered, this, &QWidget::close);

  QMenu* edit = menu("&Edit", "mnuEdit");
  mnuCopyToClipboard = AddNamedItem(edit, "&Copy To Clipboard", "mnuCopyToClipboard");
  connect(mnuCopyToClipboard, &QAction::triggered, this, &SummaryGraphWindow::CopyToClipboard);

  QMenu* windows = menu("&Windows", "mnuWindows");
  AddTileAndCascade(*windows, this);
  AddWindowsEntries(*windows, this, mnuWindowsArray, 5);

  // A menu without items that opens the help topic when it is clicked.
  MakeHelpTopicMenu(menu("&Help", "mnuHelp"), this, kHelpSummaryGraphics);
}

// Refreshes the open-window entries of the Windows menu from the project's flags, which may have
// changed while another window was active.
void SummaryGraphWindow::Activated() {
  ShowWindowsEntries(mnuWindowsArray, 5, project_.childWindowOpen);
}

void SummaryGraphWindow::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  ArrangeControls();
}

// Both pictures get the same rectangle, so switching the type needs no new layout. The picture
// ends 595 twips above the bottom edge and the buttons start at 545, which leaves 50 twips above
// and below the row. The height is kept at 1 or more for a very low window.
void SummaryGraphWindow::ArrangeControls() {
  const int buttonHeight = Px(495);
  const int pictureHeight = std::max(1, height() - buttonHeight - Px(100));
  for (CanvasWidget* p : {picScatter, picLine}) p->setGeometry(0, 0, width(), pictureHeight);
  const int top = height() - buttonHeight - Px(50);
  QPushButton* buttons[] = {cmdSel, cmdAlt, cmdCancel, cmdHelp};
  for (size_t k = 0; k < std::size(buttons); ++k)
    buttons[k]->setGeometry(Px(kButtonLefts[k]), top, std::max(Px(1275), buttons[k]->sizeHint().width()), buttonHeight);
}

CanvasWidget* SummaryGraphWindow::ShownPicture() const { return isScatter_ ? picScatter : picLine; }

// ---------------------------------------------------------------- drawing

void SummaryGraphWindow::ShowScreen(int xField, int yField, bool scatter) {
  xField_ = xField;
  yField_ = yField;
  isScatter_ = scatter;
  // A new choice of fields may report missing data once more.
  noDataSaid_ = false;
  if (graphShownOnce_) Clear();
  // Must be set before Draw, which returns at once while it is false.
  graphShownOnce_ = true;
  Draw();
  // The button names the type it switches to, not the one on show.
  cmdAlt->setText(scatter ? "&Line Graph" : "Sca&tter Graph");
}

// Clearing first matters when no points are left: Draw then returns without touching the canvas,
// and the old graph would remain.
void SummaryGraphWindow::RedrawMe() {
  Clear();
  Draw();
}

// Wipes both pictures, so the hidden one cannot bring back an outdated graph. With graphDrawn_
// false, SaveAs leaves the caption alone. The chosen fields are kept, so a later Draw can restore
// the graph.
void SummaryGraphWindow::Clear() {
  graphDrawn_ = false;
  for (CanvasWidget* p : {picScatter, picLine}) {
    p->canvas().SetBackColor(0xFFFFFF);
    p->canvas().Clear();
    p->update();
  }
}

void SummaryGraphWindow::Draw() {
  // Nothing is drawn before the first choice of fields, nor without runs.
  if (!graphShownOnce_ || project_.summaryRunNames.empty()) return;
  // The points are read afresh on each call, so a redraw picks up changes in the run list.
  const GraphPoints points = LoadGraphPoints(project_, xField_, yField_);
  if (points.Empty()) {
    setWindowTitle(kNoDataCaption);
    // Draw also runs on every resize, so the message comes once per choice of fields. The flag is
    // set before the message is shown, so that a Draw running while it is open cannot raise a
    // second one.
    if (!noDataSaid_) {
      noDataSaid_ = true;
      ShowMessage(this, MsgIcon::None, "Quelda C", "Cannot draw a summary graph");
    }
    return;
  }
  CanvasWidget* shown = ShownPicture();
  (isScatter_ ? picLine : picScatter)->hide();
  shown->show();
  setWindowTitle(GraphCaption());
  // Read at each drawing, so changed graph colours take effect with the next redraw.
  const GraphStyle colors = CurrentGraphStyle();
  SummaryGraphStyle style;
  style.pointColor = colors.colors[0];
  style.textColor = colors.colors[1];
  // The clamp affects only the axis names: a field number of 60 would be labelled with name 49.
  DrawSummaryGraph(shown->canvas(), points, project_.summaryFieldNames(0, std::clamp(xField_, 0, 49)),
                   project_.summaryFieldNames(0, std::clamp(yField_, 0, 49)), isScatter_, style);
  graphDrawn_ = true;
  shown->update();
}

// Each graph type remembers its own saved file, so switching the type also switches the file named
// in the caption.
QString SummaryGraphWindow::GraphCaption() const {
  const QString& saved = isScatter_ ? savedScatterFile_ : savedLineFile_;
  if (isScatter_)
    return saved.isEmpty() ? "Summary Graphics [ Scatter Plot ]"
                           : "Summary Graphics [ Scatter Plot ] ( file: " + saved + " )";
  return saved.isEmpty() ? "Summary Graphics [ Line Graph ]" : "Summary Graphics [ Line Plot ] ( file: " + saved + " )";
}

// ---------------------------------------------------------------- commands

void SummaryGraphWindow::Selections() { ShowSummarySelections(project_, isScatter_); }

// The caption is chosen before the flag flips: leaving a scatter plot, the button must offer the
// scatter graph again.
void SummaryGraphWindow::Alternate() {
  cmdAlt->setText(isScatter_ ? "&Scatter Graph" : "&Line Graph");
  isScatter_ = !isScatter_;
  RedrawMe();
}

void SummaryGraphWindow::SaveAs() {
  FileRequest rq;
  rq.kind = FileRequest::Kind::Save;
  rq.title = "Save As";
  rq.directory = Q(project_.projectFolder);
  rq.filters = {"All Files (*.*)", "Bitmap Files (*.bmp)"};
  rq.selectedFilter = "Bitmap Files (*.bmp)";
  // The file dialog does not ask about overwriting, because the final name is known only after the
  // extension is added; the question follows below for that name.
  rq.confirmOverwrite = false;
  const QString path = ChooseFile(this, rq);
  if (path.isEmpty()) return;
  // The picture is a bitmap: a name typed without an extension gets ".bmp",
  // so that the file opens as what it is.
  const QString named = QFileInfo(path).suffix().isEmpty() ? path + ".bmp" : path;
  // The name \"run1\" has become \"run1.bmp\" by now, while \"run1.v2\" keeps its own suffix and
  // is still written as a bitmap.
  const QString full = QFileInfo(named).absoluteFilePath();
  if (QFileInfo::exists(full) &&
      ShowMessage(this, MsgIcon::Exclamation, "Save As...",
                  "The file " + full + " already exists. Do you want to replace it?",
                  QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
    return;
  // Written whole or not at all: a failed write leaves an earlier file.
  const bool written = SavePictureWhole(ShownPicture()->canvas().Image(), full, "BMP").empty();
  // Returning here keeps the file name remembered from an earlier successful save.
  if (!written) {
    ShowMessage(this, MsgIcon::Exclamation, "Save File", "Unable to save the graph as " + full + ".");
    return;
  }
  (isScatter_ ? savedScatterFile_ : savedLineFile_) = full;
  // The caption names the file in the form a drawing shows it; a window
  // without a graph ("No Data", nothing chosen yet) keeps its caption.
  if (graphDrawn_) setWindowTitle(GraphCaption());
}

void SummaryGraphWindow::CopyToClipboard() { CopyPictureToClipboard(ShownPicture()->canvas().Image()); }

// Gives the shell slot back at once, since the deletion itself is deferred until control returns
// to the event loop. The selections dialog goes too, and with it the fields last applied.
void SummaryGraphWindow::closeEvent(QCloseEvent* event) {
  event->accept();
  if (registered_) {
    registered_ = false;
    if (Shell* s = CurrentShell()) {
      if (s->ChildWindow(5) == this) s->SetChildWindow(5, nullptr);
      s->RemoveData(5);
      s->FindFormToBuildItems();
    }
  }
  CloseSummarySelections();
  // Cleared now rather than at the deferred deletion, so a ShowSummaryGraph call in between
  // creates a new window instead of reviving this one.
  if (gGraph == this) gGraph = nullptr;
  // Inside the MDI area the subwindow is the parent and owns this widget, so deleting the
  // subwindow deletes both.
  if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget())) {
    sub->hide();
    sub->deleteLater();
  } else {
    deleteLater();
  }
}

// Returns the existing window or creates one, and brings it to the front. An existing window keeps
// the Project it was built with; the argument matters only on creation. Nothing is plotted here
// for a new window until the caller follows with ShowScreen.
SummaryGraphWindow* ShowSummaryGraph(Project& project) {
  Shell* s = CurrentShell();
  SummaryGraphWindow* w = gGraph.data();
  if (!w) {
    w = new SummaryGraphWindow(project);
    if (s && s->MdiArea()) {
      QMdiSubWindow* sub = s->MdiArea()->addSubWindow(w);
      sub->setAttribute(Qt::WA_DeleteOnClose);
      KeepLeastSize(*sub);
      ShowMaximizedWithNormalSize(*sub, StandardChildSize(project.childWidth, project.childHeight));
    } else {
      w->resize(StandardChildSize(project.childWidth, project.childHeight));
    }
  }
  // The parent tells the two cases apart: a subwindow is activated in the MDI area and its menus
  // are shown, while a window without one is simply raised.
  if (auto* sub = qobject_cast<QMdiSubWindow*>(w->parentWidget())) {
    sub->show();
    w->show();
    if (s && s->MdiArea()) s->MdiArea()->setActiveSubWindow(sub);
    if (s) s->ShowMenusOf(w);
  } else {
    w->show();
    w->raise();
  }
  return w;
}

// ---------------------------------------------------------------- selections

SummarySelectionsDialog::SummarySelectionsDialog(Project& project, QWidget* parent)
    : QDialog(parent), project_(project) {
  setObjectName("frmSummarySelections");
  setWindowTitle("Summary Graph Selections");
  QFont font("MS Sans Serif");
  font.setPointSizeF(9.75);
  setFont(font);
  auto* fields = new QLabel("Summary Fields", this);
  fields->setGeometry(Twips(960, 180, 1815, 255));
  lstSumFields = new QListWidget(this);
  lstSumFields->setObjectName("lstSumFields");
  lstSumFields->setGeometry(Twips(60, 540, 3495, 3960));
  // Items are added in field order, so a list row is also the field number that Choose stores and
  // ShowScreen receives; sorting the list would break this. The names are read only here, so a
  // dialog that is merely hidden keeps showing the ones it was built with.
  const int count = std::clamp<int>(project_.summaryFieldCount[0], 0, Project::kSummaryFieldLimit);
  for (int k = 0; k < count; ++k) lstSumFields->addItem(Q(project_.summaryFieldNames(0, k)));
  (new QLabel("X - Coordinate", this))->setGeometry(Twips(5220, 360, 2235, 255));
  (new QLabel("Y - Coordinate", this))->setGeometry(Twips(5220, 1200, 2355, 255));
  auto button = [this](const char* text, const char* name, QRect r) {
    auto* b = new QPushButton(text, this);
    b->setObjectName(name);
    b->setGeometry(r);
    return b;
  };
  cmdChooseX = button("Choose ==>", "cmdChooseX", Twips(3720, 600, 1395, 495));
  cmdChooseY = button("Choose ==>", "cmdChooseY", Twips(3720, 1440, 1395, 495));
  // The text boxes only display the choice.
  auto text = [this](const char* name, QRect r) {
    auto* t = new QLineEdit(this);
    t->setObjectName(name);
    t->setReadOnly(true);
    t->setFocusPolicy(Qt::NoFocus);
    t->setGeometry(r);
    return t;
  };
  txtX = text("txtX", Twips(5220, 660, 3735, 375));
  txtY = text("txtY", Twips(5220, 1500, 3735, 375));
  // The group box is the parent of both radio buttons, which makes them exclusive.
  auto* frame = new QGroupBox("Graph Type", this);
  frame->setGeometry(Twips(3960, 2280, 2655, 2115));
  optScatter = new QRadioButton("Scatter Plot", frame);
  optScatter->setObjectName("optScatter");
  optScatter->setGeometry(Twips(180, 600, 2300, 495));
  optLine = new QRadioButton("Line Graph", frame);
  optLine->setObjectName("optLine");
  optLine->setGeometry(Twips(180, 1320, 2300, 495));
  cmdSumGraph = button("&View", "cmdSumGraph", Twips(7080, 2460, 1455, 495));
  cmdCancel = button("&Cancel", "cmdCancel", Twips(7080, 3120, 1455, 495));
  QPushButton* help = button("&Help", "cmdHeop", Twips(7080, 3780, 1455, 495));
  connect(cmdChooseX, &QPushButton::clicked, this, &SummarySelectionsDialog::ChooseX);
  connect(cmdChooseY, &QPushButton::clicked, this, &SummarySelectionsDialog::ChooseY);
  connect(cmdSumGraph, &QPushButton::clicked, this, &SummarySelectionsDialog::View);
  connect(cmdCancel, &QPushButton::clicked, this, &SummarySelectionsDialog::Cancel);
  connect(help, &QPushButton::clicked, this, [this] { ShowHelpTopic(this, kHelpSummarySelections); });
  cmdSumGraph->setEnabled(false);
  // The controls sit at fixed positions without a layout, so the dialog cannot be resized.
  setFixedSize(Px(9075), Px(4830));
  CenterForm(*this);
}

// Gives an empty text for a number outside the list, such as -1 for no field, and EnableView takes
// an empty text as not chosen.
QString SummarySelectionsDialog::NameOf(int field) const {
  if (field < 0 || field >= lstSumFields->count()) return {};
  return lstSumFields->item(field)->text();
}

// graphType is set before show because showEvent selects the radio button from it. The call
// returns without waiting for the user, although the dialog blocks the application's other
// windows.
void SummarySelectionsDialog::SetOptToShow(bool scatter) {
  graphType = scatter;
  setWindowModality(Qt::ApplicationModal);
  show();
  raise();
  activateWindow();
}

// Shows the fields last applied; View and Cancel both leave the pending fields in step with these.
void SummarySelectionsDialog::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  txtX->setText(NameOf(appliedX));
  txtY->setText(NameOf(appliedY));
  (graphType ? optScatter : optLine)->setChecked(true);
  EnableView();
}

// View needs both fields, and two different ones: choosing field 2 for X and for Y disables the
// button.
void SummarySelectionsDialog::EnableView() {
  cmdSumGraph->setEnabled(!txtX->text().isEmpty() && !txtY->text().isEmpty() && pendingX != pendingY);
}

void SummarySelectionsDialog::Choose(int* pending, QLineEdit* text) {
  const int row = lstSumFields->currentRow();
  // currentRow is -1 when no item is current; the earlier choice then stays.
  if (row < 0) return;
  *pending = row;
  text->setText(NameOf(row));
  EnableView();
}

void SummarySelectionsDialog::ChooseX() { Choose(&pendingX, txtX); }
void SummarySelectionsDialog::ChooseY() { Choose(&pendingY, txtY); }

// The choice is stored and the dialog hidden before the graph appears, since drawing may put up
// its own message. ShowSummaryGraph supplies the window, and ShowScreen passes it the fields and
// the type.
void SummarySelectionsDialog::View() {
  appliedX = pendingX;
  appliedY = pendingY;
  graphType = optScatter->isChecked();
  hide();
  ShowSummaryGraph(project_)->ShowScreen(appliedX, appliedY, graphType);
}

void SummarySelectionsDialog::Cancel() {
  // The next View draws what the dialog shows: the fields last applied.
  pendingX = appliedX < 0 ? 0 : appliedX;
  // While nothing has been applied both pending fields become 0, but the boxes come back empty, so
  // View stays disabled until both fields are chosen.
  pendingY = appliedY < 0 ? 0 : appliedY;
  hide();
}

// Closing the dialog from its frame counts as Cancel: the event is refused and the dialog only
// hidden, so the object and its applied fields remain.
void SummarySelectionsDialog::closeEvent(QCloseEvent* event) {
  event->ignore();
  Cancel();
}

// With create false the result is null when no dialog exists. The project is used only when a
// dialog is created; an existing one keeps its own.
SummarySelectionsDialog* SummarySelections(Project& project, bool create) {
  if (!gSelections && create) {
    Shell* s = CurrentShell();
    gSelections = new SummarySelectionsDialog(project, s ? s->MainWindow() : nullptr);
  }
  return gSelections.data();
}

void ShowSummarySelections(Project& project, bool scatter) { SummarySelections(project, true)->SetOptToShow(scatter); }

// The pointer is reset at once although the deletion is deferred, so the next request builds a new
// dialog with current field names and without the old choice.
void CloseSummarySelections() {
  if (!gSelections) return;
  gSelections->hide();
  gSelections->deleteLater();
  gSelections = nullptr;
}

// Makes the window and the dialog reachable by command name. The commands that open something take
// the project from the current shell and do nothing without one; redraw and clear do nothing while
// no graph window exists.
void RegisterSummaryGraphCommands() {
  RegisterCommand("window.5", [](QWidget*, const QStringList&) {
    if (Shell* s = CurrentShell()) ShowSummaryGraph(s->project());
  });
  RegisterCommand("summarygraph.selections", [](QWidget*, const QStringList&) {
    if (Shell* s = CurrentShell()) ShowSummarySelections(s->project(), true);
  });
  RegisterCommand("summarygraph.redraw", [](QWidget*, const QStringList&) {
    if (gGraph) gGraph->RedrawMe();
  });
  RegisterCommand("summarygraph.clear", [](QWidget*, const QStringList&) {
    if (!gGraph) return;
    // Clear does not touch the caption, so it is set here; a later redraw puts the graph's own
    // caption back if there are points.
    gGraph->setWindowTitle(kNoDataCaption);
    gGraph->Clear();
  });
  RegisterCommand("summarygraph.closeSelections", [](QWidget*, const QStringList&) { CloseSummarySelections(); });
}

}  // namespace quelda
