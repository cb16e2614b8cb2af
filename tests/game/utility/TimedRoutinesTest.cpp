// Timed routines: the callbacks' order and values in every-frame and stepped runs, zero and
// negative durations, Stop, two runs at once; the timer on game and on real time.
#include <string>
#include <vector>

#include "game/utility/BetterCoroutine.h"
#include "game/utility/TimerHelper.h"
#include "tests/game/utility/UtilityWorld.h"

using namespace UtilityTest;
using Tarvex::Utility::BetterCoroutine;
using Tarvex::Utility::TimerHelper;

namespace {

// What a run reported, in order: "start", "p<value>", "end".
struct Journal {
    std::vector<std::string> lines;
    Callback Start() {
        return [this] { lines.push_back("start"); };
    }
    ProgressCallback Progress() {
        return [this](float t) { lines.push_back("p" + Round(t)); };
    }
    Callback End() {
        return [this] { lines.push_back("end"); };
    }
    static std::string Round(float t) { return std::to_string(std::lround(t * 1000)); }  // milliseconds
};

using Lines = std::vector<std::string>;

class BetterCoroutineTest : public UtilityWorld {
protected:
    std::unique_ptr<BetterCoroutine> Make(float delay, float step) {
        return std::make_unique<BetterCoroutine>(host, delay, step, journal.Start(), journal.Progress(), journal.End());
    }
    Journal journal;
};

TEST_F(BetterCoroutineTest, RunsReportTheirProgressAndEndWithTheDurationItself) {
    struct Case {
        const char* name;
        float delay, step;
        Lines insideStart;  // reported before Start returns
        int frames;
        Lines afterwards;
    } cases[] = {
        // Every frame: the last frame reports the elapsed time, which passed the duration, then the duration.
        {"every frame", 0.25f, 0, {"start"}, 3, {"start", "p100", "p200", "p300", "p250", "end"}},
        {"zero", 0, 0, {"start"}, 1, {"start", "p100", "p0", "end"}},
        {"negative", -1, 0, {"start", "p-1000", "end"}, 2, {"start", "p-1000", "end"}},
        // Frames of 0.1 s and a step of 0.25 s: the counter reaches 0.3 on every third frame.
        {"stepped", 0.65f, 0.25f, {"start"}, 7, {"start", "p300", "p600", "p650", "end"}},
    };
    for (const Case& c : cases) {
        journal.lines.clear();
        auto run = Make(c.delay, c.step);
        run->Start();
        EXPECT_EQ(journal.lines, c.insideStart) << c.name;
        EXPECT_EQ(run->IsRunning(), c.delay >= 0) << c.name;
        world.Tick(c.frames);
        EXPECT_EQ(journal.lines, c.afterwards) << c.name;
        EXPECT_FALSE(run->IsRunning()) << c.name;
        world.Tick(3);
        EXPECT_EQ(journal.lines, c.afterwards) << c.name << ": nothing after the end";
    }
}

TEST_F(BetterCoroutineTest, StopEndsTheRunWithoutItsEndAndItStaysRunning) {
    auto run = Make(1, 0);
    run->Start();
    world.Tick(2);
    run->Stop();
    world.Tick(20);
    EXPECT_EQ(journal.lines, (Lines{"start", "p100", "p200"}));
    EXPECT_TRUE(run->IsRunning());
}

TEST_F(BetterCoroutineTest, TwoStartsShareTheElapsedTimeAndStopOnlyStopsTheSecond) {
    auto run = Make(0.35f, 0);
    run->Start();
    world.Tick();
    run->Start();  // elapsed time back to 0, then both runs add each frame
    world.Tick();
    EXPECT_EQ(journal.lines, (Lines{"start", "p100", "start", "p100", "p200"}));
    run->Stop();
    world.Tick(2);
    EXPECT_EQ(journal.lines, (Lines{"start", "p100", "start", "p100", "p200", "p300", "p400", "p350", "end"}));
}

TEST_F(BetterCoroutineTest, NewTimingReachesARunningRunAndTheEndOnlyCallbackRunsOnce) {
    journal.lines.clear();
    auto run = BetterCoroutine::CreateCoroutine(host, 0.15f, journal.End());
    EXPECT_TRUE(run->IsRunning());
    run->UpdateTiming(0.45f);
    world.Tick(4);
    EXPECT_TRUE(journal.lines.empty());
    world.Tick();
    EXPECT_EQ(journal.lines, (Lines{"end"}));
    EXPECT_EQ(run->Duration(), 0.45f);
}

TEST_F(BetterCoroutineTest, ARunEndsQuietlyWithItsObjectOrItsHost) {
    auto run = Make(1, 0);
    run->Start();
    world.Tick();
    run.reset();  // the run read this object: it stops with it
    world.Tick(20);
    EXPECT_EQ(journal.lines, (Lines{"start", "p100"}));
    journal.lines.clear();
    auto second = Make(1, 0);
    second->Start();
    world.Destroy(host.gameObject());  // carried out at the end of the next frame, after its routines
    world.Tick(20);
    EXPECT_EQ(journal.lines, (Lines{"start", "p100"}));
}

class TimerHelperTest : public UtilityWorld {
protected:
    TimerHelperTest() {
        timer.duration = 1;
        timer.callback.Add([this] { ++fired; });
    }
    TimerHelper& timer = world.CreateObject("Timer").AddComponent<TimerHelper>();
    int fired = 0;
};

TEST_F(TimerHelperTest, ARealTimeTimerEndsDuringThePauseAndAGameTimeOneWaitsForIt) {
    struct Case {
        bool realtime;
        int firedWhilePaused;
    } cases[] = {{true, 1}, {false, 0}};
    for (const Case& c : cases) {
        fired = 0;
        timer.isRealtime = c.realtime;
        world.time().SetTimeScale(0);
        timer.StartTimer();
        world.Tick(12);
        EXPECT_EQ(fired, c.firedWhilePaused) << c.realtime;
        world.time().SetTimeScale(1);
        world.Tick(12);
        EXPECT_EQ(fired, 1) << c.realtime;
    }
}

TEST_F(TimerHelperTest, CancelStopsOnlyTheLatestTimerAndDestructionStopsItToo) {
    timer.StartTimer();
    world.Tick(3);
    timer.StartTimer();
    timer.CancelTimer();
    world.Tick(12);
    EXPECT_EQ(fired, 1);  // the first one still fires
    timer.StartTimer();
    world.Destroy(timer.gameObject());
    world.Tick(12);
    EXPECT_EQ(fired, 1);
}

}  // namespace
