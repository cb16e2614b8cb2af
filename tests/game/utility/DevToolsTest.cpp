// The level authors' tools: which gizmo pass draws what, in which space; the preview rotator; the
// range gizmo that only the editor keeps.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "game/utility/BoxColliderGizmo.h"
#include "game/utility/DevCameraRotator.h"
#include "game/utility/EditorSession.h"
#include "game/utility/RangeGizmo.h"
#include "game/utility/SimpleGizmo.h"
#include "tests/support/TestWorld.h"

using namespace Engine;
using namespace Tarvex::Utility;

namespace {

// Frames last 0.02 s here, so tick counts convert directly to seconds: 50 ticks make one. Physics
// is added in the constructor and is therefore in place before a test creates its first collider.
struct DevTools : ::testing::Test {
    World world{TestSupport::QuietWorld({.frameTime = 0.02})};
    DevTools() { world.AddSystem<Physics>(); }

    // The box's corner at (+½, +½, +½) of its size, in world space.
    static Vector3 FarCorner(const Gizmos::Box& box) {
        // The fourth component of 1 makes the matrix's translation apply; with 0 the corner would
        // ignore where the object stands. The size is a full extent, so half of it lies on each
        // side of the centre.
        return Vector3(box.matrix * Vector4(box.center + box.size * 0.5f, 1));
    }
    static Vector3 NearCorner(const Gizmos::Box& box) {
        return Vector3(box.matrix * Vector4(box.center - box.size * 0.5f, 1));
    }
};

}  // namespace

TEST_F(DevTools, ABoxColliderGizmoDrawsItsColliderInTheOnePassItsSettingChooses) {
    GameObject& crate = world.CreateObject("Crate");
    crate.transform().SetPosition(Vector3(10, 0, 0));
    BoxCollider& box = crate.AddComponent<BoxCollider>();
    box.SetCenter(Vector3(0, 1, 0));
    box.SetSize(Vector3(2, 3, 4));
    BoxColliderGizmo& gizmo = crate.AddComponent<BoxColliderGizmo>();
    gizmo.color = Color{1, 0, 0, 0.5f};

    Gizmos every, selected;
    gizmo.OnDrawGizmos(every);
    EXPECT_TRUE(every.Boxes().empty());  // no collider picked up yet: nothing to draw
    gizmo.OnValidate();                  // an edit of its settings finds the box on its object

    // Both passes run in both rounds, each into its own collector, so a box drawn in the wrong
    // pass is caught as well as a missing one.
    for (bool selectedOnly : {false, true}) {
        // The collectors keep their boxes between calls, so without clearing, the second round
        // would still find the box of the first.
        every.Clear();
        selected.Clear();
        gizmo.OnSelectedOnly = selectedOnly;
        gizmo.OnDrawGizmos(every);
        gizmo.OnDrawGizmosSelected(selected);
        const Gizmos& drawn = selectedOnly ? selected : every;
        const Gizmos& empty = selectedOnly ? every : selected;
        ASSERT_EQ(drawn.Boxes().size(), 1u) << selectedOnly;
        EXPECT_TRUE(empty.Boxes().empty()) << selectedOnly;
        const Gizmos::Box& drawnBox = drawn.Boxes()[0];
        EXPECT_EQ(drawnBox.color, gizmo.color);
        // The object's position plus the collider's centre is (10, 1, 0), and half the size is (1,
        // 1.5, 2). That gives corners from (9, -0.5, -2) to (11, 2.5, 2).
        EXPECT_EQ(NearCorner(drawnBox), Vector3(9, -0.5f, -2));
        EXPECT_EQ(FarCorner(drawnBox), Vector3(11, 2.5f, 2));
    }
}

