/*
 * Plays the game scene inside the scene flow and checks the pause: the back button stops and
 * resumes play, and each menu button leads to its screen. The fixture enters a game through
 * GameSceneLoader; tests then press scripted buttons or call a menu button's handlers, let the
 * world run and look at the loaded scenes, the timer and the journal of scene loads. A last test
 * sets up the menu without that flow.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "frontend/FlowHarness.h"
#include "frontend/flow/GameSceneLoader.h"
#include "game/board/PuzzleRBlock.h"
#include "game/loop/PuzzleR.h"
#include "game/pause/PuzzleRPause.h"
#include "game/pointer/HandSetOriginTracker.h"
#include "game/scenes/GameScenes.h"
#include "menu/MenuButton.h"
#include "platform/audio/AudioEngine.h"
#include "platform/audio/HeadlessAudioBackend.h"
#include "results/PlatformResult.h"
#include "support/TestWorld.h"

namespace ringshot {
namespace {

using testing::FlowHarness;
using testing::witnessedScene;
using Lines = std::vector<std::string>;

// Opens the game's timer to the tests, so that they can read it or bring a game to the brink of
// its end.
class PausableGame : public PuzzleR {
public:
    void setTimer(float seconds) { _timer = seconds; }
    float timer() const { return _timer; }
};

// The game scene as the app builds it, inside the scene flow, with a title and result stand-in.
class Pause : public ::testing::Test, public FlowHarness {
protected:
    Pause() {
        // Static, so a value left by another test would otherwise spoil the check that no result
        // was recorded.
        PlatformResult::mode = 0;
        // The audio clock follows the world's unscaled time, so sound moves on with the test's
        // frames and not with real time.
        auto backend = std::make_unique<HeadlessAudioBackend>([this] { return world.time().unscaledTime; });
        audio = std::make_unique<AudioEngine>(std::move(backend));
        TestWorld::install(world, audio.get());
        registerGameScenes(registry);
        // Added after registerGameScenes so that this builder is the one used: game() looks for a
        // PausableGame and would find nothing on a board with the plain class.
        registry.add("GameStage", [](SceneBuildContext& context) {
            buildGameStage(context, [](GameObject* board) { return board->AddComponent<PausableGame>(); });
        });
        registry.add("Background", witnessedScene("Background", 1));
        registry.add("TitleScene", witnessedScene("TitleScene"));
        registry.add("ResultScene", witnessedScene("ResultScene"));
        startScenes();
        script.setActive(ControllerKind::RightTrackedRemote);
        prefs.SetInt("TUTORIAL_CLEARED", 1);
        loader = GameObject::Create("GameSceneLoader")->AddComponent<GameSceneLoader>();
        world.runFor(1.0);
        loader->EnterGame();
        world.runFor(1.5);
        // Taking the journal empties it, so a test sees only the loads that follow its own
        // actions.
        journal.take();
    }
    // The scenes go first, while the audio engine still exists. The engine is then taken out of
    // the world, because the audio member is destroyed before the base class that holds the world.
    // The cast picks the audio overload of install, which a bare nullptr would not name.
    ~Pause() override {
        scenes.reset();
        TestWorld::install(world, static_cast<AudioEngine*>(nullptr));
    }

    PausableGame* game() const { return world.findObjectOfType<PausableGame>(); }
    // Passing true finds the menu even while it is inactive, as it is during play.
    PuzzleRPause* menu() const { return world.findObjectOfType<PuzzleRPause>(true); }
    bool cursor() const { return HandSetOriginTracker::instance()->isCursorShow(); }
    // Leaves out helper scenes such as Background, so that a test can compare the result with a
    // single screen name.
    Lines screens() const {
        Lines found;
        for (const std::string& name : loadedScenes())
            if (name == "GameStage" || name == "TitleScene" || name == "ResultScene") found.push_back(name);
        return found;
    }
    void pressBack() {
        script.frame().press(VirtualButton::Back, ControllerKind::RightTrackedRemote);
        script.frame().release(VirtualButton::Back, ControllerKind::RightTrackedRemote);
        world.runFrames(5);
    }
    // The game reads the back button only while it takes input (not in the short wait after a shot), so
    // a press may have to be repeated, as a player would.
    void pauseGame(PuzzleR* playing) {
        // Stops as soon as the game is paused, because one more press would resume it. After five
        // tries it gives up without failing, so callers assert isPaused() themselves.
        for (int attempt = 0; attempt < 5 && !playing->isPaused(); ++attempt) {
            pressBack();
            world.runFor(0.5);
        }
    }
    // Calls the button's handlers directly, so no aiming is needed. It returns right after the
    // push and does not go on through the list, as the push may change the scene. An unknown name
    // marks the test as failed but lets it run on.
    void pushButton(const std::string& name) {
        for (MenuButton* button : world.findObjectsOfType<MenuButton>())
            if (button->name() == name) {
                button->OnPush();
                button->OnRelease();
                return;
            }
        ADD_FAILURE() << "no button " << name;
    }
    // Empties the journal as it looks, so a second call reports only what was loaded since the
    // first.
    bool resultScreenSeen() {
        const Lines lines = journal.take();
        return std::find(lines.begin(), lines.end(), "load ResultScene") != lines.end();
    }

    std::unique_ptr<AudioEngine> audio;
    GameSceneLoader* loader = nullptr;
};

TEST_F(Pause, TheBackButtonPausesAndResumesAndTheGameContinuesFromWhereItStopped) {
    PausableGame* playing = game();
    ASSERT_NE(playing, nullptr);
    ASSERT_NE(menu(), nullptr);
    EXPECT_FALSE(menu()->gameObject()->activeInHierarchy()) << "hidden during play";

    pauseGame(playing);
    ASSERT_TRUE(playing->isPaused());
    EXPECT_TRUE(menu()->isActiveAndEnabled());
    EXPECT_TRUE(cursor());
    EXPECT_EQ(menu()->System.get(), playing);
    const float frozen = playing->timer();
    world.runFor(1.0);
    EXPECT_FLOAT_EQ(playing->timer(), frozen) << "time stands still while paused";

    pressBack();
    EXPECT_FALSE(playing->isPaused());
    EXPECT_FALSE(menu()->gameObject()->activeInHierarchy());
    EXPECT_FALSE(cursor());
    world.runFor(1.0);
    // One second of play must take off at least 0.9 s; the slack leaves room for a slightly late
    // resume.
    EXPECT_LT(playing->timer(), frozen - 0.9f);
    EXPECT_FALSE(playing->isPaused()) << "the resuming press must not pause again";
}

TEST_F(Pause, EachButtonOfTheMenuDoesItsOperation) {
    struct Row {
        const char* button;
        Lines screens;
        // True if the game that was paused must go on; false if it must be gone, whether for a
        // fresh one or for the title.
        bool sameGame;
    };
    const Row rows[] = {
        {"ResumeButton", {"GameStage"}, true},
        {"RestartButton", {"GameStage"}, false},
        {"ExitButton", {"TitleScene"}, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.button);
        // The rows share one fixture, so a row that begins away from the game enters it again
        // first.
        if (screens() != Lines{"GameStage"}) {
            loader->EnterGame();
            world.runFor(1.5);
        }
        PausableGame* before = game();
        ASSERT_NE(before, nullptr);
        pauseGame(before);
        ASSERT_TRUE(before->isPaused());
        // An abandoned game would end at once if it went on: it must not hand on a result.
        if (!row.sameGame) before->setTimer(0.01f);
        journal.take();
        pushButton(row.button);
        // Longer than the two seconds between a game's end and its result, so a result wrongly
        // handed on would show up by now.
        world.runFor(4.0);
        EXPECT_EQ(screens(), row.screens);
        if (row.sameGame) {
            EXPECT_EQ(game(), before);
            EXPECT_FALSE(before->isPaused());
            continue;
        }
        EXPECT_EQ(PlatformResult::mode, 0) << "no result recorded";
        EXPECT_FALSE(resultScreenSeen());
        if (row.screens == Lines{"GameStage"}) {
            PausableGame* fresh = game();
            ASSERT_NE(fresh, nullptr);
            EXPECT_FALSE(fresh->isPaused());
            // An abandoned game had 0.01 s left, while a new one starts at 100 s and has lost only
            // a few. The timer tells them apart better than the address, which a new object may
            // reuse.
            EXPECT_GT(fresh->timer(), 90.0f) << "a fresh game";
            EXPECT_EQ(fresh->resultCount(), 0);
        } else {
            EXPECT_EQ(game(), nullptr);
        }
    }
}

TEST(PauseAlone, WithoutTheSceneFlowOnlyResumeWorks) {
    World world;
    auto* board = GameObject::Create("board")->AddComponent<PuzzleRBaseSystem>();
    GameObject* menuObject = GameObject::Create("PauseMenu");
    // Made inactive before the component is added, so the menu starts hidden, as it is during
    // play.
    menuObject->SetActive(false);
    board->m_PauseMenu = menuObject;
    auto* menu = menuObject->AddComponent<PuzzleRPause>();
    menu->System = board;

    menu->Resume();
    EXPECT_FALSE(board->isPaused()) << "resume while playing does nothing";
    board->setIsPaused(true);
    world.runFrame();
    // With no scene flow around it the menu finds no loader, so Restart and ExitGame below must
    // leave the game paused and the menu in place.
    EXPECT_FALSE(menu->Loader);
    menu->Restart();
    menu->ExitGame();
    world.runFrame();
    EXPECT_TRUE(board->isPaused());
    // Searched without the flag for inactive objects, so this also shows that the menu is still
    // active.
    EXPECT_NE(world.findObjectOfType<PuzzleRPause>(), nullptr);
    menu->Resume();
    EXPECT_FALSE(board->isPaused());
    EXPECT_FALSE(menuObject->activeSelf());
}

}  // namespace
}  // namespace ringshot
