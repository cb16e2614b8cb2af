#pragma once
// Counts heap allocations made by this program: include in exactly one benchmark source per
// executable. The counter shows whether a hot path allocates in its steady state.
#include <atomic>
#include <cstdlib>
#include <new>

namespace BenchSupport {
inline std::atomic<long long> allocations{0};
// This thread's share: programs whose libraries run threads of their own count their frame here.
inline thread_local long long threadAllocations = 0;
}  // namespace BenchSupport

// The replacement pair is malloc/free underneath, which GCC cannot see through.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(std::size_t size) {
    ++BenchSupport::allocations;
    ++BenchSupport::threadAllocations;
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
