/*
 * Checks what instantiating a template copies, what it shares and when the copy wakes. The fixture
 * builds a template of three nested objects, prefab, arm and hand, with a linking component on the
 * first and last whose handles point both into the hierarchy and out of it. Each test instantiates
 * that template and looks at the copy through its transform paths and through what the component
 * noted in Awake.
 */
#include <gtest/gtest.h>

#include "Recorder.h"
#include "engine/data/SharedVariable.h"
#include "tests/support/TestWorld.h"

using namespace Engine;
using namespace EngineTest;

namespace {

// A component with references inside and outside its hierarchy, an asset and plain state.
struct Linker : Script<Linker> {
    Handle<GameObject> inside;
    Handle<Linker> sibling;
    Handle<GameObject> outside;
    std::vector<Handle<Transform>> transforms;
    AssetRef<SharedInt> score;
    int counter = 0;
    // Stays -1 until Awake runs. The counters in these tests are 0 or more, so -1 proves that a
    // component was not awoken.
    int awakeSawCounter = -1;
    Vector3 awakeSawPosition{-1};

    // Notes the state at the moment of waking, so a test can tell whether the fields and the pose
    // were set before Awake or only after it.
    void Awake() override {
        awakeSawCounter = counter;
        awakeSawPosition = transform().Position();
    }

    // Lists the fields the tests expect to find in a copy. The two awakeSaw fields stay out of it,
    // as they record what happened to one instance.
    template <class V>
    void Reflect(V& v) {
        v.Field("inside", inside);
        v.Field("sibling", sibling);
        v.Field("outside", outside);
        v.Field("transforms", transforms);
        v.Field("score", score);
        v.Field("counter", counter);
    }
};

// Members are initialised in the order they are declared, so the order matters: the world comes
// first, and each parent before the child that takes its transform.
struct Instantiating : ::testing::Test {
    World world{TestSupport::QuietWorld()};
    SharedInt& score = world.CreateAsset<SharedInt>("score");
    GameObject& outsider = world.CreateObject("outsider");
    GameObject& prefab = world.CreateTemplate("prefab");
    GameObject& arm = world.CreateObject("arm", &prefab.transform());
    GameObject& hand = world.CreateObject("hand", &arm.transform());
    Linker& rootLinker = prefab.AddComponent<Linker>();
    Linker& handLinker = hand.AddComponent<Linker>();

    // The list mixes a transform inside the hierarchy with one outside, so both kinds of reference
    // are tried within one container. The hand's linker keeps its default values, and its counter
    // of 0 is relied on below.
    void SetUp() override {
        prefab.SetTag("Item");
        arm.transform().SetLocalPosition({1, 2, 3});
        rootLinker.inside = Handle<GameObject>(hand);
        rootLinker.sibling = Handle<Linker>(handLinker);
        rootLinker.outside = Handle<GameObject>(outsider);
        rootLinker.transforms = {Handle<Transform>(arm.transform()), Handle<Transform>(outsider.transform())};
        rootLinker.score = &score;
        rootLinker.counter = 41;
    }
};

}  // namespace

TEST_F(Instantiating, CopiesTheHierarchyAndRemapsReferencesInsideIt) {
    GameObject& copy = world.Instantiate(prefab);
    ASSERT_FALSE(copy.IsTemplate());
    EXPECT_EQ(copy.Tag(), "Item");
    Transform* copiedArm = copy.transform().Find("arm");
    ASSERT_NE(copiedArm, nullptr);
    EXPECT_EQ(copiedArm->LocalPosition(), Vector3(1, 2, 3));
    Transform* copiedHand = copy.transform().Find("arm/hand");
    ASSERT_NE(copiedHand, nullptr);

    Linker* linker = copy.GetComponent<Linker>();
    ASSERT_NE(linker, &rootLinker);
    // The handle must name the copied hand, not the template's. The path look-up above gives the
    // expected object without going through handles.
    EXPECT_EQ(linker->inside.Get(), &copiedHand->gameObject());
    EXPECT_EQ(linker->sibling.Get(), copiedHand->gameObject().GetComponent<Linker>());
    EXPECT_EQ(linker->outside.Get(), &outsider);        // outside the copy: shared
    EXPECT_EQ(linker->transforms[0].Get(), copiedArm);  // lists are remapped too
    EXPECT_EQ(linker->transforms[1].Get(), &outsider.transform());
    EXPECT_EQ(linker->score.Get(), &score);  // assets stay shared
    EXPECT_EQ(linker->counter, 41);
    EXPECT_EQ(linker->awakeSawCounter, 41);     // Awake runs on the finished copy
    EXPECT_EQ(rootLinker.awakeSawCounter, -1);  // the template is never awoken
}

