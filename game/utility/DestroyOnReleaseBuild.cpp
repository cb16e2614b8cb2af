/*
 * Looks for the world's development marker once, in Awake, and destroys the object when it is
 * absent.
 */
#include "game/utility/DestroyOnReleaseBuild.h"

#include "game/utility/DevelopmentBuild.h"

namespace Tarvex::Utility {

void DestroyOnReleaseBuild::Awake() {
    if (!DevelopmentBuild::In(world())) world().Destroy(gameObject());
}

}  // namespace Tarvex::Utility
