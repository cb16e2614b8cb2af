#include "game/gameplay/ItemStack.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"

Engine::Vector3 ItemStack::Slot(int index) const {
    int across = std::max(1, columns);
    int perLayer = across * std::max(1, rows);
    int layer = index / perLayer;
    int row = index % perLayer / across;
    int column = index % across;
    float x = (static_cast<float>(column) - 0.5f * static_cast<float>(across - 1)) * spacing;
    return origin + Engine::Vector3(x, static_cast<float>(layer) * layerHeight, static_cast<float>(row) * spacing);
}

void ItemStack::LateUpdate() {
    float step = 1 - std::exp(-settleRate * world().time().DeltaTime());
    const auto& items = itemManager->CollectedItems();
    for (size_t i = 0; i < items.size(); ++i) {
        Engine::GameObject* ball = items[i].Get();
        if (!ball) continue;  // destroyed with its level
        Engine::Transform& t = ball->transform();
        Engine::Vector3 here = t.LocalPosition();
        t.SetLocalPosition(here + (Slot(static_cast<int>(i)) - here) * step);
        Engine::Vector3 size = t.LocalScale();
        if (size != Engine::Vector3(carriedScale))
            t.SetLocalScale(size + (Engine::Vector3(carriedScale) - size) * step);
    }
}
