/*
 * Judges what may be typed or pasted into number boxes and grid cells. The key filters build on
 * each other: the field filter sorts single characters, the grid filter adds the minus sign, and
 * the box filter also tries the whole text the key would leave, both for its form and for its
 * written-out width. Pasted grid values take a separate, stricter test that knows no powers of
 * ten. The only state is the typing buffer, which its owner must clear whenever another cell
 * becomes current.
 */
#include "screens/entry.h"

#include <algorithm>
#include <string_view>
#include <utility>

namespace quelda {

namespace {

constexpr char32_t kBackspace = 8, kTab = 9, kLineFeed = 10, kReturn = 13, kEscape = 27,
                   kDelete = 127;

bool IsDigit(char32_t k) { return k >= U'0' && k <= U'9'; }

// Keys whose text is a control character that no key filter of the screens
// sees as typed (their widgets and the window act on them).
bool PassesUnseen(char32_t k) { return k == 0 || k == kTab || k == kEscape || k == kDelete; }

}  // namespace

KeyVerdict NumericFieldKey(char32_t k) {
  if (PassesUnseen(k)) return KeyVerdict::Pass;
  if (k == kReturn || k == kLineFeed) return KeyVerdict::Enter;
  if (k == kBackspace) return KeyVerdict::Backspace;
  if (IsDigit(k) || k == U'.') return KeyVerdict::Accept;
  return KeyVerdict::Refuse;
}

KeyVerdict GridCellKey(char32_t k, bool minusAllowed) {
  // Settled before the shared filter, which would refuse every minus sign.
  if (k == U'-') return minusAllowed ? KeyVerdict::Accept : KeyVerdict::Refuse;
  return NumericFieldKey(k);
}

namespace {

// The boxes of the input screens that hold no number.
constexpr std::string_view kFreeTextBoxes[] = {
    "frmProjectInformation.txtWatershedID", "frmStructureTable.txtStructureID",
    "frmHydrographData.txtTitle",           "frmAuxSpillwayProfile.txtDescript",
    "frmAuxSpillways.txtsway(0)",           "frmAuxSpillways.txtsway(1)",
    "frmAuxSpillways.txtsway(2)",
};

// The number boxes that may hold a negative value: elevations, stations,
// times and the fitted coefficients and exponents of the headcut curves.
constexpr std::string_view kSignedBoxes[] = {
    "frmDamSurface.textConduitBaseElevation",
    "frmDamSurface.textConduitProfileStation",
    "frmStructureTable.txtStartRouting",
    "frmStructureTable.txtValleyFloor",
    "frmHydrographData.txtStartTime",
    "frmHydrographData.txtDrawdownElevation",
    "frmPSConduit.txtHighStageCrest",
    "frmPSConduit.txtLowStageCrest",
    "frmPSConduit.txtInvertElevAtRiser",
    "frmPSConduit.txtInvertElevAtOutlet",
    "frmPSConduit.txtElevationAtBend",
    "frmPSConduit.txtElevationAtOutlet",
    "frmAuxSpillwayProfile.txtElevation",
    "frmAuxSpillwayProfile.txtEnd",
    "frmAuxSpillwayProfile.txtBarrier",
    "frmHeadcut.txta1",
    "frmHeadcut.txtb1",
    "frmHeadcut.txta2",
    "frmHeadcut.txtb2",
    "frmHeadcut.txtc2",
};

// The number boxes whose deck field is narrower than a grid cell's.
constexpr std::pair<std::string_view, std::size_t> kNarrowFields[] = {
    {"frmPSConduit.txtNumOfConduit", 5},     // PSpDATA columns 11-15
    {"frmPSConduit.txtLengthOfConduit", 5},  // PSpDATA columns 16-20
    {"frmAuxSpillwayProfile.txtBottom", 9},  // ASSURFACE columns 31-39
};

bool Listed(const auto& list, const std::string& name) {
  return std::find(std::begin(list), std::end(list), name) != std::end(list);
}

}  // namespace

// A box in neither list counts as an unsigned number, so a new box for titles or negative values
// must be listed by its exact full name, or its letters or minus sign are refused.
BoxKind TextBoxKind(const std::string& fullName) {
  if (Listed(kFreeTextBoxes, fullName)) return BoxKind::FreeText;
  return Listed(kSignedBoxes, fullName) ? BoxKind::SignedNumber : BoxKind::Number;
}

std::size_t BoxFieldWidth(const std::string& fullName) {
  for (const auto& [name, width] : kNarrowFields)
    if (name == fullName) return width;
  return kGridCellWidth;
}

bool NumberTextAllowed(const std::u32string& text, BoxKind kind) {
  if (kind == BoxKind::FreeText) return true;
  bool point = false, digit = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char32_t c = text[i];
    if (IsDigit(c)) {
      digit = true;
      continue;
    }
    if (c == U'.' && !point) {
      point = true;
      continue;
    }
    if (c == U'-' && i == 0 && kind == BoxKind::SignedNumber) continue;
    // A power of ten after the digits: its letter, a sign, its digits.
    if ((c == U'e' || c == U'E') && digit) {
      // Everything after the letter is judged here and ends the scan, so "1e5.2" fails on its
      // point. No digit is required yet, or "1e" and "1e-" could not be typed on the way to
      // "1e-3".
      std::size_t j = i + 1;
      if (j < text.size() && (text[j] == U'-' || text[j] == U'+')) ++j;
      for (; j < text.size(); ++j)
        if (!IsDigit(text[j])) return false;
      return true;
    }
    return false;
  }
  return true;
}

