#pragma once
// One component's answer to "may my object be seen?", kept until it may have changed: until the
// view begins a new epoch (Visibility), or, for a "no", until the anchor moves. The anchor is a
// transform that the component's own work does not move (a bobbing decor piece's parent), so
// that an object at rest out of sight costs two compares a frame; `reach` is how far around the
// anchor's position the object, its motion and its children can be seen. A "yes" is kept over
// moves until the epoch ends: at worst it does work nobody sees, never the other way round, and
// an object that moves all the time (a balloon's body) is not looked at every frame. A copy
// starts unchecked.
#include <cstdint>
#include <type_traits>

#include "engine/core/Transform.h"
#include "engine/core/Visibility.h"

namespace Engine {

class ViewGate {
public:
    ViewGate() = default;
    ViewGate(const ViewGate&) {}
    ViewGate& operator=(const ViewGate&) {
        *this = ViewGate();
        return *this;
    }
    ViewGate& operator=(ViewGate&&) = default;

    // `reach` is a float, or a function giving it (asked only when the answer is worked out).
    template <class Reach>
    bool Open(const Visibility& view, const Transform& anchor, Reach&& reach) {
        if (_epoch == view.Epoch() && (_open || _version == anchor.PoseVersion())) return _open;
        if constexpr (std::is_invocable_v<Reach>)
            return Check(view, anchor, reach());
        else
            return Check(view, anchor, reach);
    }

    // The same for an object that keeps about points of its own rather than about the anchor's
    // position: `mayBeSeen(view)` is its own test against the view, asked as `reach` would be.
    template <class Test>
    bool OpenIf(const Visibility& view, const Transform& anchor, Test&& mayBeSeen) {
        if (_epoch == view.Epoch() && (_open || _version == anchor.PoseVersion())) return _open;
        _version = anchor.PoseVersion();
        _epoch = view.Epoch();
        _open = mayBeSeen(view);
        return _open;
    }

private:
    bool Check(const Visibility& view, const Transform& anchor, float reach);

    uint64_t _epoch = 0;  // epochs start at 1
    uint64_t _version = 0;
    bool _open = true;
};

}  // namespace Engine
