#pragma once
// The game's music: one clip looping on an audio source while the player has sound on, quieter
// while the pause menu is open. It belongs in the game scene, which outlives every level, so a
// level change never restarts it; the sound switch stops it and, switched on again, starts it
// from the top. `audioStatus` is the pause menu's switch (stored setting "audioON"), read when the
// player starts and on each change (wire the variable's change to OnSoundSwitch, the pause menu's
// `isOpen` to SetPaused).
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Behaviour.h"
#include "engine/data/SharedVariable.h"

class MusicPlayer : public Engine::Script<MusicPlayer> {
public:
    void OnSoundSwitch(bool on);
    void SetPaused(bool paused);

    template <class V>
    void Reflect(V& v) {
        Behaviour::Reflect(v);
        v.Field("audioStatus", audioStatus, Engine::FieldFlag::Required);
        v.Field("audioSource", audioSource, Engine::FieldFlag::Required);
        v.Field("music", music, Engine::FieldFlag::Required);
        v.Field("volume", volume);
        v.Field("pausedVolume", pausedVolume);
        v.Handler("OnSoundSwitch", &MusicPlayer::OnSoundSwitch);
        v.Handler("SetPaused", &MusicPlayer::SetPaused);
    }

    Engine::AssetRef<Engine::SharedBool> audioStatus;
    Engine::Handle<Engine::AudioSource> audioSource;
    Engine::AssetRef<Engine::AudioClip> music;
    float volume = 0.5f;
    float pausedVolume = 0.15f;

protected:
    void Start() override;

private:
    float Loudness() const { return _paused ? pausedVolume : volume; }

    bool _paused = false;
};
