// The world calls only the frame callbacks a behaviour overrides, in creation order, and a
// component look-up by type answers what dynamic_cast answers.
#include <gtest/gtest.h>

#include "Recorder.h"
#include "engine/core/FastCast.h"
#include "tests/support/TestWorld.h"

using namespace Engine;
using namespace EngineTest;

namespace {

struct Plain : Script<Plain> {};
struct PublicUpdate : Script<PublicUpdate> {
    void Update() override {}
};
class PrivateLate : public Script<PrivateLate> {
    void LateUpdate() override {}
};
struct FixedBase : Script<FixedBase> {
protected:
    void FixedUpdate() override {}
};
struct FromFixedBase : Script<FromFixedBase, FixedBase> {};

TEST(FrameCallbacks, AClassCountsWhatItOrAnyBaseBelowBehaviourOverrides) {
    EXPECT_EQ(Plain::OverriddenByClass(), FrameCallbacks::None);
    EXPECT_EQ(PublicUpdate::OverriddenByClass(), FrameCallbacks::Update);
    EXPECT_EQ(PrivateLate::OverriddenByClass(), FrameCallbacks::LateUpdate);
    EXPECT_EQ(FromFixedBase::OverriddenByClass(), FrameCallbacks::FixedUpdate);
    EXPECT_EQ(Recorder::OverriddenByClass(), FrameCallbacks::All);
}

// Behaviours without frame callbacks between recorders change nothing in the order, also when
// some are destroyed and others take their place (and perhaps their addresses).
TEST(FrameCallbacks, UpdatesKeepCreationOrderAcrossDestructionAndLateEnabling) {
    Journal journal;
    World world{TestSupport::QuietWorld()};
    GameObject& object = world.CreateObject("o");
    AttachRecorder(object, journal, "a");
    Plain& plain = object.AddComponent<Plain>();
    Recorder& late = AttachRecorder(object, journal, "b", false);
    Recorder& doomed = AttachRecorder(object, journal, "c");
    AttachRecorder(object, journal, "d");
    world.Tick();
    world.Destroy(plain);
    world.Destroy(doomed);
    world.Tick();
    late.SetEnabled(true);
    for (int i = 0; i < 4; ++i) object.AddComponent<Plain>();
    AttachRecorder(object, journal, "e");
    journal.clear();
    world.Tick();  // b and e start now
    world.Tick();
    Journal updates;
    for (auto& entry : journal)
        if (entry.ends_with(".Update")) updates.push_back(entry);
    EXPECT_EQ(updates, (Journal{"a.Update", "b.Update", "d.Update", "e.Update", "a.Update", "b.Update", "d.Update",
                                "e.Update"}));
}

// A destroyed object's behaviours leave every frame list, also when a component destroyed on its
// own goes in the same frame and new behaviours are made at once (often at the freed addresses).
TEST(FrameCallbacks, ADestroyedObjectsBehavioursAreNeverCalledAgain) {
    Journal journal;
    World world{TestSupport::QuietWorld()};
    GameObject& keep = world.CreateObject("keep");
    AttachRecorder(keep, journal, "a");
    Recorder& loose = AttachRecorder(keep, journal, "b");
    GameObject& level = world.CreateObject("level");
    AttachRecorder(level, journal, "c");
    AttachRecorder(world.CreateObject("child", &level.transform()), journal, "d");
    AttachRecorder(keep, journal, "e");
    world.Tick();
    world.Destroy(loose);
    world.Destroy(level);
    world.Tick();
    GameObject& next = world.CreateObject("next");
    AttachRecorder(next, journal, "f");
    AttachRecorder(world.CreateObject("next child", &next.transform()), journal, "g");
    AttachRecorder(keep, journal, "h");
    world.Tick();  // f, g and h start
    journal.clear();
    world.Tick();
    Journal calls;
    for (auto& entry : journal)
        if (entry.ends_with(".Update") || entry.ends_with(".LateUpdate")) calls.push_back(entry);
    EXPECT_EQ(calls, (Journal{"a.Update", "e.Update", "f.Update", "g.Update", "h.Update", "a.LateUpdate",
                              "e.LateUpdate", "f.LateUpdate", "g.LateUpdate", "h.LateUpdate"}));
}

struct Clickable {
    virtual ~Clickable() = default;
    int clicks = 0;
};
struct Button : Script<Button>, Clickable {};
struct Label : Script<Label> {};

TEST(FastCast, AnswersAsDynamicCastDoesOnFirstAndLaterCalls) {
    World world{TestSupport::QuietWorld()};
    GameObject& object = world.CreateObject("o");
    object.AddComponent<Button>();
    object.AddComponent<Label>();
    for (int round = 0; round < 3; ++round)
        for (auto& c : object.Components()) {
            Component* component = c.get();
            const Component* constant = component;
            EXPECT_EQ(FastCast<Clickable>(component), dynamic_cast<Clickable*>(component));
            EXPECT_EQ(FastCast<Button>(component), dynamic_cast<Button*>(component));
            EXPECT_EQ(FastCast<Behaviour>(component), dynamic_cast<Behaviour*>(component));
            EXPECT_EQ(FastCast<Transform>(constant), dynamic_cast<const Transform*>(constant));
        }
    Component* none = nullptr;
    EXPECT_EQ(FastCast<Button>(none), nullptr);
    // The interface sits at an offset inside the button: the cast must move the pointer.
    Clickable* clickable = object.GetComponent<Clickable>();
    ASSERT_NE(clickable, nullptr);
    EXPECT_NE(static_cast<void*>(clickable), static_cast<void*>(object.GetComponent<Button>()));
}

}  // namespace
