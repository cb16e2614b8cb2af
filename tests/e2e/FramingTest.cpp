// What the player sees right after a level is loaded, in the real game rendered offscreen: from
// the first frame the character is in the shot, and the first hazard (a bar or a gap) is in the
// shot for a good while before the character gets there — after a fresh start, after a win (the
// next level) and after a loss (the same level again).
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <limits>

#include "GameInProcess.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/data/SharedVariable.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "game/gameplay/GapController.h"
#include "game/gameplay/Obstacle.h"

using namespace Engine;

namespace {

constexpr long long kFrameLimit = 2400;
constexpr int kReadableFrames = 60;  // a second at 60 frames a second

bool InShot(const World& world, const Vector3& point) {
    const Camera* camera = Camera::Main(world);
    if (!camera) return false;
    Vector3 viewport = camera->WorldToViewportPoint(point);
    return viewport.z > 0 && viewport.x > 0.05f && viewport.x < 0.95f && viewport.y > 0.05f && viewport.y < 0.95f;
}

// The hazard nearest to where the character starts: an obstacle's collider or a gap's volume.
Vector3 FirstHazard(const World& world, const Vector3& start) {
    Vector3 best(0);
    float nearest = std::numeric_limits<float>::max();
    auto consider = [&](const Vector3& at) {
        if (float d = Math::Distance(at, start); d < nearest) nearest = d, best = at;
    };
    for (Obstacle* obstacle : world.FindObjectsOfType<Obstacle>())
        if (auto* collider = obstacle->GetComponent<Collider>()) consider(collider->WorldBounds().Center());
    for (GapController* gap : world.FindObjectsOfType<GapController>()) {
        auto* collider = gap->GetComponent<Collider>();
        Vector3 centre = collider ? collider->WorldBounds().Center() : gap->transform().Position();
        consider({centre.x, start.y, centre.z});  // the opening at road height, not the volume below it
    }
    return best;
}

// What one load showed: the frames after it until the character was in the shot, and the frames
// the first hazard was in the shot before the character reached it.
struct LoadView {
    std::string level;
    long long loadedAt = 0;
    long long characterAfter = -1;
    int hazardFrames = 0;
    bool characterLeftTheShot = false;
    bool hazardReached = false;
    Vector3 start{0}, hazard{0};
};

class Framing : public ::testing::Test {
protected:
    std::vector<LoadView> Play(RunOptions options, size_t loads) {
        options.offscreen = true;
        options.width = 270;  // the phone's shape at a quarter of the pixels: the same shots, drawn sooner
        options.height = 480;
        std::vector<LoadView> views;
        try {
            E2E::GameInProcess game(options, "framing");
            World& world = game.world();
            Shell& shell = game.shell;
            world.FindAsset<SharedObject>("currentLevelObject")
                ->AddChangeListener([&](const Handle<GameObject>& level) {
                    if (level) views.push_back({level->Name(), world.time().FrameCount()});
                });
            // Called before every frame: looks at the frame just drawn.
            shell.stopWhen = [&] {
                if (!views.empty()) Look(world, views.back());
                bool done = views.size() >= loads && views.back().hazardReached;
                return done || world.time().FrameCount() >= kFrameLimit;
            };
            shell.Run();
        } catch (const ShellError& error) { ADD_FAILURE() << "no offscreen rendering: " << error.what(); }
        return views;
    }

    static void Look(const World& world, LoadView& view) {
        GameObject* hips = world.FindWithTag("Player");
        if (!hips || view.hazardReached || world.time().FrameCount() < view.loadedAt) return;
        Vector3 body = hips->transform().Position() + Vector3(0, 0.4f, 0);
        if (view.characterAfter < 0) {
            view.start = body;
            view.hazard = FirstHazard(world, hips->transform().Position() - Vector3(0, 0.82f, 0));
        }
        bool seen = InShot(world, body);
        if (seen && view.characterAfter < 0) view.characterAfter = world.time().FrameCount() - view.loadedAt;
        if (!seen && view.characterAfter >= 0) view.characterLeftTheShot = true;
        float toGo = Math::Distance(Vector3(body.x, 0, body.z), Vector3(view.hazard.x, 0, view.hazard.z));
        view.hazardReached = toGo < 2.0f;
        if (!view.hazardReached && InShot(world, view.hazard)) ++view.hazardFrames;
    }

    static void ExpectFramed(const LoadView& view, const char* when) {
        std::printf(
            "%s: %s loaded at frame %lld, character in the shot %lld frame(s) later, first hazard in the "
            "shot %d frames before the character got there\n",
            when, view.level.c_str(), view.loadedAt, view.characterAfter, view.hazardFrames);
        EXPECT_EQ(view.characterAfter, 0) << when << ": the frame of the load shows the character";
        EXPECT_FALSE(view.characterLeftTheShot) << when << ": the character stays in the shot up to the first hazard";
        EXPECT_TRUE(view.hazardReached) << when;
        EXPECT_GE(view.hazardFrames, kReadableFrames) << when << ": the first hazard is seen before it comes";
    }
};

}  // namespace

TEST_F(Framing, AFreshStartAndTheNextLevelAfterAWinShowTheCharacterAndTheFirstHazard) {
    RunOptions options;
    options.autoplay = true;
    options.level = 1;
    std::vector<LoadView> views = Play(options, 2);
    ASSERT_EQ(views.size(), 2u);
    EXPECT_EQ(views[1].level, "Level_02");
    ExpectFramed(views[0], "fresh start");
    ExpectFramed(views[1], "win to next");
}

TEST_F(Framing, ARetryShowsTheCharacterAndTheFirstHazardAgain) {
    std::filesystem::path taps =
        std::filesystem::temp_directory_path() / ("dunkdash-framing-taps-" + std::to_string(::getpid()) + ".txt");
    std::ofstream(taps) << "12s tap 50% 50%\n14s tap 50% 50%\n16s tap 50% 50%\n";  // after the loss: dismiss
    RunOptions options;
    options.inputFile = taps.string();
    options.level = 10;  // its first hazard, a riser, comes 12 m after the start: no tap, and it is lost there
    std::vector<LoadView> views = Play(options, 2);
    std::filesystem::remove(taps);
    ASSERT_EQ(views.size(), 2u);
    EXPECT_EQ(views[1].level, views[0].level);
    ExpectFramed(views[1], "retry");
}
