/*
 * Builds a score board and a breakable hoop in a small world and follows a carried count to the
 * digits, the break signal and the loose pieces. The fixture joins the two components by
 * listeners, so reaching the hoop calls SetPoints, and a count that meets the request raises the
 * signal that calls ExplodeBoard. Tests enter this chain at SetPoints, at ExplodeBoard or by
 * moving a player box through the hoop. Labels change one frame after SetPoints and the board
 * breaks one real second after ExplodeBoard, so the checks count frames.
 */
#include "engine/ui/Text.h"
#include "game/gameplay/BoardNumberController.h"
#include "game/gameplay/HoopController.h"
#include "game/gameplay/ObstacleHorizontalAnimator.h"
#include "tests/game/gameplay/GameplayWorld.h"

using namespace GameplayTest;

namespace {

// A score board with its two digit labels (showing "-" as the scene left them), a hoop whose
// board breaks into three pieces, wired as the game scene wires them: the hoop reached ->
// SetPoints, breakBoard -> ExplodeBoard.
class Goal : public GameplayWorld {
protected:
    Goal() {
        GameObject& boardObject = world.CreateObject("Board");
        // The order matters: Number_1 becomes digits[0], the left digit, and Shown joins the
        // labels in that order.
        for (const char* name : {"Number_1", "Number_2"}) {
            Text& digit = world.CreateObject(name, &boardObject.transform()).AddComponent<Text>();
            digit.SetText("-");
            digits.push_back(&digit);
        }
        board = &boardObject.AddComponent<BoardNumberController>();
        Set(*board, "Points", 5);  // Start sets it to 0 whatever the scene says
        Set(*board, "itemsCollected", AssetRef<SharedInt>(&itemsCollected));
        Set(*board, "requestedItemsCount", AssetRef<ConstInt>(&requested));
        Set(*board, "breakBoard", AssetRef<Signal>(&breakBoard));

        GameObject& hoopObject = Box("Hoop", {0, 0, 10}, {2, 2, 0.5f}, "Untagged", true);
        hoop = &hoopObject.AddComponent<HoopController>();
        fullBoard = &world.CreateObject("FullBoard");
        pieces = &world.CreateObject("Pieces");
        // Hidden at first, so that Broken is false until the explosion swaps the whole board for
        // its pieces.
        pieces->SetActive(false);
        std::vector<Handle<Rigidbody>> bodies;
        for (float x : {-1.f, 0.f, 1.f}) {
            GameObject& piece = Box("Piece", {x, 3, 12}, Vector3(0.5f), "Untagged", false, &pieces->transform());
            Rigidbody& body = piece.AddComponent<Rigidbody>();
            body.SetMass(0.1f);
            // Kinematic and without gravity, the pieces hang still until the explosion; the hoop
            // test checks that both settings have flipped.
            body.SetKinematic(true);
            body.SetUseGravity(false);
            bodies.emplace_back(body);
        }
        Set(*hoop, "onHoopReached", AssetRef<Signal>(&hoopReached));
        Set(*hoop, "fullBoard", Handle<GameObject>(*fullBoard));
        Set(*hoop, "boardPiecesParent", Handle<GameObject>(*pieces));
        Set(*hoop, "boardPieces", bodies);
        hoopReached.AddListener([this] { board->SetPoints(); });
        breakBoard.AddListener([this] { hoop->ExplodeBoard(); });
    }

    std::string Shown() const { return digits[0]->text + digits[1]->text; }
    bool Broken() const { return !fullBoard->ActiveSelf() && pieces->ActiveSelf(); }

    SharedInt& itemsCollected = NewAsset<SharedInt>();
    ConstInt& requested = NewAsset<ConstInt>();
    Signal& breakBoard = NewAsset<Signal>();
    Signal& hoopReached = NewAsset<Signal>();
    // Must stay below breakBoard: members are initialised in declaration order and this one takes
    // the signal.
    Raises breaks{world, breakBoard};
    std::vector<Text*> digits;
    BoardNumberController* board = nullptr;
    HoopController* hoop = nullptr;
    GameObject* fullBoard = nullptr;
    GameObject* pieces = nullptr;
};

}  // namespace

