/*
 * Sets an integer through the renderer's material, returning early without a renderer.
 */
#include "game/gameplay/MaterialIntPropertySetter.h"

void MaterialIntPropertySetter::SetInt(int value) {
    if (!renderer) return;
    renderer->GetMaterial().SetInt(propertyName, value);
}
