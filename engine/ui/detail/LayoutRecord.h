#pragma once
// What a canvas's last full layout read below it: every object the walk reached in walk order
// (those it went below with their pose version and number of children, inactive ones as stopping
// points) and the placement fields of every RectTransform it used. While all of it is as
// recorded, a new walk would place the same elements and list the same graphics with the same
// matrices, so the canvas keeps what it has.
//
// Pose versions say "moved" only for transforms whose matrix was read after their last change;
// the layout reads the matrix of every object it records, after placing it. Recorded objects are
// compared by address and never dereferenced; recorded RectTransforms are read, so the interface
// marks its layout changed whenever one is destroyed and the canvas checks that mark first.
//
// Cost: Matches is one pass over the recorded objects and elements, no allocation once the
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
    // Forgets the record and starts a new one, in the walk's order: nothing matches until it is
    // finished.
    void Clear();
    // An object the walk went below, after its matrix was read.
    void AddNode(const Transform& node);
    // An object the walk did not go below (inactive).
    void AddInactive(const Transform& node);
    void AddRect(const RectTransform& rect);
    void Finish() { _valid = true; }

    // The hierarchy below `root` and every recorded element are as recorded.
    bool Matches(const Transform& root) const;

private:
    struct Node {
        const Transform* transform;
        uint64_t pose;
        size_t children;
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
    bool SameBelow(const Transform& node, size_t& index) const;

    std::vector<Node> _nodes;
    std::vector<Element> _elements;
    bool _valid = false;
};

}  // namespace Engine
