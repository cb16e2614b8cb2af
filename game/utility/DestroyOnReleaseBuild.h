#pragma once
// Removes its object at creation unless the world runs a development build (see DevelopmentBuild).
#include "engine/core/Behaviour.h"

namespace Tarvex::Utility {

class DestroyOnReleaseBuild : public Engine::Script<DestroyOnReleaseBuild> {
public:
    template <class V>
    void Reflect(V& v) {
        Behaviour::Reflect(v);
    }

protected:
    void Awake() override;
};

}  // namespace Tarvex::Utility
