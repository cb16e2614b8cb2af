/*
 * Turns playing time into a time within the clip, whose length is either set or taken from its
 * curves.
 */
#include "engine/render/AnimationClip.h"

#include <algorithm>
#include <cmath>

namespace Engine {

float AnimationClip::Length() const {
    if (length > 0) return length;
    float last = 0;
    for (const ClipCurve& c : curves) last = std::max(last, c.curve.EndTime());
    return last;
}

float AnimationClip::ClipTime(float time) const {
    float clipLength = Length();
    if (clipLength <= 0 || time <= 0) return 0;
    if (!loop) return std::min(time, clipLength);
    // A time equal to the length wraps to the start: with length 2, time 2 gives 0 and time 5
    // gives 1.
    return std::fmod(time, clipLength);
}

}  // namespace Engine
