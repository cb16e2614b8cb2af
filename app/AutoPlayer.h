#pragma once
// `--autoplay`: an input source that plays like a good player. When a level starts it reads the
// level from the world — the character's track, speed and jump, the gaps (disabled segments),
// the bars (obstacle colliders) and the raised balls — and plans where along the track to tap:
// early enough to be at the top of the jump over a bar or a raised ball, at the edge of a gap
// (with a second tap at the top when one jump is too short). While no run is on (the end
// screens), it taps now and then to dismiss them.
#include <vector>

#include "engine/core/Object.h"
#include "engine/input/InputSource.h"

namespace Engine {
class World;
class SharedBool;
}  // namespace Engine
class PlayerController;
class CameraAnimations;
class Obstacle;
class Item;

namespace Tarvex::TrackBuilder {
class TrackFollow;
}

class AutoPlayer final : public Engine::InputSource {
public:
    explicit AutoPlayer(Engine::World& world) : _world(world) {}
    void Sample(const Engine::InputFrame& frame, Engine::PointerTracker& pointers) override;

private:
    struct Jump {
        float speed = 0;     // metres of track per second
        float velocity = 0;  // upward velocity change of one tap
        float gravity = 9.81f;
        float AirTime() const { return 2 * velocity / gravity; }
        float TimeToApex() const { return velocity / gravity; }
    };

    void PlanLevel(Tarvex::TrackBuilder::TrackFollow& follower);
    void Tap(Engine::PointerTracker& pointers, const Engine::InputFrame& frame);
    bool RunIsOn();
    // Whether the level's camera introduction runs; its rig is looked for as Controller() does.
    bool IntroRunning();
    // The world's first active PlayerController, as FindObjectOfType finds it; searched for again
    // only when the last one found died or went inactive. Objects keep their creation order, and a
    // level's character is the only one while it lives, so no other comes before it meanwhile.
    PlayerController* Controller();

    Engine::World& _world;
    Engine::Handle<PlayerController> _controller;
    Engine::Handle<CameraAnimations> _cameras;
    Engine::SharedBool* _inputEnable = nullptr;                  // assets live as long as the world
    Engine::Handle<Tarvex::TrackBuilder::TrackFollow> _planned;  // whose level the plan is for
    std::vector<float> _taps;                                    // ascending distances
    std::vector<Obstacle*> _obstacles;                           // the plan's, kept for their room
    std::vector<Item*> _items;
    size_t _next = 0;
    long long _releaseAt = -1;
    long long _lastDismiss = 0;
};
