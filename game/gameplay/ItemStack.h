#pragma once
// Shows the carried balls as a stack over the runner's head, so that the track camera (behind and
// above) sees how many there are and still sees the runner: the balls of ItemManager's list, in
// order, fill layers of `columns` side by side and `rows` one ahead of the other (away from the
// camera, so that no ball comes between it and the head) from `origin` upwards, in the space of
// the transform that carries them (the character's collider, where Item attaches them). A ball
// glides from where it was caught to its place and shrinks to `carriedScale`, so that a long run's
// stack stays a block over the head rather than a tower. The block is never more than `maxLayers`
// high: once they are full, each layer takes one more column and one more row and every ball
// shrinks to keep the block's footprint, so a long level's pile neither climbs behind the HUD nor
// hides the road, and still visibly grows. Only the look changes: a carried ball's
// collider is off, and a dropped ball has left the list (Item gives it its own size back). Steps in
// LateUpdate, allocating nothing.
#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "game/gameplay/ItemManager.h"

class ItemStack : public Engine::Script<ItemStack> {
public:
    Engine::Handle<ItemManager> itemManager;
    Engine::Vector3 origin{0, 1.3f, 0};  // the centre of the first layer's nearest row, in the carrier's space
    int columns = 3;
    int rows = 2;
    float spacing = 0.62f;      // across and ahead, between ball centres
    float layerHeight = 0.56f;  // from one layer to the next
    float carriedScale = 1;     // a carried ball's local scale
    float settleRate = 14;      // per second: how fast a ball glides to its place and size
    int maxLayers = 4;          // 0: no bound, layers pile up as high as the count asks

    // Where the ball number `index` (0 the oldest) of `count` carried sits, in the carrier's space.
    Engine::Vector3 Slot(int index, int count) const;
    // A carried ball's local scale while `count` are carried.
    float BallScale(int count) const;

    template <class V>
    void Reflect(V& v) {
        Behaviour::Reflect(v);
        v.Field("itemManager", itemManager, Engine::FieldFlag::Required);
        v.Field("origin", origin);
        v.Field("columns", columns);
        v.Field("rows", rows);
        v.Field("spacing", spacing);
        v.Field("layerHeight", layerHeight);
        v.Field("carriedScale", carriedScale);
        v.Field("settleRate", settleRate);
        v.Field("maxLayers", maxLayers);
    }

protected:
    void LateUpdate() override;

private:
    // The layer's size and the shrink of spacing and balls for a count.
    struct Layout {
        int across = 1;
        int ahead = 1;
        float shrink = 1;
    };
    // A ball's place in the block: its column across, row ahead and layer up.
    struct Place {
        int column = 0;
        int row = 0;
        int layer = 0;
    };
    Layout LayoutFor(int count) const;
    Engine::Vector3 SlotIn(const Layout& layout, int index) const;
    Engine::Vector3 SlotAt(const Layout& layout, const Place& place) const;
    static void Advance(const Layout& layout, Place& place);
};
