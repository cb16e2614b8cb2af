// Random::Range(int, int) draws what GCC's std::uniform_int_distribution draws from the same
// engine, rejections included, so the game's choices are the same in the browser (whose libc++
// draws differently) as on the desktop and the phone. The native builds use GCC's library.
#include <gtest/gtest.h>

#include <climits>
#include <random>

#include "engine/core/Random.h"

namespace {

struct Span {
    int min, max;
};

class RandomRange : public ::testing::TestWithParam<Span> {};

TEST_P(RandomRange, DrawsWhatTheLibraryDrawsAndLeavesTheEngineInStep) {
    const Span span = GetParam();
    Engine::Random ours(777);
    std::mt19937 engine(777);
    std::uniform_int_distribution<int> library(span.min, span.max - 1);
    for (int i = 0; i < 20000; ++i) ASSERT_EQ(ours.Range(span.min, span.max), library(engine)) << "draw " << i;
    // The same number of engine steps: the next float comes from the same bits.
    constexpr uint32_t kMax = (1u << 24) - 1;
    EXPECT_EQ(ours.Value(), static_cast<float>(engine() & kMax) / static_cast<float>(kMax));
}

// Small spans, spans whose rejection zone is large (near 2^31 and 2^32), negative bounds.
INSTANTIATE_TEST_SUITE_P(Spans, RandomRange,
                         ::testing::Values(Span{0, 2}, Span{0, 3}, Span{-5, 7}, Span{10, 11}, Span{0, 1000003},
                                           Span{0, INT_MAX}, Span{-1, INT_MAX}, Span{INT_MIN, INT_MAX},
                                           Span{INT_MIN, INT_MIN / 3}));

TEST(RandomRange, AnEmptyOrReversedSpanGivesItsLowerEndAndDrawsNothing) {
    Engine::Random random(5), untouched(5);
    EXPECT_EQ(random.Range(4, 4), 4);
    EXPECT_EQ(random.Range(9, 2), 9);
    EXPECT_EQ(random.Value(), untouched.Value());
}

}  // namespace
