/*
 * Ticks small worlds a known number of frames and checks what ran, in what order, and what still
 * exists afterwards. Recorders attached to objects write "label.Callback" into a shared journal,
 * HookRecorder adds the system hooks to it, and Of() picks out one label's entries without the
 * prefix. Tests steer a frame from inside by giving a recorder an onStart or onUpdate function.
 * Expectations therefore depend on the exact number of Tick calls made before them. The later
 * tests use worlds of their own for time scaling, object lookup and systems.
 */
#include <gtest/gtest.h>

#include "Recorder.h"
#include "tests/support/TestWorld.h"

using namespace Engine;
using namespace EngineTest;

namespace {

// Records the system hooks into the same journal as the components.
class HookRecorder : public System {
public:
    explicit HookRecorder(Journal& j) : journal(j) {}
    void OnInput(World&) override { journal.push_back("sys.Input"); }
    // std::to_string prints six decimals, so a step of 0.02 is journaled as "0.020000", the text
    // the order test compares with.
    void OnFixedStep(World&, float dt) override { journal.push_back("sys.FixedStep " + std::to_string(dt)); }
    void OnAnimate(World&) override { journal.push_back("sys.Animate"); }
    void OnRender(World&) override { journal.push_back("sys.Render"); }
    Journal& journal;
};

// Awaits before it writes, so starting it journals nothing by itself. It never finishes and holds
// the journal by reference, so the journal must outlive it.
Routine NoteEachFrame(Journal& journal) {
    for (;;) {
        co_await NextFrame{};
        journal.push_back("routine");
    }
}

struct WorldFrame : ::testing::Test {
    // 0.02 s frames: exactly one fixed step per frame.
    Journal journal;  // outlives the world, whose teardown still journals
    World world{TestSupport::QuietWorld({.frameTime = 0.02})};
    // Without an object given, creates one named after the label, so that log lines and journal
    // entries carry the same name.
    Recorder& Make(const std::string& label, GameObject* on = nullptr) {
        return AttachRecorder(on ? *on : world.CreateObject(label), journal, label);
    }
};

}  // namespace

TEST_F(WorldFrame, RunsTheStepsOfAFrameInOrder) {
    world.AddSystem<HookRecorder>(journal);
    Recorder& a = Make("a");
    a.StartRoutine(NoteEachFrame(journal));
    world.Tick();
    EXPECT_EQ(Of(journal, "a"), (Journal{"Awake", "OnEnable", "Start", "FixedUpdate", "Update", "LateUpdate"}));
    // Drops the first frame, which also holds the one-time Awake, OnEnable and Start, so the next
    // comparison sees a steady frame.
    journal.clear();
    world.Tick();
    // Components take their fixed step before the systems do, and a routine waiting for the next
    // frame resumes between Update and the animate hook.
    EXPECT_EQ(journal, (Journal{"sys.Input", "a.FixedUpdate", "sys.FixedStep 0.020000", "a.Update", "routine",
                                "sys.Animate", "a.LateUpdate", "sys.Render"}));
}

TEST_F(WorldFrame, CreationAwakensAtOnceAndStartsOnTheNextFrame) {
    Recorder& a = Make("a");
    EXPECT_EQ(Of(journal, "a"), (Journal{"Awake", "OnEnable"}));
    a.onUpdate = [&](Recorder& self) {
        // The count is already 1 during the first tick's Update. Without this test a second "b"
        // would be made on the next frame and its entries would mix with the first one's.
        if (self.world().time().FrameCount() == 1) Make("b");
    };
    world.Tick();
    EXPECT_EQ(Of(journal, "b"), (Journal{"Awake", "OnEnable"}));  // no Update, no LateUpdate yet
    world.Tick();
    EXPECT_EQ(Of(journal, "b"), (Journal{"Awake", "OnEnable", "Start", "FixedUpdate", "Update", "LateUpdate"}));
}

TEST_F(WorldFrame, ComponentsCreatedDuringStartAreStartedInTheSamePass) {
    Recorder& a = Make("a");
    // "b" is added while the Start pass is still running. The pass must reach it too, or its fixed
    // step and updates would be missing from this frame.
    a.onStart = [&](Recorder&) { Make("b"); };
    world.Tick();
    EXPECT_EQ(Of(journal, "b"), (Journal{"Awake", "OnEnable", "Start", "FixedUpdate", "Update", "LateUpdate"}));
}

