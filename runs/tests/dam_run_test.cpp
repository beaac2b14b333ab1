// Dam engine runs and time-step refinement, with the real QueldaSim and
// with fake programs.
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <optional>

#include "project/project.h"
#include "runs/dam_run.h"
#include "runs/tests/scripted_context.h"
#include "tests/support/test_files.h"

using namespace quelda;
using namespace quelda::testsupport;
using namespace quelda::dam_run_messages;
namespace fs = std::filesystem;

namespace {

const std::string kExample = QUELDA_SOURCE_DIR "/examples/Example/EXAMPLE.QLC";

std::string Pad(std::string s, std::size_t n) {
  s.resize(n, ' ');
  return s;
}

// The example deck with its hydrograph record replaced by `record`, and, when
// `every` > 1, its constant-step table thinned to every `every`-th flow.
std::vector<std::string> ExampleWith(const std::string& record, int every = 1) {
  std::vector<std::string> deck = readLines(kExample);
  auto hyd = std::find_if(deck.begin(), deck.end(), [](const std::string& l) { return l.rfind("HYD ", 0) == 0; });
  EXPECT_NE(hyd, deck.end());
  *hyd = record;
  if (every > 1) {
    auto end = std::find_if(hyd, deck.end(), [](const std::string& l) { return l.rfind("ENDTABLE", 0) == 0; });
    std::vector<std::string> flows;
    for (auto l = hyd + 1; l != end; ++l)
      for (std::size_t c = 20; c + 1 < l->size(); c += 10) flows.push_back(l->substr(c, 10));
    std::vector<std::string> rows;
    for (std::size_t k = 0, n = 0; k < flows.size(); k += static_cast<std::size_t>(every), ++n) {
      if (n % 5 == 0) rows.push_back(std::string(20, ' '));
      rows.back() += flows[k];
    }
    hyd = deck.erase(hyd + 1, end);
    deck.insert(hyd, rows.begin(), rows.end());
  }
  return deck;
}

struct DamRunTest : ::testing::Test {
  TempDir dir;
  Project project;
  void SetUp() override { project.projectFolder = dir.path.string(); }
  std::string Write(const std::string& name, const std::vector<std::string>& lines) {
    return dir.write(name, joinCrLf(lines)).string();
  }
  std::vector<std::string> Files() const {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir.path)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }
};

TEST_F(DamRunTest, RefinementPassesUntilTwoAgreeThenCopiesTheConvergedPass) {
  // Adjustment on: T0 10 %, T1 0.02 ft.
  const std::string record = "HYD       100-YR    0.25      0.0       1C        10        0.02      0.02";
  const auto deck = ExampleWith(record);
  const std::string path = Write("EXAMPLE.QLC", deck);
  ScriptedContext c(project);
  ASSERT_EQ(RunDamSimulation(c, path, true), DamRunEnd::Ran);
  EXPECT_TRUE(c.messages.empty());
  EXPECT_EQ(c.progress, (std::vector<double>{2}));

  // Pass k has 2^(k-1) (N1 - 1) + 1 points; the example's table has N1 = 100.
  // The passes are the run's own files, in its run folder: nothing of
  // theirs lies beside the deck, where EXAMPLE199 could be another deck.
  const fs::path runFolder = dir.path / "EXAMPLE";
  EXPECT_EQ(Files(), (std::vector<std::string>{"EXAMPLE", "EXAMPLE.OUT", "EXAMPLE.QLC"}));
  std::vector<std::string> passes;
  for (const auto& e : fs::directory_iterator(runFolder))
    if (const std::string f = e.path().filename().string(); f.size() > 11 && f.substr(f.size() - 4) == ".P2D")
      passes.push_back(f);
  std::sort(passes.begin(), passes.end());
  ASSERT_GE(passes.size(), 2u);
  std::vector<std::string> expected;
  for (std::size_t k = 1; k <= passes.size(); ++k) expected.push_back("EXAMPLE" + std::to_string((1 << (k - 1)) * 99 + 1) + ".P2D");
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(passes, expected);
  for (const auto& f : Files()) EXPECT_EQ(f.find(".AS"), std::string::npos) << f;

  // The converged pass is the last; its report is copied whole.
  const std::string last = "EXAMPLE" + std::to_string((1 << (passes.size() - 1)) * 99 + 1);
  EXPECT_EQ(readFile(dir.path / "EXAMPLE.OUT"), readFile(runFolder / (last + ".OUT")));
  EXPECT_TRUE(fs::exists(runFolder / (last + ".DIS")));

  // A pass deck: the deck's lines before and after the hydrograph block, the
  // block at the pass's step, five flows a line.
  const auto pass2 = readLines(runFolder / "EXAMPLE199.P2D");
  auto hyd = std::find(deck.begin(), deck.end(), record) - deck.begin();
  ASSERT_GT(pass2.size(), static_cast<std::size_t>(hyd) + 41);
  EXPECT_TRUE(std::equal(deck.begin(), deck.begin() + hyd, pass2.begin()));
  EXPECT_EQ(pass2[static_cast<std::size_t>(hyd)], "HYD       100-YR     .125     0.0       ");
  EXPECT_EQ(pass2[static_cast<std::size_t>(hyd) + 1], std::string(20, ' ') + "6         6.55      7.1       11.9      16.7      ");
  // 199 flows: 39 full lines and one of four.
  EXPECT_EQ(pass2[static_cast<std::size_t>(hyd) + 39].size(), 70u);
  EXPECT_EQ(pass2[static_cast<std::size_t>(hyd) + 40].size(), 60u);
  EXPECT_EQ(pass2[static_cast<std::size_t>(hyd) + 41], "ENDTABLE");
  const auto tail = std::find(deck.begin() + hyd, deck.end(), std::string("ENDTABLE"));
  EXPECT_TRUE(std::equal(tail + 1, deck.end(), pass2.end() - (deck.end() - tail - 1)));
  EXPECT_EQ(readLines(runFolder / "EXAMPLE100.P2D")[static_cast<std::size_t>(hyd)].substr(0, 30),
            "HYD       100-YR     .25      ");
}

