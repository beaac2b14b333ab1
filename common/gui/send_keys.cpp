/*
 * Turns a key string into a list of key-down and key-up records and posts them to a widget as Qt
 * key events. SendKeyString parses the string at once but delivers from a zero timer, and picks
 * the target only when that timer fires. Reader walks the string with one cursor, `pos_`; a
 * modifier sign recurses into the next token, so its release follows whatever it holds.
 * DeliverKeyEvents rebuilds the modifier state from the sequence of records, so a list must be
 * delivered whole and in order.
 */
#include "common/gui/send_keys.h"

#include <QApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <string>

namespace quelda {

namespace {

constexpr std::uint16_t kShift = 16, kCtrl = 17, kAlt = 18, kEnter = 13;

struct NamedKey {
  std::uint16_t vk;
  bool extended;
};

const std::map<QString, NamedKey>& NamedKeys() {
  static const std::map<QString, NamedKey> table = [] {
    std::map<QString, NamedKey> t;
    auto add = [&t](std::initializer_list<const char*> names, std::uint16_t vk, bool ext) {
      for (const char* n : names) t[QString::fromLatin1(n)] = {vk, ext};
    };
    add({"BACKSPACE", "BS", "BKSP"}, 8, false);
    add({"BREAK"}, 19, true);
    add({"CAPSLOCK"}, 20, false);
    add({"DELETE", "DEL"}, 46, true);
    add({"DOWN"}, 40, true);
    add({"END"}, 35, true);
    add({"ENTER"}, 13, false);
    add({"ESC"}, 27, false);
    add({"HELP"}, 47, false);
    add({"HOME"}, 36, true);
    add({"INS", "INSERT"}, 45, true);
    add({"LEFT"}, 37, true);
    add({"NUMLOCK"}, 144, true);
    add({"PGDN"}, 34, true);
    add({"PGUP"}, 33, true);
    add({"PAUSE"}, 19, false);
    add({"PRINT"}, 42, true);
    add({"PRTSC", "PRTSCN", "PRINTSCRN", "PRINTSCREEN"}, 44, true);
    add({"RIGHT"}, 39, true);
    add({"SCROLLLOCK"}, 145, false);
    add({"SELECT"}, 41, false);
    add({"TAB"}, 9, false);
    add({"UP"}, 38, true);
    for (int f = 1; f <= 16; ++f)
      t[QStringLiteral("F%1").arg(f)] = {static_cast<std::uint16_t>(111 + f), false};
    return t;
  }();
  return table;
}

// One call's reading state.
class Reader {
 public:
  Reader(const QString& keys, bool capsLock) : keys_(keys), capsLock_(capsLock) {}

  // Ends because each Token call moves `pos_` on by at least one character. The events are moved
  // out, so a Reader serves one run.
  std::vector<KeyEvent> Run() {
    while (pos_ < keys_.size()) Token();
    return std::move(events_);
  }

 private:
  void Push(std::uint16_t vk, std::uint16_t scan, std::uint32_t flags, QChar text = QChar()) {
    events_.push_back(KeyEvent{vk, scan, flags, text});
  }

  void Modifier(std::uint16_t vk, bool up) { Push(vk, 0, up ? KeyEvent::kKeyUp : 0); }

  // Both records carry the character in `scan`, because with vk 0 DeliverKeyEvents takes the Qt
  // key from there; only the press carries text to type.
  void Unicode(QChar ch) {
    Push(0, ch.unicode(), KeyEvent::kUnicode, ch);
    Push(0, ch.unicode(), KeyEvent::kUnicode | KeyEvent::kKeyUp);
  }

