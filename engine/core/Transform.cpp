/*
 * Keeps the local position, rotation and scale as the stored state and works out world values from
 * them and the parent's when asked. A local setter marks this transform and its subtree stale; the
 * next read refreshes up the chain of parents and caches the result. World-space setters convert
 * into the parent's space and end in the local setters. Hierarchy edits keep two links in step, a
 * child's _parent and its entry in the parent's _children, and tell the world.
 */
#include "engine/core/Transform.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace Engine {

void Transform::Invalidate() {
    // _inverseStale needs no test: the inverse is built from the matrix, so a stale matrix means a
    // stale inverse.
    if (_placementStale && _rotationStale && _matrixStale) return;
    _placementStale = _rotationStale = _matrixStale = _inverseStale = true;
    ++_poseVersion;
    for (Transform* child : _children) child->Invalidate();
}

void Transform::InvalidatePlacement() {
    if (_placementStale && _matrixStale) return;
    _placementStale = _matrixStale = _inverseStale = true;
    ++_poseVersion;
    for (Transform* child : _children) child->InvalidatePlacement();
}

// Each value is computed as it would be from scratch (the parent's matrix times the local one,
// and so on), from the parent's cached values, so caching changes no result.
void Transform::RefreshPlacement() const {
    if (_parent) {
        _placement.position = Vector3(_parent->LocalToWorldMatrix() * Vector4(_localPosition, 1));
        _placement.lossyScale = _parent->LossyScale() * _localScale;
    } else {
        _placement.position = _localPosition;
        _placement.lossyScale = _localScale;
    }
    _placementStale = false;
}

void Transform::RefreshRotation() const {
    _worldRotation = _parent ? _parent->Rotation() * _localRotation : _localRotation;
    _rotationStale = false;
}

void Transform::RefreshMatrix() const {
    _localToWorld = _parent ? _parent->LocalToWorldMatrix() * LocalMatrix() : LocalMatrix();
    _matrixStale = false;
}

Vector3 Transform::PositionThroughLocals() const {
    if (!_placementStale) return _placement.position;
    Vector3 point = _localPosition;  // in the parent's space, then in its parent's, and so on
    for (const Transform* t = _parent; t; t = t->_parent) {
        // A cached matrix covers all the ancestors above it, so the walk can end here.
        if (!t->_matrixStale) return Vector3(t->_localToWorld * Vector4(point, 1));
        // Scale, then rotate, then move, the order LocalMatrix() encodes: point (1,0,0) under an
        // unrotated parent at (10,0,0) with scale 2 becomes (12,0,0).
        point = t->_localPosition + t->_localRotation * (t->_localScale * point);
    }
    return point;
}

void Transform::SetPosition(const Vector3& world) {
    SetLocalPosition(_parent ? _parent->InverseTransformPoint(world) : world);
}

void Transform::SetRotation(const Quaternion& world) {
    // Normalizing keeps rounding errors from building up in the stored quaternion.
    SetLocalRotation(_parent ? glm::normalize(glm::inverse(_parent->Rotation()) * world) : world);
}

void Transform::SetPositionAndRotation(const Vector3& position, const Quaternion& rotation) {
    SetPosition(position);
    SetRotation(rotation);
}

void Transform::LookAt(const Vector3& worldPoint, const Vector3& up) {
    Vector3 forward = worldPoint - Position();
    // A target at this very position gives no direction, so the rotation stays as it was.
    if (Math::Normalize(forward) != Vector3(0)) SetRotation(Math::LookRotation(forward, up));
}

void Transform::Rotate(const Vector3& eulerDegrees, bool worldSpace) {
    Quaternion delta = Math::Euler(eulerDegrees);
    // Multiplying on the left turns about the world's axes, on the right about the transform's
    // own.
    if (worldSpace)
        SetRotation(delta * Rotation());
    else
        SetLocalRotation(_localRotation * delta);
}

void Transform::Translate(const Vector3& delta, bool worldSpace) {
    // TransformDirection only rotates, so a local delta keeps its length whatever the scale.
    SetPosition(Position() + (worldSpace ? delta : TransformDirection(delta)));
}

Matrix4 Transform::LocalMatrix() const {
    Matrix4 m = glm::mat4_cast(_localRotation);
    // Scaling the three axis columns gives rotation times scale without a full matrix product.
    m[0] *= _localScale.x;
    m[1] *= _localScale.y;
    m[2] *= _localScale.z;
    m[3] = Vector4(_localPosition, 1);
    return m;
}

