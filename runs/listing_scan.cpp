#include "runs/listing_scan.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <optional>

#include "common/text.h"
#include "engines/common/dam_number.h"
#include "engines/common/record_word.h"
#include "project/fields.h"

namespace quelda {

namespace {

// Ends the scan: the listing ended inside a handler, a number field is not a
// number, or a spillway number is out of range; `why` says which.
struct StopScan {
  std::string why;
};

// Columns a..b (1-based) of a line: shorter, or empty, when the line is.
std::string Col(const std::string& line, std::size_t a, std::size_t b) {
  return Columns(line, a, b).value_or("");
}
std::string TCol(const std::string& line, std::size_t a, std::size_t b) {
  return TrimBlanks(Col(line, a, b));
}
bool StartsWith(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }
bool Contains(const std::string& s, const char* what) { return s.find(what) != std::string::npos; }

std::string Rounded(double value, int decimals) { return PlainDecimal(RoundVariant(value, decimals)); }

// A field of an echoed input record, read as the dam engine read it when it
// ran: the digits in order, a point starting the decimals, a sign character
// setting the sign, every other character (blanks, a thousands comma)
// passed over; a field without digits is 0. Every value the engine ran with
// so reads as the number it used ("2,606.0" as 2606).
double EchoedNumber(const std::string& text) { return engine::DamNumber(text); }

// The value between column a and the first occurrence of `word`; nullopt
// when the word stands at or before column a.
std::optional<std::string> Between(const std::string& line, std::size_t a, const char* word) {
  const auto at = line.find(word);
  if (at == std::string::npos) return std::nullopt;
  const std::size_t p = at + 1;  // 1-based
  if (p <= a) return std::nullopt;
  return TrimBlanks(line.substr(a - 1, p - a));
}

// Reads the listing one line at a time (CR LF, LF or CR ends a line).
class LineReader {
 public:
  explicit LineReader(const std::filesystem::path& path) : in_(OpenablePath(path.string()), std::ios::binary) {}
  bool ok() const { return static_cast<bool>(in_); }
  bool AtEnd() { return in_.peek() == std::char_traits<char>::eof(); }
  // The number of the line read last (1-based).
  long LineNumber() const { return number_; }
  bool Next(std::string& line) {
    line.clear();
    if (AtEnd()) return false;
    ++number_;
    int c;
    while ((c = in_.get()) != std::char_traits<char>::eof()) {
      if (c == '\n') break;
      if (c == '\r') {
        if (in_.peek() == '\n') in_.get();
        break;
      }
      line.push_back(static_cast<char>(c));
    }
    return true;
  }

 private:
  std::ifstream in_;
  long number_ = 0;
};

class Scanner {
 public:
  Scanner(LineReader& in, DamListingScan& r) : in_(in), r_(r) {}

  void Run() {
    std::string line;
    while (NextLine(line)) {
      if (line.size() > 1) {
        if (Contains(line, "ERROR") || Contains(line, "Error")) ++r_.errors;
        if (Contains(line, "WARNING") || Contains(line, "Warning")) ++r_.warnings;
      }
      // The input records the engine echoed, up to its ENDRUN, found as the
      // engine found them; every record read again overrides the one
      // before, as in the engine.
      const std::string word = echo_ ? EchoedWord(line) : std::string();
      if (word == "ENDRUN") echo_ = false;
      Offer(line, word);
    }
  }

 private:
  std::string& item(int k) { return r_.items[static_cast<std::size_t>(k)]; }

  // The record word of an echoed input record (the record from column 2),
  // as the dam engine finds it; empty for any other line.
  static std::string EchoedWord(const std::string& line) {
    if (line.size() < 2 || line[0] != ' ') return {};
    return engine::DamRecordWord(std::string_view(line).substr(1));
  }

  // The next line: one handed back by a table's handler first.
  bool NextLine(std::string& line) {
    if (pending_) {
      line = std::move(*pending_);
      pending_.reset();
      return true;
    }
    return in_.Next(line);
  }

  // The next line, which must exist.
  void Must(std::string& line) {
    if (!NextLine(line)) throw StopScan{"the listing ends inside " + std::string(field_)};
  }

