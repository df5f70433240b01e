#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "frontend/FlowHarness.h"
#include "frontend/flow/GameSceneLoader.h"
#include "menu/InputInterface.h"

namespace ringshot {
namespace {

using testing::FlowHarness;
using testing::witnessedScene;
using Lines = std::vector<std::string>;

const char* const kScreens[] = {"TitleScene", "GameStage", "ResultScene", "Tutorial",
                                "Settings",   "InfoScene", "ShopScene"};

// The flow over test scenes: each screen takes three frames to prepare at the lowest priority.
class FlowRun : public FlowHarness {
public:
    FlowRun() {
        registry.add("MainCamera", witnessedScene("MainCamera", 1));
        registry.add("Background", witnessedScene("Background", 1));
        for (const char* screen : kScreens) registry.add(screen, witnessedScene(screen));
        startScenes();
    }

    // The loader as the scene holding it would make it; it starts in the next frame.
    void launch() {
        loader = GameObject::Create("GameSceneLoader")->AddComponent<GameSceneLoader>();
        settle();
    }
    // Long enough for any held load of the test scenes to be prepared and released.
    void settle(double seconds = 1.0) { world.runFor(seconds); }

    Lines screensLoaded() const {
        Lines found;
        for (const std::string& name : loadedScenes())
            if (name != "MainCamera" && name != "Background") found.push_back(name);
        return found;
    }

