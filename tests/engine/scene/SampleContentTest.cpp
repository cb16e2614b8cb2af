// The sample content under content/ loads, instantiates and wires as its files say.
#include <gtest/gtest.h>

#include "engine/data/List.h"
#include "tests/engine/scene/ContentFixture.h"

namespace SceneTest {
namespace {

class SampleContentTest : public ContentFixture {
protected:
    void SetUp() override { loader.LoadAssets(SourceContent() / "assets"); }
    template <class T>
    T& Asset(const char* id) {
        T* asset = world.FindAsset<T>(id);
        if (!asset) throw std::runtime_error(std::string("no asset ") + id);
        return *asset;
    }
};

TEST_F(SampleContentTest, SceneLoadsLiveAndItsWiringAnswersSignalsAndChanges) {
    std::vector<Engine::GameObject*> roots = loader.LoadScene(SourceContent() / "scenes" / "sample.json");
    ASSERT_EQ(roots.size(), 2u);
    Engine::GameObject& hud = *roots[1];
    Engine::GameObject& pausePanel = hud.transform().GetChild(0).gameObject();
    EXPECT_FALSE(roots[0]->IsTemplate());
    EXPECT_FALSE(hud.ActiveSelf());
    EXPECT_EQ(world.ObjectCount(), 3u);

    // Director: the start signal raises a level request with a fixed argument and shows the hud;
    // the request's payload is written into the level variable.
    Asset<Engine::Signal>("sample.onStart").Raise();
    EXPECT_TRUE(hud.ActiveSelf());
    EXPECT_EQ(Asset<Engine::SharedInt>("sample.level").Value(), 1);

    // Hud (active now, so its listener subscribed): the pause flag's new value drives the panel.
    Asset<Engine::SharedBool>("sample.paused").SetValue(true);
    EXPECT_TRUE(pausePanel.ActiveSelf());
    Asset<Engine::SharedBool>("sample.paused").SetValue(false);
    EXPECT_FALSE(pausePanel.ActiveSelf());
}

TEST_F(SampleContentTest, LevelTemplateFromTheListInstantiatesWithItsOwnWiringPerCopy) {
    auto& levels = Asset<Engine::ObjectList>("sample.levelSet");
    ASSERT_EQ(levels.Count(), 1);
    Engine::GameObject* level = levels[0].Get();
    ASSERT_TRUE(level && level->IsTemplate());
    EXPECT_EQ(&loader.LoadTemplate(SourceContent() / "levels" / "sample_level.json"), level)
        << "a template referenced by an asset and loaded by name is the same template";

    Engine::GameObject& first = world.Instantiate(*level);
    Engine::GameObject& second = world.Instantiate(*level);
    auto goalOf = [](Engine::GameObject& root) -> Engine::GameObject& {
        return root.transform().Find("Goal")->gameObject();
    };
    EXPECT_FALSE(goalOf(first).ActiveSelf());

    Asset<Engine::Signal>("sample.onStart").Raise();
    EXPECT_TRUE(goalOf(first).ActiveSelf()) << "each copy's call reaches its own Goal";
    EXPECT_TRUE(goalOf(second).ActiveSelf());
    EXPECT_FALSE(goalOf(*level).ActiveSelf()) << "the dormant template neither listens nor changes";

    // Each Goal listens to the level variable now that it is active, and hides itself.
    Asset<Engine::SharedInt>("sample.level").SetValue(4);
    EXPECT_FALSE(goalOf(first).ActiveSelf());
    EXPECT_FALSE(goalOf(second).ActiveSelf());
    EXPECT_EQ(world.log().Count(Engine::LogLevel::Error), 0u);
}

}  // namespace
}  // namespace SceneTest
