// The result viewer "frmEditor": a run's text files in seven read-only tabs
// (see viewer_model.h), with File (open, save as text or PDF, print, exit),
// Edit (copy, find), Settings (colours, font), Windows and Help menus.
// Registered child window 4 of the frame.
//
// The window shows what `ViewerTexts` holds; loading, the tab change, the
// tab visibility and the printed pages are worked out there. Each box shows
// its text with LF line ends; saving and printing give CR LF lines again.
// The viewer never changes the process's current directory.
#pragma once

#include <QString>
#include <QWidget>
#include <array>

#include "common/gui/shell.h"
#include "viewer/viewer_model.h"

class QAction;
class QMenu;
class QMdiSubWindow;
class QPaintDevice;
class QPlainTextEdit;
class QTabWidget;

namespace quelda {

class Project;
class PrintDialog;

class ViewerWindow : public QWidget, public MenuOwner, public WindowsMenuHolder {
  Q_OBJECT
  // The auxiliary spillway (1-3) whose section tab 0 cuts from a listing;
  // 0 shows whole listings.
  Q_PROPERTY(int currentSpillway READ currentSpillway WRITE setCurrentSpillway)
  Q_PROPERTY(int currentTab READ CurrentTab WRITE SetCurrentTab)

 public:
  explicit ViewerWindow(Project& project, QWidget* parent = nullptr);
  ~ViewerWindow() override;

  // Loads file `theFile` into tab `index` (0-6); see LoadIntoTab. A missing
  // or unreadable file changes nothing; no message in any case.
  void OpenFile(const QString& theFile, int index);
  // Delete All of the summary tables: no run's text is left (caption
  // "Text Editor: Untitled", texts, file fields and boxes empty).
  void ResetToUntitled();

  int currentSpillway() const { return currentSpillway_; }
  void setCurrentSpillway(int n) { currentSpillway_ = n; }
  int CurrentTab() const;
  void SetCurrentTab(int tab);
  QString Caption() const { return windowTitle(); }
  const ViewerTexts& Texts() const { return texts_; }
  // What box `tab` shows (LF line ends).
  const QString& ShownText(int tab) const { return shown_[tab]; }
  QPlainTextEdit* Box(int tab) const { return boxes_[tab]; }
  QPlainTextEdit* ActiveBox() const { return boxes_[CurrentTab()]; }
  QTabWidget* Tabs() const { return tbEditor_; }
  QMdiSubWindow* SubWindow() const;

  QList<QMenu*> Menus() const override { return menus_; }
  WindowsEntries& WindowsMenuArray() override { return mnuWindowsArray; }
  // Sets which tabs are shown from the texts held (each activation).
  void Activated() override;

  // ---- commands
  void mnuOpen_Click();
  void mnuSaveAs_Click(bool selectedOnly);
  void mnuPrint_Click();
  void mnuExit_Click();
  void mnuCopy_Click();
  void mnuFind_Click();
  void mnuBackground_Click();
  void mnuForeground_Click();
  void mnuFont_Click();
  void mnuAbout_Click();

  // The text Find Next of the find dialog handed back (empty after Cancel).
  QString txtToFind;
  const QString& findText() const { return findText_; }
  int findStart() const { return findStart_; }

  QMenu* mnuFile = nullptr;
  QMenu* mnuEdit = nullptr;
  QMenu* mnuSettings = nullptr;
  QMenu* mnuWindows = nullptr;
  QMenu* mnuHelp = nullptr;
  QAction* mnuOpen = nullptr;
  QAction* mnuSaveAs = nullptr;
  QAction* mnuSaveSelectedAs = nullptr;
  QAction* mnuPrint = nullptr;
  QAction* mnuExit = nullptr;
  QAction* mnuCopy = nullptr;
  QAction* mnuFind = nullptr;
  QAction* mnuBackground = nullptr;
  QAction* mnuForeground = nullptr;
  QAction* mnuFont = nullptr;
  QAction* mnuCascade = nullptr;
  QAction* mnuTileHorizontal = nullptr;
  QAction* mnuTileVertical = nullptr;
  WindowsEntries mnuWindowsArray{};
  QAction* mnuAbout = nullptr;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void BuildMenus();
  void OnTabChanged(int tab);
  void ShowInBox(int tab, const QString& text);
  void FormatBox(int tab);
  void ApplyWholeTextFormat(int tab, const QFont* font, const QColor* colour);
  void PrintText(const std::string& crlfText, const QFont& font);

  Project& project_;
  ViewerTexts texts_;
  std::array<QString, kViewerTabCount> shown_;
  std::array<QPlainTextEdit*, kViewerTabCount> boxes_{};
  // Boxes where a command formatted part of the text only.
  std::array<bool, kViewerTabCount> partlyFormatted_{};
  QTabWidget* tbEditor_ = nullptr;
  QList<QMenu*> menus_;
  int currentSpillway_ = 0;
  bool settingLayout_ = false;
  QString findText_;
  int findStart_ = 0;
  int printFlags_ = 0;
  bool exited_ = false;
};

// The display form of a text read a byte a character: CR LF and lone CR
// become LF.
QString DisplayText(const std::string& bytes);
// The bytes of a displayed text, each LF written as CR LF.
std::string CrLfBytes(const QString& shown);

// How many lines of `font` fit the printed band of a page of `device`: the
// page is 240 units high, the text fills 200 of them below a margin of 20.
int PrintLinesThatFit(const QFont& font, QPaintDevice& device);

}  // namespace quelda
