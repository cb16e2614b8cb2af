#pragma once
// Procedural meshes, built in code. Sizes follow the usual editor primitives, centred on the
// origin unless said otherwise; every one has normals and texture coordinates.
//   Cube       1 x 1 x 1
//   Sphere     diameter 1
//   Cylinder   diameter 1, height 2 (y from -1 to 1), with caps
//   Capsule    diameter 1, height 2 (two half spheres joined by a cylinder)
//   Cone       base diameter 1 at y = -0.5, apex at y = 0.5, with a base cap
//   Torus      ring of radius `radius` around the y axis, tube of radius `tube`
//   Plane      10 x 10 in the x-z plane, facing +y, 10 x 10 cells
//   Quad       1 x 1 in the x-y plane, facing -z (towards a camera looking along +z)
// Building costs one allocation per channel; build once and share the mesh.
//
// Lods(name) gives the coarser stand-ins of a round primitive built with its defaults (Sphere,
// Cylinder, Capsule, Cone, Torus; none for the others): fewer segments around, each drawn while
// its silhouette is off the true circle by less than a pixel on a screen 1,280 pixels tall.
#include <string_view>
#include <vector>

#include "engine/render/Mesh.h"

namespace Engine {

class Primitives {
public:
    static Mesh Cube();
    static Mesh Sphere(int segments = 24, int rings = 16);
    static Mesh Cylinder(int segments = 24);
    static Mesh Capsule(int segments = 24, int rings = 16);
    static Mesh Cone(int segments = 24);
    static Mesh Torus(float radius = 0.4f, float tube = 0.1f, int segments = 32, int sides = 12);
    static Mesh Plane(int cells = 10);
    static Mesh Quad();

    static std::vector<MeshLod> Lods(std::string_view primitive);
};

}  // namespace Engine
