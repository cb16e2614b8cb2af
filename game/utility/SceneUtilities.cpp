// SceneUtilities.cpp. Sections: components · transforms · hierarchy · vectors · rectangles ·
// settings and layers · physics and cameras · random values
#include "game/utility/SceneUtilities.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/services/Settings.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace Tarvex::Utility {

using namespace Engine;

namespace {
// Tests whether a replacement is present, not whether it is non-zero: a replacement of 0 is used,
// and only an empty one keeps the old value.
float Pick(const OptionalFloat& replacement, float value) { return replacement ? *replacement : value; }

// Reads one vector of the transform, replaces the present components, writes it back.
Transform& ChangeVector(Transform& t, Vector3 (Transform::*get)() const, void (Transform::*set)(const Vector3&),
                        OptionalFloat x, OptionalFloat y, OptionalFloat z) {
    (t.*set)(SceneUtilities::Change3((t.*get)(), x, y, z));
    // Handing back the same transform lets callers chain several changes.
    return t;
}
}  // namespace

// ---------------------------------------------------------------- components
Vector2 SceneUtilities::Change2(Vector2 v, OptionalFloat x, OptionalFloat y) { return {Pick(x, v.x), Pick(y, v.y)}; }

// Changing (1, 2, 3) with only y given as 5 yields (1, 5, 3).
Vector3 SceneUtilities::Change3(Vector3 v, OptionalFloat x, OptionalFloat y, OptionalFloat z) {
    return {Pick(x, v.x), Pick(y, v.y), Pick(z, v.z)};
}

Vector4 SceneUtilities::Change4(Vector4 v, OptionalFloat x, OptionalFloat y, OptionalFloat z, OptionalFloat w) {
    return {Pick(x, v.x), Pick(y, v.y), Pick(z, v.z), Pick(w, v.w)};
}

Color SceneUtilities::Change(Color c, OptionalFloat r, OptionalFloat g, OptionalFloat b, OptionalFloat a) {
    return {Pick(r, c.r), Pick(g, c.g), Pick(b, c.b), Pick(a, c.a)};
}

// The empty braces are absent replacements, so red, green and blue stay as they were.
Color SceneUtilities::ChangeAlpha(Color c, float a) { return Change(c, {}, {}, {}, a); }

// ---------------------------------------------------------------- transforms
Transform& SceneUtilities::SetPosition(Transform& t, OptionalFloat x, OptionalFloat y, OptionalFloat z) {
    // Getter and setter must work in the same space, because the components that are not replaced
    // are written back just as they were read.
    return ChangeVector(t, &Transform::Position, &Transform::SetPosition, x, y, z);
}

Transform& SceneUtilities::SetLocalPosition(Transform& t, OptionalFloat x, OptionalFloat y, OptionalFloat z) {
    return ChangeVector(t, &Transform::LocalPosition, &Transform::SetLocalPosition, x, y, z);
}

Transform& SceneUtilities::SetLocalScale(Transform& t, OptionalFloat x, OptionalFloat y, OptionalFloat z) {
    return ChangeVector(t, &Transform::LocalScale, &Transform::SetLocalScale, x, y, z);
}

Transform& SceneUtilities::SetEulerAngles(Transform& t, OptionalFloat x, OptionalFloat y, OptionalFloat z) {
    return ChangeVector(t, &Transform::EulerAngles, &Transform::SetEulerAngles, x, y, z);
}

Transform& SceneUtilities::SetLocalEulerAngles(Transform& t, OptionalFloat x, OptionalFloat y, OptionalFloat z) {
    return ChangeVector(t, &Transform::LocalEulerAngles, &Transform::SetLocalEulerAngles, x, y, z);
}

Transform& SceneUtilities::SetLossyScale(Transform& t, OptionalFloat x, OptionalFloat y, OptionalFloat z) {
    // Read before the local scale is reset below, since the components to keep come from the
    // current scale.
    Vector3 target = Change3(t.LossyScale(), x, y, z);
    // With a local scale of one, the lossy scale read next is the parents' share alone.
    t.SetLocalScale(Vector3(1));
    Vector3 parents = t.LossyScale();
    // A target of 6 under parents that scale by 2 gives a local scale of 3. The parents' scale
    // must be non-zero on each axis.
    t.SetLocalScale(target / parents);
    return t;
}

void SceneUtilities::CopyPositionAndRotatationFrom(Transform& t, const Transform& source) {
    // World values, so the two transforms coincide even under different parents; the scale is not
    // copied.
    t.SetPosition(source.Position());
    t.SetRotation(source.Rotation());
}

