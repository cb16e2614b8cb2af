// The game's float trigonometry gives what glibc gives on x86-64 with FMA (the reference), bit for
// bit, over a sample of every 251st float (DD_MATH_EVERY_FLOAT=1: all 2^32 of them), NaNs by kind;
// the C library's own functions are looked up past the executable, whose names are the game's.
// Other C libraries round otherwise (arm64's glibc fuses the float code's multiply-adds), so there
// the functions are held to the reference's fingerprint: a hash of their bits over a sample.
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

// Where the C library is the reference.
bool ReferenceLibrary() {
#if defined(__x86_64__) && defined(__GLIBC__)
    return __builtin_cpu_supports("fma");
#else
    return false;
#endif
}

#define SKIP_UNLESS_REFERENCE()                                                                        \
    if (!ReferenceLibrary())                                                                           \
    GTEST_SKIP() << "the reference is glibc on x86-64 with FMA; this C library rounds otherwise (the " \
                    "fingerprints hold the game's functions to it)"

// FNV-1a over the bits of f at every 65521st float.
template <typename F>
uint64_t Fingerprint(F f) {
    uint64_t hash = 14695981039346656037ull;
    for (uint64_t u = 0; u <= 0xffffffffu; u += 65521) {
        float r = f(FromBits(static_cast<uint32_t>(u)));
        hash = (hash ^ (std::isnan(r) ? 0x7fc00000u : Bits(r))) * 1099511628211ull;
    }
    return hash;
}

struct Unary {
    const char* name;
    float (*ours)(float);
    uint64_t fingerprint;  // the reference's
};

class MathFloat : public ::testing::TestWithParam<Unary> {};

TEST_P(MathFloat, GivesTheReferencesFingerprint) { EXPECT_EQ(Fingerprint(GetParam().ours), GetParam().fingerprint); }

TEST_P(MathFloat, GivesTheCLibrarysBits) {
    SKIP_UNLESS_REFERENCE();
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
    EXPECT_EQ(Fingerprint(library), GetParam().fingerprint) << "the fingerprint is the reference library's";
}

INSTANTIATE_TEST_SUITE_P(Functions, MathFloat,
                         ::testing::Values(Unary{"sinf", Engine::Math::Sin, 11534372379815120347ull},
                                           Unary{"cosf", Engine::Math::Cos, 8740105529853296653ull},
                                           Unary{"tanf", Engine::Math::Tan, 7578057126246792547ull},
                                           Unary{"atanf", Engine::Math::Atan, 6631278195222295299ull},
                                           Unary{"asinf", Engine::Math::Asin, 10613942061278999696ull},
                                           Unary{"acosf", Engine::Math::Acos, 11154646971116824894ull}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(MathFloat, Atan2GivesTheCLibrarysBitsOverQuadrantsAndEdges) {
    SKIP_UNLESS_REFERENCE();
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

TEST(MathFloat, Atan2GivesTheReferencesFingerprint) {
    uint64_t hash = 0;
    for (float x : {0.7f, -0.7f, -1e-3f, 1e20f})
        hash = hash * 31 + Fingerprint([x](float y) { return Engine::Math::Atan2(y, x); });
    EXPECT_EQ(hash, 4351404856124242069ull) << hash;
}

TEST(MathFloat, SinCosGivesSinAndCos) {
    SKIP_UNLESS_REFERENCE();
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
