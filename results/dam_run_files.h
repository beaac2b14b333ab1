// Readers of a dam run's files for the result graphs, widget-free: the run
// base, the run report (its input echo, routing, rating, stress, volume and
// drawdown sections), the headcut table (.HCT), the breach table (.BRE), the
// internal-erosion table (.BRI) and the dam outline rebuilt from the echo.
//
// Contract shared by every reader:
// - The run's files are the deck path up to and including its last "." (in
//   the file name part) followed by "OUT", "HCT", "BRE" or "BRI"; an
//   existing file of that name in any case of letters is found.
// - Files are read as lines split at CR LF, LF or a lone CR; a table row on
//   the file's last line is a row like any other.
// - A value is the leading number of its columns (blanks skipped, 0 when the
//   field starts with no number); only the drawdown fields and the spillway
//   crest line are strict numbers.
// - The input echo repeats each deck record behind one blank: deck field n
//   (deck columns 10n - 9 to 10n) is read at report columns 10n - 8 to
//   10n + 1, so right-aligned and ten-character values are read whole.
// - Tables hold at most kDamMaxRows rows; later rows are not read.
// - Values are kept in single precision, as the graphs store them.
// - What the deck gives (crest profile, stage and tailwater tables, the dam's
//   outline, the OPTION words) is the dam engine's reading of the deck that
//   ran (results/run_deck.h, DamReport::RanDeck); the echo is read only
//   when no deck beside the report holds it, its last table of a word
//   being the one the engine keeps.
#pragma once

#include <QString>
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "results/run_deck.h"

namespace quelda {

inline constexpr int kDamMaxRows = 30000;

// The deck path up to and including the last "." of its file name; empty
// when the file name has no dot.
QString DamRunBase(const QString& deckPath);
// The run file with extension `ext` (e.g. "OUT"): an existing file of that
// name in any letter case, else base + ext. Empty when the base is empty.
QString DamRunFile(const QString& deckPath, const QString& ext);

// Lines of a text file; nullopt when it cannot be read.
std::optional<std::vector<std::string>> ReadFileLines(const QString& path);

// Value of columns first..last (1-based); 0 when absent or not a number.
float FieldValue(std::string_view line, int first, int last);
// Columns first..last are missing or blank.
bool FieldBlank(std::string_view line, int first, int last);
// Deck field n (1-based, ten columns) of an echoed record.
float EchoField(std::string_view line, int n);
// Leading and trailing blanks removed.
std::string Trimmed(std::string_view text);
// The first `width` characters, trimmed.
std::string TrimmedHead(std::string_view line, size_t width);

// Times matched within 0.001 in single precision.
bool SameTime(float a, float b);

class DamReport {
 public:
  explicit DamReport(std::vector<std::string> lines) : lines_(std::move(lines)) {}
  // The run report of the deck (base + "OUT"); nullopt when it cannot be read.
  static std::optional<DamReport> Open(const QString& deckPath);
  const std::vector<std::string>& Lines() const { return lines_; }

  // The dam engine's values of the deck that ran (results/run_deck.h), read
  // on the first call; null for a report made of lines alone, or when no
  // deck beside the report holds its echo (the echo is then the only
  // record of the deck that ran), or the engine's reading stopped before
  // its reading pass.
  const RunDeckValues* RanDeck() const;

  // The first line at or after `from` whose first `width` characters,
  // trimmed, equal `title` (`prefix`: begin with it). A match on the last
  // line counts as no match (nothing follows it).
  std::optional<size_t> Find(std::string_view title, size_t width, bool prefix = false,
                             size_t from = 0) const;
  // Echoed record lines with that record word (first 11 characters trimmed).
  std::optional<size_t> FindRecord(std::string_view word, size_t from = 0) const;
  std::optional<size_t> FindLastRecord(std::string_view word) const;
  // The data lines of the last echoed table of that word (the one the
  // engine keeps) after its record line, up to the line whose record word
  // is "ENDTABLE" or the end. nullopt without the record.
  std::optional<std::vector<std::string>> EchoTable(std::string_view word) const;
  // Rows from line `first` up to a blank line or the end, at most kDamMaxRows.
  std::vector<std::string> RowsFrom(size_t first) const;

  // The hydrograph routing rows: after "Hydrograph Routing" and its four
  // heading lines, a units line "(hr..." passed over. nullopt without the
  // section.
  std::optional<std::vector<std::string>> RoutingRows() const;

  // The downstream face ("EARTH", "RIPRAP", "BARESOIL"; "" for none) and
  // the analysis ("BREACH", "NOBREACH", "INTERNAL", "DRAWDOWN") the dam
  // engine read in the deck that ran (RanDeck); without that deck, from the
  // OPTION record the report echoes (its last echoed one): the first of EARTH, RIPRA, BARES in deck columns 21-30, and the
  // letter of deck column 41 in any case (N, I, D; anything else a breach).
  // Both "" without the OPTION echo.
  std::string FaceWord() const;
  std::string AnalysisWord() const;

