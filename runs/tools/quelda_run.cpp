// quelda_run [--relink | --relink-only] <deck>: "&Run Simulation" without the interactive
// program, for scripts (the headless example run) and for trying a deck.
// The project is the deck's folder; the programs are those of the build's
// bin/ folder beside this tool's tools/ folder. Messages go to the standard
// error (the run index's notes on entries it left out too, and, after a
// run that failed, what the engines printed on their standard output),
// questions are answered No,
// progress is not shown; the standard output names the report and the
// summary of a run that went through, and nothing else. Exit status 0 when the run went
// through all its steps (the run is then in the project's run index), 1 when
// it failed or was refused (a deck whose name holds "_", a folder, a deck
// another run of it is running, a run folder that is a symbolic link:
// refused before anything is written, as Run Simulation refuses them; the
// last also before --relink rewrites anything), 2 on a usage error (an unknown option, "-x" or
// "--x": what was wrong, then the usage line, on the standard error;
// --help or -h prints the usage line on the standard output, status 0). A
// run index SUMMARY.IDE
// that cannot be read is named with the line it stopped at; text that is
// not printable is shown escaped (\xNN), never echoed raw to the terminal.
// A spillway job that produced no summary, sampled or not, fails the run
// once it has written all it can (the interactive program enters such a
// run): status 1, and the run is not entered in the index.
// SIGINT, SIGTERM and SIGHUP cancel the run: the programs it started are
// stopped and collected ("The run was cancelled."; a program the signal
// reached too is part of the cancel), the signal is named ("quelda_run:
// stopped by SIGHUP."), then the tool ends by that signal. A signal the tool
// was started with ignored (SIGHUP under nohup) stays ignored, for the
// programs it starts too: the run outlives the terminal.
// The per-user settings of the interactive program are left alone: what a
// run would store there (the summary order) goes to a folder of the tool's
// own, removed at the end, or nowhere when no such folder can be made.
// What the tool writes on its standard output must reach it: output that
// cannot be written (a full disk) ends the tool with status 1.
//
// --relink: first rewrites the link records of the deck's spillway jobs (in
// the deck and its <name>.AS<n> files) to name this deck's own dam report,
// as a save in the interactive program would; for a copied project whose
// links still name the report of the deck it was copied from. A run reads
// its jobs' inflow from its own deck's report whatever the links name; the
// rewrite spares the interactive program's offer to save the copy.
// --relink-only: rewrites the links and runs nothing (a copy about to be
// opened in the interactive program, which would otherwise see the links
// differ from what it writes and offer to save before every run). Both
// refuse, as the run does, a deck that does not exist or is named so that
// the run would refuse it. The two options do not go together.
#include <fcntl.h>
#include <unistd.h>

#include <QDir>
#include <QSettings>
#include <QTemporaryDir>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <string>
#include <utility>

#include "common/process.h"
#include "common/text.h"
#include "engines/common/console_args.h"
#include "project/fields.h"
#include "project/project.h"
#include "project/run_index.h"
#include "runs/job_split.h"
#include "runs/run_context.h"
#include "runs/run_driver.h"
#include "runs/spillway_phase.h"

namespace fs = std::filesystem;
using namespace quelda;

