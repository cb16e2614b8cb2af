// The scene and math helpers whose constants and comparisons are easy to get subtly wrong:
// optional replacements, names with "(Clone)", tag searches, scaling about a pivot, tolerances,
// strict rectangle tests, stored booleans, layer masks, camera sizes and random picks.
#include <filesystem>
#include <optional>

#include "engine/render/Camera.h"
#include "engine/services/Settings.h"
#include "game/utility/SceneUtilities.h"
#include "tests/game/utility/UtilityWorld.h"

using namespace UtilityTest;
using Tarvex::Utility::SceneUtilities;
using U = SceneUtilities;

namespace {

// A component is replaced when its optional holds a value, and arguments left off at the end count
// as absent.
TEST(SceneUtilitiesTest, ChangeReplacesOnlyThePresentComponents) {
    EXPECT_EQ(U::Change3({1, 2, 3}, std::nullopt, 5.0f), Vector3(1, 5, 3));
    EXPECT_EQ(U::Change3({1, 2, 3}), Vector3(1, 2, 3));
    EXPECT_EQ(U::Change2({1, 2}, 7.0f), Vector2(7, 2));
    // The empty braces are absent optionals, not zeros, so x, y and z stay. The 0.0f is a present
    // value and does replace w, so zero must not be treated as "not given".
    EXPECT_EQ(U::Change4({1, 2, 3, 4}, {}, {}, {}, 0.0f), Vector4(1, 2, 3, 0));
    EXPECT_EQ(U::ChangeAlpha({0.1f, 0.2f, 0.3f, 1}, 0.5f), (Color{0.1f, 0.2f, 0.3f, 0.5f}));
}

// The cases sit just on either side of each limit. Contains shrinks the rectangle by its margin: 0
// to 10 with a margin of 1 leaves 1 to 9, so 0.5 is out and 1.5 is in. With no margin, points on
// the edges are still out. The mask 0b1010 holds layers 1 and 3, and layer 33 counts as 33 - 32 =
// 1.
TEST(SceneUtilitiesTest, ComparisonsUseTheirToleranceStrictly) {
    struct Case {
        bool got, expected;
        const char* name;
    } cases[] = {
        {U::V3Equal({0, 0, 0}, {0.003f, 0, 0}), true, "0.000009 < 0.00001 (squared distance)"},
        {U::V3Equal({0, 0, 0}, {0.004f, 0, 0}), false, "0.000016"},
        {U::RoughlyEqual(1, 1.002f), false, "0.002 apart"},
        {U::RoughlyEqual(1, 1.0005f), true, "0.0005 apart"},
        {U::Contains({0, 0, 10, 10}, {0.5f, 5}, 1), false, "inside the rectangle, outside its shrunk self"},
        {U::Contains({0, 0, 10, 10}, {1.5f, 5}, 1), true, "inside the shrunk rectangle"},
        {U::Contains({0, 0, 10, 10}, {0, 5}, 0), false, "on an edge"},
        {U::Contains({0, 0, 10, 10}, {10, 5}, 0), false, "on the far edge"},
        {U::ContainsLayer(0b1010, 3), true, "bit 3"},
        {U::ContainsLayer(0b1010, 2), false, "bit 2"},
        {U::ContainsLayer(1u << 1, 33), true, "layers wrap at 32"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.got, c.expected) << c.name;
}

// The result is the index of the set bit, so 1 << 5 gives 5. An empty mask has no layer and gives
// -1, which callers must not use as a layer index.
TEST(SceneUtilitiesTest, LayerMaskToIntGivesTheLayerOfAOneLayerMask) {
    struct Case {
        uint32_t mask;
        int layer;
    } cases[] = {{1u, 0}, {1u << 5, 5}, {1u << 31, 31}, {0u, -1}};
    for (const Case& c : cases) EXPECT_EQ(U::LayerMaskToInt(c.mask), c.layer) << c.mask;
}

// For the launch speed at the end, level ground gives v² = g × d / sin(2a). At 45 degrees the sine
// is 1, which leaves the root of 9.81 × 10 = 98.1.
TEST(SceneUtilitiesTest, AnglesAndRemapUseTheirFormulas) {
    Vector2 r = U::RotateDeg({1, 0}, 90);
    EXPECT_NEAR(r.x, 0, 1e-6f);
    EXPECT_NEAR(r.y, 1, 1e-6f);
    // The angle is taken in the xy plane: (0, -1) points straight down, which is -90 degrees, and
    // the z of 5 has no influence.
    EXPECT_NEAR(U::GetAngleDeg({0, -1, 5}), -90, 1e-4f);
    EXPECT_EQ(U::XZ({1, 2, 3}), Vector2(1, 3));
    // The value 15 lies halfway from 10 to 20, so it maps to 50. The 30 on the next line lies at
    // twice the span and maps to 200.
    EXPECT_EQ(U::Remap(15, 10, 20, 0, 100), 50);
    EXPECT_EQ(U::Remap(30, 10, 20, 0, 100), 200);  // not clamped
    // 40 degrees about y clamped to 30.
    Quaternion q = U::ClampRotation(Math::AngleAxis(40, Math::kUp), {90, 30, 90});
    // The rotations are compared by the angle between them, because a quaternion and its negative
    // stand for the same rotation and a comparison by component could fail on equal turns.
    EXPECT_NEAR(Math::Angle(q, Math::AngleAxis(30, Math::kUp)), 0, 0.01f);
    // A launch speed that lands at its distance: 10 m on the level at 45 degrees under 9.81.
    EXPECT_NEAR(U::CalculateLaunchSpeed(10, 0, 9.81f, 0.7853982f), std::sqrt(98.1f), 1e-4f);
}

TEST(SceneUtilitiesTest, RectanglesExtendClampAndListTheirCorners) {
    Rect rect{0, 0, 10, 4};
    // The margin goes on each side, so the origin moves by -1 while width and height grow by 2,
    // from 10 to 12 and from 4 to 6.
    EXPECT_EQ(U::Extend(rect, 1), (Rect{-1, -1, 12, 6}));
    // The margin widens the allowed area to -1..11 in x and -1..5 in y, so 12 becomes 11 and -3
    // becomes -1. Without a margin, as on the next line, the limits are the rectangle's own edges
    // and z passes through untouched.
    EXPECT_EQ(U::Clamp2(rect, {12, -3}, 1), Vector2(11, -1));
    EXPECT_EQ(U::Clamp3(rect, {12, -3, 7}), Vector3(10, 0, 7));
    // The corners run around the outline from the minimum corner, first along x. Code that joins
    // neighbours into edges depends on this order.
    auto corners = U::GetCornerPoints(rect);
    EXPECT_EQ(corners[0], Vector2(0, 0));
    EXPECT_EQ(corners[1], Vector2(10, 0));
    EXPECT_EQ(corners[2], Vector2(10, 4));
    EXPECT_EQ(corners[3], Vector2(0, 4));
    Random random(3);
    // The position is random, so many draws are checked. With a width of 3 in 10, x may fall
    // anywhere from 0 to 7, while the full height leaves y only 0.
    for (int i = 0; i < 100; ++i) {
        Rect sub = U::RandomSubRect(rect, 3, 20, random);  // height clipped to the rectangle's 4
        EXPECT_EQ(sub.width, 3);
        EXPECT_EQ(sub.height, 4);
        EXPECT_GE(sub.xMin(), 0);
        EXPECT_LE(sub.xMax(), 10);
        EXPECT_FLOAT_EQ(sub.yMin(), 0);
    }
}

class SceneTreeTest : public UtilityWorld {
protected:
    // Without a parent the object becomes a root of the scene.
    GameObject& Make(const char* name, const char* tag, GameObject* parent) {
        GameObject& o = world.CreateObject(name, parent ? &parent->transform() : nullptr);
        o.SetTag(tag);
        return o;
    }
};

TEST_F(SceneTreeTest, TagSearchesWalkUpFromTheParentAndDownInPreOrder) {
    GameObject& root = Make("Root", "Hit", nullptr);
    GameObject& a = Make("A", "Hit", &root);
    GameObject& a1 = Make("A1", "Hit", &a);
    GameObject& a2 = Make("A2", "Other", &a);
    GameObject& a2x = Make("A2x", "Hit", &a2);
    GameObject& b = Make("B", "Hit", &root);
    b.SetActive(false);                                     // searched all the same
    EXPECT_EQ(U::FindParentWithTag(root, "Hit"), nullptr);  // a root is not its own parent
    // The direct parent A2 carries another tag, so the search steps over it and goes on up to A.
    EXPECT_EQ(U::FindParentWithTag(a2x, "Hit"), &a);
    EXPECT_EQ(U::FindParentWithTag(a1, "hit"), nullptr);  // exact spelling
    // Pre-order puts A's whole branch before B. The root is left out although its tag matches, and
    // A2x is found below A2, which does not match: a miss does not end the descent.
    EXPECT_EQ(U::FindObjectsWithTag(root, "Hit"), (std::vector<GameObject*>{&a, &a1, &a2x, &b}));
}

// The name is cut at its first "(Clone)" and nothing is trimmed, so a space before the marker
// stays and any text after it is lost.
TEST_F(SceneTreeTest, NamesLoseEverythingFromTheirFirstClone) {
    struct Case {
        const char* name;
        const char* expected;
    } cases[] = {{"Ball(Clone)", "Ball"},
                 {"Ball (Clone)", "Ball "},
                 {"Ball(Clone)(Clone)", "Ball"},
                 {"A(Clone)B(Clone)", "A"},
                 {"Ball", "Ball"}};
    for (const Case& c : cases) {
        GameObject& o = world.CreateObject(c.name);
        // The getter must leave the object's name alone, so it is checked before the next call,
        // which writes the shortened name back.
        EXPECT_EQ(U::GetNameWithoutClone(o), c.expected) << c.name;
        U::StripCloneFromName(o);
        EXPECT_EQ(o.Name(), c.expected) << c.name;
    }
}

TEST_F(SceneTreeTest, TransformSettersReplaceOnlyTheGivenAxesAndChain) {
    GameObject& parent = world.CreateObject("Parent");
    parent.transform().SetPosition({10, 0, 0});
    GameObject& o = world.CreateObject("Box", &parent.transform());
    o.transform().SetLocalPosition({1, 2, 3});
    // The absent x keeps its 1. The setter returns the transform it was given, and that is what
    // allows the calls to be nested further down.
    Transform& same = U::SetLocalPosition(o.transform(), std::nullopt, 5.0f);
    EXPECT_EQ(&same, &o.transform());
    EXPECT_EQ(o.transform().LocalPosition(), Vector3(1, 5, 3));
    U::SetPosition(o.transform(), 0.0f);  // world x 0 is local x -10
    EXPECT_EQ(o.transform().LocalPosition(), Vector3(-10, 5, 3));
    // The inner call runs first and hands its transform to the outer one. Only the y angle and the
    // z scale are given, so the scale ends as (1, 1, 2).
    U::SetLocalScale(U::SetLocalEulerAngles(o.transform(), std::nullopt, 90.0f), std::nullopt, std::nullopt, 2.0f);
    EXPECT_EQ(o.transform().LocalScale(), Vector3(1, 1, 2));
    EXPECT_LT(Math::Angle(o.transform().LocalRotation(), Math::Euler(0, 90, 0)), 0.01f);
}

TEST_F(SceneTreeTest, ScaleAroundUsesTheXFactorOnEveryAxis) {
    GameObject& o = world.CreateObject("Box");
    o.transform().SetLocalPosition({1, 2, 3});
    o.transform().SetLocalScale({2, 2, 2});
    // The x factor is 4 / 2 = 2, and the offset from the pivot is multiplied by it on all three
    // axes: (1, 2, 3) becomes (2, 4, 6). The scale itself still takes the full new value (4, 1,
    // 1).
    U::ScaleAround(o.transform(), {0, 0, 0}, {4, 1, 1});
    EXPECT_EQ(o.transform().LocalPosition(), Vector3(2, 4, 6));
    EXPECT_EQ(o.transform().LocalScale(), Vector3(4, 1, 1));
}

TEST_F(SceneTreeTest, SetLossyScaleDividesByWhatTheParentsContribute) {
    GameObject& parent = world.CreateObject("Parent");
    parent.transform().SetLocalScale({2, 4, 0.5f});
    GameObject& child = world.CreateObject("Child", &parent.transform());
    // The local scale is the wanted world scale divided by the parent's: 1 / 2 = 0.5 for x and 1 /
    // 0.5 = 2 for z. The absent y keeps its local 1 and so shows the parent's 4.
    U::SetLossyScale(child.transform(), 1.0f, std::nullopt, 1.0f);
    EXPECT_EQ(child.transform().LossyScale(), Vector3(1, 4, 1));
    EXPECT_EQ(child.transform().LocalScale(), Vector3(0.5f, 1, 2));
}

TEST_F(SceneTreeTest, ChildrenAreDisabledAtOnceAndDestroyedAtTheEndOfTheFrame) {
    GameObject& parent = world.CreateObject("Parent");
    GameObject& a = world.CreateObject("A", &parent.transform());
    GameObject& b = world.CreateObject("B", &parent.transform());
    U::DisableAllChildren(parent.transform());
    EXPECT_FALSE(a.ActiveSelf());
    EXPECT_FALSE(b.ActiveSelf());
    U::DestroyAllChildren(parent.transform());
    // Destruction is deferred, so the children still count until the tick. Code that refills the
    // parent in the same frame must expect the old ones to be there.
    EXPECT_EQ(parent.transform().ChildCount(), 2);
    world.Tick();
    EXPECT_EQ(parent.transform().ChildCount(), 0);
}

TEST_F(SceneTreeTest, ARandomPickNeedsNoDrawForOneItemAndGivesNothingForNone) {
    // Two generators with the same seed stay in step only while neither draws, so comparing their
    // next values reveals a hidden draw.
    Random random(9), untouched(9);
    // An empty list gives the default value of the element type, here 0, which cannot be told
    // apart from a real element 0.
    EXPECT_EQ(U::RandomElement(std::vector<int>{}, random), 0);
    EXPECT_EQ(U::RandomElement(std::vector<int>{42}, random), 42);
    EXPECT_EQ(random.Value(), untouched.Value());  // no number was drawn
    std::vector<int> items{1, 2, 3};
    for (int i = 0; i < 50; ++i)
        EXPECT_NE(std::find(items.begin(), items.end(), U::RandomElement(items, random)), items.end());
    // The element type is spelled out because it cannot be deduced from a null pointer. Null and
    // empty lists both count as having no elements.
    EXPECT_FALSE(U::HasElements<int>(nullptr));
    std::vector<int> none;
    EXPECT_FALSE(U::HasElements(&none));
    EXPECT_TRUE(U::HasElements(&items));
}

TEST_F(SceneTreeTest, TheViewAtADistanceFollowsTheFieldOfView) {
    auto& camera = world.CreateObject("Camera").AddComponent<Camera>();
    camera.fieldOfView = 60;
    // The height is 2 × 10 × tan(30°) = 11.547, using half the vertical field of view, and the
    // aspect ratio of 2 makes the width 23.094.
    Vector2 size = U::CalculateViewportWorldSizeAtDistance(camera, 10, 2);
    EXPECT_NEAR(size.x, 23.094f, 1e-3f);
    EXPECT_NEAR(size.y, 11.547f, 1e-3f);
}

TEST_F(SceneTreeTest, StoredBooleansAreOneOrFalse) {
    // The process id in the name keeps test runs at the same time apart. Removing the directory
    // first clears what an aborted run with the same id may have left.
    auto dir = std::filesystem::temp_directory_path() / ("dd-utility-settings-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    {
        // The inner block ends the life of the settings before their directory is removed below.
        Settings settings(world.log(), dir);
        settings.Set("two", 2);
        // Only a stored 1 reads as true. The fallback of true is ignored here because the key
        // exists; it counts only for a missing key.
        EXPECT_FALSE(U::SettingsGetBool(settings, "two", true));
        EXPECT_TRUE(U::SettingsGetBool(settings, "missing", true));
        EXPECT_FALSE(U::SettingsGetBool(settings, "missing"));
        U::SettingsSetBool(settings, "on", true);
        EXPECT_EQ(settings.Get("on"), 1);
        EXPECT_TRUE(U::SettingsGetBool(settings, "on"));
    }
    std::filesystem::remove_all(dir);
}

// The fields named in Reflect are the ones the copy below is expected to carry over. A new field
// must be listed there too if it is to be part of the component's reflected state.
struct Sample : Script<Sample> {
    int count = 0;
    std::string label;
    template <class V>
    void Reflect(V& v) {
        Behaviour::Reflect(v);
        v.Field("count", count);
        v.Field("label", label);
    }
};
// It has the same fields as Sample but is a type of its own, which lets the test tell a check of
// the actual type from a check of the layout.
struct OtherSample : Script<OtherSample, Sample> {};

TEST_F(SceneTreeTest, GetCopyOfCopiesTheFieldsOfTheSameTypeAndRefusesAnother) {
    GameObject& o = world.CreateObject("Holder");
    Sample& from = o.AddComponent<Sample>();
    from.count = 7;
    from.label = "seven";
    from.SetEnabled(false);
    Sample& to = world.CreateObject("Other").AddComponent<Sample>();
    EXPECT_EQ(U::GetCopyOf(to, from), &to);
    EXPECT_EQ(to.count, 7);
    EXPECT_EQ(to.label, "seven");
    EXPECT_TRUE(to.IsEnabled());  // the engine's switch is not the component's own state
    OtherSample& derived = o.AddComponent<OtherSample>();
    // The explicit template argument lets the derived object pass as a Sample at compile time, so
    // the refusal has to come from comparing the actual types at run time. Null reports it.
    EXPECT_EQ(U::GetCopyOf<Sample>(derived, from), nullptr);
    // This form creates the component on the given object and then fills it from the source.
    Sample* added = U::AddComponent(world.CreateObject("Third"), from);
    EXPECT_EQ(added->count, 7);
}

}  // namespace
