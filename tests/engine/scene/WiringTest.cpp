// Event lists configured in files: calls with no argument, a fixed argument of every kind, or
// the event's payload; on components, game objects and assets; through the listener components.
#include <gtest/gtest.h>

#include "tests/engine/scene/ContentFixture.h"

namespace SceneTest {
namespace {

// Supplies one asset of each signal and variable kind that the wiring below refers to by id. Score
// starts at 1, and later expectations build on that number.
class WiringTest : public ContentFixture {
protected:
    void SetUp() override {
        Write("assets.json", R"({"assets": [
            {"id": "score", "type": "SharedInt", "InitialValue": 1},
            {"id": "ping", "type": "Signal"},
            {"id": "count", "type": "IntSignal"},
            {"id": "swipe", "type": "Vector2Signal"},
            {"id": "picked", "type": "ObjectSignal"},
            {"id": "armed", "type": "SharedBool"},
            {"id": "speed", "type": "SharedFloat"},
            {"id": "current", "type": "SharedObject"}]})");
        loader.LoadAssets(folder / "assets.json");
    }
    template <class T>
    T& Asset(const char* id) {
        // The lookup result is dereferenced unchecked, so the id must be listed in assets.json
        // with a type that matches T.
        return *world.FindAsset<T>(id);
    }
};

// A call without "argument" hands on the event's payload if its handler takes one, while
// "argument": null is a fixed null, hence TakeObject(null). The calls run in file order, so the
// recorded list is compared exactly.
TEST_F(WiringTest, CallsPassNothingAFixedArgumentOrThePayload) {
    Engine::GameObject& root = loader.LoadTemplate(Write("calls.json", R"({"root": {"name": "Root",
        "components": [{"type": "Probe", "target": "Root",
            "onPoke": [
                {"target": "Root#Probe", "handler": "Poke"},
                {"target": "Root#Probe", "handler": "TakeBool", "argument": true},
                {"target": "Root#Probe", "handler": "TakeInt", "argument": -3},
                {"target": "Root#Probe", "handler": "TakeFloat", "argument": 0.5},
                {"target": "Root#Probe", "handler": "TakeString", "argument": "hi"},
                {"target": "Root#Probe", "handler": "TakeVector2", "argument": [1, 2]},
                {"target": "Root#Probe", "handler": "TakeVector3", "argument": {"z": 9}},
                {"target": "Root#Probe", "handler": "TakeObject", "argument": "Root/Child"},
                {"target": "Root#Probe", "handler": "TakeObject", "argument": null},
                {"target": "Root#Probe", "handler": "TakeProbe", "argument": "Root/Child#Probe"},
                {"target": "Root#Probe", "handler": "TakeAsset", "argument": "score"},
                {"asset": "score", "handler": "SetValue", "argument": 5},
                {"target": "Root/Child", "handler": "SetActive", "argument": false},
                {"target": "Root/Child#Probe[1]", "handler": "TakeInt", "argument": 2}],
            "onCount": [
                {"target": "Root#Probe", "handler": "TakeInt"},
                {"target": "Root#Probe", "handler": "TakeInt", "argument": 8},
                {"target": "Root#Probe", "handler": "Poke"},
                {"asset": "count", "handler": "Raise", "argument": 1}]}],
        "children": [{"name": "Child", "components": [{"type": "Probe", "target": null}, {"type": "Probe", "target": null}]}]}})"));
    Engine::GameObject& live = world.Instantiate(root);
    Probe& probe = *live.GetComponent<Probe>();
    probe.onPoke.Invoke();
    // Eleven of the fourteen calls land on this Probe. The other three change the score, the child
    // and the child's second Probe, and are checked one by one below.
    EXPECT_EQ(probe.calls, (std::vector<std::string>{"Poke()", "TakeBool(true)", "TakeInt(-3)", "TakeFloat(0.500000)",
                                                     "TakeString(hi)", "TakeVector2(1.000000,2.000000)",
                                                     "TakeVector3(9.000000)", "TakeObject(Child)", "TakeObject(null)",
                                                     "TakeProbe(Child)", "TakeAsset(score)"}));
    EXPECT_EQ(Asset<Engine::SharedInt>("score").Value(), 5);
    EXPECT_FALSE(live.transform().GetChild(0).gameObject().ActiveSelf());
    EXPECT_TRUE(root.transform().GetChild(0).gameObject().ActiveSelf()) << "the copy's call, not the template's";
    std::vector<Probe*> childProbes;
    live.transform().GetChild(0).gameObject().GetComponents(childProbes);
    // The index in "#Probe[1]" counts from zero in component order, so the child needs two Probes
    // to tell it from a plain "#Probe". The call reaches the second one even though the call
    // before it has already made the child inactive.
    ASSERT_EQ(childProbes.size(), 2u);
    EXPECT_TRUE(childProbes[0]->calls.empty());
    EXPECT_EQ(childProbes[1]->calls, std::vector<std::string>{"TakeInt(2)"}) << "\"#Probe[1]\" is the second Probe";

    // Clearing the record leaves just the calls of the second event to compare.
    probe.calls.clear();
    probe.onCount.Invoke(12);  // the payload, then a fixed argument that ignores it
    // The first TakeInt gets 12, the second keeps its fixed 8, and Poke takes no parameter, so the
    // payload is dropped. The fourth call raises the count signal, which has no listener in this
    // test and therefore leaves no trace here.
    EXPECT_EQ(probe.calls, (std::vector<std::string>{"TakeInt(12)", "TakeInt(8)", "Poke()"}));
}

