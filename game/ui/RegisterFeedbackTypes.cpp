/*
 * Fills the passed registry with name and type pairs, two through Asset and four through
 * Component, and keeps nothing itself.
 */
#include "game/ui/RegisterFeedbackTypes.h"

#include "engine/scene/TypeRegistry.h"
#include "game/ui/AudioBehaviour.h"
#include "game/ui/HapticsVibration.h"
#include "game/ui/SoundSet.h"
#include "game/ui/SoundSetSignal.h"
#include "game/ui/VibrationBehaviour.h"

void RegisterFeedbackTypes(Engine::TypeRegistry& registry) {
    // The string is what scene data refers to, so changing it breaks data that uses the old name.
    registry.Asset<SoundSet>("SoundSet");
    registry.Asset<SoundSetSignal>("SoundSetSignal");
    registry.Component<SoundSetSignalListener>("SoundSetSignalListener");
    registry.Component<AudioBehaviour>("AudioBehaviour");
    registry.Component<VibrationBehaviour>("VibrationBehaviour");
    registry.Component<HapticsVibration>("HapticsVibration");
}
