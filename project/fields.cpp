/*
 * Cuts, pads and reads the fixed-column fields of deck records, holding no state between calls.
 * Column arguments count from 1 while string positions count from 0, so each slice shifts by one.
 * Two number readers differ on purpose: one stops at the end of a leading number, the other hands
 * doubtful text to the dam engine's own reader. Line splitting and line ends are passed to the
 * engine helpers, so both sides agree on where a record ends.
 */
#include "project/fields.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstdlib>

#include "common/text.h"
#include "engines/common/dam_number.h"
#include "engines/common/line_ends.h"

namespace quelda {

std::string PadField(std::string_view value, size_t width) {
  std::string out(value.substr(0, width));
  out.resize(width, ' ');
  return out;
}

std::string OpenField(std::string_view value, size_t width) { return std::string(value.substr(0, width)); }

std::vector<std::string> TextPastFieldNotes(std::string_view line, size_t first, size_t last,
                                            const std::string& subject, const std::string& readAs) {
  std::vector<std::string> notes;
  // Leaving here when nothing but blanks follows also keeps the two character tests below in
  // bounds; `last` must be at least 1.
  if (line.size() <= last || TrimBlanks(line.substr(last)).empty()) return notes;
  std::string_view past = line.substr(last);
  const std::string cut = TrimmedColumns(line, first, last).value_or("");
  const std::string columns = std::to_string(first) + "-" + std::to_string(last);
  // No blank on either side of the boundary means one value crosses it: for columns 11-20,
  // characters in both 20 and 21. Whatever follows that value's next blank gets the second note,
  // so one record can give two.
  if (line[last - 1] != ' ' && past[0] != ' ') {
    const size_t end = std::min(past.find(' '), past.size());
    notes.push_back(subject + " \"" + cut + std::string(past.substr(0, end)) + "\", longer than its columns " +
                    columns + "; it is read " + readAs + ", \"" + cut + "\", and a save writes that.");
    past = past.substr(end);
    if (TrimBlanks(past).empty()) return notes;
  }
  notes.push_back("the line \"" + TrimBlanks(line.substr(0, last)) + "\" holds \"" + TrimBlanks(past) +
                  "\" past column " + std::to_string(last) + ", which no program reads; a save leaves it out.");
  return notes;
}

std::optional<std::string> Columns(std::string_view line, size_t first, size_t last) {
  // `first` must be at least 1, or `first - 1` wraps round. A 14-character line asked for columns
  // 11-20 gives its last four characters.
  if (line.size() < first) return std::nullopt;
  return std::string(line.substr(first - 1, last - first + 1));
}

std::optional<std::string> TrimmedColumns(std::string_view line, size_t first, size_t last) {
  auto c = Columns(line, first, last);
  if (!c) return std::nullopt;
  return TrimBlanks(*c);
}

std::string KeywordOf(std::string_view line) { return TrimBlanks(line.substr(0, 10)); }

double LeadingNumber(std::string_view text) {
  size_t i = 0, n = text.size();
  while (i < n && (text[i] == ' ' || text[i] == '\t')) ++i;
  size_t start = i;
  if (i < n && (text[i] == '+' || text[i] == '-')) ++i;
  size_t digits = 0;
  while (i < n && text[i] >= '0' && text[i] <= '9') ++i, ++digits;
  if (i < n && text[i] == '.') {
    ++i;
    while (i < n && text[i] >= '0' && text[i] <= '9') ++i, ++digits;
  }
  if (digits == 0) return 0.0;
  size_t end = i;
  if (i < n && (text[i] == 'e' || text[i] == 'E' || text[i] == 'd' || text[i] == 'D')) {
    size_t j = i + 1;
    if (j < n && (text[j] == '+' || text[j] == '-')) ++j;
    size_t expDigits = 0;
    while (j < n && text[j] >= '0' && text[j] <= '9') ++j, ++expDigits;
    // An exponent letter without digits is left out: "2E+" reads as 2, while "1.5D3" reads as
    // 1500.
    if (expDigits) end = j;
  }
  std::string number(text.substr(start, end - start));
  for (char& c : number)
    if (c == 'd' || c == 'D') c = 'e';
  // from_chars refuses a leading plus sign.
  if (!number.empty() && number[0] == '+') number.erase(0, 1);
  double value = 0;
  auto res = std::from_chars(number.data(), number.data() + number.size(), value);
  // A number out of double's range, such as 1e999, also gives 0.
  if (res.ec != std::errc()) return 0.0;
  return value;
}

std::string EngineNumber(std::string_view field) {
  const std::string text = TrimBlanks(field);
  size_t i = 0, digits = 0, points = 0;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
  for (; i < text.size(); ++i) {
    if (text[i] >= '0' && text[i] <= '9') ++digits;
    else if (text[i] == '.') ++points;
    else break;
  }
  // A blank field stays blank instead of becoming "0". Two points, as in "1.2.3", or a sign alone
  // go on to the engine's reader.
  if (text.empty() || (i == text.size() && digits > 0 && points <= 1)) return text;
  // The engine's reading, digit by digit.
  const double value = engine::DamNumber(text);
  char buf[64];
  // Keeps at most ten significant digits; the result can be wider than a ten-column field.
  std::snprintf(buf, sizeof buf, "%.10g", value);
  return buf;
}

std::vector<std::string> SplitLines(std::string_view text) { return engine::SplitLines(text); }

std::string NormalizeCrLf(std::string_view text) { return engine::WithCrLfEnds(text); }

}  // namespace quelda
