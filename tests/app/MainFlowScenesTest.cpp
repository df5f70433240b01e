/*
 * Drives the main flow from the logo to the tutorial, the title, its screens and a game, in
 * simulated time without a real headset. The fixture registers the scenes and starts the harness;
 * a test then sets its preferences, calls start() and acts through title buttons or the back key.
 * What happened is read from the set of loaded scenes. The order matters: the TUTORIAL_CLEARED
 * preference has to be set before start(), since it decides whether the logo leads to the tutorial
 * or the title.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "app/MainFlowScenes.h"
#include "frontend/FlowHarness.h"
#include "frontend/flow/GameSceneLoader.h"
#include "frontend/title/PuzzleRTitle.h"
#include "frontend/title/TitleWindSound.h"
#include "game/board/PuzzleRBlock.h"
#include "game/loop/PuzzleR.h"
#include "game/pointer/HandSetOriginTracker.h"
#include "menu/TitleMenuButton.h"

namespace ringshot {
namespace {

using testing::FlowHarness;
using Lines = std::vector<std::string>;

class MainFlow : public ::testing::Test, public FlowHarness {
protected:
    // The scenes go into the registry before startScenes() sets the harness going, and a
    // right-hand remote is made the active controller.
    MainFlow() {
        registerMainFlowScenes(registry);
        startScenes();
        script.setActive(ControllerKind::RightTrackedRemote);
    }
    // Loads the logo and runs 3 s, long enough for it to give way to the first screen.
    void start() {
        scenes->LoadScene(kLogoScene);
        world.runFor(3.0);
    }
    bool loaded(const char* scene) const { return scenes->isLoaded(scene); }
    // Leaves out the camera, the background and the flow's own scene, which stay loaded beside a
    // screen. A result of exactly one name therefore also proves that the previous screen has been
    // unloaded.
    Lines screens() const {
        Lines found;
        for (const std::string& name : loadedScenes())
            if (name != "MainCamera" && name != "Background" && name != kMainFlowScene) found.push_back(name);
        return found;
    }
    // Press and release are scripted separately and two frames are run for them; the 1.5 s after
    // that give a scene change time to finish.
    void pressBack() {
        script.frame().pressKey(Key::Escape);
        script.frame().releaseKey(Key::Escape);
        world.runFrames(2);
        world.runFor(1.5);
    }
    // Null when no button has that name, as when the title is not loaded.
    TitleMenuButton* titleButton(const std::string& name) const {
        for (TitleMenuButton* button : world.findObjectsOfType<TitleMenuButton>())
            if (button->name() == name) return button;
        return nullptr;
    }
};

TEST_F(MainFlow, EveryMainFlowSceneIsRegistered) {
    for (const char* name : {"Logo", "MainFlow", "MainCamera", "Background", "TitleScene", "GameStage",
                             "ResultScene", "Tutorial", "Settings", "InfoScene", "ShopScene"})
        EXPECT_TRUE(registry.contains(name)) << name;
}

TEST_F(MainFlow, AFirstStartRunsFromTheLogoIntoTheTutorial) {
    start();
    EXPECT_FALSE(loaded("Logo"));
    EXPECT_NE(GameSceneLoader::instance(), nullptr);
    EXPECT_TRUE(loaded("MainCamera"));
    EXPECT_NE(HandSetOriginTracker::instance(), nullptr);
    EXPECT_FALSE(loaded("Background"));
    EXPECT_EQ(screens(), (Lines{"Tutorial"}));

    // A first run cannot be skipped: the back key offers to quit instead.
    pressBack();
    EXPECT_EQ(input.pendingQuitDialogRequests(), 1);
    EXPECT_EQ(prefs.GetInt("TUTORIAL_CLEARED"), 0);
    EXPECT_EQ(screens(), (Lines{"Tutorial"}));
}

TEST_F(MainFlow, TheTitleShowsItsMenuTheSkinAndTheWind) {
    prefs.SetInt("TUTORIAL_CLEARED", 1);
    start();
    ASSERT_EQ(screens(), (Lines{"TitleScene"}));
    EXPECT_TRUE(loaded("Background"));
    for (const char* name :
         {"GameButton", "RankingButton", "TutorialButton", "SettingButton", "InfoButton", "ShopButton"})
        EXPECT_NE(titleButton(name), nullptr) << name;
    EXPECT_EQ(world.find("ExitMenu"), nullptr);
    EXPECT_TRUE(HandSetOriginTracker::instance()->isCursorShow());
    GameObject* stand = world.find("TitleBlockMenu");
    ASSERT_NE(stand, nullptr);
    EXPECT_NE(stand->GetComponentInChildren<PuzzleRBlock>(), nullptr);
    EXPECT_TRUE(PuzzleR::m_BlockOrigin);
    EXPECT_NE(world.findObjectOfType<TitleWindSound>(), nullptr);
}

TEST_F(MainFlow, EachTitleButtonOpensItsScreenAndBackLeadsToTheTitle) {
    prefs.SetInt("TUTORIAL_CLEARED", 1);
    start();
    struct Row {
        const char* button;
        const char* screen;
        // Back presses needed to reach the title again; ResultScene takes 2, one for each of its
        // lists.
        int backs = 1;
    };
    // Real screens and stand-ins alike: each opens from its button and leads back to the title. The
    // result scene shows the local table and then the online list (here without a leaderboard).
    for (const Row& row :
         {Row{"RankingButton", "ResultScene", 2}, Row{"TutorialButton", "Tutorial"},
          Row{"SettingButton", "Settings"}, Row{"InfoButton", "InfoScene"}, Row{"ShopButton", "ShopScene"}}) {
        SCOPED_TRACE(row.button);
        TitleMenuButton* button = titleButton(row.button);
        ASSERT_NE(button, nullptr);
        // Push and release are called directly, so no pointer has to be aimed at the button.
        button->OnPush();
        button->OnRelease();
        world.runFor(1.5);
        EXPECT_EQ(screens(), (Lines{row.screen}));
        for (int i = 0; i < row.backs; ++i) pressBack();
        EXPECT_EQ(screens(), (Lines{"TitleScene"}));
        EXPECT_TRUE(loaded("Background"));
    }
}

TEST_F(MainFlow, TheGameButtonStartsAGameWithTheTitlesSkin) {
    prefs.SetInt("TUTORIAL_CLEARED", 1);
    start();
    // The address is noted while the title is up and compared once GameStage is the sole screen:
    // the same block object must outlive the title, not be replaced by an equal one.
    PuzzleRBlock* skin = PuzzleR::m_BlockOrigin->get();
    TitleMenuButton* button = titleButton("GameButton");
    ASSERT_NE(button, nullptr);
    button->OnPush();
    button->OnRelease();
    world.runFor(2.0);
    EXPECT_EQ(screens(), (Lines{"GameStage"}));
    EXPECT_NE(world.findObjectOfType<PuzzleR>(), nullptr);
    EXPECT_EQ(PuzzleR::m_BlockOrigin->get(), skin);
}

}  // namespace
}  // namespace ringshot
