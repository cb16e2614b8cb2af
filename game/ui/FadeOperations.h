#pragma once
// The public operations that the two tweened screen fades share (Fade, the overlay image, and
// FadeCamera, the camera's post-process): fade out (cover), fade in (uncover), or both in a row,
// with a signal raised or a callback called when the first fade ends, between the two halves or
// after the second. `Self` supplies FadeOutValue and FadeInValue (the values the fade goes to),
// DefaultDuration() (read each time a fade without an explicit time starts) and StartFade(target,
// time, completion). Every combined operation is a fade out whose completion starts the fade in.
//
// Absent callbacks are skipped where "if present" says so; the signals, and the callback after
// the transition, are required: an absent one throws when its moment comes, inside the tween
// completion's error boundary. Nothing here logs.
#include <utility>

#include "engine/core/Asset.h"
#include "engine/data/EventList.h"
#include "engine/data/Signal.h"

template <class Self>
class FadeOperations {
public:
    using Callback = Engine::Callback;

    void FadeOut() { Begin(Self::FadeOutValue, Default(), {}); }
    void FadeOut(float time) { Begin(Self::FadeOutValue, time, {}); }
    void FadeOut(Engine::Signal* eventFadeOver) { Begin(Self::FadeOutValue, Default(), RaiseOf(eventFadeOver)); }
    void FadeOut(Callback callback) { Begin(Self::FadeOutValue, Default(), std::move(callback)); }
    void FadeOut(float time, Callback callback) { Begin(Self::FadeOutValue, time, std::move(callback)); }

    void FadeIn() { Begin(Self::FadeInValue, Default(), {}); }
    void FadeIn(float time) { Begin(Self::FadeInValue, time, {}); }
    void FadeIn(Engine::Signal* eventFadeOver) { Begin(Self::FadeInValue, Default(), RaiseOf(eventFadeOver)); }
    void FadeIn(Callback callback) { Begin(Self::FadeInValue, Default(), std::move(callback)); }
    void FadeIn(float time, Callback callback) { Begin(Self::FadeInValue, time, std::move(callback)); }
    void FadeIn(float time, Engine::Signal* eventFadeOver, Callback callback = {}) {
        Begin(Self::FadeInValue, time, [raise = RaiseOf(eventFadeOver), callback = std::move(callback)] {
            raise();
            Engine::InvokeIfPresent(callback);
        });
    }

    void FadeComplete() {
        Begin(Self::FadeOutValue, Default(), [this] { FadeIn(); });
    }
    void FadeComplete(float time) {
        Begin(Self::FadeOutValue, time, [this, time] { FadeIn(time); });
    }

    void FadeCompleteWithEventBetween(Engine::Signal* eventWhileTransition) {
        FadeCompleteWithEventBetween(RaiseOf(eventWhileTransition));
    }
    void FadeCompleteWithEventBetween(Callback callbackWhileTransition) {
        Begin(Self::FadeOutValue, Default(), [this, between = std::move(callbackWhileTransition)] {
            Engine::InvokeIfPresent(between);
            FadeIn();
        });
    }
    void FadeCompleteWithEventBetween(float time, Engine::Signal* eventWhileTransition) {
        FadeCompleteWithEventBetween(time, RaiseOf(eventWhileTransition));
    }
    void FadeCompleteWithEventBetween(float time, Callback callbackWhileTransition) {
        Begin(Self::FadeOutValue, time, [this, time, between = std::move(callbackWhileTransition)] {
            Engine::InvokeIfPresent(between);
            FadeIn(time);
        });
    }

    void FadeCompleteWithEventAfter(Engine::Signal* eventAfterTransition) {
        FadeCompleteWithEventAfter(RaiseOf(eventAfterTransition));
    }
    void FadeCompleteWithEventAfter(Callback callbackAfterTransition) {
        Begin(Self::FadeOutValue, Default(),
              [this, after = std::move(callbackAfterTransition)] { FadeIn(Required(after)); });
    }
    void FadeCompleteWithEventAfter(float time, Engine::Signal* eventAfterTransition) {
        FadeCompleteWithEventAfter(time, RaiseOf(eventAfterTransition));
    }
    void FadeCompleteWithEventAfter(float time, Callback callbackAfterTransition) {
        Begin(Self::FadeOutValue, time,
              [this, time, after = std::move(callbackAfterTransition)] { FadeIn(time, Required(after)); });
    }

    // The operations that scene data can wire, by name: the plain one, "(time)" with a float,
    // "(signal)" with a Signal.
    template <class V>
    static void ReflectOperations(V& v) {
        using F = FadeOperations;
        v.Handler("FadeOut", static_cast<void (F::*)()>(&F::FadeOut));
        v.Handler("FadeOut(time)", static_cast<void (F::*)(float)>(&F::FadeOut));
        v.Handler("FadeOut(signal)", static_cast<void (F::*)(Engine::Signal*)>(&F::FadeOut));
        v.Handler("FadeIn", static_cast<void (F::*)()>(&F::FadeIn));
        v.Handler("FadeIn(time)", static_cast<void (F::*)(float)>(&F::FadeIn));
        v.Handler("FadeIn(signal)", static_cast<void (F::*)(Engine::Signal*)>(&F::FadeIn));
        v.Handler("FadeComplete", static_cast<void (F::*)()>(&F::FadeComplete));
        v.Handler("FadeComplete(time)", static_cast<void (F::*)(float)>(&F::FadeComplete));
        v.Handler("FadeCompleteWithEventBetween(signal)",
                  static_cast<void (F::*)(Engine::Signal*)>(&F::FadeCompleteWithEventBetween));
        v.Handler("FadeCompleteWithEventAfter(signal)",
                  static_cast<void (F::*)(Engine::Signal*)>(&F::FadeCompleteWithEventAfter));
    }

protected:
    FadeOperations() = default;

private:
    Self& self() { return static_cast<Self&>(*this); }
    float Default() { return self().DefaultDuration(); }
    void Begin(float target, float time, Callback completion) { self().StartFade(target, time, std::move(completion)); }

    // A signal's parameterless raise; an absent signal throws when raised.
    static Callback RaiseOf(Engine::Signal* signal) {
        return [signal] { Engine::AssetRef<Engine::Signal>(signal)->Raise(); };
    }
    // Called without a presence check: an absent callback throws when its moment comes.
    static Callback Required(Callback callback) {
        return [callback = std::move(callback)] {
            if (!callback) throw Engine::NullReferenceError("the fade's after-transition callback is absent");
            callback();
        };
    }
};
