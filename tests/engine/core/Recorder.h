#pragma once
// A behaviour that writes every callback it receives into a shared journal, for order tests.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/World.h"

namespace EngineTest {

using Journal = std::vector<std::string>;

class Recorder : public Engine::Script<Recorder> {
public:
    Journal* journal = nullptr;
    std::string label = "r";
    std::function<void(Recorder&)> onUpdate;  // extra work inside Update
    std::function<void(Recorder&)> onStart;

    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override {
        Note("Start");
        if (onStart) onStart(*this);
    }
    void FixedUpdate() override { Note("FixedUpdate"); }
    void Update() override {
        Note("Update");
        if (onUpdate) onUpdate(*this);
    }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }

    void Note(const std::string& what) {
        if (journal) journal->push_back(label + "." + what);
    }
};

// Attaches a recorder that journals from its very first callback (Awake).
inline Recorder& AttachRecorder(Engine::GameObject& object, Journal& journal, const std::string& label,
                                bool enabled = true) {
    auto recorder = std::make_unique<Recorder>();
    recorder->journal = &journal;
    recorder->label = label;
    recorder->SetEnabled(enabled);
    return static_cast<Recorder&>(object.AddComponent(std::move(recorder)));
}

// Journal entries of one label, in order.
inline Journal Of(const Journal& journal, const std::string& label) {
    Journal out;
    for (auto& e : journal)
        if (e.rfind(label + ".", 0) == 0) out.push_back(e.substr(label.size() + 1));
    return out;
}

}  // namespace EngineTest
