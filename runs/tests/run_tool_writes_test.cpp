// What the headless run tool's link rewrite leaves when it cannot write: on
// a disk that fills, on a deck the user may not write, through a job that
// is a link to another folder, in a folder whose name no record can hold.
// Either every file it rewrites is rewritten, or none, and the failure
// names the file and the system's reason.
#include <gtest/gtest.h>
#include <linux/capability.h>
#include <sys/prctl.h>
#include <sys/stat.h>

#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>
#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "tests/support/small_fs.h"
#include "tests/support/test_files.h"

using namespace quelda::testsupport;
namespace fs = std::filesystem;

namespace {

struct ToolRun {
  int status = -1;  // -1: it did not end by itself
  std::string out, err;
};

// quelda_run on `args`, in `folder`, its home, configuration and temporary
// folders in `home`, without the power to write what the user may not
// (the suite runs as root).
ToolRun QueldaRun(const QStringList& args, const fs::path& folder, const fs::path& home) {
  fs::create_directories(home / "tmp");
  QProcess p;
  p.setWorkingDirectory(QString::fromStdString(folder.string()));
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("HOME", QString::fromStdString(home.string()));
  env.insert("XDG_CONFIG_HOME", QString::fromStdString((home / ".config").string()));
  env.insert("TMPDIR", QString::fromStdString((home / "tmp").string()));
  p.setProcessEnvironment(env);
  p.setChildProcessModifier([] { ::prctl(PR_CAPBSET_DROP, CAP_DAC_OVERRIDE, 0, 0, 0); });
  p.start(QUELDA_BIN_DIR "/../tools/quelda_run", args);
  ToolRun r;
  if (!p.waitForFinished(300000) || p.exitStatus() != QProcess::NormalExit) return r;
  r.status = p.exitCode();
  r.out = p.readAllStandardOutput().toStdString();
  r.err = p.readAllStandardError().toStdString();
  return r;
}

// Every entry of a folder (the small file system's filler aside) with its
// bytes, or where a link points.
std::map<std::string, std::string> Snapshot(const fs::path& folder) {
  std::map<std::string, std::string> entries;
  for (const auto& e : fs::recursive_directory_iterator(folder)) {
    const std::string name = fs::relative(e.path(), folder).string();
    if (name == ".filler") continue;
    if (e.is_symlink())
      entries[name] = "<link to " + fs::read_symlink(e.path()).string() + ">";
    else
      entries[name] = e.is_regular_file() ? readFile(e.path()) : "<folder>";
  }
  return entries;
}

const fs::path kExample = QUELDA_SOURCE_DIR "/examples/Example";

QString Q(const fs::path& p) { return QString::fromStdString(p.string()); }

}  // namespace

// On a disk that fills, --relink-only and --relink rewrite all the files the
// rewrite changes or none: whichever of them runs out of room is named with
// the system's reason, status 1, every file as it was, and --relink does not
// go on to the run (which would remove the job files). The files are those
// the rewrite changes in a copy on a roomy disk; the room left rises a page
// at a time until the rewrite goes through, and each must have been the one
// that failed at some room.
TEST(RunToolWrites, ARelinkOnAFullDiskChangesNoFileAndNamesTheOneThatFailed) {
  TempDir dir;
  const fs::path roomy = dir.path / "roomy";
  fs::copy(kExample, roomy);
  const auto original = Snapshot(roomy);
  ASSERT_EQ(QueldaRun({"--relink-only", Q(roomy / "EXAMPLE.QLC")}, roomy, dir.path / "home").status, 0);
  std::set<std::string> changed;
  std::size_t pages = 0;
  for (const auto& [name, bytes] : Snapshot(roomy))
    if (!original.count(name) || original.at(name) != bytes) {
      changed.insert(name);
      pages += (bytes.size() + 4095) / 4096;
    }
  ASSERT_FALSE(changed.empty());

  SmallFileSystem small(dir.path / "small", 64);
  QUELDA_SMALL_FS_OR_SKIP(small);
  const fs::path project = small.path() / "Example";
  for (const char* option : {"--relink-only", "--relink"}) {
    SCOPED_TRACE(option);
    std::set<std::string> named;
    bool relinked = false;
    for (std::size_t room = 0; room <= pages + 1 && !relinked; ++room) {
      SCOPED_TRACE(std::to_string(room) + " pages left");
      small.unfill();
      fs::remove_all(project);
      fs::copy(kExample, project);
      small.fill(room * 4096);
      const auto before = Snapshot(project);
      const fs::path deck = project / "EXAMPLE.QLC";
      const ToolRun r = QueldaRun({option, Q(deck)}, project, dir.path / "home");
      const std::string said = "quelda_run: unable to rewrite the link records of " + deck.string() + ": cannot write ";
      if (r.err.rfind(said, 0) != 0) {
        // The rewrite went through (what the run does next on a full disk
        // is not this test's).
        if (std::string(option) == "--relink-only") {
          EXPECT_EQ(r.status, 0) << r.err;
        }
        relinked = true;
        continue;
      }
      EXPECT_EQ(r.status, 1);
      EXPECT_EQ(r.out, "");
      EXPECT_TRUE(Snapshot(project) == before) << "a failed rewrite changed the project: " << r.err;
      std::string file;
      for (const std::string& name : changed)
        if (r.err == said + (project / name).string() + ": No space left on device\n") file = name;
      EXPECT_FALSE(file.empty()) << "not one line naming a rewritten file and its reason: " << r.err;
      named.insert(file);
    }
    EXPECT_TRUE(relinked) << "the rewrite never went through";
    if (std::string(option) == "--relink-only") {
      EXPECT_EQ(named, changed) << "some file never ran out of room";
    }
  }
}

