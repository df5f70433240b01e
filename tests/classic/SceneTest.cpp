#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <vector>

#include "classic/board/PuzzleBlock.h"
#include "classic/bot/ClassicAutoplay.h"
#include "classic/game/GameStateMachine.h"
#include "classic/game/PuzzleSystem.h"
#include "classic/game/TutorialSystem.h"
#include "classic/mission/ItemSlot.h"
#include "classic/mission/PuzzleMissionManager.h"
#include "classic/scenes/ClassicScenes.h"
#include "classic/view/VRPuzzleView.h"
#include "classickit/PuzzleTimer.h"
#include "frontend/flow/ModeSwitch.h"
#include "menu/NamedControls.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Layers.h"
#include "platform/engine/Transform.h"
#include "platform/engine/World.h"
#include "platform/input/InputState.h"
#include "platform/input/ScriptedInput.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/render/Camera.h"
#include "platform/render/TextMesh.h"
#include "platform/scene/SceneBuildContext.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/SceneRegistry.h"
#include "results/KeyButton.h"
#include "results/KeyController.h"
#include "results/PuzzleRanking.h"
#include "results/PuzzleResultTextView.h"
#include "storage/PuzzleRankingData.h"
#include "storage/RecordCodec.h"
#include "support/TestWorld.h"

namespace ringshot::classic::test {
namespace {

using STATE = GameStateMachine::GAME_STATE;

// A whole game is some ten thousand frames; under the sanitizers each costs thirty times as much, so
// there one seed plays and the replay compares the first 2000 frames (the release build plays all ten
// seeds and replays whole games).
#if defined(__SANITIZE_ADDRESS__)
constexpr std::uint32_t kAutoplaySeeds = 1;
constexpr std::int64_t kReplayFrames = 2000;
#else
constexpr std::uint32_t kAutoplaySeeds = 10;
constexpr std::int64_t kReplayFrames = ClassicAutoplay::kFrameLimit;
#endif

// Two blocks of one colour on the ring (eight colours on fifty cells: some colour is on two); nulls if
// there are none.
std::pair<PuzzleBlock*, PuzzleBlock*> sameColourPair(const PuzzleBoard& board) {
    for (const Ref<PuzzleBlock>& a : board.blocks())
        for (const Ref<PuzzleBlock>& b : board.blocks())
            if (a.get() != b.get() && a->color() == b->color()) return {a.get(), b.get()};
    return {nullptr, nullptr};
}

// The classic registry in a headless world at 72 frames a second, with scripted input and preferences
// in memory.
struct ClassicScenes : ::testing::Test {
    ClassicScenes() {
        Debug::setEcho(false);
        registerClassicScenes(registry);
        input.attach(world);
        previousInput = TestWorld::install(world, &input);
        previousPrefs = TestWorld::install(world, &prefs);
        input.setBackend(&script);
        script.setActive(ControllerKind::RightTrackedRemote);
    }
    ~ClassicScenes() override {
        scenes.reset();
        input.detach();
        TestWorld::install(world, previousInput);
        TestWorld::install(world, previousPrefs);
        Debug::setEcho(true);
    }
    void look(const vec3& at) { Camera::main()->transform()->LookAt(at); }
    void click() {
        script.frame().press(VirtualButton::One, ControllerKind::RightTrackedRemote);
        world.runFrame();
        script.frame().release(VirtualButton::One, ControllerKind::RightTrackedRemote);
        world.runFrame();
    }
    void clickButton(const char* name) {
        GameObject* button = world.find(name);
        ASSERT_NE(button, nullptr) << name;
        look(button->transform()->position());
        click();
    }

