#pragma once
// Stateless helpers for transforms, the hierarchy, components, vectors and angles, rectangles,
// layers, stored settings, physics shapes, cameras, canvases and random values. Every formula
// and constant here is part of what callers rely on (degrees to radians is 0.017453292, radians
// to degrees 57.29578). Random values come from the random source passed in, normally the
// world's: a float in [a, b] may take both ends, an integer in [0, n) never takes n.
//
// Nothing checks its arguments beyond what each comment says: a zero divisor (Remap, ScaleAround,
// SetLossyScale) or a negative square root (CalculateLaunchSpeed) gives the float result,
// infinity or not-a-number. Main thread only.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "engine/core/Bounds.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/ui/Rect.h"

namespace Engine {
class Camera;
class Canvas;
class CapsuleCollider;
class Collider;
class RectTransform;
class Settings;
}  // namespace Engine

namespace Tarvex::Utility {

using OptionalFloat = std::optional<float>;

class SceneUtilities {
public:
    static constexpr float kDegToRad = 0.017453292f;
    static constexpr float kRadToDeg = 57.29578f;

    // ---- component replacement: each present argument replaces its component
    static Engine::Vector2 Change2(Engine::Vector2 v, OptionalFloat x = {}, OptionalFloat y = {});
    static Engine::Vector3 Change3(Engine::Vector3 v, OptionalFloat x = {}, OptionalFloat y = {}, OptionalFloat z = {});
    static Engine::Vector4 Change4(Engine::Vector4 v, OptionalFloat x = {}, OptionalFloat y = {}, OptionalFloat z = {},
                                   OptionalFloat w = {});
    static Engine::Color Change(Engine::Color c, OptionalFloat r = {}, OptionalFloat g = {}, OptionalFloat b = {},
                                OptionalFloat a = {});
    static Engine::Color ChangeAlpha(Engine::Color c, float a);

    // ---- transform setters (Change3 on one vector; each returns the transform for chaining)
    static Engine::Transform& SetPosition(Engine::Transform& t, OptionalFloat x = {}, OptionalFloat y = {},
                                          OptionalFloat z = {});
    static Engine::Transform& SetLocalPosition(Engine::Transform& t, OptionalFloat x = {}, OptionalFloat y = {},
                                               OptionalFloat z = {});
    static Engine::Transform& SetLocalScale(Engine::Transform& t, OptionalFloat x = {}, OptionalFloat y = {},
                                            OptionalFloat z = {});
    static Engine::Transform& SetEulerAngles(Engine::Transform& t, OptionalFloat x = {}, OptionalFloat y = {},
                                             OptionalFloat z = {});
    static Engine::Transform& SetLocalEulerAngles(Engine::Transform& t, OptionalFloat x = {}, OptionalFloat y = {},
                                                  OptionalFloat z = {});
    // The world scale: the local scale divided by what the parents contribute.
    static Engine::Transform& SetLossyScale(Engine::Transform& t, OptionalFloat x = {}, OptionalFloat y = {},
                                            OptionalFloat z = {});
    static void CopyPositionAndRotatationFrom(Engine::Transform& t, const Engine::Transform& source);
    static void CopyLocalPositionAndRotatationFrom(Engine::Transform& t, const Engine::Transform& source);

    // ---- hierarchy and names
    // Requests destruction of each direct child (carried out at the end of the frame).
    static Engine::Transform& DestroyAllChildren(Engine::Transform& t);
    static Engine::Transform& DisableAllChildren(Engine::Transform& t);
    // The first ancestor (not the object itself) with exactly this tag, or nullptr.
    static Engine::GameObject* FindParentWithTag(const Engine::GameObject& child, std::string_view tag);
    // Depth-first pre-order below `parent` (not itself), inactive children included.
    static std::vector<Engine::GameObject*> FindObjectsWithTag(const Engine::GameObject& parent, std::string_view tag);
    // The object and its descendants that are active in the hierarchy; inactive ones keep theirs.
    static void AssignLayerToHierarchy(Engine::GameObject& object, int layer);
    // Scales by newScale.x / the present local x scale around `pivot` (in the parent's space).
    static void ScaleAround(Engine::Transform& target, Engine::Vector3 pivot, Engine::Vector3 newScale);
    static void StripCloneFromName(Engine::GameObject& object);
    // The name up to its first "(Clone)", or the whole name.
    static std::string GetNameWithoutClone(const Engine::GameObject& object);

    // ---- components and collections
    template <class T, class C>
    static std::vector<T*> GetItemsAsT(const std::vector<C*>& components) {
        std::vector<T*> out;
        for (C* c : components)
            if (T* t = c->template GetComponent<T>()) out.push_back(t);
        return out;
    }
    // Every T on the active roots of the world and their active descendants, roots in creation order.
    template <class T>
    static std::vector<T*> FindInterfaces(const Engine::World& world) {
        std::vector<T*> out;
        for (auto& object : world.Objects())
            if (!object->transform().Parent() && object->ActiveInHierarchy())
                for (T* t : object->template GetComponentsInChildren<T>()) out.push_back(t);
        return out;
    }
    // Copies every field that T lists for scene data from `other` to `comp`; nullptr when the two
    // are not of exactly the same type.
    template <class T>
    static T* GetCopyOf(T& comp, const T& other) {
        if (typeid(comp) != typeid(other)) return nullptr;
        FieldAddresses source;
        const_cast<T&>(other).Reflect(source);
        FieldCopier target{source.fields};
        comp.Reflect(target);
        return &comp;
    }
    template <class T>
    static T* AddComponent(Engine::GameObject& object, const T& toAdd) {
        return GetCopyOf(object.AddComponent<T>(), toAdd);
    }
    // nullptr (the default) for an empty list; the only item without a draw; else a random one.
    template <class T>
    static T RandomElement(const std::vector<T>& items, Engine::Random& random) {
        if (items.empty()) return T{};
        if (items.size() == 1) return items[0];
        return items[random.Range(0, static_cast<int>(items.size()))];
    }
    template <class T>
    static bool HasElements(const std::vector<T>* items) {
        return items && !items->empty();
    }

