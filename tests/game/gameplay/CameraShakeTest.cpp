// Shakes of a camera's local position through the real tween manager.
#include <algorithm>
#include <cmath>

#include "engine/tween/Ease.h"
#include "game/gameplay/CameraShake.h"
#include "tests/game/gameplay/GameplayWorld.h"

using namespace GameplayTest;

namespace {

const Vector3 kRest{1, 2, 3};
const Vector3 kStrength{0.5f, 0.25f, 0};

class Shaking : public GameplayWorld {
protected:
    Shaking() {
        GameObject& rig = world.CreateObject("CameraRig");
        camera = &world.CreateObject("Camera", &rig.transform()).transform();
        camera->SetLocalPosition(kRest);
        shake = &camera->gameObject().AddComponent<CameraShake>();
        Set(*shake, "shakeDuration", 0.5f);
        Set(*shake, "shakeEase", Ease::Linear);
        Set(*shake, "shakeStrenght", kStrength);
        Set(*shake, "vibrato", 10);
        Set(*shake, "randomness", 90.0f);
    }
    Vector3 Offset() const { return camera->LocalPosition() - kRest; }
    // Runs `frames` frames; the largest offset seen on each axis.
    Vector3 Run(int frames) {
        Vector3 largest{0};
        for (int i = 0; i < frames; ++i) {
            world.Tick();
            largest = glm::max(largest, glm::abs(Offset()));
        }
        return largest;
    }

    Transform* camera = nullptr;
    CameraShake* shake = nullptr;
};

}  // namespace

TEST_F(Shaking, AShakeDuringAShakeEndsTheFirstAtRestAndStartsFromThere) {
    shake->Shake();
    Vector3 first = Run(10);
    EXPECT_GT(first.x, 0.05f);
    ASSERT_NE(Offset(), Vector3(0));

    shake->Shake();
    EXPECT_EQ(camera->LocalPosition(), kRest);  // the first one brought to rest at once
    Vector3 second = Run(25);                   // 0.5 s: the whole second shake
    EXPECT_GT(second.x, 0.05f);
    EXPECT_LE(second.x, kStrength.x + 1e-6f);
    EXPECT_LE(second.y, kStrength.y + 1e-6f);
    EXPECT_EQ(second.z, 0);
    EXPECT_EQ(camera->LocalPosition(), kRest);
    EXPECT_EQ(tweens.ActiveCount(), 0);
}

TEST_F(Shaking, TheEaseShapesTheShake) {
    // An in-expo shake hardly moves in its first third, where a linear one is in full swing.
    Vector3 largest[2];
    int i = 0;
    for (Ease ease : {Ease::Linear, Ease::InExpo}) {
        world.random().Seed(7);  // the same path both times
        Set(*shake, "shakeEase", ease);
        shake->Shake();
        largest[i++] = Run(8);
        Run(20);
        ASSERT_EQ(camera->LocalPosition(), kRest);
    }
    EXPECT_GT(largest[0].x, 0.1f);
    EXPECT_LT(largest[1].x, largest[0].x * 0.25f) << largest[1].x;
}
