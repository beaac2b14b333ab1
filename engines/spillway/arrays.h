// Bounds-checked arrays with a chosen lower bound, the storage of the
// spillway engine's tables. Every access checks its index: a store past the
// end of a table sized from the job file becomes a reported error of the run
// instead of a silent overwrite.
#pragma once

#include <algorithm>
#include <cstddef>
#include <stdexcept>
#include <string>
#include <vector>

namespace spill {

// Thrown on any access outside a table's extent. The run driver turns it
// into an error of the report and stops the job.
class SpillBoundsError : public std::runtime_error {
public:
    SpillBoundsError(const std::string& table, long index, long lo, long hi);
};

// One-dimensional table, indexes lo..hi (1-based unless told otherwise).
template <class T>
class Vec1 {
public:
    Vec1() = default;
    explicit Vec1(const char* name) : name_(name) {}

    // Allocates indexes lo..hi (hi < lo gives an empty but allocated table),
    // every element set to init.
    void alloc(long hi, T init = T{}) { alloc(1, hi, init); }
    void alloc(long lo, long hi, T init) {
        lo_ = lo;
        hi_ = hi < lo ? lo - 1 : hi;
        data_.assign(static_cast<std::size_t>(hi_ - lo_ + 1), init);
        allocated_ = true;
    }
    void release() {
        data_.clear();
        data_.shrink_to_fit();
        allocated_ = false;
        lo_ = 1;
        hi_ = 0;
    }
    void fill(const T& v) { std::fill(data_.begin(), data_.end(), v); }

    bool allocated() const { return allocated_; }
    long lo() const { return lo_; }
    long hi() const { return hi_; }
    long size() const { return hi_ - lo_ + 1; }
    bool has(long i) const { return i >= lo_ && i <= hi_; }

    T& operator()(long i) {
        check(i);
        return data_[static_cast<std::size_t>(i - lo_)];
    }
    const T& operator()(long i) const {
        check(i);
        return data_[static_cast<std::size_t>(i - lo_)];
    }
    T& operator[](long i) { return (*this)(i); }
    const T& operator[](long i) const { return (*this)(i); }

    const char* name() const { return name_; }

private:
    void check(long i) const {
        if (i < lo_ || i > hi_) throw SpillBoundsError(name_, i, lo_, hi_);
    }
    const char* name_ = "table";
    std::vector<T> data_;
    long lo_ = 1;
    long hi_ = 0;
    bool allocated_ = false;
};

// Two-dimensional table, both indexes 1-based: (1..n1) x (1..n2).
template <class T>
class Vec2 {
public:
    Vec2() = default;
    explicit Vec2(const char* name) : name_(name) {}

    void alloc(long n1, long n2, T init = T{}) {
        n1_ = n1 < 0 ? 0 : n1;
        n2_ = n2 < 0 ? 0 : n2;
        data_.assign(static_cast<std::size_t>(n1_ * n2_), init);
        allocated_ = true;
    }
    void release() {
        data_.clear();
        data_.shrink_to_fit();
        n1_ = n2_ = 0;
        allocated_ = false;
    }
    void fill(const T& v) { std::fill(data_.begin(), data_.end(), v); }

    bool allocated() const { return allocated_; }
    long n1() const { return n1_; }
    long n2() const { return n2_; }

    T& operator()(long i, long j) {
        check(i, j);
        return data_[static_cast<std::size_t>((j - 1) * n1_ + (i - 1))];
    }
    const T& operator()(long i, long j) const {
        check(i, j);
        return data_[static_cast<std::size_t>((j - 1) * n1_ + (i - 1))];
    }

    const char* name() const { return name_; }

private:
    void check(long i, long j) const {
        if (i < 1 || i > n1_) throw SpillBoundsError(name_, i, 1, n1_);
        if (j < 1 || j > n2_) throw SpillBoundsError(name_, j, 1, n2_);
    }
    const char* name_ = "table";
    std::vector<T> data_;
    long n1_ = 0;
    long n2_ = 0;
    bool allocated_ = false;
};

// Rows of different lengths, entry j (1..length(i)) of row i (1..rows()),
// kept one after another: storage for rows whose lengths are known only
// when they are built, without the room a rectangle would keep for the
// longest of them. Built row by row (clear, then startRow and add).
template <class T>
class Rows {
public:
    Rows() = default;
    explicit Rows(const char* name) : name_(name) {}

    // Empties the table and makes room for `rows` rows of `entries` entries
    // in all; nothing is allocated while that room lasts.
    void clear(long rows, long entries) {
        release();
        start_.reserve(static_cast<std::size_t>(rows < 0 ? 0 : rows) + 1);
        data_.reserve(static_cast<std::size_t>(entries < 0 ? 0 : entries));
        start_.push_back(0);
    }
    void release() {
        data_.clear();
        data_.shrink_to_fit();
        start_.clear();
        start_.shrink_to_fit();
    }
    // Opens the next row, then its entries one after another.
    void startRow() { start_.push_back(start_.back()); }
    void add(const T& v) {
        data_.push_back(v);
        start_.back() += 1;
    }

    long rows() const { return start_.empty() ? 0 : static_cast<long>(start_.size()) - 1; }
    long length(long i) const {
        if (i < 1 || i > rows()) throw SpillBoundsError(name_, i, 1, rows());
        return start_[static_cast<std::size_t>(i)] - start_[static_cast<std::size_t>(i - 1)];
    }

    T& operator()(long j, long i) { return data_[at(j, i)]; }
    const T& operator()(long j, long i) const { return data_[at(j, i)]; }

    // Bytes the table takes for `rows` rows of `entries` entries in all.
    static double bytesFor(double rows, double entries) {
        return sizeof(T) * entries + sizeof(long) * (rows + 1) + 32.0;
    }

    const char* name() const { return name_; }

private:
    std::size_t at(long j, long i) const {
        const long n = length(i);
        if (j < 1 || j > n) throw SpillBoundsError(name_, j, 1, n);
        return static_cast<std::size_t>(start_[static_cast<std::size_t>(i - 1)] + j - 1);
    }
    const char* name_ = "table";
    std::vector<T> data_;
    std::vector<long> start_;
};

}  // namespace spill
