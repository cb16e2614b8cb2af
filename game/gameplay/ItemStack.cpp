#include "game/gameplay/ItemStack.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"

ItemStack::Layout ItemStack::LayoutFor(int count) const {
    Layout layout{std::max(1, columns), std::max(1, rows), 1};
    if (maxLayers <= 0) return layout;
    int widen = 0;
    while ((layout.across + widen) * (layout.ahead + widen) * maxLayers < count) ++widen;
    layout.shrink = static_cast<float>(layout.across) / static_cast<float>(layout.across + widen);
    layout.across += widen;
    layout.ahead += widen;
    return layout;
}

Engine::Vector3 ItemStack::SlotIn(const Layout& layout, int index) const {
    int perLayer = layout.across * layout.ahead;
    int layer = index / perLayer;
    int row = index % perLayer / layout.across;
    int column = index % layout.across;
    float gap = spacing * layout.shrink;
    float x = (static_cast<float>(column) - 0.5f * static_cast<float>(layout.across - 1)) * gap;
    return origin +
           Engine::Vector3(x, static_cast<float>(layer) * layerHeight * layout.shrink, static_cast<float>(row) * gap);
}

Engine::Vector3 ItemStack::Slot(int index, int count) const { return SlotIn(LayoutFor(count), index); }

float ItemStack::BallScale(int count) const { return carriedScale * LayoutFor(count).shrink; }

void ItemStack::LateUpdate() {
    float step = 1 - std::exp(-settleRate * world().time().DeltaTime());
    const auto& items = itemManager->CollectedItems();
    Layout layout = LayoutFor(static_cast<int>(items.size()));
    Engine::Vector3 scale(carriedScale * layout.shrink);
    for (size_t i = 0; i < items.size(); ++i) {
        Engine::GameObject* ball = items[i].Get();
        if (!ball) continue;  // destroyed with its level
        Engine::Transform& t = ball->transform();
        Engine::Vector3 here = t.LocalPosition();
        t.SetLocalPosition(here + (SlotIn(layout, static_cast<int>(i)) - here) * step);
        Engine::Vector3 size = t.LocalScale();
        if (size != scale) t.SetLocalScale(size + (scale - size) * step);
    }
}
