#include "engine/render/ParticleSystem.h"
#include "engine/ui/Text.h"
#include "game/gameplay/CounterBehavior.h"
#include "game/gameplay/Item.h"
#include "game/gameplay/ItemManager.h"
#include "game/gameplay/ItemStack.h"
#include "game/gameplay/Obstacle.h"
#include "game/gameplay/PlayerItemCollector.h"
#include "game/gameplay/PropsAnimator.h"
#include "tests/game/gameplay/GameplayWorld.h"

using namespace GameplayTest;

namespace {

// Balls as a level lays them out: under one parent, tagged "Item", a trigger sphere, a bobbing
// "Mesh" child and a glowing "Glow" child.
class Balls : public GameplayWorld {
protected:
    // Pointers to the parts of one ball, which the world owns; they hold only until the ball is
    // destroyed.
    struct Ball {
        GameObject* object;
        Item* item;
        PropsAnimator* props;
        Transform* mesh;
        ParticleSystem* glow;
        Collider* collider;
    };

    Ball MakeBall(const std::string& name, const Vector3& position) {
        GameObject& object = world.CreateObject(name, &ballsRoot.transform());
        object.SetTag("Item");
        object.transform().SetPosition(position);
        auto& sphere = object.AddComponent<SphereCollider>();
        sphere.SetTrigger(true);
        Transform& mesh = world.CreateObject("Mesh", &object.transform()).transform();
        auto& glow = world.CreateObject("Glow", &object.transform()).AddComponent<ParticleSystem>();
        // At 50 particles a second and 0.02 s a frame, about one is emitted per frame, and it
        // lives for a second. A ball that has waited 20 frames therefore still has live particles
        // when it is picked up.
        glow.rateOverTime = 50;
        glow.startLifetime = {1, 1};
        auto& props = object.AddComponent<PropsAnimator>();
        Set(props, "Mesh", Handle<Transform>(mesh));
        Set(props, "Frequency", 90.f);
        Set(props, "Amplitude", 0.2f);
        auto& item = object.AddComponent<Item>();
        Set(item, "onItemCollected", AssetRef<ObjectSignal>(&collected));
        Set(item, "fxGlow", Handle<ParticleSystem>(glow));
        return {&object, &item, &props, &mesh, &glow, &sphere};
    }

    // Steps `mover` in 0.25 m steps along z to `toZ`, one frame each.
    void Walk(GameObject& mover, float toZ) {
        Vector3 p = mover.transform().Position();
        while (p.z < toZ) {
            // The last step is cut short so that the mover ends exactly at `toZ`. Steps much
            // smaller than the one metre box keep it from jumping over a ball between two physics
            // steps.
            p.z = std::min(toZ, p.z + 0.25f);
            MoveTo(mover, p);
        }
    }

    // The opposite of the state a pick-up by touch leaves: still under its root, bobbing,
    // touchable and glowing.
    static void ExpectFree(const Ball& ball, const Transform& root) {
        EXPECT_EQ(ball.object->transform().Parent(), &root);
        EXPECT_TRUE(ball.props->IsEnabled());
        EXPECT_TRUE(ball.collider->IsEnabled());
        EXPECT_TRUE(ball.glow->IsEmitting());
    }

    GameObject& ballsRoot = world.CreateObject("Balls");
    ObjectSignal& collected = NewAsset<ObjectSignal>();
    std::vector<GameObject*> collectedObjects;

    void SetUp() override {
        collected.AddListener([this](Handle<GameObject> ball) { collectedObjects.push_back(ball.Get()); });
    }
};

}  // namespace