TEST_F(DevTools, ASimpleGizmoCarriesItsObjectsScale) {
    GameObject& marker = world.CreateObject("Marker");
    marker.transform().SetLocalScale(Vector3(2));
    marker.transform().SetPosition(Vector3(0, 5, 0));
    SimpleGizmo& gizmo = marker.AddComponent<SimpleGizmo>();
    EXPECT_EQ(gizmo.size, Vector3(1));
    Gizmos gizmos;
    gizmo.OnDrawGizmos(gizmos);
    // Both passes write to the same collector, so the count of one below shows that this call
    // added nothing.
    gizmo.OnDrawGizmosSelected(gizmos);  // draws in the pass of every gizmo only
    ASSERT_EQ(gizmos.Boxes().size(), 1u);
    EXPECT_EQ(FarCorner(gizmos.Boxes()[0]) - NearCorner(gizmos.Boxes()[0]), Vector3(2));  // two units wide
    // A size of 1 under a scale of 2 reaches one unit to each side of (0, 5, 0), which puts the
    // near corner at (-1, 4, -1).
    EXPECT_EQ(NearCorner(gizmos.Boxes()[0]), Vector3(-1, 4, -1));
}

TEST_F(DevTools, TheCameraRotatorTurns120DegreesASecondOfGameTimeAndStopsWhenTimeDoes) {
    GameObject& camera = world.CreateObject("PreviewCamera");
    camera.AddComponent<DevCameraRotator>();
    world.Tick(50);  // one second in frames of 0.02 s
    // Each frame turns 120 × 0.02 = 2.4 degrees, and 50 frames add up to 120. The tolerance
    // absorbs the rounding of the summed steps.
    EXPECT_NEAR(camera.transform().EulerAngles().y, 120, 1e-3f);
    // The frames go on at a time scale of 0 but carry no game time, so the angle must stay where
    // the first second left it.
    world.time().SetTimeScale(0);
    world.Tick(50);
    EXPECT_NEAR(camera.transform().EulerAngles().y, 120, 1e-3f);
}

TEST_F(DevTools, ARangeGizmoRemovesItselfOutsideTheEditorAndStaysInIt) {
    GameObject& outside = world.CreateObject("Spawner");
    outside.AddComponent<RangeGizmo>();
    world.Tick();
    EXPECT_EQ(outside.GetComponent<RangeGizmo>(), nullptr);
    EXPECT_TRUE(Handle<GameObject>(outside));  // the component goes, its object stays

    // The session is added only after the first half, which needs a world without it. The second
    // object is set up in the same way, so the session alone makes the difference.
    world.AddSystem<EditorSession>();
    GameObject& inside = world.CreateObject("Spawner");
    RangeGizmo& range = inside.AddComponent<RangeGizmo>();
    range.range.value = 3;
    world.Tick();
    ASSERT_NE(inside.GetComponent<RangeGizmo>(), nullptr);
    Gizmos gizmos;
    // The pass is called directly on the kept component, whose range of 3 gives a box 6 wide.
    range.OnDrawGizmos(gizmos);
    ASSERT_EQ(gizmos.Boxes().size(), 1u);
    EXPECT_EQ(gizmos.Boxes()[0].size.x, 6);  // a square of half-width `range`
}

TEST_F(DevTools, TheEditorsPassesCollectEveryGizmoAndTheSelectedObjectsSelectedOnlyOnes) {
    GameObject& level = world.CreateObject("Level");
    GameObject& marker = world.CreateObject("Marker", &level.transform());
    marker.AddComponent<SimpleGizmo>();
    GameObject& crate = world.CreateObject("Crate", &level.transform());
    crate.AddComponent<BoxCollider>();
    crate.AddComponent<BoxColliderGizmo>().OnSelectedOnly = true;
    // Validation is the step in which the gizmo finds the collider on its object. Without it the
    // crate would draw nothing even when selected, and the second count would be 1.
    crate.GetComponent<BoxColliderGizmo>()->OnValidate();
    GameObject& hidden = world.CreateObject("Hidden", &level.transform());
    hidden.AddComponent<SimpleGizmo>();
    // The inactive object has a gizmo that would otherwise be drawn in the ordinary pass; its
    // absence from both counts shows that the collection skips it.
    hidden.SetActive(false);

    Gizmos nothingSelected, crateSelected;
    CollectGizmos(level, nullptr, nothingSelected);
    // Selecting the crate adds its box to the marker's and does not replace it, so the count rises
    // from 1 to 2.
    CollectGizmos(level, &crate, crateSelected);
    EXPECT_EQ(nothingSelected.Boxes().size(), 1u);  // the marker; the crate's only when selected
    EXPECT_EQ(crateSelected.Boxes().size(), 2u);
}
