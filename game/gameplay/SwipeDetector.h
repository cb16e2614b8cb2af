#pragma once
// Four-way swipes from touch movement: a movement counts once it passes SWIPE_THRESHOLD pixels
// along its larger axis (the vertical wins a tie only when it is larger: a perfect diagonal never
// counts), and raises `onSwipe` with (0, 1), (0, -1), (1, 0) or (-1, 0). The reference point then
// moves to the finger, so a long drag raises again every threshold's worth. With
// detectSwipeAfterRelease only a lifted finger is judged. All touches share the two positions.
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/data/Signal.h"
#include "engine/input/Touch.h"

class SwipeDetector : public Engine::Script<SwipeDetector> {
public:
    // Screen pixels, origin bottom left, y up.
    Engine::Vector2 fingerDownPos{0};
    Engine::Vector2 fingerUpPos{0};
    bool detectSwipeAfterRelease = false;
    float SWIPE_THRESHOLD = 20;
    // May be left empty: swipes are still detected, and nothing is raised.
    Engine::AssetRef<Engine::Vector2Signal> onSwipe;

    void DetectSwipe();
    float VerticalMoveValue() const;
    float HorizontalMoveValue() const;
    void OnSwipeUp();
    void OnSwipeDown();
    void OnSwipeLeft();
    void OnSwipeRight();

    template <class V>
    void Reflect(V& v) {
        Behaviour::Reflect(v);
        v.Field("detectSwipeAfterRelease", detectSwipeAfterRelease);
        v.Field("SWIPE_THRESHOLD", SWIPE_THRESHOLD);
        v.Field("onSwipe", onSwipe);
    }

protected:
    void Start() override;  // makes room for a few touches, so the first tap allocates nothing
    void Update() override;

private:
    void Raise(Engine::Vector2 direction);

    static constexpr size_t kTouchRoom = 5;
    std::vector<Engine::Touch> _touches;  // this frame's, kept between frames for its room
};
