/*
 * Gives the loader tests a set of types to fill from content files and a way to see what happened
 * to them. RegisterProbeTypes makes Probe, Palette and Brittle known to a registry under the names
 * that content uses, and must run on that registry before such content is loaded. Each type lists
 * its fields in a Reflect template, which passes nested records on to their own Reflect. Probe
 * also offers handlers that event lists can call, and keeps what it saw in plain members for a
 * test to read.
 */
#pragma once
// Component and asset types that exercise every field form and handler signature the loader
// supports, registered next to the engine's own scene types.
#include <array>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/data/EventList.h"
#include "engine/data/Reference.h"
#include "engine/data/SharedVariable.h"
#include "engine/data/Signal.h"
#include "engine/scene/RegisterSceneTypes.h"
#include "engine/scene/TypeRegistry.h"

namespace SceneTest {

// The text names stand in the EnumNames specialisation at the end of the file; a new value needs
// an entry there too.
enum class Mood { Calm, Angry };

// Numbers that a file leaves out stay 0.
struct Keyframe {
    float time = 0, value = 0, inTangent = 0, outTangent = 0;
    template <class V>
    void Reflect(V& v) {
        v.Field("time", time);
        v.Field("value", value);
        v.Field("inTangent", inTangent);
        v.Field("outTangent", outTangent);
    }
};

// Shaped like the renderer's AnimationCurve: a record holding a list of records.
struct Curve {
    std::vector<Keyframe> keys;
    template <class V>
    void Reflect(V& v) {
        v.Field("keys", keys);
    }
};

// Puts a nested record, a fixed-size array and a variable reference side by side, so that one
// Probe field covers records within records: tuning, curve, keys, then time.
struct Tuning {
    Curve curve;
    std::array<int, 3> lanes{};
    Engine::IntRef limit{5};
    template <class V>
    void Reflect(V& v) {
        v.Field("curve", curve);
        v.Field("lanes", lanes);
        v.Field("limit", limit);
    }
};

// Records every handler call it receives, in order, as "Name(argument)".
class Probe : public Engine::Script<Probe> {
public:
    bool flag = false;
    int count = 7;  // a field the file leaves out keeps this
    float speed = 1;
    std::string label;
    Mood mood = Mood::Calm;
    Engine::Vector2 v2{0};
    Engine::Vector3 v3{0};
    Engine::Vector4 v4{0};
    Engine::Color color;
    Engine::Quaternion rotation{1, 0, 0, 0};
    std::vector<int> numbers;
    // A vector<bool> packs its elements and hands out proxies instead of bool references, so code
    // that fills lists through a reference to the element needs a separate case for it.
    std::vector<bool> switches;
    std::array<float, 2> pair{};
    Tuning tuning;
    std::vector<Curve> curves;
    Engine::Handle<Engine::GameObject> other;
    Engine::Handle<Probe> peer;
    // What makes it required is the flag passed in Reflect, not the declaration.
    Engine::Handle<Engine::GameObject> target;  // required
    Engine::AssetRef<Engine::SharedInt> score;
    Engine::EventList<> onPoke;
    Engine::EventList<int> onCount;

    // Left out of Reflect, as are the other members that record results, so content cannot set it.
    std::vector<std::string> calls;
    // Stays -1 until Awake runs; real orders start at 0.
    int awakeOrder = -1;

    void Poke() { calls.push_back("Poke()"); }
    // The explicit std::string is needed because two character pointers cannot be added.
    void TakeBool(bool b) { calls.push_back(std::string("TakeBool(") + (b ? "true" : "false") + ")"); }
    void TakeInt(int i) { calls.push_back("TakeInt(" + std::to_string(i) + ")"); }
    // to_string prints six decimals, so 1.5 is recorded as "TakeFloat(1.500000)".
    void TakeFloat(float f) { calls.push_back("TakeFloat(" + std::to_string(f) + ")"); }
    void TakeString(const std::string& s) { calls.push_back("TakeString(" + s + ")"); }
    void TakeVector2(Engine::Vector2 v) {
        calls.push_back("TakeVector2(" + std::to_string(v.x) + "," + std::to_string(v.y) + ")");
    }
    // Only z is kept: (1, 2, 3) is recorded as "TakeVector3(3.000000)".
    void TakeVector3(const Engine::Vector3& v) { calls.push_back("TakeVector3(" + std::to_string(v.z) + ")"); }
    // An empty handle is recorded as "TakeObject(null)", so a call with no object still leaves an
    // entry.
    void TakeObject(Engine::Handle<Engine::GameObject> o) {
        calls.push_back("TakeObject(" + (o ? o->Name() : "null") + ")");
    }
    void TakeProbe(Probe* p) { calls.push_back("TakeProbe(" + (p ? p->gameObject().Name() : "null") + ")"); }
    void TakeAsset(Engine::SharedInt* s) { calls.push_back("TakeAsset(" + (s ? s->id : "null") + ")"); }

