// Every console program and tool on arguments it cannot take: the exit
// status and the first line it prints, on the stream it prints it on. The
// engines and checkers keep the console texts their callers know; the tools
// print their usage line and end with status 2 on a usage error, and name the
// file they cannot use.
#include <gtest/gtest.h>

#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>

#include <sys/resource.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/test_files.h"

namespace fs = std::filesystem;
using quelda::testsupport::TempDir;
using quelda::testsupport::writeFile;

namespace {

const fs::path kBin = QUELDA_BIN_DIR;
const fs::path kTools = fs::path(QUELDA_BIN_DIR).parent_path() / "tools";
const fs::path kExample = fs::path(QUELDA_SOURCE_DIR) / "examples" / "Example";

struct Console {
  int status = -1;  // -1: did not end normally
  std::string out, err;
};

// `fileSizeLimit` (bytes, 0: none) limits the files the program writes, as
// a full disk would: a write past it fails with "File too large".
Console RunConsoleProgram(const fs::path& program, const QStringList& args, const fs::path& folder,
                          rlim_t fileSizeLimit = 0) {
  QProcess p;
  if (fileSizeLimit > 0)
    p.setChildProcessModifier([fileSizeLimit] {
      // The write fails rather than the signal ending the program.
      ::signal(SIGXFSZ, SIG_IGN);
      const rlimit limit{fileSizeLimit, fileSizeLimit};
      ::setrlimit(RLIMIT_FSIZE, &limit);
    });
  p.setWorkingDirectory(QString::fromStdString(folder.string()));
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("QT_QPA_PLATFORM", "offscreen");
  // The drawing tool's platform wants a runtime folder of its own (it would
  // say so on the standard error).
  const fs::path runtime = folder / "runtime";
  fs::create_directories(runtime);
  fs::permissions(runtime, fs::perms::owner_all);
  env.insert("XDG_RUNTIME_DIR", QString::fromStdString(runtime.string()));
  p.setProcessEnvironment(env);
  p.start(QString::fromStdString(program.string()), args);
  Console c;
  if (!p.waitForFinished(120000) || p.exitStatus() != QProcess::NormalExit) return c;
  c.status = p.exitCode();
  c.out = p.readAllStandardOutput().toStdString();
  c.err = p.readAllStandardError().toStdString();
  return c;
}

std::string FirstLine(const std::string& text) { return text.substr(0, text.find('\n')); }

bool HasLine(const std::string& text, const std::string& line) {
  return ("\n" + text).find("\n" + line + "\n") != std::string::npos;
}

enum class Stream { Out, Err };

}  // namespace