TEST_F(Goal, TheBoardShowsTheCarriedCountInTwoDigitsAFrameLater) {
    world.Tick();
    EXPECT_EQ(board->Points, 0);
    struct Case {
        int carried;
        // 7 is padded to two digits, while 123 keeps its two leading digits, not its last two.
        const char* shown;
    } cases[] = {{7, "07"}, {42, "42"}, {123, "12"}, {0, "00"}};
    for (const Case& c : cases) {
        std::string before = Shown();
        itemsCollected.SetValue(c.carried);
        board->SetPoints();
        EXPECT_EQ(board->Points, c.carried);
        EXPECT_EQ(Shown(), before);  // written at the next frame
        world.Tick();
        EXPECT_EQ(Shown(), c.shown) << c.carried;
    }
}

// The count stays at 0 from the start, so the dashes remain; in the test above 0 comes after 123
// and is written as 00.
TEST_F(Goal, WithNoBallTheLabelsKeepTheirSceneText) {
    world.Tick();
    board->SetPoints();
    world.Tick(5);
    EXPECT_EQ(board->Points, 0);
    EXPECT_EQ(Shown(), "--");
}

// The test is "at least": 6 of 5 breaks the board, 4 of 5 does not, and 0 of 0 already counts as
// reached.
TEST_F(Goal, TheBoardBreaksWhenTheCarriedCountReachesTheRequestedOne) {
    world.Tick();
    struct Case {
        int requested, carried;
        int breaks;
    } cases[] = {{5, 5, 1}, {5, 4, 0}, {5, 6, 1}, {0, 0, 1}};
    for (const Case& c : cases) {
        requested.value = c.requested;
        itemsCollected.SetValue(c.carried);
        // Raises from the previous case are dropped, so each case counts its own two calls.
        breaks.frames.clear();
        board->SetPoints();
        board->SetPoints();  // every call that finds it reached raises again
        EXPECT_EQ(breaks.Count(), 2 * c.breaks) << c.requested << " " << c.carried;
    }
}

TEST_F(Goal, PassingTheHoopBreaksTheBoardOneRealSecondLaterEvenWhilePaused) {
    requested.value = 3;
    itemsCollected.SetInitialValue(3);
    GameObject& player = Mover("Player", "Player", {0, 0, 8});
    long long reached = 0;
    hoopReached.AddListener([&] { reached = world.time().FrameCount(); });
    // Stops at the first step that raises the signal; the bound of 12, beyond the hoop at 10, ends
    // the loop if nothing is raised.
    for (float z = 8; reached == 0 && z < 12; z += 0.25f) MoveTo(player, {0, 0, z});
    ASSERT_GT(reached, 0);
    world.time().SetTimeScale(0);
    world.Tick(1);
    EXPECT_EQ(Shown(), "03");
    // With the frame above this makes 49 frames, or 0.98 s, one frame short of the delay.
    world.Tick(48);
    EXPECT_FALSE(Broken());
    world.Tick();  // 50 frames of 0.02 s of real time
    EXPECT_TRUE(Broken());

    world.time().SetTimeScale(1);
    world.Tick(5);
    for (Transform* piece : pieces->transform().Children()) {
        Rigidbody& body = *piece->gameObject().GetComponent<Rigidbody>();
        EXPECT_FALSE(body.IsKinematic());
        EXPECT_TRUE(body.UseGravity());
        // A push of 2 N at 1 m behind and below, 0.5 N left at the piece's near face 0.75 m
        // away: for one step on 0.1 kg, 0.1 m/s along (0, 1, 1) / sqrt(2). Then it falls.
        EXPECT_NEAR(body.Velocity().z, 0.0707f, 0.005f);
        EXPECT_NEAR(body.Velocity().x, 0, 1e-4f);
        // The 0.07 m/s upward part of the push is outweighed by gravity within these five frames.
        EXPECT_LT(body.Velocity().y, 0);
    }
    EXPECT_EQ(breaks.Count(), 1);
}

// The delayed explosion lives among the game's tweens, so KillTween on an unrelated slider removes
// it too.
TEST_F(Goal, KillingEveryTweenBeforeTheExplosionCancelsIt) {
    GameObject& obstacle = world.CreateObject("Slider");
    world.CreateObject("Obstacle_Bar", &obstacle.transform());
    auto& slider = obstacle.AddComponent<ObstacleHorizontalAnimator>();
    world.Tick();
    hoop->ExplodeBoard();
    // Half of the one-second delay; the 100 frames after the kill go well past the moment the
    // board would have broken.
    world.Tick(25);
    slider.KillTween();
    world.Tick(100);
    EXPECT_FALSE(Broken());
}
