#include "engine/core/ViewGate.h"

namespace Engine {

bool ViewGate::Check(const Visibility& view, const Transform& anchor, float reach) {
    // Reading the position leaves the anchor's placement fresh, so its next move changes the
    // version (a transform already stale does not count further moves).
    Vector3 center = anchor.Position();
    _version = anchor.PoseVersion();
    _epoch = view.Epoch();
    _open = view.MaySee(center, reach);
    return _open;
}

}  // namespace Engine