TEST_F(Balls, TheCharacterTouchingABallCarriesItWhereItTouched) {
    Ball ball = MakeBall("Ball", {0, 0, 3});
    GameObject& player = Mover("Player", "Player", {0, 0, 0});
    world.Tick(20);  // bobbing and glowing
    // After 0.4 s the bob is 0.2 * sin(36 degrees), about 0.12, so the later check for a mesh back
    // at zero cannot pass by chance.
    ASSERT_GT(std::abs(ball.mesh->LocalPosition().y), 0.05f);
    Vector3 before = ball.object->transform().Position();

    // Stops at the first contact, so the offset taken below is the one at which the ball was
    // touched.
    for (float z = 0.25f; collectedObjects.empty() && z < 3; z += 0.25f) MoveTo(player, {0, 0, z});
    ASSERT_EQ(collectedObjects, std::vector<GameObject*>{ball.object});
    Vector3 offset = ball.object->transform().Position() - player.transform().Position();
    EXPECT_EQ(ball.object->transform().Parent(), &player.transform());
    // Changing the parent must keep the world position; the ball does not snap to the character.
    EXPECT_NEAR(Math::Distance(ball.object->transform().Position(), before), 0, 1e-5f);
    EXPECT_FALSE(ball.props->IsEnabled());
    EXPECT_EQ(ball.mesh->LocalPosition(), Vector3(0));
    EXPECT_FALSE(ball.collider->IsEnabled());
    EXPECT_FALSE(ball.glow->IsEmitting());
    EXPECT_GT(ball.glow->ParticleCount(), 0);  // the glow already emitted fades out on its own

    // It rides along, and touching it again does not count it again.
    Walk(player, 6);
    EXPECT_NEAR(Math::Distance(ball.object->transform().Position() - player.transform().Position(), offset), 0, 1e-4f);
    EXPECT_EQ(ball.mesh->LocalPosition(), Vector3(0));
    EXPECT_EQ(collectedObjects.size(), 1u);
}

TEST_F(Balls, OnlyTheCharacterPicksABallUp) {
    for (const char* tag : {"Untagged", "Track", "Item"}) {
        // Balls from earlier rounds stay at the same place, so later visitors pass through those
        // as well, and the empty journal at the end covers them all.
        Ball ball = MakeBall(std::string("Ball near ") + tag, {10, 0, 3});
        GameObject& visitor = Mover(tag, tag, {10, 0, 0});
        Walk(visitor, 6);
        ExpectFree(ball, ballsRoot.transform());
        world.Destroy(visitor);
        world.Tick();
    }
    EXPECT_TRUE(collectedObjects.empty());
}

namespace {

// The run of Item collection as the game scene wires it: balls -> ItemManager.AddItem, obstacles
// -> ItemManager.LoseItem, the count -> the counter panel.
class Run : public Balls {
protected:
    void SetUp() override {
        // The base journal has to be set up first, since its listener is what fills
        // `collectedObjects`.
        Balls::SetUp();
        count.SetInitialValue(9);  // a stale count from an earlier level
        // Added before the first frame, in which the manager resets the count, so that reset is
        // the leading 0 in `counts`.
        count.AddChangeListener([this](int value) { counts.push_back(value); });
        Set(manager, "collectedItemsCount", AssetRef<SharedInt>(&count));
        Set(manager, "onGameOver", AssetRef<Signal>(&gameOver));
        collected.AddListener([this](Handle<GameObject> ball) { manager.AddItem(ball); });
        obstacleHit.AddListener([this] { manager.LoseItem(); });

        GameObject& panel = world.CreateObject("CounterPanel");
        label = &world.CreateObject("Count", &panel.transform()).AddComponent<Text>();
        counter = &panel.AddComponent<CounterBehavior>();
        Set(*counter, "panelTransform", Handle<Transform>(panel.transform()));
        Set(*counter, "ballTextCount", Handle<Text>(*label));
        count.AddChangeListener([this](int value) { counter->SetCounterValue(value); });
    }
    void AddObstacle(float z) {
        GameObject& wall = Box("Obstacle", {0, 0, z}, {2, 2, 0.5f});
        Set(wall.AddComponent<Obstacle>(), "onObstacleHit", AssetRef<Signal>(&obstacleHit));
    }