 private:
  std::vector<std::string> lines_;
  QString runPath_;
  struct RanDeckCache {
    bool done = false;
    std::optional<RunDeckValues> values;
  };
  std::shared_ptr<RanDeckCache> ranDeck_ = std::make_shared<RanDeckCache>();
};

// The rating table ("Spillway and Overtop Discharge Rating"). The long form
// has one heading line: elevation, principal spillway, three auxiliary
// spillways, overtopping, total, tailwater. The short form (principal
// spillway only) has two heading lines and the fields principal (11-20),
// overtop (21-30), total (31-40), tailwater (41-50).
struct RatingRow {
  float elevation = 0;
  std::optional<float> principal;                  // nullopt: blank field
  std::array<std::optional<float>, 3> auxiliary;   // blank: nullopt
  float overtop = 0, total = 0;
};
struct RatingTable {
  bool shortForm = false;
  std::vector<RatingRow> rows;
};
std::optional<RatingTable> ReadRatingTable(const DamReport& report);

// The stress tables of the downstream face.
struct StressRow {
  float time = 0;
  float percent = 0;            // vegetated: total stress; riprap: % of allowable
  float effectivePercent = 0;   // vegetated only
  std::optional<float> unitDischarge;  // blank in the vegetated rows after the flow
};
enum class StressKind { None, Vegetated, Riprap };
struct StressTable {
  StressKind kind = StressKind::None;
  std::vector<StressRow> rows;
};
// `kind` None: the vegetated table, else the riprap one; Vegetated or Riprap:
// only that table.
StressTable ReadStressTable(const DamReport& report, StressKind kind = StressKind::None);

// (volume, elevation) pairs of "Listing of Tabular Data-Generated Volume"
// (both fields present) or "...-Expanded Volume" (pairs the line reaches);
// nullopt without the section.
struct XY {
  float x = 0, y = 0;
};
std::optional<std::vector<XY>> ReadVolumeListing(const DamReport& report, bool expanded);

// The three drawdown points of the drawdown summary table: Maximum Storage,
// Drawdown Time, End of Drawdown (time, elevation); a point whose row is not
// where the table puts it, or whose field is no number, is unset. A report
// carrying the drawdown message lines ("Drawdown computations began ...")
// instead gives them from those lines (times after the start time).
std::array<std::optional<XY>, 3> ReadDrawdownPoints(const DamReport& report);

// The lowest crest elevation of the deck's first CRESTPRFL table: the least
// positive elevation (deck columns 21-30); nullopt without the table, 0
// when it holds no positive value. Only for a deck with no run: a run's
// crest is the engine's (RanDeck).
std::optional<float> DeckLowestCrest(const QString& deckPath);

// Rows of a table of fixed-width fields after `header` heading lines, up to
// a blank line or the end, at most kDamMaxRows: each row's fields.
std::optional<std::vector<std::string>> ReadSideTable(const QString& path, int header);

// The internal-erosion table (.BRI): five heading lines, then rows of the
// time, 15 section points (x, y), the breach's low and high edges and the
// flow code.
struct BriRow {
  float time = 0;
  std::array<float, 15> x{}, y{};
  float lowEdge = 0, highEdge = 0;
  std::uint8_t flowCode = 0;
};
struct BriTable {
  std::vector<BriRow> rows;
  float leastLowEdge = 0, greatestHighEdge = 0;
};
// Reading ends (rows so far kept) at a flow code outside 0-255; blank lines
// are passed over. `firstRowOnly` stops after the first row.
BriTable readBRIData(const QString& deckPath, bool firstRowOnly);

// The dam outline the engine read in the deck that ran: its TEMPLATE table
// under a DETAILED option, else the trapezoid from the base (STROUTE), crest
// width (DAMCREST), slopes (UPSTREAM, the DWNSTREAM slope) and the crest
// elevation: the least positive crest profile elevation (`readDamData`) or
// the greatest (internal). Without that deck, the same from the input echo
// (the last TEMPLATE table when there is one). Without positive slopes the
// outline has no point.
struct DamOutline {
  bool fromTemplate = false;
  std::vector<XY> points;
  float base = 0;  // dam base elevation (computed outline)
};
std::optional<DamOutline> ReadDamOutline(const DamReport& report, bool highestCrest);
inline std::optional<DamOutline> readDamData(const DamReport& r) { return ReadDamOutline(r, false); }
inline std::optional<DamOutline> readInternalDamData(const DamReport& r) {
  return ReadDamOutline(r, true);
}

// The spillway crest elevation: line 4 of the spillway run's summary file
// (the job's base + "DIS"), a strict number; nullopt otherwise.
std::optional<float> SpillwayCrestLine(const QString& jobPath);

}  // namespace quelda
