#pragma once
// Face of engine/render: game code includes the component and asset headers of engine/render/;
// the blitter, built-in shader sources and GPU-resource plumbing in detail/ are the renderer's own.
// Draws a world: the frame's render step (step 9). Added only to worlds that have a GL context
// (the application shell adds it after making the window); headless worlds have none, and the
// renderers, materials and cameras stay plain data.
//
// Each frame: every enabled camera on an active object, in order of `depth`, clears, draws its
// draw list (opaque, then its Sky and ContactShadows, then transparent back to front), runs the camera passes, then its object's
// enabled PostProcessEffects (see PostProcessEffect.h). The overlay passes draw over the whole
// screen: over the image of the last camera before its effects run, when it has any, so that a
// full-screen effect of the frame (a screen fade) reworks what the player sees, interface
// included; else over the screen once every camera has drawn. The tool passes draw last, over
// the finished frame. Errors thrown by effects and passes are logged and the frame goes on. Last,
// the device fences the frame and waits for the GPU to finish the one two frames before
// (GLDevice::EndFrame): at most two frames are in flight, so a run's memory stays flat.
//
// Passes are the hook for what other modules draw: the interface's world-space and camera-space
// text and images go in a camera pass, the screen-space interface in an overlay pass, the debug
// overlay in a tool pass. They draw with the device (GLDevice::DrawMesh, DrawDynamic).
#include <functional>
#include <vector>

#include "engine/core/System.h"
#include "engine/data/ListenerList.h"
#include "engine/render/DrawList.h"
#include "engine/render/GLDevice.h"

namespace Engine {

class Camera;
class PostProcessEffect;
class ShaderRegistry;

struct RenderContext {
    GLDevice& device;
    World& world;
    const Camera* camera;  // null in overlay passes
    ViewUniforms view;     // the camera's (overlay passes: identity view, the world's lighting)
    RenderTexture& target;
};

struct RenderStats {
    int cameras = 0;
    DrawListStats drawList;  // summed over the cameras
    DeviceStats device;
};

class RenderSystem final : public System {
public:
    using Pass = std::function<void(RenderContext&)>;

    RenderSystem(GLDevice& device, const ShaderRegistry& shaders);

    void OnRender(World& world) override;

    // Each pass runs inside the error boundary on its own: one that throws does not stop the others.
    ListenerId AddCameraPass(Pass pass) { return _cameraPasses.Add(Guarded(std::move(pass))); }
    void RemoveCameraPass(ListenerId id) { _cameraPasses.Remove(id); }
    ListenerId AddOverlayPass(Pass pass) { return _overlayPasses.Add(Guarded(std::move(pass))); }
    void RemoveOverlayPass(ListenerId id) { _overlayPasses.Remove(id); }
    ListenerId AddToolPass(Pass pass) { return _toolPasses.Add(Guarded(std::move(pass))); }
    void RemoveToolPass(ListenerId id) { _toolPasses.Remove(id); }

    // Of the last frame completely drawn.
    const RenderStats& Stats() const { return _stats; }

private:
    // `last`: the frame's last camera, whose effects also rework the overlay.
    void RenderCamera(World& world, const Camera& camera, bool last);
    void DrawScreenPasses(World& world, ListenerList<RenderContext&>& passes, RenderTexture& target);
    static Pass Guarded(Pass pass);
    void PostProcess(World& world, const RenderTexture& image, RenderTexture& screen);

    GLDevice& _device;
    DrawList _drawList;
    ListenerList<RenderContext&> _cameraPasses;
    ListenerList<RenderContext&> _overlayPasses;
    ListenerList<RenderContext&> _toolPasses;
    bool _overlayDrawn = false;  // this frame, into the last camera's image
    std::vector<const Camera*> _cameras;
    std::vector<PostProcessEffect*> _effects;
    RenderStats _stats;
    RenderStats _frame;  // being counted
};

}  // namespace Engine
