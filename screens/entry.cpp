#include "screens/entry.h"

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
  if (k == U'-') return minusAllowed ? KeyVerdict::Accept : KeyVerdict::Refuse;
  return NumericFieldKey(k);
}

std::string CellTypingBuffer::Type(char c) {
  text_ += c;
  return text_;
}

std::optional<std::string> CellTypingBuffer::Backspace(const std::string& cellText) {
  if (!cellText.empty()) text_ = cellText;
  if (text_.empty()) return std::nullopt;
  text_.pop_back();
  return text_;
}

}  // namespace quelda
