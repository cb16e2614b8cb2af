/*
 * Turns count changes and show or hide calls into label text and scale tweens, remembering the
 * last count only to tell a rise from a fall.
 */
#include "game/gameplay/CounterBehavior.h"

#include <string>

#include "engine/core/World.h"
#include "engine/tween/Tweens.h"

namespace {

constexpr float kPopSeconds = 0.5f;
constexpr float kBumpScale = 1.5f;
constexpr float kBumpSeconds = 0.2f;

}  // namespace

void CounterBehavior::Start() { panelTransform->SetLocalScale(Engine::Vector3(0)); }

void CounterBehavior::SetCounterValue(int ballCount) {
    ballTextCount->SetText(std::to_string(ballCount));
    // From 3 to 4 bumps; from 4 to 4 or 4 to 0 only the text is rewritten. The first count is
    // compared with 0.
    if (ballCount > _shownCount) BumpLabel();
    _shownCount = ballCount;
}

void CounterBehavior::ShowPanel() { ScalePanel(1, Engine::Ease::OutBack); }

// InBack swells slightly past full size before it shrinks, the mirror of the entrance.
void CounterBehavior::HidePanel() { ScalePanel(0, Engine::Ease::InBack); }

// From big back to rest; a bump during a bump starts again from big.
void CounterBehavior::BumpLabel() {
    Engine::Transform& label = ballTextCount->transform();
    label.SetLocalScale(Engine::Vector3(kBumpScale));
    world().Get<Engine::Tweens>().Scale(label, Engine::Vector3(1), kBumpSeconds).SetEase(Engine::Ease::OutQuad);
}

void CounterBehavior::ScalePanel(float to, Engine::Ease ease) {
    world().Get<Engine::Tweens>().Scale(*panelTransform, Engine::Vector3(to), kPopSeconds).SetEase(ease);
}
