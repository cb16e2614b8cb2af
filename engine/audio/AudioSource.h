#pragma once
// A component that plays sounds through the world's Audio: its own clip (Play, Stop, IsPlaying,
// with a volume and a loop flag) and any number of one-shots layered over it (PlayOneShot), which
// leave the source's clip, volume and playing state as they are.
//
// Play restarts the clip when it is already playing. Stop ends the own clip only; disabling or
// destroying the source ends its one-shots too. A copy (Instantiate) starts silent. Scene data
// sets "clip", "volume", "loop" and "playOnAwake" (plays each time the source is enabled) and can
// wire "Play", "Stop" and "PlayOneShot" (a clip at the source's volume).
// Playing needs the world's Audio (world().Get<Audio>()); without one, Play and PlayOneShot
// throw InvalidOperationError.
#include "engine/audio/Audio.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Behaviour.h"

namespace Engine {

class AudioSource final : public Script<AudioSource> {
public:
    AudioClip* Clip() const { return _clip.Get(); }
    // Takes effect at the next Play; a clip that is playing goes on.
    void SetClip(AssetRef<AudioClip> clip) { _clip = clip; }
    float Volume() const { return _volume; }
    // Clamped to [0, 1]; reaches the playing clip at once.
    void SetVolume(float volume);
    bool Loop() const { return _loop; }
    // Takes effect at the next Play.
    void SetLoop(bool loop) { _loop = loop; }

    // Starts the clip from its beginning, stopping it first if it plays; nothing without a clip.
    void Play();
    void Stop();
    bool IsPlaying() const;
    // Plays `clip` once at Volume() * volumeScale. An unassigned clip throws NullReferenceError.
    void PlayOneShot(AssetRef<AudioClip> clip, float volumeScale = 1);

    template <class V>
    void Reflect(V& v) {
        Behaviour::Reflect(v);
        v.Field("clip", _clip);
        v.Field("volume", _volume);
        v.Field("loop", _loop);
        v.Field("playOnAwake", _playOnAwake);
        v.Handler("Play", &AudioSource::Play);
        v.Handler("Stop", &AudioSource::Stop);
        v.Handler("PlayOneShot", &AudioSource::PlayOneShotAtSourceVolume);
    }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    // What plays now: not configuration, so a copy of the source does not share it.
    struct Playback {
        AudioVoice voice;
        uint64_t sourceId = 0;
        Playback() = default;
        Playback(const Playback&) {}
        Playback& operator=(const Playback&) { return *this; }
    };

    void PlayOneShotAtSourceVolume(AudioClip* clip) { PlayOneShot(clip); }
    uint64_t SourceId(Audio& audio);

    AssetRef<AudioClip> _clip;
    float _volume = 1;
    bool _loop = false;
    bool _playOnAwake = false;
    Playback _playback;
};

}  // namespace Engine
