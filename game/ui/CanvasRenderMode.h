#pragma once
// At creation, puts the canvas on its object into camera space, drawn by the scene's main camera
// (the camera tagged "MainCamera") at the canvas's plane distance, instead of over the frame.
#include "engine/core/Behaviour.h"
#include "engine/ui/Canvas.h"

class CanvasRenderMode : public Engine::Script<CanvasRenderMode> {
public:
    template <class V>
    void Reflect(V& v) {
        Behaviour::Reflect(v);
    }

protected:
    void Awake() override;

private:
    Engine::Handle<Engine::Canvas> _canvas;
};
