#pragma once
// A keyframed curve from time to value: cubic Hermite between neighbouring keys, using the
// outgoing tangent of the left key and the incoming tangent of the right key (value per unit of
// time). Before the first key it holds the first value, after the last key the last value; an
// empty curve reads 0. Keys must be in time order; two keys at the same time make a step.
// Evaluating is a binary search over the keys and allocates nothing.
#include <initializer_list>
#include <vector>

#include "engine/core/Reflect.h"

namespace Engine {

struct Keyframe {
    float time = 0;
    float value = 0;
    float inTangent = 0;
    float outTangent = 0;

    template <class V>
    void Reflect(V& v) {
        v.Field("time", time);
        v.Field("value", value);
        v.Field("inTangent", inTangent);
        v.Field("outTangent", outTangent);
    }
};

class AnimationCurve {
public:
    AnimationCurve() = default;
    AnimationCurve(std::initializer_list<Keyframe> keyframes) : keys(keyframes) {}

    // A straight line from (t0, v0) to (t1, v1).
    static AnimationCurve Linear(float t0, float v0, float t1, float v1);
    // From (t0, v0) to (t1, v1) with flat tangents at both ends.
    static AnimationCurve EaseInOut(float t0, float v0, float t1, float v1);

    float Evaluate(float time) const;
    // Inserts `key` after the keys at or before its time.
    void AddKey(const Keyframe& key);
    int Length() const { return static_cast<int>(keys.size()); }
    // Times of the first and last keys; 0 for an empty curve.
    float StartTime() const { return keys.empty() ? 0 : keys.front().time; }
    float EndTime() const { return keys.empty() ? 0 : keys.back().time; }

    template <class V>
    void Reflect(V& v) {
        v.Field("keys", keys);
    }

    std::vector<Keyframe> keys;
};

}  // namespace Engine
