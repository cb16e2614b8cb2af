#pragma once
// The float trigonometry of the game, one implementation on every target. The C libraries round
// these functions differently (emscripten's musl against glibc: atanf differs in four inputs of
// ten, acosf in eight, sinf in one of a hundred), and one ulp in a jump's angle changes a run. These
// compute what glibc 2.36 computes on an x86-64 processor with FMA (the desktop builds' reference),
// operation for operation, so that every target simulates the game the desktop does.
//
// MathFloat.cpp also defines the C library's names (sinf, cosf, sincosf, tanf, atanf, atan2f,
// asinf, acosf) with these, so that glm, Bullet and the C++ library's std::sin(float) use them too:
// the executable's definitions come before the C library's on every target (docs/decisions.md,
// "One run on every target").
namespace Engine::Math {

float Sin(float x);
float Cos(float x);
float Tan(float x);
float Atan(float x);
float Atan2(float y, float x);
float Asin(float x);
float Acos(float x);

}  // namespace Engine::Math
