// deck_resave on copies of the example project and on files that are no
// deck: what it prints, that the folder it is given keeps every byte, and
// what --save-as writes.
#include <gtest/gtest.h>

#include <linux/capability.h>
#include <sys/prctl.h>
#include <sys/stat.h>

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <cctype>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "tests/support/small_fs.h"
#include "tests/support/test_files.h"

namespace {

namespace fs = std::filesystem;
using quelda::testsupport::readFile;
using quelda::testsupport::readLines;
using quelda::testsupport::TempDir;
using quelda::testsupport::writeFile;

const fs::path kExample = fs::path(QUELDA_SOURCE_DIR) / "examples" / "Example";

struct ToolRun {
  int status = -1;
  std::string out, err;
};

// The tool run from `dir`, its temporary folder in `tmp`: it must leave
// nothing there.
ToolRun DeckResave(const QStringList& args, const fs::path& dir, const fs::path& tmp) {
  fs::create_directories(tmp);
  QProcess p;
  p.setWorkingDirectory(QString::fromStdString(dir.string()));
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("TMPDIR", QString::fromStdString(tmp.string()));
  p.setProcessEnvironment(env);
  // Run as root, the tool could write a read-only file all the same: it
  // goes without that power, as a user's run does.
  p.setChildProcessModifier([] { ::prctl(PR_CAPBSET_DROP, CAP_DAC_OVERRIDE, 0, 0, 0); });
  p.start(DECK_RESAVE, args);
  ToolRun r;
  if (!p.waitForFinished(120000) || p.exitStatus() != QProcess::NormalExit) return r;
  r.status = p.exitCode();
  r.out = p.readAllStandardOutput().toStdString();
  r.err = p.readAllStandardError().toStdString();
  EXPECT_TRUE(fs::is_empty(tmp)) << "the tool left its work in " << tmp;
  return r;
}

// Every entry of a folder with its bytes and modification time: what "left
// as it was" means.
struct Entry {
  std::string bytes;
  long long modified = 0;
  bool operator==(const Entry&) const = default;
};
std::map<std::string, Entry> Snapshot(const fs::path& folder) {
  std::map<std::string, Entry> entries;
  for (const auto& e : fs::recursive_directory_iterator(folder)) {
    struct stat st {};
    ::stat(e.path().c_str(), &st);
    entries[fs::relative(e.path(), folder).string()] = {
        e.is_regular_file() ? readFile(e.path()) : "<folder>",
        static_cast<long long>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec};
  }
  return entries;
}

// The example project in `dir`/Example, with a dam report beside the deck.
fs::path ExampleCopy(const fs::path& dir) {
  const fs::path folder = dir / "Example";
  fs::copy(kExample, folder, fs::copy_options::recursive);
  writeFile(folder / "EXAMPLE.OUT", "a dam report\r\n");
  return folder;
}

}  // namespace

