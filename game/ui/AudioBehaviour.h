#pragma once
// Plays a SoundSet on request (a SoundSetSignal's listener, or a direct call) when the player has
// sound on. `audioStatus` is the same shared variable that the pause menu loads from and saves to
// the stored setting "audioON".
#include "engine/audio/AudioSource.h"
#include "engine/core/Behaviour.h"
#include "engine/data/SharedVariable.h"
#include "game/ui/SoundSet.h"

class AudioBehaviour : public Engine::Script<AudioBehaviour> {
public:
    // Sound off: nothing at all, not even the pick. Otherwise a one-shot set plays over whatever the
    // source plays and leaves the source's clip and volume alone; any other set becomes the
    // source's clip at the set's volume and restarts the source.
    void PlaySound(SoundSet* sound);

    template <class V>
    void Reflect(V& v) {
        Behaviour::Reflect(v);
        v.Field("audioStatus", audioStatus, Engine::FieldFlag::Required);
        v.Field("audioSource", audioSource, Engine::FieldFlag::Required);
        v.Handler("PlaySound", &AudioBehaviour::PlaySound);
    }

private:
    Engine::AssetRef<Engine::SharedBool> audioStatus;
    Engine::Handle<Engine::AudioSource> audioSource;
};
