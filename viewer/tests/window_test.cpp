// The viewer window offscreen: loading and captions, the read-only guard,
// saving, find, copy, the display settings, print and the registry.
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFontInfo>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPrinter>
#include <QProcess>
#include <QTabWidget>
#include <QTest>
#include <QTextBlock>
#include <QTextBrowser>

#include "common/gui/graph_styles.h"
#include "common/gui/installation.h"
#include "common/gui/print_dialog.h"
#include "common/gui/window_helpers.h"
#include "viewer/find_dialog.h"
#include "viewer/tests/viewer_fixture.h"

namespace quelda::test {
namespace {

// Drives the real viewer window by calling its menu handlers, with dialogs and messages answered
// from queues that the test fills beforehand. The usual order is OpenFile, SetCurrentTab, then the
// command: OpenFile stores the text, and the box is filled when its tab becomes current. The find,
// settings and print fixtures set up the common one first and then add their own dialog answers,
// which its TearDown removes. Outcomes are read from the boxes, the shell's registry, the settings
// store and the files written.
const QString kReport = QString(QUELDA_TEST_DATA) + "/dam/golden/PRISM.OUT";

class ViewerWindowTest : public ViewerFixture {};

// The viewer is window number 4 in the shell's registry. The current directory is compared across
// a load and an exit, because a change would affect the whole process.
TEST_F(ViewerWindowTest, NewWindowIsRegisteredUntitledOnTabSixAndLeavesTheCurrentDirectory) {
  const QString before = QDir::currentPath();
  EXPECT_EQ(shell->ChildWindow(4), viewer.data());
  EXPECT_EQ(shell->project().childWindowOpen[4], -1);
  EXPECT_EQ(viewer->Caption(), "Text Editor: Untitled");
  EXPECT_EQ(viewer->CurrentTab(), 6);
  for (int t = 0; t < 7; ++t) EXPECT_TRUE(viewer->Box(t)->toPlainText().isEmpty());
  viewer->OpenFile(kReport, 3);
  viewer->SetCurrentTab(3);
  viewer->mnuExit_Click();
  EXPECT_EQ(QDir::currentPath(), before);
}

TEST_F(ViewerWindowTest, OpenFileShowsTextsWhenTheirTabBecomesCurrent) {
  const QByteArray report = Read(kReport);
  viewer->OpenFile(kReport, 3);
  EXPECT_TRUE(viewer->Box(3)->toPlainText().isEmpty());  // loading alone shows nothing
  viewer->SetCurrentTab(3);
  EXPECT_EQ(viewer->Caption(), "Text Editor: [ " + kReport + " ]");
  // The box returns lines separated by "\n" alone, so the CR LF of the file is converted before
  // comparing. Latin-1 turns each byte into one character.
  EXPECT_EQ(viewer->Box(3)->toPlainText(), QString::fromLatin1(report).replace("\r\n", "\n"));
  // The summary tab has no file of its own: tab 0's is empty.
  viewer->SetCurrentTab(6);
  EXPECT_EQ(viewer->Caption(), "Text Editor: [  ]");
  // Loading at index 3 also stored the summary for tab 6, so no second load was needed.
  EXPECT_TRUE(viewer->Box(6)->toPlainText().startsWith("Tarvelon Basin Study Program"));
  // With no run listed nothing is read and the caption says so.
  shell->project().summaryRunCount = 0;
  viewer->OpenFile(kReport, 0);
  EXPECT_EQ(viewer->Caption(), "Text Editor: Untitled");
  // Tab 0 had not been loaded before, so an empty text here means that the report was not read.
  EXPECT_TRUE(viewer->Texts().text[0].empty());
  // Reset (Delete All of the summary tables).
  viewer->ResetToUntitled();
  for (int t = 0; t < 7; ++t) EXPECT_TRUE(viewer->Box(t)->toPlainText().isEmpty());
  // The load without runs empties only fields 0 to 2, so field 3 still held the report's path
  // until this reset.
  EXPECT_EQ(viewer->Texts().file[3], "");
}

TEST_F(ViewerWindowTest, ActivationHidesEmptyTabsAndTheDamReportBesideSamplerInput) {
  viewer->OpenFile(kReport, 3);
  viewer->Activated();
  EXPECT_TRUE(viewer->Tabs()->isTabVisible(3));
  EXPECT_FALSE(viewer->Tabs()->isTabVisible(0));
  EXPECT_FALSE(viewer->Tabs()->isTabVisible(1));
  viewer->OpenFile(Write("RUN.LHI", "sampler input\r\n"), 1);
  // Tab 3 is made current on purpose: the activation then has to hide the tab in use and move on.
  // With texts in 1, 3 and 6 it shows "16" and goes to tab 6.
  viewer->SetCurrentTab(3);
  viewer->Activated();
  EXPECT_FALSE(viewer->Tabs()->isTabVisible(3));
  EXPECT_TRUE(viewer->Tabs()->isTabVisible(1));
  EXPECT_EQ(viewer->CurrentTab(), 6);
}

// A run's files loaded after the showing activation, as View Text of a
// summary table loads them: the tabs follow the files loaded, whatever the
// window held when it was shown.
TEST_F(ViewerWindowTest, TabsFollowTheFilesLoadedAfterTheShowing) {
  ASSERT_TRUE(QDir(tmp.path()).mkdir("SAMP"));
  const QString out = Write("SAMP/SAMP1_2.out", "spillway listing\r\n");
  const QString lhi = Write("SAMP1.LHI", "sampler input\r\n");
  const QString lsp = Write("SAMP1.LSP", "samples\r\n");
  const QString dam = Write("SAMP.OUT", "dam report\r\n");
  const QString hct = Write("SAMP.HCT", "headcut\r\n");
  struct Case {
    const char* what;
    std::vector<std::pair<QString, int>> files;  // in load order
    int shownTab;
    std::string visible;  // the tabs visible afterwards
  };
  // The digits follow from the loads: in the dam run, files go to tabs 0 to 4 and the report at
  // index 3 also fills tab 6, which gives "012346". Tab 3 stays beside tab 1 there because it is
  // the tab chosen.
  const std::vector<Case> cases = {
      // An auxiliary spillway's instance or statistic: its listing, the
      // run's sampler files and the summary cut of the dam report.
      {"auxiliary instance", {{out, 0}, {lhi, 1}, {lsp, 2}, {dam, 6}}, 0, "0126"},
      // A dam run beside sampler input: the dam report tab is the one asked.
      {"dam run", {{out, 0}, {lhi, 1}, {lsp, 2}, {dam, 3}, {hct, 4}}, 3, "012346"},
      // Without sampler files nothing of them is offered.
      {"run without samples", {{dam, 3}}, 3, "36"},
  };
  for (const Case& c : cases) {
    // Drops the texts of the previous case; otherwise its tabs would still count as holding
    // something.
    viewer->ResetToUntitled();
    viewer->SetCurrentTab(6);
    viewer->Activated();  // the showing: nothing loaded yet
    for (const auto& [path, tab] : c.files) viewer->OpenFile(path, tab);
    // No second Activated call follows the loads, so the tabs shown must be brought up to date by
    // loading and choosing the tab.
    viewer->SetCurrentTab(c.shownTab);
    std::string visible;
    for (int t = 0; t < 7; ++t)
      if (viewer->Tabs()->isTabVisible(t)) visible += static_cast<char>('0' + t);
    EXPECT_EQ(visible, c.visible) << c.what;
    EXPECT_EQ(viewer->CurrentTab(), c.shownTab) << c.what;
  }
}

TEST_F(ViewerWindowTest, TypingWarnsAndChangesNothing) {
  viewer->OpenFile(kReport, 3);
  viewer->SetCurrentTab(3);
  const QString before = viewer->Box(3)->toPlainText();
  QTest::keyClick(viewer->Box(3), Qt::Key_A);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].title, "Edit");
  EXPECT_EQ(messages[0].text, "Warning! You cannot change the Quelda .out files");
  EXPECT_EQ(messages[0].icon, MsgIcon::Exclamation);
  // The file type in the warning depends on the tab, and the warning comes even though tab 5 is
  // empty.
  viewer->SetCurrentTab(5);
  QTest::keyClick(viewer->Box(5), Qt::Key_5);
  EXPECT_EQ(messages.back().text, "Warning! You cannot change the Quelda .BRE files");
  QTest::keyClick(viewer->Box(5), Qt::Key_Delete);
  QTest::keyClick(viewer->Box(5), Qt::Key_A, Qt::ControlModifier);
  // The two messages are those for A and 5; Delete and Ctrl+A added none.
  EXPECT_EQ(messages.size(), 2u);  // keys that type nothing pass
  EXPECT_EQ(viewer->Box(3)->toPlainText(), before);
}

