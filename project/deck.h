// The input deck: writing it from the project, reading it back, and telling
// whether the project still matches the saved deck.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace quelda {

class Project;

inline constexpr const char* kProgramDate = "10/06/2022";

// A deck that could not be read; what() is the reason, a sentence without the
// file's path (the open commands show "File Open Error" with the path and it).
class DeckReadError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct DeckWriteOptions {
  // Built only for the unsaved-change comparison: the spillway job builds
  // touch nothing on disk.
  bool forComparison = false;
};

// Assembles damJobText and rebuilds the job text of every spillway within
// auxSpillwayCount analysed for Integrity or Stability. Returns false (with
// the reason in *message) when any part failed, the hydrograph block and the
// job texts included; the caller then writes nothing.
bool WriteInputRecords(Project& project, const std::string& targetPath,
                       const std::string& deckPath, const DeckWriteOptions& options = {},
                       std::string* message = nullptr);

// Writes damJobText and the analysed spillways' job texts (those within
// auxSpillwayCount only) to `filePath`, and each job alone to
// <filePath without extension>.AS<n>. Every file is written to a temporary
// file and renamed over the target only when complete; job files of
// spillways not written are removed. The deck and its jobs are replaced
// together: all are checked (DeckSaveUnwritable) and written to temporary
// files before any is renamed over its old file, so a failure leaves the old
// deck and its old jobs as they were. Returns false with *message "Unable to
// generate spillway analysis input file: <file>: <reason>" on a failure, and with
// the reason of DeckSaveClash, writing nothing, for a path the save would
// overwrite with its own job.
bool WriteInputFile(Project& project, const std::string& filePath, std::string* message = nullptr);

// Why a deck cannot be saved at `deckPath`, or empty when it can: a deck
// whose name ends ".AS1" to ".AS3" (any letter case) is itself one of the
// job file names its save writes or removes (<deckPath without extension>
// .AS<n>), so the save would replace or delete the deck it just wrote. The
// case does not matter: the program finds its files whatever their case,
// and on a file system that ignores case the two names are one file. Such a
// deck still opens; only the save to that name is refused. Given the
// project, the reason names a spillway job only when the deck has it (one
// it does not analyse is a file the save removes).
std::string DeckSaveClash(const std::string& deckPath, const Project* project = nullptr);

// Why the link records of a deck at `deckPath` cannot name its dam run
// report (<deckPath without extension>.OUT), empty when they can: a record
// is one line, and a line break in the project folder or the deck name
// would split it (the message names the folder or the name, the break
// shown as \x0A or \x0D).
std::string LinkRecordRefusal(const std::string& deckPath);

// Why a save of the project as `deckPath` cannot write all its files,
// checked before any is changed: the deck, the job files it writes or
// removes, the dam run report it marks, each of which must be replaceable
// ("Unable to generate spillway analysis input file: <file>: <reason>"),
// and a path its link records cannot hold (LinkRecordRefusal). Empty when
// nothing stands in the way.
std::string DeckSaveUnwritable(const Project& project, const std::string& deckPath);

// The dam run report a save marks, kept while the save is made: a save
// that fails after the mark (the deck or a job could not be written) puts
// the report back as it was, bytes, permissions and time, or removes the
// mark where there was no report. It is kept as a second name of the old
// report beside it, which takes no room on the disk; where the file system
// gives none, the report is not kept.
class KeptReport {
 public:
  explicit KeptReport(const std::string& deckPath);
  ~KeptReport();
  KeptReport(const KeptReport&) = delete;
  KeptReport& operator=(const KeptReport&) = delete;
  // The save went through: the mark stays, the old report goes.
  void Saved();

 private:
  std::string report_, kept_;
  bool existed_ = false, saved_ = false;
};

// A save as the file commands make it: WriteInputRecords then WriteInputFile
// for `path` (the jobs refer to `path`). On success dataChanged is cleared;
// on failure nothing was written, dataChanged stays as it was and *message
// says why (the caller shows it). A path DeckSaveClash refuses is refused
// before anything is built (the build marks the dam report).
bool SaveDeck(Project& project, const std::string& path, std::string* message = nullptr);

// What the reader took otherwise than it stood in the deck, one note a
// record: the record named, what was read (as the engines read it) and what
// the next save writes in its place. Empty for a deck a save keeps.
using DeckNotes = std::vector<std::string>;

// Reads a deck into the project (line ends CR LF, LF or CR). On failure
// throws DeckReadError and leaves the project exactly as it was; a missing
// file, a folder, an empty file (blanks and line ends only) and a file
// holding binary data fail before anything is parsed. Otherwise the read
// refuses only what the engines cannot run either (a table row holding a
// record word; crest, structure and tailwater rows without their key
// fields; a headcut model other than 1 or 2; tables past their limits). A
// record a save cannot keep as stored is read as the engines read it (text
// that no program reads is passed over, a value is taken from its field's
// columns, a profile point without a station is left to the writer, which
// leaves it out, the OPTION analysis is taken from column 41) and noted in
// the result; the open commands show the notes once (DataCheckText).
DeckNotes ReadInputFile(Project& project, const std::string& path);
// The message an open command shows for a deck that could not be read:
// "File Open Error", a blank line, the deck's path and the reason.
std::string FileOpenErrorText(const std::string& path, const std::string& reason);
// The message (titled kDeckNotesTitle) an open command shows for a deck it
// read with notes: the deck's path, then what a save will rewrite, a note a
// line.
inline constexpr const char* kDeckNotesTitle = "Data Check";
std::string DataCheckText(const std::string& path, const DeckNotes& notes);
// Splits deck text into damJobText and spillwayJobTexts 0-2 (no parsing).
void SplitDeckText(Project& project, const std::string& deckText);
// Parses damJobText into the store and records, then each spillway job;
// the notes of the read are added to *notes when given.
void ParseInputRecords(Project& project, DeckNotes* notes = nullptr);

// True when a cell of the principal-spillway discharge column (column 2,
// rows 1-50) of the structure table is not blank.
bool StructureTableHasData(const Project& project);
// auxSpillwayCount, checked to be 0-3 (IndexError otherwise).
int CheckedSpillwayCount(const Project& project);
// Whether the job of spillway index i (0-2) is part of the deck and written
// as a job file: within the number of spillways and analysed for Integrity
// or Stability. The builder and the file writer use this one predicate.
bool SpillwayJobWritten(const Project& project, int spillwayIndex);
// The comment records' texts (columns 11 on) of a comment box's text.
std::vector<std::string> CommentRecords(std::string_view comments);
// <deck without extension>.AS<n>
std::string JobFilePath(const std::string& deckPath, int n);

// -1/0 answers as bools: true when the files hold the same lines apart from
// lines beginning "MODIFIED", and end together. A spillway job's link record
// (QUELDA, a spillway number in columns 11-20) counts as the same when its
// path names the same listing for the run, whatever the path's form.
bool SameInputText(const std::string& pathA, const std::string& pathB);
// True when a deck written from the project now equals currentInputFile.
// Writes only inside a fresh temporary folder, removed afterwards; touches no
// dam report.
bool MatchesSavedDeck(Project& project);

}  // namespace quelda
