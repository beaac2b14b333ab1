// What the result viewer holds, without its window: for each of its seven
// tabs a file field and a text field, how a file is loaded into a tab, what a
// tab shows when it becomes current, which tabs are visible, and how a text
// is cut into printed pages.
//
// Texts are held as read, a byte a character (the dam engine writes CR LF
// line ends). Tab numbers 0-6: 0 "Spillway Output", 1 "LHI Input",
// 2 "LSP Samples", 3 "Quelda Output", 4 "Breach Progression",
// 5 "Breach Details", 6 "Summary Output" (the summary cut; it has no file
// field of its own and shows under tab 0's file).
#pragma once

#include <array>
#include <functional>
#include <string>
#include <vector>

namespace quelda {

inline constexpr int kViewerTabCount = 7;
inline constexpr const char* kUntitledCaption = "Text Editor: Untitled";

struct ViewerTexts {
  // File fields of tabs 0-5 (tab 6 uses entry 0); the path last loaded, or
  // empty.
  std::array<std::string, 6> file{};
  // Text fields of tabs 0-6.
  std::array<std::string, kViewerTabCount> text{};

  // The file field a tab uses (tab 6 shares tab 0's).
  std::string& FileOf(int tab) { return file[tab == 6 ? 0 : tab]; }
};

// What OpenFile did.
enum class OpenResult {
  Ignored,   // the path has no base name: nothing changed
  NoRuns,    // no run is listed: file fields 0-2 emptied, nothing read
  Unreadable,  // the file does not exist or cannot be read: nothing changed
  Loaded,    // the tab's text field (and for index 3 the summary) replaced
};

// The whole file as bytes, its name found by OpenablePath; false when it
// cannot be read.
bool ReadWholeFile(const std::string& path, std::string* bytes);

// Loads `path` into tab `index` (0-6). `runCount` is the number of runs in
// the run index; `spillway` the auxiliary spillway whose section tab 0 cuts.
// Index 3 also replaces the summary (tab 6); index 6 sets no file field; an
// empty file empties the tab's file field. The file is found whatever the
// letter case of its name (OpenablePath), and the file field holds the name
// found. `reportName`: the path as the
// summary's "Input Filename: " line writes it (a byte a character); empty
// for `path` itself.
OpenResult LoadIntoTab(ViewerTexts& texts, const std::string& path, int index, int runCount,
                       int spillway, const std::string& reportName = std::string());

// What a tab shows when it becomes current, and the window caption.
struct TabView {
  std::string text;
  std::string caption;
};
// The tab change: a file field naming a file that no longer exists is
// emptied and the tab shows nothing (tab 4 also when its field is empty).
TabView ShowTab(ViewerTexts& texts, int tab,
                const std::function<bool(const std::string&)>& fileExists);

// Which tabs hold text (something other than blanks) and which tab is
// current, turned into the tabs shown at activation and the current tab.
struct TabLayout {
  std::array<bool, kViewerTabCount> visible{};
  int current = 6;
};
TabLayout ActivationLayout(const ViewerTexts& texts, int currentTab);
// The tabs shown once a caller has loaded a run's files and chosen the tab
// to show: those the activation shows for the texts now held, and the chosen
// tab, current. Showing the window activates it before the files are read,
// so without this a run's sampler tabs would wait for the next activation.
TabLayout LoadedLayout(const ViewerTexts& texts, int tab);

// A text's pages as printed: each page's lines and its footer "Page <n>".
struct PrintedPage {
  std::vector<std::string> lines;
  std::string footer;
};
using PrintedDocument = std::vector<PrintedPage>;

// Lines per page from how many lines of the font fit the printed band; 0
// when two or fewer fit (nothing is printed).
int UsableLinesPerPage(int linesThatFit);
// The documents a print makes: one per copy, each numbered from page 1. A
// text of CR LF lines; the rest after the last line break makes a last page
// of its own, even when empty. No documents for an empty text or
// `linesPerPage` below 1.
std::vector<PrintedDocument> PrintDocuments(const std::string& text, int linesPerPage, int copies);

}  // namespace quelda
