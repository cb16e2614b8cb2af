/*
 * Both requests settle their object through Target, then leave the destruction to the world.
 */
#include "game/utility/DestroyHelper.h"

#include "engine/core/World.h"

namespace Tarvex::Utility {

void DestroyHelper::Destroy() { world().Destroy(Target()); }

void DestroyHelper::DestroyDelayed(float delay) { world().Destroy(Target(), delay); }

Engine::GameObject& DestroyHelper::Target() {
    // Filled before the dereference below, which therefore has an object.
    if (!target) target = gameObject();
    return *target;
}

}  // namespace Tarvex::Utility
