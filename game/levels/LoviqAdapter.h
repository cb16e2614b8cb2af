#pragma once
// Reports level start, completion and failure to the publisher's analytics SDK, with the level
// string "Level " + the level number in at least three digits ("Level 007"). Without an SDK
// instance every report is a silent no-op.
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/data/SharedVariable.h"
#include "engine/services/Analytics.h"

namespace Tarvex {

class LoviqAdapter : public Engine::Script<LoviqAdapter> {
public:
    static constexpr const char* prefix = "Level ";

    void Loviq_LevelStart();
    void Loviq_LevelComplete();
    void Loviq_LevelFail();

    template <class V>
    void Reflect(V& v) {
        Behaviour::Reflect(v);
        v.Field("CurrentLevel", CurrentLevel, Engine::FieldFlag::Required);
        v.Handler("Loviq_LevelStart", &LoviqAdapter::Loviq_LevelStart);
        v.Handler("Loviq_LevelComplete", &LoviqAdapter::Loviq_LevelComplete);
        v.Handler("Loviq_LevelFail", &LoviqAdapter::Loviq_LevelFail);
    }

    // "Level " and the number in decimal, zero-padded to three digits after any minus sign.
    static std::string FormatLevel(int level);

private:
    void Report(Engine::ProgressionStatus status);
    std::string GetLevelProgressionString() const { return FormatLevel(CurrentLevel->Value()); }
    Engine::Analytics* LoviqInstance() const;

    Engine::AssetRef<Engine::SharedInt> CurrentLevel;
};

}  // namespace Tarvex