// Ears holds one listener for each signal and variable kind, all reporting to Sink's Probe, so one
// list shows who answered and in which order. LateEars starts with its listener disabled and joins
// only through Sink's onPoke.
TEST_F(WiringTest, ListenersAnswerWhileEnabledOnly) {
    std::vector<Engine::GameObject*> roots = loader.LoadScene(Write("scene.json", R"({"objects": [
        {"name": "Sink", "components": [{"type": "Probe", "target": "Sink",
            "onPoke": [{"target": "LateEars#SignalListener", "handler": "SetEnabled", "argument": true}]}]},
        {"name": "LateEars", "components": [
            {"type": "SignalListener", "enabled": false, "signal": "ping", "response": [{"target": "Sink#Probe", "handler": "TakeString", "argument": "late"}]}]},
        {"name": "Ears", "components": [
            {"type": "SignalListener", "signal": "ping", "response": [{"target": "Sink#Probe", "handler": "Poke"}]},
            {"type": "IntSignalListener", "signal": "count", "response": [{"target": "Sink#Probe", "handler": "TakeInt"}]},
            {"type": "Vector2SignalListener", "signal": "swipe", "response": [{"target": "Sink#Probe", "handler": "TakeVector2"}]},
            {"type": "ObjectSignalListener", "signal": "picked", "response": [{"target": "Sink#Probe", "handler": "TakeObject"}]},
            {"type": "SharedIntListener", "variable": "score", "response": [{"target": "Sink#Probe", "handler": "TakeInt"}]},
            {"type": "SharedBoolListener", "variable": "armed", "response": [{"target": "Sink#Probe", "handler": "TakeBool"}]},
            {"type": "SharedFloatListener", "variable": "speed", "response": [{"target": "Sink#Probe", "handler": "TakeFloat"}]},
            {"type": "SharedObjectListener", "variable": "current", "response": [{"target": "Sink#Probe", "handler": "TakeObject"}]}
        ]}]})"));
    Probe& sink = *roots[0]->GetComponent<Probe>();
    Engine::GameObject& ears = *roots[2];
    // Setting a variable to the value it already has calls nobody, so score, armed and speed are
    // changed relative to their current value. That lets the lambda run twice: score goes from 1
    // to 2 and then to 3, armed flips to true and back, speed goes from 0 to 0.25 and then 0.5.
    auto raiseAll = [&] {
        Asset<Engine::Signal>("ping").Raise();
        Asset<Engine::IntSignal>("count").Raise(4);
        Asset<Engine::Vector2Signal>("swipe").Raise({3, -1});
        Asset<Engine::ObjectSignal>("picked").Raise(Engine::Handle<Engine::GameObject>(ears));
        Asset<Engine::SharedInt>("score").SetValue(Asset<Engine::SharedInt>("score").Value() + 1);
        Asset<Engine::SharedInt>("score").SetValue(Asset<Engine::SharedInt>("score").Value());  // no change: no call
        Asset<Engine::SharedBool>("armed").SetValue(!Asset<Engine::SharedBool>("armed").Value());
        Asset<Engine::SharedFloat>("speed").SetValue(Asset<Engine::SharedFloat>("speed").Value() + 0.25f);
        Asset<Engine::SharedObject>("current").SetValue(Engine::Handle<Engine::GameObject>(*roots[0]));
    };
    raiseAll();
    // Eight listeners give eight entries. The "late" string is missing because the listener on
    // LateEars is still disabled, and the repeated score value adds no second TakeInt.
    EXPECT_EQ(sink.calls,
              (std::vector<std::string>{"Poke()", "TakeInt(4)", "TakeVector2(3.000000,-1.000000)", "TakeObject(Ears)",
                                        "TakeInt(2)", "TakeBool(true)", "TakeFloat(0.250000)", "TakeObject(Sink)"}));

    // Off: nothing answers. The disabled listener joins once a call enables it.
    sink.calls.clear();
    // Making the object inactive silences all eight of its listeners at once, though each
    // component stays enabled.
    ears.SetActive(false);
    // The first round left Sink in this variable. Clearing it makes the next SetValue in raiseAll
    // a real change, so the silence that follows is due to the inactive listeners and not to an
    // equal value.
    Asset<Engine::SharedObject>("current").SetValue(nullptr);
    raiseAll();
    EXPECT_TRUE(sink.calls.empty());
    // Coming back does not replay what was missed: score, armed and speed all changed meanwhile,
    // yet the final list holds only answers to the new ping.
    ears.SetActive(true);
    // Enables the listener on LateEars through its SetEnabled handler. Ears subscribed again one
    // step earlier, so its Poke comes before "late".
    sink.onPoke.Invoke();
    Asset<Engine::Signal>("ping").Raise();
    EXPECT_EQ(sink.calls, (std::vector<std::string>{"Poke()", "TakeString(late)"}));
    // One listener on Ears and one on LateEars. If switching Ears off and on had left its old
    // subscription behind, there would be three.
    EXPECT_EQ(Asset<Engine::Signal>("ping").ListenerCount(), 2u);
}