TEST_F(ViewerWindowTest, OpenCommandLoadsIntoTheCurrentTab) {
  // An empty path makes the scripted chooser return no file, as a cancelled dialog does.
  paths = {""};  // cancelled
  viewer->mnuOpen_Click();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].directory, tmp.path());
  EXPECT_EQ(requests[0].selectedFilter, "Quelda Output Files(*.out)");
  EXPECT_EQ(viewer->Caption(), "Text Editor: Untitled");

  const QString file = Write("OTHER.OUT", "one\r\ntwo\r\n");
  paths = {file};
  viewer->mnuOpen_Click();  // tab 6: the path goes to tab 0's field
  EXPECT_EQ(viewer->Texts().file[0], file.toStdString());
  // A successful load shows no message, so the one counted below comes from the missing file.
  EXPECT_TRUE(messages.empty());

  paths = {Path("NONE.OUT")};
  viewer->mnuOpen_Click();
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].text, "No such File");
  EXPECT_EQ(messages[0].title, "Quelda IDE");
  EXPECT_EQ(messages[0].icon, MsgIcon::Information);
}

// The end of the file name decides between text and PDF, in either letter case. The dialog
// preselects the PDF filter, yet copy.txt is written as text.
TEST_F(ViewerWindowTest, SaveAsTextAndPdf) {
  viewer->OpenFile(kReport, 3);
  viewer->SetCurrentTab(3);
  // Text: the report's own bytes, CR LF lines.
  paths = {Path("copy.txt")};
  viewer->mnuSaveAs_Click(false);
  EXPECT_EQ(Read(Path("copy.txt")), Read(kReport));
  EXPECT_EQ(requests.back().selectedFilter, "PDF File (*.pdf)");
  EXPECT_EQ(requests.back().title, "Save As");
  // Nothing selected: an empty text file.
  paths = {Path("sel.TXT")};
  viewer->mnuSaveAs_Click(true);
  // Read also gives nothing for a missing file, so the existence is checked first.
  EXPECT_TRUE(QFileInfo::exists(Path("sel.TXT")));
  EXPECT_TRUE(Read(Path("sel.TXT")).isEmpty());
  // A selection: its lines, the last one ended too.
  Select(0, 5);
  // The name has no dot: ending in the letters txt is enough.
  paths = {Path("mytxt")};
  viewer->mnuSaveAs_Click(true);
  // The five characters selected, with a CR LF added that was not part of the selection.
  EXPECT_EQ(Read(Path("mytxt")), QByteArray("Tarve\r\n"));

  // PDF: 60 lines to a page, 8-point Courier except Save As of tab 6.
  paths = {Path("r3.pdf")};
  viewer->mnuSaveAs_Click(false);
  const QByteArray r3 = Read(Path("r3.pdf"));
  const int lines = Read(kReport).count("\r\n");
  // Adding 59 before dividing rounds up: 60 lines give 119 / 60 = 1 page and 61 give 120 / 60 = 2.
  // The line break after the number keeps a count of 1 from matching 12.
  EXPECT_TRUE(r3.contains("/Count " + QByteArray::number((lines + 59) / 60) + "\r\n"));
  EXPECT_TRUE(r3.contains("/F1 8 Tf"));
  EXPECT_TRUE(r3.contains("/BaseFont /Courier"));
  viewer->SetCurrentTab(6);
  // Two answers for the two saves below. The whole of tab 6 is set in 10 points, a selection from
  // it in 8.
  paths = {Path("r6.PDF"), Path("r6sel.pdf")};
  viewer->mnuSaveAs_Click(false);
  EXPECT_TRUE(Read(Path("r6.PDF")).contains("/F1 10 Tf"));
  Select(0, 20);
  viewer->mnuSaveAs_Click(true);
  EXPECT_TRUE(Read(Path("r6sel.pdf")).contains("/F1 8 Tf"));
  EXPECT_TRUE(messages.empty());
}

