/*
 * Turns a component's play, stop and volume calls into calls on the world's Audio. The voice of
 * the source's own clip is kept for later control, while one-shots are reachable only through the
 * shared source id, which OnDisable uses to halt everything.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>

#include "engine/core/World.h"

namespace Engine {

void AudioSource::SetVolume(float volume) {
    _volume = volume > 0 ? std::min(volume, 1.0f) : 0.0f;
    if (Audio* audio = world().TryGet<Audio>()) audio->SetVolume(_playback.voice, _volume);
}

void AudioSource::Play() {
    Audio& audio = world().Get<Audio>();
    audio.Halt(_playback.voice);
    // Cleared before the clip check, so a source without a clip doesn't hold on to its old voice.
    _playback.voice = {};
    if (!_clip) return;
    _playback.voice = audio.Start(*_clip, _volume, 1, _loop, false, SourceId(audio), gameObject().Name());
}

void AudioSource::Stop() {
    if (Audio* audio = world().TryGet<Audio>()) audio->Halt(_playback.voice);
    _playback.voice = {};
}

bool AudioSource::IsPlaying() const {
    Audio* audio = world().TryGet<Audio>();
    return audio && audio->IsPlaying(_playback.voice);
}

void AudioSource::PlayOneShot(AssetRef<AudioClip> clip, float volumeScale) {
    Audio& audio = world().Get<Audio>();
    audio.Start(*clip, _volume, volumeScale, false, true, SourceId(audio), gameObject().Name());
}

void AudioSource::OnEnable() {
    if (_playOnAwake) Play();
}

void AudioSource::OnDisable() {
    Audio* audio = world().TryGet<Audio>();
    if (audio && _playback.sourceId) audio->HaltSource(_playback.sourceId);
    _playback.voice = {};
}

uint64_t AudioSource::SourceId(Audio& audio) {
    // Given out at the first sound. Zero means that nothing was ever started, so OnDisable has
    // nothing to halt.
    if (!_playback.sourceId) _playback.sourceId = audio.NewSourceId();
    return _playback.sourceId;
}

}  // namespace Engine
