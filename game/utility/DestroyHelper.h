#pragma once
// Destroys its target on request, at the end of the frame or after a delay of game time. The
// target is this component's own object when scene data leaves it empty or it is gone; the
// field then keeps that object.
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"

namespace Tarvex::Utility {

class DestroyHelper : public Engine::Script<DestroyHelper> {
public:
    Engine::Handle<Engine::GameObject> target;

    void Destroy();
    void DestroyDelayed(float delay);

    template <class V>
    void Reflect(V& v) {
        Behaviour::Reflect(v);
        v.Field("target", target);
        v.Handler("Destroy", &DestroyHelper::Destroy);
        v.Handler("DestroyDelayed", &DestroyHelper::DestroyDelayed);
    }

private:
    Engine::GameObject& Target();
};

}  // namespace Tarvex::Utility
