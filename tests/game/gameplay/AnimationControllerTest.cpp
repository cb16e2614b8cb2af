// The hand-over at the end of a level, with a real falling hips body: the animated character takes
// the hips' place and momentum and the end shot watches the hips; hips still rising in a jump are
// taken back to their height at the start, without the rise.
#include <vector>

#include "engine/render/Animator.h"
#include "engine/render/VirtualCamera.h"
#include "game/gameplay/AnimationController.h"
#include "tests/game/gameplay/GameplayWorld.h"

using namespace GameplayTest;

namespace {

class EndOfLevel : public GameplayWorld {
protected:
    EndOfLevel() {
        player = &world.CreateObject("Player");
        player->transform().SetPosition({0, 1, 30});
        animator = &player->AddComponent<Animator>();
        for (const char* name : {"Run", "Dunk"}) animator->states.emplace_back().name = name;
        animator->transitions = {{"", "Dunk", "dunk"}};

        GameObject& hipsObject = world.CreateObject("hips", &player->transform());
        hipsObject.transform().SetLocalPosition({0, 1, 2});
        hipsObject.AddComponent<SphereCollider>();
        hipsBody = &hipsObject.AddComponent<Rigidbody>();
        hips = &hipsObject.transform();

        GameObject& goal = world.CreateObject("Goal");
        endCamera = &world.CreateObject("EndCamera").AddComponent<VirtualCamera>();
        endCamera->follow = goal.transform();
        endCamera->lookAt = goal.transform();

        controller = &player->AddComponent<AnimationController>();
        Set(*controller, "hips", Handle<Transform>(*hips));
        Set(*controller, "playerAnimator", Handle<Animator>(*animator));
        Set(*controller, "virtualCamera", Handle<VirtualCamera>(*endCamera));
        controller->DisableAnimator();
    }

    GameObject* player = nullptr;
    Animator* animator = nullptr;
    Transform* hips = nullptr;
    Rigidbody* hipsBody = nullptr;
    VirtualCamera* endCamera = nullptr;
    AnimationController* controller = nullptr;
};

int BodyCount(const GameObject& object) {
    std::vector<Rigidbody*> bodies;
    object.GetComponents(bodies);
    return static_cast<int>(bodies.size());
}

}  // namespace

TEST_F(EndOfLevel, TheAnimatedCharacterTakesTheHipsPlaceAndMomentumAndADunkStartsFromTheRoad) {
    struct Case {
        const char* what;
        bool hasBody;  // the animator's object already carries a kinematic body without gravity
        Vector3 hipsVelocity;
        bool inAJump;  // risen above their height at the start: the dunk takes them back down
    };
    const Vector3 kRunHeight{0, 1, 0};  // the hips' local height when the controller started
    for (const Case& c :
         {Case{"falling, body added", false, {0, -1, 8}, false}, Case{"falling, body reused", true, {0, -1, 8}, false},
          Case{"in a jump, body added", false, {0, 4, 8}, true}}) {
        SCOPED_TRACE(c.what);
        if (c.hasBody) {
            Rigidbody& body = player->AddComponent<Rigidbody>();
            body.SetKinematic(true);
            body.SetUseGravity(false);
        }
        hips->SetLocalPosition({0, 1, 2});
        hipsBody->SetVelocity(c.hipsVelocity);
        world.Tick(10);  // the hips move on under gravity
        EXPECT_FALSE(animator->IsEnabled());
        Vector3 hipsWasAt = hips->Position();
        Vector3 velocity = hipsBody->Velocity();
        ASSERT_LT(velocity.y, c.hipsVelocity.y - 0.1f);
        ASSERT_EQ(hips->LocalPosition().y > kRunHeight.y, c.inAJump);
        Vector3 dunkFrom = hipsWasAt;
        Vector3 dunkVelocity = velocity;
        if (c.inAJump) {
            dunkFrom.y = player->transform().Position().y + kRunHeight.y;
            dunkVelocity.y = 0;
        }

        controller->TriggerEndAnimation();
        EXPECT_EQ(player->transform().Position(), dunkFrom);
        EXPECT_EQ(hips->Position(), Vector3(0));
        EXPECT_TRUE(animator->IsEnabled());
        EXPECT_TRUE(animator->IsTriggerSet("dunk"));
        ASSERT_EQ(BodyCount(*player), 1);
        Rigidbody& body = *player->GetComponent<Rigidbody>();
        EXPECT_FALSE(body.IsKinematic());
        EXPECT_TRUE(body.UseGravity());
        EXPECT_EQ(body.Velocity(), dunkVelocity);
        EXPECT_EQ(endCamera->follow.Get(), hips);
        EXPECT_EQ(endCamera->lookAt.Get(), hips);

        world.Tick();
        EXPECT_EQ(animator->CurrentState(), "Dunk");
        Vector3 fallen = dunkVelocity + physics.Gravity() * Time::kFixedDeltaTime;
        EXPECT_NEAR(body.Velocity().z, fallen.z, 1e-4f);
        EXPECT_NEAR(body.Velocity().y, fallen.y, 1e-4f);

        // Back to the run for the next case.
        world.Destroy(body);
        controller->DisableAnimator();
        world.Tick();
    }
}

TEST_F(EndOfLevel, HipsWithoutABodyStopTheHandOverBeforeAnyBodyIsAdded) {
    world.Destroy(*hipsBody);
    world.Tick();
    EXPECT_THROW(controller->TriggerEndAnimation(), NullReferenceError);
    EXPECT_EQ(BodyCount(*player), 0);
}
