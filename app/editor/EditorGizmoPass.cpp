/*
 * Draws the editor's overlay as translucent shapes inside the renderer's camera pass. The
 * constructor registers Draw with the renderer and the destructor takes it out again, so the
 * renderer has to outlive this object. On each call Draw reads the public scene and hands it to
 * the volume, gizmo and track steps, skipping those whose pointer is null. They all end in
 * DrawShape, which stretches one shared cube or sphere mesh and recolours one shared material.
 */
#include "app/editor/EditorGizmoPass.h"

#include <glm/gtc/matrix_transform.hpp>

#include "app/editor/TrackHandles.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Primitives.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/ShaderRegistry.h"
#include "game/track/TBColors.h"

namespace {

using Engine::Color;
using Engine::Matrix4;
using Engine::Vector3;

constexpr Color kSolidVolume{0.2f, 0.55f, 1, 0.22f};
constexpr Color kTriggerVolume{1, 0.85f, 0.1f, 0.28f};
constexpr Color kAnchor{1, 1, 1, 0.9f};
constexpr Color kControl{0.6f, 0.6f, 0.6f, 0.8f};
constexpr Color kSelected{1, 0.5f, 0, 1};
constexpr float kBeadSpacing = 1.0f;  // metres between the beads that draw the curve
constexpr float kBeadSize = 0.22f;

// The scale applies to the mesh first, then the move to the centre, then the space's own matrix,
// so centre and size are both in the space's local units. With size 2 and centre (0, 1, 0), a mesh
// vertex at x 0.5 lands at (1, 1, 0) in that space.
Matrix4 Placed(const Matrix4& space, const Vector3& center, const Vector3& size) {
    return glm::scale(glm::translate(space, center), size);
}

}  // namespace

EditorGizmoPass::EditorGizmoPass(Engine::RenderSystem& renderer, const Engine::ShaderRegistry& shaders)
    : _renderer(renderer),
      _cube(Engine::Primitives::Cube()),
      _sphere(Engine::Primitives::Sphere(16, 10)),
      _material(shaders.Find("Transparent")) {
    // The callback holds a bare this, so it must not stay registered after the object is gone; the
    // kept id is what the destructor removes it by.
    _pass = renderer.AddCameraPass([this](Engine::RenderContext& context) { Draw(context); });
}

EditorGizmoPass::~EditorGizmoPass() { _renderer.RemoveCameraPass(_pass); }

void EditorGizmoPass::DrawShape(Engine::RenderContext& context, const Engine::Mesh& mesh, const Matrix4& model,
                                const Color& color) {
    // The material is shared by all shapes, so the colour has to be set again before every draw.
    _material.SetColor("_Color", color);
    context.device.DrawMesh(mesh, 0, _material, model, context.view);
}

void EditorGizmoPass::Draw(Engine::RenderContext& context) {
    if (scene.level && scene.volumes) DrawVolumes(context, *scene.level);
    if (scene.level) DrawGizmos(context);
    if (scene.track) DrawTrack(context);
}

void EditorGizmoPass::DrawVolumes(Engine::RenderContext& context, const Engine::GameObject& object) {
    // Returning here also skips the whole subtree below an inactive object.
    if (!object.ActiveInHierarchy()) return;
    const Engine::Transform& transform = object.transform();
    for (const auto& component : object.Components()) {
        auto* collider = dynamic_cast<const Engine::Collider*>(component.get());
        if (!collider || !collider->IsEnabled()) continue;
        Color color = collider->IsTrigger() ? kTriggerVolume : kSolidVolume;
        Matrix4 space = transform.LocalToWorldMatrix();
        if (auto* box = dynamic_cast<const Engine::BoxCollider*>(collider))
            DrawShape(context, _cube, Placed(space, box->Center(), box->Size()), color);
        else if (auto* sphere = dynamic_cast<const Engine::SphereCollider*>(collider))
            DrawShape(context, _sphere, Placed(space, sphere->Center(), Vector3(sphere->Radius() * 2)), color);
        else if (auto* capsule = dynamic_cast<const Engine::CapsuleCollider*>(collider)) {
            // A capsule is drawn as a stretched sphere, so its ends look more pointed than the
            // real shape. The height never goes below the diameter: radius 0.5 and height 2 along
            // axis 1 give (1, 2, 1), while height 0.4 gives a plain sphere of size 1.
            Vector3 size(capsule->Radius() * 2);
            size[capsule->Direction()] = std::max(capsule->Height(), capsule->Radius() * 2);
            DrawShape(context, _sphere, Placed(space, capsule->Center(), size), color);
        }
    }
    for (int i = 0; i < transform.ChildCount(); ++i) DrawVolumes(context, transform.GetChild(i).gameObject());
}

void EditorGizmoPass::DrawGizmos(Engine::RenderContext& context) {
    // The collector is a member reused for each draw, so it is emptied before the boxes are
    // gathered anew.
    _gizmos.Clear();
    Tarvex::Utility::CollectGizmos(*scene.level, scene.selectedObject, _gizmos);
    for (const auto& box : _gizmos.Boxes())
        DrawShape(context, _cube, Placed(box.matrix, box.center, box.size), box.color);
}

void EditorGizmoPass::DrawTrack(Engine::RenderContext& context) {
    const Tarvex::TrackBuilder::Track& track = *scene.track;
    const Matrix4 identity(1);
    // Each segment starts at every third point. The last anchor would count as one segment too
    // many: with 2 segments, point 6 gives 2 and is held to 1. Without a selection, -1 matches no
    // segment.
    int selectedSegment = scene.selectedPoint >= 0 ? std::min(scene.selectedPoint / 3, track.SegmentCount() - 1) : -1;
    // Status is asked of a mutable local copy, as the scene offers its track only as const.
    Tarvex::TrackBuilder::Track flags = track;
    for (int segment = 0; segment < track.SegmentCount(); ++segment) {
        std::array<Vector3, 4> s = track.GetPointsInSegment(segment);
        // The polygon through the four points stands in for the curve's length; 12.7 metres give
        // 12 beads, and a very short segment still gets 2.
        float chord = Engine::Math::Distance(s[0], s[1]) + Engine::Math::Distance(s[1], s[2]) +
                      Engine::Math::Distance(s[2], s[3]);
        int beads = std::max(2, static_cast<int>(chord / kBeadSpacing));
        Color color = Tarvex::TrackBuilder::TBColors::GetSegmentColor(flags.GetSegmentStatus(segment),
                                                                      segment == selectedSegment);
        // The segment's end gets no bead, because the next segment starts with one there. With 4
        // beads, segment 2 is sampled at 2, 2.25, 2.5 and 2.75.
        for (int k = 0; k < beads; ++k) {
            Vector3 p =
                scene.trackOrigin + track.EvaluateTime(static_cast<float>(segment) + static_cast<float>(k) / beads);
            DrawShape(context, _cube, Placed(identity, p + Vector3(0, 0.1f, 0), Vector3(kBeadSize)), color);
        }
    }
    std::vector<Vector3> handles = TrackHandles::Positions(track, scene.trackOrigin);
    for (int i = 0; i < static_cast<int>(handles.size()); ++i) {
        // Selection wins over the kind of point; otherwise indices 0, 3, 6 and so on are anchors
        // and those between are controls.
        Color color = i == scene.selectedPoint ? kSelected : i % 3 == 0 ? kAnchor : kControl;
        DrawShape(context, _sphere, Placed(identity, handles[i], Vector3(TrackHandles::RadiusOf(i) * 2)), color);
    }
}
