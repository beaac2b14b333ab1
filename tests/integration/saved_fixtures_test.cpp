// Every stored deck (the test data and the examples, found by their name
// ending, so that a deck added later is taken too) goes through an open and a
// save, and the dam engine runs the original and the saved deck, the
// spillway engine their spillway jobs: a save keeps what the engines
// compute, or the open told the engineer what it rewrites. A deck the reader refuses is one the engine does not run either.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "common/text.h"
#include "tests/integration/deck_save_check.h"

namespace fs = std::filesystem;
using namespace quelda;
using namespace quelda::integration;

namespace {

std::vector<fs::path> StoredDecks() {
  std::vector<fs::path> decks;
  const fs::path source = QUELDA_SOURCE_DIR;
  for (const fs::path& root : {source / "tests" / "data", source / "examples"})
    for (const auto& e : fs::recursive_directory_iterator(root))
      if (e.is_regular_file() && ToUpperAscii(e.path().extension().string()) == ".QLC") decks.push_back(e.path());
  std::sort(decks.begin(), decks.end());
  return decks;
}

// The judgement on one deck: the part a later check (a spillway engine run
// of the jobs) adds its own to.
void ExpectSaveKeepsTheDamResults(const fs::path& deck) {
  const SaveCheck check = CheckDamSave(deck);
  if (check.refused) {
    EXPECT_FALSE(check.originalRuns) << "the reader refuses a deck the dam engine runs: " << check.reason;
    return;
  }
  ASSERT_FALSE(check.saveFailed) << check.reason;
  // A deck the engine stops on computes nothing a save could change.
  if (check.originalRuns && check.notes.empty()) {
    EXPECT_EQ(check.difference, "") << "the saved deck computes otherwise, and the open said nothing:\n"
                                    << check.savedDeck;
  }
}

class StoredDeck : public testing::TestWithParam<fs::path> {};

TEST_P(StoredDeck, SavedDeckComputesAsTheOriginalOrTheOpenSaysWhy) { ExpectSaveKeepsTheDamResults(GetParam()); }

// The judgement takes the spillway engine's results in: the example's job
// runs on both sides.
TEST(StoredDeckSpillways, TheExamplesJobRunsOnTheOriginalAndTheSavedDeck) {
  const SaveCheck check = CheckDamSave(fs::path(QUELDA_SOURCE_DIR) / "examples" / "Example" / "EXAMPLE.QLC");
  EXPECT_EQ(check.spillwayJobsRun, 1);
  EXPECT_EQ(check.difference, "");
}

INSTANTIATE_TEST_SUITE_P(AllStoredDecks, StoredDeck, testing::ValuesIn(StoredDecks()),
                         [](const testing::TestParamInfo<fs::path>& info) {
                           std::string name = fs::relative(info.param, QUELDA_SOURCE_DIR).string();
                           for (char& c : name)
                             if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                           return name;
                         });

}  // namespace
