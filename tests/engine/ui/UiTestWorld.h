/*
 * Gives interface tests a world whose screen, input and UI systems are added once and kept as
 * references. The builders grow a tree from a canvas downwards: each element is parented to the
 * component passed in and laid out before it is returned, and images and buttons are stacked on
 * top of such an element. Counter stands apart and hooks into an event list to show how often it
 * fired.
 */
#pragma once
// A headless world with a screen, scripted input and the interface, and builders for elements.
#include <memory>
#include <string>

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInput.h"
#include "engine/render/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "tests/support/TestWorld.h"

namespace UiTest {

struct Placement {
    Engine::Vector2 anchorMin{0.5f};
    Engine::Vector2 anchorMax{0.5f};
    Engine::Vector2 pivot{0.5f};
    Engine::Vector2 position{0};
    Engine::Vector2 size{100, 100};
};

class UiWorld : public TestSupport::TestWorld {
public:
    explicit UiWorld(int width = 1080, int height = 1920)
        : screen(world.AddSystem<Engine::Screen>(width, height)),
          input(world.AddSystem<Engine::Input>(std::make_unique<Engine::ScriptedInput>())),
          ui(world.AddSystem<Engine::UiSystem>()) {
        input.SetScreenSize({static_cast<float>(width), static_cast<float>(height)});
    }

    // The cast is unchecked and holds only while the source is the ScriptedInput installed by the
    // constructor. After SetSource with another kind of source, this must not be called.
    Engine::ScriptedInput& Script() { return static_cast<Engine::ScriptedInput&>(input.Source()); }
    // Screen and input each hold their own size, so both are set together, as in the constructor.
    void Resize(int width, int height) {
        screen.SetSize(width, height);
        input.SetScreenSize({static_cast<float>(width), static_cast<float>(height)});
    }

    Engine::Canvas& MakeCanvas(const std::string& name = "Canvas") {
        Engine::GameObject& object = world.CreateObject(name);
        object.AddComponent<Engine::RectTransform>();
        return object.AddComponent<Engine::Canvas>();
    }
    Engine::RectTransform& MakeElement(Engine::Component& parent, const std::string& name, const Placement& p = {}) {
        Engine::GameObject& object = world.CreateObject(name, &parent.transform());
        auto& rect = object.AddComponent<Engine::RectTransform>();
        rect.anchorMin = p.anchorMin;
        rect.anchorMax = p.anchorMax;
        rect.pivot = p.pivot;
        rect.sizeDelta = p.size;
        rect.SetAnchoredPosition(p.position);
        rect.UpdateLayout();
        return rect;
    }
    Engine::Image& MakeImage(Engine::Component& parent, const std::string& name, const Placement& p = {}) {
        return MakeElement(parent, name, p).gameObject().AddComponent<Engine::Image>();
    }
    Engine::Button& MakeButton(Engine::Component& parent, const std::string& name, const Placement& p = {}) {
        Engine::Image& image = MakeImage(parent, name, p);
        return image.gameObject().AddComponent<Engine::Button>();
    }

    Engine::Screen& screen;
    Engine::Input& input;
    Engine::UiSystem& ui;
};

// Counts the calls of an event list.
struct Counter {
    int count = 0;
    void Attach(Engine::EventList<>& list) {
        // The listener captures this, so the Counter must stay in place and outlive any later call
        // of the list.
        list.Add([this] { ++count; });
    }
};

}  // namespace UiTest
