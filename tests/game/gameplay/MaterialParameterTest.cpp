// Material parameter effects: the float transition's ramp and jumps, the animator's walk over its
// renderers (each with its own material instance), and the two setters, at once and as a tween.
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "game/gameplay/MaterialFloatPropertySetter.h"
#include "game/gameplay/MaterialIntPropertySetter.h"
#include "game/gameplay/ShaderAnimator.h"
#include "game/gameplay/ShaderParamFloat.h"
#include "tests/game/gameplay/GameplayWorld.h"

using namespace GameplayTest;

namespace {

// The target comes before the start value, so that callers ramping from 0 can leave the last
// argument out.
ShaderParamFloat Entry(std::string param, float finalValue, float initialValue = 0) {
    ShaderParamFloat entry;
    entry.param = std::move(param);
    entry.initialValue = initialValue;
    entry.finalValue = finalValue;
    return entry;
}

// Each step is added first, then the magnitudes are compared. From 0 to -1 by 0.5 the value climbs
// to 0.5 and 1, and 1.5 exceeds |-1|, so it becomes -1. From -3 to -1 the first sum is -2.5,
// already too large, so it lands at once. The repeated 2 in the first row shows that a finished
// entry holds its target.
TEST(ShaderParamFloatTest, StepsRampTowardsALargerTargetAndJumpToOneOfSmallerMagnitude) {
    struct Case {
        float from, target, step;
        std::vector<float> values;  // after each step
    } cases[] = {
        {0, 2, 0.5f, {0.5f, 1, 1.5f, 2, 2}},
        {0, 0.5f, 0.25f, {0.25f, 0.5f}},
        {2, 0, 0.1f, {0}},             // |2.1| > |0|: straight to the target
        {0, -1, 0.5f, {0.5f, 1, -1}},  // past the target's magnitude, whatever the sign: onto it
        {-3, -1, 0.5f, {-1}},
    };
    for (const Case& c : cases) {
        ShaderParamFloat entry = Entry("_Emission", c.target, c.from);
        entry.Start();
        for (size_t i = 0; i < c.values.size(); ++i) {
            entry.Update(c.step);
            // Exact comparison works because steps of 0.5 and 0.25 have no rounding error, and the
            // 0.1 case lands on the target itself.
            EXPECT_EQ(entry.CurrentValue(), c.values[i]) << c.from << " to " << c.target << ", step " << i;
        }
        EXPECT_TRUE(entry.IsCompleted());
    }
}

// Two child renderers and one outside the animator's object share a single material asset, so a
// write that reached the asset, or strayed beyond the children, would show up in the neighbour or
// in the asset.
class ShaderAnimatorTest : public GameplayWorld {
protected:
    ShaderAnimatorTest() {
        shared.SetFloat("_Emission", 0);
        for (const char* name : {"A", "B"}) {
            GameObject& object = world.CreateObject(name, &board.transform());
            object.AddComponent<MeshRenderer>(nullptr, &shared);
        }
        neighbour = &world.CreateObject("Neighbour").AddComponent<MeshRenderer>(nullptr, &shared);
        animator = &board.AddComponent<ShaderAnimator>();
        // Fields must be in place before the tick below, in which the animator starts. The second
        // entry has target 0 and serves the restart test.
        Set(*animator, "shaderParams", std::vector<ShaderParamFloat>{Entry("_Emission", 2), Entry("_Off", 0)});
        world.Tick();  // started: the renderers of the object and its children are found
    }
    // Reads the renderer's own material instance, not the shared asset. The child must exist,
    // since the result of Find is used unchecked.
    float Value(const char* child) {
        return board.transform().Find(child)->gameObject().GetComponent<MeshRenderer>()->GetMaterial().GetFloat(
            "_Emission");
    }

