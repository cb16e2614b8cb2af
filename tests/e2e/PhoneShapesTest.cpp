// Every text and button of the interface inside the screen, with a margin and clear of a notch, on
// the phone shapes players have: 9:16, 9:19.5, 9:21 and 3:4, and a 4:3 landscape window (desktop,
// landscape tablets). The real game rendered offscreen on level 10 (its counts have two digits),
// each screen shown in turn: the HUD, the win screen with the target reached and missed, the lose
// screen, the pause menu, the first levels' hints.
// Measured on what a frame drew: each text's glyphs as laid out for the screen, each button's
// rectangle.
#include <gtest/gtest.h>

#include <functional>
#include <sstream>

#include "GameInProcess.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/data/SharedVariable.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "game/gameplay/LevelResult.h"
#include "game/ui/TutorialManager.h"

using namespace Engine;

namespace {

// The notch (or camera hole) and the home indicator, as shares of the screen's height, taken out of
// the safe area of a phone; and the margin every element keeps, as a share of the width.
constexpr float kNotch = 0.05f, kHomeBar = 0.025f, kMargin = 0.025f;
struct Shape {
    const char* name;
    int width, height;
    float notch = kNotch, homeBar = kHomeBar;
    // A landscape window's margin is a share of its height: the HUD keeps its corner offsets in
    // units of the height there.
    float margin = kMargin;
};
const Shape kShapes[] = {{"9:16", 540, 960},
                         {"9:19.5", 540, 1170},
                         {"9:21", 411, 960},
                         {"3:4", 720, 960},
                         {"4:3 landscape (desktop window)", 1024, 768, 0, 0, 0.02f * 768 / 1024}};
// Frames a screen is given before it is measured: the hints fade in.
constexpr long long kSettle = 20;

Rect ScreenRect(const Canvas& canvas, const LaidOutGraphic& entry) {
    Matrix4 toScreen = canvas.WorldToScreenMatrix() * entry.localToWorld;
    Vector2 a = Vector2(toScreen * Vector4(entry.rect.Min(), 0, 1)),
            b = Vector2(toScreen * Vector4(entry.rect.Max(), 0, 1));
    return Rect::MinMax(glm::min(a, b), glm::max(a, b));
}

struct Measured {
    std::vector<std::string> outside;  // "name (what) spans ..." for each element out of bounds
    std::string texts;                 // every text drawn, one per line
};

Measured Measure(World& world, const Rect& allowed, Vector2 screen) {
    Measured m;
    std::vector<std::string>& out = m.outside;
    auto check = [&](const GameObject& object, const Rect& drawn, const char* what) {
        if (drawn.xMin() < allowed.xMin() || drawn.xMax() > allowed.xMax() || drawn.yMin() < allowed.yMin() ||
            drawn.yMax() > allowed.yMax()) {
            std::ostringstream line;
            line << object.Name() << " (" << what << ") spans x " << drawn.xMin() << ".." << drawn.xMax() << ", y "
                 << drawn.yMin() << ".." << drawn.yMax();
            out.push_back(line.str());
        }
    };
    for (Canvas* canvas : world.FindObjectsOfType<Canvas>()) {
        if (!canvas->IsRoot()) continue;
        for (const LaidOutGraphic& entry : canvas->Graphics()) {
            Graphic* graphic = entry.graphic;
            if (!graphic->IsActiveAndEnabled() || graphic->color.a <= 0) continue;
            GameObject& object = graphic->gameObject();
            if (auto* text = dynamic_cast<Text*>(graphic)) {
                Rect drawn = text->DrawnBounds(*canvas, entry);
                if (drawn.width <= 0) continue;
                check(object, drawn, ("\"" + text->text + "\"").c_str());
                m.texts += text->text + "\n";
            } else if (object.GetComponent<Button>()) {
                Rect drawn = ScreenRect(*canvas, entry);
                bool wholeScreen = drawn.width >= screen.x && drawn.height >= screen.y;  // a tap-anywhere panel
                if (!wholeScreen) check(object, drawn, "button");
            }
        }
    }
    return m;
}

GameObject& Find(World& world, const std::string& path) {
    std::string root = path.substr(0, path.find('/'));
    GameObject* top = world.Find(root);
    if (!top) throw std::runtime_error("no object " + root);
    if (root == path) return *top;
    Transform* found = top->transform().Find(path.substr(root.size() + 1));
    if (!found) throw std::runtime_error("no object " + path);
    return found->gameObject();
}

}  // namespace

