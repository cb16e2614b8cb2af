#pragma once
// Registers the sound and haptics types for scene data, under their class names: the SoundSet and
// SoundSetSignal assets and the SoundSetSignalListener, AudioBehaviour, VibrationBehaviour and
// HapticsVibration components. The AudioClips that sound sets name come from the audio module's
// registration (Engine::RegisterAudioTypes).
namespace Engine {
class TypeRegistry;
}

void RegisterFeedbackTypes(Engine::TypeRegistry& registry);