Matrix4 Transform::WorldToLocalMatrix() const {
    if (_inverseStale) {
        _worldToLocal = glm::inverse(LocalToWorldMatrix());
        _inverseStale = false;
    }
    return _worldToLocal;
}

Vector3 Transform::TransformPoint(const Vector3& local) const {
    return Vector3(LocalToWorldMatrix() * Vector4(local, 1));
}

Vector3 Transform::InverseTransformPoint(const Vector3& world) const {
    return Vector3(WorldToLocalMatrix() * Vector4(world, 1));
}

Vector3 Transform::InverseTransformDirection(const Vector3& world) const { return glm::inverse(Rotation()) * world; }

Transform& Transform::Root() {
    Transform* t = this;
    while (t->_parent) t = t->_parent;
    return *t;
}

void Transform::DetachFromParent() {
    if (!_parent) return;
    auto& siblings = _parent->_children;
    // Relies on this being listed under its parent: erasing end() is undefined.
    siblings.erase(std::find(siblings.begin(), siblings.end(), this));
    _parent = nullptr;
    world().HierarchyEdited();
    Invalidate();
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == _parent) return;
    // A cycle would make the walks up the parents endless. The throw comes before any change.
    if (parent && (parent == this || parent->IsChildOf(*this)))
        throw InvalidOperationError("cannot parent '" + gameObject().Name() + "' under itself or a descendant");
    // The world pose must be read before detaching, while the old parent still determines it.
    Vector3 position = Position();
    Quaternion rotation = Rotation();
    Vector3 scale = LossyScale();
    DetachFromParent();
    _parent = parent;
    if (parent) {
        parent->_children.push_back(this);
        world().HierarchyEdited();
    }
    // Needed for a former root, for which DetachFromParent() returns without marking anything
    // stale.
    Invalidate();
    if (worldPositionStays) {
        SetPosition(position);
        SetRotation(rotation);
        Vector3 parentScale = parent ? parent->LossyScale() : Vector3(1);
        Vector3 local;
        // World scale 6 under a parent scale of 2 gives local 3. On an axis where the parent's
        // scale is 0, the world scale is kept rather than divided by zero.
        for (int i = 0; i < 3; ++i) local[i] = parentScale[i] != 0 ? scale[i] / parentScale[i] : scale[i];
        SetLocalScale(local);
    }
    gameObject().HierarchyChanged();
}

Transform& Transform::GetChild(int index) const { return *At(_children, index); }

int Transform::SiblingIndex() const {
    if (!_parent) return 0;
    auto& siblings = _parent->_children;
    return static_cast<int>(std::find(siblings.begin(), siblings.end(), this) - siblings.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (!_parent) return;
    auto& siblings = _parent->_children;
    siblings.erase(siblings.begin() + SiblingIndex());
    // Clamped after the removal: with three siblings, index 9 becomes 2, the last place.
    index = std::clamp(index, 0, static_cast<int>(siblings.size()));
    siblings.insert(siblings.begin() + index, this);
    world().HierarchyEdited();
}

// "Body/Arm" looks for "Body" among the children, then "Arm" below it. The first match at each
// level is final, with no return to a later sibling of the same name. An empty path gives this
// transform itself.
Transform* Transform::Find(std::string_view path) const {
    const Transform* current = this;
    while (!path.empty() && current) {
        size_t slash = path.find('/');
        std::string_view name = path.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* child : current->_children)
            if (child->gameObject().Name() == name) {
                next = child;
                break;
            }
        current = next;
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    }
    return const_cast<Transform*>(current);
}

bool Transform::IsChildOf(const Transform& ancestor) const {
    // Starts at this, so a transform counts as a child of itself.
    for (const Transform* t = this; t; t = t->_parent)
        if (t == &ancestor) return true;
    return false;
}

// Copies local values only: the copy has no parent or children, and its world values start stale.
std::unique_ptr<Component> Transform::Clone() const {
    auto copy = std::unique_ptr<Transform>(new Transform());
    copy->_localPosition = _localPosition;
    copy->_localRotation = _localRotation;
    copy->_localScale = _localScale;
    return copy;
}

}  // namespace Engine
