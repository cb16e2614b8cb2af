#include "engine/core/MathFloat.h"

#include <cmath>
#include <cstdint>
#include <cstring>

// Each function gives what x86-64 glibc 2.36 gives, by the same operations in the same order, so
// that every target simulates with one set of results. Where the code comes from:
// - sin and cos, and the range reduction of tan, are Arm's optimized routines (math/sinf.c,
//   cosf.c, sincosf.h: a polynomial in double after a reduction by multiples of pi/2), with the
//   fused multiply-adds that an FMA build of them has. Copyright (c) 2018, Arm Limited.
//   SPDX-License-Identifier: MIT. Permission is hereby granted, free of charge, to any person
//   obtaining a copy of this software and associated documentation files (the "Software"), to deal
//   in the Software without restriction, including without limitation the rights to use, copy,
//   modify, merge, publish, distribute, sublicense, and/or sell copies of the Software, and to
//   permit persons to whom the Software is furnished to do so, subject to the following conditions:
//   The above copyright notice and this permission notice shall be included in all copies or
//   substantial portions of the Software. THE SOFTWARE IS PROVIDED "AS IS", WITHOUT WARRANTY OF ANY
//   KIND, EXPRESS OR IMPLIED, INCLUDING BUT NOT LIMITED TO THE WARRANTIES OF MERCHANTABILITY,
//   FITNESS FOR A PARTICULAR PURPOSE AND NONINFRINGEMENT. IN NO EVENT SHALL THE AUTHORS OR
//   COPYRIGHT HOLDERS BE LIABLE FOR ANY CLAIM, DAMAGES OR OTHER LIABILITY, WHETHER IN AN ACTION OF
//   CONTRACT, TORT OR OTHERWISE, ARISING FROM, OUT OF OR IN CONNECTION WITH THE SOFTWARE OR THE USE
//   OR OTHER DEALINGS IN THE SOFTWARE.
// - tan's kernel, atan, atan2, asin and acos are Sun's fdlibm float code, in float arithmetic
//   without contraction. Copyright (C) 1993 by Sun Microsystems, Inc. All rights reserved.
//   Developed at SunPro, a Sun Microsystems, Inc. business. Permission to use, copy, modify, and
//   distribute this software is freely granted, provided that this notice is preserved.
// tests/engine/core/MathFloatTest.cpp compares them with the C library's over sampled float inputs.

