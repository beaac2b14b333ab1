// The spillway job split: at the start of every run the deck's spillway jobs
// (each after an ENDRUN record, each closed by its own ENDRUN) are written
// into job files of their own beside the deck, and the dam part tells which
// spillways the dam run itself analyses.
//
// Job file of spillway n: the deck path less its last three characters,
// then "AS" and n (P/X.QLC -> P/X.AS1 .. P/X.AS3). The deck is read with CR
// LF, LF or CR line ends; job files are written with CR LF.
#pragma once

#include <array>
#include <filesystem>
#include <string>

namespace quelda {

// What the split found, element n - 1 for auxiliary spillway n.
struct SpillwaySplit {
  // A job file was written for the spillway.
  std::array<bool, 3> jobWritten{false, false, false};
  // Analysis type Stability (code "2"): the dam run analyses the spillway,
  // the spillway engine is not started for it.
  std::array<bool, 3> inDamRun{false, false, false};
  // ... and that Stability spillway is given by a rating table (ASRATING).
  std::array<bool, 3> ratingGiven{false, false, false};
  // The user label: columns 12-20 of its ASSURFACE or ASRATING record,
  // untrimmed; empty without one.
  std::array<std::string, 3> labels;
  // False when the split stopped early (the deck could not be read, a job
  // file could not be written, lines after the third job); the jobs
  // completed before lines after the third job are written, and nothing
  // is written or removed otherwise; `why` then names the file and the reason
  // ("cannot write /p/X.AS1: No space left on device").
  bool complete = true;
  std::string why;
};

// <deck path less its last three characters>AS<n>
std::filesystem::path SpillwayJobPath(const std::filesystem::path& deck, int n);

// Writes one job file per spillway job, then removes the job files of the
// spillways without one. The jobs are written together through the one
// writer, only once the whole deck is read: a job file that cannot be
// written (a full disk) leaves every job file as it was.
// A job begins at its header, the first line after an ENDRUN that holds a
// record (engine::HoldsNoRecord: an empty line, blanks or the end-of-file
// mark an editor leaves are no job), and ends at its own ENDRUN. A job goes
// to the file of the spillway number in column 21 of its header
// record when that column holds 1-3, else to the file of its place in the
// deck (first job 1, ...). An empty path does nothing.
SpillwaySplit SplitSpillwayJobs(const std::filesystem::path& deck);

// Rewrites the link records of the deck's spillway jobs (QUELDA records
// after the deck's first ENDRUN, and those of its job files <name>.AS1 to
// .AS3) to name `report` (columns 1-20 kept, the report from column 21), as
// a save of the deck at its place would write them; for a copied project or
// an example shipped with a link that names no machine's folder. Every other
// byte of the files, line ends included, stays as it was. False when a file
// could not be rewritten (each is replaced only when complete); `why` then
// receives the first such file and the reason ("cannot write /p/X.QLC:
// Permission denied").
bool SetJobLinks(const std::filesystem::path& deck, const std::string& report, std::string* why = nullptr);

}  // namespace quelda
