// Decks the dam engine runs as the example, written otherwise: record words
// in other capitals or spelt long, a record given twice, a
// hydrograph read from other columns, no OUTPUT record. Each runs through
// the whole run (quelda_run, as Run Simulation runs it) and gives the run
// summaries of the deck the engines read it as.
#include <gtest/gtest.h>

#include <QProcess>
#include <QStringList>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "tests/support/test_files.h"

namespace fs = std::filesystem;
using quelda::testsupport::readFile;
using quelda::testsupport::readLines;
using quelda::testsupport::splitLines;
using quelda::testsupport::TempDir;
using quelda::testsupport::writeFile;

namespace {

using Lines = std::vector<std::string>;

const fs::path kExample = fs::path(QUELDA_SOURCE_DIR) / "examples" / "Example";
const fs::path kRunTool = fs::path(QUELDA_BIN_DIR).parent_path() / "tools" / "quelda_run";

// The example deck: its dam part up to its ENDRUN, and its spillway job.
struct Deck {
  Lines dam, job;
};
Deck ExampleDeck() {
  const Lines lines = readLines(kExample / "EXAMPLE.QLC");
  const auto end = std::find(lines.begin(), lines.end(), "ENDRUN");
  return {Lines(lines.begin(), end + 1), Lines(end + 1, lines.end())};
}

std::string Word(const std::string& line) {
  const std::string cols = line.substr(0, std::min<std::size_t>(line.size(), 10));
  const auto a = cols.find_first_not_of(' ');
  return a == std::string::npos ? std::string() : cols.substr(a, cols.find_last_not_of(' ') - a + 1);
}

// Columns 1-10 of every record of `lines` rewritten by `f` (the word,
// trimmed, in; the ten columns out).
void Rewrite(Lines& lines, const std::function<std::string(const std::string&)>& f) {
  for (std::string& l : lines) {
    if (Word(l).empty()) continue;
    std::string cols = f(Word(l));
    cols.resize(10, ' ');
    l = cols + (l.size() > 10 ? l.substr(10) : "");
  }
}

// The example's hydrograph as a variable-step table of time and flow pairs
// from column `first` (11 or 21).
void PairsFrom(Lines& dam, std::size_t first) {
  const auto hyd = std::find_if(dam.begin(), dam.end(), [](const std::string& l) { return Word(l) == "HYD"; });
  const auto end = std::find(hyd, dam.end(), "ENDTABLE");
  Lines table = {"HYD       100-YR    0.25      0.0       0V"};
  int k = 0;
  for (auto row = hyd + 1; row != end; ++row)
    for (std::size_t c = 20; c < 70 && c < row->size(); c += 10) {
      std::string flow = row->substr(c, 10);
      if (flow.find_first_not_of(' ') == std::string::npos) continue;
      std::string time = std::to_string(k++ * 25);
      time = time.size() > 2 ? time.substr(0, time.size() - 2) + "." + time.substr(time.size() - 2)
                             : "0." + std::string(2 - time.size(), '0') + time;
      time.resize(10, ' ');
      table.push_back(std::string(first - 1, ' ') + time + flow);
    }
  table.push_back("ENDTABLE");
  const auto at = dam.erase(hyd, end + 1);
  dam.insert(at, table.begin(), table.end());
}

struct RunResult {
  int status = -1;
  std::string err;
  Lines damSummary, spillwaySummary;
};

// The deck run by quelda_run as EXAMPLE.QLC in a copy of the example
// project under `dir`.
RunResult RunDeck(const Deck& deck, const fs::path& dir) {
  const fs::path folder = dir / "Example";
  fs::create_directories(dir);
  fs::copy(kExample, folder, fs::copy_options::recursive);
  std::string text;
  for (const auto* part : {&deck.dam, &deck.job})
    for (const auto& l : *part) text += l + "\r\n";
  writeFile(folder / "EXAMPLE.QLC", text);
  QProcess p;
  p.setWorkingDirectory(QString::fromStdString(folder.string()));
  p.start(QString::fromStdString(kRunTool.string()), {QString::fromStdString((folder / "EXAMPLE.QLC").string())});
  RunResult r;
  if (!p.waitForFinished(600000) || p.exitStatus() != QProcess::NormalExit) return r;
  r.status = p.exitCode();
  r.err = p.readAllStandardError().toStdString();
  r.damSummary = readLines(folder / "EXAMPLE.DIS");
  r.spillwaySummary = readLines(folder / "EXAMPLE" / "EXAMPLE1_0.DIS");
  return r;
}

}  // namespace

TEST(RunRecordWords, DecksTheEngineReadsAsTheExampleRunToItsSummaries) {
  struct Case {
    const char* kind;
    std::function<void(Deck&)> write;
    // The deck the engines read it as; the example when empty.
    std::function<void(Deck&)> readAs;
  };
  const Case cases[] = {
      {"record words in lower case",
       [](Deck& d) {
         Rewrite(d.dam, [](const std::string& w) {
           std::string s = w;
           for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
           return s;
         });
       },
       {}},
      {"record words spelt long",
       [](Deck& d) {
         Rewrite(d.dam, [](const std::string& w) {
           for (const char* word : {"STRUCTURE", "UPSTREAM", "DWNSTREAM", "ASSURFACE", "ENDTABLE"})
             if (w == word) return w + "S";
           return w == "CRESTPRFL" ? std::string("CRESTPROF") : w;
         });
       },
       {}},
      {"blanks after the job's ENDTABLE records",
       [](Deck& d) {
         for (auto& l : d.job)
           if (l == "ENDTABLE") l += "     ";
       },
       {}},
      {"no OUTPUT record",
       [](Deck& d) { std::erase_if(d.dam, [](const std::string& l) { return Word(l) == "OUTPUT"; }); }, {}},
      {"two STROUTE records, the first another routing start",
       [](Deck& d) {
         const auto at =
             std::find_if(d.dam.begin(), d.dam.end(), [](const std::string& l) { return Word(l) == "STROUTE"; });
         d.dam.insert(at, "STROUTE   150       1019.0    DISCH");
       },
       {}},
      {"two QUELDA records, the first another title",
       [](Deck& d) { d.dam.insert(d.dam.begin(), d.dam.front().substr(0, 20) + "Another dam"); }, {}},
      {"time and flow pairs from column 21", [](Deck& d) { PairsFrom(d.dam, 21); },
       [](Deck& d) { PairsFrom(d.dam, 11); }},
  };
  TempDir dir("quelda-recordwords-");
  const RunResult example = RunDeck(ExampleDeck(), dir.path / "example");
  ASSERT_EQ(example.status, 0) << example.err;
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    const fs::path at = dir.path / std::to_string(++n);
    RunResult want = example;
    if (c.readAs) {
      Deck readAs = ExampleDeck();
      c.readAs(readAs);
      want = RunDeck(readAs, at / "want");
      ASSERT_EQ(want.status, 0) << want.err;
    }
    ASSERT_EQ(want.damSummary.size(), 49u);
    ASSERT_FALSE(want.spillwaySummary.empty());
    Deck deck = ExampleDeck();
    c.write(deck);
    const RunResult got = RunDeck(deck, at / "got");
    EXPECT_EQ(got.status, 0) << got.err;
    EXPECT_EQ(got.damSummary, want.damSummary);
    EXPECT_EQ(got.spillwaySummary, want.spillwaySummary);
  }
}
