#include "runs/dam_summary.h"

#include <fstream>
#include <optional>

#include "common/text.h"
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

DamSummary BuildDamSummary(const std::string& path) {
  DamSummary summary;
  if (path.empty()) return summary;
  const std::string listing = Sibling(path, "OUT");
  const DamListingScan scan = ScanDamListing(listing);
  summary.items = scan.items;
  if (scan.opened && !scan.complete) summary.scanStoppedAt = scan.stoppedAt;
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