    SharedInt& count = NewAsset<SharedInt>();
    Signal& gameOver = NewAsset<Signal>();
    Signal& obstacleHit = NewAsset<Signal>();
    // Subscribes in its constructor, so it must be declared after `gameOver`.
    Raises gameOvers{world, gameOver};
    std::vector<int> counts;
    ItemManager& manager = world.CreateObject("ItemManager").AddComponent<ItemManager>();
    Text* label = nullptr;
    CounterBehavior* counter = nullptr;
};

}  // namespace

// Balls behave as a stack: three are picked up, then each of two hits takes the latest one left,
// so the third goes first, the second next, and the first is still carried.
TEST_F(Run, ObstacleHitsDropTheMostRecentBallsFirst) {
    Ball first = MakeBall("First", {0, 0, 2});
    Ball second = MakeBall("Second", {0, 0, 4});
    Ball third = MakeBall("Third", {0, 0, 6});
    AddObstacle(9);
    AddObstacle(12);
    GameObject& player = Mover("Player", "Player", {0, 0, 0});
    world.Tick();
    EXPECT_EQ(count.Value(), 0);  // the manager starts the count afresh

    Walk(player, 7.5f);
    EXPECT_EQ(count.Value(), 3);
    // The wall at 9 reaches from 8.75 to 9.25 and the character's box at 9.5 from 9 to 10, so they
    // overlap after the jump there. At 7.5 the box ended at 8, short of the wall.
    player.transform().SetPosition({0, 0, 9.5f});  // through the first obstacle
    world.Tick(2);
    Vector3 dropAt = third.object->transform().Position();
    player.transform().SetPosition({0, 0, 12.5f});  // and the second
    world.Tick(30);

    EXPECT_EQ(counts, (std::vector<int>{0, 1, 2, 3, 2, 1}));
    EXPECT_EQ(label->text, "1");
    EXPECT_EQ(first.object->transform().Parent(), &player.transform());
    for (const Ball* dropped : {&third, &second}) {
        EXPECT_EQ(dropped->object->transform().Parent(), &ballsRoot.transform());
        EXPECT_TRUE(dropped->collider->IsEnabled());
        EXPECT_FALSE(dropped->collider->IsTrigger());
        Rigidbody* body = dropped->object->GetComponent<Rigidbody>();
        ASSERT_NE(body, nullptr);
        EXPECT_TRUE(body->UseGravity());
        EXPECT_FALSE(body->IsKinematic());
    }
    // Thirty more frames are 0.6 s, in which even a fall from rest covers about 1.8 m.
    EXPECT_LT(third.object->transform().Position().y, dropAt.y - 1);  // it falls away under physics
    EXPECT_EQ(gameOvers.Count(), 0);
}

TEST_F(Run, AHitWithNoBallEndsTheRunAndChangesNothingElse) {
    world.Tick();
    // Removes the 0 written by the manager's reset in the first frame, so that only writes by
    // LoseItem would show.
    counts.clear();
    manager.LoseItem();
    manager.LoseItem();
    EXPECT_EQ(gameOvers.Count(), 2);
    EXPECT_EQ(count.Value(), 0);
    EXPECT_TRUE(counts.empty());
}

TEST_F(Run, ACountWrittenElsewhereThatClaimsMissingBallsIsAnIndexError) {
    world.Tick();
    // The manager goes by the shared count to tell whether a ball is left. A count of 2 with no
    // balls held therefore leads to a failed lookup instead of a game over, and the count is not
    // lowered before the throw.
    count.SetValue(2);
    EXPECT_THROW(manager.LoseItem(), IndexError);
    EXPECT_EQ(count.Value(), 2);
}

