#pragma once
// Bobs a ball's mesh up and down around where it stood before the first frame, on the world's up
// axis, by scaled game time. Disabled (by Item) when the ball is picked up. Only for the eye: it
// rests while the ball is out of the camera's sight (VisualGate) and, being a function of the
// game clock, is where it would be when it comes back into view.
#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Transform.h"
#include "game/utility/VisualGate.h"

class PropsAnimator : public Engine::Script<PropsAnimator> {
public:
    Engine::Handle<Engine::Transform> Mesh;
    // Degrees of phase per second: one full bob takes 360 / Frequency seconds.
    float Frequency = 0;
    // World units up and down from the rest position.
    float Amplitude = 0;

    template <class V>
    void Reflect(V& v) {
        Behaviour::Reflect(v);
        v.Field("Mesh", Mesh, Engine::FieldFlag::Required);
        v.Field("Frequency", Frequency);
        v.Field("Amplitude", Amplitude);
    }

protected:
    void Start() override;
    void Update() override;

private:
    Engine::Vector3 _start{0};
    float _reach = 0;  // around this object: the mesh's rest place, its swing and a ball's size
    Tarvex::Utility::VisualGate _gate;
};