TEST_F(ViewerWindowTest, SaveFailuresAreReportedAndKeepTheOldFile) {
  viewer->OpenFile(kReport, 3);
  viewer->SetCurrentTab(3);
  // A name the save cannot replace: no room for the temporary beside it.
  const QString longName = QString(251, 'k') + ".txt";
  const QString old = Write(longName, "old contents\r\n");
  // Write does not report a failure, so this makes sure that the old file really exists before the
  // save is tried.
  ASSERT_EQ(Read(old), QByteArray("old contents\r\n"));
  paths = {old};
  viewer->mnuSaveAs_Click(false);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].text, "Unable to save " + old + ".");
  EXPECT_EQ(messages[0].title, "Save As");
  EXPECT_EQ(messages[0].icon, MsgIcon::Exclamation);
  EXPECT_EQ(Read(old), QByteArray("old contents\r\n"));

  // "report" and "notes.doc" end in neither txt nor pdf, so they are refused and no file appears.
  // The argument true also changes the title of the message.
  for (const QString name : {"report", "notes.doc"}) {
    paths = {Path(name)};
    viewer->mnuSaveAs_Click(true);
    EXPECT_EQ(messages.back().text, "Unable to save " + Path(name) + ": the name must end in txt or pdf.");
    EXPECT_EQ(messages.back().title, "Save Selected As");
    EXPECT_FALSE(QFileInfo::exists(Path(name)));
  }
  // A folder that does not exist gives the same message as a file that cannot be replaced.
  paths = {Path("nofolder/x.txt")};
  viewer->mnuSaveAs_Click(false);
  EXPECT_EQ(messages.back().text, "Unable to save " + Path("nofolder/x.txt") + ".");
}

