/*
 * Holds the viewer's logic that needs no window: reading a file into a tab's fields, choosing the
 * visible tabs and cutting a text into pages. `LoadIntoTab` fills the file and text fields of
 * `ViewerTexts`; `ShowTab` later turns them into a text and a caption, and may empty a file field
 * on the way. The layout functions look at the texts alone, so they must run after loading to see
 * new files.
 */
#include "viewer/viewer_model.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

#include "common/text.h"
#include "viewer/report_extracts.h"

namespace quelda {

bool ReadWholeFile(const std::string& path, std::string* bytes) {
  std::error_code ec;
  const std::filesystem::path file(OpenablePath(path));
  if (!std::filesystem::is_regular_file(file, ec)) return false;
  std::ifstream in(file, std::ios::binary);
  if (!in) return false;
  std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // `*bytes` is set only after a full read, so a failure leaves the caller's string alone.
  if (in.bad()) return false;
  *bytes = std::move(all);
  return true;
}

OpenResult LoadIntoTab(ViewerTexts& texts, const std::string& path, int index, int runCount,
                       int spillway, const std::string& reportName) {
  const std::string& name = reportName.empty() ? path : reportName;
  if (index < 0 || index >= kViewerTabCount) return OpenResult::Ignored;
  // The summary table hands over sampler paths without a base name for a
  // dam run's row: they are passed over.
  if (StripExtension(FileNameOfPath(path)).empty()) return OpenResult::Ignored;
  // With no runs, the three file fields are emptied whatever `index` is, and the text fields stay.
  if (runCount == 0) {
    for (int t = 0; t <= 2; ++t) texts.file[t].clear();
    return OpenResult::NoRuns;
  }
  // The file as the run wrote it: the engines and the sampler choose the
  // letter case of their extensions ("SAMP1_1.OUT", "SAMP1.lhi").
  const std::string file = OpenablePath(path);
  std::string bytes;
  if (!ReadWholeFile(file, &bytes)) return OpenResult::Unreadable;
  if (index < 6) texts.file[index] = bytes.empty() ? std::string() : file;
  switch (index) {
    case 0: {
      std::string cut = ExtractSpillwaySection(bytes, spillway);
      // A cut below `kShortestSpillwayCut` is dropped and the tab gets the whole listing.
      texts.text[0] = cut.size() < kShortestSpillwayCut ? bytes : std::move(cut);
      break;
    }
    case 3:
      // The summary is taken first, because the next line moves `bytes` away.
      texts.text[6] = ExtractReportSummary(bytes, name);
      texts.text[3] = std::move(bytes);
      break;
    case 6:
      texts.text[6] = ExtractReportSummary(bytes, name);
      break;
    default:
      texts.text[index] = std::move(bytes);
      break;
  }
  return OpenResult::Loaded;
}

TabView ShowTab(ViewerTexts& texts, int tab,
                const std::function<bool(const std::string&)>& fileExists) {
  std::string& f = texts.FileOf(tab);
  // Tab 6 shares tab 0's field, so a file gone missing under one empties it for both.
  const bool missing = (!f.empty() && !fileExists(f)) || (tab == 4 && f.empty());
  if (missing) {
    f.clear();
    return {std::string(), kUntitledCaption};
  }
  return {texts.text[tab], "Text Editor: [ " + f + " ]"};
}

namespace {

// Only spaces count as blank: a lone line break is text.
bool HoldsText(const std::string& s) { return s.find_first_not_of(' ') != std::string::npos; }

}  // namespace

TabLayout ActivationLayout(const ViewerTexts& texts, int current) {
  TabLayout l;
  l.visible.fill(true);
  auto& v = l.visible;
  const bool out = HoldsText(texts.text[0]), lhi = HoldsText(texts.text[1]),
             lsp = HoldsText(texts.text[2]), dam = HoldsText(texts.text[3]);
  // A sampled run's report is read from the spillway listings: the dam
  // report tab is offered only for runs without sampler input.
  v[3] = !lhi && dam;
  v[0] = out;
  if (!out && current == 0) current = 1;
  v[1] = lhi;
  if (!lhi && current == 1) current = 2;
  v[4] = HoldsText(texts.text[4]);
  v[5] = HoldsText(texts.text[5]);
  // Without samples a current tab 2 falls through to tab 3, which is opened even without text.
  // With all texts blank, a start at 0 goes to 1, 2 and then 3.
  if (!lsp) {
    if (current == 0 && v[1]) current = 1;
    v[2] = false;
    if (current == 2) {
      v[3] = true;
      current = 3;
    }
  }
  v[6] = true;
  // A hidden tab cannot stay current: the next visible one after it is
  // taken (tab 6 always is).
  if (!v[current]) {
    int t = current;
    while (!v[t]) ++t;
    current = t;
  }
  l.current = current;
  return l;
}

TabLayout LoadedLayout(const ViewerTexts& texts, int tab) {
  TabLayout l = ActivationLayout(texts, tab);
  l.visible[static_cast<std::size_t>(tab)] = true;
  l.current = tab;
  return l;
}

int UsableLinesPerPage(int linesThatFit) { return linesThatFit <= 2 ? 0 : linesThatFit - 2; }

std::vector<PrintedDocument> PrintDocuments(const std::string& text, int linesPerPage, int copies) {
  std::vector<PrintedDocument> docs;
  if (text.empty() || linesPerPage < 1) return docs;
  PrintedDocument doc;
  PrintedPage page;
  std::size_t pos = 0;
  auto finish = [&] {
    page.footer = "Page " + std::to_string(doc.size() + 1);
    doc.push_back(std::move(page));
    page = PrintedPage{};
  };
  for (;;) {
    const std::size_t br = text.find("\r\n", pos);
    if (br == std::string::npos) {
      // The rest goes on the page being filled. With two lines a page, "A CR LF B CR LF" fills
      // page 1 and leaves page 2 with its footer alone.
      if (pos < text.size()) page.lines.push_back(text.substr(pos));
      finish();
      break;
    }
    page.lines.push_back(text.substr(pos, br - pos));
    pos = br + 2;
    if (static_cast<int>(page.lines.size()) == linesPerPage) finish();
  }
  for (int c = 0; c < copies; ++c) docs.push_back(doc);
  return docs;
}

}  // namespace quelda