// For each change the general "response" list runs first with the new value, then the list for
// that value. True therefore gives TakeBool(true) and "landed", false gives TakeBool(false) and
// "took off".
TEST_F(WiringTest, ABoolListenerAnswersTrueAndFalseEachWithItsOwnList) {
    std::vector<Engine::GameObject*> roots = loader.LoadScene(Write("scene.json", R"({"objects": [
        {"name": "Sink", "components": [{"type": "Probe", "target": "Sink"},
            {"type": "SharedBoolListener", "variable": "armed", "response": [{"target": "Sink#Probe", "handler": "TakeBool"}],
             "whenTrue": [{"target": "Sink#Probe", "handler": "TakeString", "argument": "landed"}],
             "whenFalse": [{"target": "Sink#Probe", "handler": "TakeString", "argument": "took off"}]}]}]})"));
    Probe& sink = *roots[0]->GetComponent<Probe>();
    auto& armed = Asset<Engine::SharedBool>("armed");
    armed.SetValue(true);
    armed.SetValue(true);  // no change: no call
    armed.SetValue(false);
    EXPECT_EQ(sink.calls, (std::vector<std::string>{"TakeBool(true)", "TakeString(landed)", "TakeBool(false)",
                                                    "TakeString(took off)"}));
}

// The doomed call stands first and a working Poke second, so the test can tell a list that stops
// at the failure from one that skips over it.
TEST_F(WiringTest, ACallWhoseTargetIsGoneThrowsAndEndsTheList) {
    Engine::GameObject& root = loader.LoadTemplate(Write("gone.json", R"({"root": {"name": "Root",
        "components": [{"type": "Probe", "target": "Root", "onPoke": [
            {"target": "Root/Doomed", "handler": "SetActive", "argument": false},
            {"target": "Root#Probe", "handler": "Poke"}]}],
        "children": [{"name": "Doomed"}]}})"));
    Engine::GameObject& live = world.Instantiate(root);
    // Only the copy's child is destroyed. The template's Doomed lives on, so the throw also shows
    // that the call was bound to the copy.
    world.Destroy(live.transform().GetChild(0).gameObject());
    // The Tick lets the world finish the removal before the call is tried.
    world.Tick();
    Probe& probe = *live.GetComponent<Probe>();
    EXPECT_THROW(probe.onPoke.Invoke(), Engine::NullReferenceError);
    // Had the list carried on after the throw, this would hold "Poke()".
    EXPECT_TRUE(probe.calls.empty());
}

}  // namespace
}  // namespace SceneTest
