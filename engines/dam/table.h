// 1-based, bounds-checked tables for the dam engine.
//
// The engine's tables are indexed from 1 (a few from 0); every access is
// checked so that an index fault in a routine shows as an exception instead
// of silently reading a neighbouring value. The check is a compare inline;
// the exception is built out of line, so the hot loops stay small.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <new>
#include <span>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace quelda::dam {

// Storage of a table: entries that read zero until written. Numbers live in
// memory from calloc, whose large blocks come from the system as untouched
// zero pages: the run's series, sized to the step capacity, cost a page only
// where a step is written. Other entry types use a vector.
template <class T, bool Plain = std::is_arithmetic_v<T>>
class TableStore {
public:
    void assignZero(std::size_t n) { v_.assign(n, T{}); }
    void resize(std::size_t n) { v_.resize(n, T{}); }
    std::size_t size() const { return v_.size(); }
    T* data() { return v_.data(); }
    const T* data() const { return v_.data(); }

private:
    std::vector<T> v_;
};

template <class T>
class TableStore<T, true> {
public:
    TableStore() = default;
    TableStore(const TableStore& o) { copyFrom(o); }
    TableStore(TableStore&& o) noexcept { swap(o); }
    TableStore& operator=(TableStore o) noexcept {
        swap(o);
        return *this;
    }
    ~TableStore() { std::free(p_); }

    // n entries, all zero, in fresh memory.
    void assignZero(std::size_t n) {
        T* p = fresh(n);
        std::free(p_);
        p_ = p;
        n_ = cap_ = n;
    }
    // n entries keeping the first ones; entries gained read zero.
    void resize(std::size_t n) {
        if (n > cap_) {
            const std::size_t c = std::max(n, 2 * cap_);
            T* p = fresh(c);
            if (n_ > 0) std::memcpy(p, p_, n_ * sizeof(T));
            std::free(p_);
            p_ = p;
            cap_ = c;
        } else if (n > n_) {
            std::memset(static_cast<void*>(p_ + n_), 0, (n - n_) * sizeof(T));
        }
        n_ = n;
    }
    std::size_t size() const { return n_; }
    T* data() { return p_; }
    const T* data() const { return p_; }

private:
    static T* fresh(std::size_t n) {
        if (n == 0) return nullptr;
        void* p = std::calloc(n, sizeof(T));
        if (!p) throw std::bad_alloc();
        return static_cast<T*>(p);
    }
    void copyFrom(const TableStore& o) {
        p_ = fresh(o.n_);
        if (o.n_ > 0) std::memcpy(p_, o.p_, o.n_ * sizeof(T));
        n_ = cap_ = o.n_;
    }
    void swap(TableStore& o) noexcept {
        std::swap(p_, o.p_);
        std::swap(n_, o.n_);
        std::swap(cap_, o.cap_);
    }
    T* p_ = nullptr;
    std::size_t n_ = 0, cap_ = 0;
};

// The single-precision value of a decimal constant, widened to double. Every
// decimal literal of the engine's arithmetic goes through this helper so that
// results match the engine's reference arithmetic: sp(0.1f) == 0.10000000149011612.
constexpr double sp(float v) { return static_cast<double>(v); }

template <class T>
class Table1 {
public:
    Table1() = default;
    explicit Table1(int n, int lo = 1) { alloc(n, lo); }

    // Allocate n entries numbered lo .. lo+n-1, all zero.
    void alloc(int n, int lo = 1) {
        if (n < 0) n = 0;
        lo_ = lo;
        v_.assignZero(static_cast<std::size_t>(n));
    }
    // Grow or shrink keeping the existing entries (new ones zero).
    void resize(int n) {
        if (n < 0) n = 0;
        v_.resize(static_cast<std::size_t>(n));
    }
    void fill(const T& x) { std::fill(v_.data(), v_.data() + v_.size(), x); }

    int size() const { return static_cast<int>(v_.size()); }
    int lo() const { return lo_; }
    int hi() const { return lo_ + size() - 1; }
    bool has(int i) const { return i >= lo_ && i <= hi(); }

    T& operator()(int i) { return v_.data()[check(i)]; }
    const T& operator()(int i) const { return v_.data()[check(i)]; }