TEST_F(Instantiating, CopiesAreIndependentOfEachOther) {
    GameObject& a = world.Instantiate(prefab);
    GameObject& b = world.Instantiate(prefab);
    a.GetComponent<Linker>()->counter = 1;
    EXPECT_EQ(b.GetComponent<Linker>()->counter, 41);
    EXPECT_NE(a.GetComponent<Linker>()->inside.Get(), b.GetComponent<Linker>()->inside.Get());
    // With a destroyed and a frame run, b's handle must still be alive; it would be dead if both
    // copies pointed at the same hand.
    world.Destroy(a);
    world.Tick();
    EXPECT_TRUE(b.GetComponent<Linker>()->inside);
}

TEST_F(Instantiating, PlacesTheCopyUnderAParentOrAtAPose) {
    GameObject& holder = world.CreateObject("holder");
    holder.transform().SetPosition({10, 0, 0});
    prefab.transform().SetLocalPosition({1, 0, 0});
    GameObject& local = world.Instantiate(prefab, &holder.transform());
    EXPECT_EQ(local.transform().Parent(), &holder.transform());
    // Without a pose the template's local position is kept under the new parent: 10 from the
    // holder plus 1 gives x = 11.
    EXPECT_EQ(local.transform().Position(), Vector3(11, 0, 0));
    // A pose given here is in world space even with a parent: the result is (0, 5, 0), not the
    // holder's x = 10 added to it.
    GameObject& posed = world.Instantiate(prefab, {0, 5, 0}, Math::Euler(0, 90, 0), &holder.transform());
    EXPECT_NEAR(glm::length(posed.transform().Position() - Vector3(0, 5, 0)), 0, 1e-5);
    EXPECT_NEAR(Math::Angle(posed.transform().Rotation(), Math::Euler(0, 90, 0)), 0, 1e-3);
    // Placed before it wakes: Awake (and a collider joining the physics) sees the final pose.
    EXPECT_NEAR(glm::length(posed.GetComponent<Linker>()->awakeSawPosition - Vector3(0, 5, 0)), 0, 1e-5);
    // Children must see their final place too. The arm's offset (1, 2, 3) turned 90° about y is
    // (3, 2, -1), so the hand wakes at (3, 7, -1).
    Linker& hand = *posed.transform().Find("arm/hand")->gameObject().GetComponent<Linker>();
    EXPECT_NEAR(glm::length(hand.awakeSawPosition - hand.transform().Position()), 0, 1e-5);
}

TEST_F(Instantiating, AnInactiveTemplateGivesAnInactiveCopy) {
    // Only the arm is switched off. The hand is inactive through its parent, and that alone must
    // hold back its Awake.
    arm.SetActive(false);
    GameObject& copy = world.Instantiate(prefab);
    GameObject& copiedHand = copy.transform().Find("arm/hand")->gameObject();
    EXPECT_FALSE(copiedHand.ActiveInHierarchy());
    EXPECT_EQ(copiedHand.GetComponent<Linker>()->awakeSawCounter, -1);
    // Awake is expected within this call, with no tick in between. It sees 0, the hand's own
    // counter, and not the root's 41.
    copy.transform().Find("arm")->gameObject().SetActive(true);
    EXPECT_EQ(copiedHand.GetComponent<Linker>()->awakeSawCounter, 0);
}
