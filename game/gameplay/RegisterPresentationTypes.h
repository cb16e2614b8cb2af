#pragma once
// Registers the camera and character presentation components for scene data, under their class
// names: CameraAnimations, AnimationController, CameraAutoFOV and CameraShake.
namespace Engine {
class TypeRegistry;
}

void RegisterPresentationTypes(Engine::TypeRegistry& registry);
