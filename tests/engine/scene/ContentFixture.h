#pragma once
// A scratch content folder per test, a world and a loader with every test type registered.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/World.h"
#include "engine/scene/RegisterSceneTypes.h"
#include "engine/scene/SceneLoader.h"
#include "engine/scene/TypeRegistry.h"
#include "tests/engine/scene/ProbeTypes.h"
#include "tests/support/TestWorld.h"

namespace SceneTest {

class ContentFixture : public ::testing::Test, protected TestSupport::TestWorld {
protected:
    ContentFixture() {
        Engine::RegisterSceneTypes(registry);
        RegisterProbeTypes(registry);
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "." + info->name();
        for (char& c : name)
            if (c == '/') c = '_';
        folder = std::filesystem::path(DD_BINARY_DIR) / "scene-test-content" / name;
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
    }

    // Writes `text` to `relative` under the scratch folder and returns its path.
    std::filesystem::path Write(const std::string& relative, const std::string& text) {
        std::filesystem::path file = folder / relative;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << text;
        return file;
    }

    // A small content folder of placeholder files in the shape of the game's.
    static std::filesystem::path SourceContent() {
        return std::filesystem::path(DD_SOURCE_DIR) / "tests/engine/scene/content";
    }

    Engine::TypeRegistry registry;
    Engine::SceneLoader loader{world, registry};
    std::filesystem::path folder;
};

}  // namespace SceneTest
