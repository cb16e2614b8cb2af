#pragma once
// Keeps the balls the character carries, in the order they were collected, and their count in
// collectedItemsCount (which it starts at 0 before its first frame). Losing a ball drops the most
// recently collected one; losing one with none carried raises onGameOver instead. The decision
// reads the shared count, so the count and the list must be written by this component only.
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/data/SharedVariable.h"
#include "engine/data/Signal.h"

class ItemManager : public Engine::Script<ItemManager> {
public:
    // For onItemCollected: appends the ball and counts it.
    void AddItem(Engine::Handle<Engine::GameObject> item);
    // For an obstacle hit: releases the last ball and uncounts it, or raises onGameOver.
    void LoseItem();
    // The carried balls, oldest first.
    const std::vector<Engine::Handle<Engine::GameObject>>& CollectedItems() const { return _collectedItems; }

    template <class V>
    void Reflect(V& v) {
        Behaviour::Reflect(v);
        v.Field("collectedItemsCount", collectedItemsCount, Engine::FieldFlag::Required);
        v.Field("onGameOver", onGameOver, Engine::FieldFlag::Required);
        v.Handler("AddItem", &ItemManager::AddItem);
        v.Handler("LoseItem", &ItemManager::LoseItem);
    }

protected:
    void Start() override;

private:
    static constexpr size_t kRoom = 128;

    Engine::AssetRef<Engine::SharedInt> collectedItemsCount;
    Engine::AssetRef<Engine::Signal> onGameOver;
    std::vector<Engine::Handle<Engine::GameObject>> _collectedItems;
};
