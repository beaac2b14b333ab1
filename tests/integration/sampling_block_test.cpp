// A spillway job's sampling block written in other ways: where it starts
// (an indented LHS, LHSX, lower case, a block before GO,HYD) and where its
// rows end (an empty line among them, a row after its ENDTABLE, no
// ENDTABLE). Each goes through the run's preparation (the sampler and the
// spillway engine on a sample job), the sampler's input, the open with its
// comparison of the deck and its save, and the job checker, and their
// verdicts agree: the one rule of engines/common/sampling_block.h.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "common/process.h"
#include "common/text.h"
#include "outside/intcheck/intcheck.h"
#include "project/deck.h"
#include "project/engine_reading.h"
#include "project/fields.h"
#include "project/project.h"
#include "sampling/sampler_run.h"
#include "sampling/spillway_samples.h"
#include "tests/support/saved_deck.h"
#include "tests/support/test_files.h"

namespace fs = std::filesystem;
using namespace quelda;

namespace {

using Lines = std::vector<std::string>;

const fs::path kExample = fs::path(QUELDA_SOURCE_DIR) / "examples" / "Example" / "EXAMPLE.QLC";

// The block given to the example's job, before its ENDJOB: three samples,
// the hydrograph's peak and duration and three material properties.
const Lines kBlock = {
    "LHS       3         4711      1         1         ",
    "1         1         10                  1500      2000      ",
    "1         2         10                  20        24        ",
    "3    1    1         10                  10        20        ",
    "3    2    4         10                  0.5       2         ",
    "3    3    5         1                   130       5         ",
    "ENDTABLE  ",
};

// The example deck with the block in its job.
Lines SampledDeck() {
  Lines deck = SplitLines(testsupport::readFile(kExample));
  const auto endJob = std::find(deck.begin(), deck.end(), "ENDJOB");
  deck.insert(endJob, kBlock.begin(), kBlock.end());
  return deck;
}

std::size_t IndexOf(const Lines& deck, const std::string& start, std::size_t from = 0) {
  for (std::size_t k = from; k < deck.size(); ++k)
    if (deck[k].rfind(start, 0) == 0) return k;
  ADD_FAILURE() << "no line starts with \"" << start << "\"";
  return deck.size();
}

// The job part of a deck: the lines after the dam part's ENDRUN.
Lines JobOf(const Lines& deck) {
  const auto end = std::find(deck.begin(), deck.end(), "ENDRUN");
  return Lines(end + 1, deck.end());
}

std::string Text(const Lines& lines) {
  std::string text;
  for (const auto& l : lines) text += l + "\r\n";
  return text;
}

// Where the block stands in a deck: its LHS record (in any spelling) and
// its ENDTABLE.
std::size_t BlockRecord(const Lines& deck) { return IndexOf(deck, "3    3    5") - 5; }
std::size_t BlockEnd(const Lines& deck) { return IndexOf(deck, "ENDTABLE", IndexOf(deck, "3    3    5")); }

void Spelt(Lines& deck, const std::string& cols) {
  std::string& record = deck[BlockRecord(deck)];
  record = cols + record.substr(10);
}

struct Case {
  const char* name;
  std::function<void(Lines&)> edit;
  // The verdicts: the job is sampled (the sampler gets an input), with the
  // same input as the block as written; the run stops before the sampler;
  // the spillway engine computes the first job the run writes; the job
  // checker's error on the block (message and line in the job, 0 for none);
  // the open names the block (a note on the LHS block or a line after it).
  bool sampled;
  bool sameInput;
  bool stops;
  bool computes;
  int checkerMessage;
  std::function<int(const Lines& job)> checkerLine;
  bool noted;
};

int LineOf(const Lines& job, const std::string& start) { return static_cast<int>(IndexOf(job, start)) + 1; }

const std::vector<Case>& Cases() {
  static const std::vector<Case> cases = {
      {"as written", [](Lines&) {}, true, true, false, true, 0, nullptr, false},
      {"indented LHS", [](Lines& d) { Spelt(d, "   LHS    "); }, true, true, false, true, 0, nullptr, false},
      {"LHS with a blank inside", [](Lines& d) { Spelt(d, "L HS      "); }, true, true, false, true, 0, nullptr,
       false},
      // No block: a word the engine refuses, and the job is computed by no run.
      {"LHSX", [](Lines& d) { Spelt(d, "LHSX      "); }, false, false, false, false, 26,
       [](const Lines& j) { return LineOf(j, "LHSX"); }, true},
      {"lower case", [](Lines& d) { Spelt(d, "lhs       "); }, false, false, false, false, 26,
       [](const Lines& j) { return LineOf(j, "lhs"); }, true},
      // Cut at the block, no job the run gives the engine has its GO,HYD.
      {"before GO,HYD",
       [](Lines& d) {
         const Lines block(d.begin() + static_cast<long>(BlockRecord(d)), d.begin() + static_cast<long>(BlockEnd(d)) + 1);
         d.erase(d.begin() + static_cast<long>(BlockRecord(d)), d.begin() + static_cast<long>(BlockEnd(d)) + 1);
         d.insert(d.begin() + static_cast<long>(IndexOf(d, "GRAPHICS")), block.begin(), block.end());
       },
       true, true, true, false, intcheck::kNoGoRecord, [](const Lines& j) { return LineOf(j, "LHS"); }, true},
      // A row that stores nothing: the rows after it are read all the same.
      {"empty line inside",
       [](Lines& d) { d.insert(d.begin() + static_cast<long>(BlockRecord(d)) + 2, ""); }, true, true, false, true,
       0, nullptr, false},
      {"blank line inside",
       [](Lines& d) { d.insert(d.begin() + static_cast<long>(BlockRecord(d)) + 2, std::string(30, ' ')); }, true,
       true, false, true, 0, nullptr, false},
      // The row is read by no program: the sampler is given one variable less.
      {"a row after ENDTABLE",
       [](Lines& d) {
         const std::size_t row = IndexOf(d, "3    3    5");
         const std::string line = d[row];
         d.erase(d.begin() + static_cast<long>(row));
         d.insert(d.begin() + static_cast<long>(IndexOf(d, "ENDTABLE", row)) + 1, line);
       },
       true, false, false, true, intcheck::kRowOutsideTable, [](const Lines& j) { return LineOf(j, "3    3    5"); },
       true},
      // The rows run to the end of the text (ENDJOB and ENDRUN are rows that
      // store nothing; the run goes on after their message).
      {"no ENDTABLE", [](Lines& d) { d.erase(d.begin() + static_cast<long>(BlockEnd(d))); }, true, true, false, true,
       0, nullptr, false},
  };
  return cases;
}

// The errors the checker finds in a job, as "message at line".
std::vector<std::string> CheckerErrors(const Lines& job) {
  std::vector<std::string> errors;
  for (const auto& f : intcheck::checkJob(job).findings)
    if (f.kind == intcheck::Kind::Error) errors.push_back(std::to_string(f.message) + " at " + std::to_string(f.line));
  return errors;
}

bool NamesBlock(const DeckNotes& notes) {
  return std::any_of(notes.begin(), notes.end(), [](const std::string& n) {
    return n.find("LHS") != std::string::npos || n.find("computes nothing of it today") != std::string::npos;
  });
}

std::string Joined(const DeckNotes& notes) {
  std::string s;
  for (const auto& n : notes) s += "\n  " + n;
  return s;
}

// The job a run prepares: the example's job with a hydrograph of its own
// (the sampling fixture, which carries the same block) and three samples.
Lines RunJob() {
  Lines job = SplitLines(testsupport::readFile(fs::path(QUELDA_TEST_DATA) / "sampling" / "SAMPLED.AS1"));
  job[IndexOf(job, "LHS")] = kBlock.front();
  return job;
}

TEST(SamplingBlock, EveryReaderFindsTheBlockWhereTheRunFindsIt) {
  const Lines standardJob = RunJob();
  const SamplerReading standard = SamplerInputOf(Text(standardJob), 1);
  ASSERT_TRUE(standard.sampling);
  ASSERT_TRUE(standard.failure.empty()) << standard.failure;
  const std::vector<std::string> baseErrors = CheckerErrors(standardJob);

  for (const Case& c : Cases()) {
    SCOPED_TRACE(c.name);
    Lines deck = SampledDeck();
    c.edit(deck);
    Lines job = RunJob();
    c.edit(job);

    // The sampler's input.
    const SamplerReading reading = SamplerInputOf(Text(job), 1);
    EXPECT_EQ(reading.sampling, c.sampled && !c.stops);
    EXPECT_EQ(!reading.failure.empty(), c.stops) << reading.failure;
    if (c.sampled && !c.stops) {
      EXPECT_EQ(reading.input == standard.input, c.sameInput) << reading.input;
    }

    // The run's preparation, with the sampler, then the spillway engine on
    // the first job.
    testsupport::TempDir dir{"quelda-samplingblock-"};
    const fs::path folder = dir.path / "Proj";
    fs::create_directories(folder / "PROJ");
    testsupport::writeFile(folder / "PROJ.QLC", "");
    testsupport::writeFile(folder / "PROJ.AS1", Text(job));
    SpillwaySamplingRequest request;
    request.jobFile = (folder / "PROJ.AS1").string();
    request.runFolder = (folder / "PROJ").string();
    request.jobPrefix = "PROJ1";
    request.samplerFolder = SamplerFolder((folder / "PROJ.QLC").string(), QUELDA_BIN_DIR);
    request.workingDir = folder.string();
    std::vector<SamplingMessage> messages;
    const SpillwaySamples samples = PrepareSpillwayJobs(request, ExecCmdRunner(QUELDA_BIN_DIR),
                                                        [&](const SamplingMessage& m) { messages.push_back(m); });
    EXPECT_EQ(samples.end == SamplingEnd::Done, !c.stops);
    if (c.stops) {
      ASSERT_FALSE(messages.empty());
      EXPECT_EQ(messages.back().text,
                "The sampling block of the job of auxiliary spillway 1 (its LHS record, line " +
                    std::to_string(LineOf(job, "LHS")) + ") stands before its GO,HYD record (line " +
                    std::to_string(LineOf(job, "GO,HYD")) +
                    "): the run gives the spillway engine each job cut at the block, and the engine would compute "
                    "none of them. Move the block after GO,HYD.");
      EXPECT_TRUE(samples.jobs.empty());
    } else {
      EXPECT_EQ(samples.sampling, c.sampled);
      ASSERT_FALSE(samples.jobs.empty());
      const fs::path first = samples.jobs.front();
      ExecCmd(std::string(QUELDA_BIN_DIR) + "/MarloSim", {first.string()}, folder.string());
      const std::string report = testsupport::readFile(fs::path(first).replace_extension(".OUT"));
      const bool computed = report.find("Computations Complete") != std::string::npos &&
                            report.find("Error --") == std::string::npos &&
                            report.find("***** Error") == std::string::npos;
      EXPECT_EQ(computed, c.computes) << report.substr(0, 4000);
    }

    // The job checker: the block's error, and no other change.
    std::vector<std::string> want = baseErrors;
    if (c.checkerMessage != 0) {
      want.push_back(std::to_string(c.checkerMessage) + " at " + std::to_string(c.checkerLine(job)));
      std::sort(want.begin(), want.end());
    }
    std::vector<std::string> errors = CheckerErrors(job);
    std::sort(errors.begin(), errors.end());
    if (c.checkerMessage == 0) {
      EXPECT_EQ(errors, want);
    }
    else EXPECT_TRUE(std::includes(errors.begin(), errors.end(), want.begin(), want.end()))
        << ::testing::PrintToString(errors);

    // The open, and its save: a save that gives the sampler or the engine
    // something else is named.
    const fs::path deckPath = dir.path / "DECK.QLC";
    testsupport::writeFile(deckPath, Text(deck));
    Project p;
    const DeckNotes notes = testsupport::OpenDeck(p, deckPath);
    EXPECT_EQ(NamesBlock(notes), c.noted) << Joined(notes);
    if (!c.noted) {
      EXPECT_EQ(notes, DeckNotes{});
    }
    const fs::path savedPath = dir.path / "SAVED.QLC";
    std::string message;
    ASSERT_TRUE(SaveDeck(p, savedPath.string(), &message)) << message;
    const std::string savedJob = testsupport::readFile(JobFilePath(savedPath.string(), 1));
    const SamplerReading saved = SamplerInputOf(savedJob, 1);
    if (!c.noted) {
      EXPECT_EQ(saved, reading) << saved.input;
    }
  }
}

std::string RightTrimmed(std::string s) {
  s.erase(s.find_last_not_of(' ') + 1);
  return s;
}

// An empty line among the rows stores nothing: the open keeps the row
// before it, and the save gives the sampler every row the deck gives it.
TEST(SamplingBlock, AnEmptyLineAmongTheRowsLosesNoRowOnTheSave) {
  testsupport::TempDir dir{"quelda-samplingblock-"};
  Lines deck = SampledDeck();
  deck.insert(deck.begin() + static_cast<long>(BlockRecord(deck)) + 2, "");
  testsupport::writeFile(dir.path / "DECK.QLC", Text(deck));
  Project p;
  testsupport::OpenDeck(p, dir.path / "DECK.QLC");
  std::string message;
  ASSERT_TRUE(SaveDeck(p, (dir.path / "SAVED.QLC").string(), &message)) << message;
  const Lines saved = SplitLines(testsupport::readFile(JobFilePath((dir.path / "SAVED.QLC").string(), 1)));
  const auto lhs = std::find_if(saved.begin(), saved.end(), [](const std::string& l) { return l.rfind("LHS", 0) == 0; });
  ASSERT_NE(lhs, saved.end());
  Lines block;
  for (auto l = lhs; l != saved.end() && l->rfind("ENDTABLE", 0) != 0; ++l) block.push_back(RightTrimmed(*l));
  Lines want;
  for (std::size_t k = 0; k + 1 < kBlock.size(); ++k) want.push_back(RightTrimmed(kBlock[k]));
  EXPECT_EQ(block, want);
}

// A block before GO,HYD: every job the run gives the engine is cut at it,
// and the checker says so on the block's LHS record, with the line of the
// GO,HYD record it cuts off.
TEST(SamplingBlock, TheCheckerFindsABlockThatCutsGoHydOff) {
  Lines job = RunJob();
  const std::size_t lhs = IndexOf(job, "LHS");
  const Lines block(job.begin() + static_cast<long>(lhs), job.begin() + static_cast<long>(lhs) + 7);
  job.erase(job.begin() + static_cast<long>(lhs), job.begin() + static_cast<long>(lhs) + 7);
  job.insert(job.begin() + static_cast<long>(IndexOf(job, "GRAPHICS")), block.begin(), block.end());
  const intcheck::CheckResult result = intcheck::checkJob(job);
  ASSERT_EQ(result.errors(), 1) << intcheck::formatFindings(result);
  const intcheck::Finding& f = result.findings.front();
  EXPECT_EQ(f.message, intcheck::kNoGoRecord);
  EXPECT_EQ(f.screen, intcheck::kPropertiesScreen);
  EXPECT_EQ(f.line, LineOf(job, "LHS"));
  EXPECT_EQ(f.values, std::vector<double>{static_cast<double>(LineOf(job, "GO,HYD"))});
}

// What the open compares: the sampler's input from the deck and from the
// save. A save that would give it another input is named line by line.
TEST(SamplingBlock, TheOpenNamesWhatTheSaveWouldGiveTheSamplerOtherwise) {
  const std::string job = Text(JobOf(SampledDeck()));
  std::string saved = job;
  saved.replace(saved.find("1500      2000"), 14, "1500      2500");
  saved.erase(saved.find("3    2    4"), saved.find("\r\n", saved.find("3    2    4")) + 2 - saved.find("3    2    4"));
  saved.replace(saved.find("LHS       3 "), 12, "LHS       5 ");
  EXPECT_EQ(SamplingReadingNotes(job, saved, 1, "the job of auxiliary spillway 1"),
            (std::vector<std::string>{
                "LHS block of the job of auxiliary spillway 1: the sampler is given \"LHSOBS  3\" today; the saved "
                "job would give it \"LHSOBS  5\".",
                "LHS block of the job of auxiliary spillway 1: the sampler is given \"PK     Uniform     1500     "
                "2000\" today; the saved job would give it \"PK     Uniform     1500     2500\".",
                "LHS block of the job of auxiliary spillway 1: the sampler is given \"DR(2)     Uniform     0.5     "
                "2\" today; the saved job would not give it.",
            }));
  EXPECT_TRUE(SamplingReadingNotes(job, job, 1, "the job of auxiliary spillway 1").empty());
}

// Through the open: a writer that would leave a row out is named.
TEST(SamplingBlock, TheOpenNamesARowTheSaveWouldLeaveOut) {
  testsupport::TempDir dir{"quelda-samplingblock-"};
  const fs::path deck = dir.path / "DECK.QLC";
  testsupport::writeFile(deck, Text(SampledDeck()));
  SetSavedDeckSeam([](Project& p) {
    std::string& t = p.spillwayJobTexts[0];
    const auto at = t.find("3    1    1");
    t.erase(at, t.find("\r\n", at) + 2 - at);
  });
  Project p;
  const DeckNotes notes = testsupport::OpenDeck(p, deck);
  SetSavedDeckSeam({});
  EXPECT_EQ(notes, DeckNotes{"LHS block of the job of auxiliary spillway 1: the sampler is given \"IW(1)     Uniform     "
                             "10     20\" today; the saved job would not give it."});
}

}  // namespace
