#pragma once
// The component's lifecycle as event lists for scene wiring: at creation, when enabled, before
// the first frame, when disabled and when destroyed. An object that starts enabled gets Created,
// Enabled, then (next frame) Started.
#include "engine/core/Behaviour.h"
#include "engine/data/EventList.h"

namespace Tarvex::Utility {

class LifecycleCallbacks : public Engine::Script<LifecycleCallbacks> {
public:
    Engine::EventList<> CreatedCallback;
    Engine::EventList<> EnabledCallback;
    Engine::EventList<> StartedCallback;
    Engine::EventList<> DisabledCallback;
    Engine::EventList<> DestroyedCallback;

    template <class V>
    void Reflect(V& v) {
        Behaviour::Reflect(v);
        v.Field("CreatedCallback", CreatedCallback);
        v.Field("EnabledCallback", EnabledCallback);
        v.Field("StartedCallback", StartedCallback);
        v.Field("DisabledCallback", DisabledCallback);
        v.Field("DestroyedCallback", DestroyedCallback);
    }

protected:
    void Awake() override { CreatedCallback.Invoke(); }
    void OnEnable() override { EnabledCallback.Invoke(); }
    void Start() override { StartedCallback.Invoke(); }
    void OnDisable() override { DisabledCallback.Invoke(); }
    void OnDestroy() override { DestroyedCallback.Invoke(); }
};

}  // namespace Tarvex::Utility