TEST_F(Balls, ADroppedBallFallingOntoTheCharacterIsCaughtAndRidesAlongKeepingItsGlow) {
    for (const char* tag : {"Item", "Untagged"}) {
        GameObject& player = Mover("Player", "Player", {20, 0, 0}, {2, 1, 2});
        player.AddComponent<PlayerItemCollector>();
        Ball ball = MakeBall(tag, {20, 2, 0});
        ball.object->SetTag(tag);
        // With the trigger off and a dynamic body added, the ball is in the state an obstacle hit
        // leaves it in, and it meets the character as a solid collision.
        ball.collider->SetTrigger(false);
        ball.object->AddComponent<Rigidbody>();
        world.Tick(40);
        // Compared as strings, since comparing the two character pointers would not compare the
        // text.
        bool caught = std::string(tag) == "Item";
        EXPECT_EQ(ball.object->transform().Parent() == &player.transform(), caught) << tag;
        EXPECT_EQ(collectedObjects.size(), caught ? 1u : 0u) << tag;
        EXPECT_TRUE(ball.glow->IsEmitting()) << tag;
        Vector3 held = ball.object->transform().LocalPosition();
        // A body still driven by gravity would change its local position during these frames.
        world.Tick(20);
        if (caught) {
            EXPECT_EQ(ball.object->transform().LocalPosition(), held);  // it rides along, not falls off
        }
        collectedObjects.clear();
        world.Destroy(player);
        world.Destroy(*ball.object);
        world.Tick();
    }
}

TEST_F(Run, TheCounterShowsThePlainNumberAndPopsInWithAnOvershoot) {
    for (auto [value, text] : {std::pair{7, "7"}, {12, "12"}, {0, "0"}, {-3, "-3"}}) {
        counter->SetCounterValue(value);
        EXPECT_EQ(label->text, text);
    }
    Transform& panel = counter->transform();
    world.Tick();
    // The panel starts hidden, at scale zero, until ShowPanel is called.
    EXPECT_EQ(panel.LocalScale(), Vector3(0));
    counter->ShowPanel();
    float largest = 0;
    // Runs 24 of the tween's 25 frames; the one after the loop completes the 0.5 s and must land
    // on exactly 1.
    for (int frame = 1; frame < 25; ++frame) {
        world.Tick();
        largest = std::max(largest, panel.LocalScale().x);
        EXPECT_LT(std::abs(panel.LocalScale().y - panel.LocalScale().x), 1e-6f);
    }
    EXPECT_GT(largest, 1.05f);  // back-out overshoots, then settles
    world.Tick();               // half a second
    EXPECT_EQ(panel.LocalScale(), Vector3(1));

    counter->HidePanel();
    world.Tick();
    EXPECT_GT(panel.LocalScale().x, 1);  // back-in swells before it shrinks
    world.Tick(24);
    EXPECT_EQ(panel.LocalScale(), Vector3(0));
}

TEST_F(Balls, AFreeBallBobsOnTheWorldUpAxisByGameTime) {
    Ball ball = MakeBall("Ball", {1, 2, 3});
    ball.object->transform().SetRotation(Math::Euler(0, 0, 90));  // its own up is world -x
    Vector3 rest = ball.mesh->Position();
    // The offset is 0.2 * sin(90 degrees * seconds), a period of 4 s. At frame 25 that is 0.5 s,
    // so 45 degrees and 0.2 * 0.7071 = 0.141.
    struct Sample {
        int frame;  // frames of 0.02 s: the game time is frame / 50 seconds
        float offset;
    } samples[] = {{25, 0.2f * 0.70710678f}, {50, 0.2f}, {100, 0}, {150, -0.2f}, {200, 0}};
    int frame = 0;
    for (const Sample& s : samples) {
        // Runs only the frames missing since the last sample, so the frame number stays in step
        // with the world's clock.
        world.Tick(s.frame - frame);
        frame = s.frame;
        Vector3 p = ball.mesh->Position();
        EXPECT_NEAR(p.y - rest.y, s.offset, 1e-4f) << s.frame;
        EXPECT_NEAR(p.x, rest.x, 1e-5f) << s.frame;
        EXPECT_NEAR(p.z, rest.z, 1e-5f) << s.frame;
    }
    // Moves on to 4.5 s, where the mesh is 0.141 above its rest; a pause that put it back to rest
    // would be noticed.
    world.Tick(25);
    Vector3 paused = ball.mesh->Position();
    world.time().SetTimeScale(0);
    world.Tick(20);
    EXPECT_EQ(ball.mesh->Position(), paused);
}

