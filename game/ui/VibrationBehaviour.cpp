#include "game/ui/VibrationBehaviour.h"

#include "engine/core/World.h"

void VibrationBehaviour::Light() { StartVibration(Engine::HapticKind::LightImpact); }
void VibrationBehaviour::Soft() { StartVibration(Engine::HapticKind::SoftImpact); }
void VibrationBehaviour::Medium() { StartVibration(Engine::HapticKind::MediumImpact); }
void VibrationBehaviour::Heavy() { StartVibration(Engine::HapticKind::HeavyImpact); }
void VibrationBehaviour::Success() { StartVibration(Engine::HapticKind::Success); }
void VibrationBehaviour::Failure() { StartVibration(Engine::HapticKind::Failure); }
void VibrationBehaviour::Custom(Engine::HapticKind kind) { StartVibration(kind); }

// The loop fields are read at the call, so a change to them counts from the next StartLoop.
void VibrationBehaviour::StartLoop() { CustomLoop(loopInstensity, loopSharpness, loopDuration); }

void VibrationBehaviour::CustomLoop(float intensity, float sharpness, float duration) {
    haptics().PlayContinuous(intensity, sharpness, duration);
}

void VibrationBehaviour::StopLoop() { haptics().StopContinuous(); }

// Does not look at vibrationStatus, so one-shots can start working as soon as the player turns the
// setting on.
void VibrationBehaviour::Start() { haptics().SetHapticsActive(true); }

void VibrationBehaviour::StartVibration(Engine::HapticKind kind) {
    if (!vibrationStatus->Value()) return;
    // The library's one-shot is the pattern alone: no plain-vibration fallback, no controller rumble.
    haptics().PlayHaptic(kind);
    // One a ball: built only when the console shows debug lines, so a normal run does not
    // format (and allocate) a line nobody sees.
    Engine::Log& log = world().log();
    if (log.ConsoleLevel() <= Engine::LogLevel::Debug) log.Debug("Vibration {}", Engine::HapticKindName(kind));
}

Engine::Haptics& VibrationBehaviour::haptics() const { return world().Get<Engine::Haptics>(); }
