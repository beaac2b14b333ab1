// The two cuts the viewer makes from an engine report: the summary of a dam
// run report (banner, program date, input deck name and its first titled
// sections) and the section of one auxiliary spillway (its label block and
// its effective-stress table).
//
// Both take the report as read, a byte a character, and copy its lines
// exactly as they stand (each with its own line end); the lines they add
// themselves end in CR LF. Comparisons are exact and case-sensitive; "trimmed"
// removes blanks only, never line ends.
#pragma once

#include <string>

namespace quelda {

// Empty when the text holds no line starting with the banner
// "Tarvelon Basin Study". `reportPath` names the deck in the
// "Input Filename: " line (its extension replaced by ".QLC").
std::string ExtractReportSummary(const std::string& report, const std::string& reportPath);

// The label block of auxiliary spillway `spillway` (lines "Aux Spwy #<n>..."
// between lines of hyphens), two CR LF, then its effective-stress tables.
// Never shorter than 4 characters (nothing found gives CR LF twice).
std::string ExtractSpillwaySection(const std::string& report, int spillway);

// The viewer shows the whole listing instead of a cut shorter than this.
inline constexpr std::size_t kShortestSpillwayCut = 100;

}  // namespace quelda
