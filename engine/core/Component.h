#pragma once
// A component is attached to one game object, which owns it. Transform is the one component
// every object has; scripts derive from Behaviour (see Behaviour.h) through Script<>.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Object.h"

namespace Engine {

class GameObject;
class Transform;
class World;

class Component : public Object {
public:
    GameObject& gameObject() const { return *_gameObject; }
    // False while a component is being configured before AddComponent.
    bool IsAttached() const { return _gameObject != nullptr; }
    // Kept from attachment (an object keeps its transform and world for life): read inline, as
    // every frame callback does, without a call.
    Transform& transform() const { return *_transform; }
    World& world() const { return *_world; }

    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;

    // A copy of this component's configuration and state, not yet attached to any object.
    virtual std::unique_ptr<Component> Clone() const = 0;
    // Points the references inside this component at the copies made by an instantiate.
    virtual void RemapReferences(const ObjectRemap&) {}
    // The name used in log lines and scene files.
    virtual std::string TypeName() const { return TypeNameOf(*this); }

protected:
    Component() = default;
    Component(const Component& other) : Object(other) {}

private:
    friend class GameObject;
    friend class World;
    void AttachTo(GameObject& object);

    GameObject* _gameObject = nullptr;
    Transform* _transform = nullptr;
    World* _world = nullptr;
};

}  // namespace Engine
