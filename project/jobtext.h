// Spillway job texts: building one auxiliary spillway's job text from the
// screens and records, and parsing one back.
//
// A job text is the job of one auxiliary spillway for the spillway erosion
// engine, in its fixed-column records (ten-column fields from column 11),
// followed by the records only this program reads: the link to the dam run
// (QUELDA), the time stamp of the dam run report (MODIFIED) and the sampling
// block (LHS). Lines end with CR LF; no line is empty.
//
// The deck writer builds the text of every analysed spillway, the deck
// reader parses each job text it finds in a deck; the run and sampling
// commands copy the texts into per-sample and alternative jobs.
#pragma once

#include "common/linked_job.h"
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace quelda {

class Project;
struct AuxSpillwayRecord;

// A point of a spillway profile or of a material's layer is saved only whole,
// with its station and its elevation: the spillway engine reads a blank
// field as 0, so a point typed in part would be one at elevation (or
// station) 0. The points kept, closed up in their order; a profile point's
// reach conditions go with it. The deck and the job both save these.
AuxSpillwayRecord ProfileAsSaved(const AuxSpillwayRecord& record);
bool PointSaved(const std::string& station, const std::string& elevation);

// The program date of the job header, one the spillway engine accepts.
inline constexpr const char* kJobProgramDate = "10/06/2022";

// Columns 71-72 of a job's header record (VOSK, or an older job's MARLO or
// PELT2, found by its first five columns), which a run reads for an older
// job's options and no engine reads; nullopt for any other line.
std::optional<std::string> JobHeaderRunFlags(const std::string& line);


struct JobTextBuildOptions {
  // The text is built only to compare it with the saved deck: nothing on
  // disk is touched (the dam report is not replaced by "Error").
  bool forComparison = false;
  // An earlier job of the same save has already replaced the dam report by
  // "Error": it is not written again, so every job's MODIFIED record carries
  // the one time the report has once the save ends.
  bool reportMarked = false;
};

// Builds the job text of spillway `spillwayIndex` (0-2) into
// project.spillwayJobTexts[spillwayIndex]. `deckPath` is the project deck the
// job refers to: the link record names its dam run report, the deck path
// without its extension followed by ".OUT". On a real save (not
// forComparison) that report is replaced by the single line "Error" (the
// dam run must be made again), but only for a deck whose extension is .QLC,
// .P2D or .P2C (a deck Convert All writes), so no other file can be
// overwritten. Returns false, with the
// reason in *message, when the build failed; the element then keeps its
// previous text and no file has been touched.
bool BuildSpillwayJobText(Project& project, int spillwayIndex, const std::string& deckPath,
                          const JobTextBuildOptions& options = {}, std::string* message = nullptr);

// How the message of a build that could not mark the dam run report
// begins ("Error: unable to write <report>: <reason>"): a failure of the
// disk, not of the input.
inline constexpr const char* kReportNotMarked = "Error: unable to write ";

// The dam run report a real save of the deck at `deckPath` marks out of
// date (see above); empty for a deck whose extension marks none.
std::string ReportMarkedBySave(const std::string& deckPath);

// A job text that cannot be read on: a table past the limits of the records
// (a non-blank point or reach past 100, a material number outside 0-102,
// more than 100 materials) or a number too large for its field. What was
// read before stays in the records.
class JobTextParseError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Parses one spillway job text (lines ended by CR LF; LF or CR alone are
// accepted too) into the records and screens of spillway `spillwayIndex`
// (0-2). Notes about the sampling block are shown through
// project.windows.message as the parse goes. Throws JobTextParseError on a
// failure that stops the parse. The headcut model (one choice for the whole
// project) is put back to Brix with empty coefficients only before the job
// of a spillway analysed for Integrity (optVosk): only such a job carries
// the model, so a Stability job read after it leaves the model alone.
// A table line the records cannot keep as stored is read as the spillway
// engine reads it (columns 11-70; a profile point without a station is kept
// for the writer to leave out), and a note naming it and saying what a save
// writes goes to *notes when given. Records are known as the spillway engine
// knows them (by the first five characters of columns 1-10 without blanks),
// the ORLEC rate form from columns 61-70 and the barriers from the first
// ASCOORD record, as the engine reads them; a table line holding a record
// (its ENDTABLE missing or moved), which the engine would read as a row, is
// refused. A profile spillway whose deck gives another bottom width than
// its job's BTMWIDTH is noted.
void ParseSpillwayJobText(Project& project, const std::string& jobText, int spillwayIndex,
                          std::vector<std::string>* notes = nullptr);

// Adds to *notes that a save leaves out the job of spillway `spillwayIndex`
// (project.spillwayJobTexts) when the deck's own records do not analyse
// that spillway for Integrity or Stability. Called once every job of a deck
// is parsed. What a save would write otherwise in a job it writes is found
// by the engines' own reading (NoteEngineReadingDifferences).
void NoteJobASaveLeavesOut(const Project& project, int spillwayIndex, std::vector<std::string>* notes);

// True when either hydrograph distribution, or any of the six distributions
// of any listed material of the spillway, has a kind other than 0.
bool HasAnyDistribution(const Project& project, int spillwayIndex);

// The sampler's variable tag of an uncertain quantity: group 1 (hydrograph)
// property 1 "PK", 2 "DU"; group 3 (material) "IW(", "RD(", "PC(", "DR(",
// "GD(", "KH(" + material + ")" for properties 1-6; any other combination
// "Sample" + group + property + material.
std::string LhsVariableName(int group, int property, int material);

// Gives job texts 0-2 the default header: "VOSK      10/06/2022" and the
// project ID padded or cut to fifty characters.
void InitSpillwayHeaders(Project& project);

// Messages of the sampling block, as the parser shows them.
namespace jobtext_messages {
inline constexpr const char* kDefaultInstances = "Using default value for totalInstances";
inline constexpr const char* kDefaultSeed = "Using default value for Seed";
inline constexpr const char* kInvalidFormat =
    "Invalid File Format with improper Probability Distribution Information";
inline constexpr const char* kDefaultHydrographKind =
    "Using default value for distribution for Hydrograph Data ";
// "Material " + L + kMaterialNotRecognized
inline constexpr const char* kMaterialNotRecognized =
    " given for data generation for Probalbity distribution not recognized";
}  // namespace jobtext_messages

}  // namespace quelda
