#pragma once
// The world's one uniform random source. Seeded, so headless runs are reproducible.
#include <cstdint>
#include <random>

namespace Engine {

class Random {
public:
    explicit Random(uint32_t seed = 12345) : _engine(seed) {}
    void Seed(uint32_t seed) { _engine.seed(seed); }

    // A float in [min, max], both ends included.
    float Range(float min, float max);
    // An int in [min, max): the upper end is excluded. Returns min when max <= min.
    int Range(int min, int max);
    // A float in [0, 1], both ends included.
    float Value();

private:
    std::mt19937 _engine;
};

}  // namespace Engine