// Expects text that NumberTextAllowed has passed, since the characters after the power's sign are
// taken as digits unchecked. Without a power the text comes back as it stands, leading zeros
// included.
std::string BoxNumberText(const std::u32string& text) {
  std::string ascii;
  // One character for one, so the length compared with the field's width stays right.
  for (const char32_t c : text) ascii += static_cast<char>(c <= 0x7F ? c : '?');
  const std::size_t e = ascii.find_first_of("eE");
  if (e == std::string::npos) return ascii;
  const std::string mantissa = ascii.substr(0, e);
  std::string power = ascii.substr(e + 1);
  if (!power.empty() && power[0] == '+') power.erase(0, 1);
  if (power.empty() || power == "-") return mantissa;  // the power not typed yet
  const bool negative = !mantissa.empty() && mantissa[0] == '-';
  std::string digits = mantissa.substr(negative ? 1 : 0);
  const std::size_t dot = digits.find('.');
  // Counts the digits before the decimal point; a mantissa without one has it after its last
  // digit. "1.5" gives digits "15" and point 1.
  long point = static_cast<long>(dot == std::string::npos ? digits.size() : dot);
  if (dot != std::string::npos) digits.erase(dot, 1);
  // Powers past any field's width give texts no box takes; the bound keeps
  // the shifting below small.
  const bool down = power[0] == '-';
  long shift = 0;
  // Capped at each step, so even a very long power cannot overflow: "999" goes 9, 40, 40.
  for (std::size_t i = down ? 1 : 0; i < power.size(); ++i) shift = std::min(shift * 10 + (power[i] - '0'), 40L);
  if (down) shift = -shift;
  point += shift;
  // The point moved by the power, as the digits stand: no rounding.
  if (point <= 0) {
    // For "25e-3" the point goes from 2 to -1: one zero in front gives "025", and the result is
    // "0.025".
    digits.insert(0, static_cast<std::size_t>(-point), '0');
    point = 0;
  }
  // For "1.5e3" the point goes from 1 to 4, past the two digits "15", so two zeros are added to
  // give "1500".
  if (point > static_cast<long>(digits.size())) digits.append(static_cast<std::size_t>(point) - digits.size(), '0');
  std::string whole = digits.substr(0, static_cast<std::size_t>(point));
  std::string fraction = digits.substr(static_cast<std::size_t>(point));
  while (whole.size() > 1 && whole[0] == '0') whole.erase(0, 1);
  if (whole.empty()) whole = "0";
  while (!fraction.empty() && fraction.back() == '0') fraction.pop_back();
  return (negative ? "-" : "") + whole + (fraction.empty() ? "" : "." + fraction);
}

