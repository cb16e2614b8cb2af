#include <functional>

#include "LevelFixture.h"

using namespace LevelTest;

namespace {

// Runs a call from inside the frame loop, in the Update of a given frame.
struct CallAtFrame : Script<CallAtFrame> {
    long long frame = 0;
    std::function<void()> call;
    void Update() override {
        if (world().time().FrameCount() == frame) call();
    }
};

struct Loader : ::testing::Test {
    std::filesystem::path dir = FreshDirectory("loader");
    Cycle cycle{dir, 4};
    LevelLoaderAsync& loader = *cycle.loader;
    CallAtFrame& at = cycle.world.CreateObject("driver").AddComponent<CallAtFrame>();

    void SetUp() override { loader.levelSet = &cycle.levels; }
    void TearDown() override { std::filesystem::remove_all(dir); }

    // Requests `index` in the Update of frame `frame` and runs the world to frame `until`.
    void RequestAt(long long frame, int index, long long until) {
        at.frame = frame;
        at.call = [this, index] { loader.StartLoadingLevel(index); };
        while (cycle.world.time().FrameCount() < until) cycle.world.Tick();
    }
    size_t LiveLevels() const {
        size_t n = 0;
        for (auto& o : cycle.world.Objects()) n += o->Name().rfind("Level", 0) == 0;
        return n;
    }
};

}  // namespace

TEST_F(Loader, FirstLoadCreatesInTheFrameOfTheRequestAndSignalsOneFrameLater) {
    RequestAt(3, 2, 3);
    EXPECT_EQ(cycle.LiveLevelName(), "Level2");
    EXPECT_TRUE(cycle.loadedFrames.empty());
    cycle.world.Tick();
    EXPECT_EQ(cycle.loadedFrames, std::vector<long long>{4});
}

TEST_F(Loader, AReloadDestroysTheOldCopyThenCreatesAFreshOneAFrameLater) {
    RequestAt(2, 1, 4);
    GameObject* first = cycle.currentLevelObject.Value().Get();
    Handle<GameObject> firstHandle(first);
    RequestAt(5, 1, 5);
    EXPECT_FALSE(firstHandle);    // destroyed at the end of frame 5
    EXPECT_EQ(LiveLevels(), 0u);  // the old and the new level never live together
    cycle.world.Tick();           // frame 6: the new copy
    EXPECT_EQ(cycle.LiveLevelName(), "Level1");
    EXPECT_NE(cycle.currentLevelObject.Value().Get(), nullptr);
    cycle.world.Tick();  // frame 7: the signal
    EXPECT_EQ(cycle.loadedFrames, (std::vector<long long>{3, 7}));
    EXPECT_EQ(LiveLevels(), 1u);
}

TEST_F(Loader, DeferredModeWaitsForTheSecondSignal) {
    Set(loader, "waitSignalBeforeLoad", true);
    loader.StartLoadingLevel(3);
    cycle.world.Tick(3);
    EXPECT_EQ(LiveLevels(), 0u);
    loader.LoadAfterSignal();
    EXPECT_EQ(cycle.LiveLevelName(), "Level3");
    cycle.world.Tick(3);
    loader.LoadAfterSignal();  // again: index 3 once more
    cycle.world.Tick(3);
    EXPECT_EQ(cycle.LiveLevelName(), "Level3");
    EXPECT_EQ(cycle.loadedFrames.size(), 2u);
    EXPECT_EQ(LiveLevels(), 1u);
}

TEST_F(Loader, AnIndexOutsideTheListDestroysTheOldLevelAndStops) {
    RequestAt(1, 0, 3);
    RequestAt(4, 4, 8);
    EXPECT_EQ(LiveLevels(), 0u);
    EXPECT_EQ(cycle.loadedFrames.size(), 1u);
    EXPECT_TRUE(cycle.world.log().Contains("IndexError", LogLevel::Error));
}

TEST_F(Loader, ALevelDestroyedElsewhereCountsAsNoLevel) {
    RequestAt(1, 0, 3);
    cycle.world.Destroy(*cycle.currentLevelObject.Value());
    cycle.world.Tick();
    RequestAt(5, 2, 5);
    EXPECT_EQ(cycle.LiveLevelName(), "Level2");  // created in the frame of the request
}
