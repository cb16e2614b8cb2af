#pragma once
// Hands the object's collision contacts to callbacks that code assigns (scene data cannot):
// enter, every physics step while touching, and exit. Absent callbacks are skipped.
#include <functional>

#include "engine/core/Behaviour.h"
#include "engine/physics/Collision.h"

namespace Tarvex::Utility {

class CollisionCallbacks : public Engine::Script<CollisionCallbacks> {
public:
    using ContactCallback = std::function<void(const Engine::Collision&)>;
    ContactCallback ContactEnterCallback;
    ContactCallback ContactStayCallback;
    ContactCallback ContactExitCallback;

    void OnCollisionEnter(const Engine::Collision& collision) override { Call(ContactEnterCallback, collision); }
    void OnCollisionStay(const Engine::Collision& collision) override { Call(ContactStayCallback, collision); }
    void OnCollisionExit(const Engine::Collision& collision) override { Call(ContactExitCallback, collision); }

    template <class V>
    void Reflect(V& v) {
        Behaviour::Reflect(v);
    }

private:
    static void Call(const ContactCallback& callback, const Engine::Collision& collision) {
        if (callback) callback(collision);
    }
};

}  // namespace Tarvex::Utility
