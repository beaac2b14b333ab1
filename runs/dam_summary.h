// The dam run summary: after every dam engine run the 49 summary items are
// taken from the listing (runs/listing_scan.h) and the internal-erosion
// section file, finished, and written as the summary file <name>.DIS.
//
// Summary file: exactly 49 lines ended by CR LF, line k holding item k's
// first 10 characters, or "N/A" when the item is blank. Items travel as
// texts, as the listing prints them or rounded (half to even) in their
// shortest decimal form.
#pragma once

#include <array>
#include <filesystem>
#include <string>

#include "runs/listing_scan.h"

namespace quelda {

// The items of one dam run, items[1] .. items[49] (items[0] unused). In
// memory "N/A" stands only in items 6, 13-16 and 47; other missing items
// are empty.
struct DamSummary {
  std::array<std::string, kDamSummaryItems + 1> items;
  // The summary file was written; else why not ("No space left on device").
  bool written = false;
  std::string notWritten;
  // Empty when the scan read the whole listing; else why it stopped
  // (DamListingScan::stoppedAt).
  std::string scanStoppedAt;
};

// The summary holds the run's peak values: the inflow peak (item 9), the
// highest pool (11) and the peak outflow (12). A run without them is not
// entered in the run index.
bool HasPeakValues(const DamSummary& summary);

// Builds the summary of the run whose deck or listing is `path`: the path's
// last three characters are replaced by "OUT" (the listing), "DIS" (the
// summary file written) and "sof.tmp" (an optional file overriding item 47).
// An empty path reads and writes nothing. A listing that cannot be opened
// still gives a summary file (lines 1-46 "N/A", 47 the breach time, 48 and
// 49 "0"). `written` is false when the summary file could not be written.
//
// The items that give the deck's own values the engine runs with (2 until
// the report gives it, 10, 19-23, 29-32, 38-43) come from the dam engine's
// reading of `deck` (the deck the engine ran): only values the run uses, as
// the engine reads them (written as the deck gives them where its field
// holds that very number). A deck that cannot be read leaves them missing.
// The one-argument form is the run's: `path` is the deck.
DamSummary BuildDamSummary(const std::string& path);
DamSummary BuildDamSummary(const std::string& path, const std::string& deck);

// The time at which the internal-erosion section file <path without
// extension>.BRI shows points 6 and 8 with equal x (the first such row
// after its five header lines, the row longer than 80 characters): its
// columns 1-10 trimmed. "N/A" when there is none or the file cannot be read;
// empty for a blank path.
std::string ReadBreachTime(const std::string& path);

// The items that are texts, never numbers: the project title (1), the
// hydrograph title (8), the start of routing with its unit (10) and the
// erosion model's name (38).
bool IsTextSummaryItem(int k);

// The lines of the summary file for these items (without line ends): each
// item's first 10 characters; "N/A" for a blank item and, among the numeric
// items, for a number that cutting would change into another (a whole part
// wider than 10 characters, or not finite). A text item that reads as a
// number is cut like any text.
std::array<std::string, kDamSummaryItems> SummaryFileLines(const DamSummary& summary);

}  // namespace quelda
