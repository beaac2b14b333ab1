// The two entry patterns of the input screens, without any widget.
//
// Numeric text fields: the digits, the point and Backspace are typed;
// Enter ends the field (its check, then the move to its successor); every
// other character, the clipboard shortcuts' control characters included, is
// refused with a beep. Keys that carry no character (arrows, Tab, Delete)
// are not the filter's business and pass.
//
// Grid cells: the grids are never edited in place. A typing buffer holds
// what was typed into the current cell since it became current; each
// accepted character is appended and the cell shows the whole buffer, so the
// first key typed into a cell replaces its old text. Backspace starts from
// the cell's text. Typed text is never tested as a number ("1-2..3" passes).
#pragma once

#include <optional>
#include <string>

namespace quelda {

enum class KeyVerdict {
  Accept,     // a character to type
  Backspace,  // drop the last character
  Enter,      // end the entry (the field's or grid's own Enter rule)
  Refuse,     // swallow with a beep
  Pass,       // not a character key: the widget handles it as usual
};

// `key`: the character a key press produces (0 for none), as the key
// event's text gives it.
KeyVerdict NumericFieldKey(char32_t key);
// Grid cells accept the minus sign too where `minusAllowed` (the Dam
// Surface, Structure Table and Tailwater grids).
KeyVerdict GridCellKey(char32_t key, bool minusAllowed);

// The typing buffer of one grid.
class CellTypingBuffer {
 public:
  // A new current cell, a click, or Enter: the next key replaces the cell.
  void Clear() { text_.clear(); }
  const std::string& Text() const { return text_; }
  // An accepted character: the cell's new text.
  std::string Type(char c);
  // Backspace on a cell showing `cellText`: the cell's new text, or nothing
  // when there is nothing to remove.
  std::optional<std::string> Backspace(const std::string& cellText);

 private:
  std::string text_;
};

}  // namespace quelda