void SceneUtilities::CopyLocalPositionAndRotatationFrom(Transform& t, const Transform& source) {
    // Local values, so under different parents the two can end up at different places in the
    // world.
    t.SetLocalPosition(source.LocalPosition());
    t.SetLocalRotation(source.LocalRotation());
}

// ---------------------------------------------------------------- hierarchy
Transform& SceneUtilities::DestroyAllChildren(Transform& t) {
    for (Transform* child : t.Children()) t.world().Destroy(child->gameObject());
    return t;
}

Transform& SceneUtilities::DisableAllChildren(Transform& t) {
    // Deactivating does not reorder children, but a handler of OnDisable might: walk a copy.
    std::vector<Transform*> children = t.Children();
    // Only the direct children get the call; deeper objects keep their own setting.
    for (Transform* child : children) child->gameObject().SetActive(false);
    return t;
}

GameObject* SceneUtilities::FindParentWithTag(const GameObject& child, std::string_view tag) {
    // Starts at the parent, so the child's own tag does not count, and the nearest match wins.
    // Null when no ancestor has the tag.
    for (Transform* t = child.transform().Parent(); t; t = t->Parent())
        if (t->gameObject().Tag() == tag) return &t->gameObject();
    return nullptr;
}

// Searches at every depth but does not test the parent itself. The order is depth first: a match
// comes before the matches beneath it, and those before the next sibling's.
std::vector<GameObject*> SceneUtilities::FindObjectsWithTag(const GameObject& parent, std::string_view tag) {
    std::vector<GameObject*> found;
    for (Transform* child : parent.transform().Children()) {
        if (child->gameObject().Tag() == tag) found.push_back(&child->gameObject());
        if (child->ChildCount() > 0) {
            std::vector<GameObject*> below = FindObjectsWithTag(child->gameObject(), tag);
            found.insert(found.end(), below.begin(), below.end());
        }
    }
    return found;
}

void SceneUtilities::AssignLayerToHierarchy(GameObject& object, int layer) {
    // Set directly, so the root gets the layer whether or not the search below includes it.
    object.SetLayer(layer);
    for (Transform* t : object.GetComponentsInChildren<Transform>()) t->gameObject().SetLayer(layer);
}

// The pivot is in the parent's space, like the local position. With the pivot at 1, the position
// at 3 and the scale going from 1 to 2, the object moves to 1 + 2 * 2 = 5.
void SceneUtilities::ScaleAround(Transform& target, Vector3 pivot, Vector3 newScale) {
    Vector3 p = target.LocalPosition();
    // Must be computed before the new scale is written. The ratio on x moves all three axes.
    float f = newScale.x / target.LocalScale().x;
    target.SetLocalScale(newScale);
    target.SetLocalPosition(pivot + (p - pivot) * f);
}

void SceneUtilities::StripCloneFromName(GameObject& object) { object.SetName(GetNameWithoutClone(object)); }

std::string SceneUtilities::GetNameWithoutClone(const GameObject& object) {
    const std::string& name = object.Name();
    // Cuts at the first marker and drops what follows: "Crate(Clone)(Clone)" gives "Crate".
    // Without a marker, find returns npos and substr keeps the whole name.
    return name.substr(0, name.find("(Clone)"));
}

// ---------------------------------------------------------------- vectors
Vector2 SceneUtilities::RotateRad(Vector2 v, float a) {
    // Counter-clockwise with x right and y up: (1, 0) turned by a quarter turn becomes (0, 1).
    return {v.x * std::cos(a) - v.y * std::sin(a), v.x * std::sin(a) + v.y * std::cos(a)};
}

Vector2 SceneUtilities::RotateDeg(Vector2 v, float angleDeg) { return RotateRad(v, angleDeg * kDegToRad); }

Vector2 SceneUtilities::CreateVector2AngleRad(float a) { return {std::cos(a), std::sin(a)}; }

Vector2 SceneUtilities::CreateVector2AngleDeg(float angleDeg) { return CreateVector2AngleRad(angleDeg * kDegToRad); }

// Measured from +x towards +y, between -pi and pi; z is ignored.
float SceneUtilities::GetAngleRad(Vector3 v) { return std::atan2(v.y, v.x); }

float SceneUtilities::GetAngleDeg(Vector3 v) { return std::atan2(v.y, v.x) * kRadToDeg; }