    template <class V>
    void Reflect(V& v) {
        // This Reflect hides the base one, so without the explicit call the base's fields would
        // never reach the visitor.
        Behaviour::Reflect(v);
        v.Field("flag", flag);
        v.Field("count", count);
        v.Field("speed", speed);
        v.Field("label", label);
        v.Field("mood", mood);
        v.Field("v2", v2);
        v.Field("v3", v3);
        v.Field("v4", v4);
        v.Field("color", color);
        v.Field("rotation", rotation);
        v.Field("numbers", numbers);
        v.Field("switches", switches);
        v.Field("pair", pair);
        v.Field("tuning", tuning);
        v.Field("curves", curves);
        v.Field("other", other);
        v.Field("peer", peer);
        // The flag is what gets a target left open listed as unassigned; "other" and "peer" may
        // stay empty without a report.
        v.Field("target", target, Engine::FieldFlag::Required);
        v.Field("score", score);
        v.Field("onPoke", onPoke);
        v.Field("onCount", onCount);
        // The string is the name content gives under "handler", so renaming one breaks the files
        // that use it.
        v.Handler("Poke", &Probe::Poke);
        v.Handler("TakeBool", &Probe::TakeBool);
        v.Handler("TakeInt", &Probe::TakeInt);
        v.Handler("TakeFloat", &Probe::TakeFloat);
        v.Handler("TakeString", &Probe::TakeString);
        v.Handler("TakeVector2", &Probe::TakeVector2);
        v.Handler("TakeVector3", &Probe::TakeVector3);
        v.Handler("TakeObject", &Probe::TakeObject);
        v.Handler("TakeProbe", &Probe::TakeProbe);
        v.Handler("TakeAsset", &Probe::TakeAsset);
    }

    // Lifecycle, for the order in which a loaded scene wakes up.
    static inline int awakeCounter = 0;
    bool started = false;
    bool sawPeerAtAwake = false;

protected:
    void Awake() override {
        // The counter is shared by every Probe and is not reset here, so three probes waking after
        // a reset get 0, 1 and 2. Without a reset only their relative order means anything.
        awakeOrder = awakeCounter++;
        // True only if the peer was already linked and its count already loaded as 42 when this
        // object woke. A peer still at the default 7 gives false, and an empty peer is tested
        // first so that it is not dereferenced.
        sawPeerAtAwake = peer && peer->count == 42;
    }
    void Start() override { started = true; }
};

// An asset type with fields of its own, among them a reference to another asset.
class Palette : public Engine::Asset {
public:
    std::vector<Engine::Color> colours;
    // Refers to its own type, so one palette can name another as its fallback.
    Engine::AssetRef<Palette> fallback;
    template <class V>
    void Reflect(V& v) {
        v.Field("colours", colours);
        v.Field("fallback", fallback);
    }
};

// An asset whose loaded hook fails, as one that opens a file may.
class Brittle : public Engine::Asset {
public:
    // Content sets this to true to make the hook throw; left out, the asset loads normally.
    bool breaks = false;
    template <class V>
    void Reflect(V& v) {
        v.Field("breaks", breaks);
    }
};

inline void RegisterProbeTypes(Engine::TypeRegistry& registry) {
    registry.Component<Probe>("Probe");
    registry.Asset<Palette>("Palette");
    // The hook reads a reflected field, so it depends on the fields being filled before it is
    // called.
    registry.Asset<Brittle>("Brittle", [](Brittle& brittle) {
        if (brittle.breaks) throw std::runtime_error("cannot open brittle.dat");
    });
}

}  // namespace SceneTest

// Stands outside SceneTest because a template of Engine cannot be specialised from inside an
// unrelated namespace. The strings are the spellings that pair with each value, so "Angry" goes
// with Mood::Angry.
template <>
struct Engine::EnumNames<SceneTest::Mood> {
    static constexpr std::pair<SceneTest::Mood, const char*> values[] = {{SceneTest::Mood::Calm, "Calm"},
                                                                         {SceneTest::Mood::Angry, "Angry"}};
};