  // The next echoed row of a table: false at the record that ends it (its
  // ENDTABLE, or any record the engine knows, which the engine then reads
  // next: it is handed back to the scan). Lines between the rows that echo
  // no record (a page heading, a message) are passed over.
  bool TableRow(std::string& line) {
    while (true) {
      Must(line);
      if (!EchoedWord(line).empty()) {
        pending_ = line;
        return false;
      }
      if (line.empty() || TCol(line, 1, 11).empty()) return true;
    }
  }

  // A number field the engine printed, of what field_ names: converted
  // strictly; anything else ends the scan.
  double Number(const std::string& text) {
    const auto v = ParseDouble(TrimBlanks(text));
    if (!v || !std::isfinite(*v))
      throw StopScan{std::string(field_) + ", line " + std::to_string(in_.LineNumber()) + ": \"" + TrimBlanks(text) +
                     "\" is not a number"};
    return *v;
  }

  void Offer(std::string& line, const std::string& word) {
    auto holds = [&](const char* w) { return word == w; };
    const std::size_t n = line.size();
    // ---- echoed input records
    if (holds("QUELDA") && n > 21) item(1) = TCol(line, 22, 71);
    if (holds("HYD")) Hydrograph(line);
    if (holds("STRUCTURE")) SkipTable(line);
    if (holds("CRESTPRFL")) CrestProfile(line);
    if (Contains(line, "Principal Spillway Crest Elev:") && line.size() > 53) item(2) = TCol(line, 45, 54);
    if (holds("ASSURFACE")) Surface(line);
    if (holds("ASRATING")) Rating(line);

    // ---- report lines
    if (Col(line, 1, 30) == "********** Elevation Summary 1") {
      field_ = "the elevation summary";
      for (int k = 0; k < 9; ++k) {
        Must(line);
        if (line.size() > 40 && StartsWith(TrimBlanks(line), "Max Pool Elevation")) item(11) = TCol(line, 41, 54);
      }
    }
    if (Col(line, 1, 25) == "********** Flow Summary 2") {
      field_ = "the flow summary";
      Must(line);
      Must(line);
      if (line.size() > 40) item(12) = TCol(line, 41, 54);
      for (int k = 13; k <= 16; ++k) {
        Must(line);
        if (line.size() <= 40) continue;
        std::string v = TCol(line, 41, 54);
        if (v == "none") v = "N/A";
        item(k) = v;
        if (k >= 14 && v != "N/A") r_.spillwayPresent[static_cast<std::size_t>(k - 14)] = true;
      }
    }
    if (Col(line, 1, 17) == "Outflow peaked at" && item(12).empty()) {
      const auto with = line.find("with");
      const auto cfs = line.find("cfs");
      if (with != std::string::npos && cfs != std::string::npos && cfs > with + 4)
        item(12) = TrimBlanks(line.substr(with + 4, cfs - (with + 4)));
      const std::size_t from = line.size() >= 15 ? line.size() - 15 : 0;
      item(11) = TrimBlanks(Col(line, std::max<std::size_t>(from, 1), std::max<std::size_t>(from, 1) + 9));
    }
    if (Col(line, 1, 21) == "Overtopping Iniation:" && Contains(line, "hours")) item(25) = TCol(line, 63, 72);
    if (Col(line, 1, 21) == "Overtopping Duration:" && Contains(line, "hours")) item(27) = TCol(line, 63, 72);
    if (Col(line, 1, 20) == "Breach Initiated at:" && Contains(line, "hours")) item(44) = TCol(line, 45, 54);
    if (Col(line, 1, 20) == "Breach Completed at:" && Contains(line, "hours")) item(45) = TCol(line, 45, 54);
    if (Col(line, 1, 35) == "Maximum Width of Embankment Breach:" && Contains(line, "feet"))
      item(46) = TCol(line, 45, 54);
    auto between = [&](const char* label, std::size_t a, const char* word, std::string& target) {
      if (Col(line, 1, a - 1) != label) return;
      if (auto v = Between(line, a, word)) target = *v;
    };
    between("Maximum Pool Elevation:", 24, "feet", item(11));
    between("Maximum Flow Over Top if Dam were Intact:", 42, "cfs", item(17));
    between("Maximum Unit Discharge, lowpoint or breach:", 44, "cfs", item(28));
    between("Max. Interal Erosion conduit flow:", 35, "cfs", item(18));
    between("Max. Internal Erosion conduit flow:", 36, "cfs", item(18));
    // The low point the engine printed; the embankment width at the conduit
    // is worked out with the deck's values as the engine read them.
    if (r_.lowPoint.empty()) between("Initial Low Point in Dam Crest Profile:", 40, "feet", r_.lowPoint);
    if (TrimBlanks(line) == "Hydrograph Routing" && item(24).empty()) Routing(line);
    if (Col(line, 20, 55) == "Stress on Vegetated Embankment Slope") VegetatedSlope(line);
    if (Col(line, 10, 43) == "Flow on Riprapped Embankment Slope") RiprappedSlope(line);
    if (Col(line, 1, 39) == "Total duration of flow over top of dam:") item(27) = TCol(line, 40, 49);
    if (Col(line, 1, 66) == "Embankment slope stress or discharge exceeded 100% of allowable at")
      item(37) = TCol(line, 67, 76);
    if (Col(line, 1, 30) == "Embankment breach initiated at") item(44) = TCol(line, 32, 41);
    if (Col(line, 1, 29) == "Embankment breach complete at") item(45) = TCol(line, 32, 41);
    if (Col(line, 1, 22) == "Final breach width was") item(46) = TCol(line, 24, 31);
  }

