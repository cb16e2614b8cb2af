#pragma once
// A ball on the track. Free, it bobs (PropsAnimator) inside its trigger volume; when the
// character ("Player") enters the volume, or hits the ball with a solid collision (see
// PlayerItemCollector), the ball is collected: it announces itself on onItemCollected, stops
// bobbing and rides on the character where it touched it, with its collider off. A runner whose
// PlayerController is off (a lost run, still sliding on) collects nothing through the volume.
// Released (by ItemManager.LoseItem) it goes back under its first parent as a solid physical body
// and falls, launched with `releaseVelocity` so that a knocked-off ball is seen to fly away.
#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Transform.h"
#include "engine/data/Signal.h"
#include "engine/physics/Collider.h"
#include "engine/render/ParticleSystem.h"

class Item : public Engine::Script<Item> {
public:
    void OnTriggerEnter(Engine::Collider& other) override;

    // Announces the ball, stops its bobbing and attaches it to `parent`, keeping its world pose;
    // a body it has (a dropped ball caught again) turns kinematic so the ball rides along.
    void FreezeItemOnPosition(Engine::Transform& parent);
    // Back under the first parent at its first size, solid, with a falling rigid body (added when
    // there is none), launched with releaseVelocity.
    void ReleaseItem();

    // In the frame of the carrier (x out to the side the ball rides on, y up, z ahead), metres per
    // second; zero lets the ball simply drop.
    Engine::Vector3 releaseVelocity{0};

    template <class V>
    void Reflect(V& v) {
        Behaviour::Reflect(v);
        v.Field("onItemCollected", onItemCollected, Engine::FieldFlag::Required);
        v.Field("fxGlow", fxGlow, Engine::FieldFlag::Required);
        v.Field("releaseVelocity", releaseVelocity);
    }

protected:
    void Awake() override;

private:
    Engine::Vector3 LaunchVelocity() const;

    Engine::AssetRef<Engine::ObjectSignal> onItemCollected;
    Engine::Handle<Engine::Collider> itemCollider;
    Engine::Handle<Engine::ParticleSystem> fxGlow;
    Engine::Handle<Engine::Transform> _initialParent;
    Engine::Vector3 _initialScale{1};  // a carried ball may be shown smaller (ItemStack)
};
