// Every field form a component can declare, read from a file into the typed field.
#include <gtest/gtest.h>

#include <functional>

#include "engine/core/Math.h"
#include "tests/engine/scene/ContentFixture.h"
#include "tests/support/TestWorld.h"

namespace SceneTest {
namespace {

using Engine::Color;
using Engine::Vector3;

// Loads small templates and asset files from the scratch folder and compares the typed fields with
// the values written in the JSON. LoadProbe wraps a list of fields into a template with one Probe
// on its root, loads it into the fixture's world and hands back that component. The table test
// builds a similar template but gives each row a world and loader of its own. Assets that a field
// names by id must be in the world before the template is loaded.
class FieldReadingTest : public ContentFixture {
protected:
    // Loads a template whose root carries one Probe with `fields` (JSON members) and returns it.
    Probe& LoadProbe(const std::string& fields, const std::string& extraChildren = "") {
        // The comma is added only when there are fields, since JSON allows no trailing one. The
        // target names the root by its own name, so a path starts with the root object itself and
        // not with its children.
        std::string text = R"({"root": {"name": "Root", "components": [{"type": "Probe", "target": "Root")" +
                           std::string(fields.empty() ? "" : ", ") + fields + R"(}], "children": [)" + extraChildren +
                           "]}}";
        Engine::GameObject& root = loader.LoadTemplate(Write("probe.json", text));
        return *root.GetComponent<Probe>();
    }
};

TEST_F(FieldReadingTest, EveryFieldFormReadsIntoItsField) {
    // The score field below refers to this asset by id, so the asset has to exist before the load.
    world.CreateAsset<Engine::SharedInt>("score");
    Probe& probe =
        LoadProbe(R"(
        "enabled": false, "flag": true, "speed": 2.5, "label": "héllo", "mood": "Angry",
        "v2": [1, 2], "v3": {"y": 3}, "v4": [1, 2, 3, 4], "color": "#FF800040", "rotation": [0, 90, 0],
        "numbers": [3, 1, 2], "switches": [true, false, true], "pair": [0.5, 1.5],
        "tuning": {"curve": {"keys": [{"time": 0, "value": 1}, {"time": 1, "value": 2, "inTangent": -1, "outTangent": 3}]},
                   "lanes": [-1, 0, 1], "limit": {"Usage": "Constant", "Constant": null}},
        "curves": [{"keys": []}, {"keys": [{"time": 2}]}],
        "other": "Root/Child/Grandchild", "peer": "@kid", "score": "score")",
                  R"({"name": "Child", "id": "kid", "components": [{"type": "Probe", "count": 42, "target": null}],
                                "children": [{"name": "Grandchild"}]})");
    EXPECT_FALSE(probe.IsEnabled());
    EXPECT_TRUE(probe.flag);
    EXPECT_EQ(probe.count, 7) << "a field the file leaves out keeps the code's default";
    EXPECT_FLOAT_EQ(probe.speed, 2.5f);
    EXPECT_EQ(probe.label, "héllo");
    EXPECT_EQ(probe.mood, Mood::Angry);
    EXPECT_EQ(probe.v2, Engine::Vector2(1, 2));
    // Only y is given; x and z stay 0.
    EXPECT_EQ(probe.v3, Vector3(0, 3, 0));
    EXPECT_EQ(probe.v4, Engine::Vector4(1, 2, 3, 4));
    EXPECT_FLOAT_EQ(probe.color.r, 1);
    // The colour's hex pairs are red, green, blue and alpha: 80 is 128 and 40 is 64, each divided
    // by 255.
    EXPECT_FLOAT_EQ(probe.color.g, 128 / 255.0f);
    EXPECT_FLOAT_EQ(probe.color.a, 64 / 255.0f);
    // Rotations are compared by the angle between them, because the conversion from Euler angles
    // is not exact in floats.
    EXPECT_LT(Engine::Math::Angle(probe.rotation, Engine::Math::Euler(0, 90, 0)), 0.01f);
    EXPECT_EQ(probe.numbers, (std::vector<int>{3, 1, 2}));
    // std::vector<bool> packs its items and has no real references to them, so it is a case apart
    // from the list of ints.
    EXPECT_EQ(probe.switches, (std::vector<bool>{true, false, true}));
    EXPECT_EQ(probe.pair, (std::array<float, 2>{0.5f, 1.5f}));
    ASSERT_EQ(probe.tuning.curve.keys.size(), 2u);
    EXPECT_FLOAT_EQ(probe.tuning.curve.keys[1].inTangent, -1);
    EXPECT_FLOAT_EQ(probe.tuning.curve.keys[1].outTangent, 3);
    EXPECT_EQ(probe.tuning.lanes, (std::array<int, 3>{-1, 0, 1}));
    EXPECT_EQ(probe.tuning.limit.usage, Engine::RefUsage::Constant);
    // A curve with an empty key list is still an item of its own, and a key may give just its
    // time.
    ASSERT_EQ(probe.curves.size(), 2u);
    EXPECT_FLOAT_EQ(probe.curves[1].keys.at(0).time, 2);
    ASSERT_TRUE(probe.other);
    // The path walks down by names, starting at the root.
    EXPECT_EQ(probe.other->Name(), "Grandchild");
    ASSERT_TRUE(probe.peer);
    // '@kid' finds the object by the id given in the file, not by its name, and since the field
    // holds a component, the Probe on that object is taken. Its count of 42 tells it from the
    // root's Probe, which has 7.
    EXPECT_EQ(probe.peer->count, 42);
    EXPECT_EQ(probe.score.Get(), world.FindAsset("score"));
    EXPECT_EQ(probe.target.Get(), &probe.gameObject());
}

