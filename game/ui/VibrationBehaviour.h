#pragma once
// Turns named requests into one-shot haptics when the player has haptics on, and drives the
// continuous haptic. `vibrationStatus` is the shared variable that the pause menu keeps in the
// stored setting "vibrationON"; it gates the one-shots only: the continuous haptic plays whatever
// the player chose.
//
// Before its first frame it switches the device's haptic output on (the library's global switch,
// not the player's setting). Needs the world's Haptics.
#include "engine/core/Behaviour.h"
#include "engine/data/SharedVariable.h"
#include "engine/services/Haptics.h"

class VibrationBehaviour : public Engine::Script<VibrationBehaviour> {
public:
    void Light();
    void Soft();
    void Medium();
    void Heavy();
    void Success();
    void Failure();
    void Custom(Engine::HapticKind kind);

    // The continuous haptic with the loop fields, or with the given values; StopLoop ends it.
    void StartLoop();
    void CustomLoop(float intensity, float sharpness, float duration);
    void StopLoop();

    template <class V>
    void Reflect(V& v) {
        Behaviour::Reflect(v);
        v.Field("vibrationStatus", vibrationStatus, Engine::FieldFlag::Required);
        v.Field("loopInstensity", loopInstensity);
        v.Field("loopSharpness", loopSharpness);
        v.Field("loopDuration", loopDuration);
        v.Handler("Light", &VibrationBehaviour::Light);
        v.Handler("Soft", &VibrationBehaviour::Soft);
        v.Handler("Medium", &VibrationBehaviour::Medium);
        v.Handler("Heavy", &VibrationBehaviour::Heavy);
        v.Handler("Success", &VibrationBehaviour::Success);
        v.Handler("Failure", &VibrationBehaviour::Failure);
        v.Handler("Custom", &VibrationBehaviour::Custom);
        v.Handler("StartLoop", &VibrationBehaviour::StartLoop);
        v.Handler("StopLoop", &VibrationBehaviour::StopLoop);
    }

    Engine::AssetRef<Engine::SharedBool> vibrationStatus;
    float loopInstensity = 0.2f;  // 0 to 1
    float loopSharpness = 0.75f;  // 0 to 1
    float loopDuration = 1;       // seconds

protected:
    void Start() override;
    // Haptics off: nothing, and no log line. Otherwise the kind plays and "Vibration <kind>" is logged
    // at debug level: one a ball adds up to hundreds a run, so the line is written only while the
    // console shows debug lines (on request).
    void StartVibration(Engine::HapticKind kind);

private:
    Engine::Haptics& haptics() const;
};
