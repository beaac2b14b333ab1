// What the headless run tool says of a run, with the real programs, as a
// script or a CI runner starts it: a run whose spillway job left no summary
// fails with the job, the engine's reason and no index entry; runs side by
// side in one project keep each other's index entries; a re-run that is
// interrupted (a signal to the tool, or a cancel of the run driver) leaves
// no engine running and the deck without an entry until a run completes.
#include <gtest/gtest.h>

#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>
#include <QTest>

#include <unistd.h>

#include <csignal>
#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "common/process.h"
#include "common/text.h"
#include "project/project.h"
#include "project/run_index.h"
#include "runs/run_driver.h"
#include "runs/tests/scripted_context.h"
#include "tests/integration/example_project.h"
#include "tests/support/test_files.h"

namespace fs = std::filesystem;
using namespace quelda;
using namespace quelda::integration;
using quelda::testsupport::readFile;
using quelda::testsupport::readLines;
using quelda::testsupport::ScriptedContext;
using quelda::testsupport::splitLines;
using quelda::testsupport::TempDir;
using quelda::testsupport::writeFile;
using quelda::testsupport::WriteProgram;

namespace {

using Lines = std::vector<std::string>;

const fs::path kExample = fs::path(QUELDA_SOURCE_DIR) / "examples" / "Example";
const fs::path kRunTool = fs::path(QUELDA_BIN_DIR).parent_path() / "tools" / "quelda_run";

std::string IndexOf(const Lines& runs) {
  std::string text = "0\r\n0\r\n";
  for (const auto& r : runs) text += "\"" + r + "\"\r\n";
  return text;
}

// The runs a project's index lists, in its order.
Lines IndexedRuns(const fs::path& folder) {
  Project p;
  p.projectFolder = folder.string();
  EXPECT_TRUE(LoadSummaryIndex(p).ok);
  return p.summaryRunNames;
}

// How long a state may take to come on a loaded machine.
constexpr int kGenerousWaitMs = 120000;

// The processes whose command line names something in `folder`.
std::vector<std::string> ProcessesIn(const fs::path& folder) {
  std::vector<std::string> found;
  std::error_code ec;
  for (fs::directory_iterator it("/proc", ec), end; !ec && it != end; it.increment(ec)) {
    const std::string pid = it->path().filename().string();
    if (pid.find_first_not_of("0123456789") != std::string::npos) continue;
    std::string cmdline = readFile(it->path() / "cmdline");
    std::replace(cmdline.begin(), cmdline.end(), '\0', ' ');
    if (cmdline.find(folder.string()) != std::string::npos) found.push_back(pid + ": " + cmdline);
  }
  return found;
}

// quelda_run started on `deck` in its folder; `tool` another copy of it.
struct RunTool {
  QProcess process;
  // `nohup`: started as nohup starts it, SIGHUP ignored, in a process group
  // of its own (which a hang-up of its terminal would reach whole).
  explicit RunTool(const fs::path& deck, const QStringList& options = {}, int jobs = 0,
                   const fs::path& tool = kRunTool, bool nohup = false) {
    if (nohup)
      process.setChildProcessModifier([] {
        ::signal(SIGHUP, SIG_IGN);
        ::setpgid(0, 0);
      });
    process.setWorkingDirectory(QString::fromStdString(deck.parent_path().string()));
    if (jobs > 0) {
      QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
      env.insert("QUELDA_JOBS", QString::number(jobs));
      process.setProcessEnvironment(env);
    }
    process.start(QString::fromStdString(tool.string()), QStringList(options) << QString::fromStdString(deck.string()));
    EXPECT_TRUE(process.waitForStarted());
  }
  // The exit status (-1 when a signal ended it: `signal` then gives it).
  int Wait() {
    EXPECT_TRUE(process.waitForFinished(600000));
    err = process.readAllStandardError().toStdString();
    signal = process.exitStatus() == QProcess::CrashExit ? process.exitCode() : 0;
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
  }
  std::string err;
  int signal = 0;
};

// The example deck saved with the program's writer, sampled: `samples`
// samples of its spillway.
void SaveSampledDeck(const fs::path& deck, int samples) {
  Project made = NewProject();
  FillExampleProject(made);
  UseSampling(made);
  made.sampleInstances = std::to_string(samples);
  ASSERT_EQ(SaveProject(made, deck.string()), "");
}

// ------------------------------------------------ a job without a summary

// Replaces the deck's one line that begins with `word`.
void ReplaceDeckLine(const fs::path& deck, const std::string& word, const std::string& with) {
  Lines lines = splitLines(readFile(deck));
  ASSERT_EQ(std::count_if(lines.begin(), lines.end(), [&](const std::string& l) { return l.starts_with(word); }), 1);
  *std::find_if(lines.begin(), lines.end(), [&](const std::string& l) { return l.starts_with(word); }) = with;
  writeFile(deck, quelda::testsupport::joinCrLf(lines));
}

TEST(RunOutcomes, QueldaRunFailsARunWhoseSpillwayJobLeftNoSummaryAndEntersNothing) {
  struct Case {
    const char* name;
    std::string deckName;
    QStringList options;
    // Gives the deck in `folder` (a copy of the example project).
    std::function<void(const fs::path& folder)> make;
    // The lines of the standard error said, `folder` standing for the project.
    std::function<Lines(const std::string& folder)> said;
    const char* written;  // an output the run still wrote, in the project
  };
  const Case cases[] = {
      {"a spillway profile the engine cannot order (Error 98)", "EXAMPLE", {"--relink"},
       [](const fs::path& folder) {
         Lines deck = splitLines(readFile(folder / "EXAMPLE.QLC"));
         // The last point of the third material's surface table rises above the second's.
         const std::string last = "          600       1024.0    850       1010.0";
         auto it = std::find_if(deck.begin(), deck.end(), [&](const std::string& l) { return l.starts_with(last); });
         ASSERT_NE(it, deck.end());
         it->replace(last.size() - 6, 6, "1030.0");
         writeFile(folder / "EXAMPLE.QLC", quelda::testsupport::joinCrLf(deck));
       },
       [](const std::string&) -> Lines {
         return {"quelda_run: Error Message: Unable to build the summary file for EXAMPLE1_0.",
                 "***** Error(98) - Unable to re-order materials so no lower numbered material is below a higher "
                 "one.  Problem appears to involve Materials No.  1 and  3 in the vicinity of X-distance  -350.; "
                 "attempted  10 re-ordering trials before exiting.",
                 "quelda_run: Error: No summary from the spillway job EXAMPLE1_0: the run is not entered in the run "
                 "index."};
       },
       "EXAMPLE/EXAMPLE1_0.OUT"},
      // Input the spillway engine cannot compute with: it stops with its
      // error (it used to end as computed, its result file empty), which
      // the run names.
      {"no bottom width above 0", "EXAMPLE", {"--relink"},
       [](const fs::path& folder) { ReplaceDeckLine(folder / "EXAMPLE.QLC", "BTMWIDTH", "BTMWIDTH  FEET      0"); },
       [](const std::string&) -> Lines {
         return {"quelda_run: Error Message: Unable to build the summary file for EXAMPLE1_0.",
                 "***** Error - No bottom width above 0 on the BTMWIDTH record: the spillway has no flow section to "
                 "analyse.",
                 "quelda_run: Error: No summary from the spillway job EXAMPLE1_0: the run is not entered in the run "
                 "index."};
       },
       "EXAMPLE/EXAMPLE1_0.OUT"},
      {"the valley floor at the crest", "EXAMPLE", {"--relink"},
       [](const fs::path& folder) {
         ReplaceDeckLine(folder / "EXAMPLE.QLC", "POOLDATA", "POOLDATA  ELEV" + std::string(46, ' ') + "1048.0");
       },
       [](const std::string&) -> Lines {
         return {"quelda_run: Error Message: Unable to build the summary file for EXAMPLE1_0.",
                 "***** Error(111) - Integrity Analysis terminated.",
                 "quelda_run: Error: No summary from the spillway job EXAMPLE1_0: the run is not entered in the run "
                 "index."};
       },
       "EXAMPLE/EXAMPLE1_0.OUT"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir{"quelda-outcome-"};
    const fs::path folder = dir.path / "Project";
    fs::copy(kExample, folder, fs::copy_options::recursive);
    c.make(folder);
    // An earlier run of the deck is listed: its outputs go with this run.
    writeFile(folder / kSummaryIndexFileName, IndexOf({"EARLIER", c.deckName}));

    RunTool tool(folder / (c.deckName + ".QLC"), c.options);
    EXPECT_EQ(tool.Wait(), 1) << tool.err;
    const Lines said = splitLines(tool.err);
    for (const std::string& line : c.said(folder.string()))
      EXPECT_NE(std::find(said.begin(), said.end(), line), said.end()) << line << "\n--- said:\n" << tool.err;
    EXPECT_EQ(readFile(folder / kSummaryIndexFileName), IndexOf({"EARLIER"}));
    EXPECT_TRUE(fs::exists(folder / c.written)) << c.written;
  }
}

// ------------------------------------------------ runs side by side

TEST(RunOutcomes, FourRunsSideBySideInOneProjectKeepFourEntries) {
  // Each run loads the index when it starts and enters itself when it ends:
  // without the lock, the last one to end writes the index it loaded.
  for (int attempt = 0; attempt < 3; ++attempt) {
    SCOPED_TRACE("attempt " + std::to_string(attempt));
    TempDir dir{"quelda-outcome-"};
    const fs::path folder = dir.path / "Project";
    fs::copy(kExample, folder, fs::copy_options::recursive);
    const Lines decks = {"AA", "BB", "CC", "DD"};
    for (const auto& d : decks) fs::copy_file(folder / "EXAMPLE.QLC", folder / (d + ".QLC"));
    std::vector<std::unique_ptr<RunTool>> runs;
    for (const auto& d : decks) runs.push_back(std::make_unique<RunTool>(folder / (d + ".QLC"), QStringList{"--relink"}));
    for (auto& r : runs) EXPECT_EQ(r->Wait(), 0) << r->err;
    Lines listed = IndexedRuns(folder);
    std::sort(listed.begin(), listed.end());
    EXPECT_EQ(listed, decks);
  }
}

// ------------------------------------------------ interrupted re-runs

// A sampled project whose deck ran to the end once: the index lists it
// after an earlier run; the deck then asks for many samples, so that its
// next run is still under way when it is interrupted.
struct RanSampledProject {
  TempDir dir{"quelda-outcome-"};
  fs::path folder = dir.path / "Sampled";
  fs::path deck = folder / "SAMPLED.QLC";
  RanSampledProject() {
    fs::create_directories(folder);
    writeFile(folder / kSummaryIndexFileName, IndexOf({"EARLIER"}));
    SaveSampledDeck(deck, 5);
    RunTool first(deck);
    EXPECT_EQ(first.Wait(), 0) << first.err;
    EXPECT_EQ(IndexedRuns(folder), (Lines{"EARLIER", "SAMPLED"}));
    SaveSampledDeck(deck, 2000);
  }
  // A sample output the first run never wrote: the re-run is in its
  // spillway phase.
  bool ReRunUnderWay() const { return fs::exists(folder / "SAMPLED" / "SAMPLED1_10.OUT"); }
  // A run to the end enters the deck again.
  void RunToTheEnd() {
    SaveSampledDeck(deck, 5);
    RunTool last(deck);
    EXPECT_EQ(last.Wait(), 0) << last.err;
    EXPECT_EQ(IndexedRuns(folder), (Lines{"EARLIER", "SAMPLED"}));
  }
};

// The graph files a sample's engine writes in the project folder, before
// the run moves them into its run folder.
Lines GraphFilesIn(const fs::path& folder) {
  Lines found;
  for (const auto& entry : fs::directory_iterator(folder))
    if (entry.path().extension().string().starts_with(".DG")) found.push_back(entry.path().filename().string());
  return found;
}

TEST(RunOutcomes, ASignalToQueldaRunDuringASampledReRunLeavesNoEngineAndNoEntry) {
  // A hang-up of the terminal is a request to stop as the other two are.
  for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
    SCOPED_TRACE(SignalName(signal));
    RanSampledProject project;
    RunTool reRun(project.deck, {}, 2);
    ASSERT_TRUE(QTest::qWaitFor([&] { return project.ReRunUnderWay(); }, kGenerousWaitMs));
    ::kill(static_cast<pid_t>(reRun.process.processId()), signal);
    // It ends by the signal, as it would without stopping its engines,
    // and says what happened.
    EXPECT_EQ(reRun.Wait(), -1) << reRun.err;
    EXPECT_EQ(reRun.signal, signal);
    const Lines said = splitLines(reRun.err);
    for (const std::string& line : {std::string("quelda_run: The run was cancelled."),
                                    "quelda_run: stopped by " + SignalName(signal) + "."})
      EXPECT_NE(std::find(said.begin(), said.end(), line), said.end()) << line << "\n--- said:\n" << reRun.err;
    EXPECT_EQ(ProcessesIn(project.folder), std::vector<std::string>{});
    EXPECT_EQ(GraphFilesIn(project.folder), Lines{});
    EXPECT_FALSE(fs::exists(project.folder / "SAMPLED" / "SAMPLED1_1999.OUT"));
    EXPECT_EQ(readFile(project.folder / kSummaryIndexFileName), IndexOf({"EARLIER"}));
    project.RunToTheEnd();
  }
}

// quelda_run started under nohup: a hang-up that reaches it and every
// engine it runs (its whole process group, as a closed terminal does) in
// the middle of the sampled run changes nothing; the run goes through and
// enters the deck.
TEST(RunOutcomes, ASampledRunStartedUnderNohupOutlivesAHangup) {
  RanSampledProject project;
  SaveSampledDeck(project.deck, 60);
  RunTool reRun(project.deck, {}, 2, kRunTool, true);
  const auto enginesRunning = [&] {
    for (const std::string& p : ProcessesIn(project.folder))
      if (p.find("MarloSim") != std::string::npos) return true;
    return false;
  };
  ASSERT_TRUE(QTest::qWaitFor([&] { return project.ReRunUnderWay() && enginesRunning(); }, kGenerousWaitMs));
  ::kill(-static_cast<pid_t>(reRun.process.processId()), SIGHUP);
  EXPECT_EQ(reRun.Wait(), 0) << reRun.err;
  EXPECT_TRUE(fs::exists(project.folder / "SAMPLED" / "SAMPLED1_59.OUT"));
  EXPECT_EQ(IndexedRuns(project.folder), (Lines{"EARLIER", "SAMPLED"}));
  for (const auto& entry : fs::directory_iterator(project.folder / "SAMPLED")) {
    if (entry.path().extension() == ".OUT") {
      EXPECT_EQ(readFile(entry.path()).find("interrupted"), std::string::npos) << entry.path();
    }
  }
}

TEST(RunOutcomes, ACancelledSampledReRunLeavesNoEntryInTheIndexOrTheSummaryTable) {
  RanSampledProject project;
  Project p;
  p.projectFolder = project.folder.string();
  p.currentInputFile = project.deck.string();
  ASSERT_TRUE(LoadSummaryIndex(p).ok);
  ScriptedContext c(p);
  c.keepGoing = [&] { return !project.ReRunUnderWay(); };
  EXPECT_EQ(BuildMyFiles(c, false), RunEnd::Cancelled);
  EXPECT_EQ(c.removed, 1);
  EXPECT_TRUE(c.entered.empty());
  EXPECT_EQ(p.summaryRunNames, Lines{"EARLIER"});
  EXPECT_EQ(readFile(project.folder / kSummaryIndexFileName), IndexOf({"EARLIER"}));
  project.RunToTheEnd();
}

// A stand-in engine that takes its time: it notes its process id and sleeps
// in that process, as an engine in the middle of its work. The spillway
// engines two at a time, or the dam engine; SIGTERM, or a hang-up, which
// used to end the tool at once and leave the engine running and writing
// after the run's lock was gone.
TEST(RunOutcomes, SigtermOrHangupToQueldaRunEndsTheEnginesItStarted) {
  struct Case {
    const char* engine;
    std::size_t running;  // how many of it run at once
  };
  for (const Case& c : {Case{"MarloSim", 2}, Case{"QueldaSim", 1}}) {
    for (const int signal : {SIGTERM, SIGHUP}) {
      SCOPED_TRACE(std::string(c.engine) + " " + SignalName(signal));
      TempDir dir{"quelda-outcome-"};
      const fs::path build = dir.path / "build";
      fs::create_directories(build / "bin");
      fs::create_directories(build / "tools");
      for (const auto& entry : fs::directory_iterator(QUELDA_BIN_DIR))
        if (entry.path().filename() != c.engine)
          fs::create_symlink(entry.path(), build / "bin" / entry.path().filename());
      const fs::path pids = dir.path / "engines.txt";
      WriteProgram(build / "bin", c.engine, "echo $$ >> '" + pids.string() + "'\nexec sleep 600");
      fs::copy_file(kRunTool, build / "tools" / "quelda_run");

      const fs::path folder = dir.path / "Sampled";
      fs::create_directories(folder);
      SaveSampledDeck(folder / "SAMPLED.QLC", 5);
      RunTool run(folder / "SAMPLED.QLC", {}, 2, build / "tools" / "quelda_run");
      ASSERT_TRUE(QTest::qWaitFor([&] { return readLines(pids).size() >= c.running; }, kGenerousWaitMs));
      ::kill(static_cast<pid_t>(run.process.processId()), signal);
      EXPECT_EQ(run.Wait(), -1) << run.err;
      EXPECT_EQ(run.signal, signal);
      const Lines said = splitLines(run.err);
      const std::string stopped = "quelda_run: stopped by " + SignalName(signal) + ".";
      EXPECT_NE(std::find(said.begin(), said.end(), stopped), said.end()) << run.err;
      const Lines engines = readLines(pids);
      EXPECT_EQ(engines.size(), c.running);
      for (const std::string& pid : engines) {
        const bool running = ::kill(static_cast<pid_t>(std::stoi(pid)), 0) == 0;
        EXPECT_FALSE(running) << "engine " << pid << " still runs";
        if (running) ::kill(static_cast<pid_t>(std::stoi(pid)), SIGKILL);
      }
      EXPECT_FALSE(fs::exists(folder / kSummaryIndexFileName));
    }
  }
}

}  // namespace
