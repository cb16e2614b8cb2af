#pragma once
// A texture that scene data reads from a PNG file: {"id": "art/pause", "type": "Texture2D",
// "file": "art/ui/pause_up.png"}, the file relative to the content folder. Until loaded it is one
// white pixel. Loading replaces every pixel (the GPU copy is uploaded again). Once uploaded, its
// CPU copy is let go and read back from the file when asked for (Texture2D::Uploaded), unless it
// was edited since.
#include <cstdint>
#include <string>

#include "engine/core/Reflect.h"
#include "engine/render/Texture2D.h"

namespace Engine {

class TextureFile final : public Texture2D {
public:
    TextureFile() : Texture2D(1, 1) {}

    std::string file;

    // Reads `file` (under `contentRoot` when relative); throws std::runtime_error naming the
    // file when it cannot be read.
    void Load(const std::string& contentRoot);

    // For tools that load the same content again and again (the content fuzzer): from now on each
    // decoded file is kept, and a later load of the same file (same path, size and time) copies
    // its pixels instead of decoding it again. Off by default: the game decodes each file once.
    static void KeepDecoded(bool keep);

    template <class V>
    void Reflect(V& v) {
        v.Field("file", file, FieldFlag::Required);
    }

protected:
    // Only while the pixels are the file's: an edit since the load stays on the CPU.
    bool CanReloadPixels() const override { return !_path.empty() && Version() == _loadedVersion; }
    std::vector<uint8_t> ReloadPixels() const override;

private:
    std::string _path;  // of the last load
    uint64_t _loadedVersion = 0;
};

}  // namespace Engine
