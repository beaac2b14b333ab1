/*
 * Cuts lines and fields off strings, takes paths apart, converts between text and numbers, and
 * finds files whose names differ in case from what was asked. The Pop functions shorten the
 * caller's string, so repeated calls walk through it. Number reading goes through ParseDouble,
 * which returns nothing for bad text; SafeCDbl turns that into zero and LogBase10 into an
 * exception. Number output builds on PlainDecimal, which writes no exponent. FindFileNoCase serves
 * both OpenablePath and the folder walk of ExistingFolderOf. Nothing is remembered between calls.
 */
#include "common/text.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <system_error>

namespace quelda {

namespace {

bool IsSep(char c) { return c == '\\' || c == '/'; }

// Both kinds of slash count on any platform, so paths written on other systems split the same way.
// The index runs one ahead of the character, which lets the unsigned counter stop at 0 without
// wrapping.
std::size_t LastSep(std::string_view s) {
  for (std::size_t i = s.size(); i > 0; --i)
    if (IsSep(s[i - 1])) return i - 1;
  return std::string_view::npos;
}

}  // namespace

namespace {

// The exponent of a scientific text written by to_chars ("e+308", "e-05").
int ExponentOf(std::string_view sci, std::size_t e) {
  std::size_t at = e + 1;
  // from_chars accepts a minus sign but no plus sign, so "+308" would otherwise leave the exponent
  // at 0.
  if (at < sci.size() && sci[at] == '+') ++at;
  int exp = 0;
  if (at < sci.size()) std::from_chars(sci.data() + at, sci.data() + sci.size(), exp);
  return exp;
}

// Takes the first `length` characters off `text` and drops `skip` more (the
// separator); without a separator (npos) the whole text goes.
std::string TakeFront(std::string& text, std::size_t length, std::size_t skip) {
  if (length == std::string::npos) {
    std::string all = std::move(text);
    // A moved-from string has an unspecified value, and callers that loop until the text is empty
    // need it to be truly empty.
    text.clear();
    return all;
  }
  std::string front = text.substr(0, length);
  text.erase(0, length + skip);
  return front;
}

}  // namespace

std::string PopLfLine(std::string& text) {
  auto p = text.find('\n');
  // npos must be passed on as it is: npos + 1 wraps to 0, and nothing would be taken off the text.
  return TakeFront(text, p == std::string::npos ? p : p + 1, 0);
}

std::string PopCrLfLine(std::string& text) {
  auto p = text.find('\n');
  if (p == std::string::npos) return TakeFront(text, p, 0);
  // The character before the line feed is dropped: it is the CR of a CR LF
  // pair in every text this program builds. A text starting with a bare LF
  // gives an empty line.
  std::string line = TakeFront(text, p, 1);
  if (!line.empty()) line.pop_back();
  return line;
}

std::string PopTabField(std::string& text) {
  auto p = text.find('\t');
  return TakeFront(text, p, p == std::string::npos ? 0 : 1);
}

std::string FileNameOfPath(std::string_view path) {
  auto p = LastSep(path);
  if (p == std::string_view::npos) return std::string(path);
  return std::string(path.substr(p + 1));
}

// Removes blanks but not tabs or line ends; ParseDouble deals with those itself. A text of blanks
// alone gives an empty string.
std::string TrimBlanks(std::string_view text) {
  std::size_t b = 0, e = text.size();
  while (b < e && text[b] == ' ') ++b;
  while (e > b && text[e - 1] == ' ') --e;
  return std::string(text.substr(b, e - b));
}

std::string ToUpperAscii(std::string_view text) {
  std::string out(text);
  // The cast matters because toupper is undefined for negative values, which a plain char may hold
  // for bytes above 127.
  for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

std::string StripExtension(std::string_view path) {
  std::string t = TrimBlanks(path);
  auto dot = t.rfind('.');
  if (dot == std::string::npos) return t;
  auto sep = LastSep(t);
  // The last dot belongs to a folder name, as in "/home/u/proj.old/run", so there is nothing to
  // strip.
  if (sep != std::string::npos && sep > dot) return t;
  return t.substr(0, dot);
}

// Gives the file name of the path, adding ".OUT" when it has no extension: "/proj/run" gives
// "run.OUT", while "run.QLC" stays as it is.
std::string ListingNameOf(std::string_view path) {
  std::string t = TrimBlanks(path);
  auto sep = LastSep(t);
  std::string name = sep == std::string::npos ? t : t.substr(sep + 1);
  auto dot = t.rfind('.');
  bool hasExt = dot != std::string::npos && (sep == std::string::npos || dot > sep);
  return hasExt ? name : name + ".OUT";
}

int LastUnderscorePos(std::string_view name) {
  auto p = name.rfind('_');
  if (p == std::string_view::npos) return 1;
  // Turns the 0-based index into a position counted from 1: in "run2_13" the underscore has index
  // 4 and the result is 5.
  return static_cast<int>(p) + 1;
}

// Walks the path one folder at a time and returns the folder part without a final separator when
// all of it exists. A separator at the end marks a walk that stopped at a missing folder. The text
// behind the last slash is not examined, so "/deck.QLC" gives "/" and "deck.QLC" gives ".".
std::string ExistingFolderOf(std::string_view path) {
  namespace fs = std::filesystem;
  if (path.empty()) return {};
  std::string p(path);
  std::replace(p.begin(), p.end(), '\\', '/');
  const bool absolute = p[0] == '/';
  // The walk starts behind the root (the drive of other systems); each
  // folder found is spelled as on disk, so a folder typed in another case
  // comes back in its own spelling.
  std::string result = absolute ? "" : ".";
  std::size_t start = absolute ? 1 : 0;
  bool any = false;
  while (true) {
    auto slash = p.find('/', start);
    if (slash == std::string::npos) break;
    std::string part = p.substr(start, slash - start);
    start = slash + 1;
    // Doubled slashes and "." name no new folder.
    if (part.empty() || part == ".") continue;
    fs::path candidate = fs::path(result.empty() ? "/" : result) / part;
    std::error_code ec;
    std::string found;
    // The spelling as typed is tried first; the search through the directory runs only when that
    // fails. A file of the same name does not count.
    if (fs::is_directory(candidate, ec)) {
      found = part;
    } else if (auto alt = FindFileNoCase(candidate); alt && fs::is_directory(*alt, ec)) {
      found = alt->filename().string();
    }
    if (found.empty()) return (result.empty() ? "" : result) + "/";
    // The first folder of a relative path replaces the starting ".", so "a/b/x" gives "a/b" and
    // not "./a/b".
    result = (result == "." && !any) ? found : result + "/" + found;
    any = true;
  }
  if (!any) return absolute ? "/" : ".";
  return result;
}

// Accepts text that is wholly one finite number, apart from surrounding white space and a leading
// plus. Reading with from_chars makes the result independent of the locale.
std::optional<double> ParseDouble(std::string_view text) {
  std::string t = TrimBlanks(text);
  while (!t.empty() && (t.back() == '\t' || t.back() == '\r' || t.back() == '\n')) t.pop_back();
  std::size_t b = 0;
  while (b < t.size() && (t[b] == '\t')) ++b;
  std::string_view s(t);
  s.remove_prefix(b);
  if (s.empty()) return std::nullopt;
  // from_chars does not accept a leading plus sign.
  if (s[0] == '+') s.remove_prefix(1);
  if (s.empty()) return std::nullopt;
  double v = 0;
  auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), v, std::chars_format::general);
  // Reading stops at the first character that does not fit, so the end pointer must be checked:
  // "1.2.3" stops after "1.2" and is refused.
  if (ec != std::errc() || ptr != s.data() + s.size()) return std::nullopt;
  // from_chars also reads words such as "inf" and "nan", which are refused here.
  if (!std::isfinite(v)) return std::nullopt;
  return v;
}