TEST(DeckResave, LeavesTheFolderItIsGivenAsItWas) {
  struct Case {
    const char* what;
    std::string name;
    std::string text;  // empty: a copy of the example deck
    std::string line;  // what the tool prints
    bool readOnly = false;  // the deck and its job read-only
  };
  const Case cases[] = {
      {"the example", "EXAMPLE.QLC", "", "stable"},
      {"a text that is no deck", "H.QLC", "hello world", "refused The file holds no deck record"},
      {"comments and table ends only", "C.QLC", "*         a comment\r\nENDTABLE\r\nENDRUN\r\n",
       "refused The file holds no deck record"},
      {"an empty file", "E.QLC", "\r\n", "refused The file is empty: it holds no deck records"},
      {"a deck named without .QLC", "EXAMPLE.TXT", "", "stable"},
      {"a read-only deck and job", "EXAMPLE.QLC", "", "stable", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir("quelda-deckresave-");
    const fs::path folder = ExampleCopy(dir.path);
    if (!c.text.empty())
      writeFile(folder / c.name, c.text);
    else if (c.name != "EXAMPLE.QLC")
      fs::copy_file(folder / "EXAMPLE.QLC", folder / c.name);
    if (c.readOnly)
      for (const char* file : {"EXAMPLE.QLC", "EXAMPLE.AS1"})
        fs::permissions(folder / file, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    const auto before = Snapshot(folder);
    const ToolRun r = DeckResave({QString::fromStdString((folder / c.name).string())}, folder, dir.path / "tmp");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, c.line + "\n");
    EXPECT_EQ(r.err, "");
    EXPECT_TRUE(Snapshot(folder) == before) << "the folder changed";
  }
}

// --save-as writes the first save where it is asked, the job file and the
// dam report's out-of-date mark beside it, the jobs linked to that report;
// the folder of the deck stays as it was.
TEST(DeckResave, SaveAsWritesTheFirstSave) {
  TempDir dir("quelda-deckresave-");
  const fs::path folder = ExampleCopy(dir.path);
  const fs::path saved = dir.path / "Saved";
  fs::create_directories(saved);
  const auto before = Snapshot(folder);
  const ToolRun r = DeckResave({"--save-as", QString::fromStdString((saved / "COPY.QLC").string()),
                                QString::fromStdString((folder / "EXAMPLE.QLC").string())},
                               folder, dir.path / "tmp");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "stable\n");
  EXPECT_TRUE(Snapshot(folder) == before) << "the folder changed";

  std::vector<std::string> files;
  for (const auto& e : fs::directory_iterator(saved)) files.push_back(e.path().filename().string());
  std::sort(files.begin(), files.end());
  EXPECT_EQ(files, (std::vector<std::string>{"COPY.AS1", "COPY.OUT", "COPY.QLC"}));
  EXPECT_EQ(readFile(saved / "COPY.OUT"), "Error\r\n");
  // The example is what a save writes: the same lines but for the link
  // records, which name the saved deck's own report.
  const std::string link = "QUELDA    1         " + (saved / "COPY.OUT").string();
  for (const auto& [savedFile, exampleFile] : {std::pair{"COPY.QLC", "EXAMPLE.QLC"}, {"COPY.AS1", "EXAMPLE.AS1"}}) {
    SCOPED_TRACE(savedFile);
    std::vector<std::string> got = readLines(saved / savedFile), want = readLines(kExample / exampleFile);
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t i = 0; i < want.size(); ++i) {
      if (want[i].rfind("MODIFIED", 0) == 0) {
        EXPECT_EQ(got[i].substr(0, 10), "MODIFIED  ");
      } else if (want[i].rfind("QUELDA    1         ", 0) == 0) {
        EXPECT_EQ(got[i], link);
      } else {
        EXPECT_EQ(got[i], want[i]) << "line " << i + 1;
      }
    }
  }
  // A save that cannot be written is a failed save, named by the first of
  // its files (here the deck) found unwritable before any is written.
  const ToolRun failed = DeckResave({"--save-as", QString::fromStdString((dir.path / "none" / "X.QLC").string()),
                                     QString::fromStdString((folder / "EXAMPLE.QLC").string())},
                                    folder, dir.path / "tmp");
  EXPECT_EQ(failed.status, 1);
  EXPECT_EQ(failed.out, "failed Unable to generate spillway analysis input file: " +
                            (dir.path / "none" / "X.QLC").string() + ": No such file or directory\n");
  EXPECT_TRUE(Snapshot(folder) == before) << "the folder changed";
}

