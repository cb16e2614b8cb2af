// What a player reads on the tutorial levels, in the real game run headless in this process: while
// the hint overlay tells the lesson of the level, the road does not paint the same words again.
#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "GameInProcess.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/data/SharedVariable.h"
#include "engine/ui/Text.h"

using namespace Engine;

namespace {

constexpr long long kFrameLimit = 600;  // the introduction is over by frame 220

// The words alone: "TAP TO\nJUMP!" and "Tap to jump" read the same.
std::string Words(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (std::isalnum(static_cast<unsigned char>(c)))
            out += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        else if (!out.empty() && out.back() != ' ')
            out += ' ';
    }
    while (!out.empty() && out.back() == ' ') out.pop_back();
    return out;
}

struct Reading {
    std::string overlay;              // the hint overlay's words, once shown
    std::vector<std::string> road;    // the words the level itself shows
};

Reading PlayUntilTheHint(int level) {
    E2E::GameInProcess game(E2E::HeadlessAt(level, kFrameLimit), "hints");
    World& world = game.world();
    auto* levelObject = world.FindAsset<SharedObject>("currentLevelObject");
    Reading reading;
    game.shell.stopWhen = [&] {
        GameObject* canvas = world.Find("TutorialCanvas");
        const Handle<GameObject>& current = levelObject->Value();
        if (!canvas || !current) return false;
        for (Text* text : world.FindObjectsOfType<Text>()) {
            if (!text->IsActiveAndEnabled() || text->text.empty()) continue;
            if (text->transform().IsChildOf(canvas->transform())) reading.overlay = Words(text->text);
        }
        if (reading.overlay.empty()) return false;
        for (Text* text : world.FindObjectsOfType<Text>())
            if (text->transform().IsChildOf(current->transform())) reading.road.push_back(Words(text->text));
        return true;
    };
    game.shell.Run();
    return reading;
}

}  // namespace

TEST(TutorialHints, TheRoadDoesNotRepeatTheHintTheOverlayShows) {
    for (int level : {1, 2}) {  // the tutorial levels
        SCOPED_TRACE("level " + std::to_string(level));
        Reading reading = PlayUntilTheHint(level);
        ASSERT_FALSE(reading.overlay.empty()) << "the tutorial level shows its hint";
        ASSERT_FALSE(reading.road.empty()) << "the level has words of its own (the goal board, road hints)";
        for (const std::string& words : reading.road) EXPECT_NE(words, reading.overlay) << "said twice";
    }
}
