/*
 * Each LateUpdate picks one layout for the current ball count, then walks the list and moves each
 * ball part of the way to its place and size. Nothing is remembered between frames but the balls'
 * own transforms, so adding or losing one simply changes the targets of the rest. Slot and
 * BallScale give the end values of the same layout, without the glide.
 */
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
    // With the default 3 by 2 by 4 the block holds 24 balls; a 25th sets widen to 1, which gives 4
    // by 3 (48 places) and a shrink of 3/4.
    int widen = 0;
    while ((layout.across + widen) * (layout.ahead + widen) * maxLayers < count) ++widen;
    layout.shrink = static_cast<float>(layout.across) / static_cast<float>(layout.across + widen);
    layout.across += widen;
    layout.ahead += widen;
    return layout;
}

Engine::Vector3 ItemStack::SlotIn(const Layout& layout, int index) const {
    int perLayer = layout.across * layout.ahead;
    // In a 3 by 2 layer, index 10 gives column 1, row 10 % 6 / 3 = 1 and layer 1.
    return SlotAt(layout, {index % layout.across, index % perLayer / layout.across, index / perLayer});
}

Engine::Vector3 ItemStack::SlotAt(const Layout& layout, const Place& place) const {
    float gap = spacing * layout.shrink;
    // Columns are centred on origin, three of them at -1, 0 and 1 gaps; rows and layers only grow
    // away from it.
    float x = (static_cast<float>(place.column) - 0.5f * static_cast<float>(layout.across - 1)) * gap;
    return origin + Engine::Vector3(x, static_cast<float>(place.layer) * layerHeight * layout.shrink,
                                    static_cast<float>(place.row) * gap);
}

// The place after `place` in the order of SlotIn: across, then ahead, then up.
void ItemStack::Advance(const Layout& layout, Place& place) {
    if (++place.column < layout.across) return;
    place.column = 0;
    if (++place.row < layout.ahead) return;
    place.row = 0;
    ++place.layer;
}

Engine::Vector3 ItemStack::Slot(int index, int count) const { return SlotIn(LayoutFor(count), index); }

float ItemStack::BallScale(int count) const { return carriedScale * LayoutFor(count).shrink; }

void ItemStack::LateUpdate() {
    // The exponential keeps the glide's speed independent of frame rate: at rate 14 and 1/60 s, a
    // step covers about 21% of the remaining way.
    float step = 1 - std::exp(-settleRate * world().time().DeltaTime());
    const auto& items = itemManager->CollectedItems();
    Layout layout = LayoutFor(static_cast<int>(items.size()));
    Engine::Vector3 scale(carriedScale * layout.shrink);
    // The places are walked in order (no divisions per ball); a ball at its place stays untouched.
    Place place;
    for (size_t i = 0; i < items.size(); ++i, Advance(layout, place)) {
        Engine::GameObject* ball = items[i].Get();
        if (!ball) continue;  // destroyed with its level
        Engine::Transform& t = ball->transform();
        Engine::Vector3 here = t.LocalPosition();
        Engine::Vector3 slot = SlotAt(layout, place);
        if (here != slot) t.SetLocalPosition(here + (slot - here) * step);
        Engine::Vector3 size = t.LocalScale();
        if (size != scale) t.SetLocalScale(size + (scale - size) * step);
    }
}