TEST(PhoneShapes, EveryTextAndButtonStaysOnTheScreenClearOfTheNotch) {
    for (const Shape& shape : kShapes) {
        SCOPED_TRACE(shape.name);
        RunOptions options = E2E::HeadlessAt(10, 600);
        options.headless = false;
        options.offscreen = true;
        options.width = shape.width;
        options.height = shape.height;
        try {
            E2E::GameInProcess game(options, "phone-shapes");
            World& world = game.world();
            Vector2 screen(shape.width, shape.height);
            float top = shape.height * shape.notch, bottom = shape.height * shape.homeBar,
                  margin = shape.width * shape.margin;
            world.Get<UiSystem>().SetSafeArea({0, bottom, screen.x, screen.y - top - bottom});
            Rect allowed{margin, bottom + margin, screen.x - 2 * margin, screen.y - top - bottom - 2 * margin};

            auto* carried = world.FindAsset<SharedInt>("collectedItemsCount");
            ASSERT_NE(carried, nullptr);
            // Each step puts one screen up; the frame after it is measured.
            struct Step {
                const char* name;
                const char* shows;  // a text the screen must have drawn
                std::function<void(LevelResult&)> show;
            };
            std::vector<Step> steps = {
                {"HUD", "/ 70",
                 [&](LevelResult&) {
                     Find(world, "Interface/SafeArea/PauseButton").SetActive(true);
                     carried->SetValue(88);
                 }},
                {"win, target reached", "TARGET REACHED!",
                 [&](LevelResult& result) {
                     result.OnLevelWon();
                     Find(world, "Interface/EndPanel/WinScreen").SetActive(true);
                 }},
                {"win, target missed", "9 / 70 BALLS, 61 SHORT",
                 [&](LevelResult& result) {
                     carried->SetValue(9);
                     result.OnLevelWon();
                 }},
                {"lose", "HIT WITH NO BALL LEFT",
                 [&](LevelResult& result) {
                     Find(world, "Interface/EndPanel/WinScreen").SetActive(false);
                     result.OnRanOutOfBalls();
                     result.OnLoseScreen();
                     Find(world, "Interface/EndPanel/LoseScreen").SetActive(true);
                 }},
                {"pause menu", "RESTART LEVEL",
                 [&](LevelResult&) {
                     Find(world, "Interface/EndPanel/LoseScreen").SetActive(false);
                     Find(world, "Interface/PauseMenu").SetActive(true);
                 }},
                {"hints", "COLLECT THE BALLS",
                 [&](LevelResult&) {
                     Find(world, "Interface/PauseMenu").SetActive(false);
                     for (TutorialManager* hint : world.FindObjectsOfType<TutorialManager>()) hint->Show();
                 }},
            };
            size_t next = 0;
            long long shownAt = -1;
            std::string measured;
            game.shell.stopWhen = [&] {
                long long frame = world.time().FrameCount();
                if (frame < 60) return false;  // the level is in and the counter has popped in
                auto* result = world.FindObjectOfType<LevelResult>();
                if (!result) return true;
                if (shownAt >= 0 && frame > shownAt + kSettle) {
                    const Step& step = steps[next - 1];
                    Measured m = Measure(world, allowed, screen);
                    for (const std::string& problem : m.outside) ADD_FAILURE() << step.name << ": " << problem;
                    EXPECT_NE(m.texts.find(step.shows), std::string::npos) << step.name << " drew:\n" << m.texts;
                    measured += std::string(step.name) + "; ";
                    shownAt = -1;
                }
                if (shownAt < 0 && next < steps.size()) {
                    steps[next++].show(*result);
                    shownAt = frame;
                }
                return shownAt < 0 && next == steps.size();
            };
            game.shell.Run();
            EXPECT_EQ(measured, "HUD; win, target reached; win, target missed; lose; pause menu; hints; ");
        } catch (const ShellError& error) { ADD_FAILURE() << "no offscreen rendering: " << error.what(); }
    }
}