// A result of 0 may mean a real zero or unreadable text; callers that must tell them apart need
// ParseDouble.
double SafeCDbl(std::string_view text) {
  auto v = ParseDouble(text);
  return v ? *v : 0.0;
}

double RoundVariant(double value, int decimals) {
  double scale = std::pow(10.0, decimals);
  double scaled = value * scale;
  // A value so large that scaling overflows has no decimals to round.
  if (!std::isfinite(scaled)) return value;
  double r = std::nearbyint(scaled);  // default rounding mode: ties to even
  return r / scale;
}

// Expects a value that is not finite. NaN is the one value unequal to itself and must be tested
// first, since NaN > 0 is false and would end up as "-Inf".
std::string NonFiniteText(double value) { return value != value ? "NaN" : (value > 0 ? "Inf" : "-Inf"); }

std::string PlainDecimal(double value) {
  if (value == 0) return "0";
  if (!std::isfinite(value)) return NonFiniteText(value);
  char buf[64];
  // 15 significant digits (to_chars ignores the locale), then written out
  // without exponent.
  auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific, 14);
  std::string sci(buf, res.ptr);
  bool neg = sci[0] == '-';
  if (neg) sci.erase(0, 1);
  const auto e = sci.find('e');
  // Read before the mantissa is cut, since the exponent stands behind the 'e'.
  const int exp = ExponentOf(sci, e);
  std::string mant = sci.substr(0, e);
  mant.erase(std::remove(mant.begin(), mant.end(), '.'), mant.end());
  while (mant.size() > 1 && mant.back() == '0') mant.pop_back();
  std::string out;
  int pointPos = exp + 1;  // digits before the decimal point
  // No digits stand before the point. For 1e-7 pointPos is -6, so six zeros go between "0." and
  // "1", giving "0.0000001".
  if (pointPos <= 0) {
    out = "0." + std::string(static_cast<std::size_t>(-pointPos), '0') + mant;
  } else if (static_cast<std::size_t>(pointPos) >= mant.size()) {
    out = mant + std::string(static_cast<std::size_t>(pointPos) - mant.size(), '0');
  } else {
    out = mant.substr(0, pointPos) + "." + mant.substr(pointPos);
  }
  return neg ? "-" + out : out;
}

