// The jump preview: the arc's points under the world's gravity, the fading dots, the pooled dots
// when the resolution changes, and the line's switch.
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "game/gameplay/Trajectory.h"
#include "tests/game/gameplay/GameplayWorld.h"

using namespace GameplayTest;

namespace {

// The preview sits under a rig and its line draws in local space, so the points the tests read are
// relative to that object, not to the world. Nothing ticks in the constructor, which lets a test
// change the angle, the switch or the rig before the first frame.
class TrajectoryTest : public GameplayWorld {
protected:
    TrajectoryTest() {
        dotMaterial.SetMainColor({0.2f, 0.4f, 0.6f, 1});
        dot.AddComponent<MeshRenderer>(nullptr, &dotMaterial);
        delta.SetInitialValue(0.1f);
        floor.SetInitialValue(0.3f);
        radius.SetInitialValue(0.25f);
        GameObject& object = world.CreateObject("Preview", &rig.transform());
        line = &object.AddComponent<LineRenderer>();
        line->useWorldSpace = false;
        preview = &object.AddComponent<Trajectory>();
        Set(*preview, "isTrajectoryVisible", true);
        Set(*preview, "deltaTransparencyTrajectory", &delta);
        Set(*preview, "maxTransparencyTrajectory", &floor);
        Set(*preview, "dotRadiusTrajectory", &radius);
        Set(*preview, "dotPrefab", Handle<GameObject>(dot));
    }

    GameObject& DotAt(int i) { return *preview->dotsGO.at(i); }
    float Alpha(int i) { return DotAt(i).GetComponent<MeshRenderer>()->GetMaterial().MainColor().a; }