class FindTest : public ViewerFixture {
 protected:
  // Replaces the find dialog with a queue and records the text that each call offers. The queue is
  // read without a check for empty, so a test must queue one answer for each mnuFind_Click.
  void SetUp() override {
    ViewerFixture::SetUp();
    SetViewerDialogs({.find = [this](QWidget*, const QString& last) {
      offered.push_back(last);
      const auto a = finds.front();
      finds.pop_front();
      return a;
    }});
    // Positions count a line break as one character: the lines start at 0, 12 and 31, and the
    // second "warning" at 38.
    const QString file = Write("F.OUT", "Warning one\r\nHydrograph Routing\r\nsecond warning\r\n");
    viewer->OpenFile(file, 3);
    viewer->SetCurrentTab(3);
  }
  QString Selected() const { return viewer->ActiveBox()->textCursor().selectedText(); }
  int SelStart() const { return viewer->ActiveBox()->textCursor().selectionStart(); }
  // Text means find next, an empty string is Cancel, and no value is the close box.
  std::deque<std::optional<QString>> finds;
  std::vector<QString> offered;
};

TEST_F(FindTest, SuccessiveFindsThenWrapOnYes) {
  finds = {"Warning", "Warning", "Warning", "Warning"};
  viewer->mnuFind_Click();
  EXPECT_EQ(SelStart(), 0);  // the very first character
  EXPECT_EQ(Selected(), "Warning");
  viewer->mnuFind_Click();
  EXPECT_EQ(Selected(), "warning");  // case ignored
  // 12 characters for the first line, 19 for the second and 7 for "second " make 38.
  EXPECT_EQ(SelStart(), 38);
  // The third search starts behind the last match and finds nothing more. Yes continues from the
  // top, so the first word is selected again.
  answers = {QMessageBox::Yes};
  viewer->mnuFind_Click();
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].text, "Not found. Continue searching?");
  EXPECT_EQ(messages[0].title, "Quelda C");
  EXPECT_EQ(SelStart(), 0);
  EXPECT_EQ(offered.back(), "Warning");  // the dialog offers the last text
  answers = {QMessageBox::No};
  finds = {"no such text"};
  viewer->mnuFind_Click();
  EXPECT_EQ(messages.size(), 2u);
  // The match at 0 is seven characters long, so the search position was 7, and the failed search
  // left it there.
  EXPECT_EQ(viewer->findStart(), 7);  // No keeps the position
}

TEST_F(FindTest, LetterCaseIsIgnoredAndCancelSearchesNothing) {
  finds = {"hydrograph routing", QString(), std::nullopt};
  viewer->mnuFind_Click();
  EXPECT_EQ(Selected(), "Hydrograph Routing");
  viewer->mnuFind_Click();  // Cancel
  // Cancel empties txtToFind, but the last text really searched for stays in findText, as the end
  // of the test shows.
  EXPECT_EQ(viewer->txtToFind, "");
  viewer->mnuFind_Click();  // close box
  EXPECT_EQ(Selected(), "Hydrograph Routing");
  EXPECT_TRUE(messages.empty());
  EXPECT_EQ(viewer->findText(), "hydrograph routing");
}

TEST(FindDialogTest, PresetListLastTextAndButtons) {
  // This test has no fixture, so it must create the application itself before making a widget.
  App();
  FindDialog d(nullptr, "Outflow");
  ASSERT_EQ(d.cmblText->count(), 11);
  EXPECT_EQ(d.cmblText->itemText(0), "Error");
  EXPECT_EQ(d.cmblText->itemText(10), "Hydrograph Routing");
  EXPECT_EQ(d.cmblText->currentText(), "Outflow");
  d.cmblText->setEditText("");
  // The text was set by the program; a key press in the already empty field follows before the
  // button is checked.
  QTest::keyClick(d.cmblText->lineEdit(), Qt::Key_Backspace);
  EXPECT_FALSE(d.cmdNext->isEnabled());
  QTest::keyClicks(d.cmblText->lineEdit(), "W");
  EXPECT_TRUE(d.cmdNext->isEnabled());
  d.cmdNext->click();
  ASSERT_TRUE(d.Result().has_value());
  EXPECT_EQ(*d.Result(), "W");
  FindDialog c(nullptr);
  c.cmdCancel->click();
  // Cancel yields an empty string, while closing with reject yields no value, so a caller can tell
  // the two apart.
  EXPECT_EQ(c.Result(), std::optional<QString>(QString()));
  FindDialog x(nullptr);
  x.reject();
  EXPECT_FALSE(x.Result().has_value());
}

