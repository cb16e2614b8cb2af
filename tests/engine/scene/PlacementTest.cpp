// Templates placed inside other files: each placement is a copy with its own wiring, the placing
// file's "set" writes over the copy with the placing file's references, required fields a template
// leaves open are answered where it is placed, and a failed load keeps nothing it read.
#include <gtest/gtest.h>

#include "engine/data/List.h"
#include "engine/scene/ContentCheck.h"
#include "tests/engine/scene/ContentFixture.h"

namespace SceneTest {
namespace {

// A part with a wired root and a child; its root's Probe leaves the required "target" open.
constexpr const char* kPart = R"({"root": {"name": "Part", "components": [
    {"type": "Probe", "count": 3, "label": "part", "onPoke": [{"target": "Part/Inner#Probe", "handler": "Poke"}]}],
  "children": [{"name": "Inner", "components": [{"type": "Probe", "target": "Part/Inner"}]}]}})";

// Adds a lookup helper to the fixture. The tests write content files with Write, load them through
// the shared loader, and compare handles by address, which tells a copy's own object apart from
// the template's.
class PlacementTest : public ContentFixture {
protected:
    // The path is relative to root and leaves out root's own name, so "Inner" finds the child of a
    // placement whatever that placement was renamed to. It must lead to an object that carries a
    // Probe, because the result is dereferenced.
    Probe& ProbeAt(Engine::GameObject& root, const char* path) {
        Engine::Transform* found = root.transform().Find(path);
        EXPECT_TRUE(found) << path;
        return *found->gameObject().GetComponent<Probe>();
    }
};

// One part is placed twice with different sets, so that a value leaking from one copy to the
// other, or back into the template, shows up as a wrong count, target or call.
TEST_F(PlacementTest, EachPlacementIsACopyWiredInsideItselfAndSetByThePlacingFile) {
    Write("parts/part.json", kPart);
    // A reference is an object path with an optional "#Type" that picks a component. A "set" key
    // of "#Probe" has no path before the hash and addresses the root of the placement. Paths
    // inside "set" start at "Level", the root of the placing file, not at "Part".
    Engine::GameObject& level = loader.LoadTemplate(Write("level.json", R"({"root": {"name": "Level",
        "components": [{"type": "Probe", "target": "Level", "peer": "Level/Left/Inner#Probe"}],
        "children": [
          {"template": "parts/part.json", "name": "Left", "transform": {"position": [-1, 0, 0]},
           "set": {"#Probe": {"target": "Level/Left", "count": 5, "other": "Level/Goal"}}},
          {"template": "parts/part.json", "name": "Right", "set": {"#Probe": {"target": "Level"}}},
          {"name": "Goal"}]}})"));
    // The streamed message is evaluated only when the expectation fails, so element 0 is read only
    // if the list has one.
    EXPECT_TRUE(loader.Unassigned().empty()) << loader.Unassigned()[0].ToString();

    // The checks run on an instance of the level, so the expected addresses are objects of this
    // copy and not those of the loaded template.
    Engine::GameObject& copy = world.Instantiate(level);
    ASSERT_EQ(copy.transform().ChildCount(), 3);
    Engine::GameObject& left = copy.transform().GetChild(0).gameObject();
    Engine::GameObject& right = copy.transform().GetChild(1).gameObject();
    Engine::GameObject& goal = copy.transform().GetChild(2).gameObject();
    EXPECT_EQ(left.Name(), "Left");
    EXPECT_EQ(right.Name(), "Right");
    EXPECT_EQ(left.transform().LocalPosition(), Engine::Vector3(-1, 0, 0));

    Probe& leftProbe = *left.GetComponent<Probe>();
    Probe& rightProbe = *right.GetComponent<Probe>();
    EXPECT_EQ(leftProbe.count, 5) << "set writes over the template's value";
    EXPECT_EQ(rightProbe.count, 3);
    EXPECT_EQ(leftProbe.label, "part") << "what set leaves out stays the template's";
    // The file wrote "Level/Left" and "Level"; in the instance these must have become the copy's
    // own child and the copy's own root.
    EXPECT_EQ(leftProbe.target.Get(), &left);
    EXPECT_EQ(rightProbe.target.Get(), &copy);
    EXPECT_EQ(leftProbe.other.Get(), &goal) << "set resolves the placing file's paths";
    EXPECT_EQ(rightProbe.other.Get(), nullptr);
    // The part wrote this as "Part/Inner". It still resolves although the placement is called
    // Left, so the part's paths follow its own root and not the new name.
    EXPECT_EQ(ProbeAt(left, "Inner").target.Get(), &left.transform().Find("Inner")->gameObject());
    EXPECT_EQ(copy.GetComponent<Probe>()->peer.Get(), &ProbeAt(left, "Inner")) << "paths reach inside a placement";

    // The wiring written once in the part reaches each copy's own child.
    leftProbe.onPoke.Invoke();
    EXPECT_EQ(ProbeAt(left, "Inner").calls, std::vector<std::string>{"Poke()"});
    EXPECT_TRUE(ProbeAt(right, "Inner").calls.empty());

    // Loading the part by itself must still give count 3, although Left was set to 5.
    Engine::GameObject& part = loader.LoadTemplate(folder / "parts/part.json");
    EXPECT_EQ(part.GetComponent<Probe>()->count, 3) << "placements never write into the template";
    // The Invoke above ran on the instance's wiring, so the template's Probe must have recorded
    // nothing.
    EXPECT_TRUE(part.GetComponent<Probe>()->calls.empty());
}

