// Trigger and collision events: once per pair, to both sides, with the right other collider,
// transform and contacts; what ends a pair; errors in callbacks.
#include <gtest/gtest.h>

#include <stdexcept>

#include "PhysicsWorld.h"

namespace Engine::Testing {
namespace {

using Changes = std::vector<std::string>;

// Attaches a ContactLog to the objects of interest, runs the simulation and compares what each
// side heard. Changes() gives the enters and exits in order, Count() tells how many events of a
// kind came, and First() gives the details of one. Stays are therefore checked by number, apart
// from the order of the changes. Components on one object are called in the order they were added,
// which some tests use to put a script ahead of the log.
class ContactTest : public PhysicsWorld {
protected:
    // A ball tagged "Player" dropped from `height` at x, z = 0.
    GameObject& Player(float height) {
        GameObject& player = Ball("Player", {0, height, 0});
        player.SetTag("Player");
        Body(player);
        return player;
    }
    // The trigger gets no Rigidbody, so it reports a pair only when the other collider belongs to
    // a body.
    GameObject& Trigger(std::string name, const Vector3& position, const Vector3& size = Vector3(1)) {
        GameObject& trigger = Box(std::move(name), position, size);
        ColliderOf(trigger).SetTrigger(true);
        return trigger;
    }
};

TEST_F(ContactTest, ATriggerReportsEnterAndExitOncePerPairToBothSides) {
    GameObject& goal = Trigger("Goal", {0, 5, 0});
    goal.SetTag("Goal");
    ContactLog& goalLog = Log(goal);
    GameObject& player = Player(8);
    ContactLog& playerLog = Log(player);
    // The goal spans y = 4.5 to 5.5. The ball, of radius 0.5, touches it after falling 2 m and is
    // clear after 4 m, which is roughly step 32 to step 45 of the 100, so there is room for more
    // than three stays.
    world.Tick(100);  // falls through the goal and far below it

    EXPECT_EQ(goalLog.Changes(), (Changes{"TriggerEnter", "TriggerExit"}));
    EXPECT_EQ(playerLog.Changes(), (Changes{"TriggerEnter", "TriggerExit"}));
    EXPECT_GT(goalLog.Count("TriggerStay"), 3);
    EXPECT_EQ(goalLog.Count("TriggerStay"), playerLog.Count("TriggerStay"));
    for (const auto& entry : goalLog.entries) {
        EXPECT_EQ(entry.other, &ColliderOf(player));
        EXPECT_TRUE(entry.other->gameObject().CompareTag("Player"));
    }
    for (const auto& entry : playerLog.entries) EXPECT_TRUE(entry.other->gameObject().CompareTag("Goal"));
    // Entered when the ball's bottom passed the goal's top (y = 5.5), left below its bottom.
    const auto* enter = goalLog.First("TriggerEnter");
    const auto* exit = goalLog.First("TriggerExit");
    EXPECT_LT(enter->frame, exit->frame);
    // The frames of enter and exit bring no stay of their own, and each frame between them brings
    // one: an enter at frame 32 and an exit at 45 would give 12 stays.
    EXPECT_EQ(goalLog.Count("TriggerStay"), exit->frame - enter->frame - 1);
}

TEST_F(ContactTest, ACollisionRecordsTheOtherSideItsTransformContactsAndRelativeVelocity) {
    GameObject& ground = Ground();
    ContactLog& groundLog = Log(ground);
    GameObject& player = Player(3);
    ContactLog& playerLog = Log(player);
    // The ball needs about 36 steps to fall 2.5 m, which leaves some 44 steps of resting contact
    // for the stays.
    world.Tick(80);

    EXPECT_EQ(playerLog.Changes(), Changes{"CollisionEnter"});  // rests: no exit
    EXPECT_EQ(groundLog.Changes(), Changes{"CollisionEnter"});
    EXPECT_GT(playerLog.Count("CollisionStay"), 20);

    // Each side sees the pair from its own place. The normal points from the other collider
    // towards the listener, and relativeVelocity is the other's velocity minus the listener's: 0 -
    // (-7) = 7 for the ball, -7 - 0 = -7 for the ground.
    const auto& hit = *playerLog.First("CollisionEnter");
    EXPECT_EQ(hit.collision.collider, &ColliderOf(ground));
    // Static ground has no body, so rigidbody is null and transform falls back to the collider's
    // own.
    EXPECT_EQ(hit.collision.rigidbody, nullptr);
    EXPECT_EQ(hit.collision.transform, &ground.transform());
    ASSERT_FALSE(hit.contacts.empty());
    for (const ContactPoint& contact : hit.contacts) {
        EXPECT_NEAR(contact.normal.y, 1, 1e-3f);  // from the ground towards the ball
        EXPECT_NEAR(contact.point.y, 0, 0.1f);    // the ball sinks in by up to one step's fall
        EXPECT_LE(contact.separation, ContactTracker::kContactOffset);
    }
    // Falling 2.5 m gives about 7 m/s: the ground comes up at the ball.
    EXPECT_NEAR(hit.collision.relativeVelocity.y, 7, 0.3f);

    const auto& seenByGround = *groundLog.First("CollisionEnter");
    EXPECT_EQ(seenByGround.collision.collider, &ColliderOf(player));
    EXPECT_EQ(seenByGround.collision.rigidbody, player.GetComponent<Rigidbody>());
    EXPECT_EQ(seenByGround.collision.transform, &player.transform());
    EXPECT_NEAR(seenByGround.collision.relativeVelocity.y, -7, 0.3f);
    ASSERT_EQ(seenByGround.contacts.size(), hit.contacts.size());
    EXPECT_NEAR(seenByGround.contacts[0].normal.y, -1, 1e-3f);
}

TEST_F(ContactTest, AChildColliderReportsToItsObjectAndToItsBodysObject) {
    GameObject& ground = Ground();
    ContactLog& groundLog = Log(ground);
    // The player has a body but no collider of its own, so whatever its log hears must have come
    // up from the child.
    GameObject& player = world.CreateObject("Player");
    player.SetTag("Player");
    player.transform().SetPosition({0, 2, 0});
    Body(player);
    ContactLog& bodyLog = Log(player);
    GameObject& feet = Ball("Feet", {0, 2, 0}, 0.5f, &player.transform());
    ContactLog& feetLog = Log(feet);
    world.Tick(60);

    EXPECT_EQ(feetLog.Changes(), Changes{"CollisionEnter"});
    EXPECT_EQ(bodyLog.Changes(), Changes{"CollisionEnter"});
    EXPECT_EQ(bodyLog.First("CollisionEnter")->other, &ColliderOf(ground));
    const auto& seen = *groundLog.First("CollisionEnter");
    EXPECT_EQ(seen.collision.collider, &ColliderOf(feet));
    EXPECT_EQ(seen.collision.transform, &player.transform());  // the body's, not the collider's
    EXPECT_TRUE(seen.collision.transform->gameObject().CompareTag("Player"));
}

TEST_F(ContactTest, ATriggerRidingOnABodyFindsTheGroundAndLeavesItOnAJump) {
    // The character's ground detection: a trigger below the body, on a child object.
    GameObject& ground = Ground();
    GameObject& player = Player(1);
    Rigidbody& body = *player.GetComponent<Rigidbody>();
    ContactLog& playerLog = Log(player);
    // The box's underside is at 0.4 and the ball's at 0.5, so the feet reach 0.1 lower. This gap
    // fixes the order of events on landing and on take-off.
    GameObject& feet = Box("GroundCheck", {0, 0.5f, 0}, {0.5f, 0.2f, 0.5f}, &player.transform());
    ColliderOf(feet).SetTrigger(true);
    ContactLog& feetLog = Log(feet);
    world.Tick(40);
    // One enter also shows that the trigger ignores the player's own ball, which it overlaps from
    // the start.
    ASSERT_EQ(feetLog.Changes(), Changes{"TriggerEnter"});
    EXPECT_EQ(feetLog.First("TriggerEnter")->other, &ColliderOf(ground));
    EXPECT_TRUE(feetLog.First("TriggerEnter")->other->gameObject().CompareTag("Track"));
    EXPECT_EQ(ColliderOf(feet).AttachedRigidbody(), &body);

    // At 8 m/s upwards the flight lasts 2 * 8 / 9.81 = 1.63 s, about 82 steps. After 20 steps the
    // player is still rising, and the 100 that follow cover the landing.
    body.AddForce({0, 8, 0}, ForceMode::VelocityChange);
    world.Tick(20);
    EXPECT_EQ(feetLog.Changes(), (Changes{"TriggerEnter", "TriggerExit"}));
    world.Tick(100);  // up and down again
    EXPECT_EQ(feetLog.Changes(), (Changes{"TriggerEnter", "TriggerExit", "TriggerEnter"}));
    // The body's object hears its trigger child too (the feet reach the ground before the ball
    // does and leave it after), and never the pair of its own two colliders.
    EXPECT_EQ(playerLog.Changes(), (Changes{"TriggerEnter", "CollisionEnter", "CollisionExit", "TriggerExit",
                                            "TriggerEnter", "CollisionEnter"}));
    for (const auto& entry : playerLog.entries) EXPECT_EQ(entry.other, &ColliderOf(ground));
}

// Colliders that ride on a body never pair with it in Bullet's broadphase (their contacts would
// be dropped anyway); with everyone else they pair as before.
TEST_F(ContactTest, ABodyAndTheTriggersItCarriesAreNoPairButEachPairsWithOthers) {
    struct Case {
        const char* name;
        bool ground;  // a static floor under the runners
        int runners;  // each a ball with a body, a ground sensor and a carried ball below it
        int pairs;    // expected in the broadphase
    };
    const Case cases[] = {
        {"one runner alone", false, 1, 0},
        {"one runner on the ground", true, 1, 3},   // its ball, sensor and carried ball, each with the floor
        {"two runners side by side", false, 2, 9},  // every collider of one with every one of the other
        {"two runners on the ground", true, 2, 9 + 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<GameObject*> made;
        if (c.ground) made.push_back(&Ground());
        for (int i = 0; i < c.runners; ++i) {
            float x = 0.2f * static_cast<float>(i);
            GameObject& runner = Ball("Runner", {x, 0.5f, 0});
            Body(runner).SetUseGravity(false);
            GameObject& sensor = Box("GroundSensor", {x, 0.2f, 0}, Vector3(0.4f), &runner.transform());
            GameObject& carried = Ball("Carried", {x, 0.3f, 0}, 0.3f, &runner.transform());
            ColliderOf(sensor).SetTrigger(true);
            ColliderOf(carried).SetTrigger(true);
            made.push_back(&runner);
        }
        world.Tick(2);
        EXPECT_EQ(physics.BroadphasePairs(), c.pairs);
        for (GameObject* object : made) world.Destroy(*object);
        world.Tick();
        EXPECT_EQ(physics.BroadphasePairs(), 0);
    }
}

TEST_F(ContactTest, CollidersOfTwoBodiesArePairedPartByPart) {
    // A table of two boxes side by side, and a crate dropped on the right one.
    GameObject& table = world.CreateObject("Table");
    Rigidbody& tableBody = Body(table);
    // A kinematic table hangs in place with nothing under it and is not pushed down by the crate.
    tableBody.SetKinematic(true);
    GameObject& left = Box("Left", {-1, 0, 0}, Vector3(1), &table.transform());
    GameObject& right = Box("Right", {1, 0, 0}, Vector3(1), &table.transform());
    ContactLog& leftLog = Log(left);
    ContactLog& rightLog = Log(right);
    GameObject& crate = world.CreateObject("Crate");
    crate.transform().SetPosition({1, 3, 0});
    Body(crate);
    Box("Lid", {1, 3.2f, 0}, {1, 0.2f, 1}, &crate.transform());
    // Only the lower box can reach the table. It falls 2.2 m onto the right box, and the gap of 1
    // between the crate and the left box keeps that one out of the pairs.
    GameObject& bottom = Box("Bottom", {1, 2.8f, 0}, {1, 0.2f, 1}, &crate.transform());
    ContactLog& crateLog = Log(crate);
    world.Tick(60);

    EXPECT_TRUE(leftLog.entries.empty());
    EXPECT_EQ(rightLog.Changes(), Changes{"CollisionEnter"});
    EXPECT_EQ(rightLog.First("CollisionEnter")->other, &ColliderOf(bottom));
    EXPECT_EQ(crateLog.Changes(), Changes{"CollisionEnter"});
    EXPECT_EQ(crateLog.First("CollisionEnter")->other, &ColliderOf(right));
    // The body sits on the table, so the transform is the table's although the collider is the
    // right box.
    EXPECT_EQ(crateLog.First("CollisionEnter")->collision.transform, &table.transform());
}

TEST_F(ContactTest, APairNeedsARigidbodyAndAKinematicOneIsEnough) {
    GameObject& zone = Trigger("Zone", {0, 0, 0}, Vector3(2));
    ContactLog& zoneLog = Log(zone);
    GameObject& wall = Box("Wall", {0, 0, 0});  // static, overlapping the static zone
    ContactLog& wallLog = Log(wall);
    GameObject& cart = Box("Cart", {5, 0, 0});
    Body(cart).SetKinematic(true);
    ContactLog& cartLog = Log(cart);
    world.Tick(5);
    EXPECT_TRUE(zoneLog.entries.empty());
    EXPECT_TRUE(wallLog.entries.empty());

    // The cart travels from x = 5 to -5. It touches the zone near x = 1.5, then the wall near x =
    // 1, and leaves both on the far side within the 40 steps.
    for (int i = 0; i < 40; ++i) {
        cart.transform().Translate({-0.25f, 0, 0});  // by hand, through the zone and the wall
        world.Tick();
    }
    EXPECT_EQ(zoneLog.Changes(), (Changes{"TriggerEnter", "TriggerExit"}));
    EXPECT_EQ(wallLog.Changes(), (Changes{"CollisionEnter", "CollisionExit"}));
    EXPECT_EQ(cartLog.Count("TriggerEnter"), 1);
    EXPECT_EQ(cartLog.Count("CollisionEnter"), 1);
    // A kinematic body moved by hand still has a velocity, taken from its movement: -0.25 m in a
    // step of 0.02 s is -12.5 m/s.
    EXPECT_NEAR(wallLog.First("CollisionEnter")->collision.relativeVelocity.x, -12.5f, 1e-2f);
}

TEST_F(ContactTest, DisablingAColliderEndsItsPairsAtOnceWithAnExitToTheOtherSideOnly) {
    GameObject& zone = Trigger("Zone", {0, 0, 0}, Vector3(4));
    ContactLog& zoneLog = Log(zone);
    GameObject& player = Player(0);
    player.GetComponent<Rigidbody>()->SetUseGravity(false);
    ContactLog& playerLog = Log(player);
    world.Tick(3);
    ASSERT_EQ(playerLog.Changes(), Changes{"TriggerEnter"});

    ColliderOf(zone).SetEnabled(false);
    // The exit is delivered inside SetEnabled, with no tick in between. Callers must expect
    // callbacks to run before SetEnabled returns.
    EXPECT_EQ(playerLog.Changes(), (Changes{"TriggerEnter", "TriggerExit"}));  // at once
    EXPECT_EQ(playerLog.entries.back().other, &ColliderOf(zone));
    // The count is taken after the disable, so what is checked here is that later steps bring the
    // zone nothing more, just as the player gets no second exit.
    size_t zoneEvents = zoneLog.entries.size();
    world.Tick(3);
    EXPECT_EQ(zoneLog.entries.size(), zoneEvents);
    EXPECT_EQ(playerLog.Changes(), (Changes{"TriggerEnter", "TriggerExit"}));

    ColliderOf(zone).SetEnabled(true);
    // A new pair is found by a step, not by SetEnabled, so the enter needs this tick.
    world.Tick();
    EXPECT_EQ(playerLog.Changes(), (Changes{"TriggerEnter", "TriggerExit", "TriggerEnter"}));
}

// Counts the collision events of an object that the test destroys.
class CollisionCounter : public Script<CollisionCounter> {
public:
    void OnCollisionEnter(const Collision&) override { ++*count; }
    void OnCollisionStay(const Collision&) override { ++*count; }
    void OnCollisionExit(const Collision&) override { ++*count; }
    // Points to a counter owned by the test, which can still be read once the object and this
    // script are gone. It has to be set before the first event, because the callbacks do not check
    // for null.
    int* count = nullptr;
};

TEST_F(ContactTest, DestroyingAnObjectEndsItsPairsWhenItGoes) {
    GameObject& ground = Ground();
    ContactLog& groundLog = Log(ground);
    GameObject& player = Player(0.5f);
    int playerEvents = 0;
    player.AddComponent<CollisionCounter>().count = &playerEvents;
    // The ball starts just touching the ground, so contact begins in the first step: one enter and
    // two stays make the three events.
    world.Tick(3);
    ASSERT_EQ(groundLog.Changes(), Changes{"CollisionEnter"});
    ASSERT_EQ(playerEvents, 3);

    // The address is taken while the collider exists. Afterwards it is only compared with the
    // recorded pointer and never dereferenced.
    Collider* gone = &ColliderOf(player);
    world.Destroy(player);
    EXPECT_EQ(groundLog.Changes(), Changes{"CollisionEnter"});  // not before step 8
    // The step still simulates the object before removing it. The player therefore hears one more
    // stay, its fourth event, and then the ground alone gets the exit, without contacts.
    world.Tick();
    EXPECT_EQ(groundLog.Changes(), (Changes{"CollisionEnter", "CollisionExit"}));
    EXPECT_EQ(groundLog.entries.back().other, gone);
    EXPECT_TRUE(groundLog.entries.back().contacts.empty());
    EXPECT_EQ(playerEvents, 4);  // its stay of the last step, and nothing at its end
    world.Tick(3);
    EXPECT_EQ(groundLog.entries.back().event, "CollisionExit");
}

// The hoop: disables its own collider when the player enters.
class OneShotGate : public Script<OneShotGate> {
public:
    void OnTriggerEnter(Collider& other) override {
        if (!other.gameObject().CompareTag("Player")) return;
        ++entered;
        // This ends the pair while its enter is still being delivered, so the dispatch must cope
        // with pairs changing under it.
        GetComponent<Collider>()->SetEnabled(false);
    }
    int entered = 0;
};

TEST_F(ContactTest, AColliderDisabledInItsOwnEnterLeavesTheOtherSideBalanced) {
    GameObject& hoop = Trigger("Hoop", {0, 5, 0});
    // The gate is added before the log and so is called first. With the order swapped, the log
    // would hear the enter before the collider is disabled.
    OneShotGate& gate = hoop.AddComponent<OneShotGate>();
    ContactLog& hoopLog = Log(hoop);
    GameObject& player = Player(8);
    ContactLog& playerLog = Log(player);
    world.Tick(100);

    EXPECT_EQ(gate.entered, 1);
    EXPECT_TRUE(hoopLog.entries.empty());  // its collider was gone before the log's turn
    EXPECT_EQ(playerLog.Changes(), (Changes{"TriggerEnter", "TriggerExit"}));
    EXPECT_EQ(playerLog.Count("TriggerStay"), 0);
}

TEST_F(ContactTest, ATriggerTurnedSolidExitsAsTriggerAndEntersAsCollision) {
    GameObject& ground = Ground();
    // The ball's underside is 0.1 below the ground's top, and being kinematic the ball stays
    // there. The overlap lasts throughout, so the exit comes from the change of kind alone.
    GameObject& ball = Ball("Ball", {0, 0.4f, 0});
    ball.GetComponent<Collider>()->SetTrigger(true);
    Body(ball).SetKinematic(true);
    ContactLog& groundLog = Log(ground);
    world.Tick(2);
    ball.GetComponent<Collider>()->SetTrigger(false);
    world.Tick(2);
    EXPECT_EQ(groundLog.Changes(), (Changes{"TriggerEnter", "TriggerExit", "CollisionEnter"}));
}

class Throws : public Script<Throws> {
public:
    void OnTriggerEnter(Collider&) override { throw std::runtime_error("goal post broke"); }
};

TEST_F(ContactTest, AnErrorInOneCallbackIsContainedAndLogged) {
    GameObject& goal = Trigger("Goal", {0, 5, 0});
    // The throwing script goes before the log on the same object, so the log's enter shows that
    // components after the failing one are still called. The player's log shows the same for the
    // other side of the pair.
    goal.AddComponent<Throws>();
    ContactLog& goalLog = Log(goal);
    GameObject& player = Player(8);
    ContactLog& playerLog = Log(player);
    world.Tick(100);
    EXPECT_TRUE(world.log().Contains("'Goal'", LogLevel::Error));
    EXPECT_TRUE(world.log().Contains("OnTriggerEnter: goal post broke", LogLevel::Error));
    EXPECT_EQ(world.log().Count(LogLevel::Error), 1u);
    EXPECT_EQ(goalLog.Changes(), (Changes{"TriggerEnter", "TriggerExit"}));
    EXPECT_EQ(playerLog.Changes(), (Changes{"TriggerEnter", "TriggerExit"}));
}

TEST_F(ContactTest, DisabledBehavioursHearNothing) {
    GameObject& goal = Trigger("Goal", {0, 5, 0});
    ContactLog& goalLog = Log(goal);
    // Only the listening script is disabled. The goal's collider stays in the world and the ball
    // passes through it as before.
    goalLog.SetEnabled(false);
    Player(8);
    world.Tick(100);
    EXPECT_TRUE(goalLog.entries.empty());
}

}  // namespace
}  // namespace Engine::Testing