  // Shift is skipped while a "+" already holds it; otherwise the release at the end would let go
  // of the held Shift too early. "A" gives Shift down, 65 down, 65 up, Shift up, and "+A" gives
  // the same four records with the Shift pair coming from Hold.
  void SendKey(std::uint16_t vk, bool shift, bool extended, bool ctrlAlt, QChar text = QChar()) {
    const bool pressShift = shift && !(held_ & 1);
    if (pressShift) Modifier(kShift, false);
    if (ctrlAlt) {
      Modifier(kCtrl, false);
      Modifier(kAlt, false);
    }
    Push(vk, 0, extended ? KeyEvent::kExtended : 0, text);
    Push(vk, ScanCodeOf(vk), KeyEvent::kKeyUp);
    if (ctrlAlt) {
      Modifier(kCtrl, true);
      Modifier(kAlt, true);
    }
    if (pressShift) Modifier(kShift, true);
  }

  // A plain character; `tildeIsEnter` false for "~" in braces.
  void Plain(QChar ch, bool tildeIsEnter = true) {
    if (ch.unicode() > 255) {
      Unicode(ch);
      return;
    }
    int vk = 0, state = 0;
    // Enter goes out with no Shift state. From "{~}" the character takes the other branch and
    // becomes key 0xC0 with Shift.
    if (ch == QLatin1Char('~') && tildeIsEnter) {
      vk = kEnter;
    } else {
      // The result packs the key in the low byte and the shift state in the next: "?" gives 0x1BF,
      // key 0xBF with Shift. The -1 is tested before the split, since masking would turn it into
      // key 255.
      const int r = VkKeyScan(ch.unicode());
      if (r == -1) {
        Unicode(ch);
        return;
      }
      vk = r & 0xFF;
      state = (r >> 8) & 0xFF;
    }
    bool shift = (state & 1) != 0;
    const char16_t c = ch.unicode();
    // With Caps Lock on, "a" needs Shift and "A" does not, so each still types itself.
    if (capsLock_ && ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))) shift = !shift;
    const bool ctrlAlt = (state & 2) || (state & 4);
    SendKey(static_cast<std::uint16_t>(vk), shift, false, ctrlAlt, vk == kEnter ? QChar() : ch);
  }

  void Token() {
    const QChar ch = keys_[pos_];
    ++pos_;
    if (ch == QLatin1Char('+')) {
      Hold(kShift, 1);
    } else if (ch == QLatin1Char('^')) {
      Hold(kCtrl, 2);
    } else if (ch == QLatin1Char('%')) {
      Hold(kAlt, 4);
    } else if (ch == QLatin1Char('(')) {
      Group();
    } else if (ch == QLatin1Char('{')) {
      Braced();
    } else {
      Plain(ch);
    }
  }

  // Signs nest through Token: "+^a" presses Shift, then Ctrl, types the key, and releases Ctrl
  // before Shift. `held_` is set before the token is read so that SendKey sees it.
  void Hold(std::uint16_t vk, std::uint32_t bit) {
    Modifier(vk, false);
    held_ |= bit;
    // A sign at the end of the string has no token to hold its key for: the
    // key is pressed and released alone.
    if (pos_ < keys_.size()) Token();
    Modifier(vk, true);
    held_ &= ~bit;
  }

  void Group() {
    const qsizetype open = pos_ - 1;
    const qsizetype close = keys_.indexOf(QLatin1Char(')'), open);
    // The cursor stays just past the "(", so the rest is read as ordinary tokens: "()" types ")".
    if (close < 0 || close == open + 1) return;  // the "(" is dropped
    // Characters go straight to Plain, so within a group "+", "^", "%" and "{" are typed as
    // themselves, while "~" is still Enter.
    for (qsizetype i = open + 1; i < close; ++i) Plain(keys_[i]);
    pos_ = close + 1;
  }

