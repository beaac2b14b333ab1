// Fixed-size arrays indexed over an inclusive range (1-based where the files
// and the screens count from 1). Every access is checked: an index that comes
// from a deck, a job text, an index file or the user and falls outside the
// range throws IndexError instead of writing elsewhere.
#pragma once

#include <vector>
#include <cstddef>
#include <stdexcept>
#include <string>

namespace quelda {

class IndexError : public std::out_of_range {
 public:
  using std::out_of_range::out_of_range;
};

[[noreturn]] inline void ThrowIndexError(long index, long first, long last) {
  throw IndexError("index " + std::to_string(index) + " outside " + std::to_string(first) +
                   " to " + std::to_string(last));
}

template <typename T, int First, int Last>
class Bounded {
  static_assert(Last >= First);

 public:
  static constexpr int first = First;
  static constexpr int last = Last;
  static constexpr std::size_t size() { return Last - First + 1; }
  static constexpr bool InRange(long i) { return i >= First && i <= Last; }

  T& operator[](long i) { return items_[Offset(i)]; }
  const T& operator[](long i) const { return items_[Offset(i)]; }
  T& at(long i) { return items_[Offset(i)]; }
  const T& at(long i) const { return items_[Offset(i)]; }

  void fill(const T& value) { items_.assign(size(), value); }
  auto begin() { return items_.begin(); }
  auto end() { return items_.end(); }
  auto begin() const { return items_.begin(); }
  auto end() const { return items_.end(); }

  bool operator==(const Bounded&) const = default;

 private:
  static std::size_t Offset(long i) {
    if (!InRange(i)) ThrowIndexError(i, First, Last);
    return static_cast<std::size_t>(i - First);
  }
  // Held on the heap: some tables are large and projects are copied whole.
  std::vector<T> items_ = std::vector<T>(size());
};

// Two-dimensional table (row range x column range), accessed as t(r, c).
template <typename T, int R0, int R1, int C0, int C1>
class Bounded2 {
 public:
  static constexpr int firstRow = R0, lastRow = R1, firstCol = C0, lastCol = C1;
  T& operator()(long r, long c) { return rows_[r][c]; }
  const T& operator()(long r, long c) const { return rows_[r][c]; }
  Bounded<T, C0, C1>& row(long r) { return rows_[r]; }
  const Bounded<T, C0, C1>& row(long r) const { return rows_[r]; }
  void fill(const T& value) {
    for (auto& r : rows_) r.fill(value);
  }
  bool operator==(const Bounded2&) const = default;

 private:
  Bounded<Bounded<T, C0, C1>, R0, R1> rows_{};
};

}  // namespace quelda
