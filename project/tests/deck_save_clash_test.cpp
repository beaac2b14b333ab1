// A save whose own job file would replace or remove the deck it writes (a
// deck named <name>.AS1 to .AS3, any case) is refused and writes nothing;
// a deck stored under such a name still opens and saves elsewhere.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "project/deck.h"
#include "project/project.h"
#include "tests/support/test_files.h"

namespace fs = std::filesystem;
using namespace quelda;
using quelda::testsupport::readFile;
using quelda::testsupport::TempDir;

namespace {

const fs::path kExample = fs::path(QUELDA_SOURCE_DIR) / "examples" / "Example";

std::vector<std::string> Names(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// The example deck read: spillway 1 analysed (its job is written as
// <name>.AS1), spillways 2 and 3 not (their job files are removed).
Project ReadExample() {
  Project p;
  ResetProjectData(p);
  ReadInputFile(p, (kExample / "EXAMPLE.QLC").string());
  return p;
}

}  // namespace

TEST(DeckSaveClash, ASaveOverItsOwnJobFileIsRefusedAndWritesNothing) {
  struct Case {
    const char* what;
    std::string name;
  };
  const Case cases[] = {
      {"a deck named like its job: job 1 would overwrite it", "NEW.AS1"},
      {"a job named like the deck: removing job 2 would delete it", "NEW.AS2"},
      {"job 3, removed", "NEW.AS3"},
      {"letter case aside", "new.as1"},
      {"mixed case", "New.As2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir("quelda-clash-");
    const fs::path deck = dir.path / c.name;
    EXPECT_NE(DeckSaveClash(deck.string()), "");
    EXPECT_NE(DeckSaveClash(deck.string()).find(c.name), std::string::npos) << DeckSaveClash(deck.string());

    Project p = ReadExample();
    p.dataChanged = -1;
    std::string message;
    EXPECT_FALSE(SaveDeck(p, deck.string(), &message));
    EXPECT_EQ(message, DeckSaveClash(deck.string(), &p));
    // The reason names a spillway job only when the deck has it: the
    // example analyses spillway 1 alone.
    const bool hasJob = c.name.back() == '1';
    EXPECT_EQ(message.find("its spillway job") != std::string::npos, hasJob) << message;
    EXPECT_EQ(message.find("does not analyse") != std::string::npos, !hasJob) << message;
    EXPECT_EQ(p.dataChanged, -1);
    // Nothing at all: not the deck, not a job, not the dam report's mark.
    EXPECT_TRUE(fs::is_empty(dir.path)) << Names(dir.path).front();

    // The file writer alone refuses it too.
    message.clear();
    EXPECT_FALSE(WriteInputFile(p, deck.string(), &message));
    EXPECT_EQ(message, DeckSaveClash(deck.string(), &p));
    EXPECT_TRUE(fs::is_empty(dir.path));
  }
  // Names that are no job file of their own deck save.
  for (const char* name : {"NEW.QLC", "NEW.AS4", "NEW.AS", "NEW.AS1X", "AS1", "NEW.QLC.AS"})
    EXPECT_EQ(DeckSaveClash("/p/" + std::string(name)), "") << name;
}

TEST(DeckSaveClash, AStoredDeckNamedLikeAJobOpensAndSavesElsewhere) {
  TempDir dir("quelda-clash-");
  const fs::path stored = dir.path / "OLD.AS2";
  fs::copy_file(kExample / "EXAMPLE.QLC", stored);
  const std::string bytes = readFile(stored);
  Project p;
  ResetProjectData(p);
  ASSERT_NO_THROW(ReadInputFile(p, stored.string()));
  std::string message;
  EXPECT_FALSE(SaveDeck(p, stored.string(), &message));
  EXPECT_EQ(readFile(stored), bytes);
  // Saved under a deck's name, in another folder, it writes the deck, its
  // job and the dam report's mark.
  fs::create_directories(dir.path / "saved");
  ASSERT_TRUE(SaveDeck(p, (dir.path / "saved" / "NEW.QLC").string(), &message)) << message;
  EXPECT_EQ(Names(dir.path / "saved"), (std::vector<std::string>{"NEW.AS1", "NEW.OUT", "NEW.QLC"}));
  EXPECT_EQ(readFile(stored), bytes);
}
