// The heap a stretch of code takes at its highest: every operator new and
// delete of the test program is counted (the block as the allocator keeps
// it: its usable size and the allocator's word before it).
#pragma once

#include <cstddef>

namespace spilltest {

class HeapMeter {
public:
    // Starts a measurement: the bytes live now are the baseline.
    HeapMeter();
    // The most bytes live above the baseline since the start.
    long long peak() const;

private:
    long long baseline_;
};

}  // namespace spilltest
