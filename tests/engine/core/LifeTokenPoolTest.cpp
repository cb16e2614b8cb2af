// The pool behind objects' life tokens: distinct blocks past a slab's end, blocks reused once
// given back, and tokens made through it expiring for their watchers as any shared_ptr does.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <set>
#include <thread>
#include <vector>

#include "engine/core/LifeTokenPool.h"

using Engine::LifeTokenAllocator;
using Engine::LifeTokenPool;

TEST(LifeTokenPool, BlocksAreDistinctAlignedAndReusedOnceGivenBack) {
    const std::size_t count = LifeTokenPool::kBlocksPerSlab * 2 + 3;  // takes new slabs on the way
    std::vector<void*> blocks;
    for (std::size_t i = 0; i < count; ++i) blocks.push_back(LifeTokenPool::Take());
    std::set<std::uintptr_t> starts;
    for (void* b : blocks) {
        auto at = reinterpret_cast<std::uintptr_t>(b);
        EXPECT_EQ(at % alignof(std::max_align_t), 0u);
        starts.insert(at);
    }
    ASSERT_EQ(starts.size(), count);
    for (auto it = starts.begin(); std::next(it) != starts.end(); ++it)
        EXPECT_GE(*std::next(it) - *it, LifeTokenPool::kBlockSize) << "blocks overlap";

    for (void* b : blocks) LifeTokenPool::Give(b);
    std::set<std::uintptr_t> again;
    for (std::size_t i = 0; i < count; ++i) again.insert(reinterpret_cast<std::uintptr_t>(LifeTokenPool::Take()));
    EXPECT_EQ(again, starts);  // no new memory while given-back blocks are free
    for (auto at : again) LifeTokenPool::Give(reinterpret_cast<void*>(at));
}

TEST(LifeTokenPool, TokensExpireForTheirWatchersAlsoWhenReleasedOnAnotherThread) {
    std::vector<std::shared_ptr<const void>> tokens;
    std::vector<std::weak_ptr<const void>> watchers;
    for (int i = 0; i < 3000; ++i) {
        tokens.push_back(std::allocate_shared<char>(LifeTokenAllocator<char>(), 0));
        watchers.push_back(tokens.back());
    }
    tokens[7].reset();
    EXPECT_TRUE(watchers[7].expired());
    EXPECT_FALSE(watchers[8].expired());

    std::thread([&] { tokens.clear(); }).join();
    for (const auto& w : watchers) EXPECT_TRUE(w.expired());
    auto fresh = std::allocate_shared<char>(LifeTokenAllocator<char>(), 0);  // blocks still usable here
    std::weak_ptr<const void> watch = fresh;
    EXPECT_FALSE(watch.expired());
}