    World world{std::make_unique<FixedClock>(1.0 / 72.0)};
    SceneRegistry registry;
    InputState input;
    ScriptedInput script;
    PreferenceStore prefs;
    InputState* previousInput = nullptr;
    PreferenceStore* previousPrefs = nullptr;
    std::unique_ptr<SceneManager> scenes = std::make_unique<SceneManager>(world, registry);
};

TEST_F(ClassicScenes, TheLogoGoesToTheTutorialUntilItIsCleared) {
    for (const bool cleared : {false, true}) {
        SCOPED_TRACE(cleared ? "cleared" : "first start");
        if (cleared) prefs.SetInt("TUTORIAL_CLEAR", 1);
        scenes->LoadScene(kClassicLogoScene);
        world.runFor(0.5);
        EXPECT_TRUE(scenes->isLoaded(kClassicLogoScene)) << "the logo stays up for a second";
        world.runFor(1.5);
        EXPECT_FALSE(scenes->isLoaded(kClassicLogoScene));
        EXPECT_EQ(scenes->isLoaded(kClassicTutorialScene), !cleared);
        EXPECT_EQ(scenes->isLoaded(kClassicPuzzleScene), cleared);
    }
}

TEST_F(ClassicScenes, TheFirstMatchOfTheTutorialClearsItAndLoadsTheGameScene) {
    scenes->LoadScene(kClassicTutorialScene);
    world.runFor(1.0);  // the ring's blocks fly in
    auto* tutorial = world.findObjectOfType<TutorialSystem>();
    ASSERT_NE(tutorial, nullptr);
    PuzzleBoard* board = tutorial->GameBoard.get();
    ASSERT_EQ(board->blocks().size(), static_cast<std::size_t>(board->XCounts * board->YCounts));

    const auto [grab, target] = sameColourPair(*board);
    ASSERT_NE(target, nullptr);
    look(grab->transform()->position());
    click();
    world.runFor(0.5);
    ASSERT_EQ(board->PickBlock(PuzzleBoard::kHand), grab);
    look(target->transform()->position());
    click();
    world.runFor(0.5);
    EXPECT_TRUE(tutorial->cleared());
    EXPECT_TRUE(board->blocks().empty()) << "the match empties the ring";
    EXPECT_FALSE(prefs.HasKey("TUTORIAL_CLEAR")) << "marked only when the second has passed";
    EXPECT_TRUE(scenes->isLoaded(kClassicTutorialScene));
    world.runFor(0.6);
    EXPECT_EQ(prefs.GetInt("TUTORIAL_CLEAR", 0), 1);
    EXPECT_FALSE(scenes->isLoaded(kClassicTutorialScene));
    EXPECT_TRUE(scenes->isLoaded(kClassicBlockScene));
    EXPECT_NE(world.findObjectOfType<GameStateMachine>(), nullptr);
}

namespace named = ::ringshot::test;

// The tutorial's help read from the scene, for every kind of controller: the control it names grabs
// the block looked at and throws it at one of its colour, which clears the tutorial.
class PromptedGrab : public named::HeldBy<ClassicScenes> {
protected:
    // The gaze: the head, or on the desktop the ray from the eye through the cursor.
    void gazeAt(const vec3& point) {
        look(point);
        const vec3 eye = Camera::main()->transform()->position();
        if (GetParam().desktop) input.raw().setViewRay(eye, math::normalize(point - eye));
        world.runFrame();
    }
    // Opens the tutorial, its ring's blocks in place; the help's words (empty without a help).
    std::string openTutorial() {
        scenes->LoadScene(kClassicTutorialScene);
        world.runFor(1.0);
        const GameObject* help = world.find("Help");
        return help ? help->GetComponent<TextMesh>()->text() : std::string();
    }
    const std::vector<named::Control> controls = named::controlsOf(GetParam());
};

TEST_P(PromptedGrab, TheHelpsControlGrabsAndThrows) {
    const std::string help = openTutorial();
    auto* tutorial = world.findObjectOfType<TutorialSystem>();
    ASSERT_NE(tutorial, nullptr);
    const named::Control* grab =
        named::namedControl(controls, named::between(help, "block and ", " to grab"));
    const named::Control* thenThrow = named::namedControl(controls, named::between(help, "then ", " again"));
    ASSERT_TRUE(grab && thenThrow) << help;

    PuzzleBoard* board = tutorial->GameBoard.get();
    const auto [first, second] = sameColourPair(*board);
    ASSERT_NE(second, nullptr);
    gazeAt(first->transform()->position());
    press(*grab);
    world.runFor(0.5);
    ASSERT_EQ(board->PickBlock(PuzzleBoard::kHand), first) << "'" << grab->words << "' did not grab";
    gazeAt(second->transform()->position());
    press(*thenThrow);
    world.runFor(0.5);
    EXPECT_TRUE(tutorial->cleared()) << "'" << thenThrow->words << "' did not throw";
}

// The help also names the way back, since the exit button stands below the view: that control leaves
// the tutorial for the main flow.
TEST_P(PromptedGrab, TheHelpsBackControlLeavesForTheMainFlow) {
    SceneRegistry mainFlow;
    mainFlow.add("MainFlow", [](SceneBuildContext&) {});
    const ModeSwitch modes(mainFlow, registry);
    const std::string help = openTutorial();
    const named::Control* back =
        named::namedControl(controls, named::between(help, "colour.\n", " to go back"));
    ASSERT_NE(back, nullptr) << help;
    press(*back);
    world.runFor(0.5);
    EXPECT_TRUE(scenes->isLoaded("MainFlow")) << "'" << back->words << "' did not leave";
    EXPECT_FALSE(scenes->isLoaded(kClassicTutorialScene));
}

INSTANTIATE_TEST_SUITE_P(Holdings, PromptedGrab, ::testing::ValuesIn(named::kHoldings), named::holdingName);

TEST_F(ClassicScenes, TheGameSceneGoesFromTitleToGameToResultToRankingAndBackByGaze) {
    scenes->LoadScene(kClassicBlockScene);
    world.runFrame();
    auto* gsm = world.findObjectOfType<GameStateMachine>();
    ASSERT_NE(gsm, nullptr);
    EXPECT_EQ(gsm->m_State(), STATE::MENU_STATE);
    EXPECT_EQ(world.find("Result"), nullptr) << "the result screen is hidden on the title";

    clickButton("StartButton");
    ASSERT_EQ(gsm->m_State(), STATE::GAME_STATE);
    world.runFor(0.5);
    PuzzleSystem* game = gsm->PuzzleGame.get();
    game->setScore(4321);
    game->GameTimer->m_Timer = 0.0f;
    world.runFor(0.7);
    ASSERT_EQ(gsm->m_State(), STATE::RESULT_STATE);
    auto* resultView = world.findObjectOfType<PuzzleResultTextView>();
    ASSERT_NE(resultView, nullptr);
    EXPECT_EQ(resultView->Score->text(), "4321");

    clickButton("NextButton");
    ASSERT_EQ(gsm->m_State(), STATE::RANKING_STATE);
    EXPECT_TRUE(prefs.HasKey("RANKING_DATA"));
    clickButton("TitleButton");
    EXPECT_EQ(gsm->m_State(), STATE::MENU_STATE);
}

// --- the game scene as a player meets it -------------------------------------------------------

struct ClassicGameScene : ClassicScenes {
    void SetUp() override {
        scenes->LoadScene(kClassicBlockScene);
        world.runFrame();
        gsm = world.findObjectOfType<GameStateMachine>();
        ASSERT_NE(gsm, nullptr);
    }
    void startGame() {
        clickButton("StartButton");
        ASSERT_EQ(gsm->m_State(), STATE::GAME_STATE);
        world.runFor(1.0);  // the ring's blocks fly in
    }
    // Ends the running game with this score and waits for the result screen.
    void finishGame(int score) {
        PuzzleSystem* game = gsm->PuzzleGame.get();
        game->setScore(score);
        game->GameTimer->m_Timer = 0.0f;
        world.runFor(0.7);
        ASSERT_EQ(gsm->m_State(), STATE::RESULT_STATE);
    }
    // The stored table's rows with this score, by name.
    std::vector<std::string> storedNames(int score) {
        std::vector<std::string> names;
        const auto table = decodeRecord<PuzzleRankingData>(prefs.GetString("RANKING_DATA"));
        if (!table) return names;
        for (std::int32_t i = 0; i < table->Datas.size(); ++i)
            if (table->Datas[i].score == score) names.push_back(table->Datas[i].name);
        return names;
    }
    // Points the right remote from the head at an object and pulls its trigger.
    void pointAndPull(const char* name) {
        GameObject* target = world.find(name);
        ASSERT_NE(target, nullptr) << name;
        const vec3 from = Camera::main()->transform()->position();
        script.frame().setHandPose(Hand::Right, from,
                                   math::lookRotation(target->transform()->position() - from));
        world.runFrame();
        script.frame().press(VirtualButton::PrimaryIndexTrigger, ControllerKind::RightTrackedRemote);
        world.runFrame();
        script.frame().release(VirtualButton::PrimaryIndexTrigger, ControllerKind::RightTrackedRemote);
        world.runFrame();
    }
    GameStateMachine* gsm = nullptr;
};

TEST_F(ClassicGameScene, InGameTextsAndTheMarkerShowOnlyDuringAGame) {
    const auto shown = [&](const char* name) { return world.find(name) != nullptr; };
    EXPECT_FALSE(shown("GameDisplay")) << "on the title";
    EXPECT_FALSE(shown("SelectView")) << "on the title";
    startGame();
    EXPECT_TRUE(shown("GameDisplay"));
    PuzzleBoard* board = gsm->PuzzleGame->GameBoard.get();
    look(board->PickBlock(0, 2)->transform()->position());
    world.runFrame();
    EXPECT_TRUE(shown("SelectView")) << "on the block looked at";
    finishGame(1200);
    EXPECT_FALSE(shown("GameDisplay")) << "on the result";
    EXPECT_FALSE(shown("SelectView")) << "on the result";
    clickButton("NextButton");
    EXPECT_FALSE(shown("GameDisplay")) << "on the ranking";
    EXPECT_FALSE(shown("SelectView")) << "on the ranking";
    clickButton("TitleButton");
    EXPECT_EQ(gsm->m_State(), STATE::MENU_STATE);
    EXPECT_FALSE(shown("GameDisplay")) << "back on the title";
    EXPECT_FALSE(shown("SelectView")) << "back on the title";
}

// The gaze grabs the first block on its ray: an item waiting in a slot above the ring must not stand
// in front of any ring block, however far the ring has turned, and must itself still be grabbable.
TEST_F(ClassicGameScene, ItemsWaitingInTheirSlotsHideNoRingBlockFromTheGaze) {
    startGame();
    PuzzleSystem* game = gsm->PuzzleGame.get();
    PuzzleMissionManager* missions = game->MissionManager.get();
    std::vector<PuzzleBlock*> items;
    for (const Ref<ItemSlot>& slot : missions->RewardItemSlots) {
        PuzzleBlock* item = missions->MakeRewardItem(PuzzleBoard::ITEMTYPE::BIGBOMB);
        slot->makeReward(item);
        items.push_back(item);
    }
    world.runFor(1.0);
    const vec3 eye = Camera::main()->transform()->position();
    const auto firstHit = [&](const vec3& at) -> PuzzleBlock* {
        RaycastHit hit;
        if (!Physics::Raycast(eye, at - eye, hit, 20.0f, Layers::maskOf(Layers::Block)) || !hit.collider)
            return nullptr;
        return hit.collider->GetComponent<PuzzleBlock>();
    };
    PuzzleBoard* board = game->GameBoard.get();
    for (int turn = 0; turn < 4; ++turn) {
        for (int x = 0; x < board->XCounts; ++x)
            for (int y = 0; y < board->YCounts; ++y) {
                PuzzleBlock* block = board->PickBlock(x, y);
                ASSERT_NE(block, nullptr);
                // The middle and the corners of the block's face.
                for (const vec3& local : {vec3(0.0f), vec3(0.4f, 0.28f, 0.0f), vec3(-0.4f, 0.28f, 0.0f),
                                          vec3(0.4f, -0.28f, 0.0f), vec3(-0.4f, -0.28f, 0.0f)}) {
                    PuzzleBlock* hit = firstHit(block->transform()->TransformPoint(local));
                    for (PuzzleBlock* item : items)
                        EXPECT_NE(hit, item) << "cell " << x << "," << y << " behind an item, turn " << turn;
                }
            }
        world.runFor(0.9);  // the ring turns on by 9 degrees
    }
    for (PuzzleBlock* item : items) EXPECT_EQ(firstHit(item->transform()->position()), item);
}

TEST_F(ClassicGameScene, RetryRecordsTheFinishedGameBeforeTheNextOne) {
    startGame();
    finishGame(4321);
    clickButton("RetryButton");
    EXPECT_EQ(gsm->m_State(), STATE::GAME_STATE);
    EXPECT_EQ(storedNames(4321).size(), 1u) << "the game just finished is in the local table";
    EXPECT_EQ(gsm->PuzzleGame->Score(), 0) << "and a new game runs";
}

TEST_F(ClassicGameScene, TheNewRowIsNamedOnTheKeyboardAndKept) {
    startGame();
    finishGame(5555);
    clickButton("NextButton");
    ASSERT_EQ(gsm->m_State(), STATE::RANKING_STATE);
    ASSERT_NE(world.find("Keyboard"), nullptr) << "the keyboard opens on the new row";
    EXPECT_EQ(world.find("Keyboard")->GetComponent<KeyController>()->RankText->text(), "1ST")
        << "and shows the row's place";
    for (const char* key : {"R", "I", "N", "G", "S"}) pointAndPull(key);
    EXPECT_EQ(storedNames(5555), std::vector<std::string>{"RING"}) << "four characters at most";
    pointAndPull("Done");
    EXPECT_EQ(world.find("Keyboard"), nullptr) << "Done closes the keyboard";
    EXPECT_EQ(storedNames(5555), std::vector<std::string>{"RING"});
    clickButton("TitleButton");
    EXPECT_EQ(gsm->m_State(), STATE::MENU_STATE);
}

// The ranking's keyboard is the main result screen's: a physical keyboard types on it too. Each
// keystroke is kept in the table at once, as with the keys.
TEST_F(ClassicGameScene, TheNewRowIsNamedOnAPhysicalKeyboard) {
    startGame();
    finishGame(6060);
    clickButton("NextButton");
    ASSERT_EQ(gsm->m_State(), STATE::RANKING_STATE);
    ASSERT_NE(world.find("Keyboard"), nullptr);
    const struct {
        const char* typed;
        const char* stored;
    } steps[] = {
        {"RIX", "RIX"},
        {"\b", "RI"},     // Backspace deletes
        {"NGS", "RING"},  // four characters at most
        {"\n", "RING"},   // Enter is Done
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.typed);
        script.frame().typeText(step.typed);
        world.runFrame();
        EXPECT_EQ(storedNames(6060), std::vector<std::string>{step.stored});
    }
    world.runFrame();
    EXPECT_EQ(world.find("Keyboard"), nullptr) << "Enter closes the keyboard";
    EXPECT_EQ(gsm->m_State(), STATE::RANKING_STATE) << "and does nothing else";
    clickButton("TitleButton");
    EXPECT_EQ(gsm->m_State(), STATE::MENU_STATE);
    EXPECT_EQ(storedNames(6060), std::vector<std::string>{"RING"});
}

// With a gamepad the highlight starts on the key looked at and moves key by key with the d-pad or the
// left stick; A types the highlighted key, the delete key and Done among them. A does not also press
// the ranking's own TITLE button.
TEST_F(ClassicGameScene, TheNewRowIsNamedWithAGamepad) {
    startGame();
    finishGame(7070);
    clickButton("NextButton");
    ASSERT_EQ(gsm->m_State(), STATE::RANKING_STATE);
    GameObject* keyboard = world.find("Keyboard");
    ASSERT_NE(keyboard, nullptr);
    const auto highlighted = [&]() -> std::string {
        std::string names;
        for (KeyButton* key : keyboard->GetComponentsInChildren<KeyButton>())
            if (key->isPointed()) names += key->gameObject()->name();
        return names;
    };
    using B = VirtualButton;
    const auto pad = [&](B button) {
        script.frame().press(button, ControllerKind::Gamepad);
        world.runFrame();
        script.frame().release(button, ControllerKind::Gamepad);
        world.runFrame();
    };
    look(world.find("R")->transform()->position());
    script.frame().setActive(ControllerKind::Gamepad);
    world.runFrame();
    ASSERT_EQ(highlighted(), "R") << "the highlight starts where the player looks";

    // A d-pad press, a lean of the stick held for a few frames (it moves once), or A; then the key
    // highlighted, or after A the name stored.
    enum class Move { Dpad, Stick, A };
    const struct {
        Move move;
        B dpad;
        vec2 stick;
        const char* after;
    } steps[] = {
        {Move::A, {}, {}, "R"},
        {Move::Dpad, B::DpadRight, {}, "T"},
        {Move::Dpad, B::DpadRight, {}, "Y"},
        {Move::Stick, {}, {0.9f, 0.0f}, "U"},
        {Move::Stick, {}, {0.9f, 0.0f}, "I"},
        {Move::A, {}, {}, "RI"},
        {Move::Dpad, B::DpadRight, {}, "O"},
        {Move::Dpad, B::DpadRight, {}, "P"},
        {Move::A, {}, {}, "RIP"},
        {Move::Stick, {}, {0.0f, -0.9f}, "\u2190"},  // the delete key, below P
        {Move::A, {}, {}, "RI"},
        {Move::Dpad, B::DpadDown, {}, "Done"},
    };
    for (std::size_t i = 0; i < std::size(steps); ++i) {
        SCOPED_TRACE("step " + std::to_string(i));
        switch (steps[i].move) {
            case Move::Dpad:
                pad(steps[i].dpad);
                EXPECT_EQ(highlighted(), steps[i].after);
                break;
            case Move::Stick:
                script.frame().setLeftStick(steps[i].stick);
                world.runFrames(3);
                script.frame().setLeftStick(vec2(0.0f));
                world.runFrame();
                EXPECT_EQ(highlighted(), steps[i].after);
                break;
            case Move::A:
                pad(B::A);
                EXPECT_EQ(storedNames(7070), std::vector<std::string>{steps[i].after});
                break;
        }
    }
    pad(B::A);  // on Done
    world.runFrame();
    EXPECT_EQ(world.find("Keyboard"), nullptr) << "Done closes the keyboard";
    EXPECT_EQ(gsm->m_State(), STATE::RANKING_STATE) << "no A pressed the TITLE button";
    EXPECT_EQ(storedNames(7070), std::vector<std::string>{"RI"});
}

TEST_F(ClassicScenes, TenAutoplaySeedsFinishTheirGames) {
    input.setBackend(nullptr);
    ClassicAutoplay autoplay(world, input, *scenes);
    // The seeds take turns at the three ways of typing the name.
    using NameEntry = ClassicAutoPlayer::NameEntry;
    const NameEntry ways[] = {NameEntry::Remote, NameEntry::Keyboard, NameEntry::Gamepad};
    for (std::uint32_t seed = 1; seed <= kAutoplaySeeds; ++seed) {
        const NameEntry way = ways[seed % 3];
        const ClassicGameResult result = autoplay.playGame(seed, ClassicAutoplay::kFrameLimit, way);
        SCOPED_TRACE(result.json() + " name typed by way " + std::to_string(static_cast<int>(way)));
        EXPECT_TRUE(result.finished);
        EXPECT_GT(result.score, 0);
        EXPECT_GT(result.explosions, 0);
        EXPECT_GE(result.playtime, 60.0f);
        EXPECT_GT(result.bestCombo, 0);
        EXPECT_LE(result.itemsUsed, result.missionsCleared) << "items come only from missions";
        // The table held only empty rows and the games before this one: every game gets a row.
        EXPECT_EQ(result.rankedName, "BOT" + std::string(1, static_cast<char>('A' + seed % 26)))
            << "the name typed on the ranking's keyboard is the row's";
    }
}

TEST_F(ClassicScenes, AnAutoplaySeedReplaysExactly) {
    input.setBackend(nullptr);
    ClassicAutoplay autoplay(world, input, *scenes);
    const std::string first = autoplay.playGame(42, kReplayFrames).json();
    const std::string again = autoplay.playGame(42, kReplayFrames).json();
    EXPECT_EQ(first, again);
}

}  // namespace
}  // namespace ringshot::classic::test
