#pragma once
// Registers the drawing half of the render module with the scene registry: the MeshRenderer,
// Camera and Light components. Meshes and materials are referenced by asset id; the meshes
// (Primitives, the track's extrusion) and materials are made in code and added to the world as
// assets before the scene loads.
namespace Engine {

class TypeRegistry;

void RegisterRenderTypes(TypeRegistry& registry);

}  // namespace Engine