TEST_F(DamRunTest, ZeroTolerancesNeverConverge) {
  // A short table keeps ten passes small.
  const std::string path = Write("SMALL.QLC", ExampleWith("HYD       100-YR    5.0       0.0       1C", 20));
  ScriptedContext c(project);
  EXPECT_EQ(RunDamSimulation(c, path, false), DamRunEnd::Stopped);
  ASSERT_EQ(c.Texts(), (std::vector<std::string>{kFailedToConverge}));
  EXPECT_EQ(c.messages[0].title, kProgramTitle);
  EXPECT_EQ(c.started.size(), 10u);
  // Nothing is copied; every pass keeps its outputs.
  EXPECT_FALSE(fs::exists(dir.path / "SMALL.OUT"));
  EXPECT_TRUE(fs::exists(dir.path / "SMALL" / "SMALL2049.OUT"));
}

TEST_F(DamRunTest, ConstantStepWithoutAdjustmentRunsTheDeckItself) {
  const std::string path = Write("EXAMPLE.QLC", readLines(kExample));
  ScriptedContext c(project);
  EXPECT_EQ(RunDamSimulation(c, path, false), DamRunEnd::Ran);
  EXPECT_EQ(c.started, (std::vector<std::string>{path}));
  EXPECT_TRUE(fs::exists(dir.path / "EXAMPLE.OUT"));
  EXPECT_EQ(Files(), (std::vector<std::string>{"EXAMPLE.OUT", "EXAMPLE.QLC"}));
}

