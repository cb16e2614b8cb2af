/*
 * Connects the utility component classes to the type registry, pairing each class with a string
 * equal to its unqualified name. The registry belongs to the caller and is only filled here; no
 * component is created by this code itself.
 */
#include "game/utility/RegisterUtilityTypes.h"

#include "engine/scene/TypeRegistry.h"
#include "game/utility/CollisionCallbacks.h"
#include "game/utility/DestroyHelper.h"
#include "game/utility/DestroyOnReleaseBuild.h"
#include "game/utility/FollowLastFramesPosition.h"
#include "game/utility/ForcePosition.h"
#include "game/utility/LifecycleCallbacks.h"
#include "game/utility/LockRotation.h"
#include "game/utility/LookAtCamera.h"
#include "game/utility/LookAtTargetObject.h"
#include "game/utility/ObjectListAdapter.h"
#include "game/utility/ParticleBurstEmitter.h"
#include "game/utility/ParticleSystemHelper.h"
#include "game/utility/ParticlesController.h"
#include "game/utility/SharedObjectSetter.h"
#include "game/utility/TimerHelper.h"
#include "game/utility/TransfomInspectorAdapter.h"
#include "game/utility/UIScreenFromWorldTarget.h"

// A further component needs both its header above and a line here. The using directive stays
// inside the body, so the short class names don't spread to the rest of the file.
void RegisterUtilityTypes(Engine::TypeRegistry& registry) {
    using namespace Tarvex::Utility;
    // Class and string are given separately and the compiler doesn't compare them, so a renamed
    // class keeps its old registered name until the string is changed too.
    registry.Component<TimerHelper>("TimerHelper");
    registry.Component<LookAtCamera>("LookAtCamera");
    registry.Component<LookAtTargetObject>("LookAtTargetObject");
    registry.Component<LockRotation>("LockRotation");
    registry.Component<FollowLastFramesPosition>("FollowLastFramesPosition");
    registry.Component<ForcePosition>("ForcePosition");
    registry.Component<UIScreenFromWorldTarget>("UIScreenFromWorldTarget");
    // Spelled exactly as the class is; correcting only the string would register it under a
    // different name.
    registry.Component<TransfomInspectorAdapter>("TransfomInspectorAdapter");
    registry.Component<CollisionCallbacks>("CollisionCallbacks");
    registry.Component<LifecycleCallbacks>("LifecycleCallbacks");
    registry.Component<ObjectListAdapter>("ObjectListAdapter");
    registry.Component<SharedObjectSetter>("SharedObjectSetter");
    registry.Component<DestroyHelper>("DestroyHelper");
    registry.Component<DestroyOnReleaseBuild>("DestroyOnReleaseBuild");
    registry.Component<ParticlesController>("ParticlesController");
    registry.Component<ParticleSystemHelper>("ParticleSystemHelper");
    registry.Component<ParticleBurstEmitter>("ParticleBurstEmitter");
}