namespace {

// Text for the terminal: bytes outside printable ASCII as \xNN, cut after
// `limit` characters (an index that is binary data is one long item).
std::string Printable(const std::string& text, std::size_t limit = 200) {
  std::string out;
  for (const char ch : text) {
    const auto c = static_cast<unsigned char>(ch);
    if (out.size() >= limit) return out + "...";
    if (c >= 0x20 && c < 0x7f) {
      out += ch;
    } else {
      char hex[5];
      std::snprintf(hex, sizeof hex, "\\x%02X", c);
      out += hex;
    }
  }
  return out;
}

// A message of the run on the standard error. "Build" only titles the run
// commands' boxes: on the console the message stands alone.
void Say(const std::string& title, const std::string& text) {
  if (title == run_messages::kBuildTitle)
    std::cerr << "quelda_run: " << text << "\n";
  else
    std::cerr << "quelda_run: " << title << ": " << text << "\n";
}

class ConsoleContext : public RunContext {
 public:
  using RunContext::RunContext;
  void Message(RunIcon, const std::string& title, const std::string& text) override { Say(title, text); }
  RunAnswer Ask(RunIcon, const std::string& title, const std::string& text, RunButtons) override {
    std::cerr << "quelda_run: " << title << ": " << text << " -- No\n";
    return RunAnswer::No;
  }
  // A termination signal cancels what runs.
  bool Poll() override { return TerminationSignal() == 0; }
  bool JobWithoutSummaryFailsRun() const override { return true; }
  // The job's inflow is read from the deck's own dam run report.
  void RoutedOutflowMissing(const std::string& job, const std::string& listing) override {
    std::cerr << "quelda_run: " << spillway_messages::kErrorTitle << ": " << spillway_messages::kHydrographError
              << ": the spillway job " << job << " was not run: the dam run report " << Printable(listing, 400)
              << (FindFileNoCase(listing) ? " holds no routed outflow for it" : " does not exist") << ".\n";
  }
};

// While it stands, what is written on the standard output (by the programs
// a run starts, which inherit it, and by this one) is kept aside: a run that
// goes through shows none of it, one that fails shows it on the standard
// error after the run's messages (the engines name there what they could not
// read or write). Without a file to keep it in, it goes to the standard error.
class EnginesOutputKept {
 public:
  EnginesOutputKept() : kept_(std::tmpfile()) {
    std::cout.flush();
    std::fflush(stdout);
    // Not inherited by the programs started meanwhile.
    saved_ = ::fcntl(STDOUT_FILENO, F_DUPFD_CLOEXEC, 0);
    if (saved_ >= 0 && ::dup2(kept_ ? ::fileno(kept_) : STDERR_FILENO, STDOUT_FILENO) < 0) {
      ::close(saved_);
      saved_ = -1;
    }
  }
  ~EnginesOutputKept() {
    Restore();
    if (kept_) std::fclose(kept_);
  }
  EnginesOutputKept(const EnginesOutputKept&) = delete;
  EnginesOutputKept& operator=(const EnginesOutputKept&) = delete;

  // The standard output as it was; what was kept is dropped.
  void Drop() { Restore(); }
  // The standard output as it was; what was kept goes to the standard error.
  void ShowOnErrors() {
    Restore();
    if (!kept_) return;
    std::cerr.flush();
    std::rewind(kept_);
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, kept_)) > 0;) std::fwrite(buffer, 1, n, stderr);
    std::fflush(stderr);
  }

 private:
  void Restore() {
    if (saved_ < 0) return;
    std::cout.flush();
    std::fflush(stdout);
    ::dup2(saved_, STDOUT_FILENO);
    ::close(saved_);
    saved_ = -1;
  }
  std::FILE* kept_;
  int saved_ = -1;
};

fs::path ProgramsFolder() {
  std::error_code ec;
  const fs::path self = fs::read_symlink("/proc/self/exe", ec);
  return ec ? fs::path("bin") : self.parent_path().parent_path() / "bin";
}

}  // namespace

