#include "project/run_index.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <QSettings>
#include <QString>

#include <algorithm>
#include <cerrno>
#include <charconv>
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

// Sequential reader of index items.
class ItemReader {
 public:
  explicit ItemReader(std::vector<std::string> items) : items_(std::move(items)) {}
  bool AtEnd() const { return pos_ >= items_.size(); }
  const std::string& Next() { return items_[pos_++]; }

 private:
  std::vector<std::string> items_;
  std::size_t pos_ = 0;
};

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

// Reads one list's count and field numbers. Throws std::runtime_error on a
// count or field number out of range or not a number.
void ReadFieldList(ItemReader& reader, Project& p, int list) {
  if (reader.AtEnd()) return;
  int count = 0;
  const std::string& countItem = reader.Next();
  if (!ParseIntItem(countItem, &count) || count < 0 || count > kFieldNumberLimit)
    throw std::runtime_error("field count \"" + countItem + "\" of list " + std::to_string(list) +
                             " is not 0 to 50");
  p.summarySelectedCount[list] = static_cast<std::int16_t>(count);
  for (int i = 0; i < count && !reader.AtEnd(); ++i) {
    const std::string& item = reader.Next();
    int n = 0;
    if (!ParseIntItem(item, &n) || n < 0 || n >= kFieldNumberLimit)
      throw std::runtime_error("field number \"" + item + "\" of list " + std::to_string(list) +
                               " is not 0 to 49");
    p.summaryFieldChosen(list, n) = -1;
    p.summarySelectedFields(list, i) = static_cast<std::int16_t>(n);
  }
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
  std::size_t i = 0, n = text.size();
  auto isEol = [&](std::size_t k) { return text[k] == '\r' || text[k] == '\n'; };
  // Consumes the delimiter at k (a comma or a line end), returns the next position.
  auto skipDelimiter = [&](std::size_t k) {
    if (k >= n) return k;
    if (text[k] == ',') return k + 1;
    if (text[k] == '\r' && k + 1 < n && text[k + 1] == '\n') return k + 2;
    return k + 1;
  };
  while (i < n) {
    while (i < n && (text[i] == ' ' || text[i] == '\t')) ++i;
    std::string item;
    if (i < n && text[i] == '"') {
      auto close = text.find('"', i + 1);
      if (close == std::string_view::npos) close = n;
      item = std::string(text.substr(i + 1, close - i - 1));
      i = close < n ? close + 1 : n;
      // Whatever stands between the closing quote and the delimiter is dropped.
      while (i < n && text[i] != ',' && !isEol(i)) ++i;
    } else {
      std::size_t b = i;
      while (i < n && text[i] != ',' && !isEol(i)) ++i;
      std::size_t e = i;
      while (e > b && (text[e - 1] == ' ' || text[e - 1] == '\t')) --e;
      item = std::string(text.substr(b, e - b));
    }
    items.push_back(std::move(item));
    i = skipDelimiter(i);
  }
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
    std::ifstream in(found.value_or(fs::path(indexPath)), std::ios::binary);
    if (!in) throw std::runtime_error("cannot open " + indexPath);
    std::stringstream buf;
    buf << in.rdbuf();
    if (in.bad()) throw std::runtime_error("cannot read " + indexPath);
    ItemReader reader(ReadIndexItems(buf.str()));

    // 3-5. The two field lists, the setting between them.
    ReadFieldList(reader, p, 0);
    p.summaryOrder = LoadSummaryOrderSetting();
    ReadFieldList(reader, p, 1);

    // 6. The runs.
    while (!reader.AtEnd()) {
      const std::string name = reader.Next();
      if (!IsValidRunName(name)) {
        result.messages.push_back("The run \"" + name + "\" listed in " + kSummaryIndexFileName +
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
    // An index that cannot be read whole leaves the run summaries as they
    // were: a damaged index never keeps a project from running, and is
    // replaced by what the program holds, as before the lock.
    const RunSummariesKept kept(p);
    if (!LoadSummaryIndex(p).ok) kept.PutBack(p);
  } else {
    // A folder that never had a run index gets the fields a new project
    // shows, not an index of no fields.
    SelectDefaultSummaryFields(p);
  }
  return !change(p) || SaveSummaryIndex(p, path, message);
}

}  // namespace quelda