bool WholePartFits(double value, std::size_t width) {
  if (!std::isfinite(value)) return false;
  const std::string text = PlainDecimal(value);
  const auto point = text.find('.');
  // Counts the characters before the point, a minus sign included; decimals do not count against
  // the width.
  return (point == std::string::npos ? text.size() : point) <= width;
}

std::string GeneralNumber(double value, int digits) {
  if (!std::isfinite(value)) return NonFiniteText(value);
  if (value == 0) return "0";
  const double a = std::fabs(value);
  // From 1e15 on a whole part has at least 16 digits, more than the 15 that PlainDecimal writes,
  // so very large and very small values get an exponent.
  if (a >= 1e15 || a < 1e-15) {
    char buf[64];
    // digits includes the one before the point: with 7, 2.5e16 becomes "2.500000e+16", and
    // trimming then leaves "2.5".
    auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific, digits - 1);
    std::string s(buf, res.ptr);
    const auto e = s.find('e');
    std::string mant = s.substr(0, e);
    if (mant.find('.') != std::string::npos) {
      while (mant.back() == '0') mant.pop_back();
      if (mant.back() == '.') mant.pop_back();
    }
    const int exp = ExponentOf(s, e);
    char ebuf[16];
    std::snprintf(ebuf, sizeof ebuf, "E%c%02d", exp < 0 ? '-' : '+', exp < 0 ? -exp : exp);
    return mant + ebuf;
  }
  // Round to `digits` significant digits, then write without exponent.
  char buf[64];
  auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific, digits - 1);
  // Rounding goes through text: 10.19999980926514 at 7 digits becomes "1.020000e+01" and is read
  // back as 10.2, which drops the digits left over from single precision.
  const double rounded = std::strtod(std::string(buf, res.ptr).c_str(), nullptr);
  std::string t = PlainDecimal(rounded);
  return t;
}

