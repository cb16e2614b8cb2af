/*
 * Keeps an image's bytes on the CPU, edits them, and converts them to and from PNG. The bytes may
 * be dropped once the GPU holds a copy, so code that reads or changes existing pixels goes through
 * Held, which brings them back first. Edits check their arguments, write, then call Changed so
 * that the image is uploaded again. PNG rows are flipped both ways, because row 0 here is the
 * bottom one.
 */
#include "engine/render/Texture2D.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <stdexcept>

#include "engine/core/BoundedFile.h"
#include "engine/core/Errors.h"

// Private copies of the stb codecs: other modules may compile their own without a clash.
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
// A small file may claim a huge picture: past this many pixels a side it is refused, not decoded.
#define STBI_MAX_DIMENSIONS 8192
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#include <stb_image.h>
#include <stb_image_write.h>
#pragma GCC diagnostic pop

namespace Engine {

// Clamps before scaling, so out-of-range channels saturate instead of wrapping; 0.5 gives 127.5,
// which rounds to 128.
static uint8_t ToByte(float v) { return static_cast<uint8_t>(std::lround(Math::Clamp01(v) * 255.0f)); }

// Sizes below one are raised to one, so there is at least one pixel.
Texture2D::Texture2D(int width, int height, TextureFormat format, Color fill)
    : Texture(std::max(1, width), std::max(1, height)), _format(format) {
    // One pixel made as SetPixel makes it, then copied: a fill of a large texture (every loaded
    // image starts as one) costs a copy per pixel, not four roundings and two index checks.
    uint8_t pixel[4] = {ToByte(fill.r), ToByte(fill.g), ToByte(fill.b), ToByte(fill.a)};
    size_t bytes = static_cast<size_t>(BytesPerPixel());
    _pixels.resize(static_cast<size_t>(_width) * static_cast<size_t>(_height) * bytes);
    // Steps one pixel at a time: a 2 by 2 RGBA8 image takes four copies of 4 bytes, while R8
    // copies the red byte alone.
    for (size_t i = 0; i < _pixels.size(); i += bytes) std::copy(pixel, pixel + bytes, _pixels.begin() + i);
    Changed();
}

Texture2D::Texture2D(const Texture2D& other) : Texture(other), _format(other._format), _pixels(other.Held()) {}

// The base part is copied; only the pixel buffer is moved. Held returns a const reference, so the
// cast is needed to move from it rather than copy.
Texture2D::Texture2D(Texture2D&& other) noexcept : Texture(other), _format(other._format) {
    _pixels = std::move(const_cast<std::vector<uint8_t>&>(other.Held()));
}

Texture2D& Texture2D::operator=(const Texture2D& other) {
    if (this == &other) return *this;
    Texture::operator=(other);
    _format = other._format;
    _pixels = other.Held();
    // The buffer now holds real pixels, even if this texture had let its own go before.
    _released = false;
    return *this;
}

Texture2D& Texture2D::operator=(Texture2D&& other) noexcept {
    if (this == &other) return *this;
    Texture::operator=(other);
    _format = other._format;
    _pixels = std::move(const_cast<std::vector<uint8_t>&>(other.Held()));
    _released = false;
    return *this;
}

size_t Texture2D::ByteCount() const {
    return static_cast<size_t>(_width) * static_cast<size_t>(_height) * static_cast<size_t>(BytesPerPixel());
}

// Const because only the mutable cache changes, not the image it stands for. A second call does
// nothing.
void Texture2D::Uploaded() const {
    if (_released || !CanReloadPixels()) return;
    // Swapping with an empty vector gives the memory back; clear() would keep the capacity.
    std::vector<uint8_t>().swap(_pixels);
    _released = true;
}

// Reads the pixels back at most once per release: the flag is cleared even when the white fallback
// is used, so later calls return the same buffer. A failed reload arrives as an empty vector and
// fails the size check too.
const std::vector<uint8_t>& Texture2D::Held() const {
    if (_released) {
        std::vector<uint8_t> pixels = ReloadPixels();
        // The source no longer matches (changed on disk): white rather than a wrong-sized image.
        if (pixels.size() != ByteCount()) pixels.assign(ByteCount(), 255);
        _pixels = std::move(pixels);
        _released = false;
    }
    return _pixels;
}

// Needs no read-back, since nothing of the old image survives. A 4 by 4 texture takes exactly 64
// bytes as RGBA8 and 16 as R8.
void Texture2D::SetPixels(std::vector<uint8_t> pixels) {
    if (pixels.size() != ByteCount())
        throw IndexError("texture of " + std::to_string(ByteCount()) + " bytes given " + std::to_string(pixels.size()));
    _pixels = std::move(pixels);
    _released = false;
    Changed();
}

// Byte position of a pixel, rows counted from the bottom. In an RGBA8 image 4 wide, (1, 2) is at
// (2 * 4 + 1) * 4 = 36.
size_t Texture2D::Offset(int x, int y) const {
    CheckIndex(x, _width, "pixel x");
    CheckIndex(y, _height, "pixel y");
    return (static_cast<size_t>(y) * static_cast<size_t>(_width) + static_cast<size_t>(x)) *
           static_cast<size_t>(BytesPerPixel());
}

Color Texture2D::GetPixel(int x, int y) const {
    const uint8_t* p = &Held()[Offset(x, y)];
    if (_format == TextureFormat::R8) return {p[0] / 255.0f, p[0] / 255.0f, p[0] / 255.0f, 1};
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

void Texture2D::SetPixel(int x, int y, const Color& color) {
    // Checked first, so a bad index throws before any file is read back or byte changed.
    size_t offset = Offset(x, y);
    // Called for its effect: released pixels must be back in _pixels before one of them is
    // overwritten.
    Held();
    uint8_t* p = &_pixels[offset];
    p[0] = ToByte(color.r);
    if (_format == TextureFormat::RGBA8) {
        p[1] = ToByte(color.g);
        p[2] = ToByte(color.b);
        p[3] = ToByte(color.a);
    }
    Changed();
}

Texture2D Texture2D::LoadPng(const std::string& path) {
    std::string problem;
    std::optional<std::string> file = ReadBoundedFile(path, kTextureFileLimit, problem);
    if (!file) throw std::runtime_error("cannot read texture " + path + ": " + problem);
    int width = 0, height = 0, channels = 0;
    stbi_set_flip_vertically_on_load_thread(1);  // files store the top row first
    // The final 4 asks for RGBA whatever the file stores, which matches the default format of the
    // texture built below.
    stbi_uc* data = stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(file->data()),
                                          static_cast<int>(file->size()), &width, &height, &channels, 4);
    if (!data) throw std::runtime_error("cannot read texture " + path + ": " + stbi_failure_reason());
    Texture2D texture(width, height);
    texture._pixels.assign(data, data + static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    stbi_image_free(data);
    return texture;
}

// Encodes the whole picture in memory before opening the file, so an encoding failure leaves an
// existing file untouched.
void Texture2D::SavePng(const std::string& path) const {
    stbi_flip_vertically_on_write(1);
    int stride = _width * BytesPerPixel();
    std::string png;
    // The encoder hands over its output through this callback, which adds each piece to the string
    // passed as `to`.
    auto append = [](void* to, void* data, int size) {
        static_cast<std::string*>(to)->append(static_cast<const char*>(data), static_cast<size_t>(size));
    };
    if (!stbi_write_png_to_func(append, &png, _width, _height, BytesPerPixel(), Held().data(), stride))
        throw std::runtime_error("cannot encode " + path);
    // Every step checked: a full disk fails the write or the close, and the picture is not there.
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) throw std::runtime_error("cannot write " + path + ": " + std::strerror(errno));
    // Cleared so that a stale code is not reported; if the failure sets none, the message falls
    // back to EIO.
    errno = 0;
    bool written = std::fwrite(png.data(), 1, png.size(), file) == png.size() && std::fflush(file) == 0;
    // Saved before fclose, which may overwrite errno. The file is closed even after a failed
    // write, but the close's own error counts only when the write had succeeded.
    int error = errno;
    if (std::fclose(file) != 0 && written) {
        written = false;
        error = errno;
    }
    if (!written) throw std::runtime_error("cannot write " + path + ": " + std::strerror(error ? error : EIO));
}

}  // namespace Engine
