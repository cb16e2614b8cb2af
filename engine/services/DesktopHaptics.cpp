/*
 * Keeps a bounded history of haptic requests and works out when the latest continuous one would
 * end. The three Device calls each build a request and pass it to Record, which stamps it; only
 * continuous and stop requests move the end time.
 */
#include "engine/services/DesktopHaptics.h"

#include <fmt/format.h>

namespace Engine {

std::string Describe(const HapticRequest& request) {
    switch (request.type) {
        case HapticRequest::Type::OneShot: return HapticKindName(request.kind);
        case HapticRequest::Type::Continuous:
            return fmt::format("continuous {:.2f} / {:.2f} for {:.2f} s", request.continuous.intensity,
                               request.continuous.sharpness, request.continuous.duration);
        case HapticRequest::Type::Stop: break;
    }
    return "stop";
}

bool DesktopHaptics::ContinuousRunning(std::chrono::steady_clock::time_point now) const {
    return now < _continuousEnds;
}

void DesktopHaptics::Clear() {
    _requests.clear();
    _count = 0;
    // The clock's epoch stands for "nothing running", as ContinuousRunning compares with a strict
    // less-than.
    _continuousEnds = {};
}

void DesktopHaptics::DeviceOneShot(HapticKind kind) {
    HapticRequest request;
    request.kind = kind;
    Record(request);
}

void DesktopHaptics::DeviceContinuous(const ContinuousHaptic& haptic) {
    HapticRequest request;
    request.type = HapticRequest::Type::Continuous;
    request.continuous = haptic;
    Record(request);
    // Counts from the time Record has just stamped, so Record must run first. A new request
    // replaces the old end even when it is shorter: 10 s followed by 1 s ends after 1 s.
    _continuousEnds = _requests.back().at + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                                std::chrono::duration<float>(haptic.duration));
}

void DesktopHaptics::DeviceStop() {
    HapticRequest request;
    request.type = HapticRequest::Type::Stop;
    Record(request);
    _continuousEnds = {};
}

void DesktopHaptics::Record(HapticRequest request) {
    request.at = std::chrono::steady_clock::now();
    // Full, the oldest goes first: moving the rest down costs less than a deque's block churn.
    if (_requests.size() == kKeep) _requests.erase(_requests.begin());
    _requests.push_back(request);
    ++_count;
}

}  // namespace Engine