TEST_F(DamRunTest, VariableStepRunsOnTheTableTabulatedAtTheDesiredStep) {
  auto deck = readLines(kExample);
  auto hyd = std::find_if(deck.begin(), deck.end(), [](const std::string& l) { return l.rfind("HYD ", 0) == 0; });
  auto end = std::find_if(hyd, deck.end(), [](const std::string& l) { return l.rfind("ENDTABLE", 0) == 0; });
  hyd = deck.erase(hyd, end);
  const std::vector<std::string> block = {
      "HYD       VAR       0.5                 0V",
      std::string(10, ' ') + Pad("0", 10) + Pad("0", 10),
      std::string(10, ' ') + Pad("1", 10) + Pad("3000", 10),
      std::string(10, ' ') + Pad("1.5", 10) + Pad("1000", 10),
      std::string(10, ' ') + Pad("4", 10) + Pad("0", 10)};
  deck.insert(hyd, block.begin(), block.end());
  const std::string path = Write("VAR.QLC", deck);
  ScriptedContext c(project);
  EXPECT_EQ(RunDamSimulation(c, path, false), DamRunEnd::Ran) << (c.messages.empty() ? "" : c.messages[0].text);
  EXPECT_EQ(c.started, (std::vector<std::string>{dir.file("VAR.P2D")}));
  const auto derived = readLines(dir.path / "VAR.P2D");
  auto at = std::find_if(derived.begin(), derived.end(), [](const std::string& l) { return l.rfind("HYD ", 0) == 0; });
  ASSERT_NE(at, derived.end());
  const std::vector<std::string> expected = {
      "HYD       VAR        .5       0         0V",
      std::string(10, ' ') + Pad("0", 10) + Pad("0", 10),
      std::string(10, ' ') + Pad("0.5", 10) + Pad("1500", 10),
      std::string(10, ' ') + Pad("1", 10) + Pad("3000", 10),
      std::string(10, ' ') + Pad("1.5", 10) + Pad("1000", 10),
      std::string(10, ' ') + Pad("2", 10) + Pad("800", 10),
      std::string(10, ' ') + Pad("2.5", 10) + Pad("600", 10),
      std::string(10, ' ') + Pad("3", 10) + Pad("400", 10),
      std::string(10, ' ') + Pad("3.5", 10) + Pad("200", 10),
      std::string(10, ' ') + Pad("4", 10) + Pad("0", 10),
      "ENDTABLE"};
  EXPECT_EQ(std::vector<std::string>(at, at + static_cast<long>(expected.size())), expected);
  EXPECT_TRUE(fs::exists(dir.path / "VAR.OUT"));
  for (const auto& f : Files()) EXPECT_EQ(f.find(".AS"), std::string::npos) << f;
}

TEST_F(DamRunTest, StepOfZeroOrLessStopsBeforeAnyRun) {
  for (const std::string record : {"HYD       100-YR              0.0       1C        10        0.02",
                                   "HYD       100-YR    -0.25     0.0       1C        10        0.02",
                                   "HYD       100-YR    0         0.0       0V"}) {
    SCOPED_TRACE(record);
    const std::string path = Write("EXAMPLE.QLC", ExampleWith(record));
    ScriptedContext c(project);
    EXPECT_EQ(RunDamSimulation(c, path, false), DamRunEnd::Stopped);
    EXPECT_EQ(c.Texts(), (std::vector<std::string>{std::string(kComputationError) + kStepNotPositive}));
    EXPECT_EQ(c.messages[0].title, "Error");
    EXPECT_TRUE(c.started.empty());
  }
}

// Whether the program that wrote its process id into `pidFile` has ended
// and been collected.
bool EngineGone(const fs::path& pidFile) {
  const std::string text = fs::exists(pidFile) ? readFile(pidFile) : std::string();
  if (text.empty() || text.back() != '\n') return false;
  return ::kill(static_cast<pid_t>(std::stol(text)), 0) != 0;
}

// Fake engines: each writes the listing <input without extension>.OUT.
struct FakeEngineTest : DamRunTest {
  fs::path programs;
  void SetUp() override {
    DamRunTest::SetUp();
    programs = dir.path / "bin";
  }
  void Engine(const std::string& body) { WriteProgram(programs, "QueldaSim", body); }
};

TEST_F(FakeEngineTest, ListingsWithoutARoutingTableStopTheRun) {
  const std::string fatalListing =
      "printf 'Some report\\r\\n\\r\\nFatal Error -- No Outflow Hydrograph -- Processing Stopped.\\r\\n' > \"${1%.*}.OUT\"";
  Engine(fatalListing);
  // A single run and a refinement pass alike: the message names the deck
  // and the report it read (the pass's own), and gives the report's reason.
  for (const std::string record : {"HYD       100-YR    0.25      0.0       0C",
                                   "HYD       100-YR    0.25      0.0       1C        10        0.02"}) {
    SCOPED_TRACE(record);
    const std::string path = Write("EXAMPLE.QLC", ExampleWith(record));
    ScriptedContext c(project, programs);
    EXPECT_EQ(RunDamSimulation(c, path, false), DamRunEnd::Stopped);
    ASSERT_EQ(c.started.size(), 1u);
    const std::string report = fs::path(c.started[0]).replace_extension(".OUT").string();
    const std::string want = std::string(kFatalError) + "\nDeck: " + path + "\nReport: " + report +
                             "\nFatal Error -- No Outflow Hydrograph -- Processing Stopped.";
    EXPECT_EQ(c.Texts(), (std::vector<std::string>{want}));
  }
  // A routing table with a title and no rows would give zeros that pass.
  Engine("printf '   Hydrograph Routing\\r\\n  (hrs)\\r\\n\\r\\n' > \"${1%.*}.OUT\"");
  const std::string path = Write("EXAMPLE.QLC", ExampleWith("HYD       100-YR    0.25      0.0       1C        10        0.02"));
  ScriptedContext c(project, programs);
  EXPECT_EQ(RunDamSimulation(c, path, false), DamRunEnd::Stopped);
  ASSERT_EQ(c.started.size(), 1u);
  EXPECT_EQ(c.Texts(), (std::vector<std::string>{std::string(kFatalError) + "\nDeck: " + path + "\nReport: " +
                                                 fs::path(c.started[0]).replace_extension(".OUT").string()}));
}