TEST_F(ViewerWindowTest, CopyFollowsTheSelectionSeenWhenTheMenuOpened) {
  viewer->OpenFile(kReport, 3);
  viewer->SetCurrentTab(3);
  // The signal is sent directly, since the menu is not really opened here. Its handler decides
  // whether Copy is enabled.
  emit viewer->mnuEdit->aboutToShow();
  EXPECT_FALSE(viewer->mnuCopy->isEnabled());
  Select(0, 8);
  emit viewer->mnuEdit->aboutToShow();
  EXPECT_TRUE(viewer->mnuCopy->isEnabled());
  viewer->mnuCopy_Click();
  EXPECT_EQ(QApplication::clipboard()->text(), "Tarvelon");
  // Clears the selection without reopening the menu, so Copy stays enabled and the next copy
  // leaves the clipboard empty.
  Select(3, 3);
  viewer->mnuCopy_Click();  // still enabled from the last opening
  EXPECT_TRUE(QApplication::clipboard()->text().isEmpty());
}

class SettingsTest : public ViewerFixture {
 protected:
  // The colour dialog serves both background and foreground from one queue, so the colours must be
  // queued in the order of the clicks. Fonts are recorded before they are answered, which counts
  // cancelled dialogs too.
  void SetUp() override {
    ViewerFixture::SetUp();
    SetViewerDialogs({.color = [this](QWidget*, const QColor&) { return Next(colours); },
                      .font = [this](QWidget*, const QFont& f) {
                        fontOffered.push_back(f);
                        return Next(fonts);
                      }});
    viewer->OpenFile(kReport, 3);
    viewer->SetCurrentTab(3);
  }
  template <typename T>
  static std::optional<T> Next(std::deque<std::optional<T>>& q) {
    // An empty queue acts as a cancelled dialog.
    if (q.empty()) return std::nullopt;
    auto v = q.front();
    q.pop_front();
    return v;
  }
  // A cursor reports the format of the character before it, hence pos + 1. Text without a colour
  // of its own has no brush, and then the box's palette colour is the one seen.
  QColor TextColourAt(int tab, int pos) const {
    QTextCursor c(viewer->Box(tab)->document());
    c.setPosition(pos + 1);
    return c.charFormat().foreground().style() == Qt::NoBrush ? viewer->Box(tab)->palette().color(QPalette::Text)
                                                            : c.charFormat().foreground().color();
  }
  std::deque<std::optional<QColor>> colours;
  std::deque<std::optional<QFont>> fonts;
  std::vector<QFont> fontOffered;
};

TEST_F(SettingsTest, BackgroundAndForegroundAreSavedAndApplied) {
  colours = {std::nullopt, QColor(1, 2, 3), QColor(200, 0, 0), QColor(0, 0, 250)};
  viewer->mnuBackground_Click();  // cancelled
  // Reading back the default "none" proves that a cancelled dialog saved nothing.
  EXPECT_EQ(GetSetting(kEditorSection, "BackColor", "none"), "none");
  viewer->mnuBackground_Click();
  // The colour is stored as red + 256 * green + 65536 * blue: 1 + 512 + 196608 = 197121.
  EXPECT_EQ(GetSetting(kEditorSection, "BackColor", ""), QString::number(1 + 256 * 2 + 65536 * 3));
  EXPECT_EQ(viewer->Box(3)->palette().color(QPalette::Base), QColor(1, 2, 3));
  EXPECT_NE(viewer->Box(0)->palette().color(QPalette::Base), QColor(1, 2, 3));  // tab 3 only
  // Foreground with nothing selected: the whole text, no selection left.
  viewer->mnuForeground_Click();
  EXPECT_EQ(GetSetting(kEditorSection, "SelColor", ""), QString::number(200));
  EXPECT_EQ(TextColourAt(3, 100), QColor(200, 0, 0));
  EXPECT_FALSE(viewer->Box(3)->textCursor().hasSelection());
  // With a selection: the selection only.
  Select(0, 8);
  viewer->mnuForeground_Click();
  // Position 2 lies inside the selection of 0 to 8 and position 100 outside it, so the pair shows
  // where the new colour stops.
  EXPECT_EQ(TextColourAt(3, 2), QColor(0, 0, 250));
  EXPECT_EQ(TextColourAt(3, 100), QColor(200, 0, 0));
  // Loading again gives the whole text the saved colours.
  viewer->OpenFile(kReport, 0);
  viewer->SetCurrentTab(0);
  // The last saved colour applies, although it had been given only to a selection in tab 3.
  EXPECT_EQ(TextColourAt(0, 2), QColor(0, 0, 250));
  EXPECT_EQ(viewer->Box(0)->palette().color(QPalette::Base), QColor(1, 2, 3));
}

