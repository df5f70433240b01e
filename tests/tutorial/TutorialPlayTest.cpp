// The tutorial played as a person plays it: the right tracked remote is pointed and pressed, nothing
// else. Each lesson gets the presses it does not expect before the one it does.
#include <gtest/gtest.h>

#include <string>

#include "TutorialRig.h"
#include "content/shop/BlockPrefabInstance.h"
#include "game/board/PuzzleRBlock.h"
#include "game/board/PuzzleRBlockSet.h"
#include "game/display/TrackGaugeView.h"
#include "game/pointer/HandSetOriginTracker.h"
#include "game/pointer/PointerRay.h"
#include "menu/TitleMenuButton.h"
#include "platform/engine/Layers.h"
#include "platform/physics/Physics.h"
#include "platform/render/TextMesh.h"
#include "support/TestWorld.h"
#include "tutorial/PuzzleRTutorial6.h"
#include "tutorial/PuzzleRTutorialSystem.h"
#include "tutorial/PuzzleRTutorialUI.h"
#include "tutorial/TutorialFakeShopItem.h"
#include "tutorial/TutorialScene.h"

namespace ringshot {
namespace {

using test::TutorialRig;
using COLORTYPE = PuzzleRBaseSystem::COLORTYPE;
using B = VirtualButton;

constexpr int kLast = 39;  // column -1 of the 40-column board

class TutorialPlay : public ::testing::Test {
protected:
    PuzzleRTutorialSystem* board() const { return PuzzleRTutorialSystem::instance(); }
    int wrongs() const { return rig.sounds("WRONG_ACTION"); }
    // A lesson's board is ready for the player: its hint shows and its piece has flown into the hand.
    bool ready(int lesson, const char* hint) {
        PuzzleRTutorialSystem* system = board();
        return rig.shown("Lesson" + std::to_string(lesson)) && rig.shown(hint) && system &&
               system->m_HandSet && !system->m_HandSet->isMoving();
    }
    void waitReady(int lesson, const char* hint = "TabAnimation") {
        ASSERT_TRUE(rig.until([&] { return ready(lesson, hint); }))
            << "lesson " << lesson << " never got ready";
        rig.frames(2);
    }
    const PuzzleRBlock* block(int x, int y) const {
        return board()->m_Blocks(board()->wrapColumn(x), y).get();
    }
    TrackGaugeView& life() const { return *rig.world.findObjectOfType<PuzzleRTutorialUI>()->HPBar; }
    // Waits for the life gauge's animation to reach its end value.
    void expectLifeRunsTo(float value) {
        EXPECT_TRUE(rig.until([&] { return rig.find("HPBar") && std::abs(life().value() - value) < 1e-4f; }))
            << "life never reached " << value;
        EXPECT_NEAR(life().transform()->localScale().x, 1.5f, 1e-4f);
    }
    TutorialFakeShopItem* slot(const std::string& skin) const {
        for (TutorialFakeShopItem* item : rig.world.findObjectsOfType<TutorialFakeShopItem>())
            if (item->item.m_Name == skin) return item;
        return nullptr;
    }

