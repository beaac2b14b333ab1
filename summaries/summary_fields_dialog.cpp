/*
 * Lets the user choose the fields and the layout of the summary tables on two levels. The choice
 * lives in chooser_, and the widgets only mirror it: a button handler copies the list selections
 * into the chooser with ReadMarks where it needs them, changes the chooser, and redraws everything
 * with ShowChoice. Index files enter through LoadIndexFile and leave through SaveIndexFileAs
 * without the project's own index being written. Ok is the step that applies the choice to that
 * index and refreshes the open tables.
 */
#include "summaries/summary_fields_dialog.h"

#include <QAction>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>

#include "common/gui/help_topics.h"
#include "common/gui/messages.h"
#include "common/gui/twips.h"
#include "common/gui/window_helpers.h"
#include "common/text.h"
#include "project/run_index.h"
#include "project/save_file.h"
#include "summaries/summary_window.h"

namespace quelda {

namespace {

QRect Twips(int left, int top, int width, int height) { return {Px(left), Px(top), Px(width), Px(height)}; }

}  // namespace

SummaryFieldsDialog::SummaryFieldsDialog(Project& project, QWidget* parent)
    : QDialog(parent), project_(project), chooser_(project) {
  setObjectName("frmSummaryFields");
  setWindowTitle("Summary Fields");
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  QFont font("MS Sans Serif");
  font.setPointSizeF(8.25);
  font.setBold(true);
  setFont(font);
  // Every later user of the second level's count sees what the dialog offers.
  project_.summaryFieldCount[1] = static_cast<std::int16_t>(chooser_.Offered(1));
  // The widgets must exist before ShowChoice runs, since it fills them through the member pointers
  // set here.
  BuildControls();
  // An index that cannot be read leaves the selected lists empty.
  LoadIndexFile(SummaryIndexPath(project_));
  ShowChoice();
  CenterForm(*this);
}

void SummaryFieldsDialog::BuildControls() {
  auto* bar = new QMenuBar(this);
  QMenu* file = bar->addMenu("&File");
  mnuSummaryLoad = file->addAction("&Open");
  mnuSummaryLoad->setObjectName("mnuSummaryLoad");
  mnuSummarySaveAs = file->addAction("Save &As");
  mnuSummarySaveAs->setObjectName("mnuSummarySaveAs");
  file->addSeparator();
  mnuSummaryExit = file->addAction("E&xit");
  mnuSummaryExit->setObjectName("mnuSummaryExit");
  QAction* help = bar->addAction("&Help");
  help->setObjectName("mnuSummaryHelp");
  connect(mnuSummaryLoad, &QAction::triggered, this, &SummaryFieldsDialog::OpenIndexFile);
  connect(mnuSummarySaveAs, &QAction::triggered, this, &SummaryFieldsDialog::SaveIndexFileAs);
  // Exit and Cancel both end in reject, which bypasses Ok, so the choice is not applied to the
  // index.
  connect(mnuSummaryExit, &QAction::triggered, this, &QDialog::reject);
  connect(help, &QAction::triggered, this, [this] { ShowHelpTopic(this, kHelpSummaryFields); });
  // The designed positions lie below the menu bar.
  const int top = bar->sizeHint().height();
  // Positions are given as if there were no menu bar; this shifts them all down by its height, and
  // the fixed window size at the end adds the same amount.
  auto place = [top](QWidget* w, QRect r) { w->setGeometry(r.translated(0, top)); };

  // Captions keep their designed place and are as wide as this system's
  // font needs.
  auto widen = [](QWidget* w) { w->resize(std::max(w->width(), w->sizeHint().width()), w->height()); };
  auto label = [&](const char* text, QRect r) {
    auto* l = new QLabel(text, this);
    place(l, r);
    widen(l);
  };
  label("Top-Level Available", Twips(960, 180, 2055, 255));
  label("Top-Level Selected", Twips(6000, 180, 2055, 255));
  label("Second-Level Available", Twips(840, 3720, 2055, 255));
  label("Second-Level Selected", Twips(5880, 3720, 2535, 255));
  label("Summary Fields:", Twips(360, 7200, 1455, 255));
  // Both levels share one layout, the second 3600 twips lower. Its buttons stand at 4200, 4800 and
  // 5400, and OK and Cancel continue the same step at 6000 and 6600.
  for (int level = 0; level <= 1; ++level) {
    const int y = level == 0 ? 480 : 4080;
    const int by = level == 0 ? 600 : 4200;
    auto list = [&](const QString& name, int x) {
      auto* w = new QListWidget(this);
      w->setObjectName(name);
      w->setSelectionMode(QAbstractItemView::ExtendedSelection);
      place(w, Twips(x, y, 3495, 2985));
      return w;
    };
    lstAvailable[level] = list(QString("lstAvailable%1").arg(level), 120);
    lstSelected[level] = list(QString("lstSelected%1").arg(level), 5160);
    auto button = [&](const char* text, const QString& name, int dy) {
      auto* b = new QPushButton(text, this);
      b->setObjectName(name);
      place(b, Twips(3720, by + dy, 1335, 432));
      return b;
    };
    cmdTransfer[level] = button("&Insert ->", QString("cmdTransfer%1").arg(level), 0);
    cmdDelete[level] = button("<- &Remove", QString("cmdDelete%1").arg(level), 600);
    cmdClear[level] = button("Remove &All", QString("cmdClear%1").arg(level), 1200);
    // The level is captured by value because the handler runs long after the loop variable is
    // gone.
    connect(cmdTransfer[level], &QPushButton::clicked, this, [this, level] { Insert(level); });
    connect(cmdDelete[level], &QPushButton::clicked, this, [this, level] { Remove(level); });
    connect(cmdClear[level], &QPushButton::clicked, this, [this, level] { RemoveAll(level); });
    connect(lstAvailable[level], &QListWidget::itemDoubleClicked, this, [this, level] { Insert(level); });
  }
  // Enter therefore inserts on the second level, rather than closing the dialog, unless another
  // button has the focus.
  cmdTransfer[1]->setDefault(true);
  cmdOK = new QPushButton("&OK", this);
  cmdOK->setObjectName("cmdOK");
  place(cmdOK, Twips(3720, 6000, 1335, 432));
  cmdCancel = new QPushButton("&Cancel", this);
  cmdCancel->setObjectName("cmdCancel");
  place(cmdCancel, Twips(3720, 6600, 1335, 432));
  connect(cmdOK, &QPushButton::clicked, this, &SummaryFieldsDialog::Ok);
  connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
  optColumn = new QRadioButton("By Column", this);
  optColumn->setObjectName("optColumn");
  place(optColumn, Twips(1920, 7200, 1215, 255));
  optRow = new QRadioButton("By Row", this);
  optRow->setObjectName("optRow");
  place(optRow, Twips(1920, 7440, 1095, 255));
  widen(optColumn);
  widen(optRow);
  // Switching the layout makes both radio buttons emit toggled; only the one turned on writes the
  // order, "1" for By Column and "2" for By Row.
  connect(optColumn, &QRadioButton::toggled, this, [this](bool on) {
    if (on) chooser_.order = "1";
  });
  connect(optRow, &QRadioButton::toggled, this, [this](bool on) {
    if (on) chooser_.order = "2";
  });
  setFixedSize(Px(8790), Px(8175) + top);
}

// Rebuilds the whole display from chooser_, so any selection not yet taken over by ReadMarks is
// lost here. It has to run after every change to the chooser, because nothing else updates the
// lists or the enabled buttons.
void SummaryFieldsDialog::ShowChoice() {
  auto show = [this](QListWidget* w, const ChooserList& list, int level) {
    const QSignalBlocker block(w);
    w->clear();
    for (int k = 0; k < list.Size(); ++k)
      w->addItem(QString::fromStdString(chooser_.Name(level, list.numbers[static_cast<std::size_t>(k)])));
    // NoUpdate moves the current row without selecting it; the selection comes from the marks
    // alone, set in the next step. An index outside the list, such as -1, leaves no current row.
    if (list.current >= 0 && list.current < list.Size()) w->setCurrentRow(list.current, QItemSelectionModel::NoUpdate);
    for (int k = 0; k < list.Size(); ++k) w->item(k)->setSelected(list.marked[static_cast<std::size_t>(k)]);
  };
  for (int level = 0; level <= 1; ++level) {
    show(lstAvailable[level], chooser_.Available(level), level);
    show(lstSelected[level], chooser_.Selected(level), level);
    cmdTransfer[level]->setEnabled(chooser_.TransferEnabled(level));
    cmdDelete[level]->setEnabled(chooser_.DeleteEnabled(level));
    // Remove All follows the same condition as Remove.
    cmdClear[level]->setEnabled(chooser_.DeleteEnabled(level));
  }
  cmdOK->setEnabled(chooser_.OkEnabled());
  mnuSummarySaveAs->setEnabled(chooser_.OkEnabled());
  // With signals blocked, showing the order does not write it back: a stored value other than "1"
  // is displayed as By Row but kept as it is.
  const QSignalBlocker b1(optColumn), b2(optRow);
  optColumn->setChecked(chooser_.order == "1");
  // Qt ignores unchecking the checked button of an exclusive pair, so a change to By Row takes
  // effect here, where checking this button clears the other.
  optRow->setChecked(chooser_.order != "1");
}

// Selection changes are not connected to any handler, so the chooser learns of them only here.
// List positions must still match those ShowChoice filled in, which is why this runs before the
// chooser is changed.
void SummaryFieldsDialog::ReadMarks(int level) {
  auto read = [](QListWidget* w, ChooserList& list) {
    for (int k = 0; k < list.Size() && k < w->count(); ++k)
      list.marked[static_cast<std::size_t>(k)] = w->item(k)->isSelected();
    // currentRow gives -1 when no row is current, a value ShowChoice accepts.
    list.current = w->currentRow();
  };
  read(lstAvailable[level], chooser_.Available(level));
  read(lstSelected[level], chooser_.Selected(level));
}

void SummaryFieldsDialog::Insert(int level) {
  // Without this step the chooser would work on the marks of the last display instead of what the
  // user has selected since.
  ReadMarks(level);
  chooser_.Insert(level);
  ShowChoice();
}

void SummaryFieldsDialog::Remove(int level) {
  ReadMarks(level);
  chooser_.Remove(level);
  ShowChoice();
}

void SummaryFieldsDialog::RemoveAll(int level) {
  chooser_.RemoveAll(level);
  ShowChoice();
}

// Replaces the chooser's content even when it returns false, so a caller must redraw in either
// case. The widgets are not touched, which lets the constructor use it before the first display.
bool SummaryFieldsDialog::LoadIndexFile(const std::string& path) {
  // Every load starts from the stored layout.
  chooser_.order = LoadSummaryOrderSetting();
  QFile file(QString::fromStdString(OpenablePath(path)));
  // A file that cannot be read loads as an empty one.
  if (!file.open(QIODevice::ReadOnly)) {
    chooser_.LoadIndexText("");
    return false;
  }
  const QByteArray bytes = file.readAll();
  // readAll returns whatever it got before an error and reports nothing itself; checking
  // afterwards keeps a partly read index from being taken for a complete one.
  if (file.error() != QFileDevice::NoError) {
    chooser_.LoadIndexText("");
    return false;
  }
  // Only a text with something other than a number where one is expected counts as a failure;
  // other load results are accepted.
  return chooser_.LoadIndexText(bytes.toStdString()) != FieldChooser::LoadResult::NotANumber;
}

void SummaryFieldsDialog::Ok() {
  // The chosen fields go into the index as it stands on disk, under the
  // project's lock, so that a run entered meanwhile keeps its entry.
  FieldChooser::ApplyResult applied;
  std::string message;
  if (!UpdateSummaryIndex(
          project_,
          [&](Project& p) {
            // The choice is applied to the project handed to this callback, and the result is kept
            // outside it to decide below whether the open tables need rebuilding.
            applied = chooser_.Apply(p);
            return true;
          },
          &message))
    ShowMessage(this, MsgIcon::Exclamation, "Error Message", QString::fromStdString(message));
  // The open tables show the new fields, order and layout at once.
  if (applied.Any()) RebuildOpenSummaryTables();
  accept();
}

void SummaryFieldsDialog::OpenIndexFile() {
  FileRequest rq;
  rq.kind = FileRequest::Kind::Open;
  rq.title = "Open";
  rq.directory = QString::fromStdString(project_.projectFolder);
  rq.filters = {"All Files (*.*)", "IDE Files (*.IDE)"};
  rq.selectedFilter = "IDE Files (*.IDE)";
  const QString path = ChooseFile(this, rq);
  // Cancelling the file dialog leaves the current choice untouched.
  if (path.isEmpty()) return;
  const bool ok = LoadIndexFile(path.toStdString());
  // The lists are redrawn before any message appears, so they already show what the load left in
  // the chooser while the user reads it.
  ShowChoice();
  if (!ok) ShowMessage(this, MsgIcon::Exclamation, "Error Message", "Open IDE File Error");
}

void SummaryFieldsDialog::SaveIndexFileAs() {
  FileRequest rq;
  rq.kind = FileRequest::Kind::Save;
  rq.title = "Save As";
  rq.directory = QString::fromStdString(project_.projectFolder);
  rq.fileName = QString::fromStdString(project_.projectFolder + "/Summary.IDE");
  rq.filters = {"All Files (*.*)", "IDE Files (*.IDE)"};
  rq.selectedFilter = "IDE Files (*.IDE)";
  // The question about replacing a file is asked below in the program's own words; leaving this on
  // would ask twice.
  rq.confirmOverwrite = false;
  const QString path = ChooseFile(this, rq);
  if (path.isEmpty()) return;
  if (QFileInfo::exists(path) &&
      ShowMessage(this, MsgIcon::Exclamation, "Save As...",
                  "Summary IDE file " + QFileInfo(path).fileName() + " already exists. Do you want to replace it?",
                  QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
    return;
  // The stored count may disagree with the name list, and the range built from it must stay inside
  // the vector: a count of 5 with 3 names gives 3, a negative one gives 0.
  const int runs = std::clamp<int>(project_.summaryRunCount, 0, static_cast<int>(project_.summaryRunNames.size()));
  const std::vector<std::string> names(project_.summaryRunNames.begin(), project_.summaryRunNames.begin() + runs);
  if (!SaveWholeFile(path.toStdString(), QByteArray::fromStdString(chooser_.IndexText(names)))) {
    // Said, not swallowed: the user would otherwise take the file for saved.
    ShowMessage(this, MsgIcon::Exclamation, "Save As...", "Unable to write the file " + path + ".");
    return;
  }
  // Reached only after a successful write, so a failed one does not mark the choice as saved.
  chooser_.Saved();
  ShowChoice();
}

void ShowSummaryFieldsDialog(Project& project, QWidget* parent) {
  // The dialog keeps a reference to the project, which must outlive this modal call. The result of
  // exec is not needed because Ok has done its work before the dialog closes.
  SummaryFieldsDialog dialog(project, parent);
  dialog.exec();
}

}  // namespace quelda
