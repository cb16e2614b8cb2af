#pragma once
// Keeps isGrounded: true when the character's trigger volume begins touching a collider tagged
// "Track", false when such a contact ends. It writes only on a change and keeps no count of the
// track colliders it touches, so leaving one of two overlapping pieces already reads as airborne.
// The flag keeps the asset's value until the first contact.
#include "engine/core/Behaviour.h"
#include "engine/data/SharedVariable.h"

class PlayerGroundDetection : public Engine::Script<PlayerGroundDetection> {
public:
    void OnTriggerEnter(Engine::Collider& other) override;
    void OnTriggerExit(Engine::Collider& other) override;

    template <class V>
    void Reflect(V& v) {
        Behaviour::Reflect(v);
        v.Field("isGrounded", isGrounded, Engine::FieldFlag::Required);
    }

private:
    Engine::AssetRef<Engine::SharedBool> isGrounded;
};
