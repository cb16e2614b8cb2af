#pragma once
// SelectParent: picking this object in the editor selects `targetSelection` instead (a part of a
// bigger piece selects the piece). No behaviour in the game.
#include "engine/core/Behaviour.h"

namespace Tarvex::Utility {

class SelectParent : public Engine::Script<SelectParent> {
public:
    Engine::Handle<Engine::GameObject> targetSelection;

    template <class V>
    void Reflect(V& v) {
        Behaviour::Reflect(v);
        v.Field("targetSelection", targetSelection);
    }
};

}  // namespace Tarvex::Utility