namespace {

uint32_t Bits(float x) {
    uint32_t u;
    std::memcpy(&u, &x, sizeof u);
    return u;
}

float FromBits(uint32_t u) {
    float x;
    std::memcpy(&x, &u, sizeof x);
    return x;
}

// The exponent's top bits, sign cleared: cheap range tests.
uint32_t AbsTop12(float x) { return (Bits(x) >> 20) & 0x7ff; }

// ---- sin and cos: a polynomial in double after a reduction by multiples of pi/2 ----

struct SinCosTable {
    double sign[4];  // of the sine in quadrants 0 to 3
    double hpiInv;   // 2/pi * 2^24: the quadrant ends up in bits 24 to 31
    double hpi;      // pi/2
    double c0, c1, c2, c3, c4;
    double s1, s2, s3;
};

// The second entry gives -cos instead of cos.
constexpr SinCosTable kSinCos[2] = {
    {{1.0, -1.0, -1.0, 1.0},
     0x1.45F306DC9C883p+23,
     0x1.921FB54442D18p0,
     0x1p0,
     -0x1.ffffffd0c621cp-2,
     0x1.55553e1068f19p-5,
     -0x1.6c087e89a359dp-10,
     0x1.99343027bf8c3p-16,
     -0x1.555545995a603p-3,
     0x1.1107605230bc4p-7,
     -0x1.994eb3774cf24p-13},
    {{1.0, -1.0, -1.0, 1.0},
     0x1.45F306DC9C883p+23,
     0x1.921FB54442D18p0,
     -0x1p0,
     0x1.ffffffd0c621cp-2,
     -0x1.55553e1068f19p-5,
     0x1.6c087e89a359dp-10,
     -0x1.99343027bf8c3p-16,
     -0x1.555545995a603p-3,
     0x1.1107605230bc4p-7,
     -0x1.994eb3774cf24p-13},
};

// 4/pi to 192 bits, 8 new bits an entry.
constexpr uint32_t kInvPio4[24] = {
    0xa2,       0xa2f9,     0xa2f983,   0xa2f9836e, 0xf9836e4e, 0x836e4e44, 0x6e4e4415, 0x4e441529,
    0x441529fc, 0x1529fc27, 0x29fc2757, 0xfc2757d1, 0x2757d1f5, 0x57d1f534, 0xd1f534dd, 0xf534ddc0,
    0x34ddc0db, 0xddc0db62, 0xc0db6295, 0xdb629599, 0x6295993c, 0x95993c43, 0x993c4390, 0x3c439041,
};

constexpr double kPi63 = 0x1.921FB54442D18p-62;  // 2 pi * 2^-64
constexpr float kPio4 = 0x1.921FB6p-1f;

// x modulo pi/2 in [-pi/4, pi/4] and its quadrant, for |x| < 120; sin and cos subtract with one
// rounding (glibc's FMA build), tan with two (its generic build).
double ReduceFast(double x, const SinCosTable& p, int& quadrant, bool fused) {
    double r = x * p.hpiInv;
    int n = (static_cast<int32_t>(r) + 0x800000) >> 24;
    quadrant = n;
    return fused ? std::fma(-static_cast<double>(n), p.hpi, x) : x - n * p.hpi;
}

// The same for large x, the float's bits (sign ignored) times 4/pi in 128-bit fixed point.
double ReduceLarge(uint32_t xi, int& quadrant) {
    const uint32_t* arr = &kInvPio4[(xi >> 26) & 15];
    int shift = (xi >> 23) & 7;
    xi = (xi & 0xffffff) | 0x800000;
    xi <<= shift;
    uint64_t res0 = xi * arr[0];
    uint64_t res1 = static_cast<uint64_t>(xi) * arr[4];
    uint64_t res2 = static_cast<uint64_t>(xi) * arr[8];
    res0 = (res2 >> 32) | (res0 << 32);
    res0 += res1;
    uint64_t n = (res0 + (1ULL << 61)) >> 62;
    res0 -= n << 62;
    quadrant = static_cast<int>(n);
    return static_cast<double>(static_cast<int64_t>(res0)) * kPi63;
}

// The sine polynomial for even quadrants, the cosine one for odd.
float SinCosPoly(double x, double x2, const SinCosTable& p, int n) {
    if ((n & 1) == 0) {
        double x3 = x * x2;
        double s1 = std::fma(x2, p.s3, p.s2);
        double x7 = x3 * x2;
        double s = std::fma(x3, p.s1, x);
        return static_cast<float>(std::fma(x7, s1, s));
    }
    double x4 = x2 * x2;
    double c2 = std::fma(x2, p.c4, p.c3);
    double c1 = std::fma(x2, p.c1, p.c0);
    double x6 = x4 * x2;
    double c = std::fma(x4, p.c2, c1);
    return static_cast<float>(std::fma(x6, c2, c));
}

// sin (cosine = false) or cos of y; `offset` 1 turns the sine's quadrant into the cosine's.
float SinOrCos(float y, bool cosine) {
    double x = y;
    const int offset = cosine ? 1 : 0;
    if (AbsTop12(y) < AbsTop12(kPio4)) {
        if (AbsTop12(y) < AbsTop12(0x1p-12f)) return cosine ? 1.0f : y;
        return SinCosPoly(x, x * x, kSinCos[0], offset);
    }
    int n = 0;
    if (AbsTop12(y) < AbsTop12(120.0f)) {
        x = ReduceFast(x, kSinCos[0], n, true);
        double s = kSinCos[0].sign[n & 3];
        const SinCosTable& p = kSinCos[(n & 2) ? 1 : 0];
        return SinCosPoly(x * s, x * x, p, n ^ offset);
    }
    if (AbsTop12(y) < AbsTop12(INFINITY)) {
        uint32_t xi = Bits(y);
        int sign = static_cast<int>(xi >> 31);
        x = ReduceLarge(xi, n);
        double s = kSinCos[0].sign[(n + sign) & 3];
        const SinCosTable& p = kSinCos[((n + sign) & 2) ? 1 : 0];
        return SinCosPoly(x * s, x * x, p, n ^ offset);
    }
    return (y - y) / (y - y);  // NaN for infinities and NaN
}

// ---- tan: the same reduction, then fdlibm's kernel in float ----

constexpr float kTanPio4 = 7.8539812565e-01f;
constexpr float kTanPio4Lo = 3.7748947079e-08f;
constexpr float kT[] = {3.3333334327e-01f, 1.3333334029e-01f,  5.3968254477e-02f, 2.1869488060e-02f, 8.8632395491e-03f,
                        3.5920790397e-03f, 1.4562094584e-03f,  5.8804126456e-04f, 2.4646313977e-04f, 7.8179444245e-05f,
                        7.1407252108e-05f, -1.8558637748e-05f, 2.5907305826e-05f};

// tan(x + y) for |x| <= pi/4 (iy 1), or -1/tan(x + y) (iy -1).
float KernelTan(float x, float y, int iy) {
    int32_t hx = static_cast<int32_t>(Bits(x));
    int32_t ix = hx & 0x7fffffff;
    if (ix < 0x39000000 && static_cast<int>(x) == 0) {  // |x| < 2^-13
        if ((ix | (iy + 1)) == 0) return 1.0f / std::fabs(x);
        if (iy == 1) return x;
        return -1.0f / x;
    }
    if (ix >= 0x3f2ca140) {  // |x| >= 0.6744
        if (hx < 0) {
            x = -x;
            y = -y;
        }
        float z = kTanPio4 - x;
        float w = kTanPio4Lo - y;
        x = z + w;
        y = 0.0f;
        if (std::fabs(x) < 0x1p-13f)
            return static_cast<float>(1 - ((hx >> 30) & 2)) * static_cast<float>(iy) *
                   (1.0f - 2 * static_cast<float>(iy) * x);
    }
    float z = x * x;
    float w = z * z;
    float r = kT[1] + w * (kT[3] + w * (kT[5] + w * (kT[7] + w * (kT[9] + w * kT[11]))));
    float v = z * (kT[2] + w * (kT[4] + w * (kT[6] + w * (kT[8] + w * (kT[10] + w * kT[12])))));
    float s = z * x;
    r = y + z * (s * (r + v) + y);
    r += kT[0] * s;
    w = x + r;
    if (ix >= 0x3f2ca140) {
        v = static_cast<float>(iy);
        return static_cast<float>(1 - ((hx >> 30) & 2)) * (v - 2.0f * (x - (w * w / (w + v) - r)));
    }
    if (iy == 1) return w;
    // -1/(x + r), accurately
    z = FromBits(Bits(w) & 0xfffff000);
    v = r - (z - x);
    float a = -1.0f / w;
    float t = FromBits(Bits(a) & 0xfffff000);
    s = 1.0f + t * z;
    return t + a * (s + t * v);
}

// ---- atan, atan2, asin, acos: fdlibm in float ----

constexpr float kAtanHi[] = {4.6364760399e-01f, 7.8539812565e-01f, 9.8279368877e-01f, 1.5707962513e+00f};
constexpr float kAtanLo[] = {5.0121582440e-09f, 3.7748947079e-08f, 3.4473217170e-08f, 7.5497894159e-08f};
constexpr float kAT[] = {3.3333334327e-01f, -2.0000000298e-01f, 1.4285714924e-01f, -1.1111110449e-01f,
                         9.0908870101e-02f, -7.6918758452e-02f, 6.6610731184e-02f, -5.8335702866e-02f,
                         4.9768779427e-02f, -3.6531571299e-02f, 1.6285819933e-02f};

// p(z)/q(z) of acos, in float.
constexpr float kPS[] = {1.6666667163e-01f,  -3.2556581497e-01f, 2.0121252537e-01f,
                         -4.0055535734e-02f, 7.9153501429e-04f,  3.4793309169e-05f};
constexpr float kQS[] = {-2.4033949375e+00f, 2.0209457874e+00f, -6.8828397989e-01f, 7.7038154006e-02f};

float AcosRatio(float z) {
    float p = z * (kPS[0] + z * (kPS[1] + z * (kPS[2] + z * (kPS[3] + z * (kPS[4] + z * kPS[5])))));
    float q = 1.0f + z * (kQS[0] + z * (kQS[1] + z * (kQS[2] + z * kQS[3])));
    return p / q;
}

// asin's x + x^3 p(x^2) for |x| <= 0.5.
float AsinPoly(float t) {
    constexpr float p0 = 1.666675248e-1f, p1 = 7.495297643e-2f, p2 = 4.547037598e-2f, p3 = 2.417951451e-2f,
                    p4 = 4.216630880e-2f;
    return t * (p0 + t * (p1 + t * (p2 + t * (p3 + t * p4))));
}

}  // namespace

