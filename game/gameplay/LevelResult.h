#pragma once
// What a player reads about a run: the target next to the carried-ball counter while it runs, and
// on the end screens whether the target was reached and by how much, the stars earned (LevelStars,
// kept per level in the stored settings), or why the run was lost and how far it got.
//
// The level is still won at the hoop whatever was carried; this only tells it. It lives in the
// game scene and reads the loaded level through `currentLevelObject`: the score board for the
// target, the balls it holds, the runner's distance along the track. Scene wiring: OnGameplayStart
// to OnGameplayStarted, breakBoard to OnBoardBroken, OnLevelWin to OnLevelWon, onGameOver to
// OnRanOutOfBalls, onGapEnter to OnFellIntoGap, OnActivateLoseScreen to OnLoseScreen.
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/data/SharedVariable.h"
#include "engine/ui/Text.h"
#include "game/gameplay/LevelStars.h"

class LevelResult : public Engine::Script<LevelResult> {
public:
    enum class Loss { None, NoBallToLose, Gap };

    void OnGameplayStarted();
    void OnBoardBroken() { _boardBroken = true; }
    void OnLevelWon();
    void OnRanOutOfBalls() { Lost(Loss::NoBallToLose); }
    void OnFellIntoGap() { Lost(Loss::Gap); }
    void OnLoseScreen();

    template <class V>
    void Reflect(V& v) {
        Behaviour::Reflect(v);
        v.Field("itemsCollected", itemsCollected, Engine::FieldFlag::Required);
        v.Field("currentLevelObject", currentLevelObject, Engine::FieldFlag::Required);
        v.Field("currentLevel", currentLevel, Engine::FieldFlag::Required);
        v.Field("targetLabel", targetLabel, Engine::FieldFlag::Required);
        v.Field("goalLabel", goalLabel, Engine::FieldFlag::Required);
        v.Field("countLabel", countLabel, Engine::FieldFlag::Required);
        v.Field("stars", stars);
        v.Field("reasonLabel", reasonLabel, Engine::FieldFlag::Required);
        v.Field("progressLabel", progressLabel, Engine::FieldFlag::Required);
        v.Field("reachedColor", reachedColor);
        v.Field("missedColor", missedColor);
        v.Field("starOnColor", starOnColor);
        v.Field("starOffColor", starOffColor);
        v.Handler("OnGameplayStarted", &LevelResult::OnGameplayStarted);
        v.Handler("OnBoardBroken", &LevelResult::OnBoardBroken);
        v.Handler("OnLevelWon", &LevelResult::OnLevelWon);
        v.Handler("OnRanOutOfBalls", &LevelResult::OnRanOutOfBalls);
        v.Handler("OnFellIntoGap", &LevelResult::OnFellIntoGap);
        v.Handler("OnLoseScreen", &LevelResult::OnLoseScreen);
    }

    Engine::AssetRef<Engine::SharedInt> itemsCollected;
    Engine::AssetRef<Engine::SharedObject> currentLevelObject;
    Engine::AssetRef<Engine::SharedInt> currentLevel;  // the stars' key
    Engine::Handle<Engine::Text> targetLabel;          // beside the counter: "/ 28"
    Engine::Handle<Engine::Text> goalLabel;            // win screen: "TARGET REACHED!" or "TARGET MISSED"
    Engine::Handle<Engine::Text> countLabel;           // win screen: "30 / 28 BALLS, 2 OVER"
    std::vector<Engine::Handle<Engine::Text>> stars;   // win screen, in order; lit up to the rating
    Engine::Handle<Engine::Text> reasonLabel;          // lose screen: why
    Engine::Handle<Engine::Text> progressLabel;        // lose screen: how far
    Engine::Color reachedColor{1.0f, 0.82f, 0.25f, 1};
    Engine::Color missedColor{0.99f, 0.65f, 0.65f, 1};
    Engine::Color starOnColor{1.0f, 0.82f, 0.25f, 1};
    Engine::Color starOffColor{1, 1, 1, 0.25f};

    // The last run's figures, for tests and the debug overlay.
    const RunCount& LastRun() const { return _run; }
    int LastStars() const { return _stars; }
    Loss LastLoss() const { return _loss; }

protected:
    void Start() override;

private:
    void Lost(Loss why);
    void ShowWin();
    float Progress() const;

    RunCount _run;
    bool _boardBroken = false;
    int _stars = 0;
    Loss _loss = Loss::None;
    float _progress = 0;
    std::string _line;  // the count line, written in room made at Start
};
