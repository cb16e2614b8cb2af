#pragma once
// The haptics backend of machines without a motor: it records every request that reaches the
// device, so tests can check them and the debug overlay can show the latest one.
// Keeps the last kKeep requests (older ones are dropped; Count() still counts them), in room
// made at construction.
#include <chrono>
#include <string>
#include <vector>

#include "engine/services/Haptics.h"

namespace Engine {

struct HapticRequest {
    enum class Type { OneShot, Continuous, Stop };
    Type type = Type::OneShot;
    HapticKind kind = HapticKind::Selection;  // for OneShot
    ContinuousHaptic continuous;              // for Continuous
    std::chrono::steady_clock::time_point at;
};

// A short text for the overlay: "Success", "continuous 0.20 / 0.75 for 1.00 s", "stop".
std::string Describe(const HapticRequest& request);

class DesktopHaptics final : public Haptics {
public:
    static constexpr size_t kKeep = 256;

    DesktopHaptics() { _requests.reserve(kKeep); }  // a request while a level plays allocates nothing

    // Oldest first.
    const std::vector<HapticRequest>& Requests() const { return _requests; }
    // The most recent request, or nullptr before the first.
    const HapticRequest* Last() const { return _requests.empty() ? nullptr : &_requests.back(); }
    // Every request since construction, including those no longer kept.
    long long Count() const { return _count; }
    // Whether a continuous haptic would still be running on a device at `now`.
    bool ContinuousRunning(std::chrono::steady_clock::time_point now = std::chrono::steady_clock::now()) const;
    void Clear();

protected:
    void DeviceOneShot(HapticKind kind) override;
    void DeviceContinuous(const ContinuousHaptic& haptic) override;
    void DeviceStop() override;

private:
    void Record(HapticRequest request);

    std::vector<HapticRequest> _requests;
    long long _count = 0;
    std::chrono::steady_clock::time_point _continuousEnds{};
};

}  // namespace Engine