// The tolerance is compared with the squared distance, so 0.01 accepts points less than 0.1 apart,
// and 0 accepts none, not even equal ones.
bool SceneUtilities::V3Equal(Vector3 a, Vector3 b, float tolerancy) {
    Vector3 d = a - b;
    return d.x * d.x + d.y * d.y + d.z * d.z < tolerancy;
}

Vector2 SceneUtilities::XZ(Vector3 v) { return {v.x, v.z}; }

Quaternion SceneUtilities::ClampRotation(Quaternion q, Vector3 bounds) {
    // Twice and half the angle factors: a quaternion's components hold half angles.
    for (int axis = 0; axis < 3; ++axis) {
        // Dividing by w gives the tangent of half the angle, in degrees after the factor: a ratio
        // of 0.414 is 45 degrees, and a bound of 30 turns it into tan(15 degrees), about 0.268.
        // Bounds must not be negative, since clamp needs its low end below its high end.
        float angle = std::atan(q[axis] / q.w) * 114.59156f;
        angle = std::clamp(angle, -bounds[axis], bounds[axis]);
        q[axis] = std::tan(angle * 0.008726646f);
    }
    // The three components are now ratios to w, so w becomes 1 and normalising restores a unit
    // quaternion.
    q.w = 1;
    return glm::normalize(q);
}

float SceneUtilities::Remap(float value, float from1, float to1, float from2, float to2) {
    // Not clamped: from 0..10 to 100..200, 5 gives 150 and 15 gives 250. The source range must not
    // be empty, as its length is the divisor.
    return (value - from1) / (to1 - from1) * (to2 - from2) + from2;
}

// The comparison is strict, so a threshold of 0 rejects even equal values.
bool SceneUtilities::RoughlyEqual(float a, float b, float threshold) { return std::abs(a - b) < threshold; }

// ---------------------------------------------------------------- rectangles
Vector2 SceneUtilities::RandomPosition(const Rect& rect, Random& random, float e) {
    // A positive e widens the area on every side; a negative one insets it.
    float x = random.Range(rect.xMin() - e, rect.xMax() + e);
    float y = random.Range(rect.yMin() - e, rect.yMax() + e);
    return {x, y};
}

Rect SceneUtilities::RandomSubRect(const Rect& rect, float width, float height, Random& random) {
    // Limiting the size to the rectangle keeps the ranges below from inverting. In a rectangle
    // from 0 to 10, a width of 4 puts the centre between 2 and 8; a width of 10 or more leaves
    // only 5.
    float w = std::min(rect.width, width), h = std::min(rect.height, height);
    float cx = random.Range(rect.xMin() + w / 2, rect.xMax() - w / 2);
    float cy = random.Range(rect.yMin() + h / 2, rect.yMax() - h / 2);
    return {cx - w / 2, cy - h / 2, w, h};
}

// Here a positive e widens the allowed area, whereas in Contains it shrinks it.
Vector2 SceneUtilities::Clamp2(const Rect& rect, Vector2 p, float e) {
    return {std::clamp(p.x, rect.xMin() - e, rect.xMax() + e), std::clamp(p.y, rect.yMin() - e, rect.yMax() + e)};
}

Vector3 SceneUtilities::Clamp3(const Rect& rect, Vector3 p, float e) {
    Vector2 xy = Clamp2(rect, {p.x, p.y}, e);
    return {xy.x, xy.y, p.z};
}

Rect SceneUtilities::Extend(const Rect& rect, float e) {
    // The corner moves out by e and the size grows by twice that, so the centre stays in place.
    return {rect.x - e, rect.y - e, rect.width + 2 * e, rect.height + 2 * e};
}

// Strict on all four sides: with e at 0, a point on the edge counts as outside.
bool SceneUtilities::Contains(const Rect& rect, Vector2 p, float e) {
    return p.x > rect.xMin() + e && p.y > rect.yMin() + e && p.x < rect.xMax() - e && p.y < rect.yMax() - e;
}

std::array<Vector2, 4> SceneUtilities::GetCornerPoints(const Rect& rect) {
    // Goes round the rectangle from the minimum corner, so neighbours in the array share an edge.
    return {Vector2(rect.xMin(), rect.yMin()), Vector2(rect.xMax(), rect.yMin()), Vector2(rect.xMax(), rect.yMax()),
            Vector2(rect.xMin(), rect.yMax())};
}

// ---------------------------------------------------------------- settings and layers
bool SceneUtilities::SettingsGetBool(const Settings& settings, std::string_view key, bool defaultValue) {
    // Only a stored 1 reads as true; any other number is false. SettingsSetBool writes just 1 or
    // 0.
    return settings.Get(key, defaultValue ? 1 : 0) == 1;
}

