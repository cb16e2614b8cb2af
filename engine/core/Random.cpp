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
    // Lemire's nearly divisionless method, drawn exactly as GCC's std::uniform_int_distribution
    // draws from a 32-bit engine. Each C++ library has its own distribution (the browser's libc++
    // draws other numbers from the same engine), so the game has this one on every target.
    const uint32_t range = static_cast<uint32_t>(max) - static_cast<uint32_t>(min);
    uint64_t product = static_cast<uint64_t>(_engine()) * range;
    auto low = static_cast<uint32_t>(product);
    if (low < range) {
        const uint32_t threshold = (0u - range) % range;
        while (low < threshold) {
            product = static_cast<uint64_t>(_engine()) * range;
            low = static_cast<uint32_t>(product);
        }
    }
    return static_cast<int>(static_cast<uint32_t>(min) + static_cast<uint32_t>(product >> 32));
}

}  // namespace Engine