std::string SignedGeneralNumber(double value, int digits) {
  std::string t = GeneralNumber(value, digits);
  const bool negative = !t.empty() && t[0] == '-';
  if (negative) t.erase(0, 1);
  // The size test keeps a lone "0" whole, and the sign is already off, so "-0.5" also reaches the
  // point and becomes "-.5".
  if (t.size() > 1 && t[0] == '0' && t[1] == '.') t.erase(0, 1);
  return (negative ? "-" : " ") + t;
}

// Adds half a unit of the last decimal and then cuts the text, so halves move away from zero,
// unlike in RoundVariant. A text without a point, such as "Inf", is returned as it is.
std::string FormatRounded(double value, int decimals) {
  double half = 0.5 * std::exp(-decimals * std::log(10.0));
  // The extra 0.000005 lifts values just below a half and leaves decimals to cut: 99.95 at one
  // decimal becomes 100.000005 and then "100.0", where 100 alone would have no point. The test
  // includes half, so -0.04 takes the first branch and gives "0.0" without a minus sign.
  double work = (value + half >= 0) ? value + half + 0.000005 : value - half - 0.000005;
  work = RoundVariant(work, 8);
  std::string t = PlainDecimal(work);
  auto d = t.rfind('.');
  // d is 0-based here: keep the point and `decimals` digits after it.
  if (d != std::string::npos && t.size() >= d + 1 + static_cast<std::size_t>(decimals))
    t = t.substr(0, d + 1 + static_cast<std::size_t>(decimals));
  return t;
}

double LogBase10(double value) {
  // Written as a negation so that NaN, for which each comparison is false, is refused together
  // with zero and negative values.
  if (!(value > 0)) throw std::invalid_argument("Invalid procedure call or argument");
  return std::log(value) / std::log(10.0);
}

double LogBase10(std::string_view text) {
  auto v = ParseDouble(text);
  if (!v) throw std::invalid_argument("Type mismatch");
  return LogBase10(*v);
}

std::string RemoveChar(std::string_view text, std::string_view ch) {
  // An empty or longer ch removes nothing and the text comes back whole.
  if (ch.size() != 1) return std::string(text);
  std::string out;
  out.reserve(text.size());
  for (char c : text)
    if (c != ch[0]) out += c;
  return out;
}

// Looks for the exact name first, then scans the folder for the same name in another case. Among
// those, a match with the same stem as asked wins over one that differs there too. The folder part
// itself must be spelled correctly, and directories are found as well as files.
std::optional<std::filesystem::path> FindFileNoCase(const std::filesystem::path& path) {
  namespace fs = std::filesystem;
  std::error_code ec;
  if (fs::exists(path, ec)) return path;
  const fs::path dir = path.parent_path().empty() ? fs::path(".") : path.parent_path();
  const std::string wantName = path.filename().string();
  const std::string wantStem = path.stem().string();
  const std::string wantUpper = ToUpperAscii(wantName);
  std::optional<std::string> sameStem, anyCase;
  // The forms with an error code end the loop on a missing or unreadable folder instead of
  // throwing.
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (ToUpperAscii(name) != wantUpper) continue;
    std::optional<std::string>& slot = it->path().stem().string() == wantStem ? sameStem : anyCase;
    // Directory order is not fixed, so the smallest name in byte order is kept: "x.Out" wins over
    // "x.oUT" because capitals come first.
    if (!slot || name < *slot) slot = name;
  }
  const std::optional<std::string>& best = sameStem ? sameStem : anyCase;
  if (!best) return std::nullopt;
  // Built from the caller's own folder part, so a bare name comes back bare, without the "." used
  // for the scan.
  return path.parent_path().empty() ? fs::path(*best) : path.parent_path() / *best;
}

std::string OpenablePath(const std::string& path) {
  if (path.empty()) return path;
  const auto found = FindFileNoCase(std::filesystem::path(path));
  // Without a match the path goes back unchanged, so the caller's attempt to open it fails under
  // the name that was asked for.
  return found ? found->string() : path;
}

}  // namespace quelda
