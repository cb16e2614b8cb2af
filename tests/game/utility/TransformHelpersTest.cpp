// The transform helpers: turning towards the camera or a target, a locked rotation, following
// and pinning on the physics step, an interface element over a world point, and the inspector
// adapter's stored start position.
#include "engine/data/Reference.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/utility/FollowLastFramesPosition.h"
#include "game/utility/ForcePosition.h"
#include "game/utility/LockRotation.h"
#include "game/utility/LookAtCamera.h"
#include "game/utility/LookAtTargetObject.h"
#include "game/utility/TransfomInspectorAdapter.h"
#include "game/utility/UIScreenFromWorldTarget.h"
#include "tests/game/utility/UtilityWorld.h"

using namespace UtilityTest;
using namespace Tarvex::Utility;

namespace {

class TransformHelpersTest : public UtilityWorld {
protected:
    TransformHelpersTest() {
        world.AddSystem<Screen>(400, 800);
        camera.SetTag("MainCamera");
        camera.transform().SetPosition({0, 0, -10});
        camera.AddComponent<Camera>();
    }
    // The direction the object's forward axis points in.
    static Vector3 Facing(const GameObject& o) { return o.transform().Forward(); }
    // Turns the camera towards `target`: LookAtCamera rests while its object is out of sight.
    void Aim(const GameObject& target) {
        camera.transform().SetRotation(
            Math::LookRotation(target.transform().Position() - camera.transform().Position()));
    }
    static void ExpectNear(Vector3 a, Vector3 b, const char* what) {
        EXPECT_LT(glm::length(a - b), 1e-4f) << what << ": " << a.x << ", " << a.y << ", " << a.z;
    }

