/*
 * Turns touches into four-way swipe signals. Update keeps two points, fingerUpPos where the
 * measured stretch begins and fingerDownPos where the finger is now, and DetectSwipe compares them
 * and raises a unit direction through onSwipe.
 */
#include "game/gameplay/SwipeDetector.h"

#include <cmath>

#include "engine/core/World.h"
#include "game/gameplay/InputHelper.h"

using namespace Engine;

void SwipeDetector::Start() { _touches.reserve(kTouchRoom); }

void SwipeDetector::Update() {
    InputHelper::GetTouches(world(), _touches);
    for (const Touch& touch : _touches) {
        // Both points start together, so nothing is carried over from an earlier touch.
        if (touch.phase == TouchPhase::Began) fingerUpPos = fingerDownPos = touch.position;
        if (!detectSwipeAfterRelease && touch.phase == TouchPhase::Moved) {
            fingerDownPos = touch.position;
            DetectSwipe();
        }
        if (touch.phase == TouchPhase::Ended) {
            fingerDownPos = touch.position;
            DetectSwipe();
        }
    }
}

void SwipeDetector::DetectSwipe() {
    float dy = VerticalMoveValue(), dx = HorizontalMoveValue();
    // The longer axis wins: with a threshold of 20, a move of (30, -50) is a swipe down. An exact
    // diagonal raises nothing.
    if (dy > SWIPE_THRESHOLD && dy > dx) {
        float rise = fingerDownPos.y - fingerUpPos.y;
        if (rise > 0) OnSwipeUp();
        if (rise < 0) OnSwipeDown();
        // Measuring restarts here, so a long drag can raise several swipes, and the release does
        // not repeat one already raised. Moves below the threshold leave the start alone and add
        // up.
        fingerUpPos = fingerDownPos;
    } else if (dx > SWIPE_THRESHOLD && dx > dy) {
        float run = fingerDownPos.x - fingerUpPos.x;
        if (run > 0) OnSwipeRight();
        if (run < 0) OnSwipeLeft();
        fingerUpPos = fingerDownPos;
    }
}

float SwipeDetector::VerticalMoveValue() const { return std::abs(fingerDownPos.y - fingerUpPos.y); }
float SwipeDetector::HorizontalMoveValue() const { return std::abs(fingerDownPos.x - fingerUpPos.x); }

void SwipeDetector::OnSwipeUp() { Raise({0, 1}); }
void SwipeDetector::OnSwipeDown() { Raise({0, -1}); }
void SwipeDetector::OnSwipeLeft() { Raise({-1, 0}); }
void SwipeDetector::OnSwipeRight() { Raise({1, 0}); }

void SwipeDetector::Raise(Vector2 direction) {
    // With no signal assigned, swipes are dropped silently.
    if (onSwipe) onSwipe->Raise(direction);
}
