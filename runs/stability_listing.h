// The listing of an auxiliary spillway that the dam run analyses itself
// (analysis type Stability, from its surface profile): cut from the dam
// listing so that the spillway has a report like every other spillway job.
// Its summary comes from the one rated-spillway summary routine
// (runs/rated_spillway_summary.h).
//
// The cut, written with CR LF:
//   1. the spillway's stress table: the k-th table titled "Erosionally
//      Effective Stress for Stability Analysis", k counting the Stability
//      spillways 1..n (the dam engine writes a table for each of them, one
//      given by a rating table included), from its title line through the column
//      headings, then its rows as the dam engine writes them: each row, a
//      line "*" when the row is marked, then " max." or five blanks; the
//      table ends at the first other line. After a "*", the empty line and
//      the two footnote lines that follow the table are copied too;
//   2. a line of 93 dashes, the lines of the spillways summary table that
//      begin "Aux Spwy #<n>" (trimmed), another line of 93 dashes.
#pragma once

#include <array>
#include <string>
#include <vector>

namespace quelda {

// The cut, or empty when the dam listing lacks the stress table or the
// spillway's lines of the spillways summary table (or cannot be read).
// `inDamRun`: element m - 1 tells whether spillway m is a Stability spillway.
std::vector<std::string> CutStabilityListing(const std::vector<std::string>& damListing, int spillway,
                                             const std::array<bool, 3>& inDamRun);

}  // namespace quelda
