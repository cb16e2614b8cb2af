#include "game/gameplay/ItemManager.h"

#include "engine/core/World.h"
#include "game/gameplay/Item.h"

void ItemManager::Start() {
    _collectedItems.clear();
    // Room for more balls than a level holds, so collecting one does not grow the list mid-run.
    _collectedItems.reserve(kRoom);
    // The balls ride on the character's collider (Item attaches them there): room for them too.
    if (Engine::GameObject* carrier = world().FindWithTag("Player")) {
        Engine::Transform& t = carrier->transform();
        t.ReserveChildren(t.Children().size() + kRoom);
    }
    collectedItemsCount->SetValue(0);
}

void ItemManager::AddItem(Engine::Handle<Engine::GameObject> item) {
    _collectedItems.push_back(item);
    collectedItemsCount->SetValue(collectedItemsCount->Value() + 1);
}

void ItemManager::LoseItem() {
    if (collectedItemsCount->Value() <= 0) {
        onGameOver->Raise();
        return;
    }
    // Checked: a count written elsewhere may claim balls that the list does not hold.
    long long last = static_cast<long long>(_collectedItems.size()) - 1;
    // With three balls `last` is 2. The release comes before pop_back, which removes the handle
    // being read.
    Engine::Handle<Item>(Engine::At(_collectedItems, last)->GetComponent<Item>())->ReleaseItem();
    _collectedItems.pop_back();
    collectedItemsCount->SetValue(collectedItemsCount->Value() - 1);
}