// Here the placement is itself the root, once as a live scene object and once as a template of its
// own. In both cases "name" replaces "Part", and the paths in "set" begin with that new name.
TEST_F(PlacementTest, ASceneObjectOrATemplateRootMayBeAPlacement) {
    Write("parts/part.json", kPart);
    std::vector<Engine::GameObject*> roots = loader.LoadScene(Write("scene.json", R"({"objects": [
        {"template": "parts/part.json", "name": "Live", "set": {"#Probe": {"target": "Live"}}}]})"));
    ASSERT_EQ(roots.size(), 1u);
    // The same part gives a live object when a scene places it, while the variant below, loaded
    // with LoadTemplate, stays a template.
    EXPECT_FALSE(roots[0]->IsTemplate());
    EXPECT_EQ(roots[0]->GetComponent<Probe>()->target.Get(), roots[0]);
    roots[0]->GetComponent<Probe>()->onPoke.Invoke();
    EXPECT_EQ(ProbeAt(*roots[0], "Inner").calls, std::vector<std::string>{"Poke()"});

    Engine::GameObject& variant = loader.LoadTemplate(Write("variant.json", R"({"root":
        {"template": "parts/part.json", "name": "Variant", "set": {"#Probe": {"target": "Variant", "count": 9}}}})"));
    EXPECT_TRUE(variant.IsTemplate());
    EXPECT_EQ(variant.Name(), "Variant");
    EXPECT_EQ(variant.GetComponent<Probe>()->count, 9);
    EXPECT_EQ(variant.GetComponent<Probe>()->target.Get(), &variant);
}

TEST_F(PlacementTest, ARequiredFieldTheTemplateLeavesOpenIsReportedWhereAPlacementLeavesItOpen) {
    Write("parts/part.json", kPart);
    // This placement answers the open "target", and the one in unset.json sets only "count".
    // Neither gives a name, so both keep "Part".
    Write("set.json", R"({"root": {"name": "Set", "children": [
        {"template": "parts/part.json", "set": {"#Probe": {"target": "Set"}}}]}})");
    Write("unset.json", R"({"root": {"name": "Unset", "children": [
        {"template": "parts/part.json", "set": {"#Probe": {"count": 1}}}]}})");
    std::vector<Engine::Problem> problems = Engine::CheckContent(folder, registry);
    // Three files are checked and one problem is expected: the part's own open field is not
    // reported against part.json here, and set.json has filled it.
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0].kind, Engine::ProblemKind::Unassigned);
    EXPECT_EQ(problems[0].file, (folder / "unset.json").generic_string());
    EXPECT_EQ(problems[0].line, 2);
    EXPECT_EQ(problems[0].pointer, "/root/children/0");
    EXPECT_NE(problems[0].message.find("required field 'target' of Probe on 'Part' is unassigned"), std::string::npos)
        << problems[0].message;

    // Loaded whole, the part answers for its own open field.
    loader.LoadTemplate(folder / "parts/part.json");
    // With no placing file involved, the report points at the field inside the part's own
    // component.
    ASSERT_EQ(loader.Unassigned().size(), 1u);
    EXPECT_EQ(loader.Unassigned()[0].file, (folder / "parts/part.json").generic_string());
    EXPECT_EQ(loader.Unassigned()[0].pointer, "/root/components/0/target");
}

// The load goes three files deep: assets.json lists level.json, which places part.json. The
// innermost files are read before the error is known, so they are what might wrongly stay behind.
TEST_F(PlacementTest, AFailedLoadKeepsNoneOfTheTemplatesItPlaced) {
    Write("parts/part.json", kPart);
    Write("assets.json",
          R"({"assets": [{"id": "levels", "type": "ObjectList", "items": [{"template": "level.json"}]}]})");
    // "many" cannot be read as the integer count, which makes the load throw while the part is
    // being placed.
    Write("level.json", R"({"root": {"name": "Level", "children": [
        {"template": "parts/part.json", "set": {"#Probe": {"target": "Level", "count": "many"}}}]}})");
    EXPECT_THROW(loader.LoadAssets(folder / "assets.json"), Engine::SceneLoadError);
    EXPECT_EQ(world.FindAsset("levels"), nullptr);

    // Nothing of the failed load was kept: the part is read again, as it is now.
    Write("parts/part.json", std::string(kPart).replace(std::string(kPart).find("\"count\": 3"), 10, "\"count\": 4"));
    // The good level leaves count out, so the part's own number shows through. The part was
    // rewritten just above with 4 in place of 3.
    Write("level.json", R"({"root": {"name": "Level", "children": [
        {"template": "parts/part.json", "set": {"#Probe": {"target": "Level"}}}]}})");
    // The same loader and the same assets.json are used again, so the second load succeeds only if
    // the first one left nothing in the way.
    loader.LoadAssets(folder / "assets.json");
    Engine::GameObject* level = world.FindAsset<Engine::ObjectList>("levels")->Get(0).Get();
    ASSERT_TRUE(level);
    // A part kept from the failed load would still give 3 here.
    EXPECT_EQ(level->transform().GetChild(0).gameObject().GetComponent<Probe>()->count, 4);
    world.Tick();
    EXPECT_EQ(world.ObjectCount(), 0u) << "templates stay dormant";
}

}  // namespace
}  // namespace SceneTest
