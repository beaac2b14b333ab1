// Where a line of a deck or a job ends, read by the engines, by this
// program and by its save alike: every fixture deck and job written with
// each kind of line end (CR LF, LF, CR, CR CR LF, no final line end, a lone
// CR inside a line), each reading compared with the lines the variant
// stands for.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "common/text.h"
#include "engines/spillway/engine.h"
#include "engines/common/record.h"
#include "engines/dam/reader.h"
#include "project/deck.h"
#include "project/fields.h"
#include "project/project.h"
#include "tests/support/saved_deck.h"
#include "tests/support/test_files.h"

namespace fs = std::filesystem;
using namespace quelda;
using quelda::testsupport::readFile;
using quelda::testsupport::TempDir;
using quelda::testsupport::writeFile;

namespace {

const fs::path kExample = fs::path(QUELDA_SOURCE_DIR) / "examples" / "Example" / "EXAMPLE.QLC";

// A fixture written with one kind of line end, and the lines it stands for.
struct Variant {
  std::string name;
  std::string text;
  std::vector<std::string> lines;
  bool loneCr = false;  // a line inside the text ends at a CR alone
};

std::string Joined(const std::vector<std::string>& lines, const std::string& end) {
  std::string text;
  for (const auto& l : lines) text += l + end;
  return text;
}

// The variants of a text whose lines are `lines` (written with CR LF).
std::vector<Variant> VariantsOf(const std::vector<std::string>& lines) {
  std::vector<Variant> out{{"CR LF", Joined(lines, "\r\n"), lines},
                           {"LF", Joined(lines, "\n"), lines},
                           {"CR", Joined(lines, "\r"), lines},
                           {"CR CR LF", Joined(lines, "\r\r\n"), lines}};
  std::string open = Joined(lines, "\r\n");
  if (open.size() >= 2) open.resize(open.size() - 2);
  out.push_back({"no final line end", open, lines});
  // A CR alone inside the first table row that is long enough, after
  // column 50 ("6.0 7.1 16.7<CR>44.4 96.8"): two lines.
  for (std::size_t k = 0; k < lines.size(); ++k) {
    if (lines[k].size() <= 50 || !TrimBlanks(lines[k].substr(0, 10)).empty()) continue;
    std::vector<std::string> two = lines;
    two[k] = lines[k].substr(0, 50);
    two.insert(two.begin() + static_cast<long>(k) + 1, lines[k].substr(50));
    std::string text;
    for (std::size_t j = 0; j < lines.size(); ++j)
      text += j == k ? lines[j].substr(0, 50) + "\r" + lines[j].substr(50) + "\r\n" : lines[j] + "\r\n";
    out.push_back({"lone CR inside line " + std::to_string(k + 1), text, two, true});
    break;
  }
  return out;
}

std::vector<fs::path> Fixtures(const std::function<bool(const std::string&)>& take) {
  std::vector<fs::path> files;
  for (const fs::path& root : {fs::path(QUELDA_TEST_DATA), fs::path(QUELDA_SOURCE_DIR) / "examples"})
    for (const auto& e : fs::recursive_directory_iterator(root))
      if (e.is_regular_file() && take(ToUpperAscii(e.path().extension().string()))) files.push_back(e.path());
  return files;
}

std::vector<std::string> Records(std::vector<std::string> lines) {
  for (auto& l : lines) l = engine::Record(l).text();
  return lines;
}

// The dam engine's records of a deck, as its run reads the file's text.
std::vector<std::string> DamEngineRecords(const std::string& text) {
  dam::Deck deck = dam::Deck::fromText(text);
  std::vector<std::string> records;
  std::string rec;
  while (deck.next(rec)) records.push_back(rec);
  return records;
}

// The spillway engine's lines of a job file (each kept to 82 characters).
std::vector<std::string> SpillwayEngineLines(const fs::path& file) {
  std::vector<std::string> lines;
  EXPECT_EQ(spill::ReadJobLines(file.string(), lines, 1e12), spill::JobRead::Ok);
  return lines;
}

// Open and save of the deck text at `deck` (its job files removed first):
// the notes and the saved deck with its jobs, or the refusal.
struct Opened {
  std::string refusal;
  DeckNotes notes;
  std::string saved;
};
Opened OpenAndSave(const fs::path& deck, const std::string& text) {
  for (int n = 1; n <= 3; ++n) fs::remove(JobFilePath(deck.string(), n));
  writeFile(deck, text);
  Opened o;
  try {
    o.notes = quelda::testsupport::OpenAndSaveDeck(deck);
  } catch (const DeckReadError& e) {
    o.refusal = e.what();
    return o;
  }
  o.saved = quelda::testsupport::SavedBytes(deck);
  return o;
}

}  // namespace

