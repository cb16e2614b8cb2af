#include "engine/services/Haptics.h"

#include <algorithm>

namespace Engine {

namespace {

// NaN reads as 0, so no backend ever hands the device a value it cannot take.
float Unit(float x) { return x > 0 ? std::min(x, 1.0f) : 0.0f; }
float Seconds(float x) { return x > 0 ? std::min(x, Haptics::kMaxContinuousSeconds) : 0.0f; }

}  // namespace

const char* HapticKindName(HapticKind kind) {
    for (const auto& [value, name] : EnumNames<HapticKind>::values)
        if (value == kind) return name;
    return "Unknown";
}

void Haptics::SetHapticsActive(bool active) {
    if (_active && !active) DeviceStop();
    _active = active;
}

void Haptics::PlayHaptic(HapticKind kind) {
    if (_active) DeviceOneShot(kind);
}

void Haptics::PlayContinuous(float intensity, float sharpness, float duration) {
    if (!_active) return;
    DeviceContinuous({Unit(intensity), Unit(sharpness), Seconds(duration)});
}

void Haptics::StopContinuous() {
    if (_active) DeviceStop();
}

}  // namespace Engine
