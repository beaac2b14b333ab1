// The steps by which a run turns a saved deck into the spillway engine's
// input, for runs made outside the interactive program (the cross-program
// tests and the headless example run): the one per-sample job of a job
// without sampling, the dam run's routed outflow through a spillway as a
// hydrograph block, and the removal of the records that only the
// interactive program reads.
//
// Lines are handled without their line ends; files are written with CR LF.
#pragma once

#include <array>
#include <filesystem>
#include <string>
#include <vector>

#include "runs/job_split.h"

namespace quelda::integration {

std::vector<std::string> ReadLines(const std::filesystem::path& path);
// Writes every line followed by CR LF; false when the file cannot be written.
bool WriteLines(const std::filesystem::path& path, const std::vector<std::string>& lines);

// Columns first..last (1-based) of a line, blank-padded when the line is
// shorter; and the record word (columns 1-10 trimmed).
std::string Columns(const std::string& line, std::size_t first, std::size_t last);
std::string RecordWord(const std::string& line);

// The split of a deck into its spillway job files is the run's own
// (runs/job_split.h).
using quelda::SpillwayJobPath;
using quelda::SpillwaySplit;
using quelda::SplitSpillwayJobs;

// The per-sample job of a job without a sampling block: the job with its
// hydrograph block as it stands, the sampling block and what follows it
// replaced by ENDJOB and ENDRUN. Empty when the job has no HYD (or link)
// record or its hydrograph block no ENDTABLE line.
std::vector<std::string> PerSampleJob(const std::vector<std::string>& job);

// The outflow through auxiliary spillway n (1-3) in the routing table of a
// dam run report, as a complete hydrograph block of the spillway job layout
// ("HYD 9 ... C Aux Hyd", step and start, five flows a line, ENDTABLE).
// Empty when the report has no routing table or cannot be read.
std::vector<std::string> ExtractRoutedHydrograph(const std::filesystem::path& listing, int n);

// Prepares a job for the spillway engine as a run does: when the job holds a
// MODIFIED date, a HYD block and a link record naming spillway n > 0, its
// hydrograph block is replaced by the routed outflow read from the report
// the link record names (looked for in `projectFolder`); then the link and
// MODIFIED records are removed.
std::vector<std::string> PrepareForEngine(const std::vector<std::string>& job,
                                          const std::filesystem::path& projectFolder);

// The alternatives of a prepared job that lists several bottom widths or
// crest elevations: one job per combination, crest elevation by crest
// elevation, named by the letters a, b, c, ... (at most 25), each with the
// last BTMWIDTH and ASCREST records rewritten to hold its one value. Empty
// when the job lists at most one of each (it runs as it is).
struct Alternative {
  char letter;
  std::vector<std::string> job;
};
std::vector<Alternative> AlternativeJobs(const std::vector<std::string>& job);

// A line of an engine's or checker's output that reports an error.
// Dam report: a line whose text, leading blanks aside, starts with five
// asterisks followed by anything but a sixth (the summary section rules are
// rows of ten asterisks), the stop line "Fatal Error ..." of a run without
// outflow, and the reason of a deck the engine could not read. Spillway report: " ***** Error(" lines and the
// engine's unnumbered error lines.
bool IsDamErrorLine(const std::string& line);
bool IsSpillwayErrorLine(const std::string& line);

// The error and warning counts of a findings file's header: columns 1-5 and
// 6-10 of its first line; {-1, -1} when the file is missing or malformed.
std::array<int, 2> FindingCounts(const std::filesystem::path& findings);

}  // namespace quelda::integration
