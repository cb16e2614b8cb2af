#pragma once
// The one place that turns gameplay start, a win, a failure and a retry into the shared game state
// and the matching signals. Its only state is `gameState`: true from a win until the next start of
// gameplay or a failure. The signals that call its handlers are scene data.
#include "engine/core/Behaviour.h"
#include "engine/data/SharedVariable.h"
#include "engine/data/Signal.h"

class BaseGameManager : public Engine::Script<BaseGameManager> {
public:
    // Each writes `gameState` first (when it writes it) and raises its signal second, so listeners
    // already see the new state. An unassigned signal is skipped; `gameState` must be assigned.
    virtual void StartGameplay();
    virtual void LevelWin();
    virtual void LevelFail();
    virtual void LevelRetry();

    template <class V>
    void Reflect(V& v) {
        Behaviour::Reflect(v);
        v.Field("OnGameplayStart", OnGameplayStart);
        v.Field("OnLevelWin", OnLevelWin);
        v.Field("OnLevelFail", OnLevelFail);
        v.Field("OnLevelRetry", OnLevelRetry);
        v.Field("RequestNextLevel", RequestNextLevel, Engine::FieldFlag::Required);
        v.Field("RequestReloadLevel", RequestReloadLevel, Engine::FieldFlag::Required);
        v.Field("gameState", gameState, Engine::FieldFlag::Required);
        v.Handler("StartGameplay", &BaseGameManager::StartGameplay);
        v.Handler("LevelWin", &BaseGameManager::LevelWin);
        v.Handler("LevelFail", &BaseGameManager::LevelFail);
        v.Handler("LevelRetry", &BaseGameManager::LevelRetry);
    }

protected:
    Engine::AssetRef<Engine::Signal> OnGameplayStart;
    Engine::AssetRef<Engine::Signal> OnLevelWin;
    Engine::AssetRef<Engine::Signal> OnLevelFail;
    Engine::AssetRef<Engine::Signal> OnLevelRetry;
    Engine::AssetRef<Engine::Signal> RequestNextLevel;
    Engine::AssetRef<Engine::Signal> RequestReloadLevel;
    Engine::AssetRef<Engine::SharedBool> gameState;

private:
    static void RaiseIfAssigned(const Engine::AssetRef<Engine::Signal>& signal);
};