KeyVerdict NumberBoxKey(char32_t key, BoxKind kind, const std::u32string& text, int selectionStart,
                        int selectionLength, std::size_t width) {
  if (kind == BoxKind::FreeText) return KeyVerdict::Pass;
  // The power of ten's letter and its sign, and a leading minus sign, are
  // tried as the text they would leave.
  const bool power = key == U'e' || key == U'E' || key == U'+' || key == U'-';
  // The minus sign skips the grid filter even in an unsigned box, because it may belong to a
  // power: after "1.5e" it is accepted, at the start of the text it is refused by the test below.
  const KeyVerdict verdict = power ? KeyVerdict::Accept : GridCellKey(key, kind == BoxKind::SignedNumber);
  // Shortcuts such as Ctrl+C arrive as control characters that the filter refuses. Enter already
  // has its own verdict and is not caught here.
  if (verdict == KeyVerdict::Refuse && key < 32 && key != kBackspace) return KeyVerdict::Pass;
  if (verdict != KeyVerdict::Accept) return verdict;
  const auto size = static_cast<int>(text.size());
  // The clamps keep the replacement inside the text, as a start past its end would make replace
  // throw.
  const int start = std::clamp(selectionStart, 0, size);
  const int length = std::clamp(selectionLength, 0, size - start);
  std::u32string after = text;
  after.replace(static_cast<std::size_t>(start), static_cast<std::size_t>(length), 1, key);
  // The form is tested first because BoxNumberText relies on it. The width applies to the
  // written-out number: in a five-column box "1e4" fits as "10000", but "1e5" is refused.
  return NumberTextAllowed(after, kind) && BoxNumberText(after).size() <= width ? KeyVerdict::Accept
                                                                                : KeyVerdict::Refuse;
}

// The faults are ranked: a text that is no number is reported as such before its sign or length is
// looked at. The minus sign counts towards the width, so "-123456789" just fits.
PastedValueFault GridValueFault(const std::string& text, bool minusAllowed) {
  if (text.empty()) return PastedValueFault::None;
  const bool negative = text[0] == '-';
  bool point = false, digit = false;
  // Starting past a leading minus sign leaves any second one to the last branch, as not a number.
  for (std::size_t i = negative ? 1 : 0; i < text.size(); ++i) {
    const char c = text[i];
    if (IsDigit(static_cast<unsigned char>(c))) {
      digit = true;
    } else if (c == '.' && !point) {
      point = true;
    } else {
      return PastedValueFault::NotANumber;
    }
  }
  if (!digit) return PastedValueFault::NotANumber;
  if (negative && !minusAllowed) return PastedValueFault::Negative;
  if (text.size() > kGridCellWidth) return PastedValueFault::TooLong;
  return PastedValueFault::None;
}

const char* PastedValueFaultText(PastedValueFault fault) {
  switch (fault) {
    case PastedValueFault::NotANumber: return "is not a number";
    case PastedValueFault::Negative: return "is negative, and the cell takes no minus sign";
    case PastedValueFault::TooLong:
      // Stops the build if the width changes while the literal 10 in the message does not.
      static_assert(kGridCellWidth == 10, "the message names the cell's width");
      return "has more than the 10 characters a cell holds";
    case PastedValueFault::None: break;
  }
  return "";
}

std::optional<std::string> CellTypingBuffer::Type(char c) {
  if (text_.size() >= kGridCellWidth) return std::nullopt;
  text_ += c;
  return text_;
}

std::optional<std::string> CellTypingBuffer::Backspace(const std::string& cellText) {
  // Adopting the shown text lets typing go on from it. With "12.5" in the cell and a cleared
  // buffer, Backspace leaves "12." and a following 7 makes "12.7", not "7".
  if (!cellText.empty()) text_ = cellText;
  if (text_.empty()) return std::nullopt;
  text_.pop_back();
  return text_;
}

}  // namespace quelda
