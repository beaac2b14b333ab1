#include "project/run_index.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <QSettings>
#include <QString>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

#include "common/text.h"
#include "project/fields.h"
#include "project/project.h"
#include "project/save_file.h"

namespace quelda {

namespace fs = std::filesystem;

namespace {

constexpr int kFieldNumberLimit = 50;  // field numbers 0-49, at most 50 a list

bool IsSeparator(char c) { return c == '\\' || c == '/'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// A base name: one path component that stays inside its folder.
bool IsBaseName(std::string_view s) {
  if (s.empty() || s == ".") return false;
  if (s.find("..") != std::string_view::npos) return false;
  for (char c : s) {
    auto u = static_cast<unsigned char>(c);
    if (u < 0x20 || u == 0x7f || c == '"' || IsSeparator(c)) return false;
  }
  // A drive prefix such as "C:" would make the name absolute elsewhere.
  if (s.size() >= 2 && s[1] == ':') return false;
  return true;
}

// base + <digit> + "_" + <digits>; *baseLen receives the length of base.
bool IsSpillwayRunName(std::string_view s, std::size_t* baseLen) {
  auto us = s.rfind('_');
  if (us == std::string_view::npos || us < 2) return false;
  std::string_view number = s.substr(us + 1);
  if (number.empty() || !std::all_of(number.begin(), number.end(), IsDigit)) return false;
  if (!IsDigit(s[us - 1])) return false;
  std::string_view base = s.substr(0, us - 1);
  if (!IsBaseName(base)) return false;
  if (baseLen) *baseLen = base.size();
  return true;
}

// The lines of a summary file, at most kSummaryLinesLimit; nullopt when the
// file does not exist.
static std::optional<std::vector<std::string>> ReadKeptSummaryLines(const std::string& path) {
  auto lines = ReadSummaryFileLines(path);
  if (lines && lines->size() > static_cast<std::size_t>(kSummaryLinesLimit)) lines->resize(kSummaryLinesLimit);
  return lines;
}

// An item of the index and the line it stands on.
struct IndexItem {
  std::string text;
  int line = 1;
  bool quoted = false;    // it began with a double quote
  bool closed = false;    // ... whose closing quote stands on its own line
};

// The items as ReadIndexItems reads them, each with its line (CR LF, LF or
// CR one line end).
std::vector<IndexItem> ItemsWithLines(std::string_view text) {
  std::vector<IndexItem> items;
  std::size_t i = 0, n = text.size();
  int line = 1;
  auto isEol = [&](std::size_t k) { return text[k] == '\r' || text[k] == '\n'; };
  // The line ends in text[from, to).
  auto countEnds = [&](std::size_t from, std::size_t to) {
    for (std::size_t k = from; k < to && k < n; ++k)
      if (text[k] == '\n' || (text[k] == '\r' && (k + 1 >= n || text[k + 1] != '\n'))) ++line;
  };
  while (i < n) {
    while (i < n && (text[i] == ' ' || text[i] == '\t')) ++i;
    IndexItem item;
    item.line = line;
    const std::size_t begin = i;
    if (i < n && text[i] == '"') {
      item.quoted = true;
      auto close = text.find('"', i + 1);
      if (close == std::string_view::npos) close = n;
      item.text = std::string(text.substr(i + 1, close - i - 1));
      item.closed = close < n && item.text.find_first_of("\r\n") == std::string::npos;
      i = close < n ? close + 1 : n;
      // Whatever stands between the closing quote and the delimiter is dropped.
      while (i < n && text[i] != ',' && !isEol(i)) ++i;
    } else {
      while (i < n && text[i] != ',' && !isEol(i)) ++i;
      std::size_t e = i;
      while (e > begin && (text[e - 1] == ' ' || text[e - 1] == '\t')) --e;
      item.text = std::string(text.substr(begin, e - begin));
    }
    countEnds(begin, i);
    items.push_back(std::move(item));
    // The delimiter: a comma or one line end.
    if (i < n && text[i] == ',') {
      ++i;
    } else if (i < n) {
      const std::size_t from = i;
      i += text[i] == '\r' && i + 1 < n && text[i + 1] == '\n' ? 2 : 1;
      countEnds(from, i);
    }
  }
  return items;
}

// An integer item: blanks around it allowed, an empty item reads 0.
bool ParseIntItem(const std::string& item, int* value) {
  std::string t = TrimBlanks(item);
  if (t.empty()) {
    *value = 0;
    return true;
  }
  const char* b = t.data();
  const char* e = t.data() + t.size();
  if (*b == '+') ++b;
  auto res = std::from_chars(b, e, *value);
  return res.ec == std::errc() && res.ptr == e;
}

// Bytes that are no text shown as \xNN, so that a message never carries
// them to a terminal or a message box.
std::string Escaped(std::string_view text) {
  std::string out;
  for (const char ch : text) {
    const auto c = static_cast<unsigned char>(ch);
    if (c >= 0x20 && c != 0x7f) {
      out += ch;
    } else {
      char hex[5];
      std::snprintf(hex, sizeof hex, "\\x%02X", c);
      out += hex;
    }
  }
  return out;
}

// What a damaged index is refused for, and its line.
struct IndexDamage {
  int line = 0;
  std::string why;
};

// The index as the program writes it: text whose every line is ended; per
// list a count of 0 to 50 and that many field numbers of 0 to 49; then the
// run names, each in double quotes on its line. An index cut short, with a
// line missing or holding bytes that are no text is refused, naming the line
// where it fails; none of it is taken. (A cut at the end of a run name's
// line leaves an index of fewer runs: that cannot be told.)
std::optional<IndexDamage> ParseIndex(std::string_view text, std::vector<int> (&fields)[2],
                                      std::vector<std::string>& names) {
  if (text.empty()) return IndexDamage{1, "the index is empty"};
  int line = 1;
  for (std::size_t k = 0; k < text.size(); ++k) {
    const auto c = static_cast<unsigned char>(text[k]);
    if ((c < 0x20 && c != '\t' && c != '\r' && c != '\n') || c == 0x7f)
      return IndexDamage{line, "byte " + Escaped(text.substr(k, 1)) + " is not text"};
    if (c == '\n' || (c == '\r' && (k + 1 >= text.size() || text[k + 1] != '\n'))) ++line;
  }
  const int lines = line - 1;
  if (text.back() != '\r' && text.back() != '\n')
    return IndexDamage{line, "the line is cut short: it has no line end"};
  // The program ends every line with CR LF: a last CR without its LF, where
  // the lines before it end with both, is a cut.
  const auto firstEnd = text.find_first_of("\r\n");
  if (text.back() == '\r' && text.compare(firstEnd, 2, "\r\n") == 0)
    return IndexDamage{lines, "the line end is cut short: CR without its LF"};

  const std::vector<IndexItem> items = ItemsWithLines(text);
  std::size_t next = 0;
  for (int list = 0; list <= 1; ++list) {
    if (next >= items.size())
      return IndexDamage{lines, "the index ends before the field count of list " + std::to_string(list)};
    const IndexItem& countItem = items[next++];
    int count = 0;
    if (!ParseIntItem(countItem.text, &count) || count < 0 || count > kFieldNumberLimit)
      return IndexDamage{countItem.line, "field count \"" + Escaped(countItem.text) + "\" of list " +
                                             std::to_string(list) + " is not 0 to 50"};
    for (int i = 0; i < count; ++i) {
      if (next >= items.size())
        return IndexDamage{lines, "the index ends before field number " + std::to_string(i + 1) + " of " +
                                      std::to_string(count) + " of list " + std::to_string(list)};
      const IndexItem& item = items[next++];
      int n = 0;
      if (!ParseIntItem(item.text, &n) || n < 0 || n >= kFieldNumberLimit)
        return IndexDamage{item.line, "field number \"" + Escaped(item.text) + "\" of list " +
                                          std::to_string(list) + " is not 0 to 49"};
      fields[list].push_back(n);
    }
  }
  for (; next < items.size(); ++next) {
    const IndexItem& item = items[next];
    if (!item.quoted)
      return IndexDamage{item.line, "run name \"" + Escaped(item.text) + "\" is not in double quotes"};
    if (!item.closed)
      return IndexDamage{item.line, "run name \"" + Escaped(item.text.substr(0, item.text.find_first_of("\r\n"))) +
                                        "\" has no closing quote on its line"};
    names.push_back(item.text);
  }
  return std::nullopt;
}

std::string Quoted(const std::string& s) { return "\"" + s + "\""; }

}  // namespace

std::optional<std::vector<std::string>> ReadSummaryFileLines(const std::string& path) {
  // Files of projects made elsewhere may differ in the case of their names.
  auto found = FindFileNoCase(path);
  std::error_code ec;
  if (!found || !fs::is_regular_file(*found, ec)) return std::nullopt;
  std::ifstream in(*found, std::ios::binary);
  if (!in) return std::nullopt;
  std::stringstream buf;
  buf << in.rdbuf();
  return SplitLines(buf.str());
}

std::vector<std::string> ReadIndexItems(std::string_view text) {
  std::vector<std::string> items;
  for (IndexItem& item : ItemsWithLines(text)) items.push_back(std::move(item.text));
  return items;
}

bool IsValidRunName(std::string_view name) {
  if (name.empty()) return false;
  std::size_t sep = std::string_view::npos;
  for (std::size_t k = 0; k < name.size(); ++k) {
    if (!IsSeparator(name[k])) continue;
    if (sep != std::string_view::npos) return false;  // more than one separator
    sep = k;
  }
  if (sep == std::string_view::npos) return IsBaseName(name) || IsSpillwayRunName(name, nullptr);
  // job + separator + one letter: an alternative of a spillway job.
  if (sep + 2 != name.size() || !IsLetter(name[sep + 1])) return false;
  return IsSpillwayRunName(name.substr(0, sep), nullptr);
}

RunSummaryPaths SummaryPathsOf(const std::string& projectFolder, const std::string& runName) {
  std::string name = runName;
  std::replace(name.begin(), name.end(), '\\', '/');
  std::string job = name;
  auto sep = name.find('/');
  if (sep != std::string::npos) job = name.substr(0, sep);
  std::size_t baseLen = 0;
  std::string base = IsSpillwayRunName(job, &baseLen) ? job.substr(0, baseLen) : job;
  std::string root = projectFolder;
  while (root.size() > 1 && IsSeparator(root.back())) root.pop_back();
  std::replace(root.begin(), root.end(), '\\', '/');
  RunSummaryPaths paths;
  paths.folder = root.empty() ? base : root + "/" + base;
  paths.own = paths.folder + "/" + name + ".DIS";
  paths.dam = paths.folder + ".DIS";
  return paths;
}

RunSummaryLines ReadRunSummaryLines(const std::string& projectFolder, const std::string& runName) {
  const RunSummaryPaths paths = SummaryPathsOf(projectFolder, runName);
  RunSummaryLines row;
  if (auto own = ReadKeptSummaryLines(paths.own)) row.spillway = std::move(*own);
  if (auto dam = ReadKeptSummaryLines(paths.dam)) row.dam = std::move(*dam);
  return row;
}

std::string SummaryIndexPath(const Project& project) {
  return (fs::path(project.projectFolder) / kSummaryIndexFileName).string();
}

// The per-user settings store of the program (the same store, under the
// program's title, that the window helpers use; the model links Qt Core only).
QSettings SettingsStore() {
  return QSettings(QSettings::NativeFormat, QSettings::UserScope, "Quelda", "Quelda C");
}

std::string LoadSummaryOrderSetting() {
  QSettings settings = SettingsStore();
  return settings.value("SummaryFields/summaryOrder", "2").toString().toStdString();
}

void StoreSummaryOrderSetting(const std::string& order) {
  QSettings settings = SettingsStore();
  settings.setValue("SummaryFields/summaryOrder", QString::fromStdString(order));
  settings.sync();
}

SummaryIndexLoadResult LoadSummaryIndex(Project& p) {
  SummaryIndexLoadResult result;
  // 1. Empty the run list and the selections.
  p.summaryRows.clear();
  p.summaryRunNames.clear();
  p.summarySelectedFields.fill(0);
  // The marks of both lists are cleared: marks left from another project
  // would show fields as chosen that the index does not choose.
  p.summaryFieldChosen.fill(0);

  int runs = 0;
  try {
    // 2. The index file.
    if (p.projectFolder.empty()) throw std::runtime_error("no project folder is open");
    const std::string indexPath = SummaryIndexPath(p);
    const auto found = FindFileNoCase(indexPath);
    if (!found && fs::is_directory(p.projectFolder)) {
      // A project folder without an index has never run (the first run
      // writes it): it has no runs and shows the fields a new project shows.
      SelectDefaultSummaryFields(p);
      p.summaryOrder = LoadSummaryOrderSetting();
      p.summaryRunCount = 0;
      return result;
    }
    result.file = found.value_or(fs::path(indexPath)).string();
    // A folder in its place is no index (it reads as no text at all).
    if (std::error_code ec; found && !fs::is_regular_file(*found, ec)) throw std::runtime_error("not a file");
    std::ifstream in(result.file, std::ios::binary);
    if (!in) throw std::runtime_error("cannot open " + indexPath);
    std::stringstream buf;
    buf << in.rdbuf();
    if (in.bad()) throw std::runtime_error("cannot read " + indexPath);

    // The whole index is checked before any of it is taken.
    std::vector<int> fields[2];
    std::vector<std::string> names;
    if (const auto damage = ParseIndex(buf.str(), fields, names)) {
      result.line = damage->line;
      throw std::runtime_error(damage->why);
    }
    // 3-5. The two field lists, the setting between them.
    for (int list = 0; list <= 1; ++list) {
      p.summarySelectedCount[list] = static_cast<std::int16_t>(fields[list].size());
      for (std::size_t i = 0; i < fields[list].size(); ++i) {
        p.summaryFieldChosen(list, fields[list][i]) = -1;
        p.summarySelectedFields(list, static_cast<int>(i)) = static_cast<std::int16_t>(fields[list][i]);
      }
      if (list == 0) p.summaryOrder = LoadSummaryOrderSetting();
    }

    // 6. The runs.
    for (const std::string& name : names) {
      if (!IsValidRunName(name)) {
        result.messages.push_back("The run \"" + Escaped(name) + "\" listed in " + kSummaryIndexFileName +
                                  " is not a valid run name and has been left out.");
        continue;
      }
      // The run count is 16 bits: a run past it is refused before it is stored.
      if (runs >= INT16_MAX) throw std::runtime_error("too many runs");
      p.summaryRunNames.push_back(name);
      p.summaryRows.push_back(ReadRunSummaryLines(p.projectFolder, name));
      ++runs;
    }
  } catch (const std::exception& e) {
    result.ok = false;
    result.error = e.what();
  }
  // 7. The count matches the runs actually stored, also after a failure.
  p.summaryRunCount = static_cast<std::int16_t>(std::min<int>(runs, INT16_MAX));
  return result;
}

std::string SummaryIndexFailureText(const SummaryIndexLoadResult& r) {
  std::string where = Escaped(r.file);
  if (r.line > 0) where += " line " + std::to_string(r.line);
  return where.empty() ? r.error : where + ": " + r.error;
}

std::string SummaryIndexText(const std::vector<int> (&fields)[2], const std::vector<std::string>& runNames) {
  std::string text;
  for (const auto& list : fields) {
    text += std::to_string(list.size()) + "\r\n";
    for (int n : list) text += std::to_string(n) + "\r\n";
  }
  for (const std::string& name : runNames) {
    // A quote or a line break inside a name would corrupt every item after it.
    if (name.find_first_of("\"\r\n") != std::string::npos) continue;
    text += Quoted(name) + "\r\n";
  }
  return text;
}

void DefaultSummaryFields(int n0, int n1, std::vector<int> (&fields)[2]) {
  fields[0].clear();
  fields[1].clear();
  for (int i = 0; i < std::min(n0, kFieldNumberLimit); ++i) fields[0].push_back(i);
  for (int i = 0; i < std::min(n1, kFieldNumberLimit); ++i)
    if (i < n1 - 5 || i > n1 - 3) fields[1].push_back(i);
}

void SelectDefaultSummaryFields(Project& p) {
  std::vector<int> fields[2];
  DefaultSummaryFields(p.summaryFieldCount[0], p.summaryFieldCount[1], fields);
  for (int list = 0; list <= 1; ++list) {
    p.summarySelectedCount[list] = static_cast<std::int16_t>(fields[list].size());
    for (std::size_t i = 0; i < fields[list].size(); ++i)
      p.summarySelectedFields(list, static_cast<int>(i)) = static_cast<std::int16_t>(fields[list][i]);
  }
}

bool SaveSummaryIndex(Project& p, const std::string& path, std::string* message) {
  std::vector<int> fields[2];
  for (int list = 0; list <= 1; ++list) {
    const int count = std::clamp<int>(p.summarySelectedCount[list], 0, kFieldNumberLimit);
    for (int i = 0; i < count; ++i) fields[list].push_back(p.summarySelectedFields(list, i));
  }
  const int runs = std::clamp<int>(p.summaryRunCount, 0, static_cast<int>(p.summaryRunNames.size()));
  const std::string text = SummaryIndexText(
      fields, std::vector<std::string>(p.summaryRunNames.begin(), p.summaryRunNames.begin() + runs));

  // Replaced only when complete: a failed write never leaves a cut index.
  if (std::string why; !SaveWholeFile(path, QByteArray::fromStdString(text), &why)) {
    if (message) *message = "Unable to write the run index " + path + ": " + why;
    return false;
  }
  StoreSummaryOrderSetting(p.summaryOrder);
  return true;
}

RunSummariesKept::RunSummariesKept(const Project& p)
    : names_(p.summaryRunNames),
      rows_(p.summaryRows),
      count_(p.summaryRunCount),
      selected_(p.summarySelectedFields),
      chosen_(p.summaryFieldChosen),
      selectedCount_(p.summarySelectedCount) {}

void RunSummariesKept::PutBack(Project& p) const {
  p.summaryRunNames = names_;
  p.summaryRows = rows_;
  p.summaryRunCount = count_;
  p.summarySelectedFields = selected_;
  p.summaryFieldChosen = chosen_;
  p.summarySelectedCount = selectedCount_;
}

SummaryIndexLock::SummaryIndexLock(const std::string& projectFolder) {
  fd_ = ::open(projectFolder.empty() ? "." : projectFolder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd_ < 0) return;
  int locked;
  do {
    locked = ::flock(fd_, LOCK_EX);
  } while (locked != 0 && errno == EINTR);
  if (locked != 0) {
    ::close(fd_);
    fd_ = -1;
  }
}

SummaryIndexLock::~SummaryIndexLock() {
  // Closing the file lets the lock go.
  if (fd_ >= 0) ::close(fd_);
}

bool UpdateSummaryIndex(Project& p, const std::function<bool(Project&)>& change, std::string* message) {
  SummaryIndexLock lock(p.projectFolder);
  const std::string path = SummaryIndexPath(p);
  if (FindFileNoCase(path)) {
    // A damaged index (its text refused at a line) is refused: what it
    // lists would be lost were it replaced by what the program holds. It
    // stays as it is, and so do the run summaries. One that cannot be read
    // at all (a folder in its place) leaves the run summaries as they were,
    // and its write says why it fails.
    const RunSummariesKept kept(p);
    if (const SummaryIndexLoadResult loaded = LoadSummaryIndex(p); !loaded.ok) {
      kept.PutBack(p);
      if (loaded.line > 0) {
        if (message) *message = std::string(kUnableToLoadSummary) + ": " + SummaryIndexFailureText(loaded);
        return false;
      }
    }
  } else {
    // A folder that never had a run index gets the fields a new project
    // shows, not an index of no fields.
    SelectDefaultSummaryFields(p);
  }
  return !change(p) || SaveSummaryIndex(p, path, message);
}

}  // namespace quelda
