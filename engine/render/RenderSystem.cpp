/*
 * Turns a world into one finished frame: OnRender gathers and sorts the cameras, RenderCamera
 * draws each one, and PostProcess chains the effects of a camera that has some. The steps share
 * member state: `_effects` holds the current camera's effects, `_overlayDrawn` tells OnRender
 * whether the overlay is already inside an image, and `_frame` gathers counts until it becomes
 * `_stats`.
 */
#include "engine/render/RenderSystem.h"

#include <algorithm>

#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/PostProcessEffect.h"
#include "engine/render/Screen.h"

namespace Engine {

RenderSystem::RenderSystem(GLDevice& device, const ShaderRegistry& shaders) : _device(device), _drawList(shaders) {}

void RenderSystem::OnRender(World& world) {
    const Screen& screen = Screen::Of(world);
    _device.SetScreenSize(screen.Width(), screen.Height());
    _device.CollectGarbage();
    _device.ResetStats();
    // Must start from zero, because RenderCamera adds each camera's counts to it.
    _frame = {};

    _cameras.clear();
    for (auto& object : world.Objects()) {
        if (!object->ActiveInHierarchy()) continue;
        for (auto& component : object->Components())
            if (auto* camera = FastCast<Camera>(component.get()); camera && camera->IsActiveAndEnabled())
                _cameras.push_back(camera);
    }
    // Stable, so cameras of equal depth keep the order of the world's objects: depths 1, 0, 0 draw
    // the two zeros in that order, then the 1, which counts as the last camera.
    std::stable_sort(_cameras.begin(), _cameras.end(),
                     [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
    if (_cameras.empty()) {  // nothing draws: show black rather than whatever the buffer held
        Color black{0, 0, 0, 1};
        _device.BeginPass(_device.ScreenTarget(), &black, true);
    }
    _overlayDrawn = false;
    for (const Camera* camera : _cameras) RenderCamera(world, *camera, camera == _cameras.back());
    if (!_overlayDrawn) DrawScreenPasses(world, _overlayPasses, _device.ScreenTarget());
    DrawScreenPasses(world, _toolPasses, _device.ScreenTarget());

    _frame.cameras = static_cast<int>(_cameras.size());
    _frame.device = _device.Stats();
    _stats = _frame;  // passes drawing this frame (the debug overlay) still read the last one
    _device.EndFrame();
}

void RenderSystem::DrawScreenPasses(World& world, ListenerList<RenderContext&>& passes, RenderTexture& target) {
    ViewUniforms view;
    view.time = world.time().TimeSinceStart();
    view.SetLighting(world);
    // No clear colour and no depth clear: these passes draw on top of what the target already
    // holds.
    _device.BeginPass(target, nullptr, false);
    RenderContext context{_device, world, nullptr, view, target};
    passes.Invoke(context);
}

void RenderSystem::RenderCamera(World& world, const Camera& camera, bool last) {
    _effects.clear();
    camera.gameObject().GetComponents(_effects);
    std::erase_if(_effects, [](PostProcessEffect* e) { return !e->IsActiveAndEnabled(); });

    RenderTexture& screen = _device.ScreenTarget();
    // A screen without depth cannot hide what is behind: such a camera draws into an image too.
    bool ownImage = !_effects.empty() || !screen.HasDepth();
    RenderTexture& target = ownImage ? _device.AcquireTarget(screen.Width(), screen.Height(), true) : screen;
    // An image of its own starts cleared, whatever the camera's flags, so it never shows stale pixels.
    Color clear = camera.clearFlags == CameraClearFlags::SolidColor ? camera.backgroundColor : Color{0, 0, 0, 0};
    bool clearColor = ownImage || camera.clearFlags == CameraClearFlags::SolidColor;
    // Unless the flags are Nothing, depth is cleared even when colour is kept, so a later camera
    // draws over the earlier picture without being hidden by its depth.
    bool clearDepth = ownImage || camera.clearFlags != CameraClearFlags::Nothing;
    _device.BeginPass(target, clearColor ? &clear : nullptr, clearDepth);

    _drawList.Build(world, camera);
    _device.Execute(_drawList);
    RenderContext context{_device, world, &camera, _drawList.View(), target};
    _cameraPasses.Invoke(context);

    const DrawListStats& s = _drawList.Stats();
    _frame.drawList.renderers += s.renderers;
    _frame.drawList.culled += s.culled;
    _frame.drawList.items += s.items;
    _frame.drawList.batches += s.batches;

    if (ownImage) {
        // Has to come before the effects or the copy below, since after them this image is no
        // longer read.
        if (last) {
            DrawScreenPasses(world, _overlayPasses, target);
            _overlayDrawn = true;
        }
        if (_effects.empty())
            _device.Blit(target, screen);
        else
            PostProcess(world, target, screen);
        _device.ReleaseTarget(target);
    }
}

// Needs at least one effect, or nothing reaches `screen`. With three effects the path is image to
// A, A to B, B to screen; A is released after the second effect and B after the third. `image`
// stays the caller's to release.
void RenderSystem::PostProcess(World& world, const RenderTexture& image, RenderTexture& screen) {
    const RenderTexture* source = &image;
    for (size_t i = 0; i < _effects.size(); ++i) {
        bool last = i + 1 == _effects.size();
        RenderTexture& destination = last ? screen : _device.AcquireTarget(screen.Width(), screen.Height(), false);
        PostProcessEffect* effect = _effects[i];
        world.Guard(effect, "OnRenderImage", [&] { effect->OnRenderImage(*source, destination, _device); });
        // Released only once the effect has read it.
        if (source != &image) _device.ReleaseTarget(*source);
        source = &destination;
    }
}

RenderSystem::Pass RenderSystem::Guarded(Pass pass) {
    return [pass = std::move(pass)](RenderContext& context) {
        context.world.Guard(nullptr, "render pass", [&] { pass(context); });
    };
}

}  // namespace Engine