namespace {

// The run with the stack that shows the carried balls over the carrier.
class StackedRun : public Run {
protected:
    void SetUp() override {
        Run::SetUp();
        stack.itemManager = Handle<ItemManager>(manager);
        stack.origin = {0, 1, 0};
        stack.columns = 2;
        stack.rows = 2;
        stack.spacing = 0.5f;
        stack.layerHeight = 0.6f;
        stack.carriedScale = 0.5f;
    }
    ItemStack& stack = manager.gameObject().AddComponent<ItemStack>();
};

}  // namespace

TEST_F(StackedRun, SlotsFillALayerAcrossThenAheadThenUpwards) {
    struct Case {
        int index;
        Vector3 slot;
    } cases[] = {{0, {-0.25f, 1, 0}},   {1, {0.25f, 1, 0}},     {2, {-0.25f, 1, 0.5f}},
                 {3, {0.25f, 1, 0.5f}}, {4, {-0.25f, 1.6f, 0}}, {9, {0.25f, 2.2f, 0}}};
    for (const Case& c : cases) EXPECT_EQ(stack.Slot(c.index, 10), c.slot) << c.index;
    stack.columns = 0;  // nonsense from scene data still stacks: one ball per row
    stack.rows = 0;
    EXPECT_EQ(stack.Slot(2, 3), Vector3(0, 2.2f, 0));
}