int RunTool(int argc, char** argv) {
  const char* const usage = "usage: quelda_run [--relink | --relink-only] <deck.QLC>\n";
  // A usage request, wherever it stands, is answered and nothing else done.
  for (int i = 1; i < argc; ++i)
    if (const std::string a = argv[i]; a == "--help" || a == "-h") {
      std::cout << usage;
      return 0;
    }
  if (argc < 2) {
    std::cerr << usage;
    return 2;
  }
  // A usage error says what was wrong, then the usage line.
  const auto usageError = [usage](const std::string& why) {
    std::cerr << "quelda_run: " << why << "\n" << usage;
    return 2;
  };
  bool relink = false;
  bool runToo = true;
  std::string relinkOption;
  std::string deckArg;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--relink" || a == "--relink-only") {
      // One of the two at most: both together would leave it open whether
      // the run is made.
      if (!relinkOption.empty())
        return usageError(relinkOption == a ? a + " given twice" : relinkOption + " and " + a + " do not go together");
      relinkOption = a;
      relink = true;
      runToo = a == "--relink";
    } else if (a.size() > 1 && a[0] == '-') {
      return usageError("unknown option " + Printable(a));
    } else if (a.empty()) {
      return usageError("an empty deck name");
    } else if (!deckArg.empty()) {
      return usageError("one deck only: " + Printable(deckArg) + " and " + Printable(a));
    } else {
      deckArg = a;
    }
  }
  if (deckArg.empty()) return usageError("no deck given");
  const fs::path deck = fs::absolute(deckArg).lexically_normal();
  if (std::error_code ec; fs::is_directory(deck, ec)) {
    std::cerr << "quelda_run: Error: " << run_messages::FolderAsDeckText(Printable(deck.string(), 400)) << "\n";
    return 1;
  }
  // A deck the run would refuse (no such file, a name holding "_", one not
  // ending ".QLC") is refused before anything is read or its links are
  // rewritten.
  DeckProblem problem;
  const auto names = DeckToRun(deck.parent_path().string(), deck.string(), &problem);
  if (!names) {
    Say(problem.title, problem.text);
    return 1;
  }
  // A deck the run refuses for its run folder has its links left alone too.
  if (const auto linked = runToo ? RunFolderProblem(*names) : std::nullopt) {
    Say(linked->title, linked->text);
    return 1;
  }

  Project project;
  InitializeDataModel(project, ProgramsFolder());
  project.projectFolder = deck.parent_path().string();
  project.currentInputFile = deck.string();
  // Earlier runs of the project stay in its index.
  if (FindFileNoCase(deck.parent_path() / kSummaryIndexFileName)) {
    const auto loaded = LoadSummaryIndex(project);
    // The entries the loader left out are said, as the interactive program
    // shows them.
    for (const auto& note : loaded.messages) std::cerr << "quelda_run: " << Printable(note, 400) << "\n";
    if (!loaded.ok) {
      std::cerr << "quelda_run: " << kUnableToLoadSummary << ": " << Printable(SummaryIndexFailureText(loaded), 600)
                << "\n";
      return 1;
    }
  }
  if (relink) {
    if (std::string why; !SetJobLinks(deck, StripExtension(deck.string()) + ".OUT", &why)) {
      std::cerr << "quelda_run: unable to rewrite the link records of " << Printable(deck.string(), 400) << ": "
                << Printable(why, 800) << "\n";
      return 1;
    }
    if (!runToo) return 0;
  }

  ConsoleContext context(project);
  // The standard output names the report and the summary, nothing else:
  // what the engines print on theirs is shown only when the run fails.
  EnginesOutputKept enginesOutput;
  const RunEnd end = BuildMyFiles(context, false);
  if (end != RunEnd::Done) {
    enginesOutput.ShowOnErrors();
    return 1;
  }
  enginesOutput.Drop();
  std::cout << "Dam run report: " << StripExtension(deck.string()) << ".OUT\n"
            << "Dam run summary: " << StripExtension(deck.string()) << ".DIS\n";
  return 0;
}

int main(int argc, char** argv) {
  CatchTerminationSignals();
  int status = 1;
  {
    // The interactive program's settings stay as the user left them: the
    // settings a run stores go to a folder of this run's own.
    QTemporaryDir settings(QDir::tempPath() + "/quelda_run-settings-XXXXXX");
    // Without that folder (a temporary folder that cannot be written) they
    // go nowhere: to a path under which no file can be made.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                       settings.isValid() ? settings.path() : QStringLiteral("/dev/null/quelda_run-settings"));
    try {
      status = RunTool(argc, argv);
    } catch (const std::exception& e) {
      std::cerr << "quelda_run: " << Printable(e.what(), 400) << "\n";
    }
  }
  // Whatever the run had reached, a signal ends the tool as it asked.
  if (const int signal = TerminationSignal()) {
    std::cerr << "quelda_run: stopped by " << SignalName(signal) << ".\n";
    EndWithSignal(signal);
  }
  return engine::EndWithStandardOutput("quelda_run", status);
}
