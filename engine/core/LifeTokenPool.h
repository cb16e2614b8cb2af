#pragma once
// LifeTokenPool: the memory of every Object's life token (the shared control block its handles
// watch). A level start makes a token for each object and each component, thousands at once, and
// a level's destruction frees them all; one malloc and one free each was a tenth of a level swap.
//
// Promises: Take() gives a block of kBlockSize bytes, aligned for any scalar, until Give() takes
// it back. Blocks are carved from slabs of kBlocksPerSlab; a slab is never returned to the system
// (the pool holds as many blocks as were ever alive at once, 32 bytes each), so a token may be
// released at any time, also during static destruction. Each thread keeps its own list of free
// blocks, so no lock is taken except to record a new slab; a block freed on another thread than
// the one that took it simply joins that thread's list.
//
// LifeTokenAllocator<T> is the std allocator over it for std::allocate_shared: types that fit a
// block come from the pool, anything else from operator new.
#include <cstddef>
#include <new>

namespace Engine {

class LifeTokenPool {
public:
    static constexpr std::size_t kBlockSize = 32;
    static constexpr std::size_t kBlocksPerSlab = 1024;

    static void* Take();
    static void Give(void* block) noexcept;
};

template <class T>
struct LifeTokenAllocator {
    using value_type = T;

    LifeTokenAllocator() = default;
    template <class U>
    LifeTokenAllocator(const LifeTokenAllocator<U>&) noexcept {}

    T* allocate(std::size_t n) {
        if (Pooled(n)) return static_cast<T*>(LifeTokenPool::Take());
        return static_cast<T*>(::operator new(n * sizeof(T)));
    }
    void deallocate(T* p, std::size_t n) noexcept {
        if (Pooled(n)) return LifeTokenPool::Give(p);
        ::operator delete(p);
    }

    template <class U>
    friend bool operator==(const LifeTokenAllocator&, const LifeTokenAllocator<U>&) noexcept {
        return true;
    }

private:
    static constexpr bool Pooled(std::size_t n) {
        return n == 1 && sizeof(T) <= LifeTokenPool::kBlockSize && alignof(T) <= alignof(std::max_align_t);
    }
};

}  // namespace Engine