  // The inflow hydrograph as the engine reads it: five flows a row from
  // column 21, or with "V" in column 42 time and flow pairs from column 11
  // (from column 21 when the first row leaves columns 11-20 blank).
  void Hydrograph(std::string& line) {
    field_ = "the inflow hydrograph table";
    item(8) = TCol(line, 12, 21);
    const bool pairs = Col(line, 43, 43) == "V";
    std::size_t low = 0;
    double peak = 0;
    while (TableRow(line)) {
      if (pairs && low == 0) low = TCol(line, 12, 21).empty() ? 22 : 12;
      const std::size_t first = pairs ? low + 10 : 22, last = pairs ? low + 10 : 62;
      for (std::size_t a = first; a <= last; a += 10) {
        const std::string field = TCol(line, a, a + 9);
        if (!field.empty()) peak = std::max(peak, EchoedNumber(field));
      }
    }
    item(9) = Rounded(peak, 1);
  }

  void SkipTable(std::string& line) {
    field_ = "the structure table";
    while (TableRow(line)) {
    }
  }

  void CrestProfile(std::string& line) {
    field_ = "the crest profile table";
    double first = 0, last = 0, lowest = 0;
    item(6) = "N/A";
    item(7).clear();
    bool any = false;
    while (TableRow(line)) {
      if (line.size() <= 21) continue;
      const double station = EchoedNumber(Col(line, 12, 21)), elevation = EchoedNumber(Col(line, 22, 31));
      if (!any) {
        first = station;
        lowest = elevation;
        any = true;
      }
      last = station;
      lowest = std::min(lowest, elevation);
    }
    if (any) {
      item(6) = Rounded(lowest, 2);
      if (item(6).find('.') == std::string::npos) item(6) += ".0";
    }
    item(7) = PlainDecimal(last - first).substr(0, 10);
  }

  // The spillway number of an ASSURFACE or ASRATING record (column 12).
  void SpillwayNumber(const std::string& line) {
    field_ = "the auxiliary spillway number";
    auto refuse = [&] {
      throw StopScan{std::string(field_) + ", line " + std::to_string(in_.LineNumber()) + ": \"" + Col(line, 12, 12) +
                     "\" is not 1, 2 or 3"};
    };
    if (line.size() > 11) {
      const double n = RoundVariant(Number(Col(line, 12, 12)), 0);
      if (n < 1 || n > 3) refuse();
      spillway_ = static_cast<int>(n);
    }
    if (spillway_ < 1) refuse();
    r_.spillwayPresent[static_cast<std::size_t>(spillway_ - 1)] = true;
  }

  void Surface(std::string& line) {
    SpillwayNumber(line);
    field_ = "the auxiliary spillway surface profile table";
    double top = 0;
    while (TableRow(line))
      if (line.size() > 21) top = std::max(top, EchoedNumber(Col(line, 22, 31)));
    item(spillway_ + 2) = PlainDecimal(top);
  }

