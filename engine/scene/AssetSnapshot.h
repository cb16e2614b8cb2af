#pragma once
// A copy of a world's data assets as they are now, to put them back later: a harness that plays
// many files in one world undoes what each play wrote into the shared variables, lists and the
// other assets. Only assets of types the registry can copy are kept (not fonts or sounds, whose
// state is a library's handle that no play changes; a texture or mesh is copied with its pixels or
// vertices and counts as changed for the renderer); Restore copies each kept one back onto its
// original, which stays at its address, so references to it hold.
// Taken while no object listens to the assets: a restore also puts back their empty listener lists.
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/Asset.h"

namespace Engine {

class TypeRegistry;
class World;
struct AssetType;

class AssetSnapshot {
public:
    AssetSnapshot(const World& world, const TypeRegistry& registry);

    void Restore() const;
    // How many of the world's assets the snapshot holds.
    size_t Kept() const { return _kept.size(); }

private:
    struct Copy {
        Asset* original;
        std::unique_ptr<Asset> copy;
        const AssetType* type;
    };
    std::vector<Copy> _kept;
};

}  // namespace Engine
