#pragma once
// On the character: a ball ("Item") that hits it with a solid collision (a dropped ball falling
// back onto it) is collected and attached to the character. Unlike a pickup through the ball's
// trigger volume, this leaves the ball's glow as it is.
#include "engine/core/Behaviour.h"
#include "engine/physics/Collision.h"

class PlayerItemCollector : public Engine::Script<PlayerItemCollector> {
public:
    void OnCollisionEnter(const Engine::Collision& collision) override;

    template <class V>
    void Reflect(V& v) {
        Behaviour::Reflect(v);
    }
};
