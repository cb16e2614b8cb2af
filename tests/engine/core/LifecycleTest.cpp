/*
 * Pins down when component callbacks fire and in which order, as objects are activated,
 * reparented, ticked and destroyed. Recorders attached through the fixture append "label.Callback"
 * strings to one shared journal, and the tests compare that journal with an exact expected
 * sequence. Many tests clear it after setup, so that only the entries caused by the step under
 * test remain. Others follow handles and component lookups across a destruction, which takes
 * effect in the next tick and not at the call.
 */
#include <gtest/gtest.h>

#include "Recorder.h"
#include "tests/support/TestWorld.h"

using namespace Engine;
using namespace EngineTest;

namespace {

struct Lifecycle : ::testing::Test {
    Journal journal;  // outlives the world, whose teardown still journals
    World world{TestSupport::QuietWorld()};
    Recorder& Make(const std::string& label, GameObject& on) { return AttachRecorder(on, journal, label); }
};

}  // namespace

// SetActive notifies at once, without a tick, and the parent comes before the child. ActiveSelf is
// the object's own flag, while ActiveInHierarchy also depends on its ancestors.
TEST_F(Lifecycle, DeactivatingAParentDisablesTheSubtreeAndReactivatingEnablesIt) {
    GameObject& parent = world.CreateObject("p");
    GameObject& child = world.CreateObject("c", &parent.transform());
    Make("p", parent);
    Make("c", child);
    journal.clear();
    parent.SetActive(false);
    EXPECT_FALSE(child.ActiveInHierarchy());
    EXPECT_TRUE(child.ActiveSelf());
    EXPECT_EQ(journal, (Journal{"p.OnDisable", "c.OnDisable"}));
    journal.clear();
    // The child is already disabled through its parent, so clearing its own flag must add no
    // second OnDisable.
    child.SetActive(false);
    parent.SetActive(true);
    EXPECT_EQ(journal, (Journal{"p.OnEnable"}));  // the child stays inactive by its own flag
    child.SetActive(true);
    EXPECT_EQ(journal, (Journal{"p.OnEnable", "c.OnEnable"}));
}

TEST_F(Lifecycle, AwakeWaitsUntilTheObjectIsFirstActive) {
    GameObject& object = world.CreateObject("o");
    object.SetActive(false);
    Recorder& r = Make("o", object);
    world.Tick();
    EXPECT_TRUE(journal.empty());
    object.SetActive(true);
    EXPECT_EQ(journal, (Journal{"o.Awake", "o.OnEnable"}));
    world.Tick();
    // Awake and OnEnable hold places 0 and 1 from the activation, so place 2 is the first entry
    // that the tick adds.
    EXPECT_EQ(Of(journal, "o")[2], "Start");
    (void)r;
}

TEST_F(Lifecycle, ADisabledComponentIsAwokenButNeitherEnabledNorUpdated) {
    GameObject& object = world.CreateObject("o");
    // Passing false disables the recorder before it is added, so no OnEnable can slip in ahead of
    // the check.
    AttachRecorder(object, journal, "o", false);
    world.Tick(2);
    EXPECT_EQ(journal, (Journal{"o.Awake"}));
    object.GetComponent<Recorder>()->SetEnabled(true);
    world.Tick();
    // Start was still owed from the ticks spent disabled. It comes once, after OnEnable and before
    // the first FixedUpdate.
    EXPECT_EQ(journal, (Journal{"o.Awake", "o.OnEnable", "o.Start", "o.FixedUpdate", "o.Update", "o.LateUpdate"}));
}

TEST_F(Lifecycle, ReparentingUnderAnInactiveObjectDisables) {
    GameObject& hidden = world.CreateObject("hidden");
    hidden.SetActive(false);
    GameObject& object = world.CreateObject("o");
    Make("o", object);
    journal.clear();
    // The object's own flag is never touched; the new parent alone makes it inactive, and the
    // callback arrives inside SetParent.
    object.transform().SetParent(&hidden.transform());
    EXPECT_EQ(journal, (Journal{"o.OnDisable"}));
    EXPECT_FALSE(object.ActiveInHierarchy());
}

TEST_F(Lifecycle, ComponentsAreFoundOnTheObjectItsChildrenAndItsParents) {
    struct Marker : Script<Marker> {};
    GameObject& root = world.CreateObject("root");
    GameObject& mid = world.CreateObject("mid", &root.transform());
    GameObject& leaf = world.CreateObject("leaf", &mid.transform());
    Marker& onLeaf = leaf.AddComponent<Marker>();
    Marker& onRoot = root.AddComponent<Marker>();
    EXPECT_EQ(root.GetComponentInChildren<Marker>(), &onRoot);  // the object itself first
    EXPECT_EQ(mid.GetComponentInChildren<Marker>(), &onLeaf);
    EXPECT_EQ(mid.GetComponentInParent<Marker>(), &onRoot);
    EXPECT_EQ(root.GetComponentsInChildren<Marker>().size(), 2u);
    leaf.SetActive(false);
    EXPECT_EQ(mid.GetComponentInChildren<Marker>(), nullptr);
    // Inactive objects are skipped by default, and passing true includes them.
    EXPECT_EQ(mid.GetComponentInChildren<Marker>(true), &onLeaf);
    EXPECT_EQ(root.GetComponentsInChildren<Marker>().size(), 1u);
}

TEST_F(Lifecycle, DestroyingAComponentLeavesItsObject) {
    GameObject& object = world.CreateObject("o");
    Recorder& r = Make("o", object);
    Handle<Recorder> handle(r);
    world.Destroy(r);
    EXPECT_NE(object.GetComponent<Recorder>(), nullptr);  // until the end of the frame
    world.Tick();
    EXPECT_FALSE(handle);
    EXPECT_EQ(object.GetComponent<Recorder>(), nullptr);
    EXPECT_EQ(Of(journal, "o").back(), "OnDestroy");
    // A transform cannot be destroyed separately from its object, so the request throws
    // immediately and does not wait for the end of the frame.
    EXPECT_THROW(world.Destroy(object.transform()), InvalidOperationError);
}

TEST_F(Lifecycle, TemplatesAreNeverSimulated) {
    GameObject& prefab = world.CreateTemplate("prefab");
    // The child becomes part of the template by being created under it. Its recorder therefore
    // stays silent for three ticks, and neither the object count nor a search with true reports
    // it.
    GameObject& child = world.CreateObject("child", &prefab.transform());
    Make("t", child);
    world.Tick(3);
    EXPECT_TRUE(journal.empty());
    EXPECT_TRUE(child.IsTemplate());
    EXPECT_EQ(world.ObjectCount(), 0u);
    EXPECT_EQ(world.FindObjectOfType<Recorder>(true), nullptr);
}

TEST_F(Lifecycle, HandlesReadAbsentAfterDestructionAndConvertToBaseTypes) {
    GameObject& object = world.CreateObject("o");
    Recorder& r = Make("o", object);
    // Converting a handle to a base type keeps its target and its tracking: once the object is
    // gone, the converted handles read absent as well.
    Handle<Behaviour> asBehaviour = Handle<Recorder>(r);
    Handle<Component> asComponent = asBehaviour;
    EXPECT_EQ(asComponent.Get(), &r);
    Handle<GameObject> none;
    EXPECT_FALSE(none);
    // Testing an empty handle is allowed, but reaching through it throws.
    EXPECT_THROW(none->Name(), NullReferenceError);
    world.Destroy(object);
    world.Tick();
    EXPECT_FALSE(asComponent);
    EXPECT_EQ(asBehaviour.Get(), nullptr);
}
