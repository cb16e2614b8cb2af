#pragma once
// Spins the obstacle's child "Mesh" about its own up axis at Speed degrees per second of scaled
// game time, so it stands still while the game is paused.
#include "engine/core/Behaviour.h"
#include "engine/core/Transform.h"

class ObstacleRotatingAnimator : public Engine::Script<ObstacleRotatingAnimator> {
public:
    float Speed = 90;

    template <class V>
    void Reflect(V& v) {
        Behaviour::Reflect(v);
        v.Field("Speed", Speed);
    }

protected:
    void Start() override;
    void Update() override;

private:
    Engine::Handle<Engine::Transform> _mesh;
};