    // Every entry, first index first.
    std::span<T> raw() { return {v_.data(), v_.size()}; }
    std::span<const T> raw() const { return {v_.data(), v_.size()}; }

private:
    [[noreturn, gnu::cold, gnu::noinline]] static void outside(int i, int lo, int hi) {
        throw std::out_of_range("table index " + std::to_string(i) + " outside " + std::to_string(lo) +
                                ".." + std::to_string(hi));
    }
    std::size_t check(int i) const {
        if (!has(i)) [[unlikely]]
            outside(i, lo_, hi());
        return static_cast<std::size_t>(i - lo_);
    }
    int lo_ = 1;
    TableStore<T> v_;
};

// Two-dimensional table, first index varying fastest, each dimension with its
// own lower bound.
template <class T>
class Table2 {
public:
    Table2() = default;
    Table2(int n1, int n2, int lo1 = 1, int lo2 = 1) { alloc(n1, n2, lo1, lo2); }

    void alloc(int n1, int n2, int lo1 = 1, int lo2 = 1) {
        n1_ = n1 < 0 ? 0 : n1;
        n2_ = n2 < 0 ? 0 : n2;
        lo1_ = lo1;
        lo2_ = lo2;
        v_.assignZero(static_cast<std::size_t>(n1_) * static_cast<std::size_t>(n2_));
    }
    void fill(const T& x) { std::fill(v_.data(), v_.data() + v_.size(), x); }

    int size1() const { return n1_; }
    int size2() const { return n2_; }
    bool has(int i, int j) const {
        return i >= lo1_ && i < lo1_ + n1_ && j >= lo2_ && j < lo2_ + n2_;
    }

    T& operator()(int i, int j) { return v_.data()[check(i, j)]; }
    const T& operator()(int i, int j) const { return v_.data()[check(i, j)]; }

    // Entries (lo1 .. lo1+size1-1, j): one column, contiguous.
    const T* column(int j) const { return v_.data() + check(lo1_, j); }

private:
    [[noreturn, gnu::cold, gnu::noinline]] static void outside(int i, int j) {
        throw std::out_of_range("table index (" + std::to_string(i) + "," + std::to_string(j) +
                                ") out of range");
    }
    std::size_t check(int i, int j) const {
        if (!has(i, j)) [[unlikely]]
            outside(i, j);
        return static_cast<std::size_t>(i - lo1_) +
               static_cast<std::size_t>(n1_) * static_cast<std::size_t>(j - lo2_);
    }
    int n1_ = 0, n2_ = 0, lo1_ = 1, lo2_ = 1;
    TableStore<T> v_;
};

// Three-dimensional table (used for the crest cover data).
template <class T>
class Table3 {
public:
    void alloc(int n1, int n2, int n3) {
        n1_ = n1 < 0 ? 0 : n1;
        n2_ = n2 < 0 ? 0 : n2;
        n3_ = n3 < 0 ? 0 : n3;
        v_.assignZero(static_cast<std::size_t>(n1_) * n2_ * n3_);
    }
    bool has(int i, int j, int k) const {
        return i >= 1 && i <= n1_ && j >= 1 && j <= n2_ && k >= 1 && k <= n3_;
    }
    T& operator()(int i, int j, int k) { return v_.data()[check(i, j, k)]; }
    const T& operator()(int i, int j, int k) const { return v_.data()[check(i, j, k)]; }
    int size1() const { return n1_; }
    int size2() const { return n2_; }
    int size3() const { return n3_; }

private:
    [[noreturn, gnu::cold, gnu::noinline]] static void outside() {
        throw std::out_of_range("cover table index out of range");
    }
    std::size_t check(int i, int j, int k) const {
        if (!has(i, j, k)) [[unlikely]]
            outside();
        return static_cast<std::size_t>(i - 1) +
               static_cast<std::size_t>(n1_) *
                   (static_cast<std::size_t>(j - 1) + static_cast<std::size_t>(n2_) * (k - 1));
    }
    int n1_ = 0, n2_ = 0, n3_ = 0;
    TableStore<T> v_;
};

}  // namespace quelda::dam
