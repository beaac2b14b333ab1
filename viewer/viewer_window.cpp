/*
 * Shows the viewer's texts in seven read-only boxes, one a tab, and carries out the menu commands
 * on the current one. `OpenFile` stores a file in `texts_`; it reaches the box when `OnTabChanged`
 * asks `ShowTab` for the text and hands it to `ShowInBox`. `shown_` keeps the string last put in
 * the box, and copy, find, save and print index it with the box's caret positions, so the two must
 * stay equal. Code that shows or hides tabs sets `settingLayout_` to mute `OnTabChanged`
 * meanwhile, and sees to the refresh itself.
 */
#include "viewer/viewer_window.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QColorDialog>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFontDialog>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QTabWidget>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QVBoxLayout>
#include <cmath>
#include <tuple>

#include "common/gui/graph_styles.h"
#include "common/gui/help_topics.h"
#include "common/gui/mdi_arrange.h"
#include "common/gui/messages.h"
#include "common/gui/print_dialog.h"
#include "common/gui/window_helpers.h"
#include "common/text.h"
#include "project/project.h"
#include "viewer/editor_settings.h"
#include "viewer/find_dialog.h"
#include "viewer/viewer_dialogs.h"
#include "viewer/viewer_save.h"

namespace quelda {

namespace {

constexpr int Px(int twips) { return twips / 15; }

// These three tables are indexed by tab number, like `boxes_`, `shown_` and `texts_.text`, so
// their order must stay the same.
const char* const kTabCaptions[kViewerTabCount] = {"Spillway Output",    "LHI Input",      "LSP Samples",
                                                   "Quelda Output",      "Breach Progression",
                                                   "Breach Details",     "Summary Output"};
const char* const kBoxNames[kViewerTabCount] = {"txtOutEditor", "txtLHIEditor", "txtLSPEditor",
                                                "txtQueldaEditor", "txtHCTEditor", "txtBREEditor",
                                                "txtSummaryEditor"};
const char* const kGuardKinds[kViewerTabCount] = {".out", ".lhi", ".lsp", ".out", ".HCT", ".BRE", ".out"};

// A fixed-pitch face that is installed: the system's own, else one that
// Debian installs, else the first the font database knows.
QString InstalledFixedPitchFamily() {
  QStringList candidates{QFontDatabase::systemFont(QFontDatabase::FixedFont).family(), "DejaVu Sans Mono",
                         "Liberation Mono", "Nimbus Mono PS", "Noto Mono", "FreeMono"};
  candidates += QFontDatabase::families();
  for (const QString& family : candidates)
    if (QFontDatabase::hasFamily(family) && QFontDatabase::isFixedPitch(family)) return family;
  return candidates.front();
}

QFont EditorFont(const QString& family, double size, bool bold, bool italic) {
  QFont f(family);
  // "Courier New" is seldom installed here: an installed fixed-pitch face
  // stands in, named outright so that a printer, which matches faces on its
  // own, gets the same face as the screen.
  f.setStyleHint(QFont::TypeWriter);
  f.setFixedPitch(true);
  if (!QFontDatabase::hasFamily(family)) {
    static const QString fixedPitch = InstalledFixedPitchFamily();
    f.setFamily(fixedPitch);
  }
  f.setPointSizeF(size);
  f.setBold(bold);
  f.setItalic(italic);
  return f;
}

// The font of the characters of the box's selection (of the character
// before the caret when nothing is selected); nullopt when the selection
// mixes faces, sizes or styles.
std::optional<QFont> SelectionFont(const QPlainTextEdit& box) {
  const QTextCursor c = box.textCursor();
  const QFont base = box.document()->defaultFont();
  // A fragment's format holds just what was set on it; the document's default font supplies the
  // rest.
  auto resolve = [&](const QTextCharFormat& f) { return f.font().resolve(base); };
  if (!c.hasSelection()) return resolve(c.charFormat());
  const int a = c.selectionStart(), b = c.selectionEnd();
  std::optional<QFont> first;
  auto key = [](const QFont& f) {
    return std::make_tuple(f.family(), f.pointSizeF(), f.bold(), f.italic());
  };
  for (QTextBlock block = box.document()->findBlock(a); block.isValid() && block.position() < b;
       block = block.next()) {
    for (auto it = block.begin(); !it.atEnd(); ++it) {
      const QTextFragment fr = it.fragment();
      // Fragments outside the selection are skipped: for positions 5 to 9, one at 0 with length 5
      // ends at 5 and does not count.
      if (fr.position() + fr.length() <= a || fr.position() >= b) continue;
      const QFont f = resolve(fr.charFormat());
      if (!first) {
        first = f;
      } else if (key(*first) != key(f)) {
        return std::nullopt;
      }
    }
  }
  return first ? first : resolve(c.charFormat());
}

bool IsOrdinaryFile(const QString& path) {
  const QFileInfo fi(path);
  return fi.isFile() && !fi.isHidden();
}

}  // namespace

// One byte becomes one character and a line end becomes a single LF, which matches how the text
// document counts positions. CR LF is replaced first: "A CR LF B" gives one break, while the
// lone-CR step run first would leave two.
QString DisplayText(const std::string& bytes) {
  QString s = QString::fromLatin1(bytes.data(), static_cast<qsizetype>(bytes.size()));
  s.replace(QLatin1String("\r\n"), QLatin1String("\n"));
  s.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  return s;
}

// Turns shown text back into the CR LF bytes that `SaveViewerText` and `PrintDocuments` expect. A
// lone CR or LF in the file read comes out as CR LF, so the result can differ from the file.
std::string CrLfBytes(const QString& shown) {
  QString s = shown;
  s.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
  return s.toLatin1().toStdString();
}

// ---------------------------------------------------------------- window

ViewerWindow::ViewerWindow(Project& project, QWidget* parent) : QWidget(parent), project_(project) {
  setObjectName("frmEditor");
  setWindowTitle(kUntitledCaption);
  resize(StandardChildSize(project_.childWidth, project_.childHeight));
  tbEditor_ = new QTabWidget(this);
  tbEditor_->setObjectName("tbEditor");
  tbEditor_->setUsesScrollButtons(false);
  for (int t = 0; t < kViewerTabCount; ++t) {
    auto* box = new QPlainTextEdit;
    box->setObjectName(kBoxNames[t]);
    box->setReadOnly(true);
    // Read-only boxes still show the caret and take the selection keys.
    box->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    box->setLineWrapMode(QPlainTextEdit::NoWrap);
    box->setFont(EditorFont("Courier New", t == 5 ? 9 : 10, false, false));
    box->installEventFilter(this);
    boxes_[t] = box;
    tbEditor_->addTab(box, kTabCaptions[t]);
  }
  // Set before the signal is connected, so `OnTabChanged` does not run on a window still being
  // built.
  tbEditor_->setCurrentIndex(6);
  connect(tbEditor_, &QTabWidget::currentChanged, this, &ViewerWindow::OnTabChanged);
  // The tabs fill the window at every size.
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(tbEditor_);
  BuildMenus();
}

ViewerWindow::~ViewerWindow() = default;

// `LoadViewer` puts the window straight into a sub-window, which becomes its parent; without one
// this is null and callers must cope.
QMdiSubWindow* ViewerWindow::SubWindow() const { return qobject_cast<QMdiSubWindow*>(parentWidget()); }

// Builds the menus and keeps them in `menus_`. `menu` makes a top-level menu and `item` an action
// wired to a member function; a null slot means the action is connected separately, because it
// needs an argument or acts on the frame and not on the viewer.
void ViewerWindow::BuildMenus() {
  auto menu = [this](const QString& title, const char* name) {
    QMenu* m = new QMenu(title, this);
    m->setObjectName(name);
    menus_ << m;
    return m;
  };
  auto item = [this](QMenu* m, const QString& caption, const char* name, void (ViewerWindow::*slot)()) {
    QAction* a = m->addAction(caption);
    a->setObjectName(name);
    if (slot) connect(a, &QAction::triggered, this, slot);
    return a;
  };
  mnuFile = menu("&File", "mnuFile");
  mnuOpen = item(mnuFile, "&Open...", "mnuOpen", &ViewerWindow::mnuOpen_Click);
  mnuSaveAs = item(mnuFile, "Save &As...", "mnuSaveAs", nullptr);
  mnuSaveSelectedAs = item(mnuFile, "Save &Selected As...", "mnuSaveSelectedAs", nullptr);
  connect(mnuSaveAs, &QAction::triggered, this, [this] { mnuSaveAs_Click(false); });
  connect(mnuSaveSelectedAs, &QAction::triggered, this, [this] { mnuSaveAs_Click(true); });
  mnuFile->addSeparator();
  mnuPrint = item(mnuFile, "&Print...", "mnuPrint", &ViewerWindow::mnuPrint_Click);
  mnuFile->addSeparator();
  mnuExit = item(mnuFile, "E&xit", "mnuExit", &ViewerWindow::mnuExit_Click);

  mnuEdit = menu("&Edit", "mnuEdit");
  mnuCopy = item(mnuEdit, "C&opy", "mnuCopy", &ViewerWindow::mnuCopy_Click);
  mnuCopy->setShortcut(QKeySequence("Ctrl+C"));
  mnuEdit->addSeparator();
  mnuFind = item(mnuEdit, "&Find...", "mnuFind", &ViewerWindow::mnuFind_Click);
  mnuFind->setShortcut(QKeySequence("Ctrl+F"));
  // Copy is offered when the menu opens on a selection; the state stays
  // until the menu opens again.
  connect(mnuEdit, &QMenu::aboutToShow, this,
          [this] { mnuCopy->setEnabled(ActiveBox()->textCursor().hasSelection()); });

  mnuSettings = menu("&Settings", "mnuSettings");
  QMenu* colors = mnuSettings->addMenu("&Colors");
  colors->setObjectName("mnuColors");
  mnuBackground = item(colors, "&Background", "mnuBackground", &ViewerWindow::mnuBackground_Click);
  mnuForeground = item(colors, "&Foreground", "mnuForeground", &ViewerWindow::mnuForeground_Click);
  mnuFont = item(mnuSettings, "&Font", "mnuFont", &ViewerWindow::mnuFont_Click);

  mnuWindows = menu("&Windows", "mnuWindows");
  mnuCascade = item(mnuWindows, "&Cascade", "mnuCascade", nullptr);
  mnuTileHorizontal = item(mnuWindows, "Tile &Horizontal", "mnuTileHorizontal", nullptr);
  mnuTileVertical = item(mnuWindows, "Tile &Vertical", "mnuTileVertical", nullptr);
  auto mdi = [] { return CurrentShell() ? CurrentShell()->MdiArea() : nullptr; };
  connect(mnuCascade, &QAction::triggered, this, [mdi] {
    if (QMdiArea* m = mdi()) CascadeSubWindows(*m);
  });
  connect(mnuTileHorizontal, &QAction::triggered, this, [mdi] {
    if (QMdiArea* m = mdi()) TileSubWindows(*m, TileDirection::Horizontal);
  });
  connect(mnuTileVertical, &QAction::triggered, this, [mdi] {
    if (QMdiArea* m = mdi()) TileSubWindows(*m, TileDirection::Vertical);
  });
  AddWindowsEntries(*mnuWindows, this, mnuWindowsArray, 4);  // the frame ticks the active window's entry

  mnuHelp = menu("&Help", "mnuHelp");
  mnuAbout = item(mnuHelp, "&Contents", "mnuAbout", &ViewerWindow::mnuAbout_Click);
}

int ViewerWindow::CurrentTab() const { return tbEditor_->currentIndex(); }

// Brings a tab to the front with whatever is loaded now. The order matters: tabs are shown, the
// chosen one is made current, and the rest are hidden last, when the chosen tab, which
// `LoadedLayout` marks visible, is already current. An out-of-range number changes nothing.
void ViewerWindow::SetCurrentTab(int tab) {
  if (tab < 0 || tab >= kViewerTabCount) return;
  // The tabs follow the files just loaded, not those held when the window
  // was last activated.
  const TabLayout l = LoadedLayout(texts_, tab);
  // Mutes `OnTabChanged`, since a visibility change may move the current tab; the flag is off
  // again for the switch below, which has to fill the box.
  settingLayout_ = true;
  for (int t = 0; t < kViewerTabCount; ++t)
    if (l.visible[static_cast<std::size_t>(t)]) tbEditor_->setTabVisible(t, true);
  settingLayout_ = false;
  if (tab == CurrentTab()) {
    // Files loaded since the tab became current are shown all the same.
    OnTabChanged(tab);
  } else {
    tbEditor_->setCurrentIndex(tab);
  }
  settingLayout_ = true;
  for (int t = 0; t < kViewerTabCount; ++t)
    if (!l.visible[static_cast<std::size_t>(t)]) tbEditor_->setTabVisible(t, false);
  settingLayout_ = false;
}

// ---------------------------------------------------------------- loading

void ViewerWindow::OpenFile(const QString& theFile, int index) {
  const OpenResult r = LoadIntoTab(texts_, theFile.toStdString(), index, project_.summaryRunCount,
                                   currentSpillway_, theFile.toLatin1().toStdString());
  switch (r) {
    case OpenResult::Ignored:
    case OpenResult::Unreadable:
      return;
    case OpenResult::NoRuns:
      setWindowTitle(kUntitledCaption);
      return;
    case OpenResult::Loaded:
      break;
  }
  FormatBox(index);
  if (index == 3) FormatBox(6);
  // A load into tab 2 refreshes whichever tab is current. After other loads the box waits for a
  // tab change or `SetCurrentTab`.
  if (index == 2) OnTabChanged(CurrentTab());
}

void ViewerWindow::FormatBox(int tab) {
  const auto s = ReadEditorSettings(tab);
  if (!s) return;  // a setting that is not a colour, size or switch
  const QFont font = EditorFont(s->fontName, s->fontSize, s->bold, s->italic);
  const QColor text = ColorOf(s->selColor);
  ApplyWholeTextFormat(tab, &font, &text);
  // Read after `ApplyWholeTextFormat`, which writes the text colour into the same palette; a copy
  // taken earlier would put the old colour back.
  QPalette pal = boxes_[tab]->palette();
  pal.setColor(QPalette::Base, ColorOf(s->backColor));
  boxes_[tab]->setPalette(pal);
}

// Applies a font, a colour or both to the whole box; a null pointer leaves that part as it is. The
// box's own font and palette reach only text without a format of its own, so fragments formatted
// by a command must be merged over as well.
void ViewerWindow::ApplyWholeTextFormat(int tab, const QFont* font, const QColor* colour) {
  QPlainTextEdit* box = boxes_[tab];
  // Text a command formatted in part takes the new format too.
  if (partlyFormatted_[tab]) {
    QTextCharFormat f;
    if (font) f.setFont(*font, QTextCharFormat::FontPropertiesSpecifiedOnly);
    if (colour) f.setForeground(*colour);
    QTextCursor c(box->document());
    c.select(QTextCursor::Document);
    c.mergeCharFormat(f);
  }
  if (font) box->setFont(*font);
  if (colour) {
    QPalette pal = box->palette();
    pal.setColor(QPalette::Text, *colour);
    box->setPalette(pal);
  }
}

// Puts a text in the box and records it in `shown_`. It does nothing when the box holds the text
// already, because `setPlainText` would throw away the caret, the selection and the scroll
// position.
void ViewerWindow::ShowInBox(int tab, const QString& text) {
  // `characterCount` includes the final paragraph mark: "AB" counts 3, which is 2 + 1.
  if (shown_[tab] == text && boxes_[tab]->document()->characterCount() == text.size() + 1) return;
  shown_[tab] = text;
  boxes_[tab]->setPlainText(text);
  partlyFormatted_[tab] = false;
}

void ViewerWindow::OnTabChanged(int tab) {
  if (tab < 0 || settingLayout_) return;
  TabView v = ShowTab(texts_, tab, [](const std::string& f) {
    return FindFileNoCase(f).has_value();
  });
  ShowInBox(tab, DisplayText(v.text));
  setWindowTitle(QString::fromStdString(v.caption));
}

// Adapts the tabs to the texts held when the window is activated, in the order of `SetCurrentTab`:
// show, switch, hide.
void ViewerWindow::Activated() {
  const TabLayout l = ActivationLayout(texts_, CurrentTab());
  const int before = CurrentTab();
  settingLayout_ = true;
  for (int t = 0; t < kViewerTabCount; ++t)
    if (l.visible[t]) tbEditor_->setTabVisible(t, true);
  tbEditor_->setCurrentIndex(l.current);
  for (int t = 0; t < kViewerTabCount; ++t)
    if (!l.visible[t]) tbEditor_->setTabVisible(t, false);
  settingLayout_ = false;
  // The switch was muted, so the new tab is filled here; if the tab stayed, its box is left alone.
  if (CurrentTab() != before) OnTabChanged(CurrentTab());
}

void ViewerWindow::ResetToUntitled() {
  texts_ = ViewerTexts{};
  for (int t = 0; t < kViewerTabCount; ++t) ShowInBox(t, QString());
  setWindowTitle(kUntitledCaption);
}

// ---------------------------------------------------------------- guard

bool ViewerWindow::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    for (int t = 0; t < kViewerTabCount; ++t) {
      if (watched != boxes_[t]) continue;
      auto* key = static_cast<QKeyEvent*>(event);
      // Printable characters count as typing, with or without Shift; with Ctrl, Alt or Meta they
      // are commands. Caret keys have no printable text and go on to the box.
      const bool typed = !key->text().isEmpty() && key->text().at(0).isPrint() &&
                         !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
      if (!typed) break;
      ShowMessage(this, MsgIcon::Exclamation, "Edit",
                  QStringLiteral("Warning! You cannot change the Quelda %1 files").arg(kGuardKinds[t]));
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

// ---------------------------------------------------------------- file commands

void ViewerWindow::mnuOpen_Click() {
  FileRequest r;
  r.kind = FileRequest::Kind::Open;
  r.title = "Open";
  r.directory = QString::fromStdString(project_.projectFolder);
  r.filters = QStringList{"All Files(*.*)", "Quelda Output Files(*.out)"};
  r.selectedFilter = r.filters[1];
  const QString path = ChooseFile(this, r);
  if (path.isEmpty()) return;
  const int t = CurrentTab();
  std::string bytes;
  if (!IsOrdinaryFile(path) || !ReadWholeFile(path.toStdString(), &bytes)) {
    ShowMessage(this, MsgIcon::Information, "Quelda IDE", "No such File");
  } else {
    // The file is shown whole at once, even when no run is listed and `OpenFile` below reads
    // nothing. With runs, `OpenFile` loads it again the usual way and so adds what belongs to the
    // tab: the spillway cut, the summary, the stored format.
    texts_.FileOf(t) = path.toStdString();
    texts_.text[t] = bytes;
    ShowInBox(t, DisplayText(bytes));
  }
  OpenFile(path, t);
}

void ViewerWindow::mnuSaveAs_Click(bool selectedOnly) {
  const QString title = selectedOnly ? "Save Selected As" : "Save As";
  FileRequest r;
  r.kind = FileRequest::Kind::Save;
  r.title = title;
  r.directory = QString::fromStdString(project_.projectFolder);
  r.filters = QStringList{"All Files (*.*)", "PDF File (*.pdf)", "Text File(*.txt)"};
  r.selectedFilter = r.filters[1];
  const QString path = ChooseFile(this, r);
  if (path.isEmpty()) return;
  const int t = CurrentTab();
  QString text = shown_[t];
  if (selectedOnly) {
    const QTextCursor c = boxes_[t]->textCursor();
    // Caret positions index `shown_` directly, a line break being one character in both. With
    // nothing selected the length is 0 and the text saved is empty.
    text = text.mid(c.selectionStart(), c.selectionEnd() - c.selectionStart());
  }
  // The whole summary is set in 10 points; other tabs, and a selection from any tab, in 8.
  const int pdfSize = (!selectedOnly && t == 6) ? 10 : 8;
  const std::string p = path.toStdString();
  switch (SaveViewerText(p, CrLfBytes(text), pdfSize)) {
    case SaveResult::Saved:
      break;
    case SaveResult::BadName:
      ShowMessage(this, MsgIcon::Exclamation, title, QString::fromStdString(SaveBadNameMessage(p)));
      break;
    case SaveResult::Failed:
      ShowMessage(this, MsgIcon::Exclamation, title, QString::fromStdString(SaveFailedMessage(p)));
      break;
  }
}

// Counts the lines of `font` in the text band of a page. On a device 2400 units high a unit is 10
// and the band 2000; a line height of 36 gives 55.6, cut to 55, of which `UsableLinesPerPage`
// leaves 53.
int PrintLinesThatFit(const QFont& font, QPaintDevice& device) {
  // The page is 240 units high; text fills the 200 units below the top
  // margin of 20.
  const double unit = device.height() / 240.0;
  const double lineHeight = QFontMetricsF(font, &device).height();
  if (!(lineHeight > 0)) return 0;
  return static_cast<int>(std::trunc(200.0 * unit / lineHeight));
}

void ViewerWindow::mnuPrint_Click() {
  const int t = CurrentTab();
  QPlainTextEdit* box = boxes_[t];
  const QTextCursor c = box->textCursor();
  PrintDialog dialog;
  // With a selection the dialog starts on printing just that; otherwise it starts with the flags
  // of the last accepted print, `kNoSelection` added.
  dialog.flags = c.hasSelection() ? PrintDialog::kSelection : (printFlags_ | PrintDialog::kNoSelection);
  if (!CurrentViewerDialogs().print(this, dialog)) return;
  printFlags_ = dialog.flags;
  QString text = shown_[t];
  if (dialog.flags & PrintDialog::kSelection)
    text = text.mid(c.selectionStart(), c.selectionEnd() - c.selectionStart());
  // The face, size and style shown, resolved as the screen resolves them: a
  // text format alone carries no fixed-pitch hint, and a printer would fall
  // back to a proportional face that loses the report's columns.
  const QFont shown = SelectionFont(*box).value_or(box->font());
  PrintText(CrLfBytes(text), EditorFont(shown.family(), shown.pointSizeF(), shown.bold(), shown.italic()));
}

// Prints the text page by page, copies included. Text coordinates are worked out from a page 240
// units high, and the lines per page come from the same font and printer as the drawing, so a
// page's lines stay within the band. A font too tall for three lines yields no documents and
// nothing is printed.
void ViewerWindow::PrintText(const std::string& crlfText, const QFont& font) {
  QPrinter& printer = CurrentPrinter();
  const int perPage = UsableLinesPerPage(PrintLinesThatFit(font, printer));
  const int copies = std::max(1, printer.copyCount());
  const auto documents = PrintDocuments(crlfText, perPage, copies);
  if (documents.empty()) return;
  // Copies are printed here, each a document of its own; a file takes
  // them one after another (a second document would replace the first).
  const bool toFile = !printer.outputFileName().isEmpty();
  // The copies are already in `documents`; leaving the count up would multiply them. It is
  // restored when printing ends and in `fail`.
  printer.setCopyCount(1);
  QPainter painter;
  auto fail = [&] {
    printer.setCopyCount(copies);
    ShowMessage(this, MsgIcon::Exclamation, "Printer Error", "Unable to print, check printer.");
  };
  bool open = false;
  // Two copies on a printer make two print jobs, with a begin and an end for each; to a file they
  // share one, parted by a new page.
  for (std::size_t d = 0; d < documents.size(); ++d) {
    if (!open) {
      if (!painter.begin(&printer)) return fail();
      open = true;
    } else {
      printer.newPage();
    }
    // Units mapped by hand: a painter window would scale the font as well.
    const double unit = printer.height() / 240.0;
    const double origin = 20 * unit;
    painter.setFont(font);
    painter.setPen(Qt::black);
    const QFontMetricsF fm(font, &printer);
    const auto& pages = documents[d];
    for (std::size_t p = 0; p < pages.size(); ++p) {
      if (p > 0) printer.newPage();
      double y = origin + fm.ascent();
      for (const std::string& line : pages[p].lines) {
        painter.drawText(QPointF(origin, y), QString::fromLatin1(line.data(), static_cast<qsizetype>(line.size())));
        y += fm.height();
      }
      // The footer lies 225 units down, 20 + 205, which is 5 below the 200-unit text band.
      painter.drawText(QPointF(origin, origin + 205 * unit + fm.ascent()),
                       QString::fromStdString(pages[p].footer));
    }
    if (!toFile) {
      painter.end();
      open = false;
    }
  }
  if (open) painter.end();
  printer.setCopyCount(copies);
}

void ViewerWindow::mnuExit_Click() {
  if (QMdiSubWindow* sub = SubWindow()) {
    sub->close();
  } else {
    close();
  }
}

// Takes the viewer out of the shell before it goes. This must happen on closing, since the
// sub-window is deleted then and slot 4 would keep a dangling pointer.
void ViewerWindow::closeEvent(QCloseEvent* event) {
  // The viewer and its sub-window close each other, so this handler can run twice; `exited_`, set
  // first, lets the removal happen once.
  if (!exited_) {
    exited_ = true;
    if (Shell* shell = CurrentShell(); shell && shell->ChildWindow(4) == this) {
      shell->RemoveData(4);
      shell->SetChildWindow(4, nullptr);
      shell->FindFormToBuildItems();
    }
  }
  event->accept();
  // Closing the contents closes its sub-window too (and the other way round).
  if (QMdiSubWindow* sub = SubWindow()) sub->close();
}

// ---------------------------------------------------------------- edit commands

void ViewerWindow::mnuCopy_Click() {
  const QTextCursor c = ActiveBox()->textCursor();
  QClipboard* clip = QApplication::clipboard();
  clip->clear();
  const QString& text = shown_[CurrentTab()];
  // Cut from `shown_`, whose line breaks are LF; a cursor's `selectedText` would give Unicode
  // paragraph separators.
  clip->setText(text.mid(c.selectionStart(), c.selectionEnd() - c.selectionStart()));
}

// Searches the current tab from `findStart_`, which lies just after the last hit and carries over
// between calls and tabs. A miss asks whether to go on and then starts again at the top; declining
// keeps the old start.
void ViewerWindow::mnuFind_Click() {
  const std::optional<QString> chosen = CurrentViewerDialogs().find(this, findText_);
  if (chosen) txtToFind = *chosen;
  // Cancel, the close box and an empty text end the command unsearched.
  if (!chosen || chosen->isEmpty()) return;
  findText_ = txtToFind;
  const int t = CurrentTab();
  qsizetype at = -1;
  for (;;) {
    if (QMdiSubWindow* sub = SubWindow()) sub->showMaximized();
    // The start may come from a longer text in another tab; past the end it counts as a miss.
    at = findStart_ > shown_[t].size() ? -1 : shown_[t].indexOf(findText_, findStart_, Qt::CaseInsensitive);
    if (at >= 0) break;
    if (ShowMessage(this, MsgIcon::Question, "Quelda C", "Not found. Continue searching?",
                    QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
      return;
    findStart_ = 0;
  }
  QPlainTextEdit* box = boxes_[t];
  QTextCursor c(box->document());
  c.setPosition(static_cast<int>(at));
  // Moving the position while keeping the anchor selects the hit: 5 letters found at 10 select 10
  // to 15, and the next search starts at 15.
  c.setPosition(static_cast<int>(at + findText_.size()), QTextCursor::KeepAnchor);
  box->setTextCursor(c);
  box->setFocus();
  box->ensureCursorVisible();
  findStart_ = static_cast<int>(at + findText_.size());
}

// ---------------------------------------------------------------- settings

void ViewerWindow::mnuBackground_Click() {
  QPlainTextEdit* box = ActiveBox();
  const auto colour = CurrentViewerDialogs().color(this, box->palette().color(QPalette::Base));
  if (!colour) return;
  SaveBackColor(RgbOf(*colour));
  QPalette pal = box->palette();
  pal.setColor(QPalette::Base, *colour);
  box->setPalette(pal);
}

void ViewerWindow::mnuForeground_Click() {
  const int t = CurrentTab();
  QPlainTextEdit* box = boxes_[t];
  const auto colour = CurrentViewerDialogs().color(this, box->palette().color(QPalette::Text));
  if (!colour) return;
  SaveSelColor(RgbOf(*colour));
  QTextCursor c = box->textCursor();
  if (!c.hasSelection()) {
    ApplyWholeTextFormat(t, nullptr, &*colour);
    c.setPosition(0);
  } else {
    QTextCharFormat f;
    f.setForeground(*colour);
    c.mergeCharFormat(f);
    // Tells `ApplyWholeTextFormat` that the document holds formats of its own, which a later
    // change of the whole text must override.
    partlyFormatted_[t] = true;
    c.setPosition(c.selectionStart());
  }
  box->setTextCursor(c);
}

// Changes the font of the selection or, with none, of the whole tab, and stores it. The dialog
// opens on the font `SelectionFont` finds; with mixed fonts no dialog appears.
void ViewerWindow::mnuFont_Click() {
  const int t = CurrentTab();
  QPlainTextEdit* box = boxes_[t];
  const std::optional<QFont> initial = SelectionFont(*box);
  if (!initial) return;  // the selection has no one font to offer
  const auto chosen = CurrentViewerDialogs().font(this, *initial);
  if (!chosen) return;
  const QFont f = EditorFont(chosen->family(), chosen->pointSizeF(), chosen->bold(), chosen->italic());
  QTextCursor c = box->textCursor();
  if (!c.hasSelection()) {
    ApplyWholeTextFormat(t, &f, nullptr);
    c.setPosition(0);
  } else {
    QTextCharFormat cf;
    cf.setFont(f, QTextCharFormat::FontPropertiesSpecifiedOnly);
    c.mergeCharFormat(cf);
    partlyFormatted_[t] = true;
    c.setPosition(c.selectionStart());
  }
  box->setTextCursor(c);
  // The face chosen is kept, not the one standing in for it here.
  SaveEditorFont(chosen->family(), f.pointSizeF(), f.bold(), f.italic());
}

// ---------------------------------------------------------------- help

void ViewerWindow::mnuAbout_Click() { ShowHelpTopic(this, kHelpTextEditorMenus); }

}  // namespace quelda
