// deck_resave [--save-as <path>] <deck.QLC>: opens the deck as Open File does
// and saves it, twice, to tell whether a deck keeps its bytes from save to
// save (for scripts that try many decks: scripts/fuzz-inputs.py). The deck
// and its job files are copied into a temporary folder first and only the
// copies are opened and saved: the deck, its jobs and its folder are left as
// they were. Prints one line:
//   refused <reason>   the reader did not take the deck, the file holds no
//                      deck record, or its name is one a save refuses (a
//                      name ending .AS1-.AS3, DeckSaveClash); nothing written
//   failed <reason>    a save failed
//   stable             the second save gave the bytes of the first
//   drift <line>       it did not; the first line that differs
// MODIFIED records (the time a save marked the dam report) are not compared.
// Then each note of the open (what the reader took otherwise than it stood,
// which the save rewrites) on a line of its own, "note <text>".
// --save-as <path>: the first save is also made to <path> (the deck, its job
// files <path without extension>.AS<n> beside it and, for a .QLC name, the
// dam report marked out of date), for a script to look at what a save writes.
// Exit status 0 for refused and stable, 1 for failed and drift and for a
// folder given as the deck (said on the standard error), 2 on a usage error
// (what was wrong, then the usage line, on the standard error; --help or -h
// prints the usage line on the standard output with status 0). A --save-as
// path a save refuses is a usage error.
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "common/text.h"
#include "engines/common/record_word.h"
#include "engines/common/console_args.h"
#include "engines/common/line_ends.h"
#include "project/deck.h"
#include "project/fields.h"
#include "project/project.h"

namespace fs = std::filesystem;
using namespace quelda;

