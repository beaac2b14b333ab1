#include "runs/dam_summary.h"

#include <fstream>
#include <memory>
#include <optional>
#include <sstream>

#include "common/text.h"
#include "engines/common/record_word.h"
#include "engines/dam/deck_input.h"
#include "project/fields.h"
#include "project/save_file.h"

namespace quelda {

namespace fs = std::filesystem;

namespace {

std::string Col(const std::string& line, std::size_t a, std::size_t b) {
  return Columns(line, a, b).value_or("");
}

std::optional<double> NumberOf(const std::string& text) {
  const std::string t = TrimBlanks(text);
  if (t.empty()) return std::nullopt;
  return ParseDouble(t);
}

// The path with its last three characters replaced.
std::string Sibling(const std::string& path, const char* ending) {
  return path.substr(0, path.size() >= 3 ? path.size() - 3 : 0) + ending;
}

bool GetLine(std::istream& in, std::string& line) {
  if (!std::getline(in, line)) return false;
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return true;
}

// The deck's whole text; nullopt when it cannot be read.
std::optional<std::string> DeckText(const std::string& path) {
  std::ifstream in(OpenablePath(path), std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The dam engine's reading of the deck: its state, and the records its
// reading pass handled (a later record of a word overrides an earlier one).
class EngineReading {
 public:
  explicit EngineReading(const std::string& deckText) : s(std::make_unique<dam::DamState>()) {
    dam::ReadDeckInput(*s, deckText, &handled_);
  }

  // The last record of one of these words that the engine handled; null
  // when it handled none.
  const std::string* Last(std::initializer_list<const char*> words) const {
    for (auto r = handled_.rbegin(); r != handled_.rend(); ++r)
      for (const char* w : words)
        if (engine::DamRecordWord(*r) == w) return &*r;
    return nullptr;
  }

  std::unique_ptr<dam::DamState> s;

 private:
  std::vector<std::string> handled_;
};

// A value the engine runs with, written as the deck gives it where a field
// of the deck (columns first..first+9 of a record handled) holds it as a
// plain number; else in its shortest decimal form. A field the engine reads
// otherwise than it looks ("1,025.0", "1.5E3", blanks) gives the value.
std::string Written(double value, std::initializer_list<std::pair<const std::string*, std::size_t>> fields) {
  const std::string plain = PlainDecimal(value);
  for (const auto& [record, first] : fields) {
    if (!record) continue;
    const std::string text = TrimBlanks(Col(*record, first, first + 9));
    const auto typed = ParseDouble(text);
    if (typed && PlainDecimal(*typed) == plain) return text;
  }
  return plain;
}

// The items that describe the deck's inputs, from the dam engine's reading
// of the deck: each value as the engine runs with it, and only a value the
// run uses (a conduit only in an internal-erosion run, an erosion model
// only where the embankment may erode, the face's values as its kind
// reads them). `lowPoint` is the crest's initial low point the report gave.
void TakeDeckItems(const std::string& deckText, const std::string& lowPoint,
                   std::array<std::string, kDamSummaryItems + 1>& items) {
  const EngineReading reading(deckText);
  const dam::DamState& s = *reading.s;
  auto item = [&](int k) -> std::string& { return items[static_cast<std::size_t>(k)]; };

  // The principal spillway's crest until the report gives it: only for a
  // spillway in the run, as the report's spillways summary prints it.
  const std::string* inlet = reading.Last({"PSpINLET"});
  if (item(2).empty() && inlet && !TrimBlanks(Col(*inlet, 11, 80)).empty() && (!s.nopspw || s.psgiven))
    item(2) = Written(s.hscrest, {{inlet, 31}});

  // The start of routing: a discharge or an elevation as the engine takes
  // column 31.
  if (const std::string* route = reading.Last({"STROUTE"}))
    item(10) = Written(s.eord_start, {{route, 11}}) + (s.estrcfs ? " cfs" : " ft");

  // The conduit of an internal-erosion run; the engine passes a CONDUIT
  // record over in any other run.
  const std::string* conduit = reading.Last({"CONDUIT"});
  if (s.ierosion && conduit) {
    item(20) = Written(s.iewidth, {{conduit, 11}});
    item(19) = Written(s.ieheight, {{conduit, 21}});
    item(21) = Written(s.iebaseel, {{conduit, 31}});
    item(22) = Written(s.ieprofsta, {{conduit, 41}});
    // The embankment's width at the conduit's invert, with the slopes and
    // crest width the engine runs with.
    const auto low = ParseDouble(TrimBlanks(lowPoint));
    if (low)
      item(23) = PlainDecimal(
          RoundVariant((s.initslope + s.upslope) * (*low - s.iebaseel) + s.damwidth, 2));
  }

  // The downstream face, by its kind: a vegetated face its retardance
  // curve index, cover factor and maintenance code; a bare-soil face its
  // Manning's n (its columns 31-40 hold the critical shear stress, and
  // columns 41-50 are not read); a riprapped face its D50.
  const std::string* face = reading.Last({"DWNSTREAM"});
  if (face) {
    switch (s.downoption) {
      case 1:
        item(29) = Written(s.downrci, {{face, 21}});
        item(30) = Written(s.downvegcf, {{face, 31}});
        item(31) = Written(s.downmaint, {{face, 41}});
        break;
      case 2:
        item(32) = Written(s.riprapd, {{face, 31}});
        break;
      case 3:
        item(29) = Written(s.downrci, {{face, 21}});
        break;
      default:
        break;
    }
  }

  // The erosion model of a run whose embankment may erode (breach or
  // internal erosion): HCMODEL and IEMODEL are one record to the engine, the
  // values of the last one read standing, and the model's own values only.
  // A stress-law model is read only with a unit weight above 0.
  const std::string* model = reading.Last({"HCMODEL", "IEMODEL"});
  if (model && (s.breachrun || s.ierosion) && (s.energylaw || s.totunitwt > 0)) {
    const std::string* bare = s.downoption == 3 ? face : nullptr;
    if (s.energylaw) {
      item(38) = "Energy Law";
      item(40) = Written(s.erode, {{model, 31}});
      item(42) = Written(s.critss, {{model, 51}, {bare, 31}});
      item(43) = Written(s.advratecoef, {{model, 61}});
    } else {
      item(38) = "Stress Law";
      item(39) = Written(s.totunitwt, {{model, 21}});
      item(40) = Written(s.erode, {{model, 31}});
      item(41) = Written(s.undrainedss, {{model, 41}});
      item(42) = Written(s.critss, {{model, 51}, {bare, 31}});
    }
  }
}

}  // namespace

std::string ReadBreachTime(const std::string& path) {
  if (TrimBlanks(path).empty()) return {};
  std::ifstream in(OpenablePath(StripExtension(path) + ".BRI"), std::ios::binary);
  if (!in) return "N/A";
  std::string line;
  for (int k = 0; k < 5; ++k)
    if (!GetLine(in, line)) return "N/A";
  while (GetLine(in, line)) {
    if (TrimBlanks(line).empty()) continue;
    if (line.size() > 80 && TrimBlanks(Col(line, 61, 70)) == TrimBlanks(Col(line, 81, 90)))
      return TrimBlanks(Col(line, 1, 10));
  }
  return "N/A";
}

bool HasPeakValues(const DamSummary& summary) {
  for (int k : {9, 11, 12}) {
    const std::string item = TrimBlanks(summary.items[static_cast<std::size_t>(k)]);
    if (item.empty() || item == "N/A") return false;
  }
  return true;
}

bool IsTextSummaryItem(int k) { return k == 1 || k == 8 || k == 10 || k == 38; }

std::array<std::string, kDamSummaryItems> SummaryFileLines(const DamSummary& summary) {
  std::array<std::string, kDamSummaryItems> lines;
  for (int k = 1; k <= kDamSummaryItems; ++k) {
    const std::string& item = summary.items[static_cast<std::size_t>(k)];
    const std::string trimmed = TrimBlanks(item);
    // Cutting a number whose whole part is wider than the field would leave
    // another number (1e12 would read 1000000000): such a value, and one
    // that is not finite, is not available rather than wrong. A title is
    // text whatever it looks like (a watershed code "070102060101", a
    // hydrograph called "INF"): it keeps its first characters.
    bool unwritable = false;
    if (!IsTextSummaryItem(k)) {
      const auto number = ParseDouble(trimmed);
      const std::string upper = ToUpperAscii(trimmed);
      const bool notFinite = upper == "INF" || upper == "-INF" || upper == "NAN" || upper == "-NAN";
      unwritable = number ? !WholePartFits(*number, 10) : notFinite;
    }
    lines[static_cast<std::size_t>(k - 1)] = trimmed.empty() || unwritable ? "N/A" : item.substr(0, 10);
  }
  return lines;
}

DamSummary BuildDamSummary(const std::string& path) { return BuildDamSummary(path, path); }

DamSummary BuildDamSummary(const std::string& path, const std::string& deck) {
  DamSummary summary;
  if (path.empty()) return summary;
  const std::string listing = Sibling(path, "OUT");
  const DamListingScan scan = ScanDamListing(listing);
  summary.items = scan.items;
  if (scan.opened && !scan.complete) summary.scanStoppedAt = scan.stoppedAt;
  if (const auto text = DeckText(deck)) TakeDeckItems(*text, scan.lowPoint, summary.items);
  auto item = [&](int k) -> std::string& { return summary.items[static_cast<std::size_t>(k)]; };

  // The pool above the lowest crest point, and the spillways of the run.
  const auto pool = NumberOf(item(11));
  const auto crest = NumberOf(item(6));
  if (pool && crest) {
    item(26) = PlainDecimal(RoundVariant(*pool - *crest, 2));
    for (int i = 1; i <= 3; ++i) {
      if (!scan.spillwayPresent[static_cast<std::size_t>(i - 1)])
        item(13 + i) = "N/A";
      else if (item(13 + i) == "N/A")
        item(13 + i) = "0";
    }
  }
  item(47) = ReadBreachTime(listing);
  item(48) = std::to_string(scan.errors);
  item(49) = std::to_string(scan.warnings);

  // A breach time given by hand overrides the computed one.
  const std::string overridePath = OpenablePath(Sibling(path, "sof.tmp"));
  std::error_code ec;
  if (fs::exists(overridePath, ec)) {
    item(47).clear();
    std::ifstream in(overridePath, std::ios::binary);
    std::string line;
    GetLine(in, line);
    while (item(47).empty() && GetLine(in, line)) {
      if (line.size() >= 11 && TrimBlanks(Col(line, 11, 20)) == "4") item(47) = TrimBlanks(Col(line, 1, 10));
    }
  }

  std::string text;
  for (const auto& l : SummaryFileLines(summary)) text += l + "\r\n";
  summary.written = SaveWholeFile(Sibling(path, "DIS"), QByteArray::fromStdString(text), &summary.notWritten);
  return summary;
}

}  // namespace quelda
