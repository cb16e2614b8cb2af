/*
 * Builds curves from keys and reads them by cubic Hermite interpolation, relying on the time order
 * that AddKey keeps.
 */
#include "engine/render/AnimationCurve.h"

#include <algorithm>

namespace Engine {

AnimationCurve AnimationCurve::Linear(float t0, float v0, float t1, float v1) {
    // Two keys at one time would divide by zero, so their slope is 0.
    float slope = t1 == t0 ? 0 : (v1 - v0) / (t1 - t0);
    return {{t0, v0, slope, slope}, {t1, v1, slope, slope}};
}

AnimationCurve AnimationCurve::EaseInOut(float t0, float v0, float t1, float v1) {
    return {{t0, v0, 0, 0}, {t1, v1, 0, 0}};
}

static bool KeyBefore(float time, const Keyframe& key) { return time < key.time; }

float AnimationCurve::Evaluate(float time) const {
    if (keys.empty()) return 0;
    if (time <= keys.front().time) return keys.front().value;
    if (time >= keys.back().time) return keys.back().value;
    // The returns above leave `time` strictly between the first and last keys, so `right` is a
    // real key with another before it.
    auto right = std::upper_bound(keys.begin(), keys.end(), time, KeyBefore);
    const Keyframe& k1 = *right;
    const Keyframe& k0 = *(right - 1);
    float span = k1.time - k0.time;
    if (span <= 0) return k1.value;
    float s = (time - k0.time) / span;
    float s2 = s * s;
    float s3 = s2 * s;
    float h00 = 2 * s3 - 3 * s2 + 1;
    float h10 = s3 - 2 * s2 + s;
    float h01 = -2 * s3 + 3 * s2;
    float h11 = s3 - s2;
    // Tangents are per unit of time, so `span` scales them to the 0 to 1 range of `s`. Flat keys
    // (0, 0) and (2, 10) read at time 1 give s = 0.5, h01 = 0.5 and the value 5.
    return h00 * k0.value + h10 * span * k0.outTangent + h01 * k1.value + h11 * span * k1.inTangent;
}

void AnimationCurve::AddKey(const Keyframe& key) {
    keys.insert(std::upper_bound(keys.begin(), keys.end(), key.time, KeyBefore), key);
}

}  // namespace Engine