  void Braced() {
    const qsizetype open = pos_ - 1;
    // The search skips the first character after the "{", so "{}}" is read as a braced "}" and
    // types it.
    const qsizetype close = keys_.indexOf(QLatin1Char('}'), open + 2);
    if (close < 0) return;  // the "{" is dropped
    const QString content = keys_.mid(open + 1, close - open - 1);
    pos_ = close + 1;
    const QStringList words = content.split(QLatin1Char(' '));
    long long repeat = 1;
    if (words.size() > 1) {
      const double v = std::nearbyint(LeadingNumber(words[1]));  // ties to even
      // Zero, a negative number or a word without a number gives one press, so "{DOWN x}" presses
      // once and "{DOWN 2.5}" twice. The cap of 1,000,000 is applied before the cast, which keeps
      // a huge count in range.
      repeat = v < 1 ? 1 : static_cast<long long>(std::min(v, 1e6));
    }
    const auto& names = NamedKeys();
    const auto it = names.find(words[0].toUpper());
    if (it != names.end()) {
      for (long long i = 0; i < repeat; ++i) SendKey(it->second.vk, false, it->second.extended, false);
      return;
    }
    if (content.isEmpty()) return;
    // A word that names no key types only its first character: "{abc 2}" gives "aa".
    for (long long i = 0; i < repeat; ++i) Plain(content[0], false);
  }

  // The number a word begins with: optional sign, digits, optional decimal
  // part; 0 when it begins with none.
  static double LeadingNumber(const QString& w) {
    // Only accepted characters are copied, so strtod sees no exponent: "3x" gives 3 and "1e3"
    // gives 1.
    std::string s;
    qsizetype i = 0;
    if (i < w.size() && (w[i] == QLatin1Char('+') || w[i] == QLatin1Char('-'))) s += char(w[i++].unicode());
    while (i < w.size() && w[i].isDigit() && w[i].unicode() < 128) s += char(w[i++].unicode());
    if (i < w.size() && w[i] == QLatin1Char('.')) {
      s += '.';
      ++i;
      while (i < w.size() && w[i].isDigit() && w[i].unicode() < 128) s += char(w[i++].unicode());
    }
    if (s.empty() || s == "+" || s == "-" || s == "." || s == "+." || s == "-.") return 0;
    return std::strtod(s.c_str(), nullptr);  // digits and "." only: no locale effect
  }

  const QString& keys_;
  bool capsLock_;
  qsizetype pos_ = 0;
  // Modifiers held by signs, in the bits VkKeyScan uses: 1 Shift, 2 Ctrl, 4 Alt.
  std::uint32_t held_ = 0;
  std::vector<KeyEvent> events_;
};

Qt::Key QtKeyOf(std::uint16_t vk, QChar text) {
  switch (vk) {
    case 8: return Qt::Key_Backspace;
    case 9: return Qt::Key_Tab;
    case 13: return Qt::Key_Return;
    case 16: return Qt::Key_Shift;
    case 17: return Qt::Key_Control;
    case 18: return Qt::Key_Alt;
    case 19: return Qt::Key_Pause;
    case 20: return Qt::Key_CapsLock;
    case 27: return Qt::Key_Escape;
    case 32: return Qt::Key_Space;
    case 33: return Qt::Key_PageUp;
    case 34: return Qt::Key_PageDown;
    case 35: return Qt::Key_End;
    case 36: return Qt::Key_Home;
    case 37: return Qt::Key_Left;
    case 38: return Qt::Key_Up;
    case 39: return Qt::Key_Right;
    case 40: return Qt::Key_Down;
    case 41: return Qt::Key_Select;
    case 42: return Qt::Key_Print;
    case 44: return Qt::Key_Print;
    case 45: return Qt::Key_Insert;
    case 46: return Qt::Key_Delete;
    case 47: return Qt::Key_Help;
    case 144: return Qt::Key_NumLock;
    case 145: return Qt::Key_ScrollLock;
    default: break;
  }
  if (vk >= 112 && vk <= 127) return static_cast<Qt::Key>(Qt::Key_F1 + (vk - 112));
  // Digits and capital letters have the same codes in Qt, so "!" arrives as Key_1 with the text
  // "!".
  if ((vk >= '0' && vk <= '9') || (vk >= 'A' && vk <= 'Z')) return static_cast<Qt::Key>(vk);
  // A punctuation press takes its key from the character, as Qt's key codes for such characters
  // are the character codes themselves.
  if (!text.isNull()) return static_cast<Qt::Key>(text.toUpper().unicode());
  return Qt::Key_unknown;
}

}  // namespace

