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
    // Copies and moves carry the pixels (read back first when let go, see Uploaded).
    Texture2D(const Texture2D& other);
    Texture2D(Texture2D&& other) noexcept;
    Texture2D& operator=(const Texture2D& other);
    Texture2D& operator=(Texture2D&& other) noexcept;
    ~Texture2D() override = default;

    TextureFormat Format() const { return _format; }
    int BytesPerPixel() const { return _format == TextureFormat::RGBA8 ? 4 : 1; }
    const std::vector<uint8_t>& Pixels() const { return Held(); }
    // Replaces every pixel; throws IndexError unless the size is Width * Height * BytesPerPixel.
    void SetPixels(std::vector<uint8_t> pixels);
    // Checked: throws IndexError outside the image. R8 reads as (r, r, r, 1).
    Color GetPixel(int x, int y) const;
    void SetPixel(int x, int y, const Color& color);

    // PNG files (rows top to bottom in the file). Throws std::runtime_error naming the file and
    // the reason when it cannot be read or written.
    static Texture2D LoadPng(const std::string& path);
    void SavePng(const std::string& path) const;

    // The GPU backend calls this once it holds a copy of the pixels. A texture that can read them
    // again (a TextureFile, from its file) lets go of its CPU copy here and reads it back the next
    // time anything asks for a pixel: a loaded image is then held once, by the driver, not twice.
    // Every other texture keeps its copy.
    void Uploaded() const;
    bool HoldsPixels() const { return !_released; }
    // Whether its pixels can be had again: held, or read back (the driver may then let its copy go).
    bool PixelsAvailable() const { return !_released || CanReloadPixels(); }

protected:
    // Whether ReloadPixels can give the pixels back after Uploaded let them go, and doing it.
    virtual bool CanReloadPixels() const { return false; }
    virtual std::vector<uint8_t> ReloadPixels() const { return {}; }

private:
    size_t Offset(int x, int y) const;
    size_t ByteCount() const;
    const std::vector<uint8_t>& Held() const;

    TextureFormat _format;
    mutable std::vector<uint8_t> _pixels;
    mutable bool _released = false;
};

}  // namespace Engine
