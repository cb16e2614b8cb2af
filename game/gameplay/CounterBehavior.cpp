/*
 * Writes a count into a label and scales its panel between 0 and 1, both directions through
 * ScalePanel.
 */
#include "game/gameplay/CounterBehavior.h"

#include <string>

#include "engine/core/World.h"
#include "engine/tween/Tweens.h"

namespace {

constexpr float kPopSeconds = 0.5f;

}  // namespace

// The same scale HidePanel ends at, so the first ShowPanel grows the panel from nothing.
void CounterBehavior::Start() { panelTransform->SetLocalScale(Engine::Vector3(0)); }

void CounterBehavior::SetCounterValue(int ballCount) { ballTextCount->SetText(std::to_string(ballCount)); }

void CounterBehavior::ShowPanel() { ScalePanel(1, Engine::Ease::OutBack); }

void CounterBehavior::HidePanel() { ScalePanel(0, Engine::Ease::InBack); }

void CounterBehavior::ScalePanel(float to, Engine::Ease ease) {
    world().Get<Engine::Tweens>().Scale(*panelTransform, Engine::Vector3(to), kPopSeconds).SetEase(ease);
}
