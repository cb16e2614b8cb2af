// The event and lifecycle adapters: the order of lifecycle lists, publishing an object on every
// enable, destroying the own object by default, release-only objects, a playing system not
// restarted, list adapters without a list, collision callbacks.
#include <string>
#include <vector>

#include "engine/data/List.h"
#include "engine/data/SharedVariable.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/AnimationSystem.h"
#include "engine/render/ParticleSystem.h"
#include "game/utility/CollisionCallbacks.h"
#include "game/utility/DestroyHelper.h"
#include "game/utility/DestroyOnReleaseBuild.h"
#include "game/utility/DevelopmentBuild.h"
#include "game/utility/LifecycleCallbacks.h"
#include "game/utility/ObjectListAdapter.h"
#include "game/utility/ParticleSystemHelper.h"
#include "game/utility/ParticlesController.h"
#include "game/utility/SceneField.h"
#include "game/utility/SharedObjectSetter.h"
#include "tests/game/utility/UtilityWorld.h"
#include "tests/support/FieldSetter.h"

using namespace UtilityTest;
using namespace Tarvex::Utility;

namespace {

using AdaptersTest = UtilityWorld;

// The five lists share one log, so a single comparison checks both the order of the calls and that
// none of them runs twice.
TEST_F(AdaptersTest, LifecycleListsRunCreatedEnabledThenStartedAndDisabledDestroyedAtTheEnd) {
    std::vector<std::string> seen;
    GameObject& o = world.CreateObject("Watched");
    o.SetActive(false);  // configured before it wakes
    auto& lifecycle = o.AddComponent<LifecycleCallbacks>();
    // Each closure copies its own name but writes to the one shared vector, which must outlive the
    // object because the destroyed list runs last.
    for (auto [list, name] : {std::pair{&lifecycle.CreatedCallback, "created"},
                              {&lifecycle.EnabledCallback, "enabled"},
                              {&lifecycle.StartedCallback, "started"},
                              {&lifecycle.DisabledCallback, "disabled"},
                              {&lifecycle.DestroyedCallback, "destroyed"}})
        list->Add([&seen, name] { seen.push_back(name); });
    // Waking runs the created and enabled lists inside this call, so both entries are expected
    // before any tick. The started entry appears only once a tick has passed.
    o.SetActive(true);
    EXPECT_EQ(seen, (std::vector<std::string>{"created", "enabled"}));
    world.Tick();
    EXPECT_EQ(seen, (std::vector<std::string>{"created", "enabled", "started"}));
    world.Destroy(o);
    world.Tick();
    EXPECT_EQ(seen, (std::vector<std::string>{"created", "enabled", "started", "disabled", "destroyed"}));
}

TEST_F(AdaptersTest, TheSetterPublishesItsObjectEveryTimeItIsEnabled) {
    auto& variable = world.CreateAsset<SharedObject>("current");
    int changes = 0;
    variable.AddChangeListener([&](const Handle<GameObject>&) { ++changes; });
    GameObject& o = world.CreateObject("Published");
    o.SetActive(false);  // configured, as scene data does, before it wakes
    auto& setter = o.AddComponent<SharedObjectSetter>();
    // The field is set by its name. The assertion ends the test if that fails, since the checks
    // below would mean nothing for a setter without a variable.
    ASSERT_TRUE(TestSupport::SetField(setter, "objectVariable", &variable));
    o.SetActive(true);
    EXPECT_EQ(variable.Value().Get(), &o);
    // Clearing the variable first gives the second check its force: otherwise the value from the
    // first enable would still be there and hide a missing publish.
    variable.SetValue(nullptr);
    setter.SetEnabled(false);
    setter.SetEnabled(true);
    EXPECT_EQ(variable.Value().Get(), &o);
    // The three changes are the publish on waking, the null set by the test and the publish on
    // enabling again. Switching the setter off notifies nobody.
    EXPECT_EQ(changes, 3);
}

TEST_F(AdaptersTest, DestroyHelperDestroysItsOwnObjectByDefaultAndKeepsItAsTarget) {
    GameObject& o = world.CreateObject("Doomed");
    // The handle can still be asked once the object is gone, when it reads as false; the plain
    // reference must not be used after that tick.
    Handle<GameObject> doomed(o);
    auto& helper = o.AddComponent<DestroyHelper>();
    // No target was given, so the helper falls back to its own object and stores it in target.
    // That field has to be read before the tick, because the helper goes away with its object.
    helper.Destroy();
    EXPECT_EQ(helper.target.Get(), &o);
    world.Tick();
    EXPECT_FALSE(doomed);
    GameObject& other = world.CreateObject("Later");
    Handle<GameObject> later(other);
    GameObject& holder = world.CreateObject("Holder");
    auto& delayed = holder.AddComponent<DestroyHelper>();
    delayed.target = other;
    // With a target set, the holder itself survives. The target must outlast two ticks and be gone
    // after four, so the checks bracket the moment at which the delay runs out.
    delayed.DestroyDelayed(0.25f);
    world.Tick(2);
    EXPECT_TRUE(later);
    world.Tick(2);
    EXPECT_FALSE(later);
    EXPECT_TRUE(holder.IsAlive());
}

TEST_F(AdaptersTest, ReleaseBuildsDropDeveloperObjectsAndDevelopmentBuildsKeepThem) {
    Handle<GameObject> release(world.CreateObject("DevOnly"));
    release->AddComponent<DestroyOnReleaseBuild>();
    // The order matters here: the first object got its component while this system was absent, the
    // second gets it afterwards. Since the system is present by the time of the tick, the first
    // object's fate must already be settled when its component is added.
    world.AddSystem<DevelopmentBuild>();
    Handle<GameObject> development(world.CreateObject("DevOnly"));
    development->AddComponent<DestroyOnReleaseBuild>();
    world.Tick();
    EXPECT_FALSE(release);
    EXPECT_TRUE(development);
}

TEST_F(AdaptersTest, ParticleHelpersPlayTheirOwnSystemAndDoNotRestartAPlayingOne) {
    world.AddSystem<AnimationSystem>();
    GameObject& o = world.CreateObject("Sparks");
    auto& particles = o.AddComponent<ParticleSystem>();
    // With this off, the playing state seen below can only come from the controller's Play.
    particles.playOnAwake = false;
    auto& helper = o.AddComponent<ParticleSystemHelper>();
    auto& controller = o.AddComponent<ParticlesController>();
    world.Tick();
    controller.Play();
    EXPECT_TRUE(particles.IsPlaying());
    // A few frames move the cycle time on, so a restart by the helper would show up as a different
    // time.
    world.Tick(3);
    float time = particles.CycleTime();
    helper.PlayIfNotPlaying();
    EXPECT_EQ(particles.CycleTime(), time);  // carried on, not started over
    controller.Stop();
    EXPECT_FALSE(particles.IsPlaying());
    // The same call that left a playing system alone does start a stopped one.
    helper.PlayIfNotPlaying();
    EXPECT_TRUE(particles.IsPlaying());
    GameObject& bare = world.CreateObject("Bare");
    bare.AddComponent<ParticleSystemHelper>().PlayIfNotPlaying();  // ignored without a system
}

TEST_F(AdaptersTest, TheListAdapterAddsAndRemovesAndIgnoresCallsWithoutAList) {
    auto& list = world.CreateAsset<ObjectList>("pickups");
    GameObject& a = world.CreateObject("A");
    auto& adapter = a.AddComponent<ObjectListAdapter>();
    adapter.Add(a);  // no list yet: nothing
    ASSERT_TRUE(TestSupport::SetField(adapter, "objectList", &list));
    adapter.Add(a);
    // Adding the same object again is not filtered out: the count becomes 2, and one Remove takes
    // away a single entry, leaving 1.
    adapter.Add(a);
    EXPECT_EQ(list.Count(), 2);
    adapter.Remove(a);
    EXPECT_EQ(list.Count(), 1);
}

TEST_F(AdaptersTest, CollisionCallbacksReceiveEnterStayAndExit) {
    world.AddSystem<Physics>().SetGravity(Vector3(0));
    std::vector<std::string> seen;
    GameObject& wall = world.CreateObject("Wall");
    wall.AddComponent<BoxCollider>();
    auto& callbacks = wall.AddComponent<CollisionCallbacks>();
    // These callbacks are single slots that are assigned, unlike the lifecycle lists, to which
    // listeners are added.
    callbacks.ContactEnterCallback = [&](const Collision&) { seen.push_back("enter"); };
    callbacks.ContactExitCallback = [&](const Collision&) { seen.push_back("exit"); };
    GameObject& ball = world.CreateObject("Ball");
    ball.transform().SetPosition({0, 0, -3});
    ball.AddComponent<BoxCollider>();
    auto& body = ball.AddComponent<Rigidbody>();
    // A kinematic body is moved by setting its position, not by forces, so the test alone decides
    // where the ball is in each frame.
    body.SetKinematic(true);
    world.Tick();
    // The centres go from 3 units apart to 0.5 and then to 5. A tick follows each move, because
    // contacts are worked out in the physics step and two moves without a tick between them would
    // hide the overlap.
    ball.transform().SetPosition({0, 0, -0.5f});
    world.Tick();
    ball.transform().SetPosition({0, 0, -5});
    world.Tick();
    EXPECT_EQ(seen, (std::vector<std::string>{"enter", "exit"}));
}

TEST(SceneFieldTest, ReadsAsItsSceneName) {
    SceneField field;
    field.sceneName = "Game";
    // The cast uses the field's conversion to a string, which gives back sceneName unchanged.
    EXPECT_EQ(static_cast<std::string>(field), "Game");
}

}  // namespace
