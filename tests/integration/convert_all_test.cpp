// Convert All on decks written by the program's own writer: each deck is
// written into New/ as a save of it writes it, every analysed spillway's job
// included.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "common/file_times.h"
#include "common/text.h"
#include "project/deck.h"
#include "project/project.h"
#include "runs/convert_all.h"
#include "runs/tests/scripted_context.h"
#include "tests/integration/example_project.h"
#include "tests/integration/outputs.h"
#include "tests/support/test_files.h"

using namespace quelda;
using namespace quelda::integration;
using namespace quelda::convert_messages;
namespace fs = std::filesystem;

namespace {

// Link records name a report by its whole path: compare their file names.
std::vector<std::string> Comparable(const fs::path& file) {
  std::vector<std::string> out;
  for (const auto& l : ReadLines(file)) {
    if (RecordWord(l) == "MODIFIED") continue;
    out.push_back(RecordWord(l) == "QUELDA" && l.size() > 20 ? l.substr(0, 20) + FileNameOfPath(l.substr(20))
                                                             : l);
  }
  return out;
}

TEST(ConvertAll, EveryDeckIsWrittenAsASaveWritesIt) {
  testsupport::TempDir dir;
  const fs::path folder = dir.path / "Project";
  fs::create_directories(folder);
  // A: spillway 1 analysed; b: three spillways, the first and third among
  // them (a lower-case extension counts too).
  Project a = NewProject();
  FillExampleProject(a);
  ASSERT_EQ(SaveProject(a, (folder / "A.QLC").string()), "");
  Project b = NewProject();
  FillExampleProject(b);
  UseThreeSpillways(b);
  ASSERT_EQ(SaveProject(b, (folder / "b.qlc").string()), "");
  testsupport::writeFile(folder / "notes.txt", "not a deck");

  // What a save of each deck, opened, writes.
  const fs::path expected = dir.path / "Expected";
  fs::create_directories(expected);
  for (const char* name : {"A.QLC", "b.qlc"}) {
    Project q = NewProject();
    ReadInputFile(q, (folder / name).string());
    const std::string stem = std::string(name).substr(0, 1);
    ASSERT_EQ(SaveProject(q, (expected / (stem + "P.p2c")).string()), "");
  }

  Project p = NewProject();
  p.projectFolder = folder.string();
  p.currentInputFile = (folder / "A.QLC").string();
  testsupport::ScriptedContext c(p);
  EXPECT_EQ(ConvertAll(c), 2);
  EXPECT_TRUE(c.messages.empty()) << c.messages[0].text;
  EXPECT_EQ(c.progress, (std::vector<double>{-2, 1, 2}));
  for (const char* file : {"AP.p2c", "AP.AS1", "bP.p2c", "bP.AS1", "bP.AS2", "bP.AS3"}) {
    ASSERT_TRUE(fs::exists(folder / "New" / file)) << file;
    EXPECT_EQ(Comparable(folder / "New" / file), Comparable(expected / file)) << file;
  }
  EXPECT_FALSE(fs::exists(folder / "New" / "AP.AS3"));
  // As a save, each converted deck's dam run report is the placeholder
  // "Error", named by the link records and dated in the MODIFIED records.
  for (const char* stem : {"AP", "bP"}) {
    SCOPED_TRACE(stem);
    const fs::path report = folder / "New" / (std::string(stem) + ".OUT");
    ASSERT_TRUE(fs::exists(report));
    EXPECT_EQ(testsupport::readFile(report), "Error\r\n");
    DateTime created, accessed, written;
    ASSERT_TRUE(GetFileTimes(report.string(), created, accessed, written, true));
    const std::string stamp = "MODIFIED  " + FormatDateTime(written);
    for (const char* ext : {".p2c", ".AS1"}) {
      // Each link record is followed by the MODIFIED record of its report.
      const std::vector<std::string> lines = ReadLines(folder / "New" / (std::string(stem) + ext));
      int links = 0;
      for (size_t i = 1; i < lines.size(); ++i) {
        if (RecordWord(lines[i]) != "QUELDA" || lines[i].size() <= 20) continue;
        ++links;
        EXPECT_EQ(fs::path(lines[i].substr(20)), report) << ext;
        ASSERT_LT(i + 1, lines.size()) << ext;
        EXPECT_EQ(lines[i + 1], stamp) << ext;
      }
      EXPECT_GT(links, 0) << ext;
    }
  }
  // Each deck was read into a copy: the project and its current deck are as
  // they were.
  EXPECT_EQ(p.currentInputFile, (folder / "A.QLC").string());
  EXPECT_EQ(p.auxSpillwayCount, NewProject().auxSpillwayCount);

  // Again: New exists.
  p.currentInputFile = (folder / "A.QLC").string();
  testsupport::ScriptedContext again(p);
  EXPECT_EQ(ConvertAll(again), 0);
  EXPECT_EQ(again.Texts(), (std::vector<std::string>{kNewExists}));
  EXPECT_TRUE(again.progress.empty());
}

TEST(ConvertAll, UnsavedChangesAreOfferedForSavingFirst) {
  testsupport::TempDir dir;
  Project p = NewProject();
  p.projectFolder = dir.path.string();
  struct Case {
    RunAnswer answer;
    int saves;
    bool converted;
  };
  for (const Case& k : {Case{RunAnswer::Cancel, 0, false}, Case{RunAnswer::Yes, 1, true},
                        Case{RunAnswer::No, 0, true}}) {
    fs::remove_all(dir.path / "New");
    testsupport::ScriptedContext c(p);
    c.unsaved = true;
    c.answers = {k.answer};
    ConvertAll(c);
    EXPECT_EQ(c.asked, (std::vector<std::string>{kSaveFirst}));
    EXPECT_EQ(c.saves, k.saves);
    EXPECT_EQ(fs::exists(dir.path / "New"), k.converted);
  }
}

}  // namespace
