// The dam listing scan: one pass over the dam engine's report <base>.OUT that
// picks up what the dam run summary needs (runs/dam_summary.h owns the 49
// items, finishes and writes them).
//
// Values are found by text, never by line number: the record word in the
// first 11 characters of an echoed input record (the engine echoes record
// column c in listing column c + 1), or the exact label or title of a report
// line; then cut from fixed columns. Columns here are 1-based listing
// columns. Numbers the engine printed are converted strictly (blanks around
// them allowed); number fields of echoed input records are read as the
// engine read them when it ran (so "2,606.0" is 2606, and every such field
// reads); rounded items are written in their shortest decimal form after
// rounding half to even (RoundVariant).
//
// Values of the deck's own records that the engine uses (the principal
// spillway crest before the report gives it, the start of routing, the
// conduit, the downstream face, the erosion model) are not taken from the
// echo: the summary takes them from the engine's reading of the deck
// (runs/dam_summary.h), so that it reports what the engine ran with.
//
// The scan never fails: a listing that cannot be opened gives the empty
// result; a listing that ends inside a table, a printed field that is not a
// number or a spillway number other than 1-3 ends the scan with what it
// found so far (`complete` false).
#pragma once

#include <array>
#include <filesystem>
#include <string>

namespace quelda {

inline constexpr int kDamSummaryItems = 49;

struct DamListingScan {
  // items[1] .. items[49]; items[0] is unused. The scan fills items 1-9,
  // 11-18, 24, 25, 27, 28, 33-37 and 44-46 as far as the listing allows
  // (item 2 only from the report's spillways summary); missing items are
  // empty, except
  // item 6 "N/A" (crest profile found without rows) and items 13-16 "N/A"
  // (printed "none").
  std::array<std::string, kDamSummaryItems + 1> items;
  // Lines holding "ERROR" or "Error" / "WARNING" or "Warning" (exact case);
  // lines consumed by a table handler are not counted.
  int errors = 0;
  int warnings = 0;
  // The first "Initial Low Point in Dam Crest Profile:" value printed
  // (trimmed text); empty when none.
  std::string lowPoint;
  // Auxiliary spillway n is in the run (element n - 1).
  std::array<bool, 3> spillwayPresent{false, false, false};
  bool opened = false;
  bool complete = false;
  // Why an incomplete scan stopped: what was being read, the line number
  // and the text that is not a number (or "the listing ends inside ...").
  std::string stoppedAt;
};

DamListingScan ScanDamListing(const std::filesystem::path& listing);

}  // namespace quelda