    Material& dotMaterial = NewAsset<Material>();
    GameObject& dot = world.CreateTemplate("Dot");
    SharedFloat& delta = NewAsset<SharedFloat>();
    SharedFloat& floor = NewAsset<SharedFloat>();
    SharedFloat& radius = NewAsset<SharedFloat>();
    GameObject& rig = world.CreateObject("Rig");
    LineRenderer* line = nullptr;
    Trajectory* preview = nullptr;
};

// The expected numbers follow from the launch: the range is 100 times sin 60 degrees over 9.81, or
// 8.828, and the top is 25 / 19.62 = 1.2742, reached at point 5. Ten steps need eleven points, as
// both ends are drawn.
TEST_F(TrajectoryTest, TheDefaultArcLandsAtItsRangeWithTheTopHalfWay) {
    world.Tick();
    // Speed 10, 30 degrees, gravity 9.81: range 8.828 in ten even steps of horizontal distance.
    const float heights[] = {0, 0.4587f, 0.8155f, 1.0703f, 1.2232f, 1.2742f, 1.2232f, 1.0703f, 0.8155f, 0.4587f, 0};
    ASSERT_EQ(line->PositionCount(), 11);
    for (int i = 0; i <= 10; ++i) {
        Vector3 p = line->GetPosition(i);
        EXPECT_NEAR(p.z, 0.88279f * static_cast<float>(i), 1e-4f) << i;
        EXPECT_NEAR(p.y, heights[i], 1e-4f) << i;
        EXPECT_FLOAT_EQ(p.x, 0) << i;
    }
}

TEST_F(TrajectoryTest, EachDotFadesByTheDeltaDownToTheFloorOnItsOwnMaterial) {
    world.Tick();
    // Dot i has alpha 1 - 0.1 * i until the floor: dot 7 reaches 0.3, and dot 8 would be 0.2 but
    // is held at 0.3.
    const float opacity[] = {1, 0.9f, 0.8f, 0.7f, 0.6f, 0.5f, 0.4f, 0.3f, 0.3f, 0.3f, 0.3f};
    ASSERT_EQ(preview->dotsGO.size(), 11u);
    for (int i = 0; i <= 10; ++i) {
        EXPECT_NEAR(Alpha(i), opacity[i], 1e-6f) << i;
        EXPECT_TRUE(DotAt(i).ActiveSelf()) << i;
        EXPECT_EQ(DotAt(i).transform().Parent(), &rig.transform()) << i;
        EXPECT_EQ(DotAt(i).transform().LocalPosition(), line->GetPosition(i)) << i;
        EXPECT_EQ(DotAt(i).transform().LocalScale(), Vector3(0.25f)) << i;
        // The colour itself is the template's; only the alpha is the dot's.
        Color c = DotAt(i).GetComponent<MeshRenderer>()->GetMaterial().MainColor();
        EXPECT_EQ(Vector3(c.r, c.g, c.b), Vector3(0.2f, 0.4f, 0.6f)) << i;
    }
    // Every dot shares the template's material asset; none of the writes reached it.
    EXPECT_EQ(dotMaterial.MainColor().a, 1);
}

TEST_F(TrajectoryTest, ABelowTheHorizonAngleHasNoRangeSoEveryPointIsTheLaunchPoint) {
    // The range depends on the sine of twice the angle, here -40 degrees, which is negative. The
    // arc must collapse to a point instead of running backwards.
    preview->angle = -20;
    world.Tick();
    for (int i = 0; i < line->PositionCount(); ++i) {
        EXPECT_EQ(line->GetPosition(i), Vector3(0)) << i;
        EXPECT_EQ(DotAt(i).transform().LocalPosition(), Vector3(0)) << i;
    }
}

TEST_F(TrajectoryTest, ALowerResolutionReusesTheFirstDotsAndLeavesTheRestWhereTheyWere) {
    world.Tick();
    // Copies of the positions, because the same dots are moved by later frames.
    std::vector<Vector3> before;
    for (int i = 0; i <= 10; ++i) before.push_back(DotAt(i).transform().LocalPosition());
    preview->resolution = 5;
    world.Tick();
    EXPECT_EQ(line->PositionCount(), 6);
    EXPECT_EQ(preview->dotsGO.size(), 11u);  // the pool only grows
    // Point 5 was the half-way point of ten steps, at z 4.414; with five steps it is the landing
    // point, at the full range.
    EXPECT_NEAR(DotAt(5).transform().LocalPosition().z, 8.8279f, 1e-4f);
    for (int i = 6; i <= 10; ++i) {
        EXPECT_TRUE(DotAt(i).ActiveSelf()) << i;
        EXPECT_EQ(DotAt(i).transform().LocalPosition(), before[i]) << i;
    }
    world.Tick(3);
    EXPECT_EQ(preview->dotsGO.size(), 11u);  // drawing again creates nothing
}

TEST_F(TrajectoryTest, HidingTheLineHidesEveryDotInTheNextFrameAndShowingBringsThemBack) {
    world.Tick();
    // The call switches the line itself at once, while the dots follow when the next frame runs,
    // so the line is checked before the tick and the dots after it.
    preview->HideTrajectory();
    EXPECT_FALSE(line->IsEnabled());
    world.Tick();
    for (int i = 0; i <= 10; ++i) EXPECT_FALSE(DotAt(i).ActiveSelf()) << i;
    preview->ShowTrajectory();
    EXPECT_TRUE(line->IsEnabled());
    world.Tick();
    for (int i = 0; i <= 10; ++i) EXPECT_TRUE(DotAt(i).ActiveSelf()) << i;
}

// A level made in the middle of a frame hears the ground flag before its first frame: the old
// level's road goes at the end of that frame and the character leaves it. Its guides must answer.
TEST_F(TrajectoryTest, ACopyAnswersShowAndHideBeforeItsFirstFrame) {
    GameObject& guide = world.CreateTemplate("Guide");
    guide.AddComponent<LineRenderer>();
    Trajectory& original = guide.AddComponent<Trajectory>();
    Set(original, "deltaTransparencyTrajectory", &delta);
    Set(original, "maxTransparencyTrajectory", &floor);
    Set(original, "dotRadiusTrajectory", &radius);
    Set(original, "dotPrefab", Handle<GameObject>(dot));
    struct Case {
        void (Trajectory::*handler)();
        bool visible;
        bool enabled;  // the line's state afterwards
    } cases[] = {
        {&Trajectory::HideTrajectory, true, false},
        {&Trajectory::ShowTrajectory, true, true},
        {&Trajectory::ShowTrajectory, false, false},
    };
    for (const Case& c : cases) {
        original.isTrajectoryVisible = c.visible;
        // The line starts in the opposite of the expected state, so a handler that does nothing
        // fails the check on the copy, and one that reaches the template's line fails the check on
        // the template.
        guide.GetComponent<LineRenderer>()->SetEnabled(!c.enabled);
        // No frame runs in this test, so the copy has had no start-up when its handler is called
        // and must still find its own line.
        GameObject& copy = world.Instantiate(guide);
        Trajectory& trajectory = *copy.GetComponent<Trajectory>();
        EXPECT_NO_THROW((trajectory.*c.handler)()) << c.visible << c.enabled;
        EXPECT_EQ(copy.GetComponent<LineRenderer>()->IsEnabled(), c.enabled) << c.visible << c.enabled;
        EXPECT_EQ(guide.GetComponent<LineRenderer>()->IsEnabled(), !c.enabled) << "the template's line is its own";
    }
}

TEST_F(TrajectoryTest, WithTheMasterSwitchOffShowDisablesTheLineAndNoDotIsEverMade) {
    // Switched off before the first frame, because the pool keeps the dots it has once made. With
    // the switch off, showing turns the line off and no points are written to it.
    preview->isTrajectoryVisible = false;
    world.Tick();
    preview->ShowTrajectory();
    EXPECT_FALSE(line->IsEnabled());
    world.Tick(3);
    EXPECT_TRUE(preview->dotsGO.empty());
    EXPECT_EQ(line->PositionCount(), 0);
}

TEST_F(TrajectoryTest, TheLaunchVelocityPointsAlongTheWorldsForwardWhateverTheObjectFaces) {
    // The turn points the rig's own forward along world x, but the velocity keeps 10 times cos 30
    // degrees, 8.66, on world z and 10 times sin 30 degrees, 5, upwards. No tick is needed, as the
    // velocity is available before the first frame.
    rig.transform().SetEulerAngles({0, 90, 0});
    EXPECT_NEAR(preview->GetLaunchVelocity().x, 0, 1e-6f);
    EXPECT_NEAR(preview->GetLaunchVelocity().y, 5, 1e-5f);
    EXPECT_NEAR(preview->GetLaunchVelocity().z, 8.660254f, 1e-5f);
}

}  // namespace