    GameSceneLoader* loader = nullptr;
};

class SceneFlow : public ::testing::Test, public FlowRun {};

TEST_F(SceneFlow, FirstStartGoesStraightIntoTheTutorial) {
    launch();
    EXPECT_EQ(journal.take(),
              (Lines{"load MainCamera", "activate MainCamera", "load Tutorial", "activate Tutorial"}));
    EXPECT_EQ(loadedScenes(), (Lines{"MainCamera", "Tutorial"}));
    EXPECT_EQ(scenes->backgroundLoadingPriority(), ThreadPriority::Low);
    EXPECT_FALSE(loader->LoadFlag);
    EXPECT_FALSE(loader->TutorialScene);
}

// Any non-zero value counts as cleared (only 1 is ever written).
TEST(SceneFlowStart, ClearedStartShowsTheBackdropAndTheTitle) {
    for (int cleared : {1, 2, -1}) {
        SCOPED_TRACE(cleared);
        FlowRun run;
        run.prefs.SetInt("TUTORIAL_CLEARED", cleared);
        run.launch();
        EXPECT_EQ(run.journal.take(),
                  (Lines{"load MainCamera", "activate MainCamera", "load Background", "activate Background",
                         "load TitleScene", "activate TitleScene"}));
        EXPECT_FALSE(run.loader->LoadFlag);
        EXPECT_FALSE(run.loader->TitleMenu);
    }
}

TEST_F(SceneFlow, MainCameraIsNotLoadedAgainAndTheLoaderSurvivesSingleLoads) {
    scenes->LoadScene("MainCamera", LoadSceneMode::Additive);
    journal.take();
    launch();
    EXPECT_EQ(journal.take(), (Lines{"load Tutorial", "activate Tutorial"}));
    EXPECT_EQ(GameSceneLoader::instance(), loader);
    scenes->LoadScene("TitleScene", LoadSceneMode::Single);
    EXPECT_EQ(GameSceneLoader::instance(), loader);
}

// One row per operation: the screen it starts from, the calls the scene manager sees in order, and the
// screen (and backdrop) it ends in.
struct Row {
    const char* name;
    std::function<void(GameSceneLoader&)> reach;  // from the title to the start screen
    std::function<void(GameSceneLoader&)> operation;
    Lines calls;
    Lines screens;
    bool backdrop;
};

const Row kRows[] = {
    {"EnterGame",
     nullptr,
     &GameSceneLoader::EnterGame,
     {"load GameStage", "unload TitleScene", "activate GameStage"},
     {"GameStage"},
     true},
    {"ShowResult",
     nullptr,
     &GameSceneLoader::ShowResult,
     {"load ResultScene", "unload TitleScene", "activate ResultScene"},
     {"ResultScene"},
     true},
    // The backdrop goes at the start of the next frame, before the tutorial is ready.
    {"TutorialCall",
     nullptr,
     &GameSceneLoader::TutorialCall,
     {"load Tutorial", "unload TitleScene", "unload Background", "activate Tutorial"},
     {"Tutorial"},
     false},
    {"CallSetting",
     nullptr,
     &GameSceneLoader::CallSetting,
     {"unload TitleScene", "load Settings", "activate Settings"},
     {"Settings"},
     true},
    {"CallInfo",
     nullptr,
     &GameSceneLoader::CallInfo,
     {"unload TitleScene", "load InfoScene", "activate InfoScene"},
     {"InfoScene"},
     true},
    {"CallShop",
     nullptr,
     &GameSceneLoader::CallShop,
     {"unload TitleScene", "load ShopScene", "activate ShopScene"},
     {"ShopScene"},
     true},
    {"SettingClose",
     &GameSceneLoader::CallSetting,
     &GameSceneLoader::SettingClose,
     {"unload Settings", "load TitleScene", "activate TitleScene"},
     {"TitleScene"},
     true},
    {"InfoClose",
     &GameSceneLoader::CallInfo,
     &GameSceneLoader::InfoClose,
     {"unload InfoScene", "load TitleScene", "activate TitleScene"},
     {"TitleScene"},
     true},
    {"ShopClose",
     &GameSceneLoader::CallShop,
     &GameSceneLoader::ShopClose,
     {"unload ShopScene", "load TitleScene", "activate TitleScene"},
     {"TitleScene"},
     true},
    {"GameOver",
     &GameSceneLoader::EnterGame,
     &GameSceneLoader::GameOver,
     {"load ResultScene", "unload GameStage", "activate ResultScene"},
     {"ResultScene"},
     true},
    {"ReGame",
     &GameSceneLoader::EnterGame,
     &GameSceneLoader::ReGame,
     {"unload GameStage", "load GameStage", "activate GameStage"},
     {"GameStage"},
     true},
    {"ExitGame",
     &GameSceneLoader::EnterGame,
     &GameSceneLoader::ExitGame,
     {"unload GameStage", "load TitleScene", "activate TitleScene"},
     {"TitleScene"},
     true},
    {"ReturnTitle",
     &GameSceneLoader::ShowResult,
     &GameSceneLoader::ReturnTitle,
     {"load TitleScene", "unload ResultScene", "activate TitleScene"},
     {"TitleScene"},
     true},
    {"TutorialEnd",
     &GameSceneLoader::TutorialCall,
     &GameSceneLoader::TutorialEnd,
     {"load Background", "activate Background", "load TitleScene", "unload Tutorial", "activate TitleScene"},
     {"TitleScene"},
     true},
};

TEST(SceneFlowTable, EveryOperationLoadsAndUnloadsInItsOrder) {
    for (const Row& row : kRows) {
        SCOPED_TRACE(row.name);
        FlowRun run;
        run.prefs.SetInt("TUTORIAL_CLEARED", 1);
        run.launch();
        GameSceneLoader* flow = run.loader;
        if (row.reach) {
            row.reach(*flow);
            run.world.runFor(1.0);
        }
        run.journal.take();

        row.operation(*flow);
        EXPECT_TRUE(flow->LoadFlag) << "a held load is in flight until its gate releases it";
        run.world.runFor(1.0);

        EXPECT_EQ(run.journal.take(), row.calls);
        EXPECT_EQ(run.screensLoaded(), row.screens);
        EXPECT_EQ(run.scenes->isLoaded("Background"), row.backdrop);
        EXPECT_TRUE(run.scenes->isLoaded("MainCamera"));
        EXPECT_FALSE(flow->LoadFlag);
        for (const auto* field : {&flow->TitleMenu, &flow->GameStage, &flow->ResultMenu, &flow->TutorialScene,
                                  &flow->SettingScene, &flow->InfoScene, &flow->ShopScene})
            EXPECT_FALSE(*field) << "handle fields are cleared as soon as the gate has them";
    }
}

TEST_F(SceneFlow, ActivationWaitsForTheGateToSeePreparedProgress) {
    prefs.SetInt("TUTORIAL_CLEARED", 1);
    launch();
    journal.take();
    loader->EnterGame();
    // Three pieces at the lowest priority: prepared after three frames, released at the next 0.1 s poll.
    world.runFrames(4);
    EXPECT_FALSE(scenes->isLoaded("GameStage"));
    EXPECT_TRUE(loader->LoadFlag);
    world.runFor(0.1);
    world.runFrame();
    EXPECT_TRUE(scenes->isLoaded("GameStage"));
    EXPECT_FALSE(loader->LoadFlag);
}

TEST_F(SceneFlow, TutorialEndMarksTheTutorialClearedOnceAndFlushes) {
    launch();  // first start: into the tutorial, no backdrop
    journal.take();
    loader->TutorialEnd();
    EXPECT_EQ(prefs.GetInt("TUTORIAL_CLEARED"), 1);
    EXPECT_FALSE(prefs.hasUnsavedChanges()) << "the flag is flushed at once";
    settle();
    EXPECT_EQ(loadedScenes(), (Lines{"MainCamera", "Background", "TitleScene"}));

    // Again, with the flag already set: no write and no flush.
    loader->TutorialCall();
    settle();
    prefs.SetInt("SOMETHING_ELSE", 3);
    loader->TutorialEnd();
    EXPECT_EQ(prefs.GetInt("TUTORIAL_CLEARED"), 1);
    EXPECT_TRUE(prefs.hasUnsavedChanges());
}

TEST_F(SceneFlow, TheBackdropIsNeverThereTwice) {
    prefs.SetInt("TUTORIAL_CLEARED", 1);
    launch();
    journal.take();
    loader->LoadBackground();
    EXPECT_TRUE(journal.take().empty());

    loader->TutorialCall();
    settle();
    EXPECT_FALSE(scenes->isLoaded("Background"));
    loader->TutorialEnd();
    settle();
    int backdrops = 0;
    for (const std::string& name : loadedScenes()) backdrops += name == "Background";
    EXPECT_EQ(backdrops, 1);
}

TEST_F(SceneFlow, AHeldLoadInFlightDropsTheNextLoadButNotItsUnloads) {
    prefs.SetInt("TUTORIAL_CLEARED", 1);
    launch();
    journal.take();
    loader->EnterGame();
    loader->EnterGame();  // the second load is dropped; its unload finds the title already gone
    EXPECT_TRUE(loader->LoadFlag) << "the gate of the dropped load must not clear the flag";
    loader->CallShop();  // dropped as well
    settle();
    EXPECT_EQ(journal.take(), (Lines{"load GameStage", "unload TitleScene", "activate GameStage"}));
    EXPECT_EQ(screensLoaded(), (Lines{"GameStage"}));
    EXPECT_FALSE(loader->LoadFlag);

    // Once released, the flow takes requests again.
    loader->GameOver();
    settle();
    EXPECT_EQ(screensLoaded(), (Lines{"ResultScene"}));
}

TEST_F(SceneFlow, UnloadingAScreenThatIsNotLoadedDoesNothing) {
    prefs.SetInt("TUTORIAL_CLEARED", 1);
    launch();
    journal.take();
    loader->GameSceneUnload();
    loader->ResultSceneUnload();
    loader->UnloadBackground();
    loader->UnloadBackground();  // already on its way out
    settle();
    EXPECT_EQ(journal.take(), (Lines{"unload Background"}));
    EXPECT_EQ(screensLoaded(), (Lines{"TitleScene"}));
}

// A screen that is missing or fails to build must not hold LoadFlag for the rest of the run.
TEST_F(SceneFlow, AScreenThatCannotLoadLeavesTheFlowWorking) {
    prefs.SetInt("TUTORIAL_CLEARED", 1);
    registry.add("ShopScene", [](SceneBuildContext& context) {
        context.defer([](SceneBuildContext&) { throw std::runtime_error("broken shop"); });
    });
    registry.remove("InfoScene");
    launch();

    loader->CallInfo();
    EXPECT_FALSE(loader->LoadFlag);
    loader->InfoClose();
    settle();
    EXPECT_EQ(screensLoaded(), (Lines{"TitleScene"}));

    loader->CallShop();
    settle();
    EXPECT_FALSE(loader->LoadFlag);
    EXPECT_TRUE(screensLoaded().empty());
    loader->ShopClose();
    settle();
    EXPECT_EQ(screensLoaded(), (Lines{"TitleScene"}));
}

// --- the long back press ------------------------------------------------------------------------------

// What is held for the long press: Escape on the desktop, or a headset controller's back button.
struct BackSource {
    const char* name;
    ControllerKind controller;  // None: the Escape key
};

void PrintTo(const BackSource& source, std::ostream* out) {
    *out << source.name;
}

// A screen beneath the menu: it counts the back actions the menu protocol gives it.
class BackWitness : public InputInterface<Collider> {
public:
    int backs = 0;
    void Update() override { _inputUpdate(0); }

protected:
    void onPoint(Collider*) override {}
    void outPoint(Collider*) override {}
    void onPush(Collider*) override {}
    void onRelease(Collider*) override {}
    void onBack() override { ++backs; }
};

class LongPress : public FlowRun, public ::testing::TestWithParam<BackSource> {
protected:
    LongPress() {
        registry.add("Tutorial", witnessedScene("Tutorial", 1));
        if (GetParam().controller != ControllerKind::None) script.frame().setActive(GetParam().controller);
        launch();
    }
    void hold(int frames) {
        script.frame();
        if (GetParam().controller == ControllerKind::None)
            script.pressKey(Key::Escape);
        else
            script.press(VirtualButton::Back, GetParam().controller);
        script.frames(frames - 1);
        world.runFrames(frames);
    }
    void let(int frames) {
        script.frame();
        if (GetParam().controller == ControllerKind::None)
            script.releaseKey(Key::Escape);
        else
            script.release(VirtualButton::Back, GetParam().controller);
        script.frames(frames - 1);
        world.runFrames(frames);
    }
    int menus() const { return input.pendingGlobalMenuRequests(); }
};

TEST_P(LongPress, HoldingOpensTheGlobalMenuOncePerPress) {
    // 0.75 s is 54 frames of 1/72 s after the frame that saw the press.
    hold(55);
    EXPECT_EQ(menus(), 0);
    hold(1);
    EXPECT_EQ(menus(), 1);
    hold(300);
    EXPECT_EQ(menus(), 1) << "keeping the key held opens nothing more";
    let(1);
    hold(56);
    EXPECT_EQ(menus(), 2);
}

TEST_P(LongPress, ReleasingEarlyResetsTheTimer) {
    hold(40);
    EXPECT_GT(loader->timeElapsedPressed(), 0.5f);
    let(1);
    EXPECT_EQ(loader->timeElapsedPressed(), 0.0f);
    hold(40);
    let(1);
    EXPECT_EQ(menus(), 0);
}

TEST_P(LongPress, CountsRealTimeWhileTheGameIsPaused) {
    world.setTimeScale(0.0f);
    hold(56);
    EXPECT_EQ(menus(), 1);
}

// The release of the press that opened the menu is the menu's; the screen beneath takes no back action
// from it, and takes the next short press as usual.
TEST_P(LongPress, TheReleaseOfThePressThatOpenedTheMenuIsNoBackBeneathIt) {
    auto* screen = GameObject::Create("Screen")->AddComponent<BackWitness>();
    hold(10);
    let(2);
    EXPECT_EQ(screen->backs, 1) << "a short press is a back";
    hold(60);
    ASSERT_EQ(menus(), 1);
    let(1);
    EXPECT_EQ(screen->backs, 1) << "the long press's release";
    let(2);
    hold(5);
    let(2);
    EXPECT_EQ(screen->backs, 2) << "the next short press";
}

INSTANTIATE_TEST_SUITE_P(Sources, LongPress,
                         ::testing::Values(BackSource{"Escape", ControllerKind::None},
                                           BackSource{"RemoteBack", ControllerKind::RightTrackedRemote},
                                           BackSource{"TouchMenu", ControllerKind::Touch}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace ringshot
