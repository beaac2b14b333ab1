// The headless run tool's link rewrite: it points a copied project's links
// at the report in the project's own folder, the form a save writes; opened
// in the interactive program the project equals its saved form before and
// after.
#include <gtest/gtest.h>

#include <filesystem>

#include "project/deck.h"
#include "project/project.h"
#include "tests/support/test_files.h"

using namespace quelda;
using namespace quelda::testsupport;
namespace fs = std::filesystem;

namespace {

TEST(RunTool, RelinkOnlyMakesACopiedExampleEqualItsSavedFormAndRunsNothing) {
  TempDir dir;
  const fs::path project = dir.path / "Example";
  fs::copy(QUELDA_SOURCE_DIR "/examples/Example", project, fs::copy_options::recursive);
  const fs::path deck = project / "EXAMPLE.QLC";
  const auto readAndCompare = [&] {
    Project p;
    ResetProjectData(p);
    ReadInputFile(p, deck.string());
    p.currentInputFile = deck.string();
    return MatchesSavedDeck(p);
  };
  // As committed, the links name a report without its folder: the same
  // report, so nothing is to be saved.
  EXPECT_TRUE(readAndCompare());

  const std::string arg = "--relink-only";
  const std::string tool = QUELDA_BIN_DIR "/../tools/quelda_run";
  const std::string cmd = "\"" + tool + "\" " + arg + " \"" + deck.string() + "\"";
  ASSERT_EQ(std::system(cmd.c_str()), 0);

  EXPECT_TRUE(readAndCompare());
  EXPECT_FALSE(fs::exists(project / "EXAMPLE.OUT"));
  EXPECT_FALSE(fs::exists(project / "EXAMPLE"));
  const auto job = readLines(project / "EXAMPLE.AS1");
  bool linked = false;
  for (const auto& line : job)
    if (line.rfind("QUELDA", 0) == 0) linked = line.substr(20) == (project / "EXAMPLE.OUT").string();
  EXPECT_TRUE(linked);
}

}  // namespace