TEST_F(SettingsTest, FontIsSavedAndRoundTripsThroughALoad) {
  QFont chosen("Courier New");
  // A half point checks that the fraction survives being saved as text and read again.
  chosen.setPointSizeF(10.5);
  chosen.setBold(true);
  fonts = {std::nullopt, chosen};
  viewer->mnuFont_Click();  // cancelled
  EXPECT_EQ(GetSetting(kEditorSection, "FontSize", "none"), "none");
  viewer->mnuFont_Click();
  EXPECT_EQ(GetSetting(kEditorSection, "FontSize", ""), "10.5");
  EXPECT_EQ(GetSetting(kEditorSection, "FontBold", ""), "True");
  EXPECT_EQ(GetSetting(kEditorSection, "FontItalic", ""), "False");
  EXPECT_EQ(GetSetting(kEditorSection, "FontName", ""), "Courier New");
  // Reads the stored values directly, to separate a fault in saving from one in applying them to a
  // box.
  const auto read = ReadEditorSettings(2);
  ASSERT_TRUE(read.has_value());
  EXPECT_DOUBLE_EQ(read->fontSize, 10.5);
  EXPECT_TRUE(read->bold);
  viewer->OpenFile(Write("S.LSP", "samples\r\n"), 2);
  viewer->SetCurrentTab(2);
  EXPECT_DOUBLE_EQ(viewer->Box(2)->font().pointSizeF(), 10.5);
  EXPECT_TRUE(viewer->Box(2)->font().bold());
}

TEST_F(SettingsTest, MixedSelectionOpensNoFontDialog) {
  QFont big("Courier New");
  big.setPointSizeF(14);
  // One font is enough: the second click must not reach the dialog, and the third finds the queue
  // empty and is cancelled after it has been counted.
  fonts = {big};
  Select(0, 8);
  viewer->mnuFont_Click();  // part of the text in 14 points
  ASSERT_EQ(fontOffered.size(), 1u);
  // Characters 4 to 7 are in 14 points and the rest still in 10, so there is no single font to
  // offer.
  Select(4, 20);  // spans both sizes
  viewer->mnuFont_Click();
  EXPECT_EQ(fontOffered.size(), 1u);
  Select(10, 20);  // one font
  viewer->mnuFont_Click();
  EXPECT_EQ(fontOffered.size(), 2u);
  // These characters lie behind the first eight, so they kept the size of 10 points.
  EXPECT_DOUBLE_EQ(fontOffered.back().pointSizeF(), 10);
}

TEST_F(SettingsTest, ABadStoredSettingLeavesTheFormatButStoresTheText) {
  // The word is not a number, so the stored settings cannot be used for the box. The text must
  // still be stored and the box keep its 10 points.
  SaveSetting(kEditorSection, "FontSize", "big");
  viewer->OpenFile(Write("H.HCT", "table\r\n"), 4);
  EXPECT_EQ(viewer->Texts().text[4], "table\r\n");
  EXPECT_DOUBLE_EQ(viewer->Box(4)->font().pointSizeF(), 10);
}

class PrintTest : public ViewerFixture {
 protected:
  // Replaces the print dialog: it records the flags the viewer passes in, then either cancels or
  // directs the printer to a PDF file. The flags handed back tell the viewer whether to print the
  // selection or the whole text.
  void SetUp() override {
    ViewerFixture::SetUp();
    SetViewerDialogs({.print = [this](QWidget*, PrintDialog& d) {
      given.push_back(d.flags);
      if (!confirm) return false;
      CurrentPrinter().setOutputFormat(QPrinter::PdfFormat);
      CurrentPrinter().setOutputFileName(output);
      CurrentPrinter().setCopyCount(copies);
      d.flags = returned;
      return true;
    }});
    output = Path("print.pdf");
  }
  // The printer is shared between tests, so the file name and the number of copies are reset here;
  // otherwise the next test would inherit them.
  void TearDown() override {
    CurrentPrinter().setOutputFileName(QString());
    CurrentPrinter().setCopyCount(1);
    ViewerFixture::TearDown();
  }
  // Pages of a PDF file that Qt wrote.
  static int Pages(const QByteArray& pdf) { return static_cast<int>(pdf.count("/Type /Page\n")); }
  QString output;
  bool confirm = true;
  int copies = 1;
  int returned = 0;
  std::vector<int> given;
};