TEST(ConsoleArguments, EachProgramOnArgumentsItCannotTake) {
  TempDir dir("quelda-arguments-");
  const fs::path& d = dir.path;
  // A deck that is there (not run), one that is not, a folder, a file that
  // is no deck and a name the run refuses.
  fs::copy_file(kExample / "EXAMPLE.QLC", d / "EXAMPLE.QLC");
  fs::copy_file(kExample / "EXAMPLE.AS1", d / "EXAMPLE.AS1");
  fs::copy_file(kExample.parent_path() / "Example-spillway" / "EXAMPLE1_0.P2D", d / "EXAMPLE1_0.P2D");
  fs::create_directories(d / "FOLDER.QLC");
  writeFile(d / "H.QLC", "hello world");
  writeFile(d / "DECK.TXT", "hello world");
  const QString deck = QString::fromStdString((d / "EXAMPLE.QLC").string());
  const QString none = QString::fromStdString((d / "NONE.QLC").string());
  const QString job = QString::fromStdString((d / "EXAMPLE1_0.P2D").string());
  const QString saved = QString::fromStdString((d / "EXAMPLE.AS1").string());
  const QString folder = QString::fromStdString((d / "FOLDER.QLC").string());
  const QString text = QString::fromStdString((d / "DECK.TXT").string());
  const QString noLhi = QString::fromStdString((d / "NONE.lhi").string());
  const QString png = QString::fromStdString((d / "no-folder" / "g.png").string());
  const QString xyz = QString::fromStdString((d / "g.xyz").string());
  const std::string renderUsage =
      "usage: render_graph --deck D.QLC [--job J.P2D] [--window result|spillway] --graph N [--frame F] "
      "[--png out.png]";
  const std::string resaveUsage = "usage: deck_resave [--save-as <path>] <deck.QLC>";
  const std::string runUsage = "usage: quelda_run [--relink | --relink-only] <deck.QLC>";
  const std::string damUsage = "usage: QueldaSim <deck.QLC>";
  const std::string spillUsage = "usage: MarloSim <job> [--memory-mb <N>]";
  const std::string checkerUsage = "usage: QueldaIntCheck <deck.QLC>";
  const std::string exampleUsage = "usage: make_example <existing project directory> [sampling] [two-widths]";
  fs::copy_file(fs::path(QUELDA_SOURCE_DIR) / "tests" / "data" / "dam" / "HOOD.QLC", d / "HOOD.QLC");
  const QString hood = QString::fromStdString((d / "HOOD.QLC").string());
  fs::create_directories(d / "d");
  writeFile(d / "d" / "ab", "VOSK      10/06/20221\r\nENDRUN\r\n");
  const QString shortJob = QString::fromStdString((d / "d" / "ab").string());
  // A run stopped on an input error: its report ends with the reason.
  const fs::path stoppedDeck = d / "stopped" / "STOP.QLC";
  fs::create_directories(stoppedDeck.parent_path());
  {
    std::string text = quelda::testsupport::readFile(kExample / "EXAMPLE.QLC");
    const std::size_t start = text.find("\nSTROUTE   ");
    ASSERT_NE(start, std::string::npos);
    text.replace(start + 11, 10, std::string(10, ' '));  // no elevation to start routing
    writeFile(stoppedDeck, text);
  }
  const QString stopped = QString::fromStdString(stoppedDeck.string());
  // Inputs that are there but cannot be read: links that point at
  // themselves (in a folder of their own, which the listing of the files
  // below does not walk into).
  TempDir loops("quelda-loops-");
  fs::create_symlink("L.QLC", loops.path / "L.QLC");
  fs::create_symlink("L.P2D", loops.path / "L.P2D");
  const std::string loopDeck = (loops.path / "L.QLC").string();
  const std::string loopJob = (loops.path / "L.P2D").string();
  const std::string loopWhy = ": Too many levels of symbolic links";
  // Outputs that cannot be written: a report on a full disk (a link to a
  // device that takes no byte); a spillway job whose report, hydrograph and
  // result file take every byte (links to the null device), so that a limit
  // on the size of a file stops the hydrograph (4000 bytes: the graph files
  // fit) or the first graph file (1 byte).
  fs::create_directories(d / "full");
  fs::copy_file(kExample / "EXAMPLE.QLC", d / "full" / "FULL.QLC");
  fs::create_symlink("/dev/full", d / "full" / "FULL.OUT");
  const QString fullDeck = QString::fromStdString((d / "full" / "FULL.QLC").string());
  for (const char* name : {"H", "G"}) {
    const fs::path folder = d / (std::string(name) == "H" ? "dhy" : "dg");
    fs::create_directories(folder);
    fs::copy_file(kExample.parent_path() / "Example-spillway" / "EXAMPLE1_0.P2D", folder / (std::string(name) + ".P2D"));
    for (const char* ext : {".OUT", ".DHY", ".DIS"})
      if (std::string(name) == "G" || std::string(ext) != ".DHY")
        fs::create_symlink("/dev/null", folder / (std::string(name) + ext));
  }
  const QString dhyJob = QString::fromStdString((d / "dhy" / "H.P2D").string());
  const QString dgJob = QString::fromStdString((d / "dg" / "G.P2D").string());
  // A sampler input that fails, whose message file cannot be written.
  fs::create_directories(d / "lhs");
  writeFile(d / "lhs" / "S.lhi", "LHSMSG   " + (d / "lhs" / "none" / "M.LMO").string() + "\r\nLHSOBS   5\r\n");
  const QString badLhi = QString::fromStdString((d / "lhs" / "S.lhi").string());
  ASSERT_EQ(RunConsoleProgram(kBin / "QueldaSim", {stopped}, stoppedDeck.parent_path()).status, 0);
  ASSERT_EQ(quelda::testsupport::readLines(d / "stopped" / "STOP.OUT").back(),
            " Reason--Must have Elev. to Start Routing.                 ");

  struct Case {
    fs::path program;
    QStringList args;
    int status;
    Stream stream;
    std::string first;  // the first line on that stream
    bool writesNothing = false;  // a refusal: no file is written or removed
    std::string also;            // a further line on that stream: the file and the reason
    rlim_t fileSizeLimit = 0;    // the most bytes a file may take (0: no limit)
  };
  // A case names the fields it needs: those after it keep their defaults.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
  const std::vector<Case> cases = {
      // The engines and checkers: their own console texts.
      {kBin / "QueldaSim", {}, 0, Stream::Out, " Fatal Error--file name not given on command line."},
      {kBin / "IntCheck", {}, 0, Stream::Out, "IntCheck: no job file given. Usage: IntCheck <job file>"},
      {kBin / "QueldaIntCheck", {}, 0, Stream::Out, " Error opening file.  Check spelling."},
      {kBin / "QueldaIntCheck", {none}, 0, Stream::Out, " Error opening file.  Check spelling.", false,
       " " + none.toStdString() + ": No such file or directory"},
      {kBin / "MarloSim", {QString::fromStdString((d / "NONE.P2D").string())}, 0, Stream::Err,
       "STOP Program Terminated - Specified Input File not found.", true,
       "MarloSim: " + (d / "NONE.P2D").string() + ": No such file or directory"},
      // An input that is there but cannot be read: the file and the
      // system's reason, after the stop text its callers know.
      {kBin / "QueldaSim", {QString::fromStdString(loopDeck)}, 0, Stream::Out, " " + loopDeck + loopWhy, true,
       " Fatal Error--the deck cannot be read."},
      {kBin / "MarloSim", {QString::fromStdString(loopJob)}, 0, Stream::Err,
       "STOP Program Terminated - Specified Input File not found.", true, "MarloSim: " + loopJob + loopWhy},
      {kBin / "QueldaIntCheck", {QString::fromStdString(loopDeck)}, 0, Stream::Out,
       " Error opening file.  Check spelling.", true, " " + loopDeck + loopWhy},
      {kTools / "deck_resave", {QString::fromStdString(loopDeck)}, 1, Stream::Err,
       "deck_resave: " + loopDeck + loopWhy, true},
      // An output that cannot be written: the program, the file and the
      // system's reason on the standard error, status 1.
      {kBin / "QueldaSim", {fullDeck}, 1, Stream::Err,
       "QueldaSim: cannot write the report " + (d / "full" / "FULL.OUT").string() + ": No space left on device"},
      {kBin / "MarloSim", {dhyJob}, 1, Stream::Err,
       "MarloSim: cannot write " + (d / "dhy" / "H.DHY").string() + ": File too large", false, "", 4000},
      {kBin / "MarloSim", {dgJob}, 1, Stream::Err,
       "MarloSim: cannot write the graph file " + (d / "G.DG1").string() + ": File too large", false, "", 1},
      {kBin / "SorrelLHS", {badLhi}, 1, Stream::Err,
       "SorrelLHS: no LHSSEED line: " + badLhi.toStdString() + " (the message file cannot be written: " +
           (d / "lhs" / "none" / "M.LMO").string() + ": No such file or directory)"},
      {kBin / "MarloSim", {}, 0, Stream::Err, "STOP Program Terminated - Specified Input File not found."},
      // --help or -h, alone or with other arguments, asks every program for
      // its usage line: on the standard output, status 0, nothing read.
      {kBin / "QueldaSim", {"--help"}, 0, Stream::Out, damUsage},
      {kBin / "QueldaSim", {"-h"}, 0, Stream::Out, damUsage},
      {kBin / "QueldaSim", {deck, "--help"}, 0, Stream::Out, damUsage},
      {kBin / "MarloSim", {"--help"}, 0, Stream::Out, spillUsage},
      {kBin / "MarloSim", {job, "-h"}, 0, Stream::Out, spillUsage},
      {kBin / "QueldaIntCheck", {"--help"}, 0, Stream::Out, checkerUsage},
      {kBin / "QueldaIntCheck", {deck, "-h"}, 0, Stream::Out, checkerUsage},
      {kBin / "IntCheck", {"--help"}, 0, Stream::Out, "Usage: IntCheck <job file>"},
      {kBin / "IntCheck", {"-h", saved}, 0, Stream::Out, "Usage: IntCheck <job file>"},
      {kBin / "SorrelLHS", {"-h"}, 0, Stream::Out, "usage: SorrelLHS <file.lhi>"},
      {kTools / "render_graph", {"-h"}, 0, Stream::Out, renderUsage},
      {kTools / "render_graph", {"--deck", deck, "--help"}, 0, Stream::Out, renderUsage},
      {kTools / "deck_resave", {"-h"}, 0, Stream::Out, resaveUsage},
      {kTools / "make_example", {"--help"}, 0, Stream::Out, exampleUsage},
      {kTools / "make_example", {folder, "-h"}, 0, Stream::Out, exampleUsage},
      // What was wrong, then the usage line.
      {kTools / "make_example", {}, 2, Stream::Err, "make_example: no project directory given"},
      {kTools / "make_example", {folder, "--bogus"}, 2, Stream::Err, "make_example: unknown option --bogus"},
      {kTools / "make_example", {folder, "three-widths"}, 2, Stream::Err,
       "make_example: unknown variant three-widths (sampling or two-widths)"},
      {kTools / "make_example", {QString::fromStdString((d / "none").string())}, 2, Stream::Err,
       "make_example: the project directory " + (d / "none").string() + ": No such file or directory"},
      {kTools / "make_example", {text}, 2, Stream::Err,
       "make_example: the project directory " + text.toStdString() + ": not a folder"},
      {kTools / "make_example", {QString::fromStdString(loopDeck)}, 2, Stream::Err,
       "make_example: the project directory " + loopDeck + loopWhy},
      // A folder given as the input is a failure of the call: status 1, the
      // reason on the standard error, nothing written.
      {kBin / "QueldaSim", {folder}, 1, Stream::Err, "QueldaSim: " + folder.toStdString() + " is a folder, not a deck",
       true},
      {kBin / "MarloSim", {folder}, 1, Stream::Err, "MarloSim: " + folder.toStdString() + " is a folder, not a job",
       true},
      {kBin / "QueldaIntCheck", {folder}, 1, Stream::Err,
       "QueldaIntCheck: " + folder.toStdString() + " is a folder, not a deck", true},
      {kBin / "IntCheck", {folder}, 1, Stream::Err,
       "IntCheck: " + folder.toStdString() + " is a folder, not a job file", true},
      {kBin / "SorrelLHS", {folder}, 1, Stream::Err,
       "SorrelLHS: " + folder.toStdString() + " is a folder, not a sampler input", true},
      {kTools / "deck_resave", {folder}, 1, Stream::Err,
       "deck_resave: " + folder.toStdString() + " is a folder, not a deck", true},
      // An input that is another program's: refused before anything is
      // written, naming what it is and the file it would have replaced.
      {kBin / "QueldaSim", {saved}, 1, Stream::Err,
       "QueldaSim: " + saved.toStdString() +
           " is a spillway job, not a deck (its first record is the spillway job's header VOSK); the dam engine runs "
           "decks. Nothing was written: " + (d / "EXAMPLE.OUT").string() +
           ", the report it would have replaced, is left as it was.", true},
      {kBin / "QueldaSim", {job}, 1, Stream::Err,
       "QueldaSim: " + job.toStdString() +
           " is a spillway job, not a deck (its first record is the spillway job's header VOSK); the dam engine runs "
           "decks. Nothing was written: " + (d / "EXAMPLE1_0.OUT").string() +
           ", the report it would have replaced, is left as it was.", true},
      {kBin / "MarloSim", {hood}, 1, Stream::Err,
       "MarloSim: " + hood.toStdString() +
           " is a dam deck, not a spillway job: its first record is the deck's QUELDA record. Nothing was written.",
       true},
      // A job name too short to name the findings file (the job path with
      // ER1 for its last three characters) is a usage error.
      {kBin / "IntCheck", {shortJob}, 2, Stream::Err,
       "IntCheck: the job file name ab is too short to name its findings file (its last three characters give way "
       "to ER1)"},
      // More than they take is a usage error: nothing is written.
      {kBin / "QueldaSim", {deck, deck}, 2, Stream::Err, "QueldaSim: one deck only: " + deck.toStdString()},
      {kBin / "QueldaSim", {"--bogus", deck}, 2, Stream::Err, "QueldaSim: unknown option --bogus"},
      {kBin / "QueldaSim", {"--bogus"}, 2, Stream::Err, "QueldaSim: unknown option --bogus"},
      {kBin / "QueldaIntCheck", {deck, "--bogus"}, 2, Stream::Err, "QueldaIntCheck: unknown option --bogus"},
      {kBin / "QueldaIntCheck", {deck, deck}, 2, Stream::Err, "QueldaIntCheck: one deck only: " + deck.toStdString()},
      {kBin / "MarloSim", {"--bogus"}, 2, Stream::Err, "MarloSim: unknown option --bogus"},
      {kBin / "MarloSim", {job, "--bogus"}, 2, Stream::Err, "MarloSim: unknown option --bogus"},
      {kBin / "MarloSim", {job, "--memory-mb=5"}, 2, Stream::Err, "MarloSim: unknown option --memory-mb=5"},
      {kBin / "MarloSim", {job, "--memory-mb"}, 2, Stream::Err, "MarloSim: --memory-mb without its value"},
      {kBin / "MarloSim", {job, "--memory-mb", "x"}, 2, Stream::Err,
       "MarloSim: --memory-mb x: a whole number of megabytes from 1 to 8796093022207"},
      {kBin / "MarloSim", {job, job}, 2, Stream::Err, "MarloSim: one job only: " + job.toStdString()},
      // A job as the deck saves it is not the spillway engine's to run as it
      // stands: its outputs would replace the dam run's.
      {kBin / "MarloSim", {saved}, 1, Stream::Err,
       "MarloSim: " + saved.toStdString() +
           " is a spillway job as the deck saves it: its QUELDA record links it to the dam run, and its "
           "hydrograph is a placeholder. Nothing was written."},
      // Our sampler stand-in: a usage line, and a missing input on the
      // console as well as in its message file.
      {kBin / "SorrelLHS", {}, 1, Stream::Err, "usage: SorrelLHS <file.lhi>"},
      {kBin / "SorrelLHS", {"--help"}, 0, Stream::Out, "usage: SorrelLHS <file.lhi>"},
      {kBin / "SorrelLHS", {noLhi}, 1, Stream::Err,
       "SorrelLHS: the sampler input cannot be read (No such file or directory): " + noLhi.toStdString()},
      // render_graph
      {kTools / "render_graph", {}, 2, Stream::Err, renderUsage},
      {kTools / "render_graph", {"--help"}, 0, Stream::Out, renderUsage},
      {kTools / "render_graph", {"--deck", deck, "--graph", "abc"}, 2, Stream::Err,
       "render_graph: --graph abc: a whole number from 0 to 22"},
      {kTools / "render_graph", {"--deck", deck, "--graph", "2.5"}, 2, Stream::Err,
       "render_graph: --graph 2.5: a whole number from 0 to 22"},
      {kTools / "render_graph", {"--deck", deck, "--graph", "23"}, 2, Stream::Err,
       "render_graph: --graph 23: a whole number from 0 to 22"},
      {kTools / "render_graph", {"--deck", deck, "--graph", "-1"}, 2, Stream::Err,
       "render_graph: --graph -1: a whole number from 0 to 22"},
      {kTools / "render_graph", {"--deck", deck, "--graph", "2", "--window", "spillways"}, 2, Stream::Err,
       "render_graph: --window spillways: result or spillway"},
      {kTools / "render_graph", {"--deck", deck, "--graph", "2", "--colour", "red"}, 2, Stream::Err,
       "render_graph: unknown option --colour"},
      {kTools / "render_graph", {"--deck", deck, "--graph", "2", "--colour"}, 2, Stream::Err,
       "render_graph: unknown option --colour"},
      {kTools / "render_graph", {"--deck", deck, "--graph", "2", "extra"}, 2, Stream::Err,
       "render_graph: unknown argument extra"},
      {kTools / "render_graph", {"--deck", deck, "--graph"}, 2, Stream::Err, "render_graph: --graph without its value"},
      {kTools / "render_graph", {"--deck", deck}, 2, Stream::Err, "render_graph: --graph is missing"},
      {kTools / "render_graph", {"--graph", "2"}, 2, Stream::Err, "render_graph: --deck is missing"},
      {kTools / "render_graph", {"--deck", deck, "--graph", "2", "--frame", "1"}, 2, Stream::Err,
       "render_graph: --frame belongs to graph 17"},
      {kTools / "render_graph", {"--deck", none, "--graph", "2"}, 1, Stream::Err,
       "render_graph: --deck " + none.toStdString() + ": no such file"},
      {kTools / "render_graph", {"--deck", folder, "--graph", "2"}, 1, Stream::Err,
       "render_graph: --deck " + folder.toStdString() + ": a folder, not a file", true},
      {kTools / "render_graph", {"--deck", deck, "--job", none, "--graph", "13"}, 1, Stream::Err,
       "render_graph: --job " + none.toStdString() + ": no such file"},
      {kTools / "render_graph", {"--deck", deck, "--graph", "2", "--png", png}, 1, Stream::Err,
       "render_graph: cannot write " + png.toStdString() + ": No such file or directory"},
      {kTools / "render_graph", {"--deck", deck, "--graph", "2", "--png", folder}, 1, Stream::Err,
       "render_graph: cannot write " + folder.toStdString() + ": a folder, not a file", true},
      {kTools / "render_graph", {"--deck", deck, "--graph", "2", "--deck", deck}, 2, Stream::Err,
       "render_graph: --deck given twice"},
      {kTools / "render_graph", {"--deck", deck, "--graph", "2", "--graph", "3"}, 2, Stream::Err,
       "render_graph: --graph given twice"},
      {kTools / "render_graph", {"--deck", deck, "--window", "result", "--graph", "2", "--window", "result"}, 2,
       Stream::Err, "render_graph: --window given twice"},
      // A run stopped on an input error has no headcut rows: the page shows
      // the title the window shows.
      {kTools / "render_graph", {"--deck", stopped, "--graph", "17"}, 0, Stream::Out, "title No Headcut Formed"},
      {kTools / "render_graph", {"--deck", deck, "--graph", "2", "--png", xyz}, 2, Stream::Err,
       "render_graph: --png " + xyz.toStdString() +
           ": unknown picture format \"xyz\" (the name's extension gives the format, such as .png, .bmp or .jpg)"},
      {kTools / "render_graph", {"--deck", deck, "--window", "spillway", "--graph", "2"}, 2, Stream::Err,
       "render_graph: --graph 2: the spillway window shows graphs 12 to 16 only"},
      {kTools / "render_graph", {"--deck", deck, "--window", "spillway", "--graph", "17"}, 2, Stream::Err,
       "render_graph: --graph 17: the spillway window shows graphs 12 to 16 only"},
      // deck_resave
      {kTools / "deck_resave", {}, 2, Stream::Err, resaveUsage},
      {kTools / "deck_resave", {"--help"}, 0, Stream::Out, resaveUsage},
      {kTools / "deck_resave", {deck, deck}, 2, Stream::Err,
       "deck_resave: one deck only: " + deck.toStdString() + " and " + deck.toStdString()},
      {kTools / "deck_resave", {"--save-as"}, 2, Stream::Err, "deck_resave: --save-as without its path"},
      {kTools / "deck_resave", {deck, "--save-as"}, 2, Stream::Err, "deck_resave: --save-as without its path"},
      {kTools / "deck_resave", {"--save-as", text, "--save-as", text, deck}, 2, Stream::Err,
       "deck_resave: --save-as given twice"},
      {kTools / "deck_resave", {"--save-as", text}, 2, Stream::Err, "deck_resave: no deck given"},
      {kTools / "deck_resave", {"--check", deck}, 2, Stream::Err, "deck_resave: unknown option --check"},
      {kTools / "deck_resave", {none}, 0, Stream::Out, "refused The file does not exist"},
      // A file that cannot be written is named with the reason.
      {kTools / "deck_resave", {"--save-as", (d / "none" / "X.QLC").string().c_str(), deck}, 1, Stream::Out,
       "failed Unable to generate spillway analysis input file: " + (d / "none" / "X.QLC").string() +
           ": No such file or directory"},
      {kTools / "deck_resave", {QString::fromStdString((d / "H.QLC").string())}, 0, Stream::Out,
       "refused The file holds no deck record"},
      // quelda_run
      {kTools / "quelda_run", {}, 2, Stream::Err, runUsage},
      {kTools / "quelda_run", {"--help"}, 0, Stream::Out, runUsage},
      {kTools / "quelda_run", {"--relink", "--relink-only", deck}, 2, Stream::Err,
       "quelda_run: --relink and --relink-only do not go together"},
      {kTools / "quelda_run", {"--relink-only", deck, "--relink"}, 2, Stream::Err,
       "quelda_run: --relink-only and --relink do not go together"},
      {kTools / "quelda_run", {"--relink", "--relink", deck}, 2, Stream::Err, "quelda_run: --relink given twice"},
      {kTools / "quelda_run", {"--dry-run", deck}, 2, Stream::Err, "quelda_run: unknown option --dry-run"},
      {kTools / "quelda_run", {deck, deck}, 2, Stream::Err,
       "quelda_run: one deck only: " + deck.toStdString() + " and " + deck.toStdString()},
      {kTools / "quelda_run", {"--relink"}, 2, Stream::Err, "quelda_run: no deck given"},
      {kTools / "quelda_run", {"--relink-only", none}, 1, Stream::Err,
       "quelda_run: Error: The deck " + none.toStdString() + " does not exist."},
      {kTools / "quelda_run", {"--relink-only", text}, 1, Stream::Err,
       "quelda_run: Error: Illegal FileName. File Name must end with .QLC extension"},
      {kTools / "quelda_run", {"--relink", none}, 1, Stream::Err,
       "quelda_run: Error: The deck " + none.toStdString() + " does not exist."},
      {kTools / "quelda_run", {none}, 1, Stream::Err,
       "quelda_run: Error: The deck " + none.toStdString() + " does not exist."},
      {kTools / "quelda_run", {text}, 1, Stream::Err,
       "quelda_run: Error: Illegal FileName. File Name must end with .QLC extension"},
  };
#pragma GCC diagnostic pop
  // The files of the folder, the drawing tool's runtime folder aside.
  const auto files = [&d] {
    std::vector<std::string> names;
    for (const auto& e : fs::recursive_directory_iterator(d))
      if (const fs::path name = fs::relative(e.path(), d); name.begin()->string() != "runtime")
        names.push_back(name.string());
    std::sort(names.begin(), names.end());
    return names;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.program.filename().string() + " " + c.args.join(' ').toStdString());
    const std::vector<std::string> before = files();
    const Console r = RunConsoleProgram(c.program, c.args, d, c.fileSizeLimit);
    // A usage error or a refusal writes nothing.
    if (c.status == 2 || c.writesNothing) {
      EXPECT_EQ(files(), before);
    }
    EXPECT_EQ(r.status, c.status) << r.out << r.err;
    EXPECT_EQ(FirstLine(c.stream == Stream::Out ? r.out : r.err), c.first) << r.out << r.err;
    if (!c.also.empty()) {
      EXPECT_TRUE(HasLine(c.stream == Stream::Out ? r.out : r.err, c.also)) << r.out << r.err;
    }
    // A usage error or a refusal says nothing on the other stream, but for
    // the tools' usage line after what was wrong.
    if (c.status != 0 || c.first.rfind("usage:", 0) == 0) {
      EXPECT_EQ(c.stream == Stream::Out ? r.err : r.out, "");
    }
    // A usage error gives the usage line, after what was wrong.
    if (c.status == 2) {
      const std::string lines = "\n" + r.err;
      EXPECT_TRUE(lines.find("\nusage: ") != std::string::npos || lines.find("\nUsage: ") != std::string::npos)
          << r.err;
    }
  }
  // Asked for its usage, the job checker named no findings file after
  // "--help" in the folder it ran in.
  EXPECT_FALSE(fs::exists(d / "--hER1"));
  // A picture of a format the tool cannot write was not begun.
  EXPECT_FALSE(fs::exists(d / "g.xyz"));
}
