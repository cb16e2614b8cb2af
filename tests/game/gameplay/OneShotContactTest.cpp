// The contact components that report the character once: obstacle, gap, hoop and ring.
#include <functional>

#include "game/gameplay/GapController.h"
#include "game/gameplay/HoopController.h"
#include "game/gameplay/HoopRingController.h"
#include "game/gameplay/Obstacle.h"
#include "tests/game/gameplay/GameplayWorld.h"
#include "tests/support/TestWorld.h"

using namespace GameplayTest;

namespace {

// One row of the table: how the collider is set up, whether the component switches it off once
// spent, and a function that adds the component and wires its signal, since the signal field has a
// different name in each.
struct Kind {
    const char* name;
    bool trigger;
    bool disablesItsCollider;
    std::function<void(GameObject&, Signal&)> attach;
};

// The obstacle is the one solid collider; the others are triggers. The hoop and its ring also turn
// their collider off, while the gap leaves it on.
const Kind kKinds[] = {
    {"Obstacle", false, false,
     [](GameObject& o, Signal& s) { Set(o.AddComponent<Obstacle>(), "onObstacleHit", AssetRef<Signal>(&s)); }},
    {"GapController", true, false,
     [](GameObject& o, Signal& s) { Set(o.AddComponent<GapController>(), "onGapEnter", AssetRef<Signal>(&s)); }},
    {"HoopController", true, true,
     [](GameObject& o, Signal& s) { Set(o.AddComponent<HoopController>(), "onHoopReached", AssetRef<Signal>(&s)); }},
    {"HoopRingController", true, true,
     [](GameObject& o, Signal& s) {
         Set(o.AddComponent<HoopRingController>(), "onEndLevelReached", AssetRef<Signal>(&s));
     }},
};

}  // namespace

TEST(OneShot, OnlyTheCharacterSpendsItAndOnlyOnce) {
    struct Case {
        std::vector<const char*> visitors;  // tags, in order; each passes through twice
        int raised;
    } cases[] = {
        {{"Player"}, 1},
        {{"Player", "Player"}, 1},
        {{"Untagged", "Player"}, 1},  // someone else first does not spend it
        {{"Item", "Track"}, 0},
    };
    // Each pair of kind and case gets a fresh world and target, because a spent component would
    // spoil the next count.
    for (const Kind& kind : kKinds) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(kind.name) + " visited by " + c.visitors.front());
            World local(TestSupport::QuietWorld({.frameTime = Time::kFixedDeltaTime}));
            local.AddSystem<Physics>();
            Signal signal;
            Raises raises{local, signal};
            GameObject& target = local.CreateObject(kind.name);
            auto& volume = target.AddComponent<BoxCollider>();
            volume.SetSize({2, 2, 1});
            volume.SetTrigger(kind.trigger);
            kind.attach(target, signal);
            bool colliderOnWhenRaised = true;
            // Records the collider's state at the moment of the raise, which shows that the hoop
            // and ring switch it off before they raise, not after.
            signal.AddListener([&] { colliderOnWhenRaised = volume.IsEnabled(); });
            for (const char* tag : c.visitors) {
                GameObject& visitor = local.CreateObject(tag);
                visitor.SetTag(tag);
                visitor.AddComponent<BoxCollider>();
                // A kinematic visitor goes where it is put, so it can pass through the solid
                // obstacle too while contacts are still reported.
                visitor.AddComponent<Rigidbody>().SetKinematic(true);
                for (int pass = 0; pass < 2; ++pass) {
                    // Frames last one physics step, so each of the 13 positions gets its own step.
                    // The second pass jumps back to -3 and makes a new contact.
                    for (float z = -3; z <= 3; z += 0.5f) {
                        visitor.transform().SetPosition({0, 0, z});
                        local.Tick();
                    }
                }
                local.Destroy(visitor);
                local.Tick();
            }
            EXPECT_EQ(raises.Count(), c.raised);
            bool spent = c.raised > 0;
            // The collider ends up off only if the character came and this kind disables it; after
            // Item and Track it is still on.
            EXPECT_EQ(volume.IsEnabled(), !(spent && kind.disablesItsCollider));
            if (spent) { EXPECT_EQ(colliderOnWhenRaised, !kind.disablesItsCollider); }
            EXPECT_EQ(local.log().Count(LogLevel::Error), 0u);
        }
    }
}