namespace Engine::Math {

float Sin(float x) { return SinOrCos(x, false); }

float Cos(float x) { return SinOrCos(x, true); }

float Tan(float x) {
    uint32_t ix = Bits(x) & 0x7fffffff;
    if (ix <= 0x3f490fda) return KernelTan(x, 0.0f, 1);  // |x| ~< pi/4
    if (ix >= 0x7f800000) return x - x;                  // NaN
    double dx = x;
    int n = 0;
    if (AbsTop12(x) < AbsTop12(120.0f)) {
        dx = ReduceFast(dx, kSinCos[0], n, false);
    } else {
        uint32_t xi = Bits(x);
        dx = ReduceLarge(xi, n);
        if (xi >> 31) dx = -dx;
    }
    float high = static_cast<float>(dx);
    float low = static_cast<float>(dx - high);
    return KernelTan(high, low, 1 - ((n & 1) << 1));
}

float Atan(float x) {
    int32_t hx = static_cast<int32_t>(Bits(x));
    int32_t ix = hx & 0x7fffffff;
    int id = -1;
    if (ix >= 0x4c000000) {                 // |x| >= 2^25
        if (ix > 0x7f800000) return x + x;  // NaN
        return hx > 0 ? kAtanHi[3] + kAtanLo[3] : -kAtanHi[3] - kAtanLo[3];
    }
    if (ix < 0x3ee00000) {              // |x| < 0.4375
        if (ix < 0x31000000) return x;  // |x| < 2^-29
    } else {
        x = std::fabs(x);
        if (ix < 0x3f980000) {      // |x| < 1.1875
            if (ix < 0x3f300000) {  // 7/16 <= |x| < 11/16
                id = 0;
                x = (2.0f * x - 1.0f) / (2.0f + x);
            } else {
                id = 1;
                x = (x - 1.0f) / (x + 1.0f);
            }
        } else if (ix < 0x401c0000) {  // |x| < 2.4375
            id = 2;
            x = (x - 1.5f) / (1.0f + 1.5f * x);
        } else {
            id = 3;
            x = -1.0f / x;
        }
    }
    float z = x * x;
    float w = z * z;
    float s1 = z * (kAT[0] + w * (kAT[2] + w * (kAT[4] + w * (kAT[6] + w * (kAT[8] + w * kAT[10])))));
    float s2 = w * (kAT[1] + w * (kAT[3] + w * (kAT[5] + w * (kAT[7] + w * kAT[9]))));
    if (id < 0) return x - x * (s1 + s2);
    z = kAtanHi[id] - ((x * (s1 + s2) - kAtanLo[id]) - x);
    return hx < 0 ? -z : z;
}

float Atan2(float y, float x) {
    constexpr float tiny = 1.0e-30f, piO4 = 7.8539818525e-01f, piO2 = 1.5707963705e+00f, pi = 3.1415927410e+00f,
                    piLo = -8.7422776573e-08f;
    int32_t hx = static_cast<int32_t>(Bits(x)), hy = static_cast<int32_t>(Bits(y));
    int32_t ix = hx & 0x7fffffff, iy = hy & 0x7fffffff;
    if (ix > 0x7f800000 || iy > 0x7f800000) return x + y;  // NaN
    if (hx == 0x3f800000) return Atan(y);                  // x = 1
    int m = ((hy >> 31) & 1) | ((hx >> 30) & 2);           // 2 * sign(x) + sign(y)
    if (iy == 0) {
        if (m <= 1) return y;
        return m == 2 ? pi + tiny : -pi - tiny;
    }
    if (ix == 0) return hy < 0 ? -piO2 - tiny : piO2 + tiny;
    if (ix == 0x7f800000) {
        if (iy == 0x7f800000) {
            constexpr float kBoth[] = {piO4 + tiny, -piO4 - tiny, 3.0f * piO4 + tiny, -3.0f * piO4 - tiny};
            return kBoth[m];
        }
        constexpr float kOne[] = {0.0f, -0.0f, pi + tiny, -pi - tiny};
        return kOne[m];
    }
    if (iy == 0x7f800000) return hy < 0 ? -piO2 - tiny : piO2 + tiny;
    int32_t k = (iy - ix) >> 23;
    float z;
    if (k > 60)
        z = piO2 + 0.5f * piLo;  // |y/x| > 2^60
    else if (hx < 0 && k < -60)
        z = 0.0f;  // |y|/x < -2^60
    else
        z = Atan(std::fabs(y / x));
    switch (m) {
        case 0: return z;
        case 1: return FromBits(Bits(z) ^ 0x80000000u);
        case 2: return pi - (z - piLo);
        default: return (z - piLo) - pi;
    }
}

float Asin(float x) {
    constexpr float pio2Hi = 1.57079637050628662109375f, pio2Lo = -4.37113900018624283e-8f,
                    pio4Hi = 0.785398185253143310546875f;
    int32_t hx = static_cast<int32_t>(Bits(x));
    int32_t ix = hx & 0x7fffffff;
    if (ix == 0x3f800000) return x * pio2Hi + x * pio2Lo;  // asin(+-1) = +-pi/2
    if (ix > 0x3f800000) return (x - x) / (x - x);         // NaN
    if (ix < 0x3f000000) {                                 // |x| < 0.5
        if (ix < 0x32000000) return x;                     // |x| < 2^-27
        return x + x * AsinPoly(x * x);
    }
    float w = 1.0f - std::fabs(x);
    float t = w * 0.5f;
    float p = AsinPoly(t);
    float s = std::sqrt(t);
    if (ix >= 0x3F79999A) {  // |x| > 0.975
        t = pio2Hi - (2.0f * (s + s * p) - pio2Lo);
    } else {
        w = FromBits(Bits(s) & 0xfffff000);
        float c = (t - w * w) / (s + w);
        float r = p;
        p = 2.0f * s * r - (pio2Lo - 2.0f * c);
        float q = pio4Hi - 2.0f * w;
        t = pio4Hi - (p - q);
    }
    return hx > 0 ? t : -t;
}

float Acos(float x) {
    constexpr float pi = 3.1415925026e+00f, pio2Hi = 1.5707962513e+00f, pio2Lo = 7.5497894159e-08f;
    int32_t hx = static_cast<int32_t>(Bits(x));
    int32_t ix = hx & 0x7fffffff;
    if (ix == 0x3f800000) return hx > 0 ? 0.0f : pi + 2.0f * pio2Lo;  // acos(+-1)
    if (ix > 0x3f800000) return (x - x) / (x - x);                    // NaN
    if (ix < 0x3f000000) {                                            // |x| < 0.5
        if (ix <= 0x32800000) return pio2Hi + pio2Lo;                 // |x| <= 2^-26
        float r = AcosRatio(x * x);
        return pio2Hi - (x - (pio2Lo - x * r));
    }
    if (hx < 0) {  // x < -0.5
        float z = (1.0f + x) * 0.5f;
        float s = std::sqrt(z);
        float r = AcosRatio(z);
        float w = r * s - pio2Lo;
        return pi - 2.0f * (s + w);
    }
    float z = (1.0f - x) * 0.5f;  // x > 0.5
    float s = std::sqrt(z);
    float df = FromBits(Bits(s) & 0xfffff000);
    float c = (z - df * df) / (s + df);
    float r = AcosRatio(z);
    float w = r * s + c;
    return 2.0f * (df + w);
}

}  // namespace Engine::Math

// The C library's names. glibc declares them noexcept in C++, musl does not.
#ifdef __GLIBC__
#define DD_LIBC_NOEXCEPT noexcept
#else
#define DD_LIBC_NOEXCEPT
#endif

extern "C" {
float sinf(float x) DD_LIBC_NOEXCEPT { return Engine::Math::Sin(x); }
float cosf(float x) DD_LIBC_NOEXCEPT { return Engine::Math::Cos(x); }
void sincosf(float x, float* sine, float* cosine) DD_LIBC_NOEXCEPT {
    *sine = Engine::Math::Sin(x);
    *cosine = Engine::Math::Cos(x);
}
float tanf(float x) DD_LIBC_NOEXCEPT { return Engine::Math::Tan(x); }
float atanf(float x) DD_LIBC_NOEXCEPT { return Engine::Math::Atan(x); }
float atan2f(float y, float x) DD_LIBC_NOEXCEPT { return Engine::Math::Atan2(y, x); }
float asinf(float x) DD_LIBC_NOEXCEPT { return Engine::Math::Asin(x); }
float acosf(float x) DD_LIBC_NOEXCEPT { return Engine::Math::Acos(x); }
}