  void Rating(std::string& line) {
    SpillwayNumber(line);
    field_ = "the auxiliary spillway rating table";
    while (TableRow(line))
      if (line.size() > 21 && EchoedNumber(Col(line, 22, 31)) == 0) item(spillway_ + 2) = TCol(line, 12, 21);
  }

  // The first time the routing table shows internal-erosion outflow.
  void Routing(std::string& line) {
    field_ = "the hydrograph routing table";
    while (true) {
      if (!in_.Next(line)) return;
      const std::string t = TrimBlanks(line);
      if (StartsWith(t, "(hr)") || StartsWith(t, "(hrs)")) break;
    }
    if (!in_.Next(line)) return;
    while (!TrimBlanks(line).empty()) {
      if (line.size() > 70) {
        const std::string flow = TCol(line, 71, 80);
        if (!flow.empty() && Number(flow) != 0) {
          item(24) = TCol(line, 1, 10);
          return;
        }
      }
      if (!in_.Next(line)) return;
    }
  }

  // Rows as the engine writes them: stress rows carry the unit discharge in
  // 11-20, the total stress in 21-30, its percentage in 31-40 and the
  // effective-stress percentage in 62-71; end-of-stress rows (blank in
  // 11-50) carry that percentage in 61-70. The marks "*" (41) and "#" (72,
  // or 71) are outside every field read.
  void VegetatedSlope(std::string& line) {
    field_ = "the vegetated embankment slope stress table";
    for (int k = 0; k < 4; ++k)
      if (!in_.Next(line)) return;
    auto raise = [&](double& max, std::size_t a, std::size_t b) {
      if (line.size() < a) return;
      const std::string field = TCol(line, a, b);
      if (!field.empty()) max = std::max(max, Number(field));
    };
    while (!TrimBlanks(line).empty() && !in_.AtEnd()) {
      if (TCol(line, 11, 50).empty()) {
        raise(slopeMax_[3], 61, 70);
      } else {
        raise(slopeMax_[0], 11, 20);
        raise(slopeMax_[1], 21, 30);
        raise(slopeMax_[2], 31, 40);
        raise(slopeMax_[3], 62, 71);
      }
      in_.Next(line);
    }
    Finish(false);
  }

  void RiprappedSlope(std::string& line) {
    field_ = "the riprapped embankment slope table";
    for (int k = 0; k < 4; ++k) Must(line);
    while (!TrimBlanks(line).empty()) {
      if (line.size() > 12) slopeMax_[0] = std::max(slopeMax_[0], Number(Col(line, 13, 30)));
      if (line.size() > 30) slopeMax_[4] = std::max(slopeMax_[4], Number(Col(line, 31, 50)));
      Must(line);
    }
    Finish(true);
  }

  void Finish(bool riprapped) {
    if (riprapped) {
      item(28) = Rounded(slopeMax_[0], 1);
      item(36) = PlainDecimal(slopeMax_[4]).substr(0, 10);
      return;
    }
    if (item(28).empty()) item(28) = Rounded(slopeMax_[0], 1);
    item(33) = Rounded(slopeMax_[1], 2);
    item(34) = Rounded(slopeMax_[2], 1);
    item(35) = Rounded(slopeMax_[3], 2);
  }

  LineReader& in_;
  DamListingScan& r_;
  // An echoed record that ended a table, read next.
  std::optional<std::string> pending_;
  // Within the echo of the input records (up to the echoed ENDRUN).
  bool echo_ = true;
  int spillway_ = 0;
  // What the numbers read now belong to, for the reason of a stop.
  const char* field_ = "the listing";
  // Running maxima of the slope tables: unit discharge, total stress, its
  // percentage, effective-stress percentage, riprap percentage.
  std::array<double, 5> slopeMax_{};
};

}  // namespace

DamListingScan ScanDamListing(const std::filesystem::path& listing) {
  DamListingScan result;
  LineReader in(listing);
  if (!in.ok()) return result;
  result.opened = true;
  try {
    Scanner(in, result).Run();
    result.complete = true;
  } catch (const StopScan& stop) {
    result.stoppedAt = stop.why;
  }
  return result;
}

}  // namespace quelda