    TutorialRig rig;
};

TEST_F(TutorialPlay, SixLessonsPlayedWithTheRemoteEndInTheTitleWithTheSkinUnlockedAndSaved) {
    rig.start();
    EXPECT_TRUE(rig.scenes->isLoaded("Tutorial"));

    {
        SCOPED_TRACE("lesson 1: aim and shoot");
        waitReady(1);
        // Until the aim has found the marked cell once, presses are not read at all.
        rig.aimAtCell(0, 2);
        EXPECT_EQ(board()->NowSelected(), PuzzleRBaseSystem::POSITION(0, 2));
        int before = wrongs();
        rig.pull();
        rig.tap(B::DpadUp);
        EXPECT_EQ(wrongs(), before);
        ASSERT_TRUE(board()->m_HandSet);

        rig.aimAtCell(-1, 2);
        rig.seconds(0.2);
        rig.tap(B::DpadUp);  // no turning in this lesson
        EXPECT_EQ(wrongs(), before + 1);
        rig.aimAtCell(0, 2);  // aimed elsewhere after all
        rig.pull();
        rig.aimAtCell(-1, 3);  // the right column, the wrong row
        rig.pull();
        EXPECT_EQ(wrongs(), before + 3);
        EXPECT_TRUE(board()->m_HandSet);

        rig.aimAtCell(-1, 2);
        rig.pull();
        EXPECT_FALSE(board()->m_HandSet);
        for (auto [x, y] : {std::pair{kLast, 2}, {kLast, 3}, {0, 2}, {0, 3}})
            EXPECT_TRUE(block(x, y)) << x << ", " << y;
    }
    {
        SCOPED_TRACE("lesson 2: turn, then shoot");
        waitReady(2, "SlideAnimation");
        EXPECT_FALSE(rig.shown("Lesson1"));
        EXPECT_TRUE(block(-1, 0) && block(-1, 3) && block(0, 5));  // the lesson's board, column -1 as 39
        const int before = wrongs();
        rig.aimAtCell(-1, 4);
        rig.pull();  // a shot before turning
        EXPECT_EQ(wrongs(), before + 1);
        const auto& shape = board()->m_HandSet->Shape();
        EXPECT_EQ(shape[0][0], COLORTYPE::GREEN);
        EXPECT_EQ(shape[1][0], COLORTYPE::GREEN);

        rig.tap(B::One);  // a tracked remote's primary button turns
        EXPECT_EQ(board()->m_HandSet->Shape()[0][0], COLORTYPE::GREEN);
        EXPECT_EQ(board()->m_HandSet->Shape()[0][1], COLORTYPE::GREEN);
        EXPECT_EQ(board()->m_HandSet->Shape()[1][0], COLORTYPE::NONE);
        waitReady(2);
        EXPECT_FALSE(rig.shown("SlideAnimation"));
        rig.tap(B::DpadDown);  // a further turn
        EXPECT_EQ(wrongs(), before + 2);
        EXPECT_EQ(board()->m_HandSet->Shape()[0][1], COLORTYPE::GREEN);

        rig.aimAtCell(-1, 4);
        rig.pull();
        rig.seconds(0.5);
        EXPECT_EQ(board()->stats().lines, 1);  // the shot completed column 39
    }
    {
        SCOPED_TRACE("lesson 3: a miss costs life");
        waitReady(3);
        EXPECT_TRUE(rig.shown("HPBar"));
        EXPECT_NEAR(life().value(), 1.0f, 1e-4f);
        const int before = wrongs();
        rig.aimAtCell(-1, -1);  // below the board
        rig.pull();
        rig.tap(B::One);  // the primary button turns, and nothing is to be turned here
        EXPECT_EQ(wrongs(), before + 2);
        EXPECT_EQ(board()->stats().failedShots, 0);

        rig.aimAtCell(-1, 2);
        rig.pull();
        EXPECT_EQ(board()->stats().failedShots, 1);
        EXPECT_FALSE(block(-1, 3) == nullptr);  // the board's own blocks stay
        expectLifeRunsTo(0.7f);
    }
    {
        SCOPED_TRACE("lesson 4: lines give life back");
        waitReady(4);
        EXPECT_NEAR(life().value(), 0.2f, 1e-4f);
        const int before = wrongs();
        rig.aimAtCell(-1, 4);  // the upper gap first: either order is fine
        rig.pull();
        EXPECT_FALSE(board()->m_HandSet);
        rig.pull();  // before the next piece has come, the aim still rests on the row just filled
        EXPECT_EQ(wrongs(), before + 1);
        waitReady(4);
        rig.aimAtCell(-1, 4);
        rig.pull();  // the same row twice
        EXPECT_EQ(wrongs(), before + 2);

        rig.aimAtCell(-1, 1);
        rig.pull();
        rig.seconds(0.5);
        EXPECT_EQ(board()->stats().lines, 3);
        expectLifeRunsTo(0.6f);
    }
    {
        SCOPED_TRACE("lesson 5: coins");
        waitReady(5);
        ASSERT_TRUE(block(-1, 1));
        EXPECT_EQ(block(-1, 1)->Color(), COLORTYPE::COIN);
        const int coins = BlockPrefabInstance::ShopData().Coin();
        const int before = wrongs();
        rig.aimAtCell(-1, 2);
        rig.pull();
        rig.tap(B::DpadUp);
        EXPECT_EQ(wrongs(), before + 2);

        rig.aimAtCell(-1, 4);
        rig.pull();
        rig.seconds(0.5);
        EXPECT_EQ(board()->stats().lines, 5);
        EXPECT_EQ(BlockPrefabInstance::ShopData().Coin(), coins);  // the tutorial's coin pays nothing
        expectLifeRunsTo(1.0f);
    }
    {
        SCOPED_TRACE("lesson 6: the shop");
        ASSERT_TRUE(rig.until([&] { return rig.shown("FakeTitleRoot"); }));
        rig.frames(2);
        rig.aimAt(*rig.find("FakeGameButton"));
        // The remote's target marker comes along over the imitation menus, from where lesson 5's shot
        // left it on the ring, and goes back to rest ahead of the remote when it points at nothing.
        const HandSetOriginTracker* tracker = HandSetOriginTracker::instance();
        ASSERT_NE(tracker, nullptr);
        const PointerRay ray = PointerRay::remote(Hand::Right);
        RaycastHit hit;
        ASSERT_TRUE(Physics::Raycast(ray.origin, ray.direction, hit, 10.0f, Layers::maskOf(Layers::UI)));
        const vec3 marker = tracker->RHandTargetCursor->transform()->position();
        EXPECT_LT(glm::length(marker - math::normalize(hit.point) * 2.7f), 1e-3f);
        rig.aimAway();
        EXPECT_NEAR(glm::length(tracker->RHandTargetCursor->transform()->localPosition() - vec3(0, 0, 2.5f)),
                    0.0f, 1e-4f);
        rig.aimAt(*rig.find("FakeGameButton"));
        rig.pull();  // only the shop entry leads on
        rig.frames(2);
        EXPECT_TRUE(rig.shown("FakeTitleRoot"));
        EXPECT_FALSE(rig.shown("FakeShopRoot"));
        rig.aimAt(*rig.find("FakeShopButton"));
        rig.pull();
        rig.frames(2);
        EXPECT_FALSE(rig.shown("FakeTitleRoot"));
        ASSERT_TRUE(rig.shown("FakeShopRoot"));

        TutorialFakeShopItem* cube = slot("Cube");
        TutorialFakeShopItem* reward = slot(TutorialScene::kRewardSkin);
        ASSERT_TRUE(cube && reward);
        rig.aimAt(*cube->gameObject());
        rig.pull();  // a slot that is not on offer
        rig.frames(2);
        EXPECT_TRUE(rig.shown("FakeShopRoot"));
        EXPECT_FALSE(BlockPrefabInstance::ShopData().isUnlocked("Cube"));

        // Pressed on the offered slot but let go elsewhere: the push took the skin, the phase goes on.
        rig.aimAt(*reward->gameObject());
        rig.hold(B::PrimaryIndexTrigger, true);
        EXPECT_TRUE(BlockPrefabInstance::ShopData().isUnlocked(TutorialScene::kRewardSkin));
        EXPECT_EQ(reward->GetComponent<PuzzleRBlock>()->Color(), COLORTYPE::WHITE);
        rig.aimAway();
        rig.hold(B::PrimaryIndexTrigger, false);
        rig.frames(2);
        EXPECT_TRUE(rig.shown("FakeShopRoot"));
        EXPECT_FALSE(rig.shown("CheckMark"));

        // The shop keeps the press it saw begin, so the next release on the slot only closes that one.
        rig.aimAt(*reward->gameObject());
        rig.pull();
        rig.frames(2);
        EXPECT_FALSE(rig.shown("CheckMark"));
        rig.pull();
        rig.frames(2);
        ASSERT_TRUE(rig.shown("CheckMark"));
        EXPECT_FALSE(rig.shown("Arrow"));
        EXPECT_EQ(rig.world.findObjectOfType<PuzzleRTutorial6>()->CoinText->text(), "0");
    }

    ASSERT_TRUE(
        rig.until([&] { return rig.scenes->isLoaded("TitleScene") && !rig.scenes->isLoaded("Tutorial"); }));
    EXPECT_TRUE(rig.scenes->isLoaded("Background"));
    EXPECT_EQ(board(), nullptr);

    // What reached the file, read back by a store of its own once the writer has synced it.
    ASSERT_TRUE(rig.prefs->flush());
    PreferenceStore reread(rig.folder.path());
    EXPECT_EQ(reread.GetInt("TUTORIAL_CLEARED"), 1);
    TestWorld::install(rig.world, &reread);
    BlockPrefabInstance::unloadForTests();
    EXPECT_TRUE(BlockPrefabInstance::ShopData().isUnlocked(TutorialScene::kRewardSkin));
    TestWorld::install(rig.world, rig.prefs.get());
}

}  // namespace
}  // namespace ringshot
