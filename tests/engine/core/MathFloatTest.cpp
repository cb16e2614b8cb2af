// The game's float trigonometry gives what this machine's C library gives, bit for bit, over a
// sample of every 251st float (DD_MATH_EVERY_FLOAT=1: all 2^32 of them), NaNs by kind. The C
// library's own functions are looked up past the executable, whose names are the game's.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "engine/core/MathFloat.h"

namespace {

float FromBits(uint32_t u) {
    float x;
    std::memcpy(&x, &u, sizeof x);
    return x;
}

uint32_t Bits(float x) {
    uint32_t u;
    std::memcpy(&u, &x, sizeof u);
    return u;
}

bool Same(float a, float b) { return std::isnan(a) ? std::isnan(b) : Bits(a) == Bits(b); }

template <typename F>
F* Library(const char* name) {
    return reinterpret_cast<F*>(dlsym(RTLD_NEXT, name));
}

uint64_t Stride() { return std::getenv("DD_MATH_EVERY_FLOAT") ? 1 : 251; }

struct Unary {
    const char* name;
    float (*ours)(float);
};

class MathFloat : public ::testing::TestWithParam<Unary> {};

TEST_P(MathFloat, GivesTheCLibrarysBits) {
    auto* library = Library<float(float)>(GetParam().name);
    ASSERT_NE(library, nullptr);
    ASSERT_NE(reinterpret_cast<void*>(library), reinterpret_cast<void*>(GetParam().ours));
    uint64_t differing = 0;
    float first = 0;
    for (uint64_t u = 0; u <= 0xffffffffu; u += Stride()) {
        float x = FromBits(static_cast<uint32_t>(u));
        if (!Same(GetParam().ours(x), library(x)) && differing++ == 0) first = x;
    }
    EXPECT_EQ(differing, 0u) << "first at " << first << " (bits " << std::hex << Bits(first) << ")";
}

INSTANTIATE_TEST_SUITE_P(Functions, MathFloat,
                         ::testing::Values(Unary{"sinf", Engine::Math::Sin}, Unary{"cosf", Engine::Math::Cos},
                                           Unary{"tanf", Engine::Math::Tan}, Unary{"atanf", Engine::Math::Atan},
                                           Unary{"asinf", Engine::Math::Asin}, Unary{"acosf", Engine::Math::Acos}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(MathFloat, Atan2GivesTheCLibrarysBitsOverQuadrantsAndEdges) {
    auto* library = Library<float(float, float)>("atan2f");
    ASSERT_NE(library, nullptr);
    const float xs[] = {1.0f, -1.0f, 0.7f, -0.7f, 0.0f, -0.0f, 3e-39f, 1e20f, -1e20f, INFINITY, -INFINITY, NAN};
    uint64_t differing = 0;
    for (float x : xs)
        for (uint64_t u = 0; u <= 0xffffffffu; u += Stride() * 16)
            differing += !Same(Engine::Math::Atan2(FromBits(static_cast<uint32_t>(u)), x),
                               library(FromBits(static_cast<uint32_t>(u)), x));
    EXPECT_EQ(differing, 0u);
}

TEST(MathFloat, SinCosGivesSinAndCos) {
    auto* library = Library<void(float, float*, float*)>("sincosf");
    ASSERT_NE(library, nullptr);
    for (uint64_t u = 0; u <= 0xffffffffu; u += Stride() * 16) {
        float x = FromBits(static_cast<uint32_t>(u)), s = 0, c = 0;
        library(x, &s, &c);
        ASSERT_TRUE(Same(s, Engine::Math::Sin(x)) && Same(c, Engine::Math::Cos(x))) << x;
    }
}

// The game's calls reach these through the C library's names.
TEST(MathFloat, TheCLibrarysNamesInThisProgramAreTheGames) {
    volatile float x = 0.5f;
    EXPECT_EQ(reinterpret_cast<void*>(dlsym(RTLD_DEFAULT, "acosf")), reinterpret_cast<void*>(&acosf));
    EXPECT_TRUE(Same(std::acos(static_cast<float>(x)), Engine::Math::Acos(x)));
    EXPECT_TRUE(Same(std::sin(static_cast<float>(x)), Engine::Math::Sin(x)));
}

}  // namespace