// The notes of the open (rows a save rewrites) follow the status line, one
// "note" line each; a deck the reader takes as it stands has none.
TEST(DeckResave, PrintsTheNotesOfTheOpenAfterItsWord) {
  TempDir dir("quelda-deckresave-");
  const fs::path folder = ExampleCopy(dir.path);
  fs::copy_file(fs::path(QUELDA_TEST_DATA) / "project" / "surfnote.QLC", folder / "NOTED.QLC");
  const ToolRun noted = DeckResave({QString::fromStdString((folder / "NOTED.QLC").string())}, folder, dir.path / "tmp");
  EXPECT_EQ(noted.status, 0) << noted.err;
  const QStringList lines = QString::fromStdString(noted.out).split('\n', Qt::SkipEmptyParts);
  ASSERT_GE(lines.size(), 2) << noted.out;
  EXPECT_EQ(lines[0], "stable");
  for (qsizetype k = 1; k < lines.size(); ++k) EXPECT_TRUE(lines[k].startsWith("note ")) << lines[k].toStdString();
  const ToolRun plain =
      DeckResave({QString::fromStdString((folder / "EXAMPLE.QLC").string())}, folder, dir.path / "tmp");
  EXPECT_EQ(plain.out, "stable\n");
}

// Every deck the program opens is saved: record words are found as the dam
// engine finds them, in any case and by their first five characters, also
// when no word of the deck is spelt as a save writes it (the example's dam
// part alone, without the job whose words would stand as written).
TEST(DeckResave, SavesADeckWhoseRecordWordsTheEngineFindsOtherwiseSpelt) {
  struct Case {
    const char* what;
    std::string (*word)(const std::string&);
  };
  const Case cases[] = {
      {"in lower case",
       [](const std::string& w) {
         std::string s = w;
         for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
         return s;
       }},
      {"indented and in lower case",
       [](const std::string& w) {
         std::string s = "  " + w;
         for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
         return s.size() > 10 ? s.substr(2) : s;
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir("quelda-deckresave-");
    const fs::path folder = ExampleCopy(dir.path);
    std::string text;
    for (const std::string& line : readLines(folder / "EXAMPLE.QLC")) {
      const std::string cols = line.substr(0, std::min<std::size_t>(10, line.size()));
      const auto a = cols.find_first_not_of(' ');
      std::string word = a == std::string::npos ? std::string() : cols.substr(a, cols.find_last_not_of(' ') - a + 1);
      if (!word.empty()) {
        std::string rewritten = c.word(word);
        rewritten.resize(10, ' ');
        text += rewritten + (line.size() > 10 ? line.substr(10) : "") + "\r\n";
      } else {
        text += line + "\r\n";
      }
      if (word == "ENDRUN") break;
    }
    writeFile(folder / "LOWER.QLC", text);
    const ToolRun r = DeckResave({QString::fromStdString((folder / "LOWER.QLC").string())}, folder, dir.path / "tmp");
    EXPECT_EQ(r.status, 0) << r.err;
    const QStringList lines = QString::fromStdString(r.out).split('\n', Qt::SkipEmptyParts);
    ASSERT_FALSE(lines.isEmpty());
    EXPECT_EQ(lines[0].toStdString(), "stable");
  }
}

// A deck whose save its own job file would overwrite or remove (a name
// ending .AS1-.AS3, any case) opens but is not saved: "refused" with the
// reason, its folder as it was. A --save-as path of that kind is a usage
// error that writes nothing.
TEST(DeckResave, RefusesASaveOverItsOwnJobFile) {
  for (const char* name : {"DECK.AS2", "DECK.AS1", "deck.as3"}) {
    SCOPED_TRACE(name);
    TempDir dir("quelda-deckresave-");
    const fs::path folder = ExampleCopy(dir.path);
    fs::copy_file(folder / "EXAMPLE.QLC", folder / name);
    const auto before = Snapshot(folder);
    const ToolRun r = DeckResave({QString::fromStdString((folder / name).string())}, folder, dir.path / "tmp");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out.rfind(std::string("refused The deck cannot be saved as ") + name + ": ", 0), 0u) << r.out;
    EXPECT_EQ(r.err, "");
    EXPECT_TRUE(Snapshot(folder) == before) << "the folder changed";
  }
  for (const char* name : {"NEW.AS1", "NEW.as2"}) {
    SCOPED_TRACE(name);
    TempDir dir("quelda-deckresave-");
    const fs::path folder = ExampleCopy(dir.path);
    const fs::path out = dir.path / "out";
    fs::create_directories(out);
    const auto before = Snapshot(folder);
    const QString target = QString::fromStdString((out / name).string());
    const ToolRun r = DeckResave({"--save-as", target, QString::fromStdString((folder / "EXAMPLE.QLC").string())},
                                 folder, dir.path / "tmp");
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, "");
    const std::string first = r.err.substr(0, r.err.find('\n'));
    const std::string said = "deck_resave: --save-as " + target.toStdString() + ": The deck cannot be saved as " + name;
    EXPECT_EQ(first.rfind(said, 0), 0u) << r.err;
    EXPECT_NE(r.err.find("\nusage: deck_resave"), std::string::npos) << r.err;
    EXPECT_TRUE(fs::is_empty(out));
    EXPECT_TRUE(Snapshot(folder) == before) << "the folder changed";
  }
}

