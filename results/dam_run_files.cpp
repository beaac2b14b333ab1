/*
 * Turns the text files a dam run leaves beside its deck into typed rows, points and outlines by
 * finding title lines and cutting fixed columns. Reading starts from a deck path, whose base names
 * the run's files; the report is loaded whole once, and the table readers then search its lines by
 * title and step a fixed number of lines down to the first row. A report also carries a lazily
 * read copy of the run's deck, which is preferred to the deck echo in the report when it could be
 * read. Absent files or titles mostly come back as no value, while the stress, drawdown and BRI
 * readers return empty results instead.
 */
#include "results/dam_run_files.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "common/text.h"
#include "engines/common/record_word.h"
#include "engines/dam/reader.h"
#include "project/fields.h"

namespace quelda {

namespace {

// A text shorter than the head compares unequal, since substr clamps the length, so empty and
// short lines need no test by the caller.
bool StartsWith(std::string_view text, std::string_view head) {
  return text.substr(0, head.size()) == head;
}

// Record word of an echoed line: its first 11 characters, trimmed.
std::string RecordWord(std::string_view line) { return TrimmedHead(line, 11); }

// The OPTION record the dam engine ran with, from its echo: the last echoed
// record (up to the echoed ENDRUN) whose word the engine reads as OPTION.
std::optional<std::string> EchoedOption(const std::vector<std::string>& lines) {
  std::optional<std::string> option;
  for (const std::string& line : lines) {
    // An echoed record stands one column to the right of its deck position, behind a blank.
    // Dropping that blank restores deck columns, which AnalysisWord relies on when it reads column
    // 41.
    if (line.size() < 2 || line[0] != ' ') continue;
    const std::string word = engine::DamRecordWord(std::string_view(line).substr(1));
    if (word == "ENDRUN") break;
    if (word == "OPTION") option = line.substr(1);
  }
  return option;
}

// Unlike FieldValue, which gives 0 for missing columns, this returns no value when the columns are
// missing or do not parse, so a drawdown point is never drawn at a made-up zero.
std::optional<float> StrictField(std::string_view line, int first, int last) {
  auto f = Columns(line, first, last);
  if (!f) return std::nullopt;
  auto v = ParseDouble(TrimBlanks(*f));
  if (!v) return std::nullopt;
  return static_cast<float>(*v);
}

}  // namespace

QString DamRunBase(const QString& deckPath) {
  const QString p = deckPath.trimmed();
  const int slash = std::max(p.lastIndexOf(QLatin1Char('/')), p.lastIndexOf(QLatin1Char('\\')));
  const int dot = p.lastIndexOf(QLatin1Char('.'));
  // A dot in a folder name is not an extension: "runs.v2/dam" has its dot at 4 and its slash at 7,
  // so it has no base. An empty result means no run files can be named.
  if (dot < 0 || dot < slash) return {};
  // The dot is kept, so callers append the bare extension: "a/dam.dat" gives "a/dam.", and then
  // "a/dam.OUT".
  return p.left(dot + 1);
}

QString DamRunFile(const QString& deckPath, const QString& ext) {
  const QString base = DamRunBase(deckPath);
  if (base.isEmpty()) return {};
  return QString::fromStdString(OpenablePath((base + ext.toUpper()).toStdString()));
}

// No value means the path was empty or the file did not open, which callers keep apart from a file
// that was read but lacks the table they want.
std::optional<std::vector<std::string>> ReadFileLines(const QString& path) {
  if (path.isEmpty()) return std::nullopt;
  std::ifstream in(OpenablePath(path.toStdString()), std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream text;
  text << in.rdbuf();
  return SplitLines(text.str());
}

float FieldValue(std::string_view line, int first, int last) {
  auto f = Columns(line, first, last);
  return f ? static_cast<float>(LeadingNumber(*f)) : 0.0f;
}

// Columns past the end of the line count as blank. Callers use this to tell an unprinted field
// from a printed zero, which FieldValue alone cannot do.
bool FieldBlank(std::string_view line, int first, int last) {
  auto f = TrimmedColumns(line, first, last);
  return !f || f->empty();
}

// Deck field n fills columns 10n-9 to 10n, and the echo's leading blank moves it right by one.
// Field 2 is therefore read from columns 12 to 21 and field 3 from 22 to 31.
float EchoField(std::string_view line, int n) { return FieldValue(line, 10 * n - 8, 10 * n + 1); }

std::string Trimmed(std::string_view text) { return TrimBlanks(text); }

std::string TrimmedHead(std::string_view line, size_t width) {
  return TrimBlanks(line.substr(0, std::min(width, line.size())));
}

bool SameTime(float a, float b) { return std::fabs(a - b) < 0.001f; }

std::optional<DamReport> DamReport::Open(const QString& deckPath) {
  auto lines = ReadFileLines(DamRunFile(deckPath, QStringLiteral("OUT")));
  if (!lines) return std::nullopt;
  DamReport report(std::move(*lines));
  // RanDeck finds the deck through this path; a report left without it falls back on the echoed
  // records.
  report.runPath_ = deckPath;
  return report;
}

const RunDeckValues* DamReport::RanDeck() const {
  if (runPath_.trimmed().isEmpty()) return nullptr;
  if (!ranDeck_->done) {
    ranDeck_->values = ReadRunDeck(runPath_);
    // Set even when the read fails, so a missing deck is tried only once per cache. The pointer
    // returned below points into that cache and must not outlive it.
    ranDeck_->done = true;
  }
  const auto& v = ranDeck_->values;
  return v && v->read ? &*v : nullptr;
}

// Looks at the first width characters, trimmed, so text further right cannot spoil a match. With
// prefix set, the head need only begin with the title.
std::optional<size_t> DamReport::Find(std::string_view title, size_t width, bool prefix,
                                      size_t from) const {
  for (size_t i = from; i < lines_.size(); ++i) {
    const std::string head = TrimmedHead(lines_[i], width);
    const bool match = prefix ? StartsWith(head, title) : head == title;
    if (match) {
      // A title on the last line has nothing under it and counts as not found, so a returned index
      // always has a line after it.
      if (i + 1 >= lines_.size()) return std::nullopt;
      return i;
    }
  }
  return std::nullopt;
}

std::optional<size_t> DamReport::FindRecord(std::string_view word, size_t from) const {
  return Find(word, 11, false, from);
}

// Unlike Find, this accepts a match on the last line, so a caller must check before reading the
// line below.
std::optional<size_t> DamReport::FindLastRecord(std::string_view word) const {
  std::optional<size_t> last;
  for (size_t i = 0; i < lines_.size(); ++i)
    if (RecordWord(lines_[i]) == word) last = i;
  return last;
}

std::optional<std::vector<std::string>> DamReport::EchoTable(std::string_view word) const {
  // The echo ends at the echoed ENDRUN: what follows is the run's.
  std::optional<size_t> at;
  for (size_t i = 0; i + 1 < lines_.size(); ++i) {
    const std::string head = RecordWord(lines_[i]);
    // A later table of the same word replaces an earlier one. The test for ENDRUN comes after, so
    // the search never runs on into the results.
    if (head == word) at = i;
    if (head == "ENDRUN") break;
  }
  if (!at) return std::nullopt;
  std::vector<std::string> rows;
  for (size_t i = *at + 1; i < lines_.size(); ++i) {
    if (RecordWord(lines_[i]) == "ENDTABLE") break;
    rows.push_back(lines_[i]);
  }
  return rows;
}

// Rows end at the first blank line, at the end of the report or at kDamMaxRows. A start past the
// end gives no rows, which lets callers add their heading offsets unchecked.
std::vector<std::string> DamReport::RowsFrom(size_t first) const {
  std::vector<std::string> rows;
  for (size_t i = first; i < lines_.size() && rows.size() < static_cast<size_t>(kDamMaxRows); ++i) {
    if (Trimmed(lines_[i]).empty()) break;
    rows.push_back(lines_[i]);
  }
  return rows;
}

std::optional<std::vector<std::string>> DamReport::RoutingRows() const {
  auto at = Find("Hydrograph Routing", 80);
  if (!at) return std::nullopt;
  // The rows start five lines below the title, or six when a line of units beginning "(hr" stands
  // there: a title at 100 gives rows from 105 or 106.
  size_t first = *at + 5;
  if (first < lines_.size() && StartsWith(Trimmed(lines_[first]), "(hr")) ++first;
  // The next table's title where the first row should be means the routing table has no rows. An
  // empty list is returned, not a missing table, and the rating rows are not taken for routing
  // rows.
  if (first < lines_.size() &&
      TrimmedHead(lines_[first], 80) == "Spillway and Overtop Discharge Rating")
    return std::vector<std::string>{};
  return RowsFrom(first);
}

std::string DamReport::FaceWord() const {
  if (const RunDeckValues* deck = RanDeck()) return deck->face;
  const auto option = EchoedOption(lines_);
  if (!option) return {};
  // With no deck to ask, the engine's own reading of the option record decides the face, so this
  // word agrees with what DownOption selects.
  switch (dam::DownOption(*option)) {
    case 1: return "EARTH";
    case 2: return "RIPRAP";
    case 3: return "BARESOIL";
    default: return {};
  }
}

std::string DamReport::AnalysisWord() const {
  if (const RunDeckValues* deck = RanDeck()) return deck->analysis;
  const auto option = EchoedOption(lines_);
  if (!option) return {};
  // The engine knows the analysis by the letter in column 41 alone.
  switch (ToUpperAscii(option->size() > 40 ? option->substr(40, 1) : std::string(" "))[0]) {
    case 'D': return "DRAWDOWN";
    case 'I': return "INTERNAL";
    case 'N': return "NOBREACH";
    default: return "BREACH";
  }
}

std::optional<RatingTable> ReadRatingTable(const DamReport& report) {
  auto at = report.Find("Spillway and Overtop Discharge Rating", 80);
  if (!at) return std::nullopt;
  const auto& lines = report.Lines();
  RatingTable table;
  size_t first = *at + 3;
  // The short form's second heading line ("Elevation", three "Discharge"s,
  // "Elevation") stands where the long form's first row does.
  if (first < lines.size() && StartsWith(Trimmed(lines[first]), "Elevation")) {
    table.shortForm = true;
    ++first;
  }
  for (const std::string& r : report.RowsFrom(first)) {
    RatingRow row;
    row.elevation = FieldValue(r, 1, 10);
    // A blank discharge stays without a value, so it remains distinct from a printed discharge of
    // zero.
    auto opt = [&](int a, int b) -> std::optional<float> {
      if (FieldBlank(r, a, b)) return std::nullopt;
      return FieldValue(r, a, b);
    };
    row.principal = opt(11, 20);
    if (table.shortForm) {
      // The short form has no auxiliary columns, so overtop and total move left to 21-40. In the
      // long form the three auxiliary fields fill 21-50 and push them to 51-70.
      row.overtop = FieldValue(r, 21, 30);
      row.total = FieldValue(r, 31, 40);
    } else {
      for (int j = 0; j < 3; ++j) row.auxiliary[j] = opt(21 + 10 * j, 30 + 10 * j);
      row.overtop = FieldValue(r, 51, 60);
      row.total = FieldValue(r, 61, 70);
    }
    table.rows.push_back(row);
  }
  return table;
}

StressTable ReadStressTable(const DamReport& report, StressKind kind) {
  StressTable table;
  std::optional<size_t> at;
  // A kind that is neither Riprap nor Vegetated tries both titles, the stress table first. The
  // kind stored in the table tells the caller which layout was found.
  if (kind != StressKind::Riprap) {
    at = report.Find("Stress on", 80, true);
    if (at) table.kind = StressKind::Vegetated;
  }
  if (!at && kind != StressKind::Vegetated) {
    at = report.Find("Flow on Riprapped Embankment", 80, true);
    if (at) table.kind = StressKind::Riprap;
  }
  // With neither title present the table keeps its default kind and has no rows, so callers should
  // test the rows and not the kind.
  if (!at) return table;
  for (const std::string& r : report.RowsFrom(*at + 4)) {
    StressRow row;
    if (table.kind == StressKind::Vegetated) {
      row.time = FieldValue(r, 1, 10);
      row.percent = FieldValue(r, 31, 40);
      row.effectivePercent = FieldValue(r, 62, 71);
      if (!FieldBlank(r, 11, 20)) row.unitDischarge = FieldValue(r, 11, 20);
    } else {
      row.time = FieldValue(r, 1, 12);
      row.unitDischarge = FieldValue(r, 13, 30);
      row.percent = FieldValue(r, 31, 50);
    }
    table.rows.push_back(row);
  }
  return table;
}

std::optional<std::vector<XY>> ReadVolumeListing(const DamReport& report, bool expanded) {
  const std::string_view title = expanded ? "Listing of Tabular Data-Expanded Volume"
                                          : "Listing of Tabular Data-Generated Volume";
  auto at = report.Find(title, expanded ? 40 : 42);
  if (!at) return std::nullopt;
  std::vector<XY> points;
  for (const std::string& r : report.RowsFrom(*at + 1)) {
    for (int j = 1; j <= 5; ++j) {
      // Each line holds up to five elevation and volume pairs, 16 columns apart. Pair 1 has its
      // elevation in 8-15 and its volume in 16-23; pair 5 uses 72-79 and 80-87.
      const int e0 = 16 * j - 8, e1 = 16 * j - 1, v0 = 16 * j, v1 = 16 * j + 7;
      // In the expanded listing a pair counts once the line reaches the first column of its
      // volume: a line of 40 characters gives pairs 1 and 2, as pair 3 needs 48. The generated
      // listing needs both fields filled.
      const bool take = expanded ? r.size() >= static_cast<size_t>(16 * j)
                                 : !FieldBlank(r, e0, e1) && !FieldBlank(r, v0, v1);
      // The cap is repeated here because RowsFrom limits lines, and each line can add five points.
      // Volume goes in x and elevation in y.
      if (take && points.size() < static_cast<size_t>(kDamMaxRows))
        points.push_back({FieldValue(r, v0, v1), FieldValue(r, e0, e1)});
    }
  }
  return points;
}

// Slot 0 is the maximum storage point, 1 the drawdown and 2 its end. Each is filled on its own, so
// one unreadable line leaves the others standing.
std::array<std::optional<XY>, 3> ReadDrawdownPoints(const DamReport& report) {
  std::array<std::optional<XY>, 3> points;
  const auto& lines = report.Lines();
  // The drawdown table comes before the routing table.
  size_t title = lines.size();
  bool message = false;
  for (size_t i = 0; i < lines.size(); ++i) {
    if (TrimmedHead(lines[i], 80) == "Hydrograph Routing") return points;
    // Both headings are exactly 27 characters long, so whatever follows them on the line, such as
    // the start time, does not affect the match.
    const std::string head = TrimmedHead(lines[i], 27);
    if (head == "********** Drawdown Summary" || head == "Drawdown computations began") {
      title = i;
      message = head == "Drawdown computations began";
      break;
    }
  }
  if (message) {
    // The message form: the start time and the maximum elevation on the
    // first line, the drawdown and the reservoir lines two and four below.
    auto text = [&](size_t i) { return i < lines.size() ? Trimmed(lines[i]) : std::string(); };
    const std::string first = text(title);
    auto t0 = StrictField(first, 31, 39);
    // The later points are given as hours after the start, so without a start time none can be
    // placed. A start of 12.5 and a drawdown of 3.0 put the second point at 15.5.
    if (!t0) return points;
    if (auto e1 = StrictField(first, 74, 82)) points[0] = XY{*t0, *e1};
    const std::string second = text(title + 2);
    if (StartsWith(second, "Drawdown")) {
      auto dt = StrictField(second, 58, 66);
      auto e = StrictField(second, 22, 30);
      if (dt && e) points[1] = XY{*t0 + *dt, *e};
    }
    const std::string third = text(title + 4);
    if (StartsWith(third, "Reservoir")) {
      auto dt = StrictField(third, 60, 68);
      auto e = StrictField(third, 23, 31);
      if (dt && e) points[2] = XY{*t0 + *dt, *e};
    }
    return points;
  }
  if (title == lines.size()) return points;
  auto line = [&](size_t i) -> std::string_view {
    return i < lines.size() ? std::string_view(lines[i]) : std::string_view();
  };
  // The summary form prints times that are used as they stand, with no start time added. Columns
  // here count from the untrimmed line, while the message form counts them after trimming.
  auto point = [&](std::string_view row) -> std::optional<XY> {
    auto t = StrictField(row, 21, 30);
    auto e = StrictField(row, 37, 46);
    if (!t || !e) return std::nullopt;
    return XY{*t, *e};
  };
  size_t i = title + 20;
  if (StartsWith(Trimmed(line(i)), "Maximum Storage")) points[0] = point(line(i));
  i += 3;
  if (StartsWith(line(i), std::string(13, ' '))) ++i;
  if (StartsWith(line(i), "Drawdown Time")) points[1] = point(line(i));
  i += 3;
  if (StartsWith(line(i), std::string(15, ' '))) ++i;
  if (StartsWith(Trimmed(line(i)), "End of Drawdown")) points[2] = point(line(i));
  return points;
}

std::optional<float> DeckLowestCrest(const QString& deckPath) {
  auto lines = ReadFileLines(deckPath.trimmed());
  if (!lines) return std::nullopt;
  size_t i = 0;
  while (i < lines->size() && TrimmedHead((*lines)[i], 11) != "CRESTPRFL") ++i;
  // No value means the deck has no crest table or nothing follows its heading. A table without a
  // positive elevation gives 0 instead.
  if (i + 1 >= lines->size()) return std::nullopt;
  float crest = 0;
  for (++i; i < lines->size() && Trimmed((*lines)[i]) != "ENDTABLE"; ++i) {
    // The deck itself has no echo blank, so the elevation is in columns 21-30 here and not in
    // 22-31 as in the report.
    const float v = FieldValue((*lines)[i], 21, 30);
    // Zero stands for "none yet", so blank or zero rows are ignored: 0, 105.2 and 104.8 give
    // 104.8.
    if (v > 0 && (crest == 0 || v < crest)) crest = v;
  }
  return crest;
}

// header is the number of lines to skip before the rows. A file that ends within its heading gives
// an empty list, while one that does not open gives no value.
std::optional<std::vector<std::string>> ReadSideTable(const QString& path, int header) {
  auto lines = ReadFileLines(path);
  if (!lines) return std::nullopt;
  std::vector<std::string> rows;
  for (size_t i = static_cast<size_t>(header);
       i < lines->size() && rows.size() < static_cast<size_t>(kDamMaxRows); ++i) {
    if (Trimmed((*lines)[i]).empty()) break;
    rows.push_back((*lines)[i]);
  }
  return rows;
}

BriTable readBRIData(const QString& deckPath, bool firstRowOnly) {
  BriTable table;
  if (deckPath.trimmed().isEmpty()) return table;
  auto lines = ReadFileLines(DamRunFile(deckPath, QStringLiteral("BRI")));
  if (!lines) return table;
  for (size_t i = 5; i < lines->size(); ++i) {
    const std::string& l = (*lines)[i];
    // Blank lines are passed over here, whereas in the report tables they end the rows.
    if (Trimmed(l).empty()) continue;
    if (table.rows.size() >= static_cast<size_t>(kDamMaxRows)) break;
    BriRow row;
    row.time = static_cast<float>(SafeCDbl(Trimmed(Columns(l, 1, 10).value_or(""))));
    for (int k = 0; k < 15; ++k) {
      // The fifteen x and y pairs take 20 columns each after the time: the first is in 11-20 and
      // 21-30, the last in 291-300 and 301-310, so the edges start at 311.
      row.x[k] = FieldValue(l, 11 + 20 * k, 20 + 20 * k);
      row.y[k] = FieldValue(l, 21 + 20 * k, 30 + 20 * k);
    }
    row.lowEdge = FieldValue(l, 311, 320);
    row.highEdge = FieldValue(l, 321, 330);
    if (l.size() > 330) {
      const double code = std::nearbyint(FieldValue(l, 331, 340));
      // A code that does not fit the byte ends the reading before the row is stored, so neither
      // the row nor its edges count. Lines of 330 characters or fewer carry no code and keep the
      // default.
      if (code < 0 || code > 255) break;
      row.flowCode = static_cast<std::uint8_t>(code);
    }
    if (table.rows.empty()) {
      // The extremes start from the first row, because starting at zero would hold the least edge
      // at 0 whenever all edges are positive.
      table.leastLowEdge = row.lowEdge;
      table.greatestHighEdge = row.highEdge;
    } else {
      table.leastLowEdge = std::min(table.leastLowEdge, row.lowEdge);
      table.greatestHighEdge = std::max(table.greatestHighEdge, row.highEdge);
    }
    table.rows.push_back(row);
    if (firstRowOnly) break;
  }
  return table;
}

namespace {

// The trapezoid of a dam from its base, crest width, slopes and crest.
void Trapezoid(DamOutline& outline, float base, float width, float up, float down, float crest) {
  // The base is set even when a slope is missing and no points can be made, so it can be used
  // without an outline.
  outline.base = base;
  if (up > 0 && down > 0) {
    const double h = static_cast<double>(crest) - base;
    // Slopes are horizontal distance per unit of height. Base 100, crest 120, width 15 and slopes
    // 3 and 2 give h = 20 and the points (0,100), (60,120), (75,120) and (115,100).
    const double x1 = h * up;
    outline.points = {{0, base},
                      {static_cast<float>(x1), crest},
                      {static_cast<float>(x1 + width), crest},
                      {static_cast<float>(x1 + width + h * down), base}};
  }
}

}  // namespace

// Tries the deck first and then the echo, and in both a template takes the place of the trapezoid.
// A value is returned even when no shape was found, so callers must check that points is not
// empty.
std::optional<DamOutline> ReadDamOutline(const DamReport& report, bool highestCrest) {
  DamOutline outline;
  if (const RunDeckValues* deck = report.RanDeck()) {
    if (!deck->templ.empty()) {
      outline.fromTemplate = true;
      for (const auto& [station, elevation] : deck->templ) outline.points.push_back({station, elevation});
      outline.base = outline.points.front().y;
      return outline;
    }
    Trapezoid(outline, deck->base, deck->crestWidth, deck->upSlope, deck->downSlope,
              deck->CrestElevation(highestCrest));
    return outline;
  }
  const auto& lines = report.Lines();
  // The last TEMPLATE table is the one kept.
  for (size_t i = 0; i < lines.size(); ++i) {
    if (RecordWord(lines[i]) != "TEMPLATE") continue;
    outline.fromTemplate = true;
    // Clearing at each heading drops the points of an earlier template. The inner loop then moves
    // the shared index to ENDTABLE, so table rows are not searched for records.
    outline.points.clear();
    for (++i; i < lines.size() && RecordWord(lines[i]) != "ENDTABLE"; ++i) {
      // A row without its elevation field is passed over.
      if (lines[i].size() > 21) outline.points.push_back({EchoField(lines[i], 2), EchoField(lines[i], 3)});
    }
  }
  // A template table without usable rows still counts as the dam's shape: the outline stays empty
  // and no trapezoid is tried.
  if (outline.fromTemplate) {
    if (!outline.points.empty()) outline.base = outline.points.front().y;
    return outline;
  }
  float base = 0, width = 0, up = 0, down = 0, crest = 0;
  for (size_t i = 0; i < lines.size(); ++i) {
    const std::string word = RecordWord(lines[i]);
    if (word == "CRESTPRFL") {
      // Each profile starts afresh, so the last one decides, as a later record also replaces the
      // width, base or slopes.
      crest = 0;
      for (++i; i < lines.size() && RecordWord(lines[i]) != "ENDTABLE"; ++i) {
        const float v = EchoField(lines[i], 3);
        // Takes the highest or lowest positive elevation as asked: 105.2, 104.8 and 0 give 105.2
        // or 104.8. The test for zero lets the first positive value in, which the lowest search
        // could not do otherwise.
        if (v > 0 && (crest == 0 || (highestCrest ? v > crest : v < crest))) crest = v;
      }
    } else if (word == "DAMCREST") {
      width = EchoField(lines[i], 2);
    } else if (word == "STROUTE") {
      base = EchoField(lines[i], 3);
    } else if (word == "UPSTREAM") {
      up = EchoField(lines[i], 2);
    } else if (word == "DWNSTREAM") {
      down = EchoField(lines[i], 2);
    }
  }
  Trapezoid(outline, base, width, up, down, crest);
  return outline;
}

std::optional<float> SpillwayCrestLine(const QString& jobPath) {
  const QString base = DamRunBase(jobPath);
  if (base.isEmpty()) return std::nullopt;
  auto lines = ReadFileLines(base + QStringLiteral("DIS"));
  if (!lines || lines->size() < 4) return std::nullopt;
  // The crest is the whole of the fourth line, so a file with fewer lines, or one where that line
  // does not parse, gives no value and not a crest at zero.
  auto v = ParseDouble(Trimmed((*lines)[3]));
  if (!v) return std::nullopt;
  return static_cast<float>(*v);
}

}  // namespace quelda
