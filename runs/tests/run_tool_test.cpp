// The headless run tool's link rewrite: it points a copied project's links
// at the report in the project's own folder, the form a save writes; opened
// in the interactive program the project equals its saved form before and
// after.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <unistd.h>

#include <csignal>
#include <functional>

#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>
#include <algorithm>
#include <map>
#include <filesystem>
#include <string>
#include <vector>

#include "project/deck.h"
#include "project/project.h"
#include "project/run_index.h"
#include "runs/dam_run.h"
#include "runs/run_driver.h"
#include "tests/support/small_fs.h"
#include "tests/support/test_files.h"

using namespace quelda;
using namespace quelda::testsupport;
using namespace quelda::run_messages;
namespace fs = std::filesystem;

namespace {

TEST(RunTool, RelinkOnlyMakesACopiedExampleEqualItsSavedFormAndRunsNothing) {
  TempDir dir;
  const fs::path project = dir.path / "Example";
  fs::copy(QUELDA_SOURCE_DIR "/examples/Example", project, fs::copy_options::recursive);
  const fs::path deck = project / "EXAMPLE.QLC";
  const auto readAndCompare = [&] {
    Project p;
    ResetProjectData(p);
    ReadInputFile(p, deck.string());
    p.currentInputFile = deck.string();
    return MatchesSavedDeck(p);
  };
  // As committed, the links name a report without its folder: the same
  // report, so nothing is to be saved.
  EXPECT_TRUE(readAndCompare());

  const std::string arg = "--relink-only";
  const std::string tool = QUELDA_BIN_DIR "/../tools/quelda_run";
  const std::string cmd = "\"" + tool + "\" " + arg + " \"" + deck.string() + "\"";
  ASSERT_EQ(std::system(cmd.c_str()), 0);

  EXPECT_TRUE(readAndCompare());
  EXPECT_FALSE(fs::exists(project / "EXAMPLE.OUT"));
  EXPECT_FALSE(fs::exists(project / "EXAMPLE"));
  const auto job = readLines(project / "EXAMPLE.AS1");
  bool linked = false;
  for (const auto& line : job)
    if (line.rfind("QUELDA", 0) == 0) linked = line.substr(20) == (project / "EXAMPLE.OUT").string();
  EXPECT_TRUE(linked);
}

struct ToolRun {
  int status = -1;  // -1: it did not end by itself
  std::string out, err;
};

// quelda_run on `args` in `folder`, with a home and a configuration folder
// of the test's own. `asAnotherUser`: as a user who may not do what the
// project's owner may, another user when the tests run as root (who may
// read and write anything), else the test's own user.
ToolRun QueldaRun(const QStringList& args, const fs::path& folder, const fs::path& home,
                  bool asAnotherUser = false, rlim_t fileSizeLimit = 0) {
  QProcess p;
  if (fileSizeLimit > 0) {
    // No file of the run may grow past the limit, as on a disk that fills:
    // a write past it fails (the signal it would send is ignored).
    p.setChildProcessModifier([fileSizeLimit] {
      const rlimit limit{fileSizeLimit, fileSizeLimit};
      ::setrlimit(RLIMIT_FSIZE, &limit);
      ::signal(SIGXFSZ, SIG_IGN);
    });
  }
  p.setWorkingDirectory(QString::fromStdString(folder.string()));
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("HOME", QString::fromStdString(home.string()));
  env.insert("XDG_CONFIG_HOME", QString::fromStdString((home / ".config").string()));
  p.setProcessEnvironment(env);
  const QString tool = QUELDA_BIN_DIR "/../tools/quelda_run";
  if (asAnotherUser && ::geteuid() == 0)
    p.start("setpriv", QStringList{"--reuid=65534", "--regid=65534", "--clear-groups", tool} + args);
  else
    p.start(tool, args);
  ToolRun r;
  if (!p.waitForFinished(300000) || p.exitStatus() != QProcess::NormalExit) return r;
  r.status = p.exitCode();
  r.out = p.readAllStandardOutput().toStdString();
  r.err = p.readAllStandardError().toStdString();
  return r;
}

const fs::path kExampleDeck = QUELDA_SOURCE_DIR "/examples/Example/EXAMPLE.QLC";

// A copy of the example project in `dir`/Example; returns its deck.
fs::path ExampleProject(const fs::path& dir) {
  const fs::path project = dir / "Example";
  fs::copy(QUELDA_SOURCE_DIR "/examples/Example", project, fs::copy_options::recursive);
  return project / "EXAMPLE.QLC";
}

// A console run writes nothing into the user's settings: the interactive
// program's settings file is neither made nor rewritten.
TEST(RunTool, ARunLeavesTheUsersSettingsAlone) {
  TempDir dir;
  const fs::path deck = ExampleProject(dir.path);
  const fs::path home = dir.path / "home";
  fs::create_directories(home / ".config");
  const ToolRun r = QueldaRun({"--relink", QString::fromStdString(deck.string())}, deck.parent_path(), home);
  ASSERT_EQ(r.status, 0) << r.err;
  std::vector<std::string> made;
  for (const auto& e : fs::recursive_directory_iterator(home)) made.push_back(e.path().string());
  EXPECT_EQ(made, (std::vector<std::string>{(home / ".config").string()}));
}

// The fixture index of three runs cut after `bytes` bytes.
std::string Cut(std::size_t bytes) {
  return readFile(QUELDA_SOURCE_DIR "/tests/data/runindex/three/SUMMARY.IDE").substr(0, bytes);
}

// A run index that cannot be read: its path and the line it stopped at, and
// never a raw byte on the terminal; the run fails before it touches anything.
TEST(RunTool, ADamagedRunIndexIsNamedWithItsLine) {
  struct Case {
    const char* what;
    std::string index;
    std::string said;  // after "quelda_run: Unable to load Summary File: <path>"
    bool whole;        // the whole line, else its beginning
  };
  const Case cases[] = {
      {"a field count that is no number", "0\r\nabc\r\n", " line 2: field count \"abc\" of list 1 is not 0 to 50",
       true},
      {"a field number out of range", "1\r\n0\r\n2\r\n3\r\n77\r\n",
       " line 5: field number \"77\" of list 1 is not 0 to 49", true},
      {"binary data", std::string("\x7f" "ELF\x02\x01\x1b[2J\x00\x00", 11), " line 1: byte \\x7F is not text",
       true},
      // An index of three runs cut short.
      {"cut at byte 0", Cut(0), " line 1: the index is empty", true},
      {"cut at byte 150", Cut(150), " line 40: the index ends before field number 40 of 49 of list 0", true},
      {"cut at byte 330", Cut(330), " line 85: the line is cut short: it has no line end", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    const fs::path deck = ExampleProject(dir.path);
    const fs::path index = deck.parent_path() / kSummaryIndexFileName;
    writeFile(index, c.index);
    const ToolRun r = QueldaRun({QString::fromStdString(deck.string())}, deck.parent_path(), dir.path);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(readFile(index), c.index) << "the index stays as it was";
    EXPECT_FALSE(fs::exists(deck.parent_path() / "EXAMPLE.OUT")) << "nothing ran";
    const std::string said = "quelda_run: " + std::string(kUnableToLoadSummary) + ": " + index.string() + c.said;
    if (c.whole) {
      EXPECT_EQ(r.err, said + "\n");
    } else {
      EXPECT_EQ(r.err.rfind(said, 0), 0u) << r.err;
      EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << "one line";
    }
    for (const char ch : r.err) {
      const auto b = static_cast<unsigned char>(ch);
      EXPECT_TRUE(ch == '\n' || (b >= 0x20 && b < 0x7f)) << "byte " << int(b);
    }
  }
}

// A deck the dam engine stops on: the message names the deck and the report
// and gives the report's reason.
TEST(RunTool, AFailedDamRunSaysWhichDeckAndWhy) {
  TempDir dir;
  const fs::path deck = ExampleProject(dir.path);
  auto lines = readLines(deck);
  auto endrun = std::find(lines.begin(), lines.end(), "ENDRUN");
  ASSERT_NE(endrun, lines.end());
  lines.insert(endrun, "BOGUS     1");
  std::string text;
  for (const auto& l : lines) text += l + "\r\n";
  writeFile(deck, text);
  const ToolRun r = QueldaRun({QString::fromStdString(deck.string())}, deck.parent_path(), dir.path);
  EXPECT_EQ(r.status, 1);
  const fs::path report = deck.parent_path() / "EXAMPLE.OUT";
  EXPECT_EQ(r.err, "quelda_run: Quelda C: " +
                       dam_run_messages::FatalErrorText(deck.string(), report.string()) + "\n");
  EXPECT_NE(r.err.find("\nReason--Invalid control word.\n"), std::string::npos) << r.err;
}

// What the tool says of its arguments: a usage request wherever it stands,
// an unknown option, a folder given as the deck.
TEST(RunTool, ArgumentsAndFoldersAreAnsweredAsEveryProgramAnswersThem) {
  TempDir dir;
  const fs::path deck = ExampleProject(dir.path);
  const fs::path project = deck.parent_path();
  fs::create_directories(project / "sub");
  fs::create_directories(project / "FOLDER.QLC");
  const std::string usage = "usage: quelda_run [--relink | --relink-only] <deck.QLC>\n";
  struct Case {
    QStringList args;
    int status;
    std::string out, err;
  };
  const QString deckArg = QString::fromStdString(deck.string());
  const std::vector<Case> cases = {
      {{"--help"}, 0, usage, ""},
      {{"-h"}, 0, usage, ""},
      {{deckArg, "--help"}, 0, usage, ""},
      {{"--relink", "-h"}, 0, usage, ""},
      {{"--bogus", deckArg}, 2, "", "quelda_run: unknown option --bogus\n" + usage},
      {{"-x", deckArg}, 2, "", "quelda_run: unknown option -x\n" + usage},
      {{QString::fromStdString((project / "sub").string())}, 1, "",
       "quelda_run: Error: " + (project / "sub").string() + " is a folder, not a deck.\n"},
      {{"FOLDER.QLC"}, 1, "", "quelda_run: Error: " + (project / "FOLDER.QLC").string() + " is a folder, not a deck.\n"},
      {{"--relink-only", "FOLDER.QLC"}, 1, "",
       "quelda_run: Error: " + (project / "FOLDER.QLC").string() + " is a folder, not a deck.\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args.join(' ').toStdString());
    const ToolRun r = QueldaRun(c.args, project, dir.path);
    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(r.out, c.out);
    EXPECT_EQ(r.err, c.err);
  }
  // Nothing was run or written.
  EXPECT_FALSE(fs::exists(project / "EXAMPLE.OUT"));
}

// A deck the user cannot read is refused with the reason before anything of
// its earlier run is touched; a run index the user cannot write is said with
// its reason.
TEST(RunTool, WhatTheUserMayNotReadOrWriteIsSaidWithItsReason) {
  TempDir dir;
  const fs::path deck = ExampleProject(dir.path);
  const fs::path project = deck.parent_path();
  const fs::path home = dir.path / "home";
  fs::create_directories(home);
  const auto open = fs::perms::all;
  fs::permissions(dir.path, open);
  fs::permissions(home, open);
  writeFile(project / "EXAMPLE.OUT", "earlier");
  {
    SCOPED_TRACE("a deck the user cannot read");
    fs::permissions(project, open);
    fs::permissions(deck, fs::perms::none);
    const ToolRun r = QueldaRun({QString::fromStdString(deck.string())}, project, home, true);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "quelda_run: Error: Unable to read the deck " + deck.string() + ": Permission denied.\n");
    EXPECT_TRUE(fs::exists(project / "EXAMPLE.AS1"));
    EXPECT_EQ(readFile(project / "EXAMPLE.OUT"), "earlier");
    fs::permissions(deck, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read);
  }
  {
    SCOPED_TRACE("a run index the user cannot write");
    writeFile(project / kSummaryIndexFileName, joinCrLf({"0", "0", "\"EXAMPLE\""}));
    fs::create_directories(project / "EXAMPLE");
    fs::permissions(project / "EXAMPLE", open);
    fs::permissions(project, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                 fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
    const ToolRun r = QueldaRun({QString::fromStdString(deck.string())}, project, home, true);
    fs::permissions(project, open);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "quelda_run: Error: Unable to write the run index " +
                         (project / kSummaryIndexFileName).string() + ": Permission denied\n");
    EXPECT_EQ(readFile(project / "EXAMPLE.OUT"), "earlier");
  }
}

// The lines of a text.
std::vector<std::string> LinesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t from = 0;
  for (std::size_t end; (end = text.find('\n', from)) != std::string::npos; from = end + 1)
    lines.push_back(text.substr(from, end - from));
  if (from < text.size()) lines.push_back(text.substr(from));
  return lines;
}

// Every failure of a run is named on the standard error with its file and
// the system's reason, status 1; a run that goes through names its report
// and summary on the standard output, and nothing else goes there. One
// case a copy of the example project; "{P}" stands for its folder.
TEST(RunTool, EachFailureIsNamedWithItsFileAndReason) {
  using Files = std::function<void(const fs::path& project)>;
  struct Case {
    const char* what;
    Files setUp;
    QStringList args;  // "DECK": the deck
    int status;
    std::string said;  // a line of the standard error ("" for none of quelda_run's)
    std::string out;   // the whole standard output
    Files check;       // what the run left
    bool asAnotherUser = false;
    rlim_t fileSizeLimit = 0;
  };
  int lockedFolder = -1;
  const auto unchanged = [](const fs::path& project) {
    EXPECT_EQ(readFile(project / "EXAMPLE.QLC"), readFile(QUELDA_SOURCE_DIR "/examples/Example/EXAMPLE.QLC"));
    EXPECT_FALSE(fs::exists(project / "EXAMPLE.OUT"));
  };
  const auto notEntered = [](const fs::path& project) {
    Project p;
    p.projectFolder = project.string();
    ASSERT_TRUE(LoadSummaryIndex(p).ok);
    EXPECT_TRUE(p.summaryRunNames.empty());
    EXPECT_FALSE(fs::exists(project / "EXAMPLE" / "EXAMPLE1_0.OUT")) << "no spillway job ran";
  };
  const std::vector<Case> cases = {
      {"a run that goes through", {}, {"DECK"}, 0, "",
       "Dam run report: {P}/EXAMPLE.OUT\nDam run summary: {P}/EXAMPLE.DIS\n",
       [](const fs::path& project) { EXPECT_TRUE(fs::exists(project / "EXAMPLE" / "EXAMPLE1_0.OUT")); }},
      {"a run folder that is a link",
       [](const fs::path& project) {
         fs::create_directories(project / ".." / "elsewhere");
         writeFile(project / ".." / "elsewhere" / "precious.txt", "mine");
         fs::create_directory_symlink("../elsewhere", project / "EXAMPLE");
       },
       {"DECK"}, 1,
       "quelda_run: Error: " + RunFolderLinkText("{P}/EXAMPLE", "../elsewhere"), "",
       [&](const fs::path& project) {
         unchanged(project);
         EXPECT_EQ(readFile(project / ".." / "elsewhere" / "precious.txt"), "mine");
       }},
      {"--relink with a run folder that is a link",
       [](const fs::path& project) { fs::create_directory_symlink("../elsewhere", project / "EXAMPLE"); },
       {"--relink", "DECK"}, 1,
       "quelda_run: Error: " + RunFolderLinkText("{P}/EXAMPLE", "../elsewhere"), "", unchanged},
      {"a report cut short by a full disk", {}, {"DECK"}, 1,
       "quelda_run: Error: " + dam_run_messages::ReportNotWholeText("{P}/EXAMPLE.OUT", "{P}/EXAMPLE.QLC", 1), "",
       [&](const fs::path& project) {
         EXPECT_EQ(fs::file_size(project / "EXAMPLE.OUT"), 40000u);
         EXPECT_NE(readFile(project / "EXAMPLE.OUT").find("Hydrograph Routing"), std::string::npos);
         EXPECT_FALSE(fs::exists(project / "EXAMPLE.DIS"));
         notEntered(project);
       },
       false, 40000},
      {"a run summary that cannot be written",
       [](const fs::path& project) { fs::create_directories(project / "EXAMPLE.DIS" / "x"); }, {"DECK"}, 1,
       "quelda_run: Error: Unable to write the run summary {P}/EXAMPLE.DIS: Is a directory.", "",
       notEntered},
      {"a spillway job file that cannot be written",
       [](const fs::path& project) {
         fs::remove(project / "EXAMPLE.AS1");
         fs::create_directories(project / "EXAMPLE.AS1" / "x");
       },
       {"DECK"}, 1,
       "quelda_run: Error: Unable to split the spillway jobs of {P}/EXAMPLE.QLC: cannot write {P}/EXAMPLE.AS1: Is a "
       "directory.",
       "", notEntered},
      {"a per-sample job that cannot be written",
       [](const fs::path& project) { fs::create_directories(project / "EXAMPLE" / "EXAMPLE1_0.P2D"); }, {"DECK"}, 1,
       "quelda_run: Error: cannot write {P}/EXAMPLE/EXAMPLE1_0.P2D: Is a directory", "", notEntered},
      {"--relink-only in a folder the user may not write",
       [](const fs::path& project) {
         fs::permissions(project, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                      fs::perms::others_read | fs::perms::others_exec);
       },
       {"--relink-only", "DECK"}, 1,
       "quelda_run: unable to rewrite the link records of {P}/EXAMPLE.QLC: cannot write {P}/EXAMPLE.QLC: Permission "
       "denied",
       "", unchanged, true},
      {"a deck another run is running",
       [&](const fs::path& project) {
         fs::create_directories(project / "EXAMPLE");
         lockedFolder = ::open((project / "EXAMPLE").c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
         ASSERT_EQ(::flock(lockedFolder, LOCK_EX | LOCK_NB), 0);
       },
       {"DECK"}, 1, "quelda_run: " + DeckBeingRunText("EXAMPLE.QLC"), "", unchanged},
      {"a loop of links as the deck",
       [](const fs::path& project) { fs::create_symlink("LOOP.QLC", project / "LOOP.QLC"); }, {"{P}/LOOP.QLC"}, 1,
       "quelda_run: Error: Unable to read the deck {P}/LOOP.QLC: Too many levels of symbolic links.", "", unchanged},
      {"--relink-only on a loop of links",
       [](const fs::path& project) { fs::create_symlink("LOOP.QLC", project / "LOOP.QLC"); },
       {"--relink-only", "{P}/LOOP.QLC"}, 1,
       "quelda_run: Error: Unable to read the deck {P}/LOOP.QLC: Too many levels of symbolic links.", "", unchanged},
  };
  const auto placed = [](std::string text, const fs::path& project) {
    for (std::size_t at; (at = text.find("{P}")) != std::string::npos;) text.replace(at, 3, project.string());
    return text;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    const fs::path deck = ExampleProject(dir.path);
    const fs::path project = deck.parent_path();
    const fs::path home = dir.path / "home";
    fs::create_directories(home);
    if (c.asAnotherUser) {
      fs::permissions(dir.path, fs::perms::all);
      fs::permissions(home, fs::perms::all);
    }
    if (c.setUp) c.setUp(project);
    QStringList args;
    for (const QString& a : c.args)
      args << QString::fromStdString(a == "DECK" ? deck.string() : placed(a.toStdString(), project));
    const ToolRun r = QueldaRun(args, project, home, c.asAnotherUser, c.fileSizeLimit);
    if (lockedFolder >= 0) ::close(std::exchange(lockedFolder, -1));
    fs::permissions(project, fs::perms::owner_all);
    EXPECT_EQ(r.status, c.status) << r.err;
    EXPECT_EQ(r.out, placed(c.out, project));
    const std::vector<std::string> said = LinesOf(r.err);
    if (c.said.empty()) {
      for (const std::string& line : said) EXPECT_NE(line.rfind("quelda_run:", 0), 0u) << line;
    } else {
      EXPECT_NE(std::find(said.begin(), said.end(), placed(c.said, project)), said.end()) << r.err;
    }
    if (c.check) c.check(project);
  }
}

}  // namespace

namespace {

// The files of a project folder and below (but the filler of a small file
// system), by their path inside it.
std::map<std::string, std::string> FilesOf(const fs::path& project) {
  std::map<std::string, std::string> files;
  for (const auto& e : fs::recursive_directory_iterator(project))
    if (e.is_regular_file() && e.path().filename() != ".filler")
      files[fs::relative(e.path(), project).string()] = readFile(e.path());
  return files;
}

// Files the engines write as they go, rather than whole: a report, a graph
// file. A run stopped by a full disk may leave them short; the spillway
// engine's report also holds the time it ran.
bool WrittenAsItGoes(const std::string& name) {
  const std::string ext = fs::path(name).extension().string();
  return ext == ".OUT" || ext.rfind(".DG", 0) == 0;
}

// Files of the run folder a run writes in two steps, each whole: a
// per-sample job (copied, then given the routed outflow) and its summary
// (written by the engine, then given the spillway's label). A run stopped
// between the steps leaves the first.
bool WrittenInSteps(const std::string& name) {
  const fs::path path(name);
  const std::string ext = path.extension().string();
  return path.has_parent_path() && (ext == ".P2D" || ext == ".DIS");
}

}  // namespace

// A run on a small file system that fills up at every point of its writing,
// a page at a time, in a project whose run index lists three earlier runs:
// the run either goes through and is entered, or fails (status 1) naming the
// full disk, nothing on the standard output, the run index byte for byte as
// it was (but for the deck's own earlier entry, which leaves it when a run
// starts), and every file the run writes either as a run with room writes it
// or not there, never one cut short or empty (but a report or graph file,
// which the engines write as they go, and a file of the run folder the run
// writes in two steps, which is then whole after the first). A dam-only
// breach deck, and the example with its spillway job.
TEST(RunTool, AFullDiskFailsTheRunAndKeepsTheIndex) {
  const std::string index = readFile(QUELDA_SOURCE_DIR "/tests/data/runindex/three/SUMMARY.IDE");
  struct Deck {
    const char* what;
    std::vector<std::pair<fs::path, std::string>> files;  // the deck first, with the names they take
  };
  const Deck decks[] = {
      {"a dam-only breach deck", {{QUELDA_TEST_DATA "/dam/BREACH_ENERGY.QLC", "BRE.QLC"}}},
      {"the example", {{kExampleDeck, "EXAMPLE.QLC"}, {fs::path(kExampleDeck).replace_extension(".AS1"), "EXAMPLE.AS1"}}},
  };
  for (const Deck& d : decks) {
    SCOPED_TRACE(d.what);
    const auto copyInto = [&](const fs::path& project) {
      for (const auto& [from, name] : d.files) fs::copy_file(from, project / name);
      writeFile(project / kSummaryIndexFileName, index);
      return project / d.files.front().second;
    };
    TempDir reference;
    const fs::path refDeck = copyInto(reference.path);
    const std::map<std::string, std::string> before = FilesOf(reference.path);
    const ToolRun ran = QueldaRun({QString::fromStdString(refDeck.string())}, reference.path, reference.path);
    ASSERT_EQ(ran.status, 0) << ran.err;
    const std::map<std::string, std::string> whole = FilesOf(reference.path);
    // What the files take, in pages, with room for the temporaries a
    // replacement makes beside the file it replaces.
    std::size_t total = 0;
    for (const auto& [name, text] : whole) total += (text.size() / 4096 + 2) * 4096;
    int failed = 0, passed = 0;
    for (std::size_t room = 0; room <= total; room += 4096) {
      SCOPED_TRACE("room " + std::to_string(room));
      TempDir dir;
      const SmallFileSystem small(dir.path / "small", static_cast<unsigned>(total / 1024 + 256));
      QUELDA_SMALL_FS_OR_SKIP(small);
      const fs::path deck = copyInto(small.path());
      small.fill(room);
      const ToolRun r = QueldaRun({QString::fromStdString(deck.string())}, small.path(), dir.path);
      const std::map<std::string, std::string> left = FilesOf(small.path());
      if (r.status == 0) {
        // Every step went through: the files are those of a run with room.
        ++passed;
        EXPECT_EQ(left.size(), whole.size());
        for (const auto& [name, text] : whole) {
          SCOPED_TRACE(name);
          ASSERT_TRUE(left.count(name));
          if (WrittenAsItGoes(name)) continue;  // they hold the time of the run
          EXPECT_EQ(left.at(name), text);
        }
        continue;
      }
      ++failed;
      EXPECT_EQ(r.status, 1) << r.err;
      EXPECT_EQ(r.out, "");
      EXPECT_NE(r.err.find("No space left on device"), std::string::npos) << r.err;
      // As it was, or (the deck listed) without the deck's earlier entry,
      // which leaves the index when a run starts.
      std::string withoutDeck = index;
      const std::string entry = "\"" + deck.stem().string() + "\"\r\n";
      if (const auto at = withoutDeck.find(entry); at != std::string::npos) withoutDeck.erase(at, entry.size());
      const std::string& kept = left.at(kSummaryIndexFileName);
      EXPECT_TRUE(kept == index || kept == withoutDeck) << kept;
      for (const auto& [name, text] : left) {
        SCOPED_TRACE(name);
        const auto was = before.find(name);
        if (name == kSummaryIndexFileName || (was != before.end() && was->second == text)) continue;
        const auto made = whole.find(name);
        ASSERT_NE(made, whole.end()) << "not a file of the run";
        if (WrittenAsItGoes(name)) continue;
        if (WrittenInSteps(name)) {
          EXPECT_TRUE(text.ends_with("\r\n")) << "cut short: " << text;
          continue;
        }
        EXPECT_EQ(text, made->second) << "cut short";
      }
    }
    EXPECT_GT(failed, 0) << "the disk filled up";
    EXPECT_GT(passed, 0) << "with room the run goes through";
  }
}
