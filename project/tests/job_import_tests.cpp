// Import of job files: the header check, the link records pointed at the
// project's report, CR LF line ends, the files a replacement deletes, and a
// refused or failed file leaving the project directory as it was.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "project/job_import.h"
#include "tests/support/test_files.h"

namespace fs = std::filesystem;
using namespace quelda;
using quelda::testsupport::readFile;
using quelda::testsupport::splitLines;
using quelda::testsupport::TempDir;

namespace {

// Exercises the import of a job file into a project folder. ImportJobFile checks the source and
// its header, asks the callback before it replaces a file, writes a copy whose link records name
// the project's report, and clears away the old files that FilesReplacedBy lists. IsJobHeader and
// LinkedRecord hold the rules for single records and are tested alone first. The import tests work
// in temporary folders and check both the outcome and the files found there afterwards, because a
// refused, declined or failed import must leave the folder as it was.
const fs::path kData = fs::path(QUELDA_TEST_DATA) / "import";

// Folders are listed as well as files. The order of directory_iterator is unspecified, so the sort
// is needed to compare with a fixed list; it goes by character code, which puts capitals before
// small letters.
std::vector<std::string> Names(const fs::path& folder) {
  std::vector<std::string> out;
  for (const auto& e : fs::directory_iterator(folder)) out.push_back(e.path().filename().string());
  std::sort(out.begin(), out.end());
  return out;
}

// Fixed answers to the question whether to replace a file; the argument is the file's name.
auto Yes = [](const std::string&) { return true; };
auto No = [](const std::string&) { return false; };

TEST(JobImport, HeaderKeywords) {
  // Blanks before the keyword are allowed, but it must be a whole word in capitals: QUELDA2 and
  // QUELDAX fail although they begin with QUELDA. Unlike the input walk, the import counts QUELDA
  // as a job header.
  const std::vector<std::pair<std::string, bool>> cases = {
      {"QUELDA    10/06/2022Title", true}, {"VOSK      10/06/2022", true},
      {"  MARLO", true},                   {"MARLO", true},
      {"PELT2     10/06/2022", true},      {"   QUELDA 10/06/2022", true},
      {"quelda    10/06/2022", false},     {"QUELDA2   10/06/2022", false},
      {"QUELDAX", false},                  {"", false},
      {"QUEL DA", false},                  {"OPTION    SIMPLE", false},
  };
  for (const auto& [record, ok] : cases) EXPECT_EQ(IsJobHeader(record), ok) << record;
}

TEST(JobImport, LinkRecords) {
  const std::string report = "/p/Site/A.OUT";
  // The first 20 columns stay and what follows becomes the report path. Leading blanks count as
  // columns, as the next check shows.
  EXPECT_EQ(LinkedRecord("QUELDA    1         C:\\x\\OLD.OUT", report), "QUELDA    1         /p/Site/A.OUT");
  EXPECT_EQ(LinkedRecord("  QUELDA  2         x", report), "  QUELDA  2         /p/Site/A.OUT");
  // At most 20 characters: unchanged.
  EXPECT_EQ(LinkedRecord("QUELDA    1         ", report), "QUELDA    1         ");
  // The first word must be exactly QUELDA: a longer word or another job keyword makes no link
  // record.
  EXPECT_EQ(LinkedRecord("QUELDA2   1         x", report), "QUELDA2   1         x");
  EXPECT_EQ(LinkedRecord("VOSK      1         x", report), "VOSK      1         x");
}

TEST(JobImport, DeckCopiedWithItsLinksOnTheProjectReport) {
  TempDir project("quelda-import-");
  const fs::path source = kData / "linked.QLC";
  // A replace question answered No would end in Declined, so Copied shows that an empty folder
  // raises no question.
  ASSERT_EQ(ImportJobFile(source, project.path, No), ImportOutcome::Copied);
  const std::string copied = readFile(project.path / "linked.QLC");
  const std::string original = readFile(source);
  // With CR LF in the fixture, the line end check below would pass on an unchanged copy.
  ASSERT_EQ(original.find('\r'), std::string::npos) << "the fixture has LF line ends";
  const auto in = splitLines(original);
  const auto out = splitLines(copied);
  ASSERT_EQ(in.size(), out.size());
  // Every line ends in CR LF.
  size_t crlf = 0;
  for (size_t pos = copied.find("\r\n"); pos != std::string::npos; pos = copied.find("\r\n", pos + 2)) ++crlf;
  EXPECT_EQ(crlf, out.size());
  // A bare LF straight after a line end would show as two LFs in a row; an empty line ending in CR
  // LF does not.
  EXPECT_EQ(copied.find("\n\n"), std::string::npos);
  EXPECT_EQ(out.front(), in.front());  // the deck's own header stays
  int links = 0;
  // Starts at 1 because the deck's header begins with QUELDA too and would be taken for a link.
  for (size_t i = 1; i < in.size(); ++i) {
    if (in[i].rfind("QUELDA", 0) == 0) {
      ++links;
      // The report is the deck's base name with .OUT, in the project folder.
      EXPECT_EQ(out[i], in[i].substr(0, 20) + (project.path / "linked.OUT").string());
    } else {
      EXPECT_EQ(out[i], in[i]);
    }
  }
  // Without this count, a fixture that had lost its link record would pass with no link checked.
  EXPECT_EQ(links, 1);
}

TEST(JobImport, HeaderTable) {
  struct Case {
    const char* file;
    ImportOutcome outcome;
  };
  // The extension plays no part: .AS1 and .job files are judged by their header as well. An empty
  // file counts as Unreadable, like a missing one, and not as a bad header.
  const std::vector<Case> cases = {
      {"quelda.QLC", ImportOutcome::Copied},          {"vosk.AS1", ImportOutcome::Copied},
      {"marlo.job", ImportOutcome::Copied},           {"pelt2.job", ImportOutcome::Copied},
      {"lower.QLC", ImportOutcome::InvalidHeader},    {"longer.QLC", ImportOutcome::InvalidHeader},
      {"empty.QLC", ImportOutcome::Unreadable},       {"missing.QLC", ImportOutcome::Unreadable},
  };
  for (const Case& c : cases) {
    // A new folder for each file, so the check for an empty folder sees the leftovers of one
    // import alone.
    TempDir project("quelda-import-");
    EXPECT_EQ(ImportJobFile(kData / c.file, project.path, Yes), c.outcome) << c.file;
    // A refused file leaves nothing behind.
    EXPECT_EQ(fs::exists(project.path / c.file), c.outcome == ImportOutcome::Copied) << c.file;
    if (c.outcome != ImportOutcome::Copied) {
      EXPECT_TRUE(Names(project.path).empty()) << c.file;
    }
  }
}

// Replacing A.QLC deletes A.QLC and every file named "A." and anything
// (A.OUT, A.AS1, A.x.y, A.QLC.bak), but no other deck (AB.QLC, A_2.QLC),
// no file of another letter case and no folder (the run folder A).
TEST(JobImport, ReplaceDeletesTheFileAndEveryFileOfItsBaseAndADot) {
  TempDir project("quelda-import-");
  // A.B.QLC is a deck of its own but its name starts with "A.", so it goes too. Having A.OUT
  // beside a.out needs a file system that tells letter case apart.
  for (const char* name : {"A.QLC", "A.OUT", "A.AS1", "A.DIS", "A.x.y", "A.B.QLC", "A.QLC.bak", "A.", "AB.QLC",
                           "B.QLC", "a.out", "A_2.QLC", "BA.QLC"})
    project.write(name, "old\r\n");
  // The name fits the "A." pattern, so being a folder is what keeps it.
  fs::create_directory(project.path / "A.RUN");
  fs::create_directory(project.path / "Adir");
  fs::create_directory(project.path / "A");  // the run folder
  project.write("A/A1_0.P2D", "run\r\n");

  const std::vector<std::string> replaced = [&] {
    std::vector<std::string> out;
    for (const auto& p : FilesReplacedBy(project.path, "A.QLC")) out.push_back(p.filename().string());
    return out;
  }();
  // The result is compared as returned, so FilesReplacedBy has to give its paths in character
  // order.
  EXPECT_EQ(replaced, (std::vector<std::string>{"A.", "A.AS1", "A.B.QLC", "A.DIS", "A.OUT", "A.QLC", "A.QLC.bak",
                                                "A.x.y"}));

  // The source lies in another folder; taken from the project itself it would end in SameFile.
  TempDir elsewhere("quelda-import-src-");
  elsewhere.write("A.QLC", "QUELDA    10/06/2022New\r\n");
  std::vector<std::string> asked;
  EXPECT_EQ(ImportJobFile(elsewhere.path / "A.QLC", project.path,
                          [&](const std::string& n) {
                            asked.push_back(n);
                            return true;
                          }),
            ImportOutcome::Copied);
  // One question for the whole import, naming the deck without its folder, although eight files
  // are replaced.
  EXPECT_EQ(asked, std::vector<std::string>{"A.QLC"});
  EXPECT_EQ(Names(project.path), (std::vector<std::string>{"A", "A.QLC", "A.RUN", "AB.QLC", "A_2.QLC", "Adir",
                                                           "B.QLC", "BA.QLC", "a.out"}));
  EXPECT_EQ(readFile(project.path / "A.QLC"), "QUELDA    10/06/2022New\r\n");
  // The run folder must keep its contents and not just its name.
  EXPECT_EQ(readFile(project.path / "A" / "A1_0.P2D"), "run\r\n");

  // A name with two dots: its base keeps the first ("A.B").
  project.write("A.B.QLC", "old\r\n");
  project.write("A.B.OUT", "old\r\n");
  std::vector<std::string> twoDots;
  // The base ends at the last dot. A.QLC is in the folder again but is not listed: replacing A.QLC
  // takes the A.B files, not the other way round.
  for (const auto& p : FilesReplacedBy(project.path, "A.B.QLC")) twoDots.push_back(p.filename().string());
  EXPECT_EQ(twoDots, (std::vector<std::string>{"A.B.OUT", "A.B.QLC"}));

  // A name without a dot: the file itself and name + "." + anything.
  project.write("NODOT", "old\r\n");
  project.write("NODOT.OUT", "old\r\n");
  project.write("NODOT.x.y", "old\r\n");
  project.write("NODOTX.OUT", "old\r\n");
  std::vector<std::string> noDot;
  // NODOTX.OUT begins with the same letters but has no dot after NODOT, so it is left out.
  for (const auto& p : FilesReplacedBy(project.path, "NODOT")) noDot.push_back(p.filename().string());
  EXPECT_EQ(noDot, (std::vector<std::string>{"NODOT", "NODOT.OUT", "NODOT.x.y"}));
}

TEST(JobImport, DeclinedRefusedOrSameFileChangesNothing) {
  TempDir project("quelda-import-");
  project.write("quelda.QLC", "old deck\r\n");
  project.write("quelda.OUT", "old report\r\n");
  // No to replace.
  EXPECT_EQ(ImportJobFile(kData / "quelda.QLC", project.path, No), ImportOutcome::Declined);
  EXPECT_EQ(readFile(project.path / "quelda.QLC"), "old deck\r\n");
  // The report is checked beside the deck because a Yes would have replaced both.
  EXPECT_EQ(readFile(project.path / "quelda.OUT"), "old report\r\n");
  // A refused header is found before the question, and nothing is deleted.
  project.write("lower.QLC", "old deck\r\n");
  project.write("lower.OUT", "old report\r\n");
  bool asked = false;
  EXPECT_EQ(ImportJobFile(kData / "lower.QLC", project.path,
                          [&](const std::string&) {
                            // The callback would agree to the replacement, so the header check
                            // alone has to protect the two old files.
                            asked = true;
                            return true;
                          }),
            ImportOutcome::InvalidHeader);
  EXPECT_FALSE(asked);
  EXPECT_EQ(readFile(project.path / "lower.QLC"), "old deck\r\n");
  EXPECT_EQ(readFile(project.path / "lower.OUT"), "old report\r\n");
  // The file in the project itself.
  EXPECT_EQ(ImportJobFile(project.path / "quelda.QLC", project.path, Yes), ImportOutcome::SameFile);
  EXPECT_EQ(readFile(project.path / "quelda.QLC"), "old deck\r\n");
  // The same file reached through another spelling of the path.
  fs::create_directory(project.path / "sub");
  // The two paths differ as text but lead to one file, so comparing their spelling would not be
  // enough.
  EXPECT_EQ(ImportJobFile(project.path / "sub" / ".." / "quelda.QLC", project.path, Yes),
            ImportOutcome::SameFile);
  EXPECT_EQ(Names(project.path),
            (std::vector<std::string>{"lower.OUT", "lower.QLC", "quelda.OUT", "quelda.QLC", "sub"}));
}

TEST(JobImport, FailedWriteLeavesTheOldFiles) {
  TempDir project("quelda-import-");
  // The destination cannot be written (a folder holds its name).
  fs::create_directory(project.path / "quelda.QLC");
  project.write("quelda.OUT", "old report\r\n");
  // Yes allows the old files to be deleted, yet the report must outlive a write that fails.
  EXPECT_EQ(ImportJobFile(kData / "quelda.QLC", project.path, Yes), ImportOutcome::WriteFailed);
  EXPECT_TRUE(fs::is_directory(project.path / "quelda.QLC"));
  EXPECT_EQ(readFile(project.path / "quelda.OUT"), "old report\r\n");
  // The full list also shows that no partial copy or helper file stays behind.
  EXPECT_EQ(Names(project.path), (std::vector<std::string>{"quelda.OUT", "quelda.QLC"}));
}

}  // namespace
