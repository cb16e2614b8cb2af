/*
 * Calls a GameManager's methods directly, without running a frame, and checks the shared won flag
 * and the signals raised. The fixture creates the signals in its own world, and their listeners
 * write name and current flag into one journal, so an entry also tells whether the flag was
 * written before the signal. A test first calls Wire, naming any signals to leave unassigned, and
 * then drives the manager.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "game/gameplay/GameManager.h"
#include "tests/support/TestWorld.h"

using namespace Engine;

namespace {

// A GameManager whose signals are journalled; fields are set through the scene-data visitor the
// same way a level file sets them.
struct Flow : ::testing::Test {
    World world{TestSupport::QuietWorld()};
    std::vector<std::string> raised;
    SharedBool& gameState = world.CreateAsset<SharedBool>("gameState");
    Signal& start = Journal("OnGameplayStart");
    Signal& win = Journal("OnLevelWin");
    Signal& fail = Journal("OnLevelFail");
    Signal& retry = Journal("OnLevelRetry");
    Signal& next = Journal("RequestNextLevel");
    Signal& reload = Journal("RequestReloadLevel");
    GameManager& manager = world.CreateObject("GameManager").AddComponent<GameManager>();

    Signal& Journal(const std::string& name) {
        Signal& s = world.CreateAsset<Signal>(name);
        // The state is read when the signal is raised, not when the listener is added. A first win
        // that raised before writing would be journalled as a bare "OnLevelWin".
        s.AddListener([this, name] { raised.push_back(name + (gameState.Value() ? "(won)" : "")); });
        return s;
    }

    // Assigns the manager's fields by name; a missing name leaves the field unassigned.
    struct Assign {
        Flow& flow;
        std::vector<std::string> skip;
        template <class F>
        void Field(const char* name, F& field, FieldFlag = FieldFlag::None) {
            if constexpr (std::is_same_v<F, AssetRef<Signal>>) {
                // The asset is looked up under the field's own name, so a signal field and its
                // asset must share one name.
                if (std::find(skip.begin(), skip.end(), name) == skip.end()) field = flow.world.FindAsset<Signal>(name);
            } else if constexpr (std::is_same_v<F, AssetRef<SharedBool>>) {
                field = &flow.gameState;
            }
        }
        template <class M>
        void Handler(const char*, M) {}
    };
    void Wire(std::vector<std::string> skip = {}) {
        Assign assign{*this, std::move(skip)};
        manager.Reflect(assign);
    }
};

}  // namespace

TEST_F(Flow, EachOperationWritesTheStateFirstAndRaisesSecond) {
    Wire();
    struct Case {
        void (GameManager::*call)();
        bool stateAfter;
        std::string raised;
    } cases[] = {
        {&GameManager::LevelWin, true, "OnLevelWin(won)"},
        {&GameManager::LevelRetry, true, "OnLevelRetry(won)"},  // retry leaves the state as it was
        {&GameManager::OnLevelLoaded, false, "OnGameplayStart"},
        {&GameManager::LevelWin, true, "OnLevelWin(won)"},
        {&GameManager::StartGameplay, false, "OnGameplayStart"},
        {&GameManager::LevelFail, false, "OnLevelFail"},
        {&GameManager::LevelFail, false, "OnLevelFail"},  // no guard against repeats
    };
    // The rows share one manager, so their order matters: retry expects true only because the win
    // before it left true, and the second win gives StartGameplay something to reset.
    for (const Case& c : cases) {
        raised.clear();
        (manager.*c.call)();
        EXPECT_EQ(gameState.Value(), c.stateAfter) << c.raised;
        EXPECT_EQ(raised, std::vector<std::string>{c.raised});
    }
}

TEST_F(Flow, HidingTheEndPanelRequestsTheNextLevelOnlyAfterAWin) {
    Wire();
    struct Case {
        std::vector<void (GameManager::*)()> before;
        std::string request;
    } cases[] = {
        {{&GameManager::LevelWin}, "RequestNextLevel(won)"},
        {{&GameManager::LevelFail}, "RequestReloadLevel"},
        {{&GameManager::LevelWin, &GameManager::LevelRetry}, "RequestNextLevel(won)"},
        {{&GameManager::LevelWin, &GameManager::OnLevelLoaded}, "RequestReloadLevel"},
    };
    for (const Case& c : cases) {
        // The state carries over between rows: the second starts out won, so its LevelFail must
        // clear the flag for a reload to be requested.
        for (auto call : c.before) (manager.*call)();
        raised.clear();
        manager.OnHideEndGamePanel();
        EXPECT_EQ(raised, std::vector<std::string>{c.request});
    }
}

TEST_F(Flow, UnassignedOutcomeSignalsAreSkippedButTheStateStillChanges) {
    Wire({"OnLevelWin", "OnGameplayStart"});
    manager.LevelWin();
    EXPECT_TRUE(gameState.Value());
    manager.StartGameplay();
    EXPECT_FALSE(gameState.Value());
    EXPECT_TRUE(raised.empty());
}

TEST_F(Flow, AnUnassignedRequestIsAConfigurationError) {
    // With no win the panel asks for a reload, the one signal left out here; unlike an outcome
    // signal it is not skipped.
    Wire({"RequestReloadLevel"});
    EXPECT_THROW(manager.OnHideEndGamePanel(), NullReferenceError);
}

TEST_F(Flow, GameplayStartListenersSeeTheStateAlreadyReset) {
    Wire();
    manager.LevelWin();
    // Starts as true so that a listener that did not run fails the test too.
    bool seen = true;
    start.AddListener([&] { seen = gameState.Value(); });
    manager.OnLevelLoaded();
    EXPECT_FALSE(seen);
}
