#include "game/gameplay/PingPongMover.h"

#include <cmath>

#include "engine/core/World.h"

void PingPongMover::Awake() {
    startPos = transform().Position();
    if (randomReverse) isReverse = world().random().Value() > 0.5f;
}

void PingPongMover::Update() {
    float t = world().time().TimeSinceStart();
    float p = 1 - std::abs(std::fmod(t * speed, 2.0f) - 1);
    float a = easeCurve.Evaluate(p);
    // Built whole in registers: writing y into a stored position and handing that over made the
    // read of x and y wait for the write.
    Engine::Vector3 position{startPos.x, isReverse ? startPos.y - a * magnitude : startPos.y + a * magnitude,
                             startPos.z};
    transform().SetPosition(position);
}
