#include <gtest/gtest.h>

#include "classic/board/PuzzleBlock.h"
#include "classic/bot/ClassicAutoplay.h"
#include "classic/game/GameStateMachine.h"
#include "classic/game/PuzzleSystem.h"
#include "classic/game/PuzzleTimer.h"
#include "classic/game/TutorialSystem.h"
#include "classic/scenes/ClassicScenes.h"
#include "classic/view/VRPuzzleView.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Transform.h"
#include "platform/engine/World.h"
#include "platform/input/InputState.h"
#include "platform/input/ScriptedInput.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/render/Camera.h"
#include "platform/render/TextMesh.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/SceneRegistry.h"
#include "results/PuzzleResultTextView.h"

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

// The classic registry in a headless world at 72 frames a second, with scripted input and preferences
// in memory.
struct ClassicScenes : ::testing::Test {
    ClassicScenes() {
        Debug::setEcho(false);
        registerClassicScenes(registry);
        input.attach(world);
        previousInput = InputState::setCurrent(&input);
        previousPrefs = PreferenceStore::setCurrent(&prefs);
        input.setBackend(&script);
        script.setActive(ControllerKind::RightTrackedRemote);
    }
    ~ClassicScenes() override {
        scenes.reset();
        input.detach();
        InputState::setCurrent(previousInput);
        PreferenceStore::setCurrent(previousPrefs);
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

    // Eight colours on fifty cells: some colour is on two cells.
    PuzzleBlock* grab = nullptr;
    PuzzleBlock* target = nullptr;
    for (const Ref<PuzzleBlock>& a : board->blocks())
        for (const Ref<PuzzleBlock>& b : board->blocks())
            if (!grab && a.get() != b.get() && a->color() == b->color()) {
                grab = a.get();
                target = b.get();
            }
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

TEST_F(ClassicScenes, TenAutoplaySeedsFinishTheirGames) {
    input.setBackend(nullptr);
    ClassicAutoplay autoplay(world, input, *scenes);
    for (std::uint32_t seed = 1; seed <= kAutoplaySeeds; ++seed) {
        const ClassicGameResult result = autoplay.playGame(seed);
        SCOPED_TRACE(result.json());
        EXPECT_TRUE(result.finished);
        EXPECT_GT(result.score, 0);
        EXPECT_GT(result.explosions, 0);
        EXPECT_GE(result.playtime, 60.0f);
        EXPECT_GT(result.bestCombo, 0);
        EXPECT_LE(result.itemsUsed, result.missionsCleared) << "items come only from missions";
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
