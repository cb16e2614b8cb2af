#pragma once
// The game's catalogue of side decor: the templates that scatterers place beside the road. One
// per game (content/assets/decor.json); a DecorScatter that names none uses this one, so level
// files need not repeat it.
#include <vector>

#include "engine/core/GameObject.h"
#include "game/utility/SingletonAsset.h"

class DecorSet : public Tarvex::Utility::SingletonAsset<DecorSet> {
public:
    // Each piece must fit in a circle of half its scatterer's radius around its origin.
    std::vector<Engine::Handle<Engine::GameObject>> decor;

    template <class V>
    void Reflect(V& v) {
        v.Field("decor", decor, Engine::FieldFlag::Required);
    }
};
