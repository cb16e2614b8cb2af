/*
 * Switches the canvas to camera space in Awake and hands it the main camera, looked up just that
 * once.
 */
#include "game/ui/CanvasRenderMode.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"

void CanvasRenderMode::Awake() {
    _canvas = Engine::Handle<Engine::Canvas>(GetComponent<Engine::Canvas>());
    _canvas->renderMode = Engine::RenderMode::ScreenSpaceCamera;
    _canvas->worldCamera = Engine::Handle<Engine::Camera>(Engine::Camera::Main(world()));
}
