#pragma once
// Haptics: one-shot patterns by kind, a continuous haptic by intensity, sharpness and duration,
// a stop for it, and a global output switch.
//
// Haptics is the service the game talks to (world().Get<Haptics>()); a backend derives from it and
// drives the device. This class owns the rules every backend shares, so a backend only moves the
// motor:
// - While the output is off (it starts off) requests do nothing; switching it off stops a running
//   continuous haptic.
// - Intensity and sharpness are clamped to [0, 1] and the duration to [0, kMaxContinuousSeconds];
//   NaN reads as 0.
// Backends: DesktopHaptics (records every request; no motor here); an Android backend over the
// vibrator service through JNI is not built yet (docs/services.md gives its contract).
// This is the device's output, not the player's choice: the game's own "vibrationON" setting is
// checked by the game before it asks. Main thread only.
#include <utility>

#include "engine/core/Reflect.h"
#include "engine/core/System.h"

namespace Engine {

enum class HapticKind {
    Selection,
    Success,
    Warning,
    Failure,
    LightImpact,
    MediumImpact,
    HeavyImpact,
    RigidImpact,
    SoftImpact,
};

template <>
struct EnumNames<HapticKind> {
    static constexpr std::pair<HapticKind, const char*> values[] = {
        {HapticKind::Selection, "Selection"},     {HapticKind::Success, "Success"},
        {HapticKind::Warning, "Warning"},         {HapticKind::Failure, "Failure"},
        {HapticKind::LightImpact, "LightImpact"}, {HapticKind::MediumImpact, "MediumImpact"},
        {HapticKind::HeavyImpact, "HeavyImpact"}, {HapticKind::RigidImpact, "RigidImpact"},
        {HapticKind::SoftImpact, "SoftImpact"},
    };
};

// The kind's name as scene data and log lines spell it ("Success", "LightImpact", ...).
const char* HapticKindName(HapticKind kind);

struct ContinuousHaptic {
    float intensity = 0;  // 0 to 1: strength of the motor
    float sharpness = 0;  // 0 to 1: soft rumble to crisp buzz, where the device can tell them apart
    float duration = 0;   // seconds
    friend bool operator==(const ContinuousHaptic&, const ContinuousHaptic&) = default;
};

class Haptics : public System {
public:
    static constexpr float kMaxContinuousSeconds = 30;

    void SetHapticsActive(bool active);
    bool HapticsActive() const { return _active; }

    void PlayHaptic(HapticKind kind);
    // Replaces any continuous haptic that is still running.
    void PlayContinuous(float intensity, float sharpness, float duration);
    void StopContinuous();

protected:
    Haptics() = default;
    virtual void DeviceOneShot(HapticKind kind) = 0;
    virtual void DeviceContinuous(const ContinuousHaptic& haptic) = 0;
    virtual void DeviceStop() = 0;

private:
    bool _active = false;
};

}  // namespace Engine