TEST_F(FieldReadingTest, AlternativeFormsOfOneValueReadAlike) {
    struct Case {
        const char* fields;
        // A std::function, because some of the checks capture the near helper and so do not
        // convert to a plain function pointer.
        std::function<bool(const Probe&)> holds;
    };
    auto near = [](const Engine::Quaternion& a, const Engine::Quaternion& b) {
        return Engine::Math::Angle(a, b) < 0.01f;
    };
    // Three numbers for a rotation are Euler angles in degrees, four are a quaternion as x, y, z,
    // w. The quaternion with y = 2 has length 2 and must be normalised to (0, 1, 0, 0), a half
    // turn about y. A whole number may be written 3.0, and the smallest int is spelt -2147483647 -
    // 1 because 2147483648 does not fit an int literal.
    const Case cases[] = {
        {R"("color": "#336699")",
         [](const Probe& p) {
             return p.color == Color{0.2f, 0.4f, 0.6f, 1};
         }},
        {R"("color": [0.2, 0.4, 0.6])",
         [](const Probe& p) {
             // A list of three leaves alpha at 1.
             return p.color == Color{0.2f, 0.4f, 0.6f, 1};
         }},
        {R"("color": [0.2, 0.4, 0.6, 0.5])",
         [](const Probe& p) {
             return p.color == Color{0.2f, 0.4f, 0.6f, 0.5f};
         }},
        {R"("color": {"r": 0.2, "a": 0.5})",
         [](const Probe& p) {
             // Components left out keep the field's default of 1 and do not fall to 0.
             return p.color == Color{0.2f, 1, 1, 0.5f};
         }},
        {R"("rotation": [90, 0, 0])", [&](const Probe& p) { return near(p.rotation, Engine::Math::Euler(90, 0, 0)); }},
        {R"("rotation": [0.7071068, 0, 0, 0.7071068])",
         [&](const Probe& p) { return near(p.rotation, Engine::Math::Euler(90, 0, 0)); }},
        {R"("rotation": {"x": 0, "y": 2, "z": 0, "w": 0})",
         [&](const Probe& p) { return near(p.rotation, Engine::Math::Euler(0, 180, 0)); }},
        {R"("v3": [1, 2, 3])", [](const Probe& p) { return p.v3 == Vector3(1, 2, 3); }},
        {R"("v3": {"x": 1, "y": 2, "z": 3})", [](const Probe& p) { return p.v3 == Vector3(1, 2, 3); }},
        {R"("count": 3.0)", [](const Probe& p) { return p.count == 3; }},
        {R"("count": -2147483648)", [](const Probe& p) { return p.count == -2147483647 - 1; }},
        {R"("speed": 3)", [](const Probe& p) { return p.speed == 3.0f; }},
        {R"("other": null, "score": null)", [](const Probe& p) { return !p.other && !p.score; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fields);
        // Each row gets a fresh world and loader, so neither objects nor anything a loader keeps
        // can carry over while case.json is rewritten. The root lives in this world and must be
        // checked before the iteration ends.
        Engine::World caseWorld(TestSupport::QuietWorld());
        Engine::SceneLoader caseLoader(caseWorld, registry);
        std::string text = R"({"root": {"name": "Root", "components": [{"type": "Probe", "target": "Root", )" +
                           std::string(c.fields) + "}]}}";
        Engine::GameObject& root = caseLoader.LoadTemplate(Write("case.json", text));
        EXPECT_TRUE(c.holds(*root.GetComponent<Probe>()));
    }
}

TEST_F(FieldReadingTest, ObjectPropertiesAndTransformComeFromTheFile) {
    Engine::GameObject& root = loader.LoadTemplate(Write("object.json", R"({"root": {
        "name": "Hoop", "tag": "Item", "layer": 5, "active": false,
        "transform": {"position": [1, 2, 3], "rotation": [0, 0, 90], "scale": [2, 2, 2]},
        "children": [{"name": "Ring", "transform": {"position": [0, 1, 0]}}, {"name": "Board"}]}})"));
    EXPECT_TRUE(root.IsTemplate());
    EXPECT_EQ(root.Name(), "Hoop");
    EXPECT_EQ(root.Tag(), "Item");
    EXPECT_EQ(root.Layer(), 5);
    EXPECT_FALSE(root.ActiveSelf());
    EXPECT_EQ(root.transform().LocalPosition(), Vector3(1, 2, 3));
    EXPECT_EQ(root.transform().LocalScale(), Vector3(2));
    EXPECT_LT(Engine::Math::Angle(root.transform().LocalRotation(), Engine::Math::Euler(0, 0, 90)), 0.01f);
    // Children keep the order of the file, Ring before Board.
    ASSERT_EQ(root.transform().ChildCount(), 2);
    EXPECT_EQ(root.transform().GetChild(0).gameObject().Name(), "Ring");
    EXPECT_EQ(root.transform().GetChild(1).gameObject().Name(), "Board");
    // Being a template holds for the children too, not just for the root.
    EXPECT_TRUE(root.transform().GetChild(0).gameObject().IsTemplate());
    EXPECT_EQ(root.transform().GetChild(0).LocalPosition(), Vector3(0, 1, 0));
}

