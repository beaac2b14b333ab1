// The two edits an older job family's header asks for on an alternative's
// outputs after its engine run (the interactive program's own jobs never
// ask for them). Paths come from the alternative's job path P: the listing
// is P less its last three characters + "OUT", the summary + "DIS".
//
// TrimSpillwayListing removes the structure-related sections from a listing
// of the older spillway program (markers in capitals, matched exactly:
// "80-80 LIST OF INPUT", "ENDJOB", "BASIC DATA", "SUMMARY OF AUXIL",
// "SPILLWAY --", "1MARLO....JOB"); a listing without them, or one that
// reports an error ("***** ERROR"), or whose input echo has no
// "STRUCTURE FALSE     ZERO" line, stays as it was. The summary then has
// its 2nd and 4th-30th lines written " N/A", and its 46th line lowered by
// the number of warnings removed (not below 0).
// BlankDisFields writes the summary's 15th and 16th lines as " N/A".
// Both replace a file whole, and only when at least one line was read; a
// file that cannot be read (or a value that is no number) ends them
// silently. A file that cannot be written is returned as "cannot write
// <file>: <reason>" (empty when all went), the file then as it was.
#pragma once

#include <string>

namespace quelda {

std::string TrimSpillwayListing(const std::string& jobPath);
std::string BlankDisFields(const std::string& jobPath);

}  // namespace quelda
