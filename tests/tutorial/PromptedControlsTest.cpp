// The instructions on screen name controls that work: for every kind of controller, the words the
// information page, the pause menu and the tutorial's lessons show are read back from the scene, turned
// into a press of the control they name (the way each backend reports that control), and the press must
// do what the words promised: in the game, in its pause menu and in lessons 1 to 5.
#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "TutorialRig.h"
#include "content/shop/BlockPrefabInstance.h"
#include "frontend/settings/SettingDataApply.h"
#include "game/board/PuzzleRBlockSet.h"
#include "game/board/SetLayout.h"
#include "game/loop/PuzzleR.h"
#include "menu/MenuButton.h"
#include "menu/NamedControls.h"
#include "platform/render/Camera.h"
#include "platform/render/TextMesh.h"
#include "tutorial/PuzzleRTutorialSystem.h"
#include "tutorial/TutorialFakeShopItem.h"
#include "tutorial/TutorialScene.h"

namespace ringshot {
namespace {

using test::TutorialRig;
using namespace test;  // the controls by their words

class PromptedControls : public ::testing::TestWithParam<Holding> {
protected:
    PromptedControls() {
        holdIn(rig.raw(), GetParam());
        rig.raw().setHandPose(Hand::Right, TutorialRig::kHand, math::kIdentity);
        rig.scenes->LoadScene("MainCamera", LoadSceneMode::Additive);
    }
    std::string shown(const std::string& object) {
        const GameObject* found = rig.find(object);
        const TextMesh* text = found ? found->GetComponent<TextMesh>() : nullptr;
        return text ? text->text() : std::string();
    }
    // Holds the control for a frame and lets it go.
    void press(const Control& control) {
        set(control, true);
        rig.frames(1);
        set(control, false);
        rig.frames(1);
    }
    // The text of the first active object of that name under `parent`'s node.
    std::string shownUnder(const std::string& parent, const std::string& child) {
        const GameObject* found = rig.find(parent);
        const Transform* node = found ? found->transform()->Find(child) : nullptr;
        const TextMesh* text = node ? node->gameObject()->GetComponent<TextMesh>() : nullptr;
        return text && node->gameObject()->activeInHierarchy() ? text->text() : std::string();
    }
    bool remote() const { return GetParam().kind == K::RightTrackedRemote; }
    // Points what this controller aims with at a point: the remote (the desktop's mouse is one), or the
    // head for the others. `from` is where the aim starts, seen from the remote's or the head's node.
    void pointAt(const vec3& point, const std::function<vec3(const quat&)>& from = {}) {
        for (int i = 0; i < 3; ++i) {
            if (remote()) {
                const quat held =
                    rig.find("HandSet") ? rig.find("HandSet")->transform()->rotation() : math::kIdentity;
                const vec3 origin = TutorialRig::kHand + (from ? from(held) : vec3(0.0f));
                const quat aim = math::lookRotation(point - origin, math::kUp);
                rig.raw().setHandPose(Hand::Right, TutorialRig::kHand, aim);
                if (GetParam().desktop) rig.raw().setViewRay(TutorialRig::kHand, aim * math::kForward);
            } else {
                Transform* head = Camera::main()->transform();
                const vec3 origin = head->position() + (from ? from(head->rotation()) : vec3(0.0f));
                head->setRotation(math::lookRotation(point - origin, math::kUp));
            }
            rig.frames(2);
        }
    }
    // Aims the held set at a cell of the lesson's board, as its ray runs from the set's first cell.
    void aimAtCell(int x, int y) {
        PuzzleRTutorialSystem* board = PuzzleRTutorialSystem::instance();
        ASSERT_NE(board, nullptr);
        const PuzzleControlButton* cell = nullptr;
        for (PuzzleControlButton* button : rig.world.findObjectsOfType<PuzzleControlButton>())
            if (button->position().X == board->wrapColumn(x) && button->position().Y == y) cell = button;
        ASSERT_NE(cell, nullptr);
        pointAt(cell->transform()->position(),
                [](const quat& held) { return held * PuzzleRBlockSet::BlockOffset(); });
        ASSERT_EQ(board->NowSelected(), PuzzleRBaseSystem::POSITION(board->wrapColumn(x), y));
    }
    void pointAtButton(const std::string& name) {
        GameObject* button = rig.find(name);
        ASSERT_NE(button, nullptr) << name;
        vec3 point = button->transform()->position();
        if (const auto* box = button->GetComponent<BoxCollider>())
            point = button->transform()->TransformPoint(box->center);
        pointAt(point);
    }

    void set(const Control& control, bool held) { setControl(rig.raw(), GetParam(), control, held); }

