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
#include <vector>

namespace quelda {

// The spillway numbers whose routed outflow a dam run reports ("Hydrograph
// Routing": auxiliary spillways 1-3 in columns 31-60).
inline constexpr int kLinkedSpillways = 3;

// A job's link to the dam run, as a run reads it: the last link record
// (QUELDA, found by the spillway engine's word rule, on a line longer than
// 20 characters) gives the spillway number (columns 11-20, rounded to a
// whole number) whose routed outflow the job takes, and the dam report
// (columns 21 on, trimmed). The one reading of the link, for the run and for
// the open's comparison.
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
  // The job's last MODIFIED record holds a date and it has a HYD record: a
  // run refreshes its inflow from the dam run the link names.
  bool refreshed = false;
  // The last HYD record, whose block (through the next ENDTABLE) the run
  // replaces: set when the job is refreshed and its link names a spillway
  // of the routing table (1 to 3).
  std::optional<std::size_t> hyd;
};
LinkedHydrograph FindLinkedHydrograph(const std::vector<std::string>& job);

}  // namespace quelda