TEST_F(FieldReadingTest, AssetFilesReferToEachOtherInAnyOrderAndVariablesStartAtTheirInitialValue) {
    Write("assets/b.json",
          R"({"assets": [{"id": "warm", "type": "Palette", "colours": ["#FF0000"], "fallback": "cold"}]})");
    // The Palette warm in the other file falls back on cold, which is defined here, so the
    // reference crosses files. The colours of cold mix the hex form and the list form in one list.
    Write("assets/a.json", R"({"assets": [{"id": "cold", "type": "Palette", "colours": ["#0000FF", [0, 1, 0]]},
                                          {"id": "lives", "type": "SharedInt", "InitialValue": 3},
                                          {"id": "gravity", "type": "ConstVector3", "Value": [0, -9.81, 0]}]})");
    loader.LoadAssets(folder / "assets");
    auto* warm = world.FindAsset<Palette>("warm");
    auto* cold = world.FindAsset<Palette>("cold");
    ASSERT_TRUE(warm && cold);
    // The reference must lead to the very asset in the world, not to an equal copy.
    EXPECT_EQ(warm->fallback.Get(), cold);
    EXPECT_EQ(cold->colours.size(), 2u);
    EXPECT_EQ(world.FindAsset<Engine::SharedInt>("lives")->Value(), 3);
    EXPECT_FLOAT_EQ(world.FindAsset<Engine::ConstVector3>("gravity")->Value().y, -9.81f);
}

}  // namespace
}  // namespace SceneTest
