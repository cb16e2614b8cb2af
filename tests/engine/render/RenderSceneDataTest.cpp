// Scene data can place cameras, lights and mesh renderers, whose meshes and materials are
// assets made in code.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/render/RegisterRenderTypes.h"
#include "engine/render/ShaderRegistry.h"
#include "engine/scene/Problem.h"
#include "engine/scene/RegisterSceneTypes.h"
#include "engine/scene/SceneLoader.h"
#include "engine/scene/TypeRegistry.h"
#include "tests/support/TestWorld.h"

using namespace Engine;

class RenderSceneData : public ::testing::Test {
protected:
    // Runs after all the members below are initialised, so the world and the shader registry are
    // ready. The types and the named assets must be in place before a load, because the scene text
    // refers to them by name.
    RenderSceneData() {
        RegisterSceneTypes(registry);
        RegisterRenderTypes(registry);
        world.CreateAsset<Mesh>("cube", Primitives::Cube());
        world.CreateAsset<Material>("red", shaders.Find("Lit"));
        world.CreateAsset<Material>("glass", shaders.Find("Transparent"));
        std::filesystem::create_directories(folder);
    }
    // The stream is a temporary, closed and flushed at the end of its statement, so the loader
    // reads a complete file. Another call in the same test overwrites it.
    std::vector<GameObject*> Load(const std::string& text) {
        std::ofstream(folder / "scene.json", std::ios::binary) << text;
        return loader.LoadScene(folder / "scene.json");
    }

    TypeRegistry registry;
    // Declared above the shader system and the loader, which are both built from it.
    World world{TestSupport::QuietWorld()};
    ShaderRegistry& shaders = world.AddSystem<ShaderRegistry>();
    SceneLoader loader{world, registry};
    // Named after the running test, so tests run side by side in separate processes do not
    // overwrite each other's scene file.
    std::filesystem::path folder = std::filesystem::path(DD_BINARY_DIR) / "render-scene-data" /
                                   ::testing::UnitTest::GetInstance()->current_test_info()->name();
};

TEST_F(RenderSceneData, CameraLightAndMeshRendererReadTheirFields) {
    Load(R"({"objects": [
        {"name": "Main Camera", "tag": "MainCamera", "components": [
            {"type": "Camera", "fieldOfView": 45, "backgroundColor": "#336699", "clearFlags": "Depth", "depth": 2}]},
        {"name": "Sun", "components": [{"type": "Light", "intensity": 0.5, "ambientSky": [0.1, 0.2, 0.3]}]},
        {"name": "Box", "components": [{"type": "MeshRenderer", "mesh": "cube", "materials": ["red", "glass"]}]}]})");

    Camera* camera = Camera::Main(world);
    ASSERT_NE(camera, nullptr);
    EXPECT_FLOAT_EQ(camera->fieldOfView, 45);
    EXPECT_EQ(camera->clearFlags, CameraClearFlags::Depth);
    // The blue byte 0x99 is 153, and 153 / 255 = 0.6.
    EXPECT_NEAR(camera->backgroundColor.b, 0.6f, 0.01f);
    EXPECT_FLOAT_EQ(camera->depth, 2);
    Light* light = Light::Main(world);
    ASSERT_NE(light, nullptr);
    EXPECT_FLOAT_EQ(light->intensity, 0.5f);
    EXPECT_FLOAT_EQ(light->ambientSky.g, 0.2f);
    MeshRenderer* box = world.Find("Box")->GetComponent<MeshRenderer>();
    // Compares addresses: the renderer must refer to the world's own asset, not to a copy of it.
    EXPECT_EQ(box->mesh.Get(), world.FindAsset("cube"));
    ASSERT_EQ(box->MaterialCount(), 2);
    // Index 1 is the second name in the list, so the order of the materials is kept.
    EXPECT_EQ(box->GetSharedMaterial(1), world.FindAsset("glass"));
}

// Puts two mistakes in one file and expects both in the message, so the loader has to go on
// collecting after the first.
TEST_F(RenderSceneData, AnUnknownMaterialOrClearFlagFailsTheLoad) {
    try {
        Load(R"({"objects": [{"name": "Box", "components": [
            {"type": "MeshRenderer", "mesh": "cube", "materials": ["blue"]},
            {"type": "Camera", "clearFlags": "Skybox"}]}]})");
        FAIL() << "expected a load error";
    } catch (const SceneLoadError& error) {
        std::string what = error.what();
        EXPECT_NE(what.find("blue"), std::string::npos) << what;
        EXPECT_NE(what.find("Skybox"), std::string::npos) << what;
    }
    // A failed load leaves no half-built objects behind.
    EXPECT_EQ(world.ObjectCount(), 0u);
}
