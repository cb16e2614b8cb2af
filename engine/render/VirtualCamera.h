#pragma once
// A shot for the main camera: where it stands, where it looks and its field of view. The shot's
// pose is its own transform. With a follow target it moves its transform to the target plus
// `followOffset`; with a look-at target it turns to face the target plus `lookAtOffset`; without
// them it stays where it is put (by scene data, an animator or code), so clearing the targets
// freezes the shot. Damping smooths both moves: the remaining gap shrinks by a factor e every
// `positionDamping` (or `rotationDamping`) seconds; 0 moves at once, and so does the first update
// after the camera is enabled.
//
// The CameraBrain on the main camera updates every enabled virtual camera once a frame in its
// LateUpdate, after everything that moves the targets, and shows the live one: the highest
// `priority` among the enabled ones, the one enabled last winning a tie.
#include <utility>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Transform.h"

namespace Engine {

// How `followOffset` is read.
enum class FollowSpace {
    World,    // world axes
    Heading,  // turned with the target's heading (its forward over the ground), never rolled or pitched
};

template <>
struct EnumNames<FollowSpace> {
    static constexpr std::pair<FollowSpace, const char*> values[] = {{FollowSpace::World, "World"},
                                                                     {FollowSpace::Heading, "Heading"}};
};

struct CameraPose {
    Vector3 position{0};
    Quaternion rotation{1, 0, 0, 0};
    float fieldOfView = 60;  // vertical, degrees
};

class VirtualCamera : public Script<VirtualCamera> {
public:
    // The pose this shot gives the camera now.
    CameraPose Pose() const;

    template <class V>
    void Reflect(V& v) {
        Behaviour::Reflect(v);
        v.Field("priority", priority);
        v.Field("follow", follow);
        v.Field("lookAt", lookAt);
        v.Field("followOffset", followOffset);
        v.Field("followSpace", followSpace);
        v.Field("lookAtOffset", lookAtOffset);
        v.Field("positionDamping", positionDamping);
        v.Field("rotationDamping", rotationDamping);
        v.Field("fieldOfView", fieldOfView);
    }

    int priority = 10;
    Handle<Transform> follow;
    Handle<Transform> lookAt;
    Vector3 followOffset{0, 2, -6};
    FollowSpace followSpace = FollowSpace::World;
    Vector3 lookAtOffset{0};
    float positionDamping = 0;
    float rotationDamping = 0;
    float fieldOfView = 60;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class CameraBrain;
    // Moves this shot after its targets; once per frame however many brains ask.
    void UpdatePose(float deltaTime);

    long long _updatedFrame = -1;
    bool _settled = false;  // false until the first update after enabling: no damping then
};

}  // namespace Engine