namespace {

const char* const kUsage = "usage: deck_resave [--save-as <path>] <deck.QLC>\n";

// A line end by its characters ("CR CR LF"; "none" for a last line without one).
std::string EndName(const std::string& end) {
  std::string name;
  for (const char c : end) name += std::string(name.empty() ? "" : " ") + (c == '\r' ? "CR" : "LF");
  return name.empty() ? "none" : name;
}

std::vector<std::string> SavedLines(const fs::path& deck) {
  std::vector<std::string> lines;
  auto add = [&](const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    // Lines as the engines split them; a line end other than the CR LF a
    // save writes is shown, so that a save changing it is drift too.
    const std::string all = text.str();
    for (const quelda::engine::LineSpan& span : quelda::engine::SplitLineSpans(all)) {
      std::string line = all.substr(span.begin, span.length);
      if (line.rfind("MODIFIED", 0) == 0) line = "MODIFIED";
      const std::string end = all.substr(span.begin + span.length, span.endLength);
      if (end != "\r\n") line += "<line end " + EndName(end) + ">";
      lines.push_back(line);
    }
    lines.push_back("--- end of " + file.filename().string() + (in.bad() ? " (unreadable)" : ""));
  };
  add(deck);
  for (int n = 1; n <= 3; ++n)
    if (fs::exists(JobFilePath(deck.string(), n))) add(JobFilePath(deck.string(), n));
  return lines;
}

// Whether a line of the file is one of the records the deck reader takes
// into the project, found as the dam engine finds it (leading blanks aside,
// in any case, by its first five characters), or one of the program's own
// older words. The reader takes any text and makes a default deck of what
// it does not know ("hello world" would be saved as a whole deck);
// comments, the report sections and table and run ends alone make no deck
// either.
bool HoldsDeckRecord(const fs::path& deck) {
  static const char* const kNoDeck[] = {"*", "COMMENT", "ENDTABLE", "ENDRUN", "OUTPUT", "INTERNAL", "TEMPLATE"};
  static const char* const kOwn[] = {"VOSK", "STROUTING", "HYDROGRAPH"};
  std::ifstream in(deck, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  for (const std::string& line : SplitLines(text.str())) {
    const std::string word = quelda::engine::DamRecordWord(line);
    if (word.empty()) {
      const std::string own = ToUpperAscii(KeywordOf(line));
      for (const char* w : kOwn)
        if (own == w) return true;
      continue;
    }
    if (std::find(std::begin(kNoDeck), std::end(kNoDeck), word) == std::end(kNoDeck)) return true;
  }
  return false;
}

// One open and save; empty when it went through, else what to print. The
// deck is read from `from` and saved to each of `to`; the notes of the read
// go to *notes when given.
std::string OpenAndSave(const fs::path& from, const std::vector<fs::path>& to, DeckNotes* notes = nullptr) {
  Project p;
  InitializeDataModel(p, fs::path("no-install"));
  UnloadInputScreens(p);
  ResetProjectData(p);
  try {
    const DeckNotes read = ReadInputFile(p, from.string());
    if (notes) *notes = read;
  } catch (const std::exception& e) {
    return std::string("refused ") + e.what();
  }
  if (!HoldsDeckRecord(from)) return "refused The file holds no deck record";
  // The program refuses to save a deck under this name: there is nothing to
  // compare.
  for (const fs::path& target : to)
    if (const std::string clash = DeckSaveClash(target.string()); !clash.empty()) return "refused " + clash;
  for (const fs::path& target : to) {
    p.currentInputFile = target.string();
    std::string message;
    if (!SaveDeck(p, target.string(), &message)) return "failed " + message;
  }
  return {};
}

// A folder of its own in the temporary folder, removed with everything in it.
struct WorkFolder {
  fs::path path;
  WorkFolder() {
    std::string name = (fs::temp_directory_path() / "deck_resave-XXXXXX").string();
    if (!::mkdtemp(name.data())) throw std::runtime_error("cannot create a temporary folder " + name);
    path = name;
  }
  ~WorkFolder() {
    std::error_code ec;
    fs::remove_all(path, ec);
  }
  WorkFolder(const WorkFolder&) = delete;
  WorkFolder& operator=(const WorkFolder&) = delete;
};

// A copy the saves may replace: copy_file keeps the mode of the original,
// and a read-only deck or job must not make its copy read-only.
bool WritableCopy(const fs::path& from, const fs::path& to) {
  std::error_code ec;
  if (!fs::is_regular_file(from, ec) || !fs::copy_file(from, to, ec)) return false;
  fs::permissions(to, fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::add, ec);
  return !ec;
}

// The notes of the open, one a line after the status line: what a save of
// the deck leaves out or rewrites, for a script to see.
void PrintNotes(const DeckNotes& notes) {
  for (std::string note : notes) {
    for (char& c : note)
      if (c == '\r' || c == '\n') c = ' ';
    std::cout << "note " << note << "\n";
  }
}

int Resave(const fs::path& deck, const fs::path& saveAs) {
  const WorkFolder work;
  // The copy keeps the deck's name: a save writes the name into the jobs'
  // link records. What cannot be copied (no file, a folder, a file that
  // cannot be read) is read where it is, for the reader to say why it
  // refuses it; the saves go to the temporary folder all the same.
  fs::path copy = work.path / deck.filename();
  if (!WritableCopy(deck, copy)) copy = deck;
  for (int n = 1; n <= 3; ++n)
    if (copy != deck) WritableCopy(JobFilePath(deck.string(), n), JobFilePath(copy.string(), n));
  std::vector<fs::path> firstSaves = {work.path / deck.filename()};
  if (!saveAs.empty()) firstSaves.push_back(saveAs);
  DeckNotes notes;
  if (const std::string r = OpenAndSave(copy, firstSaves, &notes); !r.empty()) {
    std::cout << r << "\n";
    PrintNotes(notes);
    return r.rfind("refused", 0) == 0 ? 0 : 1;
  }
  copy = firstSaves.front();
  const auto first = SavedLines(copy);
  if (const std::string r = OpenAndSave(copy, {copy}); !r.empty()) {
    // The first save wrote a deck the reader refuses: that is drift too.
    std::cout << (r.rfind("refused", 0) == 0 ? "drift the first save is refused: " + r.substr(8) : r) << "\n";
    PrintNotes(notes);
    return 1;
  }
  const auto second = SavedLines(copy);
  for (std::size_t i = 0; i < std::max(first.size(), second.size()); ++i) {
    const std::string a = i < first.size() ? first[i] : "<none>";
    const std::string b = i < second.size() ? second[i] : "<none>";
    if (a != b) {
      std::cout << "drift line " << i + 1 << ": \"" << a << "\" became \"" << b << "\"\n";
      PrintNotes(notes);
      return 1;
    }
  }
  std::cout << "stable\n";
  PrintNotes(notes);
  return 0;
}

}  // namespace

int ResaveTool(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  if (engine::AsksForUsage(args)) {
    std::cout << kUsage;
    return 0;
  }
  // A usage error says what was wrong, then the usage line.
  const auto usageError = [](const std::string& why) {
    std::cerr << "deck_resave: " << why << "\n" << kUsage;
    return 2;
  };
  std::string deck, saveAs;
  bool saveAsGiven = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--save-as") {
      if (saveAsGiven) return usageError("--save-as given twice");
      if (i + 1 >= args.size() || args[i + 1].empty()) return usageError("--save-as without its path");
      saveAs = args[++i];
      saveAsGiven = true;
    } else if (engine::IsOption(a)) {
      return usageError("unknown option " + a);
    } else if (a.empty()) {
      return usageError("an empty deck name");
    } else if (!deck.empty()) {
      return usageError("one deck only: " + deck + " and " + a);
    } else {
      deck = a;
    }
  }
  if (deck.empty()) {
    if (args.empty()) {
      std::cerr << kUsage;
      return 2;
    }
    return usageError("no deck given");
  }
  if (const std::string clash = DeckSaveClash(saveAs); saveAsGiven && !clash.empty())
    return usageError("--save-as " + saveAs + ": " + clash);
  // A folder is no deck: a failure of the call, said on the error stream.
  if (const auto folder = engine::FolderRefusal("deck_resave", deck, "a deck")) {
    std::cerr << *folder << "\n";
    return 1;
  }
  // A deck that is there but cannot be read (a link loop, no permission)
  // is a failure of the call too, named with the system's reason; one that
  // is not there is the reader's refusal below.
  {
    std::error_code ec;
    const fs::file_status st = fs::status(deck, ec);
    const std::string why = engine::ReadFailure(deck);
    if (st.type() != fs::file_type::not_found && !why.empty()) {
      std::cerr << "deck_resave: " << deck << ": " << why << "\n";
      return 1;
    }
  }
  try {
    return Resave(fs::absolute(deck), saveAs.empty() ? fs::path() : fs::absolute(saveAs));
  } catch (const std::exception& e) {
    std::cout << "failed " << e.what() << "\n";
  }
  return 1;
}

int main(int argc, char** argv) { return engine::EndWithStandardOutput("deck_resave", ResaveTool(argc, argv)); }
