/*
 * Implements a byte string whose text is the first length_ bytes of buffer_, with bufferSize_ as
 * capacity and one further byte reserved for a terminating NUL. Operations that may lengthen the
 * text call Grow before they write, while the partial setters overwrite in place and keep the
 * length. Positions are 1-based for callers and shifted to 0-based inside. The NUL is not
 * maintained during edits; StrPtr and WriteToFile put it in when it is needed.
 */
#include "common/cstring_buffer.h"

#include <algorithm>
#include <istream>
#include <ostream>

namespace quelda {

namespace {
void CheckLength(int32_t n) {
  if (n < 0) throw CStringError("Invalid length");
}
void CheckStart(int32_t start) {
  if (start < 1) throw CStringError("Invalid starting position");
}
}  // namespace

// The clear flag acts only while the text is empty; otherwise the contents are kept. A size below
// the current length cuts the text: 10 characters put into size 4 leave a length of 4.
void CString::SetBufferSize(int32_t size, bool clear) {
  CheckLength(size);
  if (length_ == 0 && clear) buffer_.assign(static_cast<std::size_t>(size) + 1, '\0');
  buffer_.resize(static_cast<std::size_t>(size) + 1, '\0');
  bufferSize_ = size;
  length_ = std::min(length_, size);
}

void CString::Grow(int32_t needed) {
  if (needed > bufferSize_) {
    buffer_.resize(static_cast<std::size_t>(needed) + 1, '\0');
    bufferSize_ = needed;
  }
}

void CString::SetValue(const std::string& text) { SetFromMemory(text.data(), static_cast<int32_t>(text.size())); }

void CString::SetFromMemory(const char* data, int32_t count) {
  CheckLength(count);
  Grow(count);
  std::copy(data, data + count, buffer_.begin());
  length_ = count;
}

// The slot at length_ exists even when the text fills the capacity, because of the extra byte. The
// pointer holds only until the buffer is next resized.
const char* CString::StrPtr() {
  buffer_[static_cast<std::size_t>(length_)] = '\0';
  return buffer_.data();
}

void CString::SetLength(int32_t count) {
  CheckLength(count);
  Grow(count);
  // Lengthening pads with spaces, which also covers stale bytes left by an earlier, longer text.
  // Shortening skips the loop and just moves the end.
  for (int32_t i = length_; i < count; ++i) buffer_[static_cast<std::size_t>(i)] = ' ';
  length_ = count;
}

CString CString::Copy() const {
  CString c;
  c.SetFromMemory(buffer_.data(), length_);
  return c;
}

CString CString::Left(int32_t n) const {
  CheckLength(n);
  CString c;
  c.SetFromMemory(buffer_.data(), std::min(n, length_));
  return c;
}

// Overwrites at most n characters, limited by both the present text and the new one, so the length
// stays the same.
void CString::SetLeft(int32_t n, const std::string& text) {
  CheckLength(n);
  int32_t count = std::min({n, length_, static_cast<int32_t>(text.size())});
  std::copy(text.begin(), text.begin() + count, buffer_.begin());
}

CString CString::Right(int32_t n) const {
  CheckLength(n);
  int32_t count = std::min(n, length_);
  CString c;
  c.SetFromMemory(buffer_.data() + (length_ - count), count);
  return c;
}

// The replacement ends at the last character, even when it is shorter than n: "abcdef" with n = 4
// and "XY" becomes "abcdXY".
void CString::SetRight(int32_t n, const std::string& text) {
  CheckLength(n);
  int32_t count = std::min({n, length_, static_cast<int32_t>(text.size())});
  std::copy(text.begin(), text.begin() + count, buffer_.begin() + (length_ - count));
}

CString CString::Mid(int32_t start, int32_t n) const {
  CheckStart(start);
  CString c;
  if (start > length_) return c;
  // A negative or too large n is cut to what remains: with length 5, start 4 and n 10 give n = 2.
  if (n < 0 || start + n - 1 > length_) n = length_ - start + 1;
  c.SetFromMemory(buffer_.data() + (start - 1), n);
  return c;
}

void CString::SetMid(int32_t start, int32_t n, const std::string& text) {
  CheckStart(start);
  CheckLength(n);
  if (start > length_) return;
  if (start + n - 1 > length_) n = length_ - start + 1;
  int32_t count = std::min(n, static_cast<int32_t>(text.size()));
  if (count <= 0) return;
  std::copy(text.begin(), text.begin() + count, buffer_.begin() + (start - 1));
}

// An index outside the text gives 255, which a real byte of that value also gives, so callers that
// must tell them apart check Length first.
int CString::Char(int32_t index) const {
  if (index < 1 || index > length_) return 255;
  return static_cast<unsigned char>(buffer_[static_cast<std::size_t>(index - 1)]);
}

void CString::SetChar(int32_t index, int byte) {
  if (index < 1 || index > length_) return;
  buffer_[static_cast<std::size_t>(index - 1)] = static_cast<char>(byte);
}

// Returns a 1-based position, or 0 when nothing matches. An empty pattern returns start even
// beyond the end of the text, where Find returns 0.
int32_t CString::Instr(const std::string& text, int32_t start) const {
  if (start < 1) start = 1;
  if (text.empty()) return start;
  std::string_view hay(buffer_.data(), static_cast<std::size_t>(length_));
  if (start > length_) return 0;
  auto p = hay.find(text, static_cast<std::size_t>(start - 1));
  return p == std::string_view::npos ? 0 : static_cast<int32_t>(p) + 1;
}

// Changes ASCII letters only; bytes above 127 stay as they are, whatever the locale.
CString& CString::UCase() {
  for (int32_t i = 0; i < length_; ++i)
    if (buffer_[i] >= 'a' && buffer_[i] <= 'z') buffer_[i] = static_cast<char>(buffer_[i] - 32);
  return *this;
}

CString& CString::LCase() {
  for (int32_t i = 0; i < length_; ++i)
    if (buffer_[i] >= 'A' && buffer_[i] <= 'Z') buffer_[i] = static_cast<char>(buffer_[i] + 32);
  return *this;
}

CString& CString::ReverseStr() {
  std::reverse(buffer_.begin(), buffer_.begin() + length_);
  return *this;
}

CString& CString::Append(const std::string& text) {
  int32_t add = static_cast<int32_t>(text.size());
  Grow(length_ + add);
  std::copy(text.begin(), text.end(), buffer_.begin() + length_);
  length_ += add;
  return *this;
}

// Searches by the pattern's last character, using skip_ to jump ahead. For "abc" the skips are a =
// 2, b = 1, c = 0 and 3 for other bytes; in "xxabc" the end position e goes from 3 (an 'a') to 5
// (the 'c'), the first two characters match, and the result is 3.
int32_t CString::Find(const std::string& text, int32_t start) {
  // An empty pattern is found where the search starts; a start below 1
  // searches from the first character.
  if (start < 1) start = 1;
  if (text.empty()) return start <= length_ + 1 ? start : 0;
  const int32_t m = static_cast<int32_t>(text.size());
  // The table depends on the pattern alone, so edits to the buffer do not invalidate it and
  // repeated searches reuse it.
  if (!cacheValid_ || text != cachedPattern_) {
    skip_.fill(static_cast<int16_t>(std::min<int32_t>(m, INT16_MAX)));
    for (int32_t i = 1; i <= m; ++i)
      skip_[static_cast<unsigned char>(text[i - 1])] = static_cast<int16_t>(m - i);
    cachedPattern_ = text;
    cacheValid_ = true;
  }
  int32_t e = m + start - 1;
  while (e <= length_) {
    int32_t s = skip_[static_cast<unsigned char>(buffer_[static_cast<std::size_t>(e - 1)])];
    if (s != 0) {
      e += s;
      continue;
    }
    // The last character already matched through its zero skip, so only the m - 1 before it are
    // compared.
    if (std::equal(text.begin(), text.begin() + (m - 1), buffer_.begin() + (e - m))) return e - m + 1;
    e += 1;
  }
  return 0;
}

// The optional prefix is the length as four bytes, lowest first on any machine, and does not count
// the NUL written after the text.
void CString::WriteToFile(std::ostream& out, bool prefix) {
  if (prefix) {
    uint32_t v = static_cast<uint32_t>(length_);
    char b[4] = {static_cast<char>(v & 0xFF), static_cast<char>((v >> 8) & 0xFF),
                 static_cast<char>((v >> 16) & 0xFF), static_cast<char>((v >> 24) & 0xFF)};
    out.write(b, 4);
  }
  StrPtr();
  out.write(buffer_.data(), length_ + 1);
}

// Without a prefix the current length decides how much is read, so the caller sets it beforehand.
// One byte more is read to consume the terminator.
void CString::ReadFromFile(std::istream& in, bool prefix) {
  if (prefix) {
    unsigned char b[4] = {};
    in.read(reinterpret_cast<char*>(b), 4);
    int32_t n = static_cast<int32_t>(b[0] | (b[1] << 8) | (b[2] << 16) | (static_cast<uint32_t>(b[3]) << 24));
    CheckLength(n);
    Grow(n);
    length_ = n;
  }
  in.read(buffer_.data(), length_ + 1);
}

// Scans the whole capacity rather than the current text, so the length can grow as well as shrink.
int32_t CString::TrimToNull() {
  int32_t i = 0;
  while (i < bufferSize_ && buffer_[static_cast<std::size_t>(i)] != '\0') ++i;
  length_ = i;
  return length_;
}

}  // namespace quelda
