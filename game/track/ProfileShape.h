#pragma once
// A 2D outline (the cross-section that TrackMeshBuilder sweeps along a track), authored as a data
// asset of its own, with the material the swept road is drawn with and a texture u per point.
#include <vector>

#include "engine/core/Asset.h"
#include "engine/core/Math.h"

namespace Engine {
class Material;
}

namespace Tarvex::TrackBuilder {

class ProfileShape : public Engine::Asset {
public:
    Engine::AssetRef<Engine::Material> Material;
    std::vector<Engine::Vector2> Points;
    std::vector<float> UV;

    int Count() const { return static_cast<int>(Points.size()); }
    // Point i lifted into 3D as (x, y, 0). Checked: IndexError outside [0, Count()).
    Engine::Vector3 operator[](int i) const;

    template <class V>
    void Reflect(V& v) {
        v.Field("Material", Material);
        v.Field("Points", Points);
        v.Field("UV", UV);
    }
};

}  // namespace Tarvex::TrackBuilder
