/*
 * Plays games through GameFixture and checks the rules of play: the starting board, coins, turning
 * speed, music, pause, HP, the end of a game and aiming. A test puts the game into a state with
 * setters such as setTimer or setHP, or scripts controller input, then lets frames or seconds pass
 * and reads the game back. Time moves in frames of 1/72 s, and several expected numbers rest on
 * that step.
 */
#include <set>

#include "GameFixture.h"
#include "game/display/PuzzleGUI.h"
#include "game/display/TrackGaugeView.h"
#include "game/effects/BGMPlayer.h"
#include "platform/render/TextMesh.h"
#include "results/PlatformResult.h"
#include "results/ResultHandOver.h"

namespace ringshot::test {
namespace {

using COLORTYPE = PuzzleRBaseSystem::COLORTYPE;

int blanksIn(const PuzzleR& game, int x) {
    int blanks = 0;
    for (int y = 0; y < game.m_YCount; ++y) blanks += game.m_Blocks(x, y) ? 0 : 1;
    return blanks;
}

// Takes the block with the lowest y as the column's colour; a column with no block gives NONE. It
// looks at one block only, so the board test compares the others itself.
COLORTYPE colourOf(const PuzzleR& game, int x) {
    for (int y = 0; y < game.m_YCount; ++y)
        if (PuzzleRBlock* block = game.m_Blocks(x, y).get()) return block->Color();
    return COLORTYPE::NONE;
}

class Seeds : public GameFixture, public ::testing::WithParamInterface<std::uint32_t> {
public:
    // The seed goes in through the constructor, so the game is already set up from it when the
    // test body starts.
    Seeds() : GameFixture(GetParam()) {}
};

TEST_P(Seeds, StartingBoardIsTwentyPairsOfOneColour) {
    ASSERT_TRUE(game->isGamePlaying());
    std::set<COLORTYPE> seen;
    for (int pair = 0; pair < 20; ++pair) {
        // Pair 3, for example, is columns 6 and 7; the 20 pairs cover columns 0 to 39.
        const int a = 2 * pair;
        const int b = a + 1;
        EXPECT_EQ(colourOf(*game, a), colourOf(*game, b)) << "pair " << pair;
        for (int x : {a, b})
            for (int y = 0; y < game->m_YCount; ++y)
                if (PuzzleRBlock* block = game->m_Blocks(x, y).get()) {
                    EXPECT_EQ(block->Color(), colourOf(*game, a));
                }
        EXPECT_GE(blanksIn(*game, a), 1);
        EXPECT_GE(blanksIn(*game, b), 1);
        EXPECT_LE(blanksIn(*game, a) + blanksIn(*game, b), 6) << "pair " << pair;
        // Column a - 1 belongs to the pair before, which pair 0 does not have. The seam between
        // columns 39 and 0 is not compared.
        if (pair > 0) {
            EXPECT_NE(colourOf(*game, a), colourOf(*game, a - 1)) << "pair " << pair;
        }
        seen.insert(colourOf(*game, a));
    }
    EXPECT_GE(seen.size(), 3u);
    EXPECT_EQ(game->preset().size(), 10u);
    EXPECT_TRUE(game->m_HandSet);
    EXPECT_EQ(game->HP(), 10);
    // One frame has already been taken off the 100 s, which leaves about 99.986.
    EXPECT_FLOAT_EQ(game->Timer(), 100.0f - 1.0f / 72.0f);
}

INSTANTIATE_TEST_SUITE_P(Table, Seeds, ::testing::Values(1u, 2u, 3u, 99u));

using GameLoop = GameFixture;

TEST_F(GameLoop, FirstCoinComesAfterFourToSevenLinesFiveToNineColumnsAway) {
    // Kept in a local so that the loop's bound stays fixed whatever clearing lines does to
    // coinLine().
    const int firstCoinLine = game->coinLine();
    EXPECT_GE(firstCoinLine, 4);
    EXPECT_LE(firstCoinLine, 7);
    // Scans the whole board anew on each call and lists one column per coin, so the size of the
    // result is the number of coins.
    auto coins = [&] {
        std::vector<int> columns;
        for (int x = 0; x < game->m_XCount; ++x)
            for (int y = 0; y < game->m_YCount; ++y)
                if (game->m_Blocks(x, y) && game->m_Blocks(x, y)->Color() == COLORTYPE::COIN)
                    columns.push_back(x);
        return columns;
    };
    for (int cleared = 1; cleared <= firstCoinLine; ++cleared) {
        game->_deleteLine(10);
        if (cleared < firstCoinLine) {
            EXPECT_TRUE(coins().empty()) << cleared;
        }
    }
    std::vector<int> found = coins();
    ASSERT_EQ(found.size(), 1u);
    // The board is a ring of 40 columns, so the distance is the shorter way round from column 10.
    // A coin in column 3 gives 33 one way and 7 the other, hence 7. Adding 40 keeps the left side
    // of % from going negative.
    const int distance = std::min((found[0] - 10 + 40) % 40, (10 - found[0] + 40) % 40);
    EXPECT_GE(distance, 5);
    EXPECT_LE(distance, 9);
    EXPECT_GE(game->coinLine(), 4);
    EXPECT_LE(game->coinLine(), 7);
}

TEST_F(GameLoop, BoardTurnsFasterWithPlayTime) {
    struct Case {
        float playtime;
        float speed;
    };
    // The speed grows by 0.144 for each second played and stops growing at 100 s: 3.6 + 50 * 0.144
    // = 10.8, and 150 s gives the same 18 as 100 s. In one frame the board then turns by 18 / 72 =
    // 0.25.
    for (Case c : {Case{0, 3.6f}, Case{50, 10.8f}, Case{100, 18.0f}, Case{150, 18.0f}}) {
        game->setPlaytime(c.playtime);
        // Refilled for each case, so that the remaining time is the same and only the play time
        // differs.
        game->setTimer(100);
        const float before = game->angle();
        frames(1);
        EXPECT_NEAR(game->rotateAngle(), c.speed, 0.01f) << c.playtime;
        EXPECT_NEAR(game->angle() - before, c.speed / 72.0f, 1e-3f) << c.playtime;
    }
}

TEST_F(GameLoop, MusicPitchStepsWithTheTimeAndBackOnABonus) {
    BGMPlayer* music = game->m_BGMPlayer.get();
    ASSERT_TRUE(music && music->m_BGMComponent);
    // The steps run in order on one game, and an expected pitch can depend on the step before it:
    // 49 s keeps 1.1 after 10 s, but keeps 1.025 after 42 s. Reordering the table changes the
    // right answers.
    struct Step {
        float timer;
        float pitch;
    };
    // Between the bands the pitch stays; a bonus from 49 s to 51 s brings it back to 1.
    for (Step s : {Step{60, 1.0f}, Step{40, 1.025f}, Step{47, 1.025f}, Step{25, 1.05f}, Step{17, 1.05f},
                   Step{10, 1.1f}, Step{49, 1.1f}, Step{42, 1.025f}, Step{49, 1.025f}, Step{51, 1.0f}}) {
        game->setTimer(s.timer);
        frames(1);
        EXPECT_FLOAT_EQ(music->pitch(), s.pitch) << s.timer;
    }
}

TEST_F(GameLoop, PauseStartsWhenBackOrEscapeIsReleased) {
    script.frame().setActive(ControllerKind::Gamepad);
    frames(30);  // the first set has flown in
    script.frame().press(VirtualButton::Back, ControllerKind::Gamepad);
    // The button stays down for these frames, as its release is scripted only afterwards; a game
    // that paused on the press would already be paused at the check.
    script.frames(20);
    frames(21);
    EXPECT_FALSE(game->isPaused()) << "held: the game runs on";
    script.frame().release(VirtualButton::Back, ControllerKind::Gamepad);
    frames(2);
    EXPECT_TRUE(game->isPaused());
    EXPECT_TRUE(game->m_PauseMenu->activeSelf());
    const float timer = game->Timer();
    frames(10);
    // Compared exactly, because even one frame of running time would take 1/72 s off.
    EXPECT_EQ(game->Timer(), timer) << "paused: no time runs";
    game->Resume();

    frames(5);
    script.frame().pressKey(Key::Escape);
    script.frame().releaseKey(Key::Escape);
    frames(4);
    EXPECT_TRUE(game->isPaused());
}

TEST_F(GameLoop, FailedShotAtLastHPEndsTheGameWithoutALineCheckOrNewSet) {
    frames(30);
    game->setHP(1);
    // Above the top row nothing fits, whatever the set's shape.
    game->Selected = PuzzleRBaseSystem::POSITION(3, game->m_YCount);
    ASSERT_TRUE(game->m_HandSet);
    const int scoreBefore = game->Score();
    game->Merge();
    EXPECT_EQ(game->HP(), 0);
    // HP drops at once, but the game ends only after a short wait. The two checks, at 0.29 s and
    // 0.31 s, pin that wait to about 0.3 s.
    seconds(0.29);
    EXPECT_TRUE(game->isGamePlaying());
    seconds(0.02);
    EXPECT_FALSE(game->isGamePlaying());
    EXPECT_FALSE(game->m_HandSet) << "no new set after the last HP";
    EXPECT_EQ(game->Score(), scoreBefore);
    EXPECT_EQ(game->endCount(), 1);
}

TEST_F(GameLoop, ResultIsHandedOverOnceTwoSecondsAfterTheEnd) {
    ResultHandOver::install();  // as the app does with the main flow's scenes
    // The mode is static and outlives a test, so it is reset here for the later check to mean
    // something.
    PlatformResult::mode = 0;
    frames(30);
    // A shot, then the time runs out during its after-shot wait.
    game->setTimer(0.1f);
    game->Merge();
    seconds(0.5);
    EXPECT_FALSE(game->isGamePlaying());
    EXPECT_EQ(game->endCount(), 1);
    seconds(1.5);  // the game ended 0.1 s in: 1.9 s ago
    EXPECT_EQ(game->resultCount(), 0);
    // Now 2.1 s after the end: the result must have come between this check and the one before.
    seconds(0.2);
    EXPECT_EQ(game->resultCount(), 1);
    EXPECT_EQ(PlatformResult::mode, 1);
    EXPECT_EQ(PlatformResult::m_ResultData->Score, game->Score());
    EXPECT_NEAR(PlatformResult::m_ResultData->Playtime, game->PlayTime(), 1e-4f);
    // A longer run shows that the result is not handed over again.
    seconds(3.0);
    EXPECT_EQ(game->resultCount(), 1);
}

TEST_F(GameLoop, AfterTheEndTheDisplayShowsZerosAndTheFinalScore) {
    frames(10);
    // Less than one frame (about 0.0139 s), so the time runs out in the first of the two frames
    // below.
    game->setTimer(0.01f);
    frames(2);
    ASSERT_FALSE(game->isGamePlaying());
    PuzzleGUI* gui = game->m_GUI.get();
    EXPECT_FALSE(gui->TimeGauge->gameObject()->activeSelf());
    EXPECT_EQ(gui->TimeGauge->value(), 0.0f);
    EXPECT_EQ(gui->ComboTimeGauge->value(), 0.0f);
    EXPECT_EQ(gui->ScoreView->text(), std::to_string(game->Score()));
    // Checked through the hierarchy, since a hidden parent would hide the score even if its own
    // object were active.
    EXPECT_TRUE(gui->ScoreView->gameObject()->activeInHierarchy());
    // The board is cleared and the aiming targets are gone.
    int blocks = 0;
    for (int x = 0; x < game->m_XCount; ++x)
        for (int y = 0; y < game->m_YCount; ++y) blocks += game->m_Blocks(x, y) ? 1 : 0;
    EXPECT_EQ(blocks, 0);
    EXPECT_TRUE(game->preset().empty());
}

TEST_F(GameLoop, UnshotSetsShootThemselvesAfterFiveSeconds) {
    // This reference turns false when the set is destroyed, which is how the test sees the shot
    // without touching the set.
    Ref<PuzzleRBlockSet> first = game->m_HandSet;
    seconds(5.0);
    EXPECT_TRUE(first) << "not yet: the clock starts once the set is in the hand";
    // The shot must fall between 5.0 s and 5.3 s, and the next set must be in the hand by 5.65 s.
    seconds(0.3);
    EXPECT_FALSE(first);
    seconds(0.35);
    EXPECT_TRUE(game->m_HandSet) << "the next set came after the shot";
    EXPECT_NE(game->m_HandSet.get(), nullptr);
}

TEST_F(GameLoop, TrackedRemoteTriggerShootsAndTheFollowerLinesTheSetUp) {
    script.frame().setActive(ControllerKind::RightTrackedRemote);
    script.setHandPose(Hand::Right, {0.25f, -0.35f, 0.3f}, math::euler(0, 0, 0));
    frames(30);
    // The ray hits the ring; the follower sits on the line toward the aimed point, minus the set's offset.
    ASSERT_NE(HandTransformFollower::TargetedPosition, vec3(0.0f));
    auto* follower = world.findObjectOfType<HandTransformFollower>();
    ASSERT_TRUE(follower);
    const vec3 d = math::normalize(HandTransformFollower::TargetedPosition);
    // Builds an upright frame around the aim: r is sideways and u is the up direction tilted to be
    // square to d. For d = (0, 0, 1), r is (-1, 0, 0) and u is (0, 1, 0). An aim straight up or
    // down would make the first cross product zero.
    const vec3 r = math::normalize(math::cross(d, math::kUp));
    const vec3 u = math::normalize(math::cross(d, -r));
    // The offset is taken off in the follower's own axes, scaled like the blocks, and the rotation
    // comes last; rotating first would shift the set along the wrong axes.
    const vec3 expected =
        math::lookRotation(d, u) *
        (follower->_localPosition - PuzzleRBlockSet::BlockOffset() * follower->transform()->localScale().x);
    EXPECT_NEAR(glm::length(follower->transform()->localPosition() - expected), 0.0f, 1e-4f);

    Ref<PuzzleRBlockSet> held = game->m_HandSet;
    script.frame().press(VirtualButton::PrimaryIndexTrigger, ControllerKind::RightTrackedRemote);
    script.frame().release(VirtualButton::PrimaryIndexTrigger, ControllerKind::RightTrackedRemote);
    frames(2);
    EXPECT_FALSE(held) << "the trigger shot the set";
}

// While the remote sweeps across the ring, the held set sits where this frame's aim puts it, not where
// the previous frame's did.
TEST_F(GameLoop, TheHeldSetFollowsThisFramesAimWhileThePointerSweeps) {
    script.frame().setActive(ControllerKind::RightTrackedRemote);
    script.setHandPose(Hand::Right, {0.25f, -0.35f, 0.3f}, math::euler(0, -15.0f, 0));
    frames(30);
    auto* follower = world.findObjectOfType<HandTransformFollower>();
    ASSERT_TRUE(follower);
    // Failures are counted over the sweep, so one message tells how many frames lagged instead of
    // one message per frame.
    int trailing = 0, moved = 0;
    vec3 previousTarget = HandTransformFollower::TargetedPosition;
    // Sweeps the yaw from -15 to 14.5 degrees in steps of half a degree. The first step repeats
    // the starting pose, so the aim need not move in it.
    for (int frame = 0; frame < 60; ++frame) {
        script.frame().setHandPose(Hand::Right, {0.25f, -0.35f, 0.3f},
                                   math::euler(0, -15.0f + 0.5f * frame, 0));
        frames(1);
        const vec3 target = HandTransformFollower::TargetedPosition;
        // Guards the other count: with a still aim, a set that lags by a frame would sit in the
        // right place too.
        if (glm::length(target - previousTarget) > 1e-3f) ++moved;
        previousTarget = target;
        const vec3 d = math::normalize(target);
        const vec3 r = math::normalize(math::cross(d, math::kUp));
        const vec3 u = math::normalize(math::cross(d, -r));
        const vec3 expected =
            math::lookRotation(d, u) * (follower->_localPosition - PuzzleRBlockSet::BlockOffset() *
                                                                       follower->transform()->localScale().x);
        if (glm::length(follower->transform()->localPosition() - expected) > 1e-4f) ++trailing;
    }
    EXPECT_GT(moved, 50) << "the aim moves with the pointer";
    EXPECT_EQ(trailing, 0) << "frames in which the set trails the aim";
}

}  // namespace
}  // namespace ringshot::test