// A save on a disk that fills: whichever of the files the save writes runs
// out of room, the save fails naming that file and the system's reason, and
// the deck, its job and its report stay byte for byte as they were. The
// files are those a save writes into an empty folder; the room left rises a
// page at a time until the save goes through, and every one of them must
// have been the one that failed at some room.
TEST(DeckResave, ASaveOnAFullDiskKeepsTheOldFilesAndNamesTheOneThatFailed) {
  TempDir dir("quelda-deckresave-");
  const fs::path example = ExampleCopy(dir.path);
  const fs::path roomy = dir.path / "roomy";
  fs::create_directories(roomy);
  const ToolRun made = DeckResave({"--save-as", QString::fromStdString((roomy / "EXAMPLE.QLC").string()),
                                   QString::fromStdString((example / "EXAMPLE.QLC").string())},
                                  dir.path, dir.path / "tmp");
  ASSERT_EQ(made.status, 0) << made.err;
  std::set<std::string> written;
  const std::size_t pages = quelda::testsupport::FilesAndPages(roomy, written);
  ASSERT_FALSE(written.empty());

  quelda::testsupport::SmallFileSystem small(dir.path / "small", 64);
  QUELDA_SMALL_FS_OR_SKIP(small);
  std::set<std::string> named;
  bool saved = false;
  for (std::size_t room = 0; room <= pages + 1 && !saved; ++room) {
    SCOPED_TRACE(std::to_string(room) + " pages left");
    small.unfill();
    const fs::path folder = small.path() / "Example";
    fs::remove_all(folder);
    fs::copy(example, folder);
    small.fill(room * 4096);
    const auto before = Snapshot(folder);
    const ToolRun r = DeckResave({"--save-as", QString::fromStdString((folder / "EXAMPLE.QLC").string()),
                                  QString::fromStdString((folder / "EXAMPLE.QLC").string())},
                                 dir.path, dir.path / "tmp");
    if (r.status == 0) {
      EXPECT_EQ(r.out, "stable\n");
      saved = true;
      continue;
    }
    EXPECT_EQ(r.status, 1) << r.out << r.err;
    EXPECT_TRUE(Snapshot(folder) == before) << "a failed save changed the folder: " << r.out;
    std::string file;
    for (const std::string& name : written)
      if (r.out.find((folder / name).string() + ": No space left on device\n") != std::string::npos) file = name;
    EXPECT_FALSE(file.empty()) << "the failure names none of the saved files with its reason: " << r.out;
    EXPECT_EQ(r.out.rfind("failed ", 0), 0u) << r.out;
    named.insert(file);
  }
  EXPECT_TRUE(saved) << "the save never went through";
  EXPECT_EQ(named, written) << "some file of the save never ran out of room";
}
