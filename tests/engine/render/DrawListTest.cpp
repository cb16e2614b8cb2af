// The CPU side of drawing a view, with no GL: what is drawn, in which order, and how draws
// with the same material and mesh merge into one instanced batch.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/World.h"
#include "engine/render/AnimationSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawList.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Primitives.h"
#include "engine/render/Screen.h"
#include "engine/render/ShaderRegistry.h"
#include "tests/support/TestWorld.h"

using namespace Engine;

// Fixture whose members build the scene in declaration order: the world first, then the systems,
// camera, meshes and materials made through it, and last the list, which takes the shader
// registry. Moving a member above one it uses would read a reference that is not yet bound. Each
// test gets a fresh fixture, so shapes added in one test do not show up in the next.
class DrawListTest : public ::testing::Test {
protected:
    World world{TestSupport::QuietWorld()};
    ShaderRegistry& shaders = world.AddSystem<ShaderRegistry>();
    Camera& camera = MakeCamera();
    Mesh& cube = world.CreateAsset<Mesh>("cube", Primitives::Cube());
    Mesh& sphere = world.CreateAsset<Mesh>("sphere", Primitives::Sphere());
    Material& red = world.CreateAsset<Material>("red", shaders.Find("Lit"));
    Material& blue = world.CreateAsset<Material>("blue", shaders.Find("Lit"));
    Material& glass = world.CreateAsset<Material>("glass", shaders.Find("Transparent"));
    DrawList list{shaders};

    // Runs as the initializer of the camera member, so it may touch only members declared above
    // that one. The camera stays at its default pose, and the tests place what it should see at
    // positive z.
    Camera& MakeCamera() {
        world.AddSystem<Screen>(100, 100);
        GameObject& object = world.CreateObject("camera");
        object.SetTag("MainCamera");
        return object.AddComponent<Camera>();
    }
    MeshRenderer& Add(Mesh& mesh, Material& material, Vector3 position) {
        GameObject& object = world.CreateObject("shape");
        object.transform().SetPosition(position);
        return object.AddComponent<MeshRenderer>(&mesh, &material);
    }
    // One entry per batch, in the order of Batches(), so a test can compare both the merging and
    // the drawing order in a single expectation.
    std::vector<uint32_t> InstanceCounts() const {
        std::vector<uint32_t> counts;
        for (const DrawBatch& b : list.Batches()) counts.push_back(b.instanceCount);
        return counts;
    }
};

TEST_F(DrawListTest, SharedMaterialsAndMeshesMergeIntoOneInstancedBatchEach) {
    for (int i = 0; i < 10; ++i) {  // interleaved on purpose
        // The x values run from -2 to 2 and the depths from 10 to 19, for example i = 7 gives x =
        // 0 and z = 17, which keeps all thirty shapes in view. The y value marks the group: 0 for
        // red cubes, 1 for blue cubes, -1 for red spheres.
        Add(cube, red, {float(i % 5) - 2, 0, 10 + float(i)});
        Add(cube, blue, {float(i % 5) - 2, 1, 10 + float(i)});
        Add(sphere, red, {float(i % 5) - 2, -1, 10 + float(i)});
    }
    list.Build(world, camera);
    EXPECT_EQ(list.Stats().renderers, 30);
    EXPECT_EQ(InstanceCounts(), (std::vector<uint32_t>{10, 10, 10}));
    EXPECT_EQ(list.Instances().size(), 30u);
    for (const DrawBatch& b : list.Batches())
        for (uint32_t i = b.firstInstance; i < b.firstInstance + b.instanceCount; ++i) {
            // Column 3 of the instance matrix is its translation, so y tells which group the
            // instance came from. A range that overlapped another batch would show up here even if
            // the counts above were right.
            float y = list.Instances()[i][3].y;  // each batch holds only its own objects
            EXPECT_EQ(y, b.material == &blue ? 1.0f : (b.mesh == &sphere ? -1.0f : 0.0f));
        }
}

TEST_F(DrawListTest, AnObjectWithItsOwnMaterialDrawsApart) {
    for (int i = 0; i < 4; ++i) Add(cube, red, {0, 0, 10 + float(i)});
    // GetMaterial() gives this renderer a material of its own, so the new colour must leave the
    // shared red untouched. If it changed red itself, all five cubes would still share one
    // material and merge into a single batch.
    Add(cube, red, {0, 0, 20}).GetMaterial().SetMainColor({1, 1, 0, 1});
    list.Build(world, camera);
    std::vector<uint32_t> counts = InstanceCounts();
    // Sorted because the order of the two opaque batches is not what this test is about.
    std::sort(counts.begin(), counts.end());
    EXPECT_EQ(counts, (std::vector<uint32_t>{1, 4}));
}