TEST_F(PrintTest, SelectionFlagAndPages) {
  viewer->OpenFile(kReport, 3);
  viewer->SetCurrentTab(3);
  viewer->mnuPrint_Click();
  ASSERT_EQ(given.size(), 1u);
  EXPECT_TRUE(given[0] & PrintDialog::kNoSelection);
  // Works out the page length from the box's font and the same printer, so the expected page count
  // follows the fonts installed on the machine.
  const int perPage = UsableLinesPerPage(PrintLinesThatFit(viewer->Box(3)->font(), CurrentPrinter()));
  ASSERT_GT(perPage, 0);
  // Counts line breaks. With 100 of them and 50 lines to a page, 100 / 50 + 1 = 3 pages; with 120
  // it is also 3.
  const int lines = Read(kReport).count("\r\n");
  // The report ends with a line break: a last page holds the footer alone.
  EXPECT_EQ(Pages(Read(output)), lines / perPage + 1);
  // A selection: the dialog opens on it and prints it alone; copies follow
  // each other in the file, each from page 1.
  Select(0, 8);
  copies = 2;
  returned = PrintDialog::kSelection;
  // Removes the first print, so the pages counted below can only come from the second.
  QFile::remove(output);
  viewer->mnuPrint_Click();
  // The flags must equal kSelection exactly, so kNoSelection is no longer set once something is
  // selected.
  EXPECT_EQ(given[1], PrintDialog::kSelection);
  // Eight characters fit on one page, and two copies make two pages.
  EXPECT_EQ(Pages(Read(output)), 2);
  EXPECT_TRUE(messages.empty());
}

// The faces a PDF holds, by the family whose name their PostScript name
// begins with (the longest such family: "DejaVu Sans Mono", not "DejaVu
// Sans"); the PDF's fonts as pdffonts lists them.
std::vector<QString> PdfFontFamilies(const QString& pdf) {
  QProcess p;
  p.start("pdffonts", {pdf});
  // If the program cannot be started or takes longer than 30 seconds the list is empty, and the
  // caller fails on that.
  if (!p.waitForFinished(30000)) return {};
  const QStringList lines = QString::fromLatin1(p.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
  std::vector<QString> families;
  for (qsizetype i = 2; i < lines.size(); ++i) {  // two heading lines
    QString name = lines[i].section(' ', 0, 0, QString::SectionSkipEmpty);
    // "ABCDEF+Courier" becomes "Courier". Without a plus sign indexOf gives -1, so the name is
    // taken from 0, which is all of it.
    name = name.mid(name.indexOf('+') + 1);  // the subset tag
    QString best;
    for (const QString& family : QFontDatabase::families()) {
      // Family names may contain spaces where the name in the PDF has none: "DejaVu Sans Mono" is
      // compared as "DejaVuSansMono".
      const QString squeezed = QString(family).remove(' ');
      if (name.startsWith(squeezed) && squeezed.size() > QString(best).remove(' ').size()) best = family;
    }
    // A name that fits no installed family is kept as it is, so it shows up in the failed
    // comparison.
    families.push_back(best.isEmpty() ? name : best);
  }
  return families;
}

TEST_F(PrintTest, TheReportIsPrintedInAFixedPitchFaceAsOnScreen) {
  // The whole report comes first because the selection pass sets the returned flag, which is not
  // set back.
  for (const bool selection : {false, true}) {
    SCOPED_TRACE(selection ? "a selection" : "the whole report");
    viewer->OpenFile(kReport, 3);
    viewer->SetCurrentTab(3);
    if (selection) {
      Select(0, 400);
      returned = PrintDialog::kSelection;
    }
    QFile::remove(output);
    viewer->mnuPrint_Click();
    ASSERT_TRUE(QFileInfo::exists(output));
    const auto families = PdfFontFamilies(output);
    ASSERT_FALSE(families.empty()) << "no font in the printed PDF";
    for (const QString& family : families) {
      EXPECT_TRUE(QFontDatabase::isFixedPitch(family)) << family.toStdString() << " is proportional";
      // QFontInfo names the face really in use, which may differ from the family the font asks
      // for.
      EXPECT_EQ(family, QFontInfo(viewer->Box(3)->font()).family()) << "not the face on the screen";
    }
  }
}

TEST_F(PrintTest, NothingPrintedOrAMessage) {
  confirm = false;  // cancelled
  viewer->mnuPrint_Click();
  EXPECT_FALSE(QFileInfo::exists(output));
  confirm = true;
  // The dialog is confirmed this time, but there is no text, so no file may appear.
  viewer->mnuPrint_Click();  // tab 6 holds no text
  EXPECT_FALSE(QFileInfo::exists(output));
  viewer->OpenFile(kReport, 3);
  viewer->SetCurrentTab(3);
  // The folder does not exist, so the printer cannot create the file.
  output = Path("no/folder/print.pdf");
  viewer->mnuPrint_Click();
  // The count of one also shows that the cancelled print and the empty tab gave no message.
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].text, "Unable to print, check printer.");
  EXPECT_EQ(messages[0].title, "Printer Error");
}