int VkKeyScan(char16_t ch) {
  if (ch >= 'a' && ch <= 'z') return ch - 'a' + 'A';
  if (ch >= 'A' && ch <= 'Z') return 0x100 | ch;
  if (ch >= '0' && ch <= '9') return ch;
  // The position in the string is the digit: "%" is at 5 and gives 0x135, the "5" key with Shift.
  static const char* const kShiftedDigits = ")!@#$%^&*(";
  for (int d = 0; d < 10; ++d)
    if (ch == static_cast<char16_t>(kShiftedDigits[d])) return 0x100 | ('0' + d);
  struct Oem {
    char plain, shifted;
    int vk;
  };
  static const Oem kOem[] = {{';', ':', 0xBA}, {'=', '+', 0xBB}, {',', '<', 0xBC}, {'-', '_', 0xBD},
                             {'.', '>', 0xBE}, {'/', '?', 0xBF}, {'`', '~', 0xC0}, {'[', '{', 0xDB},
                             {'\\', '|', 0xDC}, {']', '}', 0xDD}, {'\'', '"', 0xDE}};
  for (const Oem& o : kOem) {
    if (ch == static_cast<char16_t>(o.plain)) return o.vk;
    if (ch == static_cast<char16_t>(o.shifted)) return 0x100 | o.vk;
  }
  // Must precede the Ctrl + letter rule below: 8, 9, 10 and 13 lie within 1 to 26, and Tab would
  // otherwise become Ctrl + I.
  switch (ch) {
    case ' ': return 32;
    case 8: return 8;
    case 9: return 9;
    case 13: return 13;
    case 10: return 0x200 | 13;
    case 27: return 27;
    default: break;
  }
  if (ch >= 1 && ch <= 26) return 0x200 | ('A' + ch - 1);  // Ctrl + letter
  return -1;
}

std::uint16_t ScanCodeOf(std::uint16_t vk) {
  static const std::map<std::uint16_t, std::uint16_t> table = [] {
    std::map<std::uint16_t, std::uint16_t> t{
        {8, 0x0E},   {9, 0x0F},    {13, 0x1C},   {16, 0x2A},  {17, 0x1D},  {18, 0x38},
        {19, 0x45},  {20, 0x3A},   {27, 0x01},   {32, 0x39},  {33, 0x49},  {34, 0x51},
        {35, 0x4F},  {36, 0x47},   {37, 0x4B},   {38, 0x48},  {39, 0x4D},  {40, 0x50},
        {44, 0x54},  {45, 0x52},   {46, 0x53},   {144, 0x45}, {145, 0x46}, {0xBA, 0x27},
        {0xBB, 0x0D}, {0xBC, 0x33}, {0xBD, 0x0C}, {0xBE, 0x34}, {0xBF, 0x35}, {0xC0, 0x29},
        {0xDB, 0x1A}, {0xDC, 0x2B}, {0xDD, 0x1B}, {0xDE, 0x28}};
    // Neighbouring keys of a row have consecutive scan codes, so the position in the string is the
    // offset: "E" is 0x10 + 2 = 0x12.
    const char* rows = "QWERTYUIOP";
    for (int i = 0; rows[i]; ++i) t[static_cast<std::uint16_t>(rows[i])] = static_cast<std::uint16_t>(0x10 + i);
    rows = "ASDFGHJKL";
    for (int i = 0; rows[i]; ++i) t[static_cast<std::uint16_t>(rows[i])] = static_cast<std::uint16_t>(0x1E + i);
    rows = "ZXCVBNM";
    for (int i = 0; rows[i]; ++i) t[static_cast<std::uint16_t>(rows[i])] = static_cast<std::uint16_t>(0x2C + i);
    for (int d = 1; d <= 9; ++d) t[static_cast<std::uint16_t>('0' + d)] = static_cast<std::uint16_t>(1 + d);
    t['0'] = 0x0B;
    for (int f = 0; f < 10; ++f) t[static_cast<std::uint16_t>(112 + f)] = static_cast<std::uint16_t>(0x3B + f);
    t[122] = 0x57;
    t[123] = 0x58;
    for (int f = 0; f < 4; ++f) t[static_cast<std::uint16_t>(124 + f)] = static_cast<std::uint16_t>(0x64 + f);
    return t;
  }();
  const auto it = table.find(vk);
  return it == table.end() ? 0 : it->second;
}

