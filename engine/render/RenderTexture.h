#pragma once
// An image the GPU renders into: a colour buffer that materials can sample (a post-process reads
// the camera's finished image this way) and, optionally, a depth buffer. Only the GPU backend
// makes them; it owns them and frees them with the GL context. The screen is a RenderTexture too
// (IsScreen), which can be drawn into but not sampled.
#include "engine/render/Texture.h"

namespace Engine {

class RenderTexture final : public Texture {
public:
    RenderTexture(int width, int height, bool hasDepth) : Texture(width, height), _hasDepth(hasDepth) {}

    bool HasDepth() const { return _hasDepth; }
    bool IsScreen() const { return _framebuffer == 0; }

private:
    friend class GLDevice;
    bool _hasDepth;
    unsigned _framebuffer = 0;  // GL names, filled by GLDevice
    unsigned _color = 0;
    unsigned _depth = 0;
};

}  // namespace Engine