TEST_F(DrawListTest, TransparentObjectsFollowTheOpaqueOnesFarthestFirst) {
    Add(sphere, glass, {0, 0, 5});
    Add(sphere, glass, {0, 0, 15});
    Add(cube, red, {0, 0, 30});
    Add(sphere, glass, {0, 0, 10});
    Add(cube, glass, {0, 0, 12});
    list.Build(world, camera);
    // Guards the index and the subspan(1) below, which need at least the opaque batch and one
    // more.
    ASSERT_GE(list.Batches().size(), 2u);
    EXPECT_FALSE(list.Batches()[0].transparent);
    std::vector<float> depths;  // in drawing order, across batches
    for (const DrawBatch& b : list.Batches().subspan(1)) {
        EXPECT_TRUE(b.transparent);
        for (uint32_t i = b.firstInstance; i < b.firstInstance + b.instanceCount; ++i)
            depths.push_back(list.Instances()[i][3].z);
    }
    EXPECT_EQ(depths, (std::vector<float>{15, 12, 10, 5}));
    // In order: the red cube, the sphere at 15, the cube at 12, then the spheres at 10 and 5
    // together. The sphere at 15 uses the same mesh and material as those two but cannot join
    // them, since the cube at 12 must be drawn in between.
    EXPECT_EQ(InstanceCounts(), (std::vector<uint32_t>{1, 1, 1, 2})) << "only neighbours in depth order merge";
}

TEST_F(DrawListTest, WhatTheCameraCannotSeeOrMayNotDrawIsLeftOut) {
    Add(cube, red, {0, 0, 10});
    Add(cube, red, {0, 0, -10});   // behind
    Add(cube, red, {100, 0, 10});  // far to the right
    Add(cube, red, {0, 0, 2000});  // beyond the far plane
    Add(cube, red, {0, 0, 12}).SetEnabled(false);
    Add(cube, red, {0, 0, 14}).gameObject().SetActive(false);
    Add(cube, red, {0, 0, 16}).SetSharedMaterial(nullptr);
    Add(cube, red, {0, 0, 0.2f});  // straddles the near plane: kept
    list.Build(world, camera);
    // Eight shapes are added, and the disabled and the inactive one are not counted, which leaves
    // 6. Three of those fall outside the view. The one without a material is neither culled nor
    // drawn, so 6 - 3 - 1 = 2 instances remain.
    EXPECT_EQ(list.Stats().renderers, 6);
    EXPECT_EQ(list.Stats().culled, 3);
    EXPECT_EQ(list.Instances().size(), 2u);
}

TEST_F(DrawListTest, LinesAndParticlesBecomeStripsAndQuadsFacingTheCamera) {
    world.AddSystem<AnimationSystem>();
    auto& line = world.CreateObject("line").AddComponent<LineRenderer>();
    std::vector<Vector3> points{{-2, 0, 10}, {0, 0, 10}, {2, 0, 10}};
    line.SetPositions(points);
    line.startWidth = line.endWidth = 0.5f;

    GameObject& emitter = world.CreateObject("sparks");
    emitter.transform().SetPosition({0, 2, 10});
    auto& particles = emitter.AddComponent<ParticleSystem>();
    particles.shape = ParticleShape::Point;
    particles.rateOverTime = 0;
    // With no speed and a point shape the particles stay at the emitter, so the corner positions
    // checked below depend only on the quad size.
    particles.startSpeed = {0, 0};
    particles.startSize = {1, 1};
    particles.bursts = {{0, 4}};
    // The burst fires during a frame, so without this Tick the system would hold no particles for
    // Build to turn into quads.
    world.Tick();
    ASSERT_EQ(particles.ParticleCount(), 4);

    list.Build(world, camera);
    ASSERT_EQ(list.Batches().size(), 2u);
    // The line has two vertices for each of its 3 points, and each of the 4 particles has four
    // corners: 6 + 16 = 22. For the indices, 2 line segments and 4 quads take two triangles each:
    // 12 + 24 = 36.
    EXPECT_EQ(list.DynamicVertices().size(), 3u * 2 + 4u * 4);
    EXPECT_EQ(list.DynamicIndices().size(), 2u * 6 + 4u * 6);
    for (const DrawBatch& b : list.Batches()) {
        // Geometry built for the frame has no mesh asset; a null mesh is how a batch shows that it
        // draws from the dynamic buffers.
        EXPECT_EQ(b.mesh, nullptr);
        EXPECT_TRUE(b.material == &list.LineMaterial() || b.material == &list.ParticleMaterial());
    }
    const auto& v = list.DynamicVertices();
    // The loop bounds rely on the line's six vertices coming first in the shared buffer, with the
    // particle corners from index 6 on.
    for (int i = 0; i < 6; ++i) {  // the line: half its width above and below, at its own depth
        EXPECT_NEAR(std::abs(v[i].position.y), 0.25f, 1e-4f);
        EXPECT_NEAR(v[i].position.z, 10.0f, 1e-4f);
    }
    for (size_t i = 6; i < v.size(); ++i) {  // the particle quads: 1 wide, flat towards the camera
        EXPECT_NEAR(std::abs(v[i].position.x), 0.5f, 1e-4f);
        EXPECT_NEAR(v[i].position.z, 10.0f, 1e-4f);
    }
}

