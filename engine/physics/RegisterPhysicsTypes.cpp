/*
 * Binds the physics component classes to their string names in whichever registry the caller
 * passes; a further component type needs its own line here before this function makes it known.
 */
#include "engine/physics/RegisterPhysicsTypes.h"

#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/TypeRegistry.h"

namespace Engine {

void RegisterPhysicsTypes(TypeRegistry& registry) {
    registry.Component<Rigidbody>("Rigidbody");
    registry.Component<BoxCollider>("BoxCollider");
    registry.Component<SphereCollider>("SphereCollider");
    registry.Component<CapsuleCollider>("CapsuleCollider");
    registry.Component<MeshCollider>("MeshCollider");
}

}  // namespace Engine
