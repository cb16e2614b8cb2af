/*
 * Draws floats and ints from one seeded engine, so the order of calls decides each result.
 */
#include "engine/core/Random.h"

namespace Engine {

float Random::Value() {
    // 24 random bits over 2^24 - 1 reach both 0 and 1 exactly.
    constexpr uint32_t kMax = (1u << 24) - 1;
    return static_cast<float>(_engine() & kMax) / static_cast<float>(kMax);
}

float Random::Range(float min, float max) { return min + (max - min) * Value(); }

int Random::Range(int min, int max) {
    if (max <= min) return min;
    // The distribution includes its upper end: Range(0, 3) draws from 0 to 2.
    return std::uniform_int_distribution<int>(min, max - 1)(_engine);
}

}  // namespace Engine