// Behaviours that wait in the start list while idle frames pass, then become live at different
// moments: each starts in the first Start pass after it became live, no sooner and no later.
TEST_F(WorldFrame, ABehaviourThatBecomesLiveAfterIdleFramesStartsAtTheNextStartPass) {
    const Journal started{"Awake", "OnEnable", "Start", "FixedUpdate", "Update", "LateUpdate"};
    // The last argument attaches the recorder disabled, so it is not live until SetEnabled(true).
    Recorder& early = AttachRecorder(world.CreateObject("early"), journal, "early", false);
    GameObject& hidden = world.CreateObject("hidden");
    hidden.SetActive(false);
    Make("hidden", &hidden);
    Recorder& late = AttachRecorder(world.CreateObject("late"), journal, "late", false);
    Recorder& a = Make("a");
    world.Tick(3);  // frames in which nothing becomes live
    // Enabled by a Start that runs after its own place in the pass: it waits for the next pass.
    Recorder& b = Make("b");
    // "early" was created before "b", so its place in the pass is already behind when this runs.
    // It gets OnEnable now but no Start.
    b.onStart = [&](Recorder&) { early.SetEnabled(true); };
    world.Tick();
    // Entry 2 follows Awake and OnEnable. Finding Start there proves that the function enabling
    // "early" had its chance to run.
    EXPECT_EQ(Of(journal, "b")[2], "Start");
    EXPECT_EQ(Of(journal, "early"), (Journal{"Awake", "OnEnable"}));
    world.Tick();
    EXPECT_EQ(Of(journal, "early"), started);
    // Made live during an Update, after idle frames: the next frame's pass starts them.
    a.onUpdate = [&](Recorder& self) {
        // Three idle ticks and two single ones make 5 frames, so the Tick(3) below covers 6, 7 and
        // 8. The change comes in the last of them, and frame 9 does the starting.
        if (self.world().time().FrameCount() == 8) {
            hidden.SetActive(true);
            late.SetEnabled(true);
        }
    };
    world.Tick(3);
    EXPECT_EQ(Of(journal, "hidden"), (Journal{"Awake", "OnEnable"}));
    EXPECT_EQ(Of(journal, "late"), (Journal{"Awake", "OnEnable"}));
    world.Tick();
    EXPECT_EQ(Of(journal, "hidden"), started);
    EXPECT_EQ(Of(journal, "late"), started);
}

TEST_F(WorldFrame, DestructionIsDeferredToTheEndOfTheFrame) {
    Recorder& a = Make("a");
    Recorder& b = Make("b");
    // Handles are taken while "b" exists because they can be asked later whether their target is
    // gone. The plain reference b must not be used after the tick.
    Handle<GameObject> bObject(b.gameObject());
    Handle<Recorder> bHandle(b);
    a.onUpdate = [&](Recorder&) {
        world.Destroy(*bObject);
        EXPECT_TRUE(bHandle);  // still there until step 8
    };
    world.Tick();
    EXPECT_FALSE(bHandle);
    EXPECT_FALSE(bObject);
    // Going through an expired handle throws instead of reaching the destroyed component.
    EXPECT_THROW(bHandle->label, NullReferenceError);
    Journal bJournal = Of(journal, "b");
    // Stops the test here if the journal is too short, since end() - 3 below would otherwise point
    // before its beginning.
    ASSERT_GE(bJournal.size(), 3u);
    EXPECT_EQ(Journal(bJournal.end() - 3, bJournal.end()), (Journal{"LateUpdate", "OnDisable", "OnDestroy"}));
    EXPECT_EQ(world.ObjectCount(), 1u);
}

TEST_F(WorldFrame, DelayedDestructionWaitsScaledTime) {
    Recorder& a = Make("a");
    Handle<Recorder> handle(a);
    // The delay counts game time: 4 frames give 0.08 s, ten frames at scale 0 add nothing, and 2
    // more reach 0.12 s. Stopping at 5 frames would land on 0.10 s itself, where rounding could
    // decide the result.
    world.Destroy(a.gameObject(), 0.1f);
    world.Tick(4);  // 0.08 s
    EXPECT_TRUE(handle);
    world.time().SetTimeScale(0);
    world.Tick(10);
    EXPECT_TRUE(handle);
    world.time().SetTimeScale(1);
    world.Tick(2);  // 0.12 s of game time
    EXPECT_FALSE(handle);
}

TEST_F(WorldFrame, DestroyingAParentTakesItsChildrenParentsFirst) {
    Recorder& parent = Make("p");
    GameObject& childObject = world.CreateObject("c", &parent.transform());
    Make("c", &childObject);
    journal.clear();
    world.Destroy(parent.gameObject());
    world.Tick();
    Journal tail(journal.end() - 4, journal.end());
    // The whole family is disabled before the first OnDestroy runs, and within each round the
    // parent precedes its child.
    EXPECT_EQ(tail, (Journal{"p.OnDisable", "c.OnDisable", "p.OnDestroy", "c.OnDestroy"}));
    EXPECT_EQ(world.ObjectCount(), 0u);
}

