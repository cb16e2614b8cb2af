#pragma once
// The character's end of level. During the run its animator stays disabled and the hips move as a
// physical body; TriggerEndAnimation hands the character over to the "dunk" animation, on a rigid
// body of the animator's object that keeps the running body's momentum, with the end shot watching
// the hips. Serves one end of level.
//
// The dunk starts from the road: hips that are higher over the animated object than they were when
// the level started (a jump still in the air at the ring) are put back at that height first, and
// the jump's rise is dropped, so the clip lifts the runner to the rim as it does after a plain run.
//
// The hips are put at the world origin (not their parent's): the "dunk" clip is expected to place
// them from there.
#include "engine/core/Behaviour.h"
#include "engine/core/Transform.h"
#include "engine/render/Animator.h"
#include "engine/render/VirtualCamera.h"

class AnimationController : public Engine::Script<AnimationController> {
public:
    // Needs a Rigidbody on `hips` and the world's Physics (a rigid body is added at run time).
    void TriggerEndAnimation();
    void DisableAnimator();

    template <class V>
    void Reflect(V& v) {
        Behaviour::Reflect(v);
        v.Field("hips", hips, Engine::FieldFlag::Required);
        v.Field("playerAnimator", playerAnimator, Engine::FieldFlag::Required);
        v.Field("virtualCamera", virtualCamera, Engine::FieldFlag::Required);
        v.Handler("TriggerEndAnimation", &AnimationController::TriggerEndAnimation);
        v.Handler("DisableAnimator", &AnimationController::DisableAnimator);
    }

    Engine::Handle<Engine::Transform> hips;
    Engine::Handle<Engine::Animator> playerAnimator;
    Engine::Handle<Engine::VirtualCamera> virtualCamera;

protected:
    void Start() override;

private:
    // True when the hips were in the air and were brought down.
    bool LandHips();
    void ReleaseCamera();
    void WatchHips();

    float _hipsRunHeight = 0;  // the hips' local height at the start: where they run on the road
};