TEST_F(StackedRun, ALongRunWidensTheLayersInsteadOfPilingHigher) {
    // 2 x 2 layers, at most 3 high: 12 balls fit as they are; the 13th makes the layers 3 x 3
    // with every ball and gap two thirds as big, the 28th 4 x 4 at half size, and so on.
    stack.maxLayers = 3;
    struct Case {
        int count;
        float scale;
        float top;  // the newest ball's height above the origin
    } cases[] = {{12, 0.5f, 1.2f}, {13, 1 / 3.0f, 0.4f}, {27, 1 / 3.0f, 0.8f}, {28, 0.25f, 0.3f}, {90, 1 / 6.0f, 0.4f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        EXPECT_NEAR(stack.BallScale(c.count), c.scale, 1e-4f);
        EXPECT_NEAR(stack.Slot(c.count - 1, c.count).y - 1, c.top, 1e-4f);
        for (int i = 0; i < c.count; ++i) {
            Vector3 slot = stack.Slot(i, c.count);
            ASSERT_LE(slot.y - 1, 2 * 0.6f + 1e-4f) << i;  // never above the third layer's height
            ASSERT_LT(std::abs(slot.x), 0.5f) << i;        // nor out of the first layer's footprint
            ASSERT_LT(slot.z, 1.0f) << i;
        }
    }
    stack.maxLayers = 0;  // unbounded: the old tower
    EXPECT_LT(Math::Distance(stack.Slot(89, 90), Vector3(0.25f, 1 + 22 * 0.6f, 0)), 1e-4f);
    EXPECT_EQ(stack.BallScale(90), 0.5f);
}

// However many are carried, each ball settles at its own slot of the layout for that count: across,
// ahead, up, and the layers widened once they are full.
TEST_F(StackedRun, EveryCarriedBallSettlesAtItsSlotAsTheStackGrowsAndWidens) {
    stack.maxLayers = 3;
    world.Tick();  // the manager starts with an empty list
    GameObject& carrier = world.CreateObject("Carrier");
    std::vector<GameObject*> carried;
    for (int count : {3, 4, 12, 13, 28}) {
        SCOPED_TRACE(count);
        while (static_cast<int>(carried.size()) < count) {
            GameObject& ball = world.CreateObject("Carried", &carrier.transform());
            ball.transform().SetLocalPosition({0, 0, 3});
            carried.push_back(&ball);
            manager.AddItem(Handle<GameObject>(ball));
        }
        world.Tick(100);  // two seconds to settle
        for (int i = 0; i < count; ++i)
            EXPECT_LT(
                Math::Distance(carried[static_cast<size_t>(i)]->transform().LocalPosition(), stack.Slot(i, count)),
                1e-3f)
                << i;
    }
}

TEST_F(StackedRun, CarriedBallsGlideToTheirPlacesAndADroppedOneLeavesTheStack) {
    Ball first = MakeBall("First", {0, 0, 2});
    Ball second = MakeBall("Second", {0, 0, 4});
    Ball third = MakeBall("Third", {0, 0, 6});
    AddObstacle(10);
    GameObject& player = Mover("Player", "Player", {0, 0, 0});
    Walk(player, 7.5f);
    ASSERT_EQ(count.Value(), 3);
    world.Tick(50);  // a second to settle
    const Ball* balls[] = {&first, &second, &third};
    for (int i = 0; i < 3; ++i) {
        EXPECT_LT(Math::Distance(balls[i]->object->transform().LocalPosition(), stack.Slot(i, 3)), 1e-3f) << i;
        EXPECT_LT(Math::Distance(balls[i]->object->transform().LocalScale(), Vector3(0.5f)), 1e-3f) << i;
        EXPECT_EQ(balls[i]->object->transform().Parent(), &player.transform());
    }

    player.transform().SetPosition({0, 0, 10.5f});  // through the obstacle: the third one goes
    world.Tick(2);
    ASSERT_EQ(count.Value(), 2);
    world.Tick(30);
    EXPECT_EQ(third.object->transform().Parent(), &ballsRoot.transform());
    EXPECT_EQ(manager.CollectedItems().size(), 2u);
    EXPECT_EQ(third.object->transform().LocalScale(), Vector3(1));  // its own size again
    // Physics has it now (it lies on the wall): nothing pulls it back to a slot in its new parent.
    EXPECT_GT(Math::Distance(third.object->transform().LocalPosition(), stack.Slot(2, 2)), 5);
    EXPECT_LT(Math::Distance(second.object->transform().LocalPosition(), stack.Slot(1, 2)), 1e-3f);
}

TEST_F(Run, AKnockedOffBallFliesOutOnItsOwnSide) {
    GameObject& player = Mover("Player", "Player", {0, 0, 0});
    player.transform().SetRotation(Math::Euler(0, 90, 0));  // running along world +x
    Ball left = MakeBall("Left", {0, 0, 0});
    Ball right = MakeBall("Right", {0, 0, 0});
    for (const Ball* ball : {&left, &right}) {
        ball->item->releaseVelocity = {3, 5, 2};
        ball->item->FreezeItemOnPosition(player.transform());
    }
    left.object->transform().SetLocalPosition({-0.4f, 1, 0});
    right.object->transform().SetLocalPosition({0.4f, 1, 0});
    Quaternion heading = player.transform().Rotation();
    struct Case {
        const Ball* ball;
        Vector3 local;
    } cases[] = {{&right, {3, 5, 2}}, {&left, {-3, 5, 2}}};  // the last collected goes first
    for (const Case& c : cases) {
        manager.LoseItem();
        Vector3 velocity = c.ball->object->GetComponent<Rigidbody>()->Velocity();
        EXPECT_LT(Math::Distance(velocity, heading * c.local), 1e-4f) << c.ball->object->Name();
    }
}

TEST_F(Run, ACountThatGrowsBumpsTheLabelAndOneThatFallsDoesNot) {
    Transform& shown = label->transform();
    world.Tick();
    count.SetValue(1);
    EXPECT_GT(shown.LocalScale().x, 1.2f);
    world.Tick(5);  // a tenth of a second: on the way back
    EXPECT_GT(shown.LocalScale().x, 1.0f);
    EXPECT_LT(shown.LocalScale().x, 1.5f);
    world.Tick(10);
    EXPECT_EQ(shown.LocalScale(), Vector3(1));
    count.SetValue(0);
    EXPECT_EQ(shown.LocalScale(), Vector3(1));
    world.Tick(10);
    EXPECT_EQ(shown.LocalScale(), Vector3(1));
}