// The reason a fatal-error message gives: the report's first "Reason--"
// line, else its first "Fatal Error" line, else its first "*****" error
// line, trimmed; none from a report
// without either or one that cannot be read; no raw control bytes.
TEST_F(DamRunTest, FatalErrorTextNamesTheDeckTheReportAndItsReason) {
  struct Case {
    const char* what;
    std::optional<std::string> report;  // none: no report file
    std::string reason;                 // the last line, or empty
  };
  const std::string pad(20, ' ');
  const Case cases[] = {
      {"a reason line", "Title\r\n\r\n Execution terminated.\r\n Reason--Invalid control word." + pad + "\r\n",
       "Reason--Invalid control word."},
      {"a fatal error line", "x\r\nFatal Error -- No Outflow Hydrograph -- Processing Stopped.\r\n",
       "Fatal Error -- No Outflow Hydrograph -- Processing Stopped."},
      {"the reason before an earlier fatal line",
       "Fatal Error -- first\r\n Reason--Must have two CRESTPRFL records.\r\n Reason--later\r\n",
       "Reason--Must have two CRESTPRFL records."},
      {"LF line ends", "a\n Reason--Stress Law needs a total unit weight above 0.\n",
       "Reason--Stress Law needs a total unit weight above 0."},
      {"an engine error line, in any case",
       "x\r\n     ***** Warning -- w\r\n     ***** ERROR: Lowest possible water surface elevation (   1000.00)\r\n"
       "     ***** Error -- later\r\n",
       "***** ERROR: Lowest possible water surface elevation (   1000.00)"},
      {"a reason before an engine error line", "     ***** Error -- first\r\n Reason--Invalid control word.\r\n",
       "Reason--Invalid control word."},
      {"neither", "Some report\r\nEnd of Run\r\n", ""},
      {"an empty report", "", ""},
      {"no report", std::nullopt, ""},
      {"control bytes", std::string(" Reason--bad\x1b[31m byte\x07\r\n"), "Reason--bad?[31m byte?"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    const fs::path report = dir.path / "R.OUT";
    fs::remove(report);
    if (k.report) writeFile(report, *k.report);
    const std::string deck = (dir.path / "R.QLC").string();
    std::string want = std::string(kFatalError) + "\nDeck: " + deck + "\nReport: " + report.string();
    if (!k.reason.empty()) want += "\n" + k.reason;
    EXPECT_EQ(FatalErrorText(deck, report.string()), want);
  }
}

// A Ctrl-C in a terminal reaches the engine too: it may end of the signal
// before the run's poll hears of the cancel. That is the cancel, said by
// the caller, not "Unable to run QueldaSim"; so is an engine ended by
// SIGTERM or SIGHUP, whoever sent it. Another signal is a failure.
TEST_F(FakeEngineTest, AnEngineEndedByTheCancelsSignalIsACancel) {
  const std::string path = Write("EXAMPLE.QLC", ExampleWith("HYD       100-YR    0.25      0.0       0C"));
  // The engine notes its process id and ends of the signal; the run is
  // being cancelled from the moment the engine is gone (collected), or
  // never: the same end either way.
  const fs::path marker = dir.path / "interrupted";
  for (const bool cancelled : {true, false}) {
    for (const char* signal : {"INT", "TERM", "HUP"}) {
      SCOPED_TRACE(std::string(signal) + (cancelled ? ", the run cancelled" : ", the run not cancelled"));
      fs::remove(marker);
      Engine("echo $$ > '" + marker.string() + "'\nkill -" + signal + " $$\nexec sleep 60");
      ScriptedContext c(project, programs);
      if (cancelled) c.keepGoing = [&] { return !EngineGone(marker); };
      EXPECT_EQ(RunDamSimulation(c, path, false), DamRunEnd::Cancelled);
      EXPECT_TRUE(c.messages.empty()) << c.messages[0].text;
    }
  }
  for (const char* signal : {"KILL", "USR1"}) {
    SCOPED_TRACE(signal);
    Engine(std::string("kill -") + signal + " $$\nexec sleep 60");
    ScriptedContext plain(project, programs);
    EXPECT_EQ(RunDamSimulation(plain, path, false), DamRunEnd::Stopped);
    EXPECT_EQ(plain.Texts(), (std::vector<std::string>{"QueldaSim was ended by SIG" + std::string(signal) +
                                                       " while it ran on " + path + "."}));
  }
}

// The engine writes "End of Run" last and ends 0 after every run it
// controls; a status other than 0 is an output it could not write or
// finish (a report cut short by a full disk). Either missing, the run
// stops, naming the report, however many rows its routing table holds.
TEST_F(FakeEngineTest, AReportTheEngineDidNotFinishIsNotTheFlood) {
  const std::string row = std::string(4, ' ') + "0.00" + std::string(72, ' ') + "   1040.00   1050.00";
  const std::string table = "   Hydrograph Routing\\r\\n     (hrs)\\r\\n" + row + "\\r\\n" + row + "\\r\\n";
  struct Case {
    const char* what;
    std::string after;  // what follows the routing table's rows
    int status;
  };
  const Case cases[] = {
      {"cut inside the routing table, status 1", "", 1},
      {"cut inside the routing table, status 0", "", 0},
      {"whole, status 1 (an output after the report failed)", "\\r\\nEnd of Run\\r\\n", 1},
      {"whole, status 2", "\\r\\nEnd of Run\\r\\n", 2},
  };
  for (const std::string record : {"HYD       100-YR    0.25      0.0       0C",
                                   "HYD       100-YR    0.25      0.0       1C        10        0.02"}) {
    for (const Case& k : cases) {
      SCOPED_TRACE(record + ": " + k.what);
      fs::remove_all(dir.path / "EXAMPLE");
      Engine("printf '" + table + k.after + "' > \"${1%.*}.OUT\"\nexit " + std::to_string(k.status));
      const std::string path = Write("EXAMPLE.QLC", ExampleWith(record));
      ScriptedContext c(project, programs);
      EXPECT_EQ(RunDamSimulation(c, path, false), DamRunEnd::Stopped);
      ASSERT_EQ(c.started.size(), 1u) << "no further pass";
      const std::string report = fs::path(c.started[0]).replace_extension(".OUT").string();
      ASSERT_EQ(c.messages.size(), 1u);
      if (k.status != 0) {
        EXPECT_EQ(c.messages[0].text, ReportNotWholeText(report, c.started[0], k.status));
        EXPECT_EQ(c.messages[0].title, "Error");
        EXPECT_EQ(c.messages[0].icon, RunIcon::Critical);
      } else {
        EXPECT_EQ(c.messages[0].text, FatalErrorText(path, report));
      }
    }
  }
  EXPECT_EQ(ReportNotWholeText("/p/X.OUT", "/p/X.QLC", 1),
            "The dam run report /p/X.OUT is not whole: QueldaSim ended with status 1 on /p/X.QLC before it finished "
            "its outputs (one it could not write: a full disk, a file it may not replace).");
  // The same report whole, status 0: the run goes on.
  Engine("printf '" + table + "\\r\\nEnd of Run\\r\\n' > \"${1%.*}.OUT\"");
  const std::string path = Write("EXAMPLE.QLC", ExampleWith("HYD       100-YR    0.25      0.0       0C"));
  ScriptedContext c(project, programs);
  EXPECT_EQ(RunDamSimulation(c, path, false), DamRunEnd::Ran);
  EXPECT_TRUE(c.messages.empty()) << c.messages[0].text;
}

TEST_F(FakeEngineTest, DischargeChangeIsAPercentageOfThePeakOutflow) {
  // Every pass reports the same peak outflow, equal to the principal
  // spillway crest elevation (1040), and the same maximum elevation. The
  // change is measured against the outflow alone: pass 1 (against zeros)
  // changes by 100 %, pass 2 by 0 % and converges. Measured against the
  // outflow less the crest it would divide by zero.
  const std::string row = std::string(4, ' ') + "0.00" + std::string(72, ' ') + "   1040.00   1050.00";
  Engine("out=\"${1%.*}.OUT\"\n"
         "printf 'Principal Spillway Crest Elev:                 1040.00 feet\\r\\n' > \"$out\"\n"
         "printf '   Hydrograph Routing\\r\\n     (hrs)\\r\\n" + row + "\\r\\n\\r\\nEnd of Run\\r\\n' >> \"$out\"");
  const std::string path = Write("EXAMPLE.QLC", ExampleWith("HYD       100-YR    0.25      0.0       1C        10        0.02"));
  auto deck = readLines(path);
  for (auto& l : deck)
    if (l.rfind("OPTION", 0) == 0) l = l.substr(0, 40) + "BREACH";
  Write("EXAMPLE.QLC", deck);
  ScriptedContext c(project, programs);
  EXPECT_EQ(RunDamSimulation(c, path, false), DamRunEnd::Ran);
  EXPECT_TRUE(c.messages.empty()) << c.messages[0].text;
  EXPECT_EQ(c.started.size(), 2u);
  EXPECT_EQ(readFile(dir.path / "EXAMPLE.OUT"), readFile(dir.path / "EXAMPLE" / "EXAMPLE199.OUT"));
  const auto summary = readLines(dir.path / "EXAMPLE" / "EXAMPLE199.DIS");
  ASSERT_GE(summary.size(), 2u);
  EXPECT_EQ(summary[1], "1040.00");
}

TEST_F(FakeEngineTest, EngineThatDoesNotStartCrashesOrWritesNothing) {
  const std::string path = Write("EXAMPLE.QLC", readLines(kExample));
  struct Case {
    std::string body;  // empty: no program at all
    std::string message;
  };
  const std::vector<Case> cases = {
      {"", "Unable to run QueldaSim on " + path + "."},
      // A crash, a kill, a file-size limit: the signal is named, apart
      // from an engine that is not there.
      {"kill -SEGV $$", "QueldaSim was ended by SIGSEGV while it ran on " + path + "."},
      {"kill -KILL $$", "QueldaSim was ended by SIGKILL while it ran on " + path + "."},
      {"ulimit -f 0\necho x > \"$1.big\"", "QueldaSim was ended by SIGXFSZ while it ran on " + path + "."},
      {"exit 0", std::string(kComputationError) + "unable to read the dam run report " + dir.file("EXAMPLE.OUT")},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.body);
    fs::remove_all(programs);
    if (!k.body.empty()) Engine(k.body);
    ScriptedContext c(project, programs);
    EXPECT_EQ(RunDamSimulation(c, path, false), DamRunEnd::Stopped);
    EXPECT_EQ(c.Texts(), (std::vector<std::string>{k.message}));
    EXPECT_EQ(c.messages[0].title, "Error");
  }
}

