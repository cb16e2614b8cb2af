// What a camera's Sky and ContactShadows add to its draw list: the sky behind the opaque objects
// and the haze values its lit shaders read; a soft spot on the surface under each caster, found
// by a ray cast, fading as the caster rises.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/ContactShadows.h"
#include "engine/render/DrawList.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/render/Screen.h"
#include "engine/render/ShaderRegistry.h"
#include "engine/render/Sky.h"
#include "tests/support/TestWorld.h"

using namespace Engine;

// Builds a camera's draw list without drawing it and inspects the batches, vertices and view
// values in it. The fields are set up in the order they are declared: the world, the shader
// registry, the camera through MakeCamera, then the list, which works from the registry. Tests
// change the scene, call Build again on the same list and look batches up by their material's
// name, so nothing of one build may linger in the next. Tests of contact shadows add the Physics
// system themselves.
class SkyAndShadowsTest : public ::testing::Test {
protected:
    World world{TestSupport::QuietWorld()};
    ShaderRegistry& shaders = world.AddSystem<ShaderRegistry>();
    Camera& camera = MakeCamera();
    Mesh& cube = world.CreateAsset<Mesh>("cube", Primitives::Cube());
    DrawList list{shaders};

    // Runs while the fixture's fields are being set up, so it may use only the world and the
    // registry. The screen's 100 by 100 puts its corners at 0 and 100. The camera looks down 4
    // over a distance of 12, about 18 degrees.
    Camera& MakeCamera() {
        world.AddSystem<Screen>(100, 100);
        GameObject& object = world.CreateObject("camera");
        object.transform().SetPosition({0, 4, -8});
        object.transform().LookAt({0, 0, 4});
        return object.AddComponent<Camera>();
    }
    // Gives the first match, or null when there is none. The pointer leads into the list, so use
    // it before the next Build.
    const DrawBatch* BatchOf(std::string_view materialName) const {
        for (const DrawBatch& b : list.Batches())
            if (b.material->name == materialName) return &b;
        return nullptr;
    }
    // The shadow batch's vertices, four per spot.
    std::vector<DrawVertex> ShadowVertices() const {
        std::vector<DrawVertex> out;
        // No batch means no spots and an empty result. Following the indices gives six entries for
        // a spot's two triangles, with the corners on their shared edge appearing twice.
        if (const DrawBatch* b = BatchOf("Contact shadow"))
            for (uint32_t i = 0; i < b->indexCount; ++i)
                out.push_back(list.DynamicVertices()[list.DynamicIndices()[b->firstIndex + i]]);
        return out;
    }
};

