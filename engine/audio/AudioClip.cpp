/*
 * Decodes a sound file into a mixer chunk and measures its length. The chunk takes the open
 * device's format, so the device must be open before Load; otherwise Load returns early and the
 * clip stays silent. The clip owns its chunk, which is freed on reload and on destruction.
 */
#include "engine/audio/AudioClip.h"

#include <SDL_mixer.h>

#include <stdexcept>

#include "engine/core/BoundedFile.h"

namespace Engine {

namespace {

float SecondsOf(const Mix_Chunk& chunk) {
    int frequency = 0, channels = 0;
    Uint16 format = 0;
    if (!Mix_QuerySpec(&frequency, &format, &channels) || frequency <= 0 || channels <= 0) return 0;
    // 16-bit stereo gives 16 / 8 * 2 = 4 bytes per frame, so 176400 bytes at 44100 Hz last one
    // second.
    int bytesPerFrame = SDL_AUDIO_BITSIZE(format) / 8 * channels;
    return static_cast<float>(chunk.alen) / static_cast<float>(bytesPerFrame) / static_cast<float>(frequency);
}

}  // namespace

AudioClip::~AudioClip() { Release(); }

std::unique_ptr<AudioClip> AudioClip::FromFile(const std::filesystem::path& path, std::string id) {
    auto clip = std::make_unique<AudioClip>();
    clip->id = std::move(id);
    clip->file = path.string();
    clip->Load();
    return clip;
}

void AudioClip::Load(const std::filesystem::path& root) {
    std::filesystem::path path = root.empty() ? std::filesystem::path(file) : root / file;
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error))
        throw std::runtime_error("audio clip \"" + path.string() + "\": no such file");
    // A missing file throws before this and keeps the old samples; a later failure leaves the clip
    // without any.
    Release();
    Name();  // worked out while loading, not at the first start
    int frequency = 0, channels = 0;
    Uint16 format = 0;
    if (!Mix_QuerySpec(&frequency, &format, &channels)) return;  // no device: silent, and that is logged once by Audio
    std::string problem;
    std::optional<std::string> bytes = ReadBoundedFile(path, kSoundFileLimit, problem);
    if (!bytes) throw std::runtime_error("audio clip \"" + path.string() + "\": " + problem);
    // The chunk holds decoded samples, so `bytes` may go afterwards; the 1 makes the mixer free
    // the stream.
    _samples = Mix_LoadWAV_RW(SDL_RWFromConstMem(bytes->data(), static_cast<int>(bytes->size())), 1);
    if (!_samples) throw std::runtime_error("audio clip \"" + path.string() + "\": " + Mix_GetError());
    _length = SecondsOf(*_samples);
}

const std::string& AudioClip::Name() const {
    if (!id.empty()) return id;
    // `file` is public and may change, so the stem is worked out again when it differs.
    if (_stemOf != file) {
        _stem = std::filesystem::path(file).stem().string();
        _stemOf = file;
    }
    return _stem;
}

void AudioClip::Release() {
    Mix_FreeChunk(_samples);  // halts any channel still playing it; harmless on nullptr
    _samples = nullptr;
    _length = 0;
}

}  // namespace Engine
