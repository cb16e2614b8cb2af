#pragma once
// Publishes its own object in a SharedObject each time it is enabled (which notifies the
// variable's listeners when the value changes). Needs the variable.
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/data/SharedVariable.h"

namespace Tarvex::Utility {

class SharedObjectSetter : public Engine::Script<SharedObjectSetter> {
public:
    template <class V>
    void Reflect(V& v) {
        Behaviour::Reflect(v);
        v.Field("objectVariable", objectVariable, Engine::FieldFlag::Required);
    }

protected:
    void OnEnable() override { objectVariable->SetValue(gameObject()); }

private:
    Engine::AssetRef<Engine::SharedObject> objectVariable;
};

}  // namespace Tarvex::Utility
