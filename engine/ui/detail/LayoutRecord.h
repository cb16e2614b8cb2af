#pragma once
// What a canvas's last full layout read below it: every object the walk reached in walk order
// (those it went below with their pose version, number of children and the graphics it listed
// for them; inactive ones as stopping points) and the placement fields of every RectTransform it
// used. While all of it is as recorded, a new walk would place the same elements and list the
// same graphics with the same matrices, so the canvas keeps what it has. When only poses changed,
// the rectangles and the list are still right (rectangles depend on anchors, pivots and sizes,
// never on poses): only the matrices of the objects that moved are read again.
//
// Pose versions say "moved" only for transforms whose matrix was read after their last change;
// the layout reads the matrix of every object it records, after placing it. Recorded objects are
// compared by address, and dereferenced only once the whole hierarchy matched; recorded
// RectTransforms are read, so the interface marks its layout changed whenever one is destroyed
// and the canvas checks that mark first.
//
// While the world's hierarchy version is the one the walk began with, no object anywhere gained,
// lost or reordered a child or changed its active flag, so the recorded walk is the live one and
// Compare only reads the poses, in one flat pass; otherwise it walks the hierarchy again.
//
// Cost: Compare is one pass over the recorded objects and elements, no allocation once the
// record has grown to the canvas's size.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"

namespace Engine {

class RectTransform;
class Transform;

class LayoutRecord {
public:
    enum class Change { None, Moved, Other };

    // Room for a panel's elements from the start: a panel first laid out while a level plays (the
    // end panel) records without allocating.
    LayoutRecord() { Reserve(); }
    // A copy (an instantiated canvas) starts with none: what it would hold is the original's.
    LayoutRecord(const LayoutRecord&) { Reserve(); }
    LayoutRecord& operator=(const LayoutRecord&) {
        Clear();
        return *this;
    }

    // Forgets the record and starts a new one, in the walk's order: nothing matches until it is
    // finished.
    void Clear();
    // An object the walk went below, after its matrix was read; it listed `count` graphics from
    // index `first` of the canvas's list.
    void AddNode(const Transform& node, size_t first, size_t count);
    // An object the walk did not go below (inactive).
    void AddInactive(const Transform& node);
    void AddRect(const RectTransform& rect);
    // `hierarchyVersion`: the world's, read before the walk began.
    void Finish(uint64_t hierarchyVersion) {
        _hierarchyVersion = hierarchyVersion;
        _valid = true;
    }

    // What changed below `root` since the record: nothing, only the poses of objects below it
    // (not its own), or anything else. A walk that finds the hierarchy as recorded takes on
    // `hierarchyVersion`, so that the next frames need not walk again.
    Change Compare(const Transform& root, uint64_t hierarchyVersion);
    // After Compare said Moved: calls `moved(node, first, count)` for every recorded object whose
    // pose changed and records its pose again (the callback reads its matrix).
    template <class F>
    void ForEachMoved(F&& moved) {
        for (Node& n : _nodes)
            if (n.active && n.pose != PoseOf(*n.transform)) {
                moved(*n.transform, n.first, n.count);
                n.pose = PoseOf(*n.transform);
            }
    }

private:
    struct Node {
        const Transform* transform;
        uint64_t pose;
        size_t children;
        size_t first, count;  // the graphics listed for it
        bool active;
    };
    struct Fields {
        Vector2 anchorMin, anchorMax, pivot, sizeDelta;
        bool fitSafeArea;
        bool operator==(const Fields&) const = default;
    };
    struct Element {
        const RectTransform* rect;
        Fields fields;
    };
    static Fields FieldsOf(const RectTransform& rect);
    static uint64_t PoseOf(const Transform& node);
    bool SameBelow(const Transform& node, size_t& index, bool& moved) const;
    bool AnyMoved() const;

    void Reserve() {
        _nodes.reserve(16);
        _elements.reserve(16);
    }

    std::vector<Node> _nodes;
    std::vector<Element> _elements;
    uint64_t _hierarchyVersion = 0;
    bool _valid = false;
};

}  // namespace Engine
