// Text, path and number helpers shared by the interactive program.
// Positions are 1-based where a result is a position. Numbers are read and
// written in the C locale whatever the user's locale is.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace quelda {

// First line of `text` with its line end (LF, and the CR before it if any);
// `text` keeps the rest. Without a LF the whole text is returned.
std::string PopLfLine(std::string& text);
// First line of `text` without its line end (CR LF, or a bare LF, in which
// case the character before the LF is dropped too, as the record readers
// have always done); `text` keeps the rest.
std::string PopCrLfLine(std::string& text);
// First TAB-delimited field of `text`; `text` keeps what follows the TAB.
std::string PopTabField(std::string& text);

// Paths: "\" separates (decks and indexes written elsewhere hold it), and so
// does "/" on this system.
std::string FileNameOfPath(std::string_view path);
std::string StripExtension(std::string_view path);
std::string ListingNameOf(std::string_view path);
int LastUnderscorePos(std::string_view name);
// The existing folder part of `path`, each folder name spelled as on disk;
// the longest existing prefix followed by "/" when a folder is missing.
// An empty path gives an empty text (the caller reports it).
std::string ExistingFolderOf(std::string_view path);

// Text to number, "." as decimal point; 0 on any failure.
double SafeCDbl(std::string_view text);
// Rounds by magnitude and shows exactly `decimals` decimals.
std::string FormatRounded(double value, int decimals);
// Rounds to `decimals` places, a tie going to the even digit; a value too
// large to scale (or not finite) comes back as it is.
double RoundVariant(double value, int decimals);
// log10 of a value; throws std::invalid_argument for zero, negative values
// or a text that is not a number.
double LogBase10(double value);
double LogBase10(std::string_view text);
std::string RemoveChar(std::string_view text, std::string_view ch);

// Plain decimal text of a value: up to 15 significant digits, no exponent,
// C locale; "Inf", "-Inf" or "NaN" (NonFiniteText) for a value that is no
// number; never throws.
std::string PlainDecimal(double value);
// "Inf", "-Inf" or "NaN": the text of a value that is not finite.
std::string NonFiniteText(double value);
// The value is finite and the whole part of its PlainDecimal text (with the
// sign) is at most `width` characters: cutting that text to `width` keeps
// the number's magnitude, losing decimals at most.
bool WholePartFits(double value, std::size_t width);
// Short number text: at most `digits` significant digits, no trailing
// zeros, C locale; values of 1e15 and more (or below 1e-15) in exponent form
// ("1.5E+16"). GeneralNumber writes as a number joined to a text does:
// "12.5", "0.5", "-0.5". SignedGeneralNumber writes as a graph's tic number
// does: a blank in place of the sign of a value that is not negative and no
// zero before the point: " 12.5", " .5", "-.5", " 0".
std::string GeneralNumber(double value, int digits);
std::string SignedGeneralNumber(double value, int digits);

// Strict C-locale number parse of a trimmed text; nullopt when the text is
// not a number as a whole.
std::optional<double> ParseDouble(std::string_view text);

std::string TrimBlanks(std::string_view text);
std::string ToUpperAscii(std::string_view text);

// The one lookup for a file that a run, an engine or another system names
// (".OUT" / ".out", "SAMP1.lhi" asked for as "SAMP1.LHI"): the exact path
// when it exists; otherwise the entry of its folder whose name differs only
// in the letter case of its extension; otherwise one whose whole name
// differs only in letter case. Among several candidates of one kind the
// first in byte order wins, so the answer never depends on the order of a
// folder listing. nullopt when nothing matches.
std::optional<std::filesystem::path> FindFileNoCase(const std::filesystem::path& path);
// The path to open for `path`: what FindFileNoCase finds, else `path` as
// given (an open of it then fails as it would have).
std::string OpenablePath(const std::string& path);

}  // namespace quelda
