/*
 * Gathers the records of a job deck into texts held on the Project. WalkInputText takes one record
 * at a time, has ClassifyWalkRecord name its kind and adds the plain ones to a running element
 * text. An element record asks WalkElementNumber for a slot, stores the running text there and
 * starts it afresh. Text still running when the walk ends is stored nowhere.
 */
#include "project/input_walk.h"

#include <cctype>
#include <cmath>
#include <cstdlib>

#include "common/text.h"
#include "engines/common/line_ends.h"
#include "project/project.h"

namespace quelda {

namespace {

bool StartsWith(std::string_view s, std::string_view prefix) {
  return s.substr(0, prefix.size()) == prefix;
}

// Columns first..last (1-based) of a record, as far as it reaches.
std::string_view ColumnsOf(std::string_view record, size_t first, size_t last) {
  // substr throws when its start lies past the end, hence the guard; its count may run over, so
  // columns 21-30 of a 25-character record give the last five characters.
  if (record.size() < first) return {};
  return record.substr(first - 1, last - first + 1);
}

// The leading number of a field (blanks before it allowed): sign, digits,
// decimal point, exponent. nullopt when the field does not begin with one.
std::optional<double> LeadingNumber(std::string_view field) {
  size_t i = 0;
  while (i < field.size() && field[i] == ' ') ++i;
  const size_t start = i;
  if (i < field.size() && (field[i] == '+' || field[i] == '-')) ++i;
  size_t digits = 0;
  while (i < field.size() && std::isdigit(static_cast<unsigned char>(field[i]))) ++i, ++digits;
  if (i < field.size() && field[i] == '.') {
    ++i;
    while (i < field.size() && std::isdigit(static_cast<unsigned char>(field[i]))) ++i, ++digits;
  }
  if (digits == 0) return std::nullopt;
  // An exponent counts only when a digit follows, so i moves on only then: "12E+" gives 12 and
  // "1E2" gives 100.
  if (i < field.size() && (field[i] == 'E' || field[i] == 'e')) {
    size_t j = i + 1;
    if (j < field.size() && (field[j] == '+' || field[j] == '-')) ++j;
    size_t expDigits = 0;
    while (j < field.size() && std::isdigit(static_cast<unsigned char>(field[j]))) ++j, ++expDigits;
    if (expDigits > 0) i = j;
  }
  // strtod needs a terminated string, which a view is not. Cutting at i also holds it to the form
  // scanned above: of "0x10" it sees just "0".
  const std::string number(field.substr(start, i - start));
  return std::strtod(number.c_str(), nullptr);
}

// Takes the next record off `rest`, where the engines end a line.
std::string_view PopRecord(std::string_view& rest) { return engine::PopLine(rest); }

}  // namespace

WalkRecordKind ClassifyWalkRecord(std::string_view r) {
  if (StartsWith(r, "MARLO") || StartsWith(r, "PELT2") || StartsWith(r, "VOSK"))
    return WalkRecordKind::Header;
  // The longer SAVMOV prefixes must be tested ahead of the bare "SAVMOV", which would otherwise
  // claim these records as StoredElement.
  if (StartsWith(r, "SAVMOV    0")) return WalkRecordKind::ElementZero;
  if (StartsWith(r, "SAVMOV    31") || StartsWith(r, "SAVMOV    101")) return WalkRecordKind::Reset;
  if (StartsWith(r, "QUELDA")) return WalkRecordKind::ProductRecord;
  if (StartsWith(r, "STRUCTURE")) return WalkRecordKind::Structure;
  if (StartsWith(r, "WSDATA")) return WalkRecordKind::WatershedData;
  if (StartsWith(r, "GO,REACH")) return WalkRecordKind::Reach;
  if (StartsWith(r, "/*/")) return WalkRecordKind::Comment;
  if (StartsWith(r, "SAVMOV")) return WalkRecordKind::StoredElement;
  if (StartsWith(r, "ADDMOV")) return WalkRecordKind::AddedElement;
  return WalkRecordKind::Other;
}

std::optional<int> WalkElementNumber(std::string_view record, WalkRecordKind kind) {
  std::string_view field;
  if (kind == WalkRecordKind::StoredElement)
    field = ColumnsOf(record, 21, 30);
  else if (kind == WalkRecordKind::AddedElement)
    field = ColumnsOf(record, 11, 20);
  else
    return std::nullopt;
  const auto value = LeadingNumber(field);
  if (!value) return std::nullopt;
  // Rounded as a whole number; anything outside the element table (huge
  // numbers included) names no element.
  if (!(*value > -1.0 && *value < 101.0)) return std::nullopt;
  // The range test lets 100.5 through, which rounds to 100, and 100.6, which rounds to 101 and is
  // refused below. It has to come before the cast, since converting a double too large for int is
  // undefined.
  const double n = std::nearbyint(*value);
  if (n < 0 || n > 100) return std::nullopt;
  return static_cast<int>(n);
}

std::string WalkInputText(Project& project, std::string_view text) {
  std::string element;
  std::string_view rest = text;
  std::string record = TrimBlanks(PopRecord(rest));
  while (!TrimBlanks(record).empty()) {
    const WalkRecordKind kind = ClassifyWalkRecord(record);
    switch (kind) {
      case WalkRecordKind::Header:
        // A header of 11 to 20 characters sets an empty ID, as it does not reach column 21; a
        // shorter one leaves the ID as it was.
        if (record.size() > 10)
          project.inputs.SetText("frmProjectInformation.txtWatershedID",
                                 std::string(ColumnsOf(record, 21, 70)));
        project.runOptionLetter.assign(1, 'L');
        project.spillwayJobTexts[0] = record;
        break;
      case WalkRecordKind::ElementZero:
      case WalkRecordKind::ProductRecord:
        break;
      case WalkRecordKind::Reset:
        element.clear();
        break;
      case WalkRecordKind::Comment: {
        const std::string_view tag = ColumnsOf(record, 5, 7);
        if (tag == "STR" || tag == "WSD" || tag == "RCH") element += record + project.lineBreak;
        break;
      }
      case WalkRecordKind::StoredElement:
      case WalkRecordKind::AddedElement:
        // Without a usable number the running text is kept, so it goes to the next element record
        // that has one, together with whatever is gathered in between.
        if (const auto n = WalkElementNumber(record, kind)) {
          project.spillwayJobTexts[*n] = element;
          element.clear();
        }
        break;
      case WalkRecordKind::Structure:
      case WalkRecordKind::WatershedData:
      case WalkRecordKind::Reach:
      case WalkRecordKind::Other:
        element += record + project.lineBreak;
        break;
    }
    if (rest.empty()) return {};
    record = std::string(PopRecord(rest));
  }
  return std::string(rest);
}

}  // namespace quelda
