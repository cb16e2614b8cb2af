#pragma once
// The pause menu's reload button: a click raises `reload`, which the scene leads to the level's
// reload (behind a fade).
#include "engine/core/Behaviour.h"
#include "engine/data/Signal.h"

class UIPauseMenuReload : public Engine::Script<UIPauseMenuReload> {
public:
    void Reload() { reload->Raise(); }

    template <class V>
    void Reflect(V& v) {
        Behaviour::Reflect(v);
        v.Field("reload", reload, Engine::FieldFlag::Required);
        v.Handler("Reload", &UIPauseMenuReload::Reload);
    }

    Engine::AssetRef<Engine::Signal> reload;
};
