#include "engine/ui/detail/LayoutRecord.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"

namespace Engine {

void LayoutRecord::Clear() {
    _valid = false;
    _nodes.clear();
    _elements.clear();
}

void LayoutRecord::AddNode(const Transform& node, size_t first, size_t count) {
    _nodes.push_back({&node, node.PoseVersion(), node.Children().size(), first, count, true});
}

void LayoutRecord::AddInactive(const Transform& node) { _nodes.push_back({&node, 0, 0, 0, 0, false}); }

void LayoutRecord::AddRect(const RectTransform& rect) { _elements.push_back({&rect, FieldsOf(rect)}); }

LayoutRecord::Change LayoutRecord::Compare(const Transform& root, uint64_t hierarchyVersion) {
    if (!_valid) return Change::Other;
    for (const Element& e : _elements)
        if (!(FieldsOf(*e.rect) == e.fields)) return Change::Other;
    // The canvas's own object is placed by the canvas: a move by anyone else is undone in full.
    if (_nodes.empty() || _nodes.front().pose != root.PoseVersion()) return Change::Other;
    if (hierarchyVersion == _hierarchyVersion) return AnyMoved() ? Change::Moved : Change::None;
    size_t index = 0;
    bool moved = false;
    if (!SameBelow(root, index, moved) || index != _nodes.size()) return Change::Other;
    _hierarchyVersion = hierarchyVersion;
    return moved ? Change::Moved : Change::None;
}

// The hierarchy is as walked: only the poses of the objects the walk went below can differ.
bool LayoutRecord::AnyMoved() const {
    for (const Node& n : _nodes)
        if (n.active && n.pose != PoseOf(*n.transform)) return true;
    return false;
}

LayoutRecord::Fields LayoutRecord::FieldsOf(const RectTransform& rect) {
    return {rect.anchorMin, rect.anchorMax, rect.pivot, rect.sizeDelta, rect.fitSafeArea};
}

uint64_t LayoutRecord::PoseOf(const Transform& node) { return node.PoseVersion(); }

// The walk of Canvas::LayOut, comparing instead of placing: the same objects in the same order,
// each as active as it was and with as many children. The child counts make the order of the
// walk name one hierarchy only.
bool LayoutRecord::SameBelow(const Transform& node, size_t& index, bool& moved) const {
    if (index >= _nodes.size()) return false;
    const Node& recorded = _nodes[index++];
    if (recorded.transform != &node) return false;
    bool active = node.gameObject().ActiveSelf();  // an inactive canvas object only ever mismatches
    if (active != recorded.active) return false;
    if (!active) return true;
    if (recorded.children != node.Children().size()) return false;
    moved = moved || recorded.pose != node.PoseVersion();
    for (const Transform* child : node.Children())
        if (!SameBelow(*child, index, moved)) return false;
    return true;
}

}  // namespace Engine