std::vector<KeyEvent> KeyStringEvents(const QString& keys, bool capsLock) {
  return Reader(keys, capsLock).Run();
}

void DeliverKeyEvents(const std::vector<KeyEvent>& events, QWidget* target) {
  if (!target) return;
  Qt::KeyboardModifiers mods;
  for (const KeyEvent& e : events) {
    const bool up = (e.flags & KeyEvent::kKeyUp) != 0;
    Qt::KeyboardModifier mod = Qt::NoModifier;
    if (e.vk == kShift) mod = Qt::ShiftModifier;
    if (e.vk == kCtrl) mod = Qt::ControlModifier;
    if (e.vk == kAlt) mod = Qt::AltModifier;
    // A modifier joins `mods` before its own press is posted and leaves after its release is, so
    // both of those events carry it, as do the keys in between.
    if (mod != Qt::NoModifier && !up) mods |= mod;
    // The case of an ASCII letter follows the Shift held at this point, not the character in the
    // record: "+a" types "A".
    QChar text = e.text;
    if (!text.isNull() && text.isLetter() && text.unicode() < 128)
      text = (mods & Qt::ShiftModifier) ? text.toUpper() : text.toLower();
    const Qt::Key key = e.vk == 0 ? static_cast<Qt::Key>(QChar(e.scan).toUpper().unicode())
                                  : QtKeyOf(e.vk, e.text);
    // Releases carry no text, and neither do keys under Ctrl or Alt, so a shortcut such as "^c"
    // brings no "c" to insert.
    const QString str = (!up && !text.isNull() && !(mods & (Qt::ControlModifier | Qt::AltModifier)))
                            ? QString(text)
                            : QString();
    // The event must be on the heap: postEvent takes ownership and Qt deletes it after delivery.
    QCoreApplication::postEvent(
        target, new QKeyEvent(up ? QEvent::KeyRelease : QEvent::KeyPress, key, mods, str));
    if (mod != Qt::NoModifier && up) mods &= ~mod;
  }
}

void SendKeyString(const QString& keys, bool /*wait*/) {
  // Caps Lock's state is not visible to a portable program; it counts as off.
  auto events = KeyStringEvents(keys, false);
  if (events.empty()) return;
  // Delivered once the calling handler has returned, to whatever widget has
  // the focus then. A modal dialog that is up takes every key, even before
  // the window system has made it the active window (a dialog that sends
  // keys while it loads is shown but not active yet at this moment).
  QTimer::singleShot(0, qApp, [events = std::move(events)] {
    QWidget* target = nullptr;
    if (QWidget* modal = QApplication::activeModalWidget()) target = modal->focusWidget();
    // Reached also when a modal dialog has no focus widget. If the active window is null too,
    // DeliverKeyEvents drops the keys.
    if (!target) target = QApplication::focusWidget();
    if (!target) target = QApplication::activeWindow();
    DeliverKeyEvents(events, target);
  });
}

}  // namespace quelda
