#pragma once
// EditorGizmoPass: what the editor draws over the level in its 3D view, in a camera pass of the
// edit world: collider volumes (solid ones blue, triggers yellow, translucent), the gizmos of
// every GizmoSource component (and the selected object's selected-only gizmos), the track's
// handles (anchors white, controls grey, the selected one orange) with the curve drawn as beads in
// the segment colours (TBColors: green enabled, red disabled; brighter for the selected segment).
// The game never has it. Costs: one draw per box, sphere or bead; nothing is kept between frames.
#include <vector>

#include "engine/core/Math.h"
#include "engine/data/ListenerList.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "game/track/Track.h"
#include "game/utility/Gizmos.h"

namespace Engine {
class GameObject;
class RenderSystem;
class ShaderRegistry;
struct RenderContext;
}  // namespace Engine

class EditorGizmoPass {
public:
    // What to draw this frame, set by the editor before each frame.
    struct Scene {
        const Engine::GameObject* level = nullptr;
        const Engine::GameObject* selectedObject = nullptr;
        const Tarvex::TrackBuilder::Track* track = nullptr;  // as shown (while a drag previews it)
        Engine::Vector3 trackOrigin{0};
        int selectedPoint = -1;
        bool volumes = true;
    };

    EditorGizmoPass(Engine::RenderSystem& renderer, const Engine::ShaderRegistry& shaders);
    ~EditorGizmoPass();
    EditorGizmoPass(const EditorGizmoPass&) = delete;
    EditorGizmoPass& operator=(const EditorGizmoPass&) = delete;

    Scene scene;

private:
    void Draw(Engine::RenderContext& context);
    void DrawVolumes(Engine::RenderContext& context, const Engine::GameObject& object);
    void DrawGizmos(Engine::RenderContext& context);
    void DrawTrack(Engine::RenderContext& context);
    void DrawShape(Engine::RenderContext& context, const Engine::Mesh& mesh, const Engine::Matrix4& model,
                   const Engine::Color& color);

    Engine::RenderSystem& _renderer;
    Engine::ListenerId _pass;
    Engine::Mesh _cube;
    Engine::Mesh _sphere;
    Engine::Material _material;
    Tarvex::Utility::Gizmos _gizmos;
};
