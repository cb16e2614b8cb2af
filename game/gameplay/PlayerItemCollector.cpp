/*
 * Hands a ball that collides to Item::FreezeItemOnPosition, with this object's transform as the
 * parent it will ride on.
 */
#include "game/gameplay/PlayerItemCollector.h"

#include "engine/core/GameObject.h"
#include "game/gameplay/Item.h"

void PlayerItemCollector::OnCollisionEnter(const Engine::Collision& collision) {
    Engine::GameObject& other = collision.transform->gameObject();
    if (!other.CompareTag("Item")) return;
    Engine::Handle<Item>(other.GetComponent<Item>())->FreezeItemOnPosition(transform());
}
