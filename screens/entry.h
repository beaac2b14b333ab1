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

#include <cstddef>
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

// Every grid cell goes into a ten-column field of the deck or a job, and
// every reader (the engines, the checkers, the deck reader) takes those ten
// columns only: a cell takes no more characters as it is typed, so what the
// grid shows is what a save keeps and an open shows again.
inline constexpr std::size_t kGridCellWidth = 10;

// The text boxes of the input screens. Titles, IDs, labels and descriptions
// are free text; every other box holds a number, and takes only what a
// number needs: digits, one point and, where negatives make sense
// (elevations, stations, times, curve coefficients), one leading minus
// sign. A letter typed into a number box would reach the deck, where the
// engines read it as 0 without a word.
enum class BoxKind { FreeText, Number, SignedNumber };
// By the store's full name of the box ("frmDamSurface.txtCrestWidth").
BoxKind TextBoxKind(const std::string& fullName);
// `text` is a number being written: empty, or an optional leading "-"
// (SignedNumber only), digits and at most one point ("-", "." and "1."
// pass), then perhaps a power of ten: "e" or "E" after a digit, a sign and
// digits ("1.5e", "1.5e-" and "1.5e-3" pass).
bool NumberTextAllowed(const std::u32string& text, BoxKind kind);
// What a number box keeps of an allowed `text`: the text itself, but for a
// power of ten, which the dam engine's reading does not know ("1.5E3" is
// 1.53 to it): the same number written out ("1.5e3" is "1500", "25e-3"
// "0.025"), the point moved by the power without rounding; the mantissa
// alone while the power has no digit yet.
std::string BoxNumberText(const std::u32string& text);
// The columns of the deck field that a number box is written to: the grid
// cells' kGridCellWidth, but for the few narrower fields. A box takes no
// more, as a grid cell does: the writer would cut the rest off, and the
// deck would hold another number than the box shows.
std::size_t BoxFieldWidth(const std::string& fullName);
// A key typed into a box of `kind` showing `text`, with the characters
// [selectionStart, selectionStart + selectionLength) selected (the cursor at
// selectionStart when nothing is): the grids' key filter, then the whole
// text the key would leave must still be a number (NumberTextAllowed) whose
// BoxNumberText has at most `width` characters. Control characters other than Backspace and Enter (the
// editing shortcuts Ctrl+A, C, V, X, Z) pass to the box, whose paste is
// checked as a whole.
KeyVerdict NumberBoxKey(char32_t key, BoxKind kind, const std::u32string& text, int selectionStart,
                        int selectionLength, std::size_t width);

// What keeps a value pasted into a grid cell out of it. Typing takes only
// the keys of a number, one at a time, into at most kGridCellWidth
// characters; a paste carries a whole value at once, which must be a
// number as it stands: an optional leading minus sign (where the grid
// takes one), digits, at most one point, at least one digit. A letter, a
// second point or a lone minus sign would reach the deck, where the engines
// read it as 0 without a word.
enum class PastedValueFault { None, NotANumber, Negative, TooLong };
// `text` as the cell would hold it (blanks around it trimmed); an empty text
// empties the cell and has no fault.
PastedValueFault GridValueFault(const std::string& text, bool minusAllowed);
// The fault in the words of a message: "is not a number", ...
const char* PastedValueFaultText(PastedValueFault fault);

// The typing buffer of one grid.
class CellTypingBuffer {
 public:
  // A new current cell, a click, or Enter: the next key replaces the cell.
  void Clear() { text_.clear(); }
  const std::string& Text() const { return text_; }
  // An accepted character: the cell's new text; nothing when the cell
  // already holds kGridCellWidth characters (the key is refused).
  std::optional<std::string> Type(char c);
  // Backspace on a cell showing `cellText`: the cell's new text, or nothing
  // when there is nothing to remove.
  std::optional<std::string> Backspace(const std::string& cellText);

 private:
  std::string text_;
};

}  // namespace quelda
