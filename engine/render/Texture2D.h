#pragma once
// An image held on the CPU: RGBA with 8 bits per channel, or one 8-bit channel (glyph atlases,
// masks; shaders read it as red). Rows run bottom to top, as the GPU and screen positions do.
// The GPU backend uploads it when first sampled and again after every edit.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Texture.h"

namespace Engine {

enum class TextureFormat { RGBA8, R8 };

class Texture2D : public Texture {
public:
    // Filled with `fill` (its red channel for R8).
    Texture2D(int width, int height, TextureFormat format = TextureFormat::RGBA8, Color fill = {1, 1, 1, 1});

    TextureFormat Format() const { return _format; }
    int BytesPerPixel() const { return _format == TextureFormat::RGBA8 ? 4 : 1; }
    const std::vector<uint8_t>& Pixels() const { return _pixels; }
    // Replaces every pixel; throws IndexError unless the size is Width * Height * BytesPerPixel.
    void SetPixels(std::vector<uint8_t> pixels);
    // Checked: throws IndexError outside the image. R8 reads as (r, r, r, 1).
    Color GetPixel(int x, int y) const;
    void SetPixel(int x, int y, const Color& color);

    // PNG files (rows top to bottom in the file). Throws std::runtime_error naming the file and
    // the reason when it cannot be read or written.
    static Texture2D LoadPng(const std::string& path);
    void SavePng(const std::string& path) const;

private:
    size_t Offset(int x, int y) const;

    TextureFormat _format;
    std::vector<uint8_t> _pixels;
};

}  // namespace Engine
