#pragma once
// Base of everything a material can sample: images made on the CPU (Texture2D) and images the
// GPU renders into (RenderTexture).
#include "engine/core/Asset.h"
#include "engine/render/detail/GpuResource.h"

namespace Engine {

enum class FilterMode { Point, Bilinear };
enum class WrapMode { Clamp, Repeat };

class Texture : public Asset, public GpuResource {
public:
    int Width() const { return _width; }
    int Height() const { return _height; }

    FilterMode filterMode = FilterMode::Bilinear;
    WrapMode wrapMode = WrapMode::Clamp;

protected:
    Texture(int width, int height) : _width(width), _height(height) {}
    Texture(const Texture&) = default;
    Texture& operator=(const Texture&) = default;

    int _width;
    int _height;
};

}  // namespace Engine
