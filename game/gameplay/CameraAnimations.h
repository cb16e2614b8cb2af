#pragma once
// Stages the level's camera: the timed introduction, the cut to the shot that follows the character
// along the track, and the end shot. The camera rig's animator moves between the shots on the
// triggers "intro", "track" and "end"; the track shot is a virtual camera with follow and look-at
// targets. Nothing happens until a handler is called (scene wiring: the level's gameplay start calls
// GoToIntro, the goal calls GoToEnd and DetachTracKCamera).
//
// The introduction's steps are delayed calls on real time, so a paused or slowed game does not hold
// them up; they are tweens owned by this component, so killing all tweens cancels what is left of
// the chain, and so does destroying the rig.
//
// SkipIntro cuts a running introduction short (a tap, or the retry of a lost level: IntroShortcut):
// the track shot at once and introAnimationOver a moment later.
#include "engine/core/Behaviour.h"
#include "engine/data/EventList.h"
#include "engine/data/Signal.h"
#include "engine/render/Animator.h"
#include "engine/render/VirtualCamera.h"

class CameraAnimations : public Engine::Script<CameraAnimations> {
public:
    // Measured from the call: "intro" at 1 s, "track" at 3 s, introAnimationOver at 3.5 s. A second
    // call runs a second chain alongside the first.
    void GoToIntro();
    void GoToTrack();
    void GoToEnd();
    // Clears the track shot's follow and look-at targets, so it stops moving with the character.
    void DetachTracKCamera();
    // While an introduction runs: cancels the rest of its chain, sets "track" now and raises
    // introAnimationOver `releaseAfter` real seconds later; true then. Otherwise nothing, false.
    bool SkipIntro(float releaseAfter);
    // From GoToIntro until its introAnimationOver, unless skipped.
    bool IntroRunning() const { return _introRunning; }

    template <class V>
    void Reflect(V& v) {
        Behaviour::Reflect(v);
        v.Field("cameraAnimator", cameraAnimator, Engine::FieldFlag::Required);
        v.Field("trackCamera", trackCamera, Engine::FieldFlag::Required);
        v.Field("introAnimationOver", introAnimationOver, Engine::FieldFlag::Required);
        v.Handler("GoToIntro", &CameraAnimations::GoToIntro);
        v.Handler("GoToTrack", &CameraAnimations::GoToTrack);
        v.Handler("GoToEnd", &CameraAnimations::GoToEnd);
        v.Handler("DetachTracKCamera", &CameraAnimations::DetachTracKCamera);
    }

    Engine::Handle<Engine::VirtualCamera> trackCamera;
    Engine::AssetRef<Engine::Signal> introAnimationOver;

private:
    // Runs `action` after `seconds` of real time.
    void After(float seconds, Engine::Callback action);

    void ReleaseRun();

    Engine::Handle<Engine::Animator> cameraAnimator;
    bool _introRunning = false;
};
