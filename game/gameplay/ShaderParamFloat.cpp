/*
 * Advances a float by the caller's steps; exact equality detects completion because an
 * overshooting step is replaced by finalValue.
 */
#include "game/gameplay/ShaderParamFloat.h"

#include <cmath>

void ShaderParamFloat::Start() { currentValue = initialValue; }

void ShaderParamFloat::Update(float step) {
    float s = currentValue + step;
    currentValue = std::abs(s) > std::abs(finalValue) ? finalValue : s;
}

bool ShaderParamFloat::IsCompleted() const { return currentValue == finalValue; }
