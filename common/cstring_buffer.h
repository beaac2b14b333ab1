// A mutable single-byte text buffer edited in place, with a capacity that
// grows to exactly what an operation needs and never shrinks by itself.
#pragma once

#include <array>
#include <cstdint>
#include <iosfwd>
#include <stdexcept>
#include <string>
#include <vector>

namespace quelda {

// Raised with the class name as source: "Invalid length" or
// "Invalid starting position".
class CStringError : public std::runtime_error {
 public:
  explicit CStringError(const std::string& what) : std::runtime_error(what) {}
  int Number() const { return 5; }
  const char* Source() const { return "CString"; }
};

class CString {
 public:
  CString() { SetBufferSize(255, false); }

  void SetBufferSize(int32_t size, bool clear);
  int32_t BufferSize() const { return bufferSize_; }

  std::string Value() const { return std::string(buffer_.data(), static_cast<std::size_t>(length_)); }
  void SetValue(const std::string& text);
  const char* StrPtr();

  int32_t Length() const { return length_; }
  void SetLength(int32_t count);
  void Clear() { length_ = 0; }
  CString Copy() const;

  CString Left(int32_t n) const;
  void SetLeft(int32_t n, const std::string& text);
  void SetLeft(int32_t n, const CString& source) { SetLeft(n, source.Value()); }
  CString Right(int32_t n) const;
  void SetRight(int32_t n, const std::string& text);
  void SetRight(int32_t n, const CString& source) { SetRight(n, source.Value()); }
  // n < 0 means "omitted": to the end.
  CString Mid(int32_t start, int32_t n = -1) const;
  void SetMid(int32_t start, int32_t n, const std::string& text);
  void SetMid(int32_t start, int32_t n, const CString& source) { SetMid(start, n, source.Value()); }

  int Asc() const { return length_ == 0 ? -1 : static_cast<unsigned char>(buffer_[0]); }
  int Char(int32_t index) const;
  void SetChar(int32_t index, int byte);

  int32_t Instr(const std::string& text, int32_t start) const;
  int32_t Instr(const CString& text, int32_t start) const { return Instr(text.Value(), start); }
  CString& UCase();
  CString& LCase();
  CString& ReverseStr();
  CString& Append(const std::string& text);
  CString& Append(const CString& text) { return Append(text.Value()); }
  int32_t Find(const std::string& text, int32_t start);

  void WriteToFile(std::ostream& out, bool prefix);
  void ReadFromFile(std::istream& in, bool prefix);
  int32_t TrimToNull();

  // Places raw bytes (used by the other members and by tests).
  void SetFromMemory(const char* data, int32_t count);

 private:
  void Grow(int32_t needed);

  std::vector<char> buffer_;
  int32_t length_ = 0;
  int32_t bufferSize_ = 0;
  std::string cachedPattern_;
  std::array<int16_t, 256> skip_{};
  bool cacheValid_ = false;
};

}  // namespace quelda