void SceneUtilities::SettingsSetBool(Settings& settings, std::string_view key, bool value) {
    settings.Set(key, value ? 1 : 0);
}

// Adding the layer's bit leaves the mask unchanged only if it was already set. The & 31 keeps the
// shift within 32 bits, so layer 33 tests bit 1.
bool SceneUtilities::ContainsLayer(uint32_t mask, int layer) { return mask == (mask | (1u << (layer & 31))); }

// Gives the index of the highest set bit: a mask with bits 1 and 3 returns 3. An empty mask has
// none and returns -1.
int SceneUtilities::LayerMaskToInt(uint32_t mask) { return mask == 0 ? -1 : std::bit_width(mask) - 1; }

// ---------------------------------------------------------------- physics and cameras
Bounds SceneUtilities::CombineColliderBounds(const std::vector<const Collider*>& colliders) {
    // Starts from a real box, not an empty one, so the origin is not drawn into the result. The
    // list needs at least one collider.
    Bounds box = At(colliders, 0)->WorldBounds();
    for (const Collider* collider : colliders) {
        Bounds other = collider->WorldBounds();
        // Two opposite corners are enough to make an axis-aligned box cover the other.
        box.Encapsulate(other.min);
        box.Encapsulate(other.max);
    }
    return box;
}

void SceneUtilities::GetCapsuleCastData(const CapsuleCollider& capsule, Vector3 origin, Vector3& point1,
                                        Vector3& point2, float& radius) {
    Vector3 s = capsule.transform().LossyScale();
    radius = capsule.Radius() * s.x;
    // The distance between the centres of the two end spheres, hence minus both radii: height 2
    // and radius 0.5 at scale 1 leave 1, so the points lie 0.5 below and above the centre. They
    // are placed along world y.
    float h = s.y * capsule.Height() - 2 * radius;
    Vector3 c = origin + s * capsule.Center();
    point1 = c - Vector3(0, h * 0.5f, 0);
    point2 = point1 + Math::kUp * h;
}

// Solves the drag-free trajectory for its starting speed. The angle is in radians, gravity is a
// positive magnitude, and a positive yOffset means the target lies below the launch point.
// Distance 10, yOffset 0, gravity 10 and 45 degrees give a speed of 10.
float SceneUtilities::CalculateLaunchSpeed(float distance, float yOffset, float gravity, float angle) {
    return std::sqrt(gravity) * distance * std::sqrt(1 / std::cos(angle)) /
           std::sqrt(2 * distance * std::sin(angle) + 2 * yOffset * std::cos(angle));
}

Vector2 SceneUtilities::CalculateViewportWorldSizeAtDistance(const Camera& camera, float distance, float aspectRatio) {
    // An aspect ratio of 0 stands for the camera's own.
    float aspect = aspectRatio == 0 ? camera.Aspect() : aspectRatio;
    // Half the view angle spans half the height: 90 degrees at distance 5 gives a height of 10.
    float height = 2 * distance * std::tan(camera.FieldOfView() * 0.5f * kDegToRad);
    return {aspect * height, height};
}

Vector2 SceneUtilities::WorldToCanvasPosition(const Canvas& canvas, const RectTransform& canvasRect,
                                              const Camera& camera, Vector3 position) {
    Vector3 screen = camera.WorldToScreenPoint(position);
    // An overlay canvas is laid out directly in screen pixels, so no camera takes part in the
    // conversion back.
    const Camera* through = canvas.renderMode == RenderMode::ScreenSpaceOverlay ? nullptr : &camera;
    Vector2 local{0};
    canvasRect.ScreenPointToLocalPoint({screen.x, screen.y}, through, local);
    return local;
}

// ---------------------------------------------------------------- random values
Vector2 SceneUtilities::RandomOnUnitCircle(Random& random) {
    // The upper limit is a full turn in radians, so the directions are spread evenly around the
    // circle.
    float angle = random.Range(0.0f, 6.2831855f);
    return {std::cos(angle), std::sin(angle)};
}

// Returns -1 or 1 and never 0, even for a draw of exactly 0.5.
float SceneUtilities::RandomSign(Random& random) { return random.Value() < 0.5f ? -1.0f : 1.0f; }

bool SceneUtilities::RandomBool(Random& random) { return random.Value() < 0.5f; }

}  // namespace Tarvex::Utility
