// Templates: loaded dormant, instantiated as live copies whose references point inside the copy
// and whose assets are shared; scenes wake up in the shape their file gives.
#include <gtest/gtest.h>

#include "engine/data/List.h"
#include "tests/engine/scene/ContentFixture.h"

namespace SceneTest {
namespace {

// Each test starts with these files in the content folder and the assets already loaded. The list
// asset and the Spawner both refer to the ball template, each by a path relative to its own file:
// "levels/ball.json" from the root, "ball.json" from inside levels/.
class TemplateTest : public ContentFixture {
protected:
    void SetUp() override {
        Write("assets.json", R"({"assets": [{"id": "score", "type": "SharedInt"},
                                            {"id": "spawned", "type": "ObjectList", "items": [{"template": "levels/ball.json"}]}]})");
        Write("levels/ball.json",
              R"({"root": {"name": "Ball", "components": [{"type": "Probe", "target": "Ball", "label": "ball"}]}})");
        Write("levels/level.json", R"({"root": {"name": "Level", "transform": {"position": [0, 0, 5]},
            "components": [{"type": "Probe", "target": "Level", "other": "Level/Goal/Board", "peer": "@goal",
                            "score": "score", "count": 1,
                            "onPoke": [{"target": "@goal#Probe", "handler": "TakeObject", "argument": "Level/Goal/Board"}]}],
            "children": [
                {"name": "Goal", "id": "goal", "components": [{"type": "Probe", "target": "Level", "count": 42}],
                 "children": [{"name": "Board"}]},
                {"name": "Spawner", "components": [{"type": "Probe", "target": {"template": "ball.json"}}]}]}})");
        // Runs after the writes because reading the list asset needs levels/ball.json to exist.
        // The level itself is left for the test to load, and its "score" reference relies on these
        // assets.
        loader.LoadAssets(folder / "assets.json");
    }
};

TEST_F(TemplateTest, InstantiateGivesTheLoadedShapeWithReferencesRemappedAndAssetsShared) {
    Engine::GameObject& level = loader.LoadTemplate(folder / "levels/level.json");
    // The detour through ".." spells the same file differently, so the lookup has to go by the
    // resolved path and not by the text it was given.
    EXPECT_EQ(&loader.LoadTemplate(folder / "levels/../levels/level.json"), &level) << "one template per file";
    EXPECT_EQ(world.ObjectCount(), 0u) << "templates are dormant";

    Engine::GameObject& copy = world.Instantiate(level);
    Probe& root = *copy.GetComponent<Probe>();
    Engine::GameObject& goal = copy.transform().Find("Goal")->gameObject();
    Engine::GameObject& board = copy.transform().Find("Goal/Board")->gameObject();
    EXPECT_EQ(copy.transform().LocalPosition(), Engine::Vector3(0, 0, 5));
    // The checks compare addresses, so a reference still pointing at the template's own Board
    // would fail even though both objects have the same name.
    EXPECT_EQ(root.other.Get(), &board);
    // "@goal" finds the object by its id, and because the field holds a Probe, the reference ends
    // at the component on that object.
    EXPECT_EQ(root.peer.Get(), goal.GetComponent<Probe>());
    EXPECT_EQ(root.target.Get(), &copy);
    EXPECT_EQ(root.score.Get(), world.FindAsset("score")) << "assets are shared, not copied";

    // A template reference stays the one template, in every copy and in the asset that lists it.
    Engine::GameObject* ball = world.FindAsset<Engine::ObjectList>("spawned")->Get(0).Get();
    ASSERT_TRUE(ball && ball->IsTemplate());
    EXPECT_EQ(copy.transform().Find("Spawner")->gameObject().GetComponent<Probe>()->target.Get(), ball);
    EXPECT_EQ(&loader.LoadTemplate(folder / "levels/ball.json"), ball);

    // The call's target and its object argument are remapped too.
    root.onPoke.Invoke();
    EXPECT_EQ(goal.GetComponent<Probe>()->calls, std::vector<std::string>{"TakeObject(Board)"});
    // The template's Goal also carries a Probe, and its empty record shows that the call went to
    // the copy alone.
    EXPECT_TRUE(level.transform().Find("Goal")->gameObject().GetComponent<Probe>()->calls.empty());
}

TEST_F(TemplateTest, SceneObjectsWakeWithEveryFieldAndCrossReferenceInPlace) {
    // The counter is static and keeps counting across tests, so it must go back to 0 for the
    // absolute orders checked below to hold.
    Probe::awakeCounter = 0;
    std::vector<Engine::GameObject*> roots = loader.LoadScene(Write("scenes/scene.json", R"({"objects": [
        {"name": "First", "components": [{"type": "Probe", "target": "First", "peer": "Second#Probe"}]},
        {"name": "Second", "components": [{"type": "Probe", "target": "First", "count": 42}],
         "children": [{"name": "Off", "active": false, "components": [{"type": "Probe", "target": "Second/Off"}]}]}]})"));
    ASSERT_EQ(roots.size(), 2u);
    Probe& first = *roots[0]->GetComponent<Probe>();
    Probe& second = *roots[1]->GetComponent<Probe>();
    Probe& off = *roots[1]->transform().GetChild(0).gameObject().GetComponent<Probe>();
    EXPECT_EQ(first.peer.Get(), &second) << "a reference across roots points at the live object";
    EXPECT_EQ(second.target.Get(), roots[0]);
    // First wakes before Second, yet its reference to Second was already set by then. Waking each
    // object as soon as it was read would break this.
    EXPECT_TRUE(first.sawPeerAtAwake) << "every field is read before the first Awake";
    EXPECT_EQ(first.awakeOrder, 0);
    EXPECT_EQ(second.awakeOrder, 1);
    EXPECT_EQ(off.awakeOrder, -1) << "an inactive object is not awoken";
    // Awake has run during loading, but Start waits for the first Tick.
    EXPECT_FALSE(first.started);
    world.Tick();
    EXPECT_TRUE(first.started && second.started);
    // The three are First, Second and the inactive Off, which counts although it never woke.
    EXPECT_EQ(world.ObjectCount(), 3u);
    world.Tick();
    EXPECT_EQ(world.ObjectCount(), 3u) << "the staging copy is gone, the scene stays";
}

}  // namespace
}  // namespace SceneTest