TEST_F(FakeEngineTest, CancelEndsTheEngineAndTheRun) {
  Engine("exec sleep 60");
  const std::string path = Write("EXAMPLE.QLC", readLines(kExample));
  ScriptedContext c(project, programs);
  c.cancelAtPoll = 2;
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(RunDamSimulation(c, path, false), DamRunEnd::Cancelled);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(30));
  EXPECT_TRUE(c.messages.empty());
}

TEST(HydrographNumbers, DecimalTextCutToTenColumns) {
  EXPECT_EQ(HydrographNumberText(0.5), "0.5");
  EXPECT_EQ(HydrographNumberText(2.0 / 3), "0.66666666");
  EXPECT_EQ(HydrographNumberText(1234.5), "1234.5");
  EXPECT_EQ(HydrographNumberText(1e-7), "0.0000001");
  EXPECT_EQ(HydrographNumberText(1.0 / 3e6), "0.00000033");
  EXPECT_EQ(HydrographNumberText(12345678901.0), "1234567890");
  EXPECT_EQ(HydrographStepField(0.25), " .25      ");
  EXPECT_EQ(HydrographStepField(1), " 1        ");
  EXPECT_EQ(HydrographStepField(0.0625), " .0625    ");
  EXPECT_EQ(HydrographStepField(1.0 / 3), " .33333333");
  EXPECT_EQ(HydrographStepField(1e-5), " .00001   ");
  EXPECT_EQ(HydrographStepField(-0.5), "-0.5      ");
}

}  // namespace
