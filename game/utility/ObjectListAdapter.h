#pragma once
// Adds objects to and removes them from an ObjectList asset from scene wiring; calls are ignored
// while no list is assigned.
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/data/List.h"

namespace Tarvex::Utility {

class ObjectListAdapter : public Engine::Script<ObjectListAdapter> {
public:
    void Add(Engine::Handle<Engine::GameObject> value) {
        if (objectList) objectList->Add(value);
    }
    void Remove(Engine::Handle<Engine::GameObject> value) {
        if (objectList) objectList->Remove(value);
    }

    template <class V>
    void Reflect(V& v) {
        Behaviour::Reflect(v);
        v.Field("objectList", objectList);
        v.Handler("Add", &ObjectListAdapter::Add);
        v.Handler("Remove", &ObjectListAdapter::Remove);
    }

private:
    Engine::AssetRef<Engine::ObjectList> objectList;
};

}  // namespace Tarvex::Utility