    TutorialRig rig;
};

using test::layoutOf;
using Layout = test::SetLayout;

TEST_P(PromptedControls, TheControlsTheScreensNameDoWhatTheySay) {
    const std::vector<Control> controls = controlsOf(GetParam());
    rig.scenes->LoadScene("InfoScene", LoadSceneMode::Additive);
    rig.frames(2);
    const std::string page = shown("HowToPlay");
    const std::string shootWords = between(page, "Shoot: ", ".");
    const std::string turnWords = between(page, "Turn the piece: ", ".");
    const std::string pauseWords = between(page, "Pause: ", ".");
    ASSERT_FALSE(shootWords.empty() || turnWords.empty() || pauseWords.empty()) << page;
    SCOPED_TRACE("shoot: " + shootWords + " / turn: " + turnWords + " / pause: " + pauseWords);
    const Control* shoot = namedControl(controls, shootWords);
    const Control* turn = namedControl(controls, turnWords);
    const Control* pause = namedControl(controls, pauseWords);
    ASSERT_TRUE(shoot && turn && pause) << "the page names a control this controller does not have";
    rig.scenes->UnloadScene("InfoScene");

    rig.scenes->LoadScene("GameStage", LoadSceneMode::Additive);
    auto* game = rig.world.findObjectOfType<PuzzleR>();
    ASSERT_NE(game, nullptr);
    ASSERT_TRUE(rig.until([&] { return game->m_HandSet && !game->m_HandSet->isMoving(); }, 5.0));
    rig.frames(2);

    Ref<PuzzleRBlockSet> held = game->m_HandSet;
    const Layout before = layoutOf(*held);
    press(*turn);
    rig.frames(2);
    ASSERT_TRUE(held);
    EXPECT_NE(layoutOf(*held), before) << "'" << turn->words << "' did not turn the piece";
    rig.seconds(0.3);

    press(*shoot);
    rig.frames(2);
    EXPECT_FALSE(held) << "'" << shoot->words << "' did not shoot";

    // The game reads its controls while a piece is held: the next one first.
    ASSERT_TRUE(rig.until([&] { return game->m_HandSet && !game->m_HandSet->isMoving(); }, 5.0));
    press(*pause);
    rig.frames(3);
    ASSERT_TRUE(game->isPaused()) << "'" << pause->words << "' did not pause";

    // The pause menu's own words: its back resumes.
    rig.frames(2);
    const std::string hint = shown("Hint");
    const std::string backWords = between(hint, ";\n", " to resume");
    ASSERT_FALSE(backWords.empty()) << hint;
    const Control* back = namedControl(controls, backWords);
    ASSERT_TRUE(back) << hint;
    press(*back);
    rig.frames(2);
    EXPECT_FALSE(game->isPaused()) << "'" << back->words << "' did not resume";

    // And its press: pointed at Title, the named control presses that button (and a back press would not).
    ASSERT_TRUE(rig.until([&] { return game->m_HandSet && !game->m_HandSet->isMoving(); }, 5.0));
    press(*pause);
    rig.seconds(0.5);
    ASSERT_TRUE(game->isPaused());
    const std::string chooseWords = midSentence(between("^" + shown("Hint"), "^", " to choose"));
    const Control* choose = namedControl(controls, chooseWords);
    ASSERT_TRUE(choose) << shown("Hint");
    pointAtButton("ExitButton");
    int pressed = 0;
    rig.find("ExitButton")->GetComponent<MenuButton>()->m_Action.add([&pressed] { ++pressed; });
    press(*choose);
    rig.seconds(0.5);
    EXPECT_EQ(pressed, 1) << "'" << choose->words << "' on Title did not press it";
}

// The settings' slider hint: the control it names, held while the aim runs along a bar, moves it there.
TEST_P(PromptedControls, TheSliderHintNamesTheControlThatDragsASlider) {
    const std::vector<Control> controls = controlsOf(GetParam());
    rig.scenes->LoadScene("Settings", LoadSceneMode::Additive);
    rig.frames(2);
    const std::string hint = shown("SliderHint");
    const Control* drag = namedControl(controls, midSentence(hint.substr(0, hint.find('\n'))));
    ASSERT_TRUE(drag) << hint;
    const Transform* bar = rig.find("MusicSlider")->transform()->Find("Bar");
    ASSERT_NE(bar, nullptr);
    const float before = SettingDataApply::Data->MusicVolume;
    // Along the bar from three quarters to one quarter, the control held all the way.
    set(*drag, true);
    for (float along : {0.3f, 0.0f, -0.3f}) pointAt(bar->TransformPoint(vec3(along, 0.0f, 0.0f)));
    set(*drag, false);
    rig.frames(2);
    EXPECT_NEAR(SettingDataApply::Data->MusicVolume, 0.25f, 0.05f)
        << "'" << drag->words << "' held along the bar did not drag it (it was at " << before << ")";
}

// The lessons' words and hints, read from the scene: the control they name shoots and turns the
// lesson's piece, so that every lesson up to the shop is played with that controller alone.
TEST_P(PromptedControls, TheLessonsAreWonWithTheControlsTheirWordsName) {
    const std::vector<Control> controls = controlsOf(GetParam());
    rig.start();
    ASSERT_TRUE(rig.scenes->isLoaded("Tutorial"));
    PuzzleRTutorialSystem* board = nullptr;
    auto ready = [&](int lesson, const char* hint) {
        board = PuzzleRTutorialSystem::instance();
        return rig.shown("Lesson" + std::to_string(lesson)) && rig.shown(hint) && board && board->m_HandSet &&
               !board->m_HandSet->isMoving();
    };
    auto shotWith = [&](const Control& control, int x, int y) {
        aimAtCell(x, y);
        rig.seconds(0.2);  // lesson 1 reads presses a moment after the aim first finds its cells
        press(control);
        rig.frames(2);
    };

    {
        SCOPED_TRACE("lesson 1");
        ASSERT_TRUE(rig.until([&] { return ready(1, "TabAnimation"); }));
        rig.frames(2);
        const std::string words = between(shownUnder("Instruction", "Body"), "then ", ".");
        const Control* shoot = namedControl(controls, words);
        ASSERT_TRUE(shoot) << shownUnder("Instruction", "Body");
        EXPECT_EQ(shownUnder("TabAnimation", "Label"), capitals(words)) << "the hint names the same control";
        shotWith(*shoot, -1, 2);
        EXPECT_FALSE(board->m_HandSet) << "'" << shoot->words << "' did not shoot";
    }
    {
        SCOPED_TRACE("lesson 2");
        ASSERT_TRUE(rig.until([&] { return ready(2, "SlideAnimation"); }));
        rig.frames(2);
        const std::string body = shownUnder("Instruction", "Body");
        const std::string words = midSentence(body.substr(0, body.find('\n')));
        const Control* turn = namedControl(controls, words);
        ASSERT_TRUE(turn) << body;
        EXPECT_EQ(shownUnder("SlideAnimation", "Label"), capitals(words));
        press(*turn);
        EXPECT_TRUE(rig.until([&] { return ready(2, "TabAnimation"); }, 3.0))
            << "'" << turn->words << "' did not turn";
        rig.frames(2);
        const Control* shoot = namedInCapitals(controls, shownUnder("TabAnimation", "Label"));
        ASSERT_TRUE(shoot) << shownUnder("TabAnimation", "Label");
        shotWith(*shoot, -1, 4);
        rig.seconds(0.5);
        EXPECT_EQ(board->stats().lines, 1);
    }
    // Lessons 3 to 5 shoot under the press hint alone.
    const Control* lessonShot = nullptr;
    struct Shot {
        int lesson, x, y;
    };
    for (const Shot shot : {Shot{3, -1, 2}, Shot{4, -1, 4}, Shot{4, -1, 1}, Shot{5, -1, 4}}) {
        SCOPED_TRACE("lesson " + std::to_string(shot.lesson));
        ASSERT_TRUE(rig.until([&] { return ready(shot.lesson, "TabAnimation"); }));
        rig.frames(2);
        const std::string hint = shownUnder("TabAnimation", "Label");
        const Control* shoot = namedInCapitals(controls, hint);
        ASSERT_TRUE(shoot) << hint;
        lessonShot = shoot;
        Ref<PuzzleRBlockSet> held = board->m_HandSet;
        shotWith(*shoot, shot.x, shot.y);
        EXPECT_TRUE(!held || held != board->m_HandSet) << "'" << shoot->words << "' did not shoot";
    }
    EXPECT_EQ(board->stats().failedShots, 1);
    rig.seconds(0.5);
    EXPECT_EQ(board->stats().lines, 5);
    ASSERT_TRUE(rig.until([&] { return rig.shown("FakeTitleRoot"); })) << "lesson 6 never came";

    // Lesson 6: the imitation title's Shop button takes the lessons' press; the shop's hint names the
    // control that takes the new skin.
    SCOPED_TRACE("lesson 6");
    rig.frames(2);
    ASSERT_TRUE(lessonShot);
    pointAtButton("FakeShopButton");
    press(*lessonShot);
    rig.frames(2);
    ASSERT_TRUE(rig.shown("FakeShopRoot"));
    const std::string hint = shownUnder("FakeShopRoot", "Hint");
    const Control* take = namedControl(controls, between(hint, "skin and ", "."));
    ASSERT_TRUE(take) << hint;
    for (TutorialFakeShopItem* item : rig.world.findObjectsOfType<TutorialFakeShopItem>()) {
        if (item->item.m_Name != TutorialScene::kRewardSkin) continue;
        const Transform* slot = item->transform();
        const auto* box = item->GetComponent<BoxCollider>();
        pointAt(box ? slot->TransformPoint(box->center) : slot->position());
    }
    press(*take);
    rig.frames(2);
    EXPECT_TRUE(BlockPrefabInstance::ShopData().isUnlocked(TutorialScene::kRewardSkin))
        << "'" << take->words << "' did not take the skin";
    EXPECT_TRUE(rig.shown("CheckMark"));
}

INSTANTIATE_TEST_SUITE_P(Holdings, PromptedControls, ::testing::ValuesIn(kHoldings), holdingName);

}  // namespace
}  // namespace ringshot
