// A spillway job's link to its dam run, and the hydrograph block a run
// replaces in a linked job: the program writes a placeholder there, and the
// run puts the dam run's routed outflow through the spillway in its place.
// The run's job preparation, the open's comparison and the job checker all
// read the link here, so that the checker passes over exactly the block the
// run replaces.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quelda {

// The spillway numbers whose routed outflow a dam run reports ("Hydrograph
// Routing": auxiliary spillways 1-3 in columns 31-60).
inline constexpr int kLinkedSpillways = 3;

// Whether a job line is a link record: its word, found by the spillway
// engine's word rule (blanks squeezed out of columns 1-10, as the engine
// itself finds the link record of a saved job), is QUELDA. The one test of
// a link record, for --relink, the run, the open and the job checker.
bool IsLinkRecord(std::string_view line);
// Whether a job line is the time stamp of the dam report (MODIFIED, by the
// same word rule).
bool IsModifiedRecord(std::string_view line);
// A link record pointed at `report`: columns 1-20 as written (blank-padded
// when the line is shorter), then the report.
std::string RelinkedRecord(std::string_view line, const std::string& report);

// A job's link to the dam run, as a run reads it: the last link record
// (IsLinkRecord, at any length: columns past the line's end read as
// blanks) gives the spillway number (columns 11-20, rounded to a whole
// number) whose routed outflow the job takes, and the dam report (columns
// 21 on, trimmed). The one reading of the link, for the run and for the
// open's comparison.
struct JobLink {
  bool present = false;   // the job has a link record
  std::string field;      // columns 11-20 trimmed, as written
  bool number = false;    // the field is a number
  // The spillway linked to: 1-3; 0 for a number at or below 0.5 (no link:
  // the job keeps its own hydrograph); -1 for a number above 3, or a field
  // that is no number: a link no run can follow.
  int spillway = 0;
  std::string report;     // the dam report named
};
JobLink ReadJobLink(const std::vector<std::string>& job);
// "the link record names spillway 1000000000; a dam run reports the routed
// outflow of auxiliary spillways 1 to 3 only"
std::string UnfollowableLinkText(const JobLink& link);

struct LinkedHydrograph {
  JobLink link;
  // The job has a link record and a HYD record: a run refreshes its inflow
  // from the dam run the link names. A MODIFIED record is no condition: a
  // save always writes one beside the link (it marks the report first), so
  // a job without it runs as its save runs, on the dam run's outflow.
  bool refreshed = false;
  // The last HYD record, whose block (through the next ENDTABLE) the run
  // replaces: set when the job is refreshed and its link names a spillway
  // of the routing table (1 to 3).
  std::optional<std::size_t> hyd;
};
LinkedHydrograph FindLinkedHydrograph(const std::vector<std::string>& job);

// The job's lines as the spillway engine is given them: the block of the
// last HYD record (through the next ENDTABLE, found by the engine's word
// rule) replaced by the non-empty lines of `routed` when `found.hyd` is set,
// and every link and MODIFIED record left out. The run's preparation and
// the open's model of it both go through here.
std::vector<std::string> JobWithRoutedInflow(const std::vector<std::string>& job, const LinkedHydrograph& found,
                                             const std::vector<std::string>& routed);

}  // namespace quelda
