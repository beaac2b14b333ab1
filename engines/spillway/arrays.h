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

}  // namespace spill
