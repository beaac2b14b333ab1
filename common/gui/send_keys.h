// Keystroke synthesis: a key string is turned into keyboard events that are
// delivered, after the calling handler returns, to the widget that has the
// keyboard focus, as if the user had pressed the keys.
//
// The key string: plain characters ("~" is Enter), named keys in braces with
// an optional repeat count ("{END}", "{DOWN 3}", "{F12 2}"; names in any
// letter case), "+", "^" and "%" holding Shift, Ctrl and Alt for the next
// token, groups in parentheses, and sign characters in braces ("{+}", "{~}").
#pragma once

#include <QChar>
#include <QString>
#include <cstdint>
#include <vector>

class QWidget;

namespace quelda {

struct KeyEvent {
  static constexpr std::uint32_t kExtended = 1;
  static constexpr std::uint32_t kKeyUp = 2;
  static constexpr std::uint32_t kUnicode = 4;
  std::uint16_t vk = 0;    // virtual-key code (0 for a Unicode character)
  std::uint16_t scan = 0;  // scan code, or the character of a Unicode event
  std::uint32_t flags = 0;
  QChar text;  // the character a key-down types, if any

  bool operator==(const KeyEvent& o) const {
    return vk == o.vk && scan == o.scan && flags == o.flags;
  }
};

// The keyboard events of a key string. `capsLock`: the Caps Lock state.
std::vector<KeyEvent> KeyStringEvents(const QString& keys, bool capsLock = false);

// Virtual-key code and shift state (1 Shift, 2 Ctrl, 4 Alt) that type a
// character on the keyboard layout (US); -1 when no key types it.
int VkKeyScan(char16_t ch);
// Scan code of a virtual key on the keyboard layout; 0 when it has none.
std::uint16_t ScanCodeOf(std::uint16_t vk);

// Posts the events as key presses and releases to `target`.
void DeliverKeyEvents(const std::vector<KeyEvent>& events, QWidget* target);

// Types the key string into the focused widget; the keys take effect after
// the calling event handler has returned. `wait` is not used.
void SendKeyString(const QString& keys, bool wait = false);

}  // namespace quelda
