// The stored decks that the deck reader opens with a note (rows a save will
// rewrite) are decks the engines run: the deck checker finds no error in
// them, the dam engine runs them to the end, and the spillway engine reads
// their jobs. The reader takes them as these programs do, so none may be
// refused, and deck_resave finds them stable.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "common/process.h"
#include "project/deck.h"
#include "project/project.h"
#include "tests/integration/outputs.h"
#include "tests/support/test_files.h"

namespace fs = std::filesystem;
using namespace quelda;
using namespace quelda::integration;

namespace {

const fs::path kBin = QUELDA_BIN_DIR;

void RunOn(const std::string& program, const fs::path& input) {
  const fs::path exe = kBin / program;
  ASSERT_TRUE(fs::exists(exe)) << exe << " is not built";
  EXPECT_EQ(ExecCmd(exe.string(), {input.string()}, input.parent_path().string()), 0) << program;
}

TEST(NotedDecks, TheEnginesRunWhatTheReaderOpensWithANote) {
  for (const std::string name : {"longelev", "surfnote", "nostation", "optword"}) {
    SCOPED_TRACE(name);
    testsupport::TempDir dir{"quelda-noted-"};
    const fs::path deck = dir.path / (name + ".QLC");
    fs::copy_file(fs::path(QUELDA_TEST_DATA) / "project" / (name + ".QLC"), deck);

    Project p;
    InitializeDataModel(p, fs::path(QUELDA_TEST_DATA) / "no-install");
    EXPECT_FALSE(ReadInputFile(p, deck.string()).empty());

    RunOn("QueldaIntCheck", deck);
    EXPECT_EQ(FindingCounts(dir.path / (name + ".ERR"))[0], 0) << "errors";

    RunOn("QueldaSim", deck);
    const auto report = ReadLines(dir.path / (name + ".OUT"));
    for (const auto& line : report) EXPECT_FALSE(IsDamErrorLine(line)) << line;
    ASSERT_FALSE(report.empty());
    EXPECT_EQ(report.back(), "End of Run");

    // The job as a run hands it to the spillway engine: after the dam part,
    // without the link and time records. Its placeholder hydrograph stops
    // the computation; every record before it was read without an error.
    std::vector<std::string> job;
    bool afterDam = false;
    for (const auto& line : ReadLines(deck)) {
      if (afterDam && RecordWord(line) != "QUELDA" && RecordWord(line) != "MODIFIED") job.push_back(line);
      if (RecordWord(line) == "ENDRUN") afterDam = true;
    }
    const fs::path jobPath = dir.path / (name + "1.AS1");
    ASSERT_TRUE(WriteLines(jobPath, job));
    RunOn("MarloSim", jobPath);
    std::vector<std::string> errors;
    for (const auto& line : ReadLines(dir.path / (name + "1.OUT")))
      if (IsSpillwayErrorLine(line)) errors.push_back(line);
    EXPECT_EQ(errors, std::vector<std::string>{" ***** Error - Hydrograph does not contain values greater than"});

    // Open and save twice: the notes do not change deck_resave's word.
    const std::string arg = deck.string();
    const auto resave = testsupport::runProgram((kBin.parent_path() / "tools" / "deck_resave").string(), dir.path, &arg);
    EXPECT_EQ(resave.stdoutText, "stable\n");
    EXPECT_EQ(resave.status, 0);
  }
}

}  // namespace
