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

void LayoutRecord::AddNode(const Transform& node) {
    _nodes.push_back({&node, node.PoseVersion(), node.Children().size(), true});
}

void LayoutRecord::AddInactive(const Transform& node) { _nodes.push_back({&node, 0, 0, false}); }

void LayoutRecord::AddRect(const RectTransform& rect) { _elements.push_back({&rect, FieldsOf(rect)}); }

bool LayoutRecord::Matches(const Transform& root) const {
    if (!_valid) return false;
    for (const Element& e : _elements)
        if (!(FieldsOf(*e.rect) == e.fields)) return false;
    size_t index = 0;
    return SameBelow(root, index) && index == _nodes.size();
}

LayoutRecord::Fields LayoutRecord::FieldsOf(const RectTransform& rect) {
    return {rect.anchorMin, rect.anchorMax, rect.pivot, rect.sizeDelta, rect.fitSafeArea};
}

// The walk of Canvas::LayOut, comparing instead of placing: the same objects in the same order,
// each as active as it was, none moved.
bool LayoutRecord::SameBelow(const Transform& node, size_t& index) const {
    if (index >= _nodes.size()) return false;
    const Node& recorded = _nodes[index++];
    if (recorded.transform != &node) return false;
    bool active = node.gameObject().ActiveSelf();  // an inactive canvas object only ever mismatches
    if (active != recorded.active) return false;
    if (!active) return true;
    if (recorded.pose != node.PoseVersion() || recorded.children != node.Children().size()) return false;
    for (const Transform* child : node.Children())
        if (!SameBelow(*child, index)) return false;
    return true;
}

}  // namespace Engine
