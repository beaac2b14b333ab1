// Fixed-column field helpers of the deck and job-text records.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quelda {

// `value` left-justified in `width` columns: filled with blanks, or cut to
// its first `width` characters.
std::string PadField(std::string_view value, size_t width = 10);
// An open last field: `value` cut to its first `width` characters and not
// filled, so that the line ends with it. Every reader (the engines, the
// checkers and this program's own) takes the field's `width` columns only:
// what a save writes past them would be read back as something else.
std::string OpenField(std::string_view value, size_t width = 10);

// What a save makes of a record holding text past column `last`, the last
// column of its last field (first..last) that any reader takes: a value
// that runs on past the field is cut to it ("<subject> "<as stored>", longer
// than its columns first-last; it is read <readAs>, "<cut>", and a save
// writes that."; `readAs` is e.g. "as the engines read it"), other text is
// left out ("the line "..." holds "..." past column <last>, which no program
// reads; a save leaves it out."). No note for a record that ends within the
// field.
std::vector<std::string> TextPastFieldNotes(std::string_view line, size_t first, size_t last,
                                            const std::string& subject, const std::string& readAs);

// Columns first..last (1-based, inclusive) of a record; nullopt when the
// record does not reach column `first`, the part present when it ends inside.
std::optional<std::string> Columns(std::string_view line, size_t first, size_t last);
// The same with leading and trailing blanks removed (TrimBlanks).
std::optional<std::string> TrimmedColumns(std::string_view line, size_t first, size_t last);

// The keyword of a record: columns 1-10 without surrounding blanks.
std::string KeywordOf(std::string_view line);

// The number at the start of a text: leading blanks skipped, then the longest
// prefix that forms a number (sign, digits, point, exponent); 0 without one.
double LeadingNumber(std::string_view text);

// A field of a number as the dam engine reads it: it takes the digits, the
// points and the signs of the field and passes over anything else ("2000.0
// 1" is 2000.01, "1.5E3" is 1.53). A plain number (an optional sign, digits
// with at most one point) and a blank field come back as they stand; other
// text as the number the engine reads, written plainly.
std::string EngineNumber(std::string_view field);

// Lines of a text split as the engines split a deck or a job
// (engines/common/line_ends.h: CR LF, LF or a lone CR; CR CR LF is one line
// end); a last line without a line end counts, an empty text has no line.
std::vector<std::string> SplitLines(std::string_view text);

// Every line end (as SplitLines finds them) made CR LF.
std::string NormalizeCrLf(std::string_view text);

}  // namespace quelda