    // ---- vectors and angles
    static Engine::Vector2 RotateRad(Engine::Vector2 v, float angleRad);
    static Engine::Vector2 RotateDeg(Engine::Vector2 v, float angleDeg);
    static Engine::Vector2 CreateVector2AngleRad(float angleRad);
    static Engine::Vector2 CreateVector2AngleDeg(float angleDeg);
    static float GetAngleRad(Engine::Vector3 v);
    static float GetAngleDeg(Engine::Vector3 v);
    // The squared distance compared with `tolerancy`.
    static bool V3Equal(Engine::Vector3 a, Engine::Vector3 b, float tolerancy = 0.00001f);
    static Engine::Vector2 XZ(Engine::Vector3 v);
    // Each axis's angle clamped to [-bounds, bounds] degrees.
    static Engine::Quaternion ClampRotation(Engine::Quaternion q, Engine::Vector3 bounds);
    // Not clamped.
    static float Remap(float value, float from1, float to1, float from2, float to2);
    static bool RoughlyEqual(float a, float b, float threshold = 0.001f);

    // ---- rectangles (e = extendDistance)
    // x is drawn first.
    static Engine::Vector2 RandomPosition(const Engine::Rect& rect, Engine::Random& random, float e = 0);
    // A width x height rectangle (each at most the rectangle's) lying inside `rect`.
    static Engine::Rect RandomSubRect(const Engine::Rect& rect, float width, float height, Engine::Random& random);
    static Engine::Vector2 Clamp2(const Engine::Rect& rect, Engine::Vector2 p, float e = 0);
    static Engine::Vector3 Clamp3(const Engine::Rect& rect, Engine::Vector3 p, float e = 0);
    static Engine::Rect Extend(const Engine::Rect& rect, float e);
    // Strictly inside the rectangle shrunk by e on every side.
    static bool Contains(const Engine::Rect& rect, Engine::Vector2 p, float e);
    // (xMin, yMin), (xMax, yMin), (xMax, yMax), (xMin, yMax).
    static std::array<Engine::Vector2, 4> GetCornerPoints(const Engine::Rect& rect);

    // ---- stored settings and layers
    // True when the stored value is exactly 1.
    static bool SettingsGetBool(const Engine::Settings& settings, std::string_view key, bool defaultValue = false);
    static void SettingsSetBool(Engine::Settings& settings, std::string_view key, bool value);
    static bool ContainsLayer(uint32_t mask, int layer);
    // The layer of a one-layer mask (floor of log2); -1 for an empty mask.
    static int LayerMaskToInt(uint32_t mask);

    // ---- physics, cameras and canvases
    // The box around every collider's world box; at least one collider.
    static Engine::Bounds CombineColliderBounds(const std::vector<const Engine::Collider*>& colliders);
    // The capsule's two sphere centres and radius with the capsule placed at `origin`.
    static void GetCapsuleCastData(const Engine::CapsuleCollider& capsule, Engine::Vector3 origin,
                                   Engine::Vector3& point1, Engine::Vector3& point2, float& radius);
    // The launch speed that lands `distance` away horizontally from `yOffset` above the landing
    // point, at `angle` radians above the horizontal under `gravity` (a positive magnitude).
    static float CalculateLaunchSpeed(float distance, float yOffset, float gravity, float angle);
    // (width, height) of the view at `distance`; aspect 0 takes the camera's.
    static Engine::Vector2 CalculateViewportWorldSizeAtDistance(const Engine::Camera& camera, float distance,
                                                                float aspectRatio = 0);
    static Engine::Vector2 WorldToCanvasPosition(const Engine::Canvas& canvas, const Engine::RectTransform& canvasRect,
                                                 const Engine::Camera& camera, Engine::Vector3 position);

    // ---- random values
    static Engine::Vector2 RandomOnUnitCircle(Engine::Random& random);
    static float RandomSign(Engine::Random& random);
    static bool RandomBool(Engine::Random& random);

private:
    // GetCopyOf's two passes over the same Reflect: collect the source's field addresses, then
    // assign them, in order, to the target's fields of the same types. The engine base's
    // "enabled" is not the component's own state (and changes only through SetEnabled).
    static bool OwnField(const char* name) { return std::string_view(name) != "enabled"; }
    struct FieldAddresses {
        std::vector<void*> fields;
        template <class F>
        void Field(const char* name, F& value, Engine::FieldFlag = Engine::FieldFlag::None) {
            if (OwnField(name)) fields.push_back(&value);
        }
        template <class M>
        void Handler(const char*, M) {}
    };
    struct FieldCopier {
        const std::vector<void*>& fields;
        size_t next = 0;
        template <class F>
        void Field(const char* name, F& value, Engine::FieldFlag = Engine::FieldFlag::None) {
            if (OwnField(name)) value = *static_cast<const F*>(fields[next++]);
        }
        template <class M>
        void Handler(const char*, M) {}
    };
};

}  // namespace Tarvex::Utility
