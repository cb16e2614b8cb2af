#pragma once
// An obstacle with a solid collider: the first time the character ("Player") runs into it,
// onObstacleHit is raised. Contacts of anything else do not spend it; after the first hit nothing
// does anything.
#include "engine/core/Behaviour.h"
#include "engine/data/Signal.h"
#include "engine/physics/Collision.h"

class Obstacle : public Engine::Script<Obstacle> {
public:
    void OnCollisionEnter(const Engine::Collision& collision) override;

    template <class V>
    void Reflect(V& v) {
        Behaviour::Reflect(v);
        v.Field("onObstacleHit", onObstacleHit, Engine::FieldFlag::Required);
    }

private:
    bool _hit = false;
    Engine::AssetRef<Engine::Signal> onObstacleHit;
};