TEST_F(SkyAndShadowsTest, ASkyDrawsAfterTheOpaqueObjectsBeforeTheTransparentOnesAndSetsTheHaze) {
    Material& solid = world.CreateAsset<Material>("solid", shaders.Find("Lit"));
    Material& glass = world.CreateAsset<Material>("glass", shaders.Find("Transparent"));
    // Made before the solid box yet expected last in the list: creation order does not decide.
    world.CreateObject("box").AddComponent<MeshRenderer>(&cube, &glass).transform().SetPosition({0, 0, 6});
    world.CreateObject("box").AddComponent<MeshRenderer>(&cube, &solid).transform().SetPosition({0, 0, 4});

    list.Build(world, camera);
    EXPECT_EQ(BatchOf("Sky"), nullptr) << "no Sky, no sky";
    EXPECT_EQ(list.View().fog.z, 0) << "and no haze";

    Sky& sky = camera.gameObject().AddComponent<Sky>();
    sky.horizonColor = {0.8f, 0.9f, 1, 1};
    sky.fogStart = 50;
    sky.fogEnd = 250;
    sky.fogAmount = 0.6f;
    list.Build(world, camera);
    ASSERT_EQ(list.Batches().size(), 3u);
    EXPECT_EQ(list.Batches()[0].material, &solid);
    EXPECT_EQ(list.Batches()[1].material->name, "Sky");
    EXPECT_EQ(list.Batches()[2].material, &glass);
    EXPECT_EQ(list.Batches()[1].material->GetColor("_HorizonColor"), sky.horizonColor);
    // Its quad covers the view: every corner of the screen is inside it, just inside the far plane.
    const DrawBatch& quad = list.Batches()[1];
    for (Vector2 corner : {Vector2(0, 0), Vector2(100, 0), Vector2(0, 100), Vector2(100, 100)}) {
        // The extremes start beyond any screen position, so the first vertex sets all four.
        float lowX = 1e9f, highX = -1e9f, lowY = 1e9f, highY = -1e9f;
        for (uint32_t i = 0; i < quad.indexCount; ++i) {
            Vector3 p =
                camera.WorldToScreenPoint(list.DynamicVertices()[list.DynamicIndices()[quad.firstIndex + i]].position);
            EXPECT_GT(p.z, camera.nearClipPlane);
            EXPECT_LT(p.z, camera.farClipPlane);
            lowX = std::min(lowX, p.x), highX = std::max(highX, p.x), lowY = std::min(lowY, p.y),
            highY = std::max(highY, p.y);
        }
        // The comparisons are strict: the quad has to reach past each corner, and one ending
        // exactly on the screen's edge would fail.
        EXPECT_TRUE(corner.x > lowX && corner.x < highX && corner.y > lowY && corner.y < highY);
    }
    EXPECT_EQ(list.View().fogColor, Vector3(0.8f, 0.9f, 1));
    EXPECT_FLOAT_EQ(list.View().fog.x, 50);
    // One over the length of the haze: 250 - 50 = 200.
    EXPECT_FLOAT_EQ(list.View().fog.y, 1 / 200.0f);
    EXPECT_FLOAT_EQ(list.View().fog.z, 0.6f);

    sky.SetEnabled(false);
    // The list still has the last build's haze, so Build must clear it and not just leave it
    // unset.
    list.Build(world, camera);
    EXPECT_EQ(BatchOf("Sky"), nullptr);
    EXPECT_EQ(list.View().fog.z, 0);
}

