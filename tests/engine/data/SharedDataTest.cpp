/*
 * Checks the shared data types: variables that report changes, references that read from a chosen
 * source, signals, lists and event lists. Lambdas write into local vectors or counters, so the
 * tests can compare the calls made as well as the state left behind. Listeners run inside the call
 * that triggers them, which is why results are checked on the very next line. Only the object
 * variable needs a World, where the object behind its handle lives.
 */
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/data/EventList.h"
#include "engine/data/List.h"
#include "engine/data/Reference.h"
#include "engine/data/Signal.h"
#include "tests/support/TestWorld.h"

using namespace Engine;

TEST(SharedVariables, ADifferentValueNotifiesWithItAndKeepsThePreviousOne) {
    SharedInt score;
    score.SetInitialValue(3);
    std::vector<int> seen;
    score.AddChangeListener([&](int v) { seen.push_back(v); });
    score.SetValue(3);  // equal: nobody hears it
    EXPECT_TRUE(seen.empty());
    score.SetValue(5);
    score.SetValue(5);
    score.SetValue(8);
    EXPECT_EQ(seen, (std::vector<int>{5, 8}));
    EXPECT_EQ(score.Value(), 8);
    // The last change went from 5 to 8, so the previous value is 5 and not the initial 3.
    EXPECT_EQ(score.PreviousValue(), 5);
}

TEST(SharedVariables, ObjectVariablesCompareByTheObject) {
    World world(TestSupport::QuietWorld());
    GameObject& level = world.CreateObject("level");
    SharedObject current;
    int changes = 0;
    current.AddChangeListener([&](Handle<GameObject>) { ++changes; });
    current.SetValue(Handle<GameObject>(level));
    // A second, separately built handle to the same object counts as equal, so this is no change.
    current.SetValue(Handle<GameObject>(level));
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(current.Value().Get(), &level);
}

TEST(References, ReadTheChosenSourceAndRefuseWritesToConstants) {
    ConstInt five;
    five.value = 5;
    SharedInt shared;
    IntRef ref(2);
    EXPECT_EQ(ref.Value(), 2);
    // A reference built from a plain number holds its own value, and writing changes that value.
    ref.SetValue(4);
    EXPECT_EQ(ref.Value(), 4);
    ref.usage = RefUsage::Constant;
    // The source is given by address, so the constant, like the variable below, must stay alive
    // while the reference uses it.
    ref.constant = &five;
    EXPECT_EQ(ref.Value(), 5);
    EXPECT_THROW(ref.SetValue(6), InvalidOperationError);
    ref.usage = RefUsage::Variable;
    EXPECT_THROW(ref.Value(), NullReferenceError);  // no variable assigned
    ref.variable = &shared;
    ref.SetValue(9);
    EXPECT_EQ(shared.Value(), 9);
}

TEST(Signals, RaiseCallsEveryListenerBeforeReturning) {
    IntSignal requestLevel;
    std::vector<std::string> calls;
    requestLevel.AddListener([&](int v) { calls.push_back("a" + std::to_string(v)); });
    requestLevel.AddListener([&](int v) { calls.push_back("b" + std::to_string(v)); });
    requestLevel.Raise(4);
    EXPECT_EQ(calls, (std::vector<std::string>{"a4", "b4"}));
}

// Listeners that come and go during a raise: added ones wait for the next raise, removed ones
// are not called again, nobody else is skipped or repeated.
TEST(Signals, ListenersMayComeAndGoDuringARaise) {
    Signal signal;
    std::vector<std::string> calls;
    ListenerId c{}, d{};
    signal.AddListener([&] {
        calls.push_back("a");
        // Captured by reference, c and d are declared before the listeners. Here d joins while the
        // raise is running, and c is removed before its turn.
        d = signal.AddListener([&] { calls.push_back("d"); });
        signal.RemoveListener(c);
    });
    signal.AddListener([&] { calls.push_back("b"); });
    c = signal.AddListener([&] { calls.push_back("c"); });
    ListenerId self{};
    self = signal.AddListener([&] {
        calls.push_back("e");
        // Removing itself while it runs must not make the raise skip or repeat a neighbour.
        signal.RemoveListener(self);
    });
    signal.Raise();
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "b", "e"}));
    calls.clear();
    signal.Raise();
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "b", "d"}));  // (a adds another d for later)
    // The four are a, b and two d's, one added by each raise. Removing c a second time changed
    // nothing.
    EXPECT_EQ(signal.ListenerCount(), 4u);
}

TEST(Signals, AnErrorInAListenerEndsTheWholeRaise) {
    Signal signal;
    int later = 0;
    signal.AddListener([] { throw NullReferenceError("no target"); });
    signal.AddListener([&] { ++later; });
    // The error reaches whoever raised the signal, and the listeners after the failing one are not
    // called.
    EXPECT_THROW(signal.Raise(), NullReferenceError);
    EXPECT_EQ(later, 0);
    // The id was not kept when the listener was added. This relies on a signal numbering its
    // listeners from 1.
    signal.RemoveListener(ListenerId{1});
    signal.Raise();  // the list is still usable after the error
    EXPECT_EQ(later, 1);
}

TEST(Lists, CheckedReadsAddAndRemove) {
    IntList tutorial;
    tutorial.Add(0);
    tutorial.Add(1);
    EXPECT_EQ(tutorial.Count(), 2);
    EXPECT_EQ(tutorial.Get(1), 1);
    EXPECT_THROW(tutorial.Get(2), IndexError);
    // Indexes are signed, so a negative one is checked as well and does not wrap to a huge
    // position.
    EXPECT_THROW(tutorial.Get(-1), IndexError);
    EXPECT_TRUE(tutorial.Contains(0));
    EXPECT_TRUE(tutorial.Remove(0));
    // Remove takes a value, not an index: the list still holds one element, but no 0. That element
    // has moved up to index 0.
    EXPECT_FALSE(tutorial.Remove(0));
    EXPECT_EQ(tutorial.IndexOf(1), 0);
}

TEST(EventLists, InvokeEveryCallInOrderWithThePayload) {
    EventList<int> onCount;
    std::vector<int> seen;
    onCount.Add([&](int v) { seen.push_back(v); });
    onCount.Add([&](int v) { seen.push_back(v * 10); });
    onCount.Invoke(3);
    EXPECT_EQ(seen, (std::vector<int>{3, 30}));
    Callback absent;
    // An empty callback is skipped silently.
    EXPECT_NO_THROW(InvokeIfPresent(absent));
}
