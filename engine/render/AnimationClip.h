#pragma once
// A keyframed clip of transform properties (local position, local rotation as Euler angles,
// local scale) and the active flag, of an object and of its descendants by relative path. A data
// asset: clips live for the whole run and animators share them. Played by an Animator state.
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Asset.h"
#include "engine/core/Reflect.h"
#include "engine/render/AnimationCurve.h"

namespace Engine {

enum class AnimatedProperty {
    LocalPositionX,
    LocalPositionY,
    LocalPositionZ,
    LocalEulerX,
    LocalEulerY,
    LocalEulerZ,  // degrees
    LocalScaleX,
    LocalScaleY,
    LocalScaleZ,
    Active,  // the object is active while the curve reads above 0.5
};
inline constexpr int kAnimatedPropertyCount = 10;

template <>
struct EnumNames<AnimatedProperty> {
    static constexpr std::pair<AnimatedProperty, const char*> values[] = {
        {AnimatedProperty::LocalPositionX, "localPosition.x"}, {AnimatedProperty::LocalPositionY, "localPosition.y"},
        {AnimatedProperty::LocalPositionZ, "localPosition.z"}, {AnimatedProperty::LocalEulerX, "localEulerAngles.x"},
        {AnimatedProperty::LocalEulerY, "localEulerAngles.y"}, {AnimatedProperty::LocalEulerZ, "localEulerAngles.z"},
        {AnimatedProperty::LocalScaleX, "localScale.x"},       {AnimatedProperty::LocalScaleY, "localScale.y"},
        {AnimatedProperty::LocalScaleZ, "localScale.z"},       {AnimatedProperty::Active, "active"},
    };
};

// One animated property of one object.
struct ClipCurve {
    // Names of descendants separated by '/' ("Arm/Hand"); empty for the animator's own object.
    std::string path;
    AnimatedProperty property = AnimatedProperty::LocalPositionX;
    AnimationCurve curve;

    template <class V>
    void Reflect(V& v) {
        v.Field("path", path);
        v.Field("property", property);
        v.Field("curve", curve);
    }
};

class AnimationClip : public Asset {
public:
    // `length` when it is set (above 0), otherwise the time of the last key of any curve.
    float Length() const;
    // Where `time` seconds of playing fall in the clip: wrapped when looping, else held at the end.
    float ClipTime(float time) const;

    template <class V>
    void Reflect(V& v) {
        v.Field("length", length);
        v.Field("loop", loop);
        v.Field("curves", curves);
    }

    float length = 0;
    bool loop = false;
    std::vector<ClipCurve> curves;
};

}  // namespace Engine
