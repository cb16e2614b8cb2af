/*
 * Turns signal and shared-variable callbacks into JSON lines through a CheckedFile. The
 * constructor goes over the world's assets once, subscribes a listener of the matching type and
 * stores a closure that undoes it. Each callback ends in Write, which stamps the line with the
 * world's frame and time. Close runs those closures before it writes the totals, so the world and
 * its assets must still be alive when the log is closed or destroyed.
 */
#include "app/EventLog.h"

#include <nlohmann/json.hpp>

#include "engine/audio/Audio.h"
#include "engine/core/World.h"
#include "engine/data/SharedVariable.h"
#include "engine/data/Signal.h"
#include "engine/services/DesktopHaptics.h"

namespace {

using namespace Engine;

// An object that is gone gives an empty name, which is logged as an empty string value rather than
// left out.
std::string ObjectName(const Handle<GameObject>& object) {
    GameObject* o = object.Get();
    return o ? o->Name() : std::string();
}

}  // namespace

EventLog::EventLog(World& world, const std::string& path) : _world(world), _file(path, "the events file") {
    auto json = [](const auto& v) { return nlohmann::json(v).dump(); };
    for (auto& asset : world.Assets()) {
        Asset* a = asset.get();
        const std::string id = a->id;
        // The add and remove members are passed in because signals and variables name them
        // differently. The stored closure refers to the asset itself and keeps the handle that add
        // returned, which remove needs.
        auto watch = [&](auto& source, auto listener, auto add, auto remove) {
            auto handle = (source.*add)(listener);
            _unsubscribe.push_back([&source, handle, remove] { (source.*remove)(handle); });
        };
        // An asset that matches none of these types is passed over.
        if (auto* s = dynamic_cast<Signal*>(a))
            watch(
                *s, [this, id] { Write("signal", id); }, &Signal::AddListener, &Signal::RemoveListener);
        else if (auto* s = dynamic_cast<IntSignal*>(a))
            watch(
                *s, [this, id, json](int v) { Write("signal", id, json(v)); }, &IntSignal::AddListener,
                &IntSignal::RemoveListener);
        else if (auto* s = dynamic_cast<ObjectSignal*>(a))
            watch(
                *s, [this, id, json](Handle<GameObject> v) { Write("signal", id, json(ObjectName(v))); },
                &ObjectSignal::AddListener, &ObjectSignal::RemoveListener);
        else if (auto* s = dynamic_cast<Vector2Signal*>(a))
            watch(
                *s,
                [this, id, json](Vector2 v) {
                    // As a vector the pair becomes a JSON array: (1, 2.5) is written as [1.0,2.5].
                    Write("signal", id, json(std::vector<float>{v.x, v.y}));
                },
                &Vector2Signal::AddListener, &Vector2Signal::RemoveListener);
        else if (auto* v = dynamic_cast<SharedInt*>(a))
            watch(
                *v, [this, id, json](int x) { Write("variable", id, json(x)); }, &SharedInt::AddChangeListener,
                &SharedInt::RemoveChangeListener);
        else if (auto* v = dynamic_cast<SharedBool*>(a))
            watch(
                *v, [this, id, json](bool x) { Write("variable", id, json(x)); }, &SharedBool::AddChangeListener,
                &SharedBool::RemoveChangeListener);
        else if (auto* v = dynamic_cast<SharedFloat*>(a))
            watch(
                *v, [this, id, json](float x) { Write("variable", id, json(x)); }, &SharedFloat::AddChangeListener,
                &SharedFloat::RemoveChangeListener);
        else if (auto* v = dynamic_cast<SharedObject*>(a))
            watch(
                *v, [this, id, json](Handle<GameObject> x) { Write("variable", id, json(ObjectName(x))); },
                &SharedObject::AddChangeListener, &SharedObject::RemoveChangeListener);
    }
}

EventLog::~EventLog() { Close(); }

const std::string& EventLog::Close() {
    if (_closed) return _file.Close();
    // Set first, so that the destructor's call after an explicit Close only returns the kept
    // result and the totals are not written twice.
    _closed = true;
    for (auto& unsubscribe : _unsubscribe) unsubscribe();
    _unsubscribe.clear();
    WriteDeviceTotals();
    return _file.Close();
}

void EventLog::WriteDeviceTotals() {
    // A world without the system gets no line at all, which differs from a count of 0.
    if (auto* audio = _world.TryGet<Audio>()) Write("devices", "sounds", std::to_string(audio->StartedCount()));
    if (auto* haptics = dynamic_cast<DesktopHaptics*>(_world.TryGet<Haptics>()))
        Write("devices", "haptics", std::to_string(haptics->Count()));
}

void EventLog::Write(const std::string& kind, const std::string& id, const std::string& valueJson) {
    nlohmann::json line = {
        {"frame", _world.time().FrameCount()}, {"time", _world.time().TimeSinceStart()}, {"kind", kind}, {"id", id}};
    std::string text = line.dump();
    // The value is already JSON text, so it goes in just before the closing brace: with "2" the
    // line ends in ,"value":2}. An empty text means no value, while an empty string arrives as two
    // quotes and is kept.
    if (!valueJson.empty()) text.insert(text.size() - 1, ",\"value\":" + valueJson);
    text += '\n';
    _file.Write(text);
}
