// What a player reads on the tutorial levels, in the real game run headless in this process: while
// the hint overlay tells the lesson of the level, the road does not paint the same words again; and
// a restart from the pause menu shows the hint, as a fresh start does, only once taps count.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "GameInProcess.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/data/SharedVariable.h"
#include "engine/data/Signal.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ui/TutorialType.h"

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
    std::string overlay;               // the hint overlay's words, once shown
    std::vector<std::string> road;     // the words the level itself shows
    std::vector<std::string> lessons;  // the words of every hint overlay of the game
};

Reading PlayUntilTheHint(int level) {
    E2E::GameInProcess game(E2E::HeadlessAt(level, kFrameLimit), "hints");
    World& world = game.world();
    auto* levelObject = world.FindAsset<SharedObject>("currentLevelObject");
    Reading reading;
    for (const char* hint : {"hint/jump", "hint/ball"})
        reading.lessons.push_back(Words(world.FindAsset<TutorialType>(hint)->text));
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
        // Nor another hint's lesson under the one shown: one message at a time.
        for (const std::string& words : reading.road)
            for (const std::string& lesson : reading.lessons)
                EXPECT_NE(words, lesson) << "an overlay's lesson on the road";
    }
}

namespace {

// Whether any part of a hint overlay (its picture, its text's panel) is on screen.
bool HintShown(World& world) {
    GameObject* canvas = world.Find("TutorialCanvas");
    if (!canvas) return false;
    for (Image* image : world.FindObjectsOfType<Image>())
        if (image->IsActiveAndEnabled() && image->transform().IsChildOf(canvas->transform())) return true;
    return false;
}

// Counts the raises of a signal of the game's for as long as it lives.
struct Count {
    Count(World& world, const char* id) : signal(world.FindAsset<Signal>(id)) {
        listener = signal->AddListener([this] { ++raised; });
    }
    ~Count() { signal->RemoveListener(listener); }
    Signal* signal;
    ListenerId listener;
    int raised = 0;
};

}  // namespace

TEST(TutorialHints, ARestartFromThePauseMenuShowsTheHintOnlyOnceTheIntroductionIsOver) {
    for (int level : {1, 2}) {  // the tutorial levels
        SCOPED_TRACE("level " + std::to_string(level));
        // Paused while the hint is up (the introduction ended at frame 212), then Restart level.
        std::filesystem::path taps =
            std::filesystem::temp_directory_path() / ("dunkdash-hint-restart-" + std::to_string(::getpid()) + ".txt");
        std::ofstream(taps) << "300f tap 89% 94%\n330f tap 50% 27%\n";
        RunOptions options = E2E::HeadlessAt(level, 900);
        options.inputFile = taps.string();
        E2E::GameInProcess game(options, "hint-restart");
        World& world = game.world();
        Count starts(world, "OnGameplayStart"), introductions(world, "introAnimationOver");
        bool shownBeforeRestart = false, shownAfterRestart = false;
        long long frame = 0, shownInIntroduction = -1;
        game.shell.stopWhen = [&] {
            ++frame;
            bool shown = HintShown(world);
            if (starts.raised == 1 && introductions.raised == 1) shownBeforeRestart |= shown;
            if (starts.raised == 2 && introductions.raised == 1 && shown && shownInIntroduction < 0)
                shownInIntroduction = frame;
            if (introductions.raised == 2) shownAfterRestart = shown;
            return shownAfterRestart;
        };
        game.shell.Run();
        std::filesystem::remove(taps);
        ASSERT_TRUE(shownBeforeRestart) << "the hint was up when the menu opened";
        ASSERT_EQ(starts.raised, 2) << "the level restarted";
        EXPECT_EQ(shownInIntroduction, -1)
            << "hint on screen during the restarted introduction, frame " << shownInIntroduction;
        EXPECT_TRUE(shownAfterRestart) << "the restarted level shows its hint once taps count";
    }
}
