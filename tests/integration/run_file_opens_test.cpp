// The libraries that read a run's files (the viewer, the result graphs, the
// summaries, the run driver and the sampling step) open them through the one
// lookup that finds a file whatever the letter case of its extension
// (FindFileNoCase / OpenablePath): the engines and the sampler choose the
// case of the names they write. This scans their sources for every read open
// and existence test and fails on one that does not name the lookup in its
// own statement or earlier in its function, unless it is one of the few
// listed below with the reason it may use the exact name.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

const fs::path kSource = QUELDA_SOURCE_DIR;

const char* const kRunFileReaders[] = {"viewer", "results", "summaries", "runs", "plot", "sampling"};

// Read opens and existence tests of a path.
const std::regex kOpen(
    R"(\b(std::ifstream|QFile)\b\s*(\w+\s*)?\(|fopen\s*\(|(fs::|std::filesystem::)(exists|is_regular_file)\s*\()"
    R"(|QFileInfo::exists\s*\(|QFile::exists\s*\()");
const std::regex kLookup(R"(FindFileNoCase|OpenablePath)");

struct Allowed {
  const char* file;  // below the source folder
  const char* line;  // a piece of the line
  const char* why;
};
const Allowed kAllowed[] = {
    {"summaries/summary_fields_dialog.cpp", "QFileInfo::exists(path)",
     "a file the user names to save into: asks before replacing it"},
    {"summaries/summary_graph_window.cpp", "QFileInfo::exists(full)",
     "a picture the user names to save into: asks before replacing it"},
    {"runs/convert_all.cpp", "fs::exists(target, ec)", "the converted deck about to be written"},
    {"runs/run_driver.cpp", "fs::is_regular_file(status)", "the deck the user opened, by its own name"},
    {"runs/integrity_check.cpp", "fs::is_regular_file(path, ec)",
     "the check's own job files and findings, each written under the name the check gives"},
    {"runs/spillway_phase.cpp", "fs::is_regular_file(jobFile, ec)", "the job file this run's split just wrote"},
    {"runs/spillway_phase.cpp", "fs::is_regular_file(job, ec)", "the per-sample job this run just wrote"},
};

std::vector<std::string> LinesOf(const fs::path& file) {
  std::ifstream in(file);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The statement's function so far: back to the nearest line that begins at
// the left margin (a function's or class's first line).
std::string FunctionUpTo(const std::vector<std::string>& lines, std::size_t at) {
  std::string text = lines[at];
  for (std::size_t i = at; i-- > 0;) {
    text = lines[i] + "\n" + text;
    const std::string& l = lines[i];
    if (!l.empty() && l[0] != ' ' && l[0] != '}' && l[0] != '/' && l[0] != '#') break;
  }
  return text;
}

bool IsSource(const fs::path& p) { return p.extension() == ".cpp" || p.extension() == ".h"; }

}  // namespace

TEST(RunFileOpens, EveryReadOfARunFileGoesThroughTheOneLookup) {
  std::vector<bool> used(std::size(kAllowed), false);
  std::ostringstream exactOpens;
  int scanned = 0;
  for (const char* dir : kRunFileReaders) {
    for (const auto& entry : fs::recursive_directory_iterator(kSource / dir)) {
      const fs::path rel = fs::relative(entry.path(), kSource);
      if (!entry.is_regular_file() || !IsSource(rel) || rel.string().find("/tests/") != std::string::npos)
        continue;
      ++scanned;
      const auto lines = LinesOf(entry.path());
      for (std::size_t i = 0; i < lines.size(); ++i) {
        if (!std::regex_search(lines[i], kOpen)) continue;
        if (std::regex_search(FunctionUpTo(lines, i), kLookup)) continue;
        bool allowed = false;
        for (std::size_t a = 0; a < std::size(kAllowed); ++a) {
          if (rel.generic_string() == kAllowed[a].file && lines[i].find(kAllowed[a].line) != std::string::npos) {
            allowed = used[a] = true;
          }
        }
        if (!allowed) exactOpens << rel.generic_string() << ":" << i + 1 << ": " << lines[i] << "\n";
      }
    }
  }
  ASSERT_GT(scanned, 0) << "no sources found under " << kSource;
  EXPECT_EQ(exactOpens.str(), "") << "run files opened by their exact name alone";
  for (std::size_t a = 0; a < std::size(kAllowed); ++a)
    EXPECT_TRUE(used[a]) << "no longer needed, remove it from the list: " << kAllowed[a].file << " "
                         << kAllowed[a].line;
}

// The scan itself: what it takes for an exact open and what it lets pass.
TEST(RunFileOpens, TheScanTellsAnExactOpenFromOneThroughTheLookup) {
  struct Case {
    std::vector<std::string> function;
    bool exact;
  };
  const Case cases[] = {
      {{"Text Read(const std::string& path) {", "  std::ifstream in(path, std::ios::binary);"}, true},
      {{"Text Read(const std::string& path) {", "  std::ifstream in(OpenablePath(path), std::ios::binary);"}, false},
      {{"Text Read(const std::string& path) {", "  const std::string file = OpenablePath(path);", "  // read",
        "  std::ifstream in(file, std::ios::binary);"},
       false},
      {{"bool Other() { return OpenablePath(x); }", "bool Has(const std::string& p) {",
        "  return fs::exists(p + \".OUT\", ec);"},
       true},
      {{"QString Read(const QString& p) {", "  QFile file(p);"}, true},
      {{"bool Has(const QString& p) {", "  return QFileInfo::exists(p);"}, true},
      {{"QString Name(const QString& p) {", "  return QFileInfo(p).fileName();"}, false},
      {{"void Write(const std::string& p) {", "  std::ofstream out(p);"}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.function.back());
    const std::size_t last = c.function.size() - 1;
    const bool opens = std::regex_search(c.function[last], kOpen);
    const bool exact = opens && !std::regex_search(FunctionUpTo(c.function, last), kLookup);
    EXPECT_EQ(exact, c.exact);
  }
}
