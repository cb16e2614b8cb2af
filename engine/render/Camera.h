#pragma once
// A perspective camera. It looks along its object's +z with +y up; its vertical field of view is
// in degrees and its aspect is the screen's (width over height) unless set. The main camera is
// the first enabled camera on an active object tagged "MainCamera". A CameraBrain on the same
// object, once it has a shot, supplies the field of view (FieldOfView()).
//
// Cameras draw in the order of `depth`; each clears as `clearFlags` says, draws opaque objects,
// then transparent ones back to front, then hands its image to the PostProcessEffects on its
// object. Everything here is plain data and maths: it works headless.
//
// Screen points are pixels from the bottom left; their z is the distance in front of the camera
// along its forward axis (world units).
#include <utility>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"

namespace Engine {

enum class CameraClearFlags { SolidColor, Depth, Nothing };

template <>
struct EnumNames<CameraClearFlags> {
    static constexpr std::pair<CameraClearFlags, const char*> values[] = {{CameraClearFlags::SolidColor, "SolidColor"},
                                                                          {CameraClearFlags::Depth, "Depth"},
                                                                          {CameraClearFlags::Nothing, "Nothing"}};
};

class Camera : public Script<Camera> {
public:
    float fieldOfView = 60;
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000;
    Color backgroundColor{0.53f, 0.75f, 0.93f, 1};
    CameraClearFlags clearFlags = CameraClearFlags::SolidColor;
    float depth = 0;

    // The field of view drawn with: the brain's shot when it has one, else fieldOfView.
    float FieldOfView() const;
    float Aspect() const;
    void SetAspect(float aspect) { _aspect = aspect; }
    // Follow the screen's aspect again.
    void ResetAspect() { _aspect = 0; }
    int PixelWidth() const;
    int PixelHeight() const;

    Matrix4 WorldToCameraMatrix() const;
    Matrix4 ProjectionMatrix() const;
    Matrix4 ViewProjectionMatrix() const { return ProjectionMatrix() * WorldToCameraMatrix(); }

    // A point behind the camera comes out mirrored, with a negative z.
    Vector3 WorldToScreenPoint(const Vector3& world) const;
    // 0 to 1 across the view instead of pixels.
    Vector3 WorldToViewportPoint(const Vector3& world) const;
    Vector3 ScreenToWorldPoint(const Vector3& screen) const;

    static Camera* Main(const World& world);

    template <class V>
    void Reflect(V& v) {
        Behaviour::Reflect(v);
        v.Field("fieldOfView", fieldOfView);
        v.Field("nearClipPlane", nearClipPlane);
        v.Field("farClipPlane", farClipPlane);
        v.Field("backgroundColor", backgroundColor);
        v.Field("clearFlags", clearFlags);
        v.Field("depth", depth);
    }

private:
    float _aspect = 0;  // 0: the screen's
};

}  // namespace Engine
