/*
 * Reaches the graphic's neighbours through its object and the parent chain, and reports enabling
 * and disabling to the interface's layout.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

namespace Engine {

RectTransform* Graphic::rectTransform() const { return GetComponent<RectTransform>(); }

// Walks to the top without stopping at the first match, so of nested canvases the outermost wins.
Canvas* Graphic::canvas() const {
    Canvas* root = nullptr;
    for (Transform* t = &transform(); t; t = t->Parent())
        if (Canvas* canvas = t->gameObject().GetComponent<Canvas>()) root = canvas;
    return root;
}

void Graphic::OnEnable() { UiSystem::MarkLayoutChanged(world()); }

void Graphic::OnDisable() { UiSystem::MarkLayoutChanged(world()); }

}  // namespace Engine
