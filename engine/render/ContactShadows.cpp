/*
 * Finds the shadow settings on a camera's object and, within them, the caster entry that an
 * object's tag selects.
 */
#include "engine/render/ContactShadows.h"

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"

namespace Engine {

const ContactShadows* ContactShadows::Of(const Camera& camera) {
    const ContactShadows* shadows = camera.gameObject().GetComponent<ContactShadows>();
    return shadows && shadows->IsActiveAndEnabled() ? shadows : nullptr;
}

const ShadowCaster* ContactShadows::Find(const std::string& tag) const {
    // With duplicate tags, the first entry wins.
    for (const ShadowCaster& caster : casters)
        if (caster.tag == tag) return &caster;
    return nullptr;
}

}  // namespace Engine
