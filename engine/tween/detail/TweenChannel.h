#pragma once
// Internal to engine/tween; game and app code include Tweens.h instead.
// What a tween drives. A channel reads its start value when the tween
// begins, after its delay, and then writes the value for an eased share of the way; share 0 writes
// the start value and share 1 the end value, both exactly. With snapping, written values are
// rounded to whole units (a shake rounds its offset, so it still comes back to its exact rest).
#include <functional>
#include <variant>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/tween/detail/ShakePath.h"

namespace Engine {

// A delayed call drives nothing.
struct CallChannel {
    void Begin(Object*) {}
    void Apply(Object*, float, bool) {}
};

// Any float reached through a getter and a setter.
struct FloatChannel {
    std::function<float()> get;
    std::function<void(float)> set;
    float to = 0;
    float from = 0;

    void Begin(Object*) { from = get(); }
    void Apply(Object*, float share, bool snap);
};

// Some axes of a vector of the target Transform (local position or local scale); the other axes
// are left as they are at every write.
struct TransformChannel {
    Vector3 (Transform::*get)() const;
    void (Transform::*set)(const Vector3&);
    glm::bvec3 axes{true};
    Vector3 to{0};
    Vector3 from{0};

    void Begin(Object* target) { from = (Of(target).*get)(); }
    void Apply(Object* target, float share, bool snap);
    static Transform& Of(Object* target) { return static_cast<Transform&>(*target); }
};

// A shake of the target Transform's local position around the position it had when it began.
struct ShakeChannel {
    ShakePath path;
    Vector3 rest{0};

    void Begin(Object* target) { rest = TransformChannel::Of(target).LocalPosition(); }
    void Apply(Object* target, float share, bool snap);
};

using TweenChannel = std::variant<CallChannel, FloatChannel, TransformChannel, ShakeChannel>;

}  // namespace Engine
