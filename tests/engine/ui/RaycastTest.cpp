/*
 * Checks which graphic a screen point hits, and which object then receives the press. Hits are
 * asked for directly through the interface's raycast, while presses are played as scripted taps
 * and counted by listeners attached to a button. The elements overlap at the screen centre, so the
 * outcome depends on sibling order, canvas order and the state of each graphic rather than on
 * position.
 */
#include <gtest/gtest.h>

#include "UiTestWorld.h"
#include "engine/render/Camera.h"
#include "tests/support/TestWorld.h"

using namespace Engine;
using namespace UiTest;

namespace {

const Placement kMiddle{{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 400}};
const Vector2 kCentre{540, 960};

// Ticks before asking, so that changes just made to the scene are laid out. Each call therefore
// also moves scripted input on by a frame.
GameObject* HitAt(UiWorld& ui, Vector2 screen) {
    ui.world.Tick();
    Graphic* hit = ui.ui.Raycast(screen);
    return hit ? &hit->gameObject() : nullptr;
}

}  // namespace

TEST(TopmostTarget, TheLaterSiblingIsOnTop) {
    UiWorld ui;
    Canvas& canvas = ui.MakeCanvas();
    ui.MakeImage(canvas, "back", kMiddle);
    Image& front = ui.MakeImage(canvas, "front", kMiddle);
    EXPECT_EQ(HitAt(ui, kCentre), &front.gameObject());
    // Index 0 makes it the first sibling, which leaves the other image later in the order and so
    // on top.
    front.transform().SetSiblingIndex(0);
    EXPECT_EQ(HitAt(ui, kCentre)->Name(), "back");
    EXPECT_EQ(HitAt(ui, {10, 10}), nullptr) << "nothing there";
}

TEST(TopmostTarget, NonTargetsLetThePointerThroughButTransparentTargetsDoNot) {
    UiWorld ui;
    Canvas& canvas = ui.MakeCanvas();
    Image& back = ui.MakeImage(canvas, "back", kMiddle);
    Image& cover = ui.MakeImage(canvas, "cover", kMiddle);
    cover.color = {1, 1, 1, 0};
    EXPECT_EQ(HitAt(ui, kCentre), &cover.gameObject()) << "invisible, still a target";
    cover.raycastTarget = false;
    EXPECT_EQ(HitAt(ui, kCentre), &back.gameObject());
    // Each way of hiding the cover is undone before the next one is tried; otherwise an earlier
    // one would still be hiding it and the next check would prove nothing.
    cover.raycastTarget = true;
    cover.gameObject().SetActive(false);
    EXPECT_EQ(HitAt(ui, kCentre), &back.gameObject());
    cover.gameObject().SetActive(true);
    cover.SetEnabled(false);
    EXPECT_EQ(HitAt(ui, kCentre), &back.gameObject());
    cover.SetEnabled(true);
    cover.transform().SetLocalScale(Vector3(0));  // a panel popped down to nothing
    EXPECT_EQ(HitAt(ui, kCentre), &back.gameObject());
}

TEST(TopmostTarget, OverlaysAreAboveCameraCanvasesAndHigherSortingOrdersAboveLower) {
    UiWorld ui;
    GameObject& eye = ui.world.CreateObject("eye");
    Camera& camera = eye.AddComponent<Camera>();
    Canvas& world = ui.MakeCanvas("camera canvas");
    world.renderMode = RenderMode::ScreenSpaceCamera;
    world.worldCamera = camera;
    world.sortingOrder = 100;
    Canvas& low = ui.MakeCanvas("low");
    low.sortingOrder = -1;
    Canvas& high = ui.MakeCanvas("high");
    high.sortingOrder = 5;
    Image& inWorld = ui.MakeImage(world, "in camera canvas", kMiddle);
    Image& inLow = ui.MakeImage(low, "in low", kMiddle);
    Image& inHigh = ui.MakeImage(high, "in high", kMiddle);
    // The camera canvas has the highest order, 100, yet loses even to the overlay at -1: the kind
    // of canvas is compared before the sorting order.
    EXPECT_EQ(HitAt(ui, kCentre), &inHigh.gameObject());
    high.sortingOrder = -2;
    EXPECT_EQ(HitAt(ui, kCentre), &inLow.gameObject());
    low.gameObject().SetActive(false);
    high.gameObject().SetActive(false);
    EXPECT_EQ(HitAt(ui, kCentre), &inWorld.gameObject());
    EXPECT_EQ(ui.ui.Canvases().size(), 1u);
}

TEST(TopmostTarget, ALabelOnAButtonPassesThePressToTheButton) {
    UiWorld ui;
    Canvas& canvas = ui.MakeCanvas();
    Button& button = ui.MakeButton(canvas, "button", kMiddle);
    Text& label = ui.MakeElement(button, "label", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}})
                      .gameObject()
                      .AddComponent<Text>();
    Counter clicks;
    clicks.Attach(button.onClick);
    ui.Script().Tap(ScriptTime::Frames(1), kCentre);
    // The frames matter here: the tick inside this call delivers the press, the next one the
    // release and with it the click, and the third finds no pointer left. Another hit query in
    // between would shift them.
    EXPECT_EQ(HitAt(ui, kCentre), &label.gameObject());
    EXPECT_TRUE(ui.ui.IsPointerOverInterface(0));
    ui.world.Tick();
    EXPECT_EQ(clicks.count, 1);
    EXPECT_TRUE(ui.ui.IsPointerOverInterface(0)) << "still true in the frame it was lifted";
    ui.world.Tick();
    EXPECT_FALSE(ui.ui.IsPointerOverInterface(0));
}

TEST(TopmostTarget, ATargetOnTopWithoutAHandlerSwallowsThePress) {
    UiWorld ui;
    Canvas& canvas = ui.MakeCanvas();
    Button& button = ui.MakeButton(canvas, "button", kMiddle);
    // A sibling of the button, not its child, so the press finds no button among its parents,
    // unlike a press on a label inside one.
    ui.MakeImage(canvas, "blocker", kMiddle);  // a full-screen panel over the menu, say
    Counter presses;
    presses.Attach(button.onPress);
    ui.Script().Tap(ScriptTime::Frames(1), kCentre);
    ui.world.Tick(2);
    EXPECT_EQ(presses.count, 0);
}

TEST(TopmostTarget, CanvasesEnabledBeforeTheInterfaceExistedAreFound) {
    World world(TestSupport::QuietWorld());
    GameObject& object = world.CreateObject("canvas");
    object.AddComponent<RectTransform>();
    Canvas& canvas = object.AddComponent<Canvas>();
    // Added after the canvas on purpose: the system has to pick up canvases that are already in
    // the world, not just those enabled later.
    UiSystem& ui = world.AddSystem<UiSystem>();
    world.Tick();
    ASSERT_EQ(ui.Canvases().size(), 1u);
    EXPECT_EQ(ui.Canvases()[0], &canvas);
    world.Destroy(object);
    world.Tick();
    EXPECT_TRUE(ui.Canvases().empty());
}