// Every fixture deck in every variant: the dam engine's records, the
// program's lines, the spillway engine's lines of the file, and the open and
// save are those of the lines the variant stands for, written with CR LF.
TEST(LineEnds, EveryDeckInEveryLineEndVariantIsReadAndSavedAsItsLines) {
  const auto decks = Fixtures([](const std::string& ext) { return ext == ".QLC"; });
  ASSERT_GT(decks.size(), 20u);
  for (const fs::path& fixture : decks) {
    SCOPED_TRACE(fixture.string());
    TempDir dir{"quelda-lineends-"};
    const fs::path deck = dir.path / fixture.filename();
    const std::vector<std::string> lines = SplitLines(readFile(fixture));
    std::map<std::vector<std::string>, Opened> asLines;  // the open and save of the lines with CR LF
    for (const Variant& v : VariantsOf(lines)) {
      SCOPED_TRACE(v.name);
      EXPECT_EQ(DamEngineRecords(v.text), Records(v.lines));
      EXPECT_EQ(SplitLines(v.text), v.lines);
      writeFile(dir.path / "job.P2D", v.text);
      std::vector<std::string> cut = v.lines;
      for (auto& l : cut) l = l.substr(0, 82);
      EXPECT_EQ(SpillwayEngineLines(dir.path / "job.P2D"), cut);

      if (!asLines.count(v.lines)) asLines[v.lines] = OpenAndSave(deck, Joined(v.lines, "\r\n"));
      const Opened& crlf = asLines[v.lines];
      const Opened as = OpenAndSave(deck, v.text);
      EXPECT_EQ(as.refusal, crlf.refusal);
      EXPECT_EQ(as.saved, crlf.saved);
      // The lone CR is named; nothing else differs.
      DeckNotes notes = as.notes;
      if (v.loneCr && !notes.empty() && notes.front().find("ends at a carriage return") != std::string::npos)
        notes.erase(notes.begin());
      EXPECT_EQ(notes, crlf.notes);
      EXPECT_EQ(v.loneCr && crlf.refusal.empty(), as.notes.size() == crlf.notes.size() + 1);
    }
  }
}

// Every fixture job in every variant: the spillway engine reads the file's
// lines as the program splits the text.
TEST(LineEnds, EveryJobInEveryLineEndVariantIsReadAsItsLines) {
  const auto jobs = Fixtures([](const std::string& ext) {
    return ext == ".P2D" || ext == ".AS1" || ext == ".AS2" || ext == ".AS3";
  });
  ASSERT_GT(jobs.size(), 10u);
  TempDir dir{"quelda-lineends-"};
  for (const fs::path& fixture : jobs) {
    SCOPED_TRACE(fixture.string());
    for (const Variant& v : VariantsOf(SplitLines(readFile(fixture)))) {
      SCOPED_TRACE(v.name);
      writeFile(dir.path / "job.P2D", v.text);
      std::vector<std::string> cut = v.lines;
      for (auto& l : cut) l = l.substr(0, 82);
      EXPECT_EQ(SpillwayEngineLines(dir.path / "job.P2D"), cut);
      EXPECT_EQ(SplitLines(v.text), v.lines);
    }
  }
}

// A record whose values went behind a CR alone: the open names the record
// the CR ends, not only the row it leaves outside any table.
TEST(LineEnds, ALoneCarriageReturnIsNamedWithTheRecordItEnds) {
  TempDir dir{"quelda-lineends-"};
  std::string text = readFile(kExample);
  const std::string record = "DAMCREST  14.0      5.0       3.0       \r\n";
  ASSERT_NE(text.find(record), std::string::npos);
  text.replace(text.find(record), record.size(), "DAMCREST  14.0\r          5.0       3.0\r\n");
  const fs::path deck = dir.path / "EXAMPLE.QLC";
  writeFile(deck, text);
  Project p;
  const DeckNotes notes = quelda::testsupport::OpenDeck(p, deck);
  ASSERT_FALSE(notes.empty());
  EXPECT_EQ(notes.front(),
            "Line 49 \"DAMCREST  14.0\" ends at a carriage return with no line feed after it: the engines read "
            "\"5.0       3.0\" after it as a line of its own; a save writes the two as two lines.");
  // A deck whose every line ends with CR alone is read as it stands.
  writeFile(deck, Joined(SplitLines(readFile(kExample)), "\r"));
  Project q;
  EXPECT_TRUE(quelda::testsupport::OpenDeck(q, deck).empty());
}
