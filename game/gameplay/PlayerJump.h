#pragma once
// Turns a jump request into a velocity change of the character's body: forceDirection is added to
// the velocity it has (mass does not matter), so a jump while falling is weakened by the fall; then
// onJump answers (the character's jump pose). A disabled PlayerJump ignores requests. EndJumps,
// which the scene calls at the hoop (the run is decided there and the dunk is to come), disables it
// and stops a rise in progress, so taps there neither lift the runner nor change its pose, and a
// jump taken just before the hoop comes down sooner.
#include "engine/core/Behaviour.h"
#include "engine/data/Constant.h"
#include "engine/data/EventList.h"
#include "engine/physics/Rigidbody.h"

class PlayerJump : public Engine::Script<PlayerJump> {
public:
    void JumpRequested();
    void EndJumps();

    template <class V>
    void Reflect(V& v) {
        Behaviour::Reflect(v);
        v.Field("forceDirection", forceDirection, Engine::FieldFlag::Required);
        v.Field("playerRigidbody", playerRigidbody, Engine::FieldFlag::Required);
        v.Field("onJump", onJump);
        v.Handler("JumpRequested", &PlayerJump::JumpRequested);
        v.Handler("EndJumps", &PlayerJump::EndJumps);
    }

private:
    // Metres per second, world axes.
    Engine::AssetRef<Engine::ConstVector3> forceDirection;
    Engine::Handle<Engine::Rigidbody> playerRigidbody;
    Engine::EventList<> onJump;
};
