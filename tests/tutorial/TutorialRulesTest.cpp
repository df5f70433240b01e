// The tutorial's rules apart from a whole play: the Escape key on a first run and after the tutorial
// was finished, the scene run without the scene flow, the board's addressing of column -1, the random colours
// of a lesson's board, which hint objects show for which connected remotes, and which press counts as a shot
// or a turn.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "TutorialRig.h"
#include "game/board/PuzzleControlButton.h"
#include "game/board/PuzzleRBlock.h"
#include "platform/animation/Animator.h"
#include "tutorial/PuzzleRTutorial.h"
#include "tutorial/PuzzleRTutorialManager.h"
#include "tutorial/PuzzleRTutorialSystem.h"
#include "tutorial/TutorialPlayer.h"
#include "tutorial/TutorialScene.h"

namespace ringshot {
namespace {

using test::TutorialRig;
using COLORTYPE = PuzzleRBaseSystem::COLORTYPE;
using POSITION = PuzzleRBaseSystem::POSITION;

void pressEscape(TutorialRig& rig) {
    rig.raw().setKey(Key::Escape, true);
    rig.frames(1);
    rig.raw().setKey(Key::Escape, false);
    rig.frames(1);
}

// The remote's back button, the headset's stand-in for Escape.
void pressBack(TutorialRig& rig, int frames = 1) {
    rig.raw().setButton(ControllerKind::RightTrackedRemote, VirtualButton::Back, true);
    rig.frames(frames);
    rig.raw().setButton(ControllerKind::RightTrackedRemote, VirtualButton::Back, false);
    rig.frames(1);
}

using BackPress = void (*)(TutorialRig&);
struct BackCase {
    const char* name;
    BackPress press;
};
const BackCase kBackPresses[] = {{"Escape", pressEscape},
                                 {"remote back", [](TutorialRig& rig) { pressBack(rig); }}};

bool lessonShown(TutorialRig& rig, int lesson) {
    return rig.shown("Lesson" + std::to_string(lesson));
}

TEST(TutorialEscape, OnAFirstRunOffersToQuitAndLeavesTheTutorialRunning) {
    for (const BackCase& back : kBackPresses) {
        SCOPED_TRACE(back.name);
        TutorialRig rig;
        rig.start();
        ASSERT_TRUE(rig.until([&] { return lessonShown(rig, 1); }));
        back.press(rig);
        rig.seconds(1.5);
        EXPECT_EQ(rig.input.pendingQuitDialogRequests(), 1);
        EXPECT_TRUE(rig.scenes->isLoaded("Tutorial"));
        EXPECT_FALSE(rig.scenes->isLoaded("TitleScene"));
        EXPECT_TRUE(lessonShown(rig, 1));
        EXPECT_EQ(rig.prefs->GetInt("TUTORIAL_CLEARED"), 0);
    }
}

// Holding the back button long opens the system menu; its release offers nothing more.
TEST(TutorialEscape, TheLongPressThatOpensTheSystemMenuOffersNoQuit) {
    TutorialRig rig;
    rig.start();
    ASSERT_TRUE(rig.until([&] { return lessonShown(rig, 1); }));
    pressBack(rig, 90);
    rig.seconds(0.5);
    EXPECT_EQ(rig.input.pendingGlobalMenuRequests(), 1);
    EXPECT_EQ(rig.input.pendingQuitDialogRequests(), 0);
}

TEST(TutorialEscape, AfterTheTutorialWasFinishedSkipsItFromAnyLesson) {
    for (const BackCase& back : kBackPresses) {
        SCOPED_TRACE(back.name);
        TutorialRig rig(/*cleared=*/true);
        rig.start();
        ASSERT_TRUE(rig.scenes->isLoaded("TitleScene"));
        // Into the tutorial from the title, with the remote.
        rig.aimAt(*rig.find("TutorialButton"));
        rig.frames(3);
        rig.pull();
        ASSERT_TRUE(
            rig.until([&] { return lessonShown(rig, 1) && PuzzleRTutorialSystem::instance()->m_HandSet; }));
        // Past the first lesson, so the skip comes from a later one.
        rig.seconds(0.5);
        rig.aimAtCell(-1, 2);
        rig.seconds(0.2);
        rig.pull();
        ASSERT_TRUE(rig.until([&] { return lessonShown(rig, 2); }));

        back.press(rig);
        ASSERT_TRUE(rig.until([&] { return rig.scenes->isLoaded("TitleScene"); }, 3.0));
        rig.seconds(0.5);
        EXPECT_FALSE(rig.scenes->isLoaded("Tutorial"));
        EXPECT_TRUE(rig.scenes->isLoaded("Background"));
        EXPECT_EQ(rig.input.pendingQuitDialogRequests(), 0);
    }
}

// The built-in player (the flow autoplay's) plays the scene run on its own, with no scene flow to end
// it: after the last lesson the scene simply stays, and nothing is recorded as cleared.
TEST(TutorialAlone, TheBuiltInPlayerFinishesItAndTheSceneStays) {
    TutorialRig rig;
    TutorialPlayer player;
    rig.input.setBackend(&player);
    rig.scenes->LoadScene("MainCamera", LoadSceneMode::Additive);
    rig.scenes->LoadScene("Tutorial", LoadSceneMode::Additive);
    for (int lesson = 1; lesson <= 6; ++lesson)
        EXPECT_TRUE(rig.until([&] { return lessonShown(rig, lesson); }, 60.0)) << "lesson " << lesson;
    EXPECT_TRUE(rig.until([&] { return !lessonShown(rig, 6); }, 60.0));
    rig.seconds(2.0);
    rig.input.setBackend(nullptr);
    EXPECT_TRUE(rig.scenes->isLoaded("Tutorial"));
    EXPECT_EQ(PuzzleRTutorialSystem::instance()->stats().lines, 5);
    EXPECT_EQ(PuzzleRTutorialSystem::instance()->stats().failedShots, 1);
    EXPECT_EQ(rig.prefs->GetInt("TUTORIAL_CLEARED"), 0);
    EXPECT_TRUE(BlockPrefabInstance::ShopData().isUnlocked(TutorialScene::kRewardSkin));
    EXPECT_EQ(rig.sounds("WRONG_ACTION"), 0);  // it never pressed out of turn
}

// Lesson 6's imitation title and shop take the remote's ray through the camera rig, as the real menus
// do: with the rig turned by a recentre or lowered for seated play, pointing at a button still presses it.
TEST(TutorialShopLesson, ButtonsTakeThePressUnderATurnedOrLoweredRig) {
    struct RigCase {
        const char* name;
        vec3 position;
        float yawDegrees;
    };
    const RigCase rigs[] = {{"turned", vec3(0.0f), 8.0f},
                            {"turned the other way", vec3(0.0f), -25.0f},
                            {"lowered", vec3(0.0f, -0.4f, 0.0f), 0.0f},
                            {"both", vec3(0.1f, -0.4f, 0.0f), 20.0f}};
    for (const RigCase& c : rigs) {
        SCOPED_TRACE(c.name);
        TutorialRig rig;
        TutorialPlayer player;
        rig.input.setBackend(&player);
        rig.scenes->LoadScene("MainCamera", LoadSceneMode::Additive);
        rig.scenes->LoadScene("Tutorial", LoadSceneMode::Additive);
        ASSERT_TRUE(rig.until([&] { return rig.shown("FakeTitleRoot"); }, 120.0));
        // The player's hand from here on; the built-in player lets go of everything.
        rig.input.setBackend(nullptr);
        rig.raw() = RawInput{};
        rig.raw().active = TutorialRig::kRemote;
        rig.raw().setConnected(TutorialRig::kRemote, true);
        rig.frames(2);

        Transform* space = rig.input.trackingSpace();
        ASSERT_NE(space, nullptr);
        space->setPosition(c.position);
        space->setRotation(math::euler(0.0f, c.yawDegrees, 0.0f));
        // Point at the shop entry as a hand in the moved rig must: the pose is in tracking space.
        const GameObject* target = rig.find("FakeShopButton");
        ASSERT_NE(target, nullptr);
        vec3 point = target->transform()->position();
        if (const auto* box = target->GetComponent<BoxCollider>())
            point = target->transform()->TransformPoint(box->center);
        const vec3 local = space->InverseTransformPoint(point);
        rig.raw().setHandPose(Hand::Right, TutorialRig::kHand,
                              math::lookRotation(local - TutorialRig::kHand, math::kUp));
        rig.frames(2);
        rig.pull();
        rig.frames(2);
        EXPECT_FALSE(rig.shown("FakeTitleRoot"));
        EXPECT_TRUE(rig.shown("FakeShopRoot")) << "the shop entry took the press";
    }
}

// The tutorial's board alone, its lessons held back, so each operation can be looked at by itself.
class TutorialBoard : public ::testing::Test {
protected:
    TutorialBoard() {
        rig.scenes->LoadScene("MainCamera", LoadSceneMode::Additive);
        rig.scenes->LoadScene("Tutorial", LoadSceneMode::Additive);
        rig.world.findObjectOfType<PuzzleRTutorialManager>()->setEnabled(false);
        rig.frames(1);
        board = PuzzleRTutorialSystem::instance();
    }
    const PuzzleControlButton* button(int x, int y) const { return board->_Buttons(x, y + 1).get(); }

