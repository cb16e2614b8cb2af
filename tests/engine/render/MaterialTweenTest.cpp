/*
 * Checks tweens that move a material parameter or the main colour's alpha through a MeshRenderer.
 * The tweens change the renderer's own copy, so the shared material and other renderers using it
 * keep their values. The Tweens system has to be in the world before a tween is started, and each
 * tick then advances it by one frame of 0.1 seconds.
 */
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/render/MaterialTween.h"
#include "engine/render/MeshRenderer.h"
#include "tests/support/TestWorld.h"

using namespace Engine;

TEST(MaterialTween, MovesTheRenderersOwnParameterAndLeavesTheSharedMaterialAlone) {
    World world(TestSupport::QuietWorld({.frameTime = 0.1}));
    auto& tweens = world.AddSystem<Tweens>();
    Material shared;
    shared.SetFloat("_Progress", 0);
    shared.SetMainColor({1, 0, 0, 1});
    auto& cover = world.CreateObject("cover").AddComponent<MeshRenderer>(nullptr, &shared);
    auto& other = world.CreateObject("other").AddComponent<MeshRenderer>(nullptr, &shared);
    TweenMaterialFloat(tweens, cover, "_Progress", 1, 1).SetEase(Ease::Linear);
    TweenMaterialAlpha(tweens, cover, 0, 1).SetEase(Ease::Linear);
    // Five frames of 0.1 s are half of the one-second tweens. With linear easing, progress goes
    // from 0 to 0.5 and alpha from 1 to 0.5.
    world.Tick(5);  // half of the second
    EXPECT_NEAR(cover.GetMaterial().GetFloat("_Progress"), 0.5f, 1e-4f);
    EXPECT_NEAR(cover.GetMaterial().MainColor().a, 0.5f, 1e-4f);
    // The alpha tween leaves the other channels as they were, so red is compared exactly.
    EXPECT_EQ(cover.GetMaterial().MainColor().r, 1);
    // This runs to 1.5 s, past the end of both tweens; the value must stop at its target of 1 and
    // not overshoot.
    world.Tick(10);
    EXPECT_FLOAT_EQ(cover.GetMaterial().GetFloat("_Progress"), 1);
    EXPECT_FLOAT_EQ(shared.GetFloat("_Progress"), 0);
    EXPECT_FALSE(other.HasOwnMaterial());
}

TEST(MaterialTween, IsDroppedWithItsRenderer) {
    World world(TestSupport::QuietWorld({.frameTime = 0.1}));
    auto& tweens = world.AddSystem<Tweens>();
    Material shared;
    auto& cover = world.CreateObject("cover").AddComponent<MeshRenderer>(nullptr, &shared);
    bool completed = false;
    TweenMaterialFloat(tweens, cover, "_Progress", 1, 1).OnComplete([&] { completed = true; });
    world.Destroy(cover.gameObject());
    // Twenty frames are 2 s, twice the tween's length, so a tween that outlived its renderer would
    // have completed and set the flag.
    world.Tick(20);
    EXPECT_FALSE(completed);
    EXPECT_EQ(tweens.ActiveCount(), 0);
}
