/*
 * Replaces the global operator new and delete so that two process-wide atomic counters follow the
 * live heap bytes and their peak. Allocations go through counted, which adds the block and raises
 * the peak; deletions go through release, which subtracts it. A HeapMeter restarts the shared
 * peak, so starting a second one disturbs the reading of the first.
 */
#include "heap_meter.h"

#include <malloc.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

std::atomic<long long> gLive{0};
std::atomic<long long> gPeak{0};

long long blockBytes(void* p) { return static_cast<long long>(malloc_usable_size(p) + sizeof(std::size_t)); }

void* counted(void* p) {
    if (!p) throw std::bad_alloc();
    const long long now = gLive.fetch_add(blockBytes(p), std::memory_order_relaxed) + blockBytes(p);
    long long high = gPeak.load(std::memory_order_relaxed);
    // A failed exchange reloads high, so the loop ends once another thread has stored a peak at
    // least as large.
    while (now > high && !gPeak.compare_exchange_weak(high, now, std::memory_order_relaxed)) {
    }
    return p;
}

void release(void* p) noexcept {
    if (!p) return;
    // The size must be read while the block still exists, hence before free.
    gLive.fetch_sub(blockBytes(p), std::memory_order_relaxed);
    std::free(p);
}

void* alignedBlock(std::size_t n, std::align_val_t a) {
    const std::size_t al = static_cast<std::size_t>(a);
    // aligned_alloc wants a multiple of the alignment: 100 bytes at 64 become 128.
    return std::aligned_alloc(al, (n + al - 1) / al * al);
}

}  // namespace

namespace spilltest {

HeapMeter::HeapMeter() : baseline_(gLive.load()) { gPeak.store(baseline_); }

long long HeapMeter::peak() const { return gPeak.load() - baseline_; }

}  // namespace spilltest

// malloc(0) may return null, which counted would turn into bad_alloc.
void* operator new(std::size_t n) { return counted(std::malloc(n ? n : 1)); }
void* operator new[](std::size_t n) { return counted(std::malloc(n ? n : 1)); }
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
    void* p = std::malloc(n ? n : 1);
    // Null is caught here because a throw from counted would end the program in a noexcept
    // function.
    return p ? counted(p) : nullptr;
}
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept {
    void* p = std::malloc(n ? n : 1);
    return p ? counted(p) : nullptr;
}
void* operator new(std::size_t n, std::align_val_t a) { return counted(alignedBlock(n, a)); }
void* operator new[](std::size_t n, std::align_val_t a) { return counted(alignedBlock(n, a)); }
void operator delete(void* p) noexcept { release(p); }
void operator delete[](void* p) noexcept { release(p); }
void operator delete(void* p, std::size_t) noexcept { release(p); }
void operator delete[](void* p, std::size_t) noexcept { release(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { release(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { release(p); }
void operator delete(void* p, std::align_val_t) noexcept { release(p); }
void operator delete[](void* p, std::align_val_t) noexcept { release(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { release(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { release(p); }
