/*
 * Hands out fixed-size blocks from a per-thread list linked through the free blocks themselves,
 * adding a slab when it runs dry.
 */
#include "engine/core/LifeTokenPool.h"

#include <mutex>
#include <vector>

namespace Engine {

namespace {

struct FreeBlock {
    FreeBlock* next;
};

thread_local FreeBlock* freeBlocks = nullptr;

// Every slab, kept reachable for the life of the process (see the header: never returned).
std::vector<void*>& Slabs() {
    // Never deleted, so no static destructor can take the vector away while a late AddSlab still
    // needs it.
    static auto* slabs = new std::vector<void*>;
    return *slabs;
}

void AddSlab() {
    void* slab = ::operator new(LifeTokenPool::kBlockSize* LifeTokenPool::kBlocksPerSlab);
    {
        static std::mutex mutex;
        std::lock_guard lock(mutex);
        Slabs().push_back(slab);
    }
    auto* bytes = static_cast<std::byte*>(slab);
    // Give pushes at the front, so counting down leaves block 0 to be taken first.
    for (std::size_t i = LifeTokenPool::kBlocksPerSlab; i-- > 0;)
        LifeTokenPool::Give(bytes + i * LifeTokenPool::kBlockSize);
}

}  // namespace

void* LifeTokenPool::Take() {
    if (!freeBlocks) AddSlab();
    FreeBlock* block = freeBlocks;
    freeBlocks = block->next;
    return block;
}

void LifeTokenPool::Give(void* block) noexcept {
    auto* free = static_cast<FreeBlock*>(block);
    free->next = freeBlocks;
    freeBlocks = free;
}

}  // namespace Engine
