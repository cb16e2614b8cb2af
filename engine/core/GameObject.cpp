/*
 * Keeps an object's component list and active-in-hierarchy flag, and passes the behaviours
 * affected to its World. SetActive goes through HierarchyChanged, which drops templates and dead
 * objects, to RefreshActive, which combines the object's own flag with its parent's and recurses
 * into the children. Components join the list already attached, the Transform first.
 */
#include "engine/core/GameObject.h"

#include "engine/core/World.h"

namespace Engine {

GameObject::GameObject(World& world, std::string name, bool isTemplate, size_t components)
    : _world(&world), _name(std::move(name)), _activeInHierarchy(!isTemplate), _isTemplate(isTemplate) {
    _components.reserve(components);
    auto transform = std::make_unique<Transform>();
    _transform = transform.get();
    transform->AttachTo(*this);
    _components.push_back(std::move(transform));
}

GameObject::~GameObject() = default;

Component& GameObject::AddComponent(std::unique_ptr<Component> component) {
    if (FastCast<Transform>(component.get())) throw InvalidOperationError("an object has exactly one Transform");
    component->AttachTo(*this);
    Component& ref = *component;
    _components.push_back(std::move(component));
    // Comes last, so a callback run from here already finds the component attached and listed.
    if (auto* behaviour = FastCast<Behaviour>(&ref); behaviour && !_isTemplate) _world->Register(*behaviour);
    return ref;
}

void GameObject::SetActive(bool active) {
    if (_activeSelf == active) return;
    _activeSelf = active;
    _world->HierarchyEdited();
    HierarchyChanged();
}

void GameObject::HierarchyChanged() {
    if (_isTemplate || !IsAlive()) return;
    Transform* parent = _transform->Parent();
    if (parent && parent->gameObject().IsTemplate()) return;  // live objects never join dormant data
    RefreshActive();
}

void GameObject::RefreshActive() {
    Transform* parent = _transform->Parent();
    bool active = _activeSelf && (!parent || parent->gameObject()._activeInHierarchy);
    if (active == _activeInHierarchy) return;  // nothing below changes either
    // Stored before the loops because each child's RefreshActive reads it: with this object off, a
    // child whose own flag is on still computes false.
    _activeInHierarchy = active;
    // Index loops: a callback may add components or children.
    for (size_t i = 0; i < _components.size(); ++i)
        if (auto* b = FastCast<Behaviour>(_components[i].get())) _world->RefreshLive(*b);
    for (size_t i = 0; i < _transform->Children().size(); ++i) _transform->Children()[i]->gameObject().RefreshActive();
}

}  // namespace Engine
