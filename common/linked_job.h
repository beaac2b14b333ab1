// The hydrograph block a run replaces in a spillway job linked to its dam
// run: the program writes a placeholder there, and the run puts the dam
// run's routed outflow through the spillway in its place. The run's job
// preparation and the job checker both find it here, so that the checker
// passes over exactly the block the run replaces.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace quelda {

struct LinkedHydrograph {
  // The last HYD record, whose block (through the next ENDTABLE) the run
  // replaces: set when the job's last MODIFIED record holds a date, it has
  // a HYD record and its last link record (QUELDA, line longer than 20
  // characters) names a spillway above 0.
  std::optional<std::size_t> hyd;
  int spillway = 0;       // the spillway number of the last link record
  std::string listing;    // the dam report it names (columns 21 on, trimmed)
  // The spillway-number field (columns 11-20, trimmed) of the first link
  // record where it is not a number: the job cannot be prepared.
  std::optional<std::string> badNumber;
};
LinkedHydrograph FindLinkedHydrograph(const std::vector<std::string>& job);

}  // namespace quelda