    TutorialRig rig;
    PuzzleRTutorialSystem* board = nullptr;
};

TEST_F(TutorialBoard, ColumnMinusOneAddressesColumn39AndRowsOffTheGridAreSkipped) {
    ASSERT_NE(board, nullptr);
    ASSERT_EQ(board->width(), 40);
    board->MakeController({{-1, -1}, {-1, 5}, {0, 2}, {0, -2}, {0, 6}});
    board->MakeBoard({{-1, 0}, {-1, 4}, {3, -1}, {3, 6}}, COLORTYPE::BLUE);  // rows off the grid are skipped
    board->MakeTarget({{-1, 3}, {3, 6}});
    board->ChangeToCoin({-1, 4});
    board->ChangeToCoin({3, -1});
    rig.frames(1);

    for (int y : {-1, 5}) {
        ASSERT_TRUE(button(39, y)) << y;
        EXPECT_EQ(button(39, y)->position().X, 39);
        EXPECT_NEAR(
            math::distance(button(39, y)->transform()->localPosition(), board->_getGridPosition(39, y)), 0.0f,
            1e-4f);
    }
    EXPECT_TRUE(button(0, 2));
    int made = 0;
    for (int x = 0; x < board->width(); ++x)
        for (int y = -1; y < board->height(); ++y) made += button(x, y) != nullptr;
    EXPECT_EQ(made, 3);
    int blocks = 0;
    for (int x = 0; x < board->width(); ++x)
        for (int y = 0; y < board->height(); ++y) blocks += board->m_Blocks(x, y) != nullptr;
    EXPECT_EQ(blocks, 2);
    EXPECT_EQ(board->BoardRoot->childCount(), 2);

    ASSERT_TRUE(board->m_Blocks(39, 0) && board->m_Blocks(39, 4));
    EXPECT_EQ(board->m_Blocks(39, 0)->Color(), COLORTYPE::BLUE);
    EXPECT_EQ(board->m_Blocks(39, 4)->Color(), COLORTYPE::COIN);
    EXPECT_EQ(board->m_Blocks(39, 0)->Position(), POSITION(39, 0));
    ASSERT_EQ(board->TargetList.size(), 1u);
    EXPECT_NEAR(
        math::distance(board->TargetList[0]->transform()->localPosition(), board->_getGridPosition(39, 3)),
        0.0f, 1e-4f);

    // Cleared again: no targets, no blocks; the markers go with RemoveTarget.
    board->DestroyBoard();
    board->RemoveTarget();
    rig.frames(1);
    for (int x = 0; x < board->width(); ++x)
        for (int y = -1; y < board->height(); ++y) {
            EXPECT_FALSE(button(x, y)) << x << ", " << y;
            if (y >= 0) {
                EXPECT_FALSE(board->m_Blocks(x, y)) << x << ", " << y;
            }
        }
    EXPECT_TRUE(board->TargetList.empty());
}

TEST_F(TutorialBoard, UnnamedColoursAreDrawnPerCellAmongTheSixPlainOnes) {
    std::vector<POSITION> everyCell;
    for (int x = 0; x < board->width(); ++x)
        for (int y = 0; y < board->height(); ++y) everyCell.emplace_back(x, y);
    board->MakeBoard(everyCell);
    std::set<COLORTYPE> seen;
    for (const POSITION& p : everyCell) {
        const PuzzleRBlock* block = board->m_Blocks(p.x, p.y).get();
        ASSERT_TRUE(block);
        EXPECT_GE(block->Color(), COLORTYPE::RED);
        EXPECT_LE(block->Color(), COLORTYPE::WHITE);
        seen.insert(block->Color());
    }
    EXPECT_EQ(seen.size(), 6u);
}

TEST_F(TutorialBoard, HintsShowTheModelsOfTheConnectedRemotesOnly) {
    struct Case {
        const char* name;
        bool left, right;
    };
    const Case cases[] = {
        {"none", false, false}, {"left", true, false}, {"right", false, true}, {"both", true, true}};
    struct Hint {
        const char* object;
        bool press;  // the press hint, else the swipe hint
        int state;
        const char* clip;
    };
    const Hint hints[] = {{"TabAnimation", true, 0, "Press"}, {"SlideAnimation", false, 1, "Swipe"}};
    auto show = [this](const Hint& hint, bool visible) {
        if (hint.press)
            board->VisibleTabAnimation(visible);
        else
            board->VisibleSlideAnimation(visible);
    };
    for (const Case& c : cases) {
        for (const Hint& hint : hints) {
            SCOPED_TRACE(std::string(c.name) + " " + hint.object);
            rig.raw().connected = 0;
            rig.raw().active = ControllerKind::Gamepad;
            rig.raw().setConnected(ControllerKind::Gamepad, true);
            rig.raw().setConnected(ControllerKind::LeftTrackedRemote, c.left);
            rig.raw().setConnected(ControllerKind::RightTrackedRemote, c.right);
            rig.frames(1);
            show(hint, true);
            rig.frames(1);
            EXPECT_TRUE(rig.shown(hint.object));
            EXPECT_FALSE(
                rig.shown(std::string(hint.object) == "TabAnimation" ? "SlideAnimation" : "TabAnimation"));
            EXPECT_EQ(rig.shown("LumoControllerL"), c.left);
            EXPECT_EQ(rig.shown("LumoControllerR"), c.right);
            for (const Ref<GameObject>* model : {&board->LumoControllerL, &board->LumoControllerR}) {
                if (!(*model)->activeSelf()) continue;
                const Animator* animator = (*model)->GetComponent<Animator>();
                EXPECT_EQ(animator->GetInteger("state"), hint.state);
                EXPECT_EQ(animator->currentStateName(), hint.clip);
            }
            show(hint, false);
            rig.frames(1);
            for (const char* name : {"TabAnimation", "SlideAnimation", "LumoControllerL", "LumoControllerR"})
                EXPECT_FALSE(rig.shown(name)) << name;
        }
    }
}

// The lessons' reading of the controller, made callable.
class InputProbe : public PuzzleRTutorial {
public:
    std::string read() {
        std::string got = "none";
        _KestaBaseInput([&] { got = "click"; }, [&] { got = "rotA"; }, [&] { got = "rotB"; });
        return got;
    }
};

TEST_F(TutorialBoard, TheTriggerShootsOnARemoteAndThePrimaryButtonElsewhere) {
    auto* probe = GameObject::Create("Probe")->AddComponent<InputProbe>();
    using C = ControllerKind;
    using B = VirtualButton;
    struct Case {
        C controller;
        B button;
        const char* action;
    };
    const Case cases[] = {
        {C::RightTrackedRemote, B::PrimaryIndexTrigger, "click"},
        {C::RightTrackedRemote, B::One, "rotA"},
        {C::LeftTrackedRemote, B::PrimaryIndexTrigger, "click"},
        {C::LeftTrackedRemote, B::One, "rotA"},
        {C::RightTrackedRemote, B::DpadDown, "rotA"},
        {C::LeftTrackedRemote, B::DpadUp, "rotB"},
        {C::Gamepad, B::One, "click"},
        {C::Gamepad, B::PrimaryIndexTrigger, "none"},
        {C::Gamepad, B::DpadDown, "rotA"},
        {C::Gamepad, B::DpadUp, "rotB"},
        {C::Touchpad, B::One, "click"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("controller ") + std::to_string(static_cast<int>(c.controller)) +
                     " button " + std::to_string(static_cast<int>(c.button)));
        rig.raw() = RawInput{};
        rig.raw().active = c.controller;
        rig.raw().setConnected(c.controller, true);
        rig.frames(1);
        EXPECT_EQ(probe->read(), "none");
        rig.raw().setButton(c.controller, c.button, true);
        rig.frames(1);
        EXPECT_EQ(probe->read(), c.action);
        rig.frames(1);  // held, not pressed again
        EXPECT_EQ(probe->read(), "none");
    }
}

}  // namespace
}  // namespace ringshot
