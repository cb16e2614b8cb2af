/*
 * OnGameplayStarted resets the run's counts and outcome and reads the target and ball total from
 * the loaded level, which must therefore be in currentLevelObject by then. A win takes the carried
 * count, rates it, records the rating and writes the win labels at once. A loss only keeps its
 * reason and progress, which OnLoseScreen writes out later.
 */
#include "game/gameplay/LevelResult.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <iterator>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/services/Settings.h"
#include "game/gameplay/BoardNumberController.h"
#include "game/gameplay/Item.h"
#include "game/track/TrackFollow.h"

namespace {

Engine::GameObject* Level(const Engine::AssetRef<Engine::SharedObject>& level) { return level->Value().Get(); }

}  // namespace

namespace {

constexpr size_t kLineRoom = 64;  // "1000 / 1000 BALLS, 1000 SHORT", with room

}  // namespace

// The end screen's lines are written at the goal: room for them now.
void LevelResult::Start() {
    _line.reserve(kLineRoom);
    for (Engine::Text* label : {countLabel.Get(), progressLabel.Get()})
        if (label) label->text.reserve(kLineRoom);
}

void LevelResult::OnGameplayStarted() {
    _run = {};
    _boardBroken = false;
    _loss = Loss::None;
    _progress = 0;
    // Without a level or a board the target stays 0, which any carried count from 0 up reaches.
    if (Engine::GameObject* level = Level(currentLevelObject)) {
        if (auto* board = level->GetComponentInChildren<BoardNumberController>(true))
            _run.requested = board->RequestedCount();
        _run.total = static_cast<int>(level->GetComponentsInChildren<Item>(true).size());
    }
    targetLabel->SetText(fmt::format("/ {}", _run.requested));
}

void LevelResult::OnLevelWon() {
    _run.carried = itemsCollected->Value();
    // Rated after the carried count is taken, since For reads it from _run.
    _stars = LevelStars::For(_run);
    LevelStars(world().Get<Engine::Settings>(), world().log()).Record(currentLevel->Value(), _stars);
    ShowWin();
}

void LevelResult::ShowWin() {
    bool reached = _boardBroken || _run.carried >= _run.requested;
    goalLabel->SetText(reached ? "TARGET REACHED!" : "TARGET MISSED");
    goalLabel->color = reached ? reachedColor : missedColor;
    int by = std::abs(_run.carried - _run.requested);
    // Clearing keeps the room reserved in Start, so a line within kLineRoom is written without
    // growing the string.
    _line.clear();
    fmt::format_to(std::back_inserter(_line), "{} / {} BALLS", _run.carried, _run.requested);
    // 25 of 28 ends in ", 3 SHORT"; an exact 28 has no such tail.
    if (by > 0) fmt::format_to(std::back_inserter(_line), ", {} {}", by, reached ? "OVER" : "SHORT");
    countLabel->SetText(_line);
    for (size_t i = 0; i < stars.size(); ++i)
        stars[i]->color = static_cast<int>(i) < _stars ? starOnColor : starOffColor;
}

void LevelResult::Lost(Loss why) {
    _loss = why;
    _run.carried = itemsCollected->Value();
    // Measured now rather than in OnLoseScreen, so a runner still moving after the loss does not
    // change the figure shown.
    _progress = Progress();
}

void LevelResult::OnLoseScreen() {
    reasonLabel->SetText(_loss == Loss::Gap ? "FELL INTO A GAP" : "HIT WITH NO BALL LEFT");
    // Rounded down, so 0.996 of the track shows as 99%.
    progressLabel->SetText(fmt::format("{}% OF THE WAY", static_cast<int>(std::floor(_progress * 100))));
}

float LevelResult::Progress() const {
    Engine::GameObject* level = Level(currentLevelObject);
    auto* follower = level ? level->GetComponentInChildren<Tarvex::TrackBuilder::TrackFollow>() : nullptr;
    // Also keeps a track of no length from being a zero divisor below.
    if (!follower || follower->MaxDistance() <= 0) return 0;
    return std::clamp(follower->Distance() / follower->MaxDistance(), 0.0f, 1.0f);
}
