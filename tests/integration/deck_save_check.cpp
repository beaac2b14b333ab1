/*
 * Checks that opening and saving a deck leaves the engines' results unchanged. CheckDamSave copies
 * the deck into two folders, opens and saves one copy in place, and runs the engines on the
 * original. The saved copy is run only when the open and the save both succeeded. Results travel
 * as a map from file name to cleaned lines, which FirstDifference compares until it finds a
 * mismatch.
 */
#include "tests/integration/deck_save_check.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <regex>

#include "common/process.h"
#include "common/text.h"
#include "project/project.h"
#include "runs/dam_summary.h"
#include "runs/job_split.h"
#include "runs/spillway_job.h"
#include "tests/integration/outputs.h"
#include "tests/support/saved_deck.h"
#include "tests/support/test_files.h"

namespace fs = std::filesystem;

namespace quelda::integration {

std::map<std::string, std::vector<std::string>> RunResults(const fs::path& folder) {
  // Matches dates and times such as 1/2/2024, 10:05:00 or 3-Jan-24, which change from run to run
  // and would otherwise count as differences.
  const std::regex stamp(R"(\d{1,2}/\d{1,2}/\d{2,4}|\d{1,2}:\d{2}:\d{2}|\d{1,2}-[A-Za-z]{3}-\d{2,4})");
  std::map<std::string, std::vector<std::string>> results;
  for (const auto& e : fs::directory_iterator(folder)) {
    const std::string ext = ToUpperAscii(e.path().extension().string());
    if (e.is_directory() || ext == ".QLC" || ext == ".P2D" || ext.rfind(".AS", 0) == 0 ||
        e.path().filename() == "stdout.txt")
      continue;
    auto lines = ReadLines(e.path());
    // Lines up to and including the first that starts with ENDRU are dropped, so differences there
    // are not reported; a report without such a line is kept whole.
    if (ext == ".OUT") {
      const auto endrun = std::find_if(lines.begin(), lines.end(), [](const std::string& l) {
        return ToUpperAscii(TrimBlanks(l)).rfind("ENDRU", 0) == 0;
      });
      if (endrun != lines.end()) lines.erase(lines.begin(), endrun + 1);
    }
    for (auto& line : lines) {
      // The two runs sit in different folders, so a path printed in a result would differ. The
      // loop ends because the replacement no longer contains the path.
      for (std::size_t at; (at = line.find(folder.string())) != std::string::npos;)
        line.replace(at, folder.string().size(), "<folder>");
      line = std::regex_replace(line, stamp, "<stamp>");
      // On a blank line find_last_not_of gives npos, and adding 1 wraps to 0, so the whole line is
      // emptied.
      line.erase(line.find_last_not_of(' ') + 1);
    }
    results[e.path().filename().string()] = lines;
  }
  return results;
}

// Returns an empty string when both runs wrote the same files with the same lines.
std::string FirstDifference(const std::map<std::string, std::vector<std::string>>& before,
                            const std::map<std::string, std::vector<std::string>>& after) {
  for (const auto& [name, lines] : before) {
    if (!after.count(name)) return name + " is not written for the saved deck";
    const auto& saved = after.at(name);
    const auto differ = std::mismatch(lines.begin(), lines.end(), saved.begin(), saved.end());
    if (differ.first != lines.end() || differ.second != saved.end())
      return name + " line " + std::to_string(differ.first - lines.begin() + 1) + ": \"" +
             (differ.first != lines.end() ? *differ.first : "") + "\" became \"" +
             (differ.second != saved.end() ? *differ.second : "") + "\"";
  }
  for (const auto& [name, lines] : after)
    if (!before.count(name)) return name + " is written for the saved deck only";
  return {};
}

namespace {

const fs::path kBin = QUELDA_BIN_DIR;

// The dam engine on the deck, and the run's summary (<name>.DIS) as a run
// writes it after the engine: it is compared with the engine's results.
std::map<std::string, std::vector<std::string>> RunDam(const fs::path& deck) {
  ExecCmd((kBin / "QueldaSim").string(), {deck.filename().string()}, deck.parent_path().string());
  BuildDamSummary(deck.string());
  return RunResults(deck.parent_path());
}

// The dam engine on the deck, then the spillway engine on each of its jobs
// that a run hands to it, as a run of the deck at its place makes them
// (`quelda_run --relink`: the jobs' links name this deck's report, whose
// routed outflow each job gets), each in a folder of its own beside the deck;
// the jobs' results are named "job<n>/<file>".
std::map<std::string, std::vector<std::string>> RunDamAndSpillways(const fs::path& deck, int* jobsRun) {
  EXPECT_TRUE(SetJobLinks(deck, fs::path(deck).replace_extension(".OUT").string()));
  auto results = RunDam(deck);
  const SpillwaySplit split = SplitSpillwayJobs(deck);
  for (int n = 1; n <= 3; ++n) {
    if (!split.jobWritten[n - 1] || split.inDamRun[n - 1]) continue;
    const PreparedJob prepared = PrepareSpillwayJob(ReadLines(SpillwayJobPath(deck, n)), deck.parent_path().string());
    // A job skipped here leaves no results; if that happens for one deck only, FirstDifference
    // reports its files as missing or extra.
    if (prepared.error || prepared.routedMissing || prepared.routedUnreadable) continue;
    const std::string name = "job" + std::to_string(n);
    const fs::path folder = deck.parent_path() / name;
    fs::create_directories(folder);
    const fs::path input = folder / ("JOB" + std::to_string(n) + ".P2D");
    EXPECT_TRUE(WriteLines(input, prepared.lines));
    ExecCmd((kBin / "MarloSim").string(), {input.string()}, folder.string());
    for (auto& [file, lines] : RunResults(folder)) results[name + "/" + file] = std::move(lines);
    if (jobsRun) ++*jobsRun;
  }
  return results;
}

// Names with a slash belong to spillway jobs and are passed over, so the first dam .OUT in name
// order decides. An empty report counts as not finished.
bool EndsRun(const std::map<std::string, std::vector<std::string>>& results) {
  for (const auto& [name, lines] : results)
    if (name.find('/') == std::string::npos && ToUpperAscii(fs::path(name).extension().string()) == ".OUT")
      return !lines.empty() && lines.back() == "End of Run";
  return false;
}

}  // namespace

SaveCheck CheckDamSave(const fs::path& deck) {
  SaveCheck check;
  testsupport::TempDir dir{"quelda-damsave-"};
  // Both copies keep the deck's file name, so result files get the same names and can be matched.
  const fs::path original = dir.path / "original" / deck.filename(), saved = dir.path / "saved" / deck.filename();
  fs::create_directories(original.parent_path());
  fs::create_directories(saved.parent_path());
  fs::copy_file(deck, original);
  fs::copy_file(deck, saved);
  try {
    Project p;
    check.notes = testsupport::OpenDeck(p, saved);
    std::string message;
    if (!SaveDeck(p, saved.string(), &message)) {
      check.saveFailed = true;
      check.reason = message;
    }
  } catch (const std::exception& e) {
    // An exception from the open or the save counts as refused, while a false return from SaveDeck
    // counts as saveFailed.
    check.refused = true;
    check.reason = e.what();
  }
  int jobsRun = 0;
  const auto before = RunDamAndSpillways(original, &jobsRun);
  check.spillwayJobsRun = jobsRun;
  check.originalRuns = EndsRun(before);
  const std::string summary = fs::path(deck.filename()).replace_extension(".DIS").string();
  if (before.count(summary)) check.summary = before.at(summary);
  // The difference stays empty here, so a caller must test refused and saveFailed before taking an
  // empty difference as a match.
  if (check.refused || check.saveFailed) return check;
  check.savedDeck = testsupport::readFile(saved);
  check.difference = FirstDifference(before, RunDamAndSpillways(saved, nullptr));
  return check;
}

SaveCheck CheckDamSave(const std::vector<std::string>& deckLines, const std::string& name) {
  testsupport::TempDir dir{"quelda-damdeck-"};
  const fs::path deck = dir.path / name;
  EXPECT_TRUE(WriteLines(deck, deckLines));
  return CheckDamSave(deck);
}

}  // namespace quelda::integration
