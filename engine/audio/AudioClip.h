#pragma once
// A sound decoded into memory, ready to play at once: a WAV or Ogg Vorbis file under content/
// (SDL2_mixer's Mix_LoadWAV decodes both to the device's format).
//
// Scene data names the file relative to content/ ({"id": "jump", "type": "AudioClip",
// "file": "sounds/jump.wav"}); AudioClip::FromFile loads one in code. Decoding needs the mixer,
// so the world's Audio is added before content loads. Without an output device a clip only
// checks that its file exists and plays nothing.
// Costs: the decoded samples (about 176 KB per second of sound at 44.1 kHz stereo 16-bit).
#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/Asset.h"
#include "engine/core/Reflect.h"

struct Mix_Chunk;

namespace Engine {

class AudioClip final : public Asset {
public:
    AudioClip() = default;
    ~AudioClip() override;
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    // A clip of `path` (absolute, or relative to the working folder), loaded.
    static std::unique_ptr<AudioClip> FromFile(const std::filesystem::path& path, std::string id = "");

    // Loads `file`, relative to `root` when it is relative; replaces samples loaded before. Throws
    // std::runtime_error naming the file when it is missing or cannot be decoded.
    void Load(const std::filesystem::path& root = {});

    // The id, or the file's name without its extension when the clip has no id. Read at every
    // start: no copy (the file's name is worked out once).
    const std::string& Name() const;
    // Seconds of sound; 0 without samples.
    float Length() const { return _length; }
    bool HasSamples() const { return _samples != nullptr; }
    Mix_Chunk* Samples() const { return _samples; }

    template <class V>
    void Reflect(V& v) {
        v.Field("file", file, FieldFlag::Required);
    }

    std::string file;

private:
    void Release();

    mutable std::string _stem;  // of `file`, when _stemOf (the file it was worked out for) is it
    mutable std::string _stemOf;
    Mix_Chunk* _samples = nullptr;
    float _length = 0;
};

}  // namespace Engine