TEST_F(SkyAndShadowsTest, ACasterLaysASoftSpotOnTheSurfaceBelowItThatWidensAndFadesAsItRises) {
    world.AddSystem<Physics>();
    // A sloped floor: the spot must lie on it, not on a flat plane at the caster's feet.
    GameObject& floor = world.CreateObject("floor");
    floor.transform().SetPosition({0, -0.5f, 4});
    floor.transform().SetEulerAngles({0, 0, 10});
    floor.AddComponent<BoxCollider>().SetSize({40, 1, 40});
    ContactShadows& shadows = camera.gameObject().AddComponent<ContactShadows>();
    shadows.casters = {{"Ball", 0.5f, 0.5f}};
    shadows.strength = 0.5f;
    shadows.fadeHeight = 3;
    GameObject& ball = world.CreateObject("ball");
    ball.SetTag("Ball");
    world.CreateObject("stranger").transform().SetPosition({1, 0.5f, 4});  // untagged: casts nothing
    // The only tick of this test. The ball is moved later without another one, so Build has to
    // take its place from the transform.
    world.Tick();

    struct Case {
        float heightAboveFloor;  // of the ball's lowest point
        bool spot;
    };
    // The floor's top: through its centre plus half its height along its up, with that normal.
    Vector3 up = floor.transform().Up();
    Vector3 top = floor.transform().Position() + up * 0.5f;
    // Solves the floor's plane for y at x = 0; z drops out because the floor tilts about that
    // axis. With 10 degrees it gives -0.5 + 0.5 / cos(10) = 0.008.
    float surfaceY = top.y + top.x * up.x / up.y;  // above x = 0, z = 4
    // An alpha cannot exceed 1 and a spot has some width, so these starting values let the first
    // case pass both comparisons.
    float lastAlpha = 2, lastWidth = 0;
    // The heights rise, since each spot is compared with the one before. The last, 3.5, is above
    // the fadeHeight of 3 and must leave no spot.
    for (Case c : {Case{0, true}, Case{1, true}, Case{2, true}, Case{3.5f, false}}) {
        ball.transform().SetPosition({0, surfaceY + 0.5f + c.heightAboveFloor, 4});
        list.Build(world, camera);
        std::vector<DrawVertex> spot = ShadowVertices();
        if (!c.spot) {
            EXPECT_TRUE(spot.empty()) << c.heightAboveFloor;
            continue;
        }
        ASSERT_EQ(spot.size(), 6u) << c.heightAboveFloor;
        // The top byte of the packed colour is its alpha.
        float alpha = static_cast<float>(spot[0].color >> 24) / 255.0f;
        float width = 0;
        for (const DrawVertex& v : spot) {
            // On the slope, a hair above it, facing along its normal.
            EXPECT_NEAR(glm::dot(v.position - top, up), 0.02f, 1e-3f) << c.heightAboveFloor;
            EXPECT_NEAR(glm::dot(v.normal, up), 1, 1e-4f);
            width = std::max(width, glm::length(v.position - spot[0].position));
        }
        EXPECT_LT(alpha, lastAlpha) << "fainter as it rises";
        EXPECT_GT(width, lastWidth) << "and wider";
        // At the floor nothing has faded yet, so the alpha equals the strength.
        if (c.heightAboveFloor == 0) { EXPECT_NEAR(alpha, 0.5f, 0.01f); }
        lastAlpha = alpha;
        lastWidth = width;
    }

    shadows.SetEnabled(false);
    // Back near the floor, so the missing spot is due to the disabled component and not to the
    // height.
    ball.transform().SetPosition({0, 0.5f, 4});
    list.Build(world, camera);
    EXPECT_TRUE(ShadowVertices().empty());
}

TEST_F(SkyAndShadowsTest, OnlyTheNearestCastersInViewCastAndNoneWithoutPhysics) {
    ContactShadows& shadows = camera.gameObject().AddComponent<ContactShadows>();
    shadows.casters = {{"Ball", 0.3f, 0.3f}};
    auto ball = [&](Vector3 at) {
        GameObject& b = world.CreateObject("ball");
        b.SetTag("Ball");
        b.transform().SetPosition(at);
    };
    ball({0, 0.3f, 2});
    list.Build(world, camera);
    EXPECT_TRUE(ShadowVertices().empty()) << "no physics: no surface to lie on";

    world.AddSystem<Physics>();
    GameObject& floor = world.CreateObject("floor");
    floor.transform().SetPosition({0, -0.5f, 40});
    floor.AddComponent<BoxCollider>().SetSize({200, 1, 200});
    // Only 22 behind the camera, nearer than many of the balls in front, so distance alone would
    // not leave it out.
    ball({0, 0.3f, -30});  // behind the camera
    // Together with the ball at z = 2 these stand at z = 2, 4, 6 and so on, more than may cast.
    for (int i = 0; i < ContactShadows::kMaxCasters + 4; ++i) ball({0, 0.3f, 4.0f + 2 * i});
    world.Tick();
    list.Build(world, camera);
    std::vector<DrawVertex> spots = ShadowVertices();
    ASSERT_EQ(spots.size(), 6u * ContactShadows::kMaxCasters);
    float farthest = 0;
    for (const DrawVertex& v : spots) {
        EXPECT_GT(v.position.z, 0) << "the one behind the camera casts nothing";
        farthest = std::max(farthest, v.position.z);
    }
    // The nearest kMaxCasters balls end at z = 2 * kMaxCasters, which leaves 4 units for the last
    // spot's own width.
    EXPECT_LT(farthest, 4.0f + 2 * ContactShadows::kMaxCasters) << "the farthest four are left out";
}