    // Initialised before the constructor body runs, which is why the body can already tag and
    // place it.
    GameObject& camera = world.CreateObject("Main Camera");
};

// The sign at z = 5 sees the camera at z = -10, so the direction (0, 0, -15) becomes (0, 0, -1).
// The zero up vector must be replaced in the field itself, not just worked around for the turn.
TEST_F(TransformHelpersTest, LookAtCameraFacesTheCameraOrAwayAndRepairsAZeroUp) {
    GameObject& sign = world.CreateObject("Sign");
    sign.transform().SetPosition({0, 0, 5});
    auto& look = sign.AddComponent<LookAtCamera>();
    look.worldUp = Vector3(0);
    world.Tick();
    ExpectNear(Facing(sign), {0, 0, -1}, "towards the camera");
    EXPECT_EQ(look.worldUp, Math::kUp);
    // Nothing has moved since the last frame, so this also shows that a new additional rotation is
    // enough to bring about another turn.
    look.additionalRotation = {0, 180, 0};
    world.Tick();
    ExpectNear(Facing(sign), {0, 0, 1}, "directly away");
}

TEST_F(TransformHelpersTest, LookAtCameraCanKeepTheRotationItStartedWith) {
    GameObject& sign = world.CreateObject("Sign");
    sign.transform().SetPosition({10, 0, -10});
    sign.transform().SetEulerAngles({0, 90, 0});
    sign.AddComponent<LookAtCamera>().KeepOriginalRotation = true;
    Aim(sign);
    world.Tick();
    // Looking at the camera (along -x) and then turning by the original 90 degrees about y.
    ExpectNear(Facing(sign), {0, 0, 1}, "kept");
}

// The turn has its own arithmetic (not Math::LookRotation's), written through the parent's
// rotation: it must give Math::LookRotation's rotation up to rounding, in each of the four ways a
// rotation comes out of its axes (which of w, x, y, z is largest), and along the up axis.
TEST_F(TransformHelpersTest, LookAtCameraTurnsAsLookRotationUnderATurnedScaledParent) {
    struct Case {
        const char* name;
        Vector3 camera;
        Vector3 up;
    };
    const Case cases[] = {
        {"ahead", {0.5f, 1, 20}, Math::kUp},
        {"behind", {-0.5f, 1, -20}, Math::kUp},
        {"behind, upside down", {0.5f, -1, -20}, {0, -1, 0}},
        {"ahead, upside down", {-0.5f, -1, 20}, {0, -1, 0}},
        {"aside and above", {15, 9, 4}, {0.2f, 1, 0.1f}},
        {"straight above, along up", {0, 40, 0}, Math::kUp},
    };
    for (const Case& c : cases) {
        camera.transform().SetPosition(c.camera);
        GameObject& holder = world.CreateObject("Holder");
        holder.transform().SetEulerAngles({10, 35, -20});
        holder.transform().SetLocalScale({1.1f, 1.3f, 0.9f});
        GameObject& sign = world.CreateObject("Sign", &holder.transform());
        sign.transform().SetLocalPosition({0.4f, 1.2f, -0.3f});
        sign.AddComponent<LookAtCamera>().worldUp = c.up;
        Aim(sign);
        world.Tick();
        Vector3 towards = c.camera - sign.transform().Position();
        ExpectNear(Facing(sign), Math::Normalize(towards), c.name);
        EXPECT_LT(Math::Angle(sign.transform().Rotation(), Math::LookRotation(towards, c.up)), 0.02f) << c.name;
        EXPECT_NEAR(glm::length(sign.transform().LocalRotation()), 1.0f, 1e-5f) << c.name;
        world.Destroy(holder);
        world.Tick();
    }
}

// It skips a frame whose inputs did not change: every input that can change must bring the turn back.
TEST_F(TransformHelpersTest, LookAtCameraTurnsAgainAfterAnyChangeItDependsOn) {
    struct Case {
        const char* change;
        void (*apply)(GameObject& camera, GameObject& holder, GameObject& sign);
    };
    const Case cases[] = {
        {"camera moved",
         [](GameObject& c, GameObject&, GameObject&) {
             c.transform().SetPosition({8, 3, 0});
         }},
        {"sign moved",
         [](GameObject&, GameObject&, GameObject& s) {
             s.transform().SetPosition({-6, 0, 5});
         }},
        {"parent turned about the sign",
         [](GameObject&, GameObject& h, GameObject&) {
             h.transform().SetEulerAngles({0, 70, 0});
         }},
        {"parent moved",
         [](GameObject&, GameObject& h, GameObject&) {
             h.transform().SetPosition({4, -2, 1});
         }},
        {"turned by someone else",
         [](GameObject&, GameObject&, GameObject& s) {
             s.transform().SetEulerAngles({30, 0, 0});
         }},
    };
    for (const Case& c : cases) {
        camera.transform().SetPosition({0, 0, -10});
        GameObject& holder = world.CreateObject("Holder");
        GameObject& sign = world.CreateObject("Sign");
        sign.transform().SetParent(&holder.transform());
        sign.transform().SetLocalPosition({0, 5, 0});  // on the parent's y axis
        sign.AddComponent<LookAtCamera>();
        Aim(sign);
        world.Tick(2);
        c.apply(camera, holder, sign);
        Aim(sign);
        world.Tick();
        Vector3 towards = Math::Normalize(camera.transform().Position() - sign.transform().Position());
        ExpectNear(Facing(sign), towards, c.change);
        world.Destroy(holder);
        world.Tick();
    }
}

// Out of the camera's sight it rests and turns at once when seen again; a move of the camera by
// less than the tolerance, as seen from the sign, leaves the turn as it was.
TEST_F(TransformHelpersTest, LookAtCameraRestsOutOfSightAndWithinItsTolerance) {
    GameObject& sign = world.CreateObject("Sign");
    sign.transform().SetPosition({0, 0, 10});
    sign.AddComponent<LookAtCamera>();
    world.Tick();  // the camera looks along +z at it
    Quaternion seen = sign.transform().Rotation();
    camera.transform().SetPosition({0.05f, 0, -10});  // 0.14 degrees as seen from the sign
    world.Tick();
    EXPECT_EQ(sign.transform().Rotation(), seen) << "within the tolerance";
    camera.transform().SetPosition({0.5f, 0, -10});  // 1.4 degrees
    world.Tick();
    ExpectNear(Facing(sign), Math::Normalize(camera.transform().Position() - Vector3(0, 0, 10)), "past it");
    seen = sign.transform().Rotation();
    camera.transform().SetPosition({0, 3, 30});  // the sign is 20 m behind the camera
    world.Tick(3);
    EXPECT_EQ(sign.transform().Rotation(), seen) << "out of sight";
    Aim(sign);
    world.Tick();
    ExpectNear(Facing(sign), Math::Normalize(camera.transform().Position() - Vector3(0, 0, 10)), "seen again");
}

TEST_F(TransformHelpersTest, LookAtTargetObjectTurnsTowardsItsTargetAndWaitsWhileItIsGone) {
    GameObject& turret = world.CreateObject("Turret");
    GameObject& target = world.CreateObject("Target");
    target.transform().SetPosition({5, 0, 0});
    auto& look = turret.AddComponent<LookAtTargetObject>();
    look.target.value = target;
    world.Tick();
    ExpectNear(Facing(turret), {1, 0, 0}, "towards the target");
    world.Destroy(target);
    // The target still exists during the first of these frames and is gone in the second, so one
    // frame alone would not test the missing target. A logged error would fail the test in
    // TearDown.
    world.Tick(2);  // no error: the frame is skipped
    ExpectNear(Facing(turret), {1, 0, 0}, "unchanged");
}

TEST_F(TransformHelpersTest, LockRotationUndoesATurnAtTheNextFrame) {
    GameObject& o = world.CreateObject("Locked");
    o.transform().SetEulerAngles({0, 30, 0});
    o.AddComponent<LockRotation>();
    // No frame has run since the component was added, so the expected 30 degrees can only have
    // been taken while it was being added, not at its first frame.
    o.transform().SetEulerAngles({0, 120, 45});
    world.Tick();
    EXPECT_LT(Math::Angle(o.transform().Rotation(), Math::Euler(0, 30, 0)), 0.01f);
}

// The leader moves once and then stands still for the whole frame, so a follower that lags by a
// step still arrives. For the pinned object only x returns, from 3 to 0, while y = 1 and z = 2
// stay as they were set.
TEST_F(TransformHelpersTest, PhysicsStepHelpersFollowAndPin) {
    GameObject& leader = world.CreateObject("Leader");
    GameObject& follower = world.CreateObject("Follower");
    follower.AddComponent<FollowLastFramesPosition>().target = &leader.transform();
    GameObject& pinned = world.CreateObject("Pinned");
    pinned.AddComponent<ForcePosition>();
    leader.transform().SetPosition({4, 5, 6});
    pinned.transform().SetPosition({3, 1, 2});
    world.Tick();  // 0.1 s: five physics steps
    EXPECT_EQ(follower.transform().Position(), Vector3(4, 5, 6));
    EXPECT_EQ(pinned.transform().Position(), Vector3(0, 1, 2));
}

TEST_F(TransformHelpersTest, AnElementOverATargetAtTheScreenCentreSitsAtTheCanvasCentre) {
    for (float scale : {1.0f, 2.5f}) {
        GameObject& ui = world.CreateObject("Canvas");
        auto& canvas = ui.AddComponent<Canvas>();
        canvas.scaleMode = CanvasScaleMode::ConstantPixelSize;
        canvas.scaleFactor = scale;
        GameObject& label = world.CreateObject("Label", &ui.transform());
        // Starts away from the centre, so that the zeros expected below must come from the
        // component.
        label.AddComponent<RectTransform>().SetAnchoredPosition({50, 50});
        auto& follow = label.AddComponent<UIScreenFromWorldTarget>();
        GameObject& target = world.CreateObject("Target");
        target.transform().SetPosition({0, -1, 10});
        // The offset lifts the target's (0, -1, 10) to (0, 0, 10), on the camera's axis.
        follow.worldOffset = {0, 1, 0};  // the target's point is the screen centre
        follow.SetTargetTransform(target.transform());
        world.Tick();
        Vector2 at = label.GetComponent<RectTransform>()->AnchoredPosition();
        EXPECT_NEAR(at.x, 0, 1e-3f) << scale;
        EXPECT_NEAR(at.y, 0, 1e-3f) << scale;
        follow.screenOffset = {0, 30, 0};
        target.transform().SetPosition({0, 1, 10});  // above the centre
        world.Tick();
        at = label.GetComponent<RectTransform>()->AnchoredPosition();
        // The target's (0, 1, 10) plus the world offset of 1 in y, projected by the camera itself
        // to get the expected pixel.
        Vector3 screen = Camera::Main(world)->WorldToScreenPoint({0, 2, 10});
        EXPECT_NEAR(at.x, 0, 1e-3f) << scale;
        // The distance from the centre is in pixels and is divided by the canvas scale, whereas
        // the screen offset of 30 is added undivided. A point at y = 500 would give 130 at scale 1
        // and 100 / 2.5 + 30 = 70 at scale 2.5.
        EXPECT_NEAR(at.y, (screen.y - 400) / scale + 30, 1e-3f) << scale;
    }
}

TEST_F(TransformHelpersTest, TheInspectorAdapterActsOnItsOwnObjectAndReturnsToItsStart) {
    GameObject& o = world.CreateObject("Moved");
    o.transform().SetPosition({7, 8, 9});
    auto& adapter = o.AddComponent<TransfomInspectorAdapter>();
    // The adapter's target was left unset; after this frame it must be the object's own transform,
    // with (7, 8, 9) kept as the start. The calls that follow take effect at once, without another
    // frame.
    world.Tick();
    EXPECT_EQ(adapter.target.Get(), &o.transform());
    adapter.MoveTo({1, 2, 3});
    EXPECT_EQ(o.transform().Position(), Vector3(1, 2, 3));
    adapter.ResetStartPosition();
    EXPECT_EQ(o.transform().Position(), Vector3(7, 8, 9));
    adapter.RotateTo({0, 90, 0});
    EXPECT_LT(Math::Angle(o.transform().Rotation(), Math::Euler(0, 90, 0)), 0.01f);
    // The object was never turned before RotateTo, so identity is also the rotation it began with.
    adapter.ResetRotation();
    EXPECT_LT(Math::Angle(o.transform().Rotation(), Math::Identity()), 0.01f);
    // Replaces the stored (7, 8, 9), so the next reset must go to the new start position.
    adapter.SetStartPosition({0, 1, 0});
    adapter.ResetStartPosition();
    EXPECT_EQ(o.transform().Position(), Vector3(0, 1, 0));
}

}  // namespace