TEST_F(ViewerWindowTest, ExitAndCloseUnregister) {
  // Opening the viewer may already have counted, so the exit is measured against this value.
  const int rebuilds = shell->rebuilds;
  QPointer<QMdiSubWindow> sub = viewer->SubWindow();
  viewer->mnuExit_Click();
  EXPECT_EQ(shell->project().childWindowOpen[4], 0);
  EXPECT_EQ(shell->ChildWindow(4), nullptr);
  EXPECT_EQ(shell->rebuilds, rebuilds + 1);
  // The registry is up to date as soon as the exit returns, but the windows may be deleted later,
  // so the test keeps the event loop running until the pointer turns null.
  QTRY_VERIFY_WITH_TIMEOUT(sub.isNull(), 10000);
  EXPECT_TRUE(viewer.isNull());
  // The next one starts afresh; closing its sub-window unregisters it too.
  viewer = ShowViewer(*shell);
  EXPECT_EQ(shell->project().childWindowOpen[4], -1);
  // Closes the sub-window directly, as its close button would, without going through the menu.
  viewer->SubWindow()->close();
  EXPECT_EQ(shell->project().childWindowOpen[4], 0);
}

TEST_F(ViewerWindowTest, OwnWindowsEntryRaisesTheViewer) {
  // The entries are indexed by window number, and 4 is the viewer's own.
  viewer->mnuWindowsArray[4]->trigger();
  ASSERT_EQ(shell->raised.size(), 1u);
  EXPECT_EQ(shell->raised[0], 4);
  EXPECT_TRUE(viewer->mnuWindowsArray[0]->isVisible());
}

TEST_F(ViewerWindowTest, HelpOpensTheMenusTopicOfTheInstallation) {
  SetInstallationDirectory(QUELDA_BIN_DIR);
  viewer->mnuAbout->trigger();
  // Reset straight after the click and before the checks, because a failed ASSERT leaves the test
  // at once and later tests would keep the directory.
  SetInstallationDirectory(QString());
  ASSERT_NE(HelpBrowser(), nullptr);
  EXPECT_TRUE(HelpBrowser()->source().toLocalFile().endsWith("/help/html/Edit Menu(Text).htm"));
  EXPECT_TRUE(HelpBrowser()->toPlainText().contains("Save Selected As"));
  // Closes the help window so that it does not stay open for the tests that follow.
  HelpBrowser()->window()->close();
}

TEST_F(ViewerWindowTest, NamedCommandsOpenAndReset) {
  RegisterViewerCommands();
  viewer->mnuExit_Click();
  // Waits until the old window is gone, so that viewer.open has to create a new one.
  QTRY_VERIFY_WITH_TIMEOUT(viewer.isNull(), 10000);
  RunCommand("viewer.open", nullptr, "The text editor", {kReport, "3"});
  // Takes over the window the command created, so that TearDown closes it.
  viewer = LoadedViewer(*shell);
  ASSERT_TRUE(viewer);
  // Opening loaded the file; this separate command makes its tab current, and then the caption
  // shows the path. Arguments are passed as text, the tab number included.
  RunCommand("viewer.tab", nullptr, "The text editor", {"3"});
  EXPECT_EQ(viewer->CurrentTab(), 3);
  EXPECT_EQ(viewer->Caption(), "Text Editor: [ " + kReport + " ]");
  viewer->setCurrentSpillway(2);
  shell->project().summaryRunCount = 1;
  RunCommand("viewer.reset", nullptr, "The text editor");
  EXPECT_EQ(viewer->Caption(), "Text Editor: Untitled");
  EXPECT_TRUE(viewer->Box(3)->toPlainText().isEmpty());
}

}  // namespace
}  // namespace quelda::test
