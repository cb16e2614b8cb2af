#pragma once
// Registers the physics components with the scene type registry: Rigidbody, BoxCollider,
// SphereCollider, CapsuleCollider and MeshCollider. Their enums (ForceMode,
// RigidbodyConstraints) are read by name through their EnumNames.
namespace Engine {

class TypeRegistry;

void RegisterPhysicsTypes(TypeRegistry& registry);

}  // namespace Engine
