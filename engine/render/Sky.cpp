/*
 * Looks up the sky on the camera's own object, treating a disabled or inactive one as absent.
 */
#include "engine/render/Sky.h"

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"

namespace Engine {

const Sky* Sky::Of(const Camera& camera) {
    const Sky* sky = camera.gameObject().GetComponent<Sky>();
    return sky && sky->IsActiveAndEnabled() ? sky : nullptr;
}

}  // namespace Engine
