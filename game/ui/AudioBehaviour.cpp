/*
 * Turns a request into playback: the sound switch is checked first, then one clip is picked and
 * sent down the one-shot or the replace-and-restart path.
 */
#include "game/ui/AudioBehaviour.h"

#include "engine/core/World.h"

void AudioBehaviour::PlaySound(SoundSet* sound) {
    if (!audioStatus->Value()) return;
    const SoundSet& set = *Engine::AssetRef<SoundSet>(sound);
    Engine::AssetRef<Engine::AudioClip> clip = set.GetSound(world().random());
    Engine::AudioSource& source = *audioSource;
    if (set.isOnePlayShoot) {
        source.PlayOneShot(clip, set.volume);
        return;
    }
    source.SetClip(clip);
    source.SetVolume(set.volume);
    source.Play();
}