    Material& shared = NewAsset<Material>();
    GameObject& board = world.CreateObject("Board");
    MeshRenderer* neighbour = nullptr;
    ShaderAnimator* animator = nullptr;
};

TEST_F(ShaderAnimatorTest, ATransitionRampsOneUnitPerSecondOnEveryRendererAndThenSwitchesOff) {
    animator->StartTransition("_Emission");
    EXPECT_TRUE(animator->IsEnabled());
    world.Tick(50);  // one second of game time
    EXPECT_NEAR(Value("A"), 1, 1e-4f);
    EXPECT_NEAR(Value("B"), 1, 1e-4f);
    world.Tick(50);  // frame times add up to 2 within float rounding; one more frame passes it
    EXPECT_NEAR(Value("A"), 2, 1e-4f);
    world.Tick(2);
    // Exact now: the step that passes 2 is replaced by the target, which removes the rounding
    // gathered over 100 frames.
    EXPECT_EQ(Value("A"), 2);
    EXPECT_EQ(Value("B"), 2);
    world.Tick();
    EXPECT_FALSE(animator->IsEnabled());
    // Another object on the same material asset keeps its own value, and so does the asset.
    EXPECT_EQ(neighbour->GetMaterial().GetFloat("_Emission"), 0);
    EXPECT_EQ(shared.GetFloat("_Emission"), 0);
}

TEST_F(ShaderAnimatorTest, ACompletedEntryStartedAgainLandsOnItsTargetInItsFirstFrame) {
    ShaderAnimator& a = *animator;
    a.StartTransition("_Emission");
    // 2.2 s, enough for the two-second ramp to complete.
    world.Tick(110);
    a.StartTransition("_Emission");
    world.Tick();
    EXPECT_EQ(Value("A"), 2);
    // A target of 0 after reaching 2 elsewhere: the first frame writes 0.
    a.StartTransition("_Off");
    world.Tick();
    EXPECT_EQ(board.transform().Find("A")->gameObject().GetComponent<MeshRenderer>()->GetMaterial().GetFloat("_Off"),
              0);
}

TEST_F(ShaderAnimatorTest, AnUnknownNameChangesNothingAndADisabledAnimatorStaysDisabled) {
    world.Tick();  // nothing runs: it switches itself off
    // Has to hold first, or the later check could not tell that the unknown name left the animator
    // off.
    ASSERT_FALSE(animator->IsEnabled());
    animator->StartTransition("_emission");  // names are case-sensitive
    world.Tick(5);
    EXPECT_FALSE(animator->IsEnabled());
    EXPECT_EQ(Value("A"), 0);
}

// The renderer fields are left unassigned here; tests that want a write must set them, and one
// test relies on their absence.
class MaterialSetterTest : public GameplayWorld {
protected:
    MaterialSetterTest() {
        for (MeshRenderer** r : {&first, &second})
            *r = &world.CreateObject("Shape").AddComponent<MeshRenderer>(nullptr, &shared);
        GameObject& object = world.CreateObject("Setters");
        floats = &object.AddComponent<MaterialFloatPropertySetter>();
        ints = &object.AddComponent<MaterialIntPropertySetter>();
        floats->propertyName = "_Glow";
        ints->propertyName = "_Mode";
    }
    Material& shared = NewAsset<Material>();
    MeshRenderer* first = nullptr;
    MeshRenderer* second = nullptr;
    MaterialFloatPropertySetter* floats = nullptr;
    MaterialIntPropertySetter* ints = nullptr;
};

TEST_F(MaterialSetterTest, WithoutARendererTheSettersDoNothing) {
    floats->SetFloat(3);
    ints->SetInt(3);
    // Asked before any GetMaterial call, so that the test itself cannot be what gives the renderer
    // its own material.
    EXPECT_FALSE(first->HasOwnMaterial());
    EXPECT_EQ(shared.GetFloat("_Glow"), 0);
    EXPECT_EQ(shared.GetInt("_Mode"), 0);
}

TEST_F(MaterialSetterTest, TheSettersWriteTheirRenderersOwnMaterialOnly) {
    Set(*floats, "renderer", Handle<Renderer>(first));
    Set(*ints, "renderer", Handle<Renderer>(first));
    floats->SetFloat(0.75f);
    ints->SetInt(4);
    EXPECT_EQ(first->GetMaterial().GetFloat("_Glow"), 0.75f);
    EXPECT_EQ(first->GetMaterial().GetInt("_Mode"), 4);
    // The second renderer uses the same asset, so a 0 here shows that the write stayed with the
    // first one.
    EXPECT_EQ(second->GetMaterial().GetFloat("_Glow"), 0);
    EXPECT_EQ(second->GetMaterial().GetInt("_Mode"), 0);
    EXPECT_EQ(shared.GetFloat("_Glow"), 0);
}

// The tween starts from the 0.5 written just before, not from 0: halfway to 1 is 0.75, where a
// start from 0 would give 0.5. Its length is left at the component's default, which the 50 frames
// show to be one second.
TEST_F(MaterialSetterTest, ATweenMovesFromThePresentValueToTheTargetAndInvokesOnCompleteOnce) {
    Set(*floats, "renderer", Handle<Renderer>(first));
    // With a linear ease, half the time is exactly half the way, which the 0.75 below depends on.
    Set(*floats, "ease", Ease::Linear);
    int completed = 0;
    EventList<> onComplete;
    onComplete.Add([&] { ++completed; });
    Set(*floats, "onComplete", onComplete);
    floats->SetFloat(0.5f);
    floats->SetFloatTween(1);
    world.Tick(25);  // half a second
    EXPECT_NEAR(first->GetMaterial().GetFloat("_Glow"), 0.75f, 1e-4f);
    world.Tick(25);
    EXPECT_EQ(first->GetMaterial().GetFloat("_Glow"), 1);
    EXPECT_EQ(completed, 1);
    // Extra frames after the end show that completion is not reported again.
    world.Tick(10);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(second->GetMaterial().GetFloat("_Glow"), 0);
}

}  // namespace
