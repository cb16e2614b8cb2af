/*
 * Reports level start, completion and failure to the analytics service as progression events. The
 * three entry points differ only in status and share Report, which looks the service up for each
 * event.
 */
#include "game/levels/LoviqAdapter.h"

#include <fmt/format.h>

#include "engine/core/World.h"

namespace Tarvex {

std::string LoviqAdapter::FormatLevel(int level) {
    // "{0:D3}": the sign, then the magnitude padded to at least three digits (-5 gives -005).
    long long magnitude = level < 0 ? -static_cast<long long>(level) : level;
    // Level 7 gives the prefix followed by 007, and 1234 keeps all its digits.
    return fmt::format("{}{}{:03d}", prefix, level < 0 ? "-" : "", magnitude);
}

Engine::Analytics* LoviqAdapter::LoviqInstance() const { return Engine::Analytics::Instance(world()); }

void LoviqAdapter::Report(Engine::ProgressionStatus status) {
    Engine::Analytics* sdk = LoviqInstance();
    // Without an analytics instance the event is dropped, not queued.
    if (!sdk) return;
    sdk->NewProgressionEvent(status, GetLevelProgressionString(), 0);
}

void LoviqAdapter::Loviq_LevelStart() { Report(Engine::ProgressionStatus::Start); }
void LoviqAdapter::Loviq_LevelComplete() { Report(Engine::ProgressionStatus::Complete); }
void LoviqAdapter::Loviq_LevelFail() { Report(Engine::ProgressionStatus::Fail); }

}  // namespace Tarvex
