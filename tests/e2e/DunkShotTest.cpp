// The moment a winning player waits for, in the real game run in this process: when the score board
// breaks at the end of the track, the end shot shows its pieces falling, with the camera outside the
// goal's rings and the arch the runner ran through not between the camera and the board. (The
// basket's thin rim may cross a piece: it stands in front of the board.)
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "GameInProcess.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/data/SharedVariable.h"
#include "engine/render/Camera.h"

using namespace Engine;

namespace {

// The torus primitive the goal's rings are made of, in its own coordinates: a circle of this radius
// around the y axis, a tube of this radius around the circle.
constexpr float kTorusRadius = 0.4f;
constexpr float kTorusTube = 0.1f;
// The goal's rings: the arch the runner runs through and the basket's rim.
const char* const kArch = "Goal/Hoop/Ring";
const char* const kRings[] = {kArch, "Goal/Ring/Rim"};
constexpr int kWatchedFrames = 30;  // half a second from the break: the pieces leave the board

// How far a world point lies outside a ring's tube, in the ring's own (unscaled) coordinates: below
// zero inside the tube.
float OutsideTube(const Transform& ring, const Vector3& world) {
    Vector3 p = ring.InverseTransformPoint(world);
    float across = std::sqrt(p.x * p.x + p.z * p.z) - kTorusRadius;
    return std::sqrt(across * across + p.y * p.y) - kTorusTube;
}

// Whether the segment from the camera to `target` passes through a ring's tube.
bool Hidden(const Transform& ring, const Vector3& camera, const Vector3& target) {
    constexpr int kSteps = 200;
    for (int i = 0; i <= kSteps; ++i)
        if (OutsideTube(ring, camera + (target - camera) * (static_cast<float>(i) / kSteps)) < 0) return true;
    return false;
}

bool InShot(const Camera& camera, const Vector3& point) {
    Vector3 viewport = camera.WorldToViewportPoint(point);
    return viewport.z > 0 && viewport.x > 0 && viewport.x < 1 && viewport.y > 0 && viewport.y < 1;
}

// What the end shot showed from the board's break on.
struct BreakView {
    long long brokeAt = -1;
    int frames = 0;         // frames looked at after the break
    int framesInARing = 0;  // the camera inside a ring's tube (or nearer than its near plane)
    int piecesShown = 0;    // over all frames: pieces in the shot with the arch not in front of them
    int piecesLookedAt = 0;
};

BreakView PlayToTheBreak(int level) {
    RunOptions options = E2E::HeadlessAt(level, 4000);
    options.autoplay = true;
    E2E::GameInProcess game(options, "dunk-shot");
    World& world = game.world();
    auto* levelObject = world.FindAsset<SharedObject>("currentLevelObject");
    BreakView view;
    game.shell.stopWhen = [&] {
        const Handle<GameObject>& current = levelObject->Value();
        Camera* camera = Camera::Main(world);
        if (!current || !camera) return false;
        Transform* pieces = current->transform().Find("Goal/Board/Pieces");
        if (!pieces || !pieces->gameObject().ActiveSelf()) return false;
        if (view.brokeAt < 0) view.brokeAt = world.time().FrameCount();
        std::vector<Transform*> rings;
        for (const char* path : kRings) rings.push_back(current->transform().Find(path));
        Vector3 eye = camera->transform().Position();
        for (Transform* ring : rings) {
            // The near plane's distance in the ring's coordinates, at its smallest scale: no nearer.
            Vector3 scale = ring->LossyScale();
            float nearPlane = camera->nearClipPlane / std::min({scale.x, scale.y, scale.z});
            if (OutsideTube(*ring, eye) < nearPlane) {
                ++view.framesInARing;
                break;
            }
        }
        for (int i = 0; i < pieces->ChildCount(); ++i) {
            Vector3 piece = pieces->GetChild(i).Position();
            ++view.piecesLookedAt;
            if (InShot(*camera, piece) && !Hidden(*current->transform().Find(kArch), eye, piece)) ++view.piecesShown;
        }
        return ++view.frames >= kWatchedFrames;
    };
    game.shell.Run();
    return view;
}

}  // namespace

TEST(DunkShot, TheBoardsBreakIsInViewWithTheCameraClearOfTheRings) {
    for (int level : {1, 5, 10}) {  // the three goal layouts the end camera met a ring in
        SCOPED_TRACE("level " + std::to_string(level));
        BreakView view = PlayToTheBreak(level);
        std::printf("level %d: board broke at frame %lld; camera in a ring %d of %d frames; %d of %d pieces shown\n",
                    level, view.brokeAt, view.framesInARing, view.frames, view.piecesShown, view.piecesLookedAt);
        ASSERT_EQ(view.frames, kWatchedFrames) << "autoplay wins the level and the board breaks";
        EXPECT_EQ(view.framesInARing, 0) << "the camera flies through a ring";
        EXPECT_EQ(view.piecesShown, view.piecesLookedAt)
            << "pieces of the breaking board out of view or behind the arch";
    }
}
