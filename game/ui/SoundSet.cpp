/*
 * Draws one index across the clip list and reads it through a checked lookup.
 */
#include "game/ui/SoundSet.h"

#include "engine/core/Errors.h"

Engine::AssetRef<Engine::AudioClip> SoundSet::GetSound(Engine::Random& random) const {
    int count = static_cast<int>(soundsElements.size());
    return Engine::At(soundsElements, random.Range(0, count));
}