// The files the rewrite would change are checked before any is: a deck the
// user may not write fails the rewrite with the job left as it was; a job
// that is a link to a file in another folder has the link replaced, and the
// file in the other folder is never written; a folder whose name holds a
// line break is refused, naming the folder, for a link record that names
// the report there would be split in two.
TEST(RunToolWrites, ARelinkRewritesEveryFileOrNone) {
  using SetUp = std::function<void(const fs::path& project, const fs::path& elsewhere)>;
  struct Case {
    const char* what;
    std::string folder;  // the project folder's name
    SetUp setUp;
    std::string said;  // the standard error, "{P}" standing for the project folder
    bool relinked;     // the project's files are rewritten
  };
  const auto readOnlyDeck = [](const fs::path& project, const fs::path&) {
    fs::permissions(project / "EXAMPLE.QLC", fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  };
  const auto linkedJob = [](const fs::path& project, const fs::path& elsewhere) {
    fs::rename(project / "EXAMPLE.AS1", elsewhere / "EXAMPLE.AS1");
    fs::create_symlink(elsewhere / "EXAMPLE.AS1", project / "EXAMPLE.AS1");
  };
  const Case cases[] = {
      {"a deck the user may not write", "Example", readOnlyDeck,
       "quelda_run: unable to rewrite the link records of {P}/EXAMPLE.QLC: cannot write {P}/EXAMPLE.QLC: "
       "Permission denied\n",
       false},
      {"a job that is a link to another folder", "Example", linkedJob, "", true},
      {"a line feed in the folder's name", "Exa\nmple", nullptr,
       "quelda_run: unable to rewrite the link records of {Pshown}/EXAMPLE.QLC: The project folder {Pshown} holds "
       "a line break: a spillway job's link record names the dam run report on one line, and the spillway engine "
       "would read it as two records. Move or rename the project so that its path holds none.\n",
       false},
      {"a carriage return in the folder's name", "Exa\rmple", nullptr,
       "quelda_run: unable to rewrite the link records of {Pshown}/EXAMPLE.QLC: The project folder {Pshown} holds "
       "a line break: a spillway job's link record names the dam run report on one line, and the spillway engine "
       "would read it as two records. Move or rename the project so that its path holds none.\n",
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    const fs::path project = dir.path / c.folder;
    const fs::path elsewhere = dir.path / "elsewhere";
    fs::copy(kExample, project);
    fs::create_directories(elsewhere);
    if (c.setUp) c.setUp(project, elsewhere);
    const auto before = Snapshot(project);
    const auto elsewhereBefore = Snapshot(elsewhere);
    const ToolRun r = QueldaRun({"--relink-only", Q(project / "EXAMPLE.QLC")}, dir.path, dir.path / "home");
    std::string said = c.said;
    std::string shown = project.string();
    for (std::size_t at; (at = shown.find_first_of("\r\n")) != std::string::npos;)
      shown.replace(at, 1, shown[at] == '\n' ? "\\x0A" : "\\x0D");
    for (const auto& [mark, text] : {std::pair<std::string, std::string>{"{Pshown}", shown}, {"{P}", project.string()}})
      for (std::size_t at; (at = said.find(mark)) != std::string::npos;) said.replace(at, mark.size(), text);
    EXPECT_EQ(r.err, said);
    EXPECT_EQ(r.status, c.relinked ? 0 : 1);
    EXPECT_TRUE(Snapshot(elsewhere) == elsewhereBefore) << "the file in the other folder was written";
    if (!c.relinked) {
      EXPECT_TRUE(Snapshot(project) == before) << "a refused rewrite changed the project";
      continue;
    }
    // Rewritten: the job is a file of the project's own now, linked to the
    // project's report.
    EXPECT_FALSE(fs::is_symlink(project / "EXAMPLE.AS1"));
    bool linked = false;
    for (const std::string& line : readLines(project / "EXAMPLE.AS1"))
      if (line.rfind("QUELDA", 0) == 0) linked = line.substr(20) == (project / "EXAMPLE.OUT").string();
    EXPECT_TRUE(linked);
  }
}

// A run whose temporary folder cannot be written stores nothing in the
// user's settings either: the interactive program's settings file is
// neither made nor rewritten.
TEST(RunToolWrites, AnUnwritableTemporaryFolderLeavesTheUsersSettingsAlone) {
  TempDir dir;
  const fs::path project = dir.path / "Example";
  fs::copy(kExample, project);
  const fs::path home = dir.path / "home";
  fs::create_directories(home / ".config");
  fs::create_directories(home / "tmp");
  fs::permissions(home / "tmp", fs::perms::owner_read | fs::perms::owner_exec);
  const ToolRun r = QueldaRun({"--relink", Q(project / "EXAMPLE.QLC")}, project, home);
  fs::permissions(home / "tmp", fs::perms::owner_all);
  ASSERT_EQ(r.status, 0) << r.err;
  std::vector<std::string> made;
  for (const auto& e : fs::recursive_directory_iterator(home)) made.push_back(fs::relative(e.path(), home).string());
  std::sort(made.begin(), made.end());
  EXPECT_EQ(made, (std::vector<std::string>{".config", "tmp"}));
}
