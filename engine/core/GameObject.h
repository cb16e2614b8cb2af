#pragma once
// A scene object: name, tag, layer, active flag, a Transform and an ordered list of components.
// Objects are created and destroyed through their World, which owns them.
//
// A template object (World::CreateTemplate, and everything under it) is dormant data: it is never
// awoken, started or updated; Instantiate makes live copies of it.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/FastCast.h"
#include "engine/core/Transform.h"

namespace Engine {

class GameObject final : public Object {
public:
    // Room for `components` components (its Transform included) from the start.
    GameObject(World& world, std::string name, bool isTemplate, size_t components = 1);
    ~GameObject() override;

    const std::string& Name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }
    const std::string& Tag() const { return _tag; }
    void SetTag(std::string tag) { _tag = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return _tag == tag; }
    int Layer() const { return _layer; }
    void SetLayer(int layer) { _layer = layer; }

    bool ActiveSelf() const { return _activeSelf; }
    bool ActiveInHierarchy() const { return _activeInHierarchy; }
    void SetActive(bool active);
    bool IsTemplate() const { return _isTemplate; }

    Transform& transform() const { return *_transform; }
    World& world() const { return *_world; }

    template <class T, class... A>
    T& AddComponent(A&&... args) {
        return static_cast<T&>(AddComponent(std::make_unique<T>(std::forward<A>(args)...)));
    }
    // Attaches `component`; on a live, active object it is awoken and enabled at once.
    Component& AddComponent(std::unique_ptr<Component> component);

    const std::vector<std::unique_ptr<Component>>& Components() const { return _components; }

    template <class T>
    T* GetComponent() const {
        for (auto& c : _components)
            if (auto* t = FastCast<T>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    void GetComponents(std::vector<T*>& out) const {
        for (auto& c : _components)
            if (auto* t = FastCast<T>(c.get())) out.push_back(t);
    }
    // This object first, then its descendants depth first; inactive ones only when asked.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !_activeInHierarchy && !_isTemplate) return nullptr;
        if (T* t = GetComponent<T>()) return t;
        for (Transform* child : _transform->Children())
            if (T* t = child->gameObject().GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren(out, includeInactive);
        return out;
    }
    // This object first, then its ancestors.
    template <class T>
    T* GetComponentInParent() const {
        for (const Transform* t = _transform; t; t = t->Parent())
            if (T* found = t->gameObject().GetComponent<T>()) return found;
        return nullptr;
    }

private:
    friend class World;
    friend class Transform;
    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !_activeInHierarchy && !_isTemplate) return;
        GetComponents(out);
        for (Transform* child : _transform->Children()) child->gameObject().CollectInChildren(out, includeInactive);
    }
    // Recomputes active-in-hierarchy below this object and delivers OnEnable / OnDisable.
    void HierarchyChanged();
    void RefreshActive();

    World* _world;
    std::string _name;
    std::string _tag = "Untagged";
    int _layer = 0;
    bool _activeSelf = true;
    bool _activeInHierarchy;
    bool _isTemplate;
    Transform* _transform = nullptr;
    std::vector<std::unique_ptr<Component>> _components;
};

template <class T>
T* Component::GetComponent() const {
    return _gameObject->GetComponent<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return _gameObject->GetComponentInChildren<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInParent() const {
    return _gameObject->GetComponentInParent<T>();
}

}  // namespace Engine