TEST_F(DrawListTest, ParticleSystemsNextToEachOtherInDepthDrawAsOneUnlessSomethingLiesBetween) {
    world.AddSystem<AnimationSystem>();
    // Places a system of two motionless particles at depth z, so that every corner of its quads
    // can be recognised by its z value.
    auto burst = [&](float z) -> ParticleSystem& {
        GameObject& emitter = world.CreateObject("sparks");
        emitter.transform().SetPosition({0, 0, z});
        auto& particles = emitter.AddComponent<ParticleSystem>();
        particles.shape = ParticleShape::Point;
        particles.rateOverTime = 0;
        particles.startSpeed = {0, 0};
        particles.bursts = {{0, 2}};
        return particles;
    };
    burst(30);
    burst(20);
    world.Tick();

    list.Build(world, camera);
    ASSERT_EQ(list.Batches().size(), 1u);
    const DrawBatch& both = list.Batches()[0];
    // Two systems of two particles at six indices per quad make 24, all in one draw.
    EXPECT_EQ(both.indexCount, 2u * 2 * 6);
    // The merged range draws the far system's quads first, then the near one's.
    const auto& indices = list.DynamicIndices();
    const auto& vertices = list.DynamicVertices();
    ASSERT_EQ(indices.size(), both.firstIndex + both.indexCount);
    // Going through the index buffer checks the order in which the quads are drawn, not just the
    // order in which their vertices are stored.
    EXPECT_NEAR(vertices[indices[both.firstIndex]].position.z, 30, 1e-3f);
    EXPECT_NEAR(vertices[indices[both.firstIndex + both.indexCount - 1]].position.z, 20, 1e-3f);

    Add(sphere, glass, {0, 0, 25});  // between them: drawn between them, so three draws
    // No Tick since the first Build, so the particles are the same and only the glass sphere is
    // new.
    list.Build(world, camera);
    ASSERT_EQ(list.Batches().size(), 3u);
    EXPECT_EQ(list.Batches()[0].mesh, nullptr);
    EXPECT_EQ(list.Batches()[1].mesh, &sphere);
    EXPECT_EQ(list.Batches()[2].mesh, nullptr);
    // Splitting the draw must not lose or repeat quads: the two parts still add up to 24 indices.
    EXPECT_EQ(list.Batches()[0].indexCount + list.Batches()[2].indexCount, 2u * 2 * 6);
    EXPECT_NEAR(vertices[indices[list.Batches()[2].firstIndex]].position.z, 20, 1e-3f);
}

TEST_F(DrawListTest, ARoundPrimitiveFarAwayDrawsWithACoarserStandInOfTheSameMaterial) {
    Mesh& ball = world.CreateAsset<Mesh>("ball");
    // The round shape is requested by name, and BuildPrimitive() then makes the full mesh together
    // with its three coarser levels.
    ball.primitive = "Sphere";
    ball.BuildPrimitive();
    ASSERT_EQ(ball.Lods().size(), 3u);
    struct Case {
        float distance;
        const Mesh* expected;
    };
    const Case cases[] = {
        {2, &ball}, {15, ball.Lods()[0].mesh.get()}, {30, ball.Lods()[1].mesh.get()}, {100, ball.Lods()[2].mesh.get()}};
    // Each case has the scene to itself. The renderer is destroyed and a frame run before the next
    // one, since a leftover ball at another distance could add a second batch and fail the size
    // check.
    for (const Case& c : cases) {
        MeshRenderer& renderer = Add(ball, red, {0, 0, c.distance});
        list.Build(world, camera);
        ASSERT_EQ(list.Batches().size(), 1u) << c.distance;
        EXPECT_EQ(list.Batches()[0].mesh, c.expected) << c.distance;
        EXPECT_EQ(list.Batches()[0].material, &red);
        world.Destroy(renderer.gameObject());
        world.Tick();
    }
    // Each stand-in has fewer triangles than the one before, and the same single sub-mesh.
    size_t previous = ball.IndexCount();
    for (const MeshLod& lod : ball.Lods()) {
        EXPECT_LT(lod.mesh->IndexCount(), previous);
        EXPECT_EQ(lod.mesh->SubMeshCount(), 1);
        previous = lod.mesh->IndexCount();
    }
}
