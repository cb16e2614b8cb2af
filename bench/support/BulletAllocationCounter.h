#pragma once
// Counts the heap allocations Bullet makes through its own allocator (btAlignedAlloc, which
// bypasses operator new, so AllocationCounter.h does not see them). Call
// CountBulletAllocations() before the first Bullet object is made.
#include <LinearMath/btAlignedAllocator.h>

#include <atomic>
#include <cstdlib>

namespace BenchSupport {

inline std::atomic<long long> bulletAllocations{0};

inline void* CountedBulletAlloc(size_t size) {
    ++bulletAllocations;
    return std::malloc(size);
}
inline void BulletFree(void* memory) { std::free(memory); }

inline void CountBulletAllocations() { btAlignedAllocSetCustom(CountedBulletAlloc, BulletFree); }

}  // namespace BenchSupport
