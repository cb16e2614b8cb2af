#pragma once
// Base of the components that rework a camera's finished image, on the camera's object. After the
// camera has drawn, each enabled effect, in component order, turns `source` into `destination`
// through a material (Blit with a material) or copies it (Blit without). The first gets the
// camera's image, the last writes where the camera draws (the screen); between them the images
// are the render system's. An effect that draws nothing leaves `destination` as it was.
// Only rendering calls it: headless runs never do.
#include "engine/core/Behaviour.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/detail/Blitter.h"

namespace Engine {

class PostProcessEffect : public Behaviour {
public:
    virtual void OnRenderImage(const RenderTexture& source, RenderTexture& destination, Blitter& blitter) = 0;

protected:
    PostProcessEffect() = default;
    PostProcessEffect(const PostProcessEffect&) = default;
};

}  // namespace Engine