TEST_F(WorldFrame, AnErrorEndsOnlyItsCallbackAndIsLoggedOnce) {
    Recorder& a = Make("a");
    Recorder& b = Make("b");
    a.onUpdate = [](Recorder&) { throw NullReferenceError("nothing assigned"); };
    world.Tick(3);
    // Awake, OnEnable, then Start + FixedUpdate + Update + LateUpdate, then three a frame.
    EXPECT_EQ(Of(journal, "b").size(), 12u);
    // A throw from Update does not cost "a" its LateUpdate in the same frame, nor its Update in
    // the following ones.
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "a.LateUpdate"), 3);
    auto lines = world.log().Lines();
    // Must hold before lines.back() is used, which needs at least one line.
    ASSERT_EQ(world.log().Count(LogLevel::Error), 3u);  // one line per throw
    const std::string& line = lines.back().text;
    EXPECT_NE(line.find("NullReferenceError"), std::string::npos) << line;
    EXPECT_NE(line.find("'a'"), std::string::npos) << line;
    EXPECT_NE(line.find("Recorder.Update"), std::string::npos) << line;
    EXPECT_NE(line.find("nothing assigned"), std::string::npos) << line;
    (void)b;
}

TEST(WorldTime, FrameTimeIsClampedAndScaled) {
    // One second is longer than the clamp allows. Delta times and game time use the clamped value,
    // with the scale applied after clamping, while RealtimeSinceStartup keeps the full second.
    World world{TestSupport::QuietWorld({.frameTime = 1.0})};
    world.time().SetTimeScale(0.5f);
    world.Tick();
    EXPECT_FLOAT_EQ(world.time().UnscaledDeltaTime(), Time::kMaxFrameTime);
    EXPECT_FLOAT_EQ(world.time().DeltaTime(), Time::kMaxFrameTime * 0.5f);
    EXPECT_FLOAT_EQ(world.time().RealtimeSinceStartup(), 1.0f);
    EXPECT_FLOAT_EQ(world.time().TimeSinceStart(), Time::kMaxFrameTime * 0.5f);
    EXPECT_EQ(world.time().FrameCount(), 1);
}

TEST(WorldTime, FixedStepsFollowScaledTime) {
    struct Counter : Script<Counter> {
        int steps = 0;
        float seenDelta = 0;
        void FixedUpdate() override {
            ++steps;
            // Inside a fixed step DeltaTime is the step's length, not the frame's: 0.02 s here,
            // although a frame lasts 1/60 s.
            seenDelta = world().time().DeltaTime();
        }
    };
    World world{TestSupport::QuietWorld()};
    auto& counter = world.CreateObject().AddComponent<Counter>();
    // A frame is shorter than a step, so some frames run no step at all and the leftover time must
    // carry over for the total to reach 50.
    world.Tick(60);  // one second of frames: 50 steps of 0.02 s
    EXPECT_EQ(counter.steps, 50);
    EXPECT_FLOAT_EQ(counter.seenDelta, 0.02f);
    world.time().SetTimeScale(0);
    world.Tick(60);
    EXPECT_EQ(counter.steps, 50);
}

TEST(WorldObjects, PersistentRootsSurviveUnloadingTheScene) {
    World world{TestSupport::QuietWorld()};
    GameObject& keep = world.CreateObject("keep");
    world.CreateObject("child", &keep.transform());
    world.CreateObject("level");
    // Marking the root is enough: its child stays with it, while "level" is unloaded.
    world.DontDestroyOnLoad(keep);
    world.UnloadScene();
    world.Tick();
    ASSERT_EQ(world.ObjectCount(), 2u);
    EXPECT_EQ(world.Objects()[0]->Name(), "keep");
    EXPECT_EQ(world.Objects()[1]->Name(), "child");
}

TEST(WorldObjects, FindsByTagAndTypeAmongActiveObjects) {
    World world{TestSupport::QuietWorld()};
    GameObject& a = world.CreateObject("a");
    a.SetTag("Player");
    GameObject& b = world.CreateObject("b");
    b.SetTag("Player");
    b.AddComponent<Recorder>();
    EXPECT_EQ(world.FindWithTag("Player"), &a);
    a.SetActive(false);
    // "a" still has the tag but is inactive, so the search passes over it and finds "b".
    EXPECT_EQ(world.FindWithTag("Player"), &b);
    EXPECT_EQ(world.FindGameObjectsWithTag("Player").size(), 1u);
    EXPECT_EQ(world.FindObjectOfType<Recorder>(), b.GetComponent<Recorder>());
    b.SetActive(false);
    EXPECT_EQ(world.FindObjectOfType<Recorder>(), nullptr);
    // Passing true includes components on inactive objects.
    EXPECT_NE(world.FindObjectOfType<Recorder>(true), nullptr);
}

TEST(WorldServices, SystemsAreReachedByTypeAndMissingOnesAreAnError) {
    struct Score : System {
        int points = 7;
    };
    World world{TestSupport::QuietWorld()};
    EXPECT_EQ(world.TryGet<Score>(), nullptr);
    // Get throws for a system that was not added, where TryGet returns null, so callers choose by
    // whether absence is acceptable.
    EXPECT_THROW(world.Get<Score>(), InvalidOperationError);
    world.AddSystem<Score>();
    EXPECT_EQ(world.Get<Score>().points, 7);
}
