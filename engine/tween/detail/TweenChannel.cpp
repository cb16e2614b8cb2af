/*
 * Turns a share of the way into a value and writes it through a setter. Each write is computed
 * from the stored start, not from the last written value, so shares may come in any order once
 * Begin has run.
 */
#include "engine/tween/detail/TweenChannel.h"

#include <cmath>

namespace Engine {

namespace {

// Exact at both ends, unlike from + (to - from) * share.
float Mix(float from, float to, float share) { return from * (1 - share) + to * share; }

float Snapped(float value, bool snap) { return snap ? std::round(value) : value; }

}  // namespace

void FloatChannel::Apply(Object*, float share, bool snap) { set(Snapped(Mix(from, to, share), snap)); }

void TransformChannel::Apply(Object* target, float share, bool snap) {
    Transform& transform = Of(target);
    // Read afresh so that unselected axes are written back with their present values.
    Vector3 value = (transform.*get)();
    for (int axis = 0; axis < 3; ++axis)
        if (axes[axis]) value[axis] = Snapped(Mix(from[axis], to[axis], share), snap);
    (transform.*set)(value);
}

void ShakeChannel::Apply(Object* target, float share, bool snap) {
    Vector3 offset = path.At(share);
    if (snap) offset = glm::round(offset);
    TransformChannel::Of(target).SetLocalPosition(rest + offset);
}

}  // namespace Engine
