#include "game/gameplay/PingPongMover.h"

#include <cmath>

#include "engine/core/World.h"

void PingPongMover::Awake() {
    startPos = lastPos = transform().Position();
    if (randomReverse) isReverse = world().random().Value() > 0.5f;
}

void PingPongMover::Update() {
    float t = world().time().TimeSinceStart();
    float p = 1 - std::abs(std::fmod(t * speed, 2.0f) - 1);
    float a = easeCurve.Evaluate(p);
    lastPos.y = isReverse ? startPos.y - a * magnitude : startPos.y + a * magnitude;
    transform().SetPosition(lastPos);
}
