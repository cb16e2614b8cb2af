#pragma once
// A sound as designers author it: a few interchangeable clips, one of which is picked at random
// for each play, with the volume and the way it is played. A data asset: it lives for the whole run
// and is shared by every player of the sound.
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Asset.h"
#include "engine/core/Random.h"
#include "engine/core/Reflect.h"

class SoundSet : public Engine::Asset {
public:
    // One of soundsElements, each as likely, drawn from `random` (the playing component's world's,
    // so runs stay reproducible). An empty set throws IndexError.
    Engine::AssetRef<Engine::AudioClip> GetSound(Engine::Random& random) const;

    template <class V>
    void Reflect(V& v) {
        v.Field("tag", tag);
        v.Field("soundsElements", soundsElements, Engine::FieldFlag::Required);
        v.Field("isOnePlayShoot", isOnePlayShoot);
        v.Field("volume", volume);
    }

    std::string tag;  // a free label; nothing reads it
    std::vector<Engine::AssetRef<Engine::AudioClip>> soundsElements;
    // true: layered over whatever the source plays; false: replaces the source's clip and restarts it.
    bool isOnePlayShoot = false;
    // 0 to 1: the source's volume for a replacing play, the volume scale of a layered one.
    float volume = 1;
};
