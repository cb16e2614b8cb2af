#pragma once
// Position, rotation and scale of a game object, and its place in the hierarchy. Children keep
// the order in which they were attached.
//
// World values (matrix, position, rotation, lossy scale, and the inverse matrix) are cached: a
// read computes them from the parent's cached values when a local value of this transform or of
// an ancestor changed since, so reading is a copy and a change costs a walk over the subtree
// below that is not yet stale. The results are the same bits as computing them afresh.
// PoseVersion() changes whenever the world values may have changed: a cheap "did it move".
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace Engine {

class Transform final : public Component {
public:
    Vector3 LocalPosition() const { return _localPosition; }
    void SetLocalPosition(const Vector3& p) {
        _localPosition = p;
        InvalidatePlacement();
    }
    Quaternion LocalRotation() const { return _localRotation; }
    void SetLocalRotation(const Quaternion& q) {
        _localRotation = q;
        Invalidate();
    }
    Vector3 LocalScale() const { return _localScale; }
    void SetLocalScale(const Vector3& s) {
        _localScale = s;
        InvalidatePlacement();
    }
    Vector3 LocalEulerAngles() const { return Math::EulerAngles(_localRotation); }
    void SetLocalEulerAngles(const Vector3& degrees) { SetLocalRotation(Math::Euler(degrees)); }

    Vector3 Position() const { return Placement().position; }
    // The world position, worked out from the local values up to the nearest ancestor whose world
    // matrix is cached, refreshing nothing: for a reader that needs only the place of something
    // that moves every frame, whose matrices (and its parents') nobody else reads. Equal to
    // Position() up to rounding; Position() keeps the bits that everything else is computed with.
    Vector3 PositionThroughLocals() const;
    void SetPosition(const Vector3& world);
    Quaternion Rotation() const {
        if (_rotationStale) RefreshRotation();
        return _worldRotation;
    }
    void SetRotation(const Quaternion& world);
    Vector3 EulerAngles() const { return Math::EulerAngles(Rotation()); }
    void SetEulerAngles(const Vector3& degrees) { SetRotation(Math::Euler(degrees)); }
    // World scale as far as a vector can express it (exact without rotated, non-uniform parents).
    Vector3 LossyScale() const { return Placement().lossyScale; }
    // Changes (at least) every time the world values may have changed.
    uint64_t PoseVersion() const { return _poseVersion; }
    void SetPositionAndRotation(const Vector3& position, const Quaternion& rotation);

    Vector3 Forward() const { return Rotation() * Math::kForward; }
    Vector3 Up() const { return Rotation() * Math::kUp; }
    Vector3 Right() const { return Rotation() * Math::kRight; }
    void SetForward(const Vector3& forward) { SetRotation(Math::LookRotation(forward, Math::kUp)); }
    void LookAt(const Vector3& worldPoint, const Vector3& up = Math::kUp);
    void Rotate(const Vector3& eulerDegrees, bool worldSpace = false);
    void Translate(const Vector3& delta, bool worldSpace = false);

    Matrix4 LocalMatrix() const;
    Matrix4 LocalToWorldMatrix() const {
        if (_matrixStale) RefreshMatrix();
        return _localToWorld;
    }
    Matrix4 WorldToLocalMatrix() const;
    Vector3 TransformPoint(const Vector3& local) const;
    Vector3 InverseTransformPoint(const Vector3& world) const;
    Vector3 TransformDirection(const Vector3& local) const { return Rotation() * local; }
    Vector3 InverseTransformDirection(const Vector3& world) const;

    Transform* Parent() const { return _parent; }
    Transform& Root();
    // Attaches to `parent` (nullptr: to the scene root), appended after its other children. With
    // `worldPositionStays` the world pose is kept, else the local values are.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    int ChildCount() const { return static_cast<int>(_children.size()); }
    // Checked: throws IndexError outside [0, ChildCount()).
    Transform& GetChild(int index) const;
    const std::vector<Transform*>& Children() const { return _children; }
    // Room for `count` children, for a parent that will take many while a level plays.
    void ReserveChildren(size_t count) { _children.reserve(count); }
    int SiblingIndex() const;
    void SetSiblingIndex(int index);
    // A direct child by name, or a path of names separated by '/'; nullptr when absent.
    Transform* Find(std::string_view path) const;
    bool IsChildOf(const Transform& ancestor) const;

    std::unique_ptr<Component> Clone() const override;

private:
    friend class GameObject;
    friend class World;
    struct WorldPlacement {
        Vector3 position{0};
        Vector3 lossyScale{1};
    };

    void DetachFromParent();
    // Marks this transform and its subtree stale; below a transform whose values are all stale,
    // every value is stale already.
    void Invalidate();
    // The same for a move or a new scale, which leave every world rotation as it was: objects that
    // move every frame keep their subtree's rotations cached. Below a transform whose placement
    // and matrix are stale, they are stale already (a fresh one below needs fresh ones above).
    void InvalidatePlacement();
    const WorldPlacement& Placement() const {
        if (_placementStale) RefreshPlacement();
        return _placement;
    }
    void RefreshPlacement() const;
    void RefreshRotation() const;
    void RefreshMatrix() const;

    // What every change and every walk up or down the hierarchy touches comes first, together in
    // the first cache lines: the local values, the parent, the stale marks.
    Vector3 _localPosition{0};
    Quaternion _localRotation{1, 0, 0, 0};
    Vector3 _localScale{1};
    Transform* _parent = nullptr;
    mutable bool _placementStale = true;
    mutable bool _rotationStale = true;
    mutable bool _matrixStale = true;
    mutable bool _inverseStale = true;
    uint64_t _poseVersion = 0;
    std::vector<Transform*> _children;

    // Three parts, each refreshed on its own: objects that turn or move every frame (look-at,
    // followers) read their rotation or position without paying for their own matrix.
    mutable WorldPlacement _placement;
    mutable Quaternion _worldRotation{1, 0, 0, 0};
    mutable Matrix4 _localToWorld{1};
    mutable Matrix4 _worldToLocal{1};
};

}  // namespace Engine
