// The hand-over at the end of a level, with a real falling hips body: the animated character takes
// the hips' place and momentum and the end shot watches the hips.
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
        hipsBody->SetVelocity({0, 4, 8});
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

TEST_F(EndOfLevel, TheAnimatedCharacterTakesTheHipsPlaceAndMomentum) {
    struct Case {
        const char* what;
        bool hasBody;  // the animator's object already carries a kinematic body without gravity
    };
    for (const Case& c : {Case{"body added", false}, Case{"body reused", true}}) {
        SCOPED_TRACE(c.what);
        if (c.hasBody) {
            Rigidbody& body = player->AddComponent<Rigidbody>();
            body.SetKinematic(true);
            body.SetUseGravity(false);
        }
        world.Tick(10);  // the hips rise and slow under gravity
        EXPECT_FALSE(animator->IsEnabled());
        Vector3 hipsWasAt = hips->Position();
        Vector3 velocity = hipsBody->Velocity();
        ASSERT_LT(velocity.y, 4 - 0.1f);

        controller->TriggerEndAnimation();
        EXPECT_EQ(player->transform().Position(), hipsWasAt);
        EXPECT_EQ(hips->Position(), Vector3(0));
        EXPECT_TRUE(animator->IsEnabled());
        EXPECT_TRUE(animator->IsTriggerSet("dunk"));
        ASSERT_EQ(BodyCount(*player), 1);
        Rigidbody& body = *player->GetComponent<Rigidbody>();
        EXPECT_FALSE(body.IsKinematic());
        EXPECT_TRUE(body.UseGravity());
        EXPECT_EQ(body.Velocity(), velocity);
        EXPECT_EQ(endCamera->follow.Get(), hips);
        EXPECT_EQ(endCamera->lookAt.Get(), hips);

        world.Tick();
        EXPECT_EQ(animator->CurrentState(), "Dunk");
        Vector3 fallen = velocity + physics.Gravity() * Time::kFixedDeltaTime;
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
