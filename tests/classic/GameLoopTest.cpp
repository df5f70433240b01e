/*
 * Checks the clock, the score and the flow between screens, from the smallest part to the whole.
 * The timer is first tested alone with ticks fed by hand, then inside a running game, and at last
 * the state machine is taken through its transitions. Time over empties the ring, the result waits
 * half a second, the result screen shows it, and leaving that screen passes it on to the ranking.
 * Many tests write m_Timer directly to reach the end of a game without playing through it, and
 * must do so after the start, which sets the timer anew.
 */
#include <cmath>

#include "GameFixture.h"

namespace ringshot::classic::test {
namespace {

using Rows = std::vector<std::string>;

// The rows go from y = 0 upwards. A throw from the red row at y = 0 to the one at y = 2 explodes
// ten blocks, because green separates the two.
const Rows kStripes = {
    "rrrrrrrrrr", "gggggggggg", "rrrrrrrrrr", "bbbbbbbbbb", "yyyyyyyyyy",
};

// --- the timer on its own -------------------------------------------------------------------------

struct TimerTest : ::testing::Test {
    // Declared ahead of the timer, whose initialiser creates a game object. The world owns that
    // object, so the timer pointer is not deleted here.
    World world;
    PuzzleTimer* timer = GameObject::Create("Timer")->AddComponent<PuzzleTimer>();
    int timeOvers = 0;
    int comboEnds = 0;
    TimerTest() {
        // The callbacks only count, so a test can tell an event raised once from one raised in
        // every tick.
        timer->onTimeOver.add([this] { ++timeOvers; });
        timer->onComboEnd.add([this] { ++comboEnds; });
    }
};

// The cases agree with a window of 5 - 0.25 * combo, never below 2.5, and a bonus of 3 + 0.1 *
// combo - 0.05 * run time, never below 0.5. Combo 4 at 20 s gives a window of 4.0 and a bonus of 3
// + 0.4 - 1 = 2.4.
TEST_F(TimerTest, ComboWindowAndTimeBonusFollowTheComboAndTheRunTime) {
    struct Case {
        int combo;
        float runTime;
        float window;
        float bonus;
    };
    const Case cases[] = {
        {1, 0.0f, 4.75f, 3.1f},   // the first explosion of a game
        {10, 40.0f, 2.5f, 2.0f},  // the window's floor is reached at combo 10
        {1, 60.0f, 4.75f, 0.5f},  // the bonus's floor
        {20, 0.0f, 2.5f, 5.0f},   // the window stays at its floor
        {4, 20.0f, 4.0f, 2.4f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "combo " << c.combo << " at " << c.runTime << " s");
        // Starting sets the timer anew, so the values of the case are written after it. Ten
        // seconds left is far enough below the cap of 60 that the largest bonus of 5 is not cut.
        timer->StartTimer();
        timer->m_Timer = 10.0f;
        timer->m_RunTime = c.runTime;
        timer->Action(c.combo);
        EXPECT_FLOAT_EQ(timer->m_ComboTimer, c.window);
        EXPECT_FLOAT_EQ(timer->MAXCOMBOTIME(), c.window);
        EXPECT_NEAR(timer->m_Timer, 10.0f + c.bonus, 1e-5f);
        EXPECT_TRUE(timer->inCombo());
    }
}

TEST_F(TimerTest, ExplosionsCapTheLeftTimeButAddedTimeDoesNot) {
    timer->StartTimer();
    timer->m_Timer = 59.0f;
    // The bonus of 3.1 would give 62.1, which is cut to the play time of 60.
    timer->Action(1);
    EXPECT_FLOAT_EQ(timer->m_Timer, 60.0f);
    // Added time is not cut, so the timer can stand above the cap until the next explosion.
    timer->AddTime(5.0f);
    EXPECT_FLOAT_EQ(timer->m_Timer, 65.0f);
    timer->Action(2);  // an explosion above the cap brings the time down to it
    EXPECT_FLOAT_EQ(timer->m_Timer, 60.0f);
}

TEST_F(TimerTest, TimeOverComesInTheTickAfterTheTimeRanOut) {
    // Set before the start, which takes the left time from it.
    timer->PLAYTIME = 1.0f;
    timer->StartTimer();
    timer->UpdateTimer(0.6f);
    // The second tick takes the time from 0.4 to -0.2. A tick looks for time over before it
    // subtracts, so the event has to wait for the third one.
    timer->UpdateTimer(0.6f);
    EXPECT_EQ(timeOvers, 0);
    EXPECT_NEAR(timer->m_Timer, -0.2f, 1e-6f) << "the small negative remainder shows for one tick";
    EXPECT_FLOAT_EQ(timer->m_RunTime, 1.2f);
    timer->UpdateTimer(0.6f);
    EXPECT_EQ(timeOvers, 1);
    EXPECT_EQ(timer->m_Timer, 0.0f);
    EXPECT_FALSE(timer->isActive());
    EXPECT_FLOAT_EQ(timer->m_RunTime, 1.2f) << "the tick that ends the game adds no run time";
    timer->UpdateTimer(0.6f);
    EXPECT_EQ(timeOvers, 1) << "a stopped timer raises nothing";
}

// A closed combo window raises the event again in each tick, so a listener has to cope with
// repeats. After an explosion the event stays away until the tick after the one in which the
// window ran out.
TEST_F(TimerTest, ComboEndIsRaisedInEveryTickWithoutAWindow) {
    timer->StartTimer();
    timer->UpdateTimer(0.1f);
    timer->UpdateTimer(0.1f);
    EXPECT_EQ(comboEnds, 2);
    timer->Action(1);
    const int before = comboEnds;
    for (int i = 0; i < 47; ++i) timer->UpdateTimer(0.1f);  // 4.7 s of a 4.75 s window
    EXPECT_EQ(comboEnds, before);
    // The 48th tick passes 4.75 s and brings the window to its end. The event follows only in the
    // 49th.
    timer->UpdateTimer(0.1f);
    EXPECT_EQ(comboEnds, before) << "the tick that closes the window does not end the combo yet";
    timer->UpdateTimer(0.1f);
    EXPECT_EQ(comboEnds, before + 1);
    EXPECT_EQ(timer->m_ComboTimer, 0.0f);
}

// A tick of one second leaves a stopped timer at 60. After ReworkTimer the same tick takes it to
// 59.
TEST_F(TimerTest, StoppedTimerFreezesAndReworkResumes) {
    timer->StartTimer();
    timer->StopTimer();
    timer->UpdateTimer(1.0f);
    EXPECT_FLOAT_EQ(timer->m_Timer, 60.0f);
    timer->ReworkTimer();
    timer->UpdateTimer(1.0f);
    EXPECT_FLOAT_EQ(timer->m_Timer, 59.0f);
}

// --- a whole game ---------------------------------------------------------------------------------

using ClassicGameLoop = ClassicGame;

TEST_F(ClassicGameLoop, StartFillsTheRingStartsTheTimerAndAssignsMissions) {
    EXPECT_EQ(gsm->m_State(), STATE::MENU_STATE);
    startGame(kStripes);
    EXPECT_EQ(gsm->m_State(), STATE::GAME_STATE);
    EXPECT_EQ(snapshot(), kStripes);
    EXPECT_TRUE(timer->isActive());
    // Settling after the start has used up some time. Without a bonus, time left and time run must
    // still add up to the full 60.
    EXPECT_LT(timer->m_Timer, 60.0f);
    EXPECT_NEAR(timer->m_Timer + timer->m_RunTime, 60.0f, 1e-4f);
    EXPECT_FLOAT_EQ(ui->TotalTime(), 60.0f);
    EXPECT_EQ(ui->ScoreLabel->text(), "0");
    EXPECT_EQ(ui->ComboCountLabel->text(), "0");
    EXPECT_EQ(ui->LeftTimeLabel->text(), CanvasTextUI::formatN2(timer->m_Timer));
    for (int i = 0; i < kPanels; ++i) {
        ASSERT_NE(missionOf(i), nullptr);
        // Missions are drawn at random here, so the test accepts either length and does not look
        // at the colours.
        EXPECT_TRUE(missionOf(i)->length() == 3 || missionOf(i)->length() == 5);
        EXPECT_TRUE(wild(i)->activeSelf());
    }
}

TEST_F(ClassicGameLoop, ExplosionScoresCountsTheComboAndLogs) {
    startGame(kStripes);
    // The settling has already added run time, which would lower the bonus. Clearing it makes the
    // bonus exactly 3.1, so 30 becomes 33.1.
    timer->m_RunTime = 0.0f;
    timer->m_Timer = 30.0f;
    game->Action(COLORTYPE::RED, 3);
    // Each block is worth 100 and the combo adds 10 for each step: 3 * 100 + 1 * 10. The second
    // explosion adds 4 * 100 + 2 * 10.
    EXPECT_EQ(game->Score(), 310);
    EXPECT_EQ(game->ComboCount(), 1);
    EXPECT_FLOAT_EQ(timer->m_ComboTimer, 4.75f);
    EXPECT_FLOAT_EQ(ui->TotalComboTime(), 4.75f);
    EXPECT_NEAR(timer->m_Timer, 33.1f, 1e-5f);
    EXPECT_EQ(ui->ScoreLabel->text(), "310");
    EXPECT_TRUE(Debug::contains("type RED, count 3 explosion"));

    game->Action(COLORTYPE::BLUE, 4);
    EXPECT_EQ(game->Score(), 310 + 400 + 20);
    EXPECT_EQ(ui->ComboCountLabel->text(), "2");
    EXPECT_TRUE(Debug::contains("type BLUE, count 4 explosion"));
}

TEST_F(ClassicGameLoop, AThrowOnTheRingReachesTheGame) {
    startGame(kStripes);
    // Goes through aim, grab and throw instead of calling Action, to prove that the ring reports
    // to the game. The red row of ten gives 1010 points.
    grabAndThrow(3, 0, 6, 2);
    EXPECT_EQ(game->ComboCount(), 1);
    EXPECT_EQ(game->Score(), 100 * 10 + 10);
}

TEST_F(ClassicGameLoop, ComboFallsBackToZeroOneFrameAfterTheWindowCloses) {
    startGame(kStripes);
    game->Action(COLORTYPE::RED, 3);
    // Stops one frame short of the full window, where the combo must still stand. The loop after
    // it then runs to the exact frame in which the window closes, so the test does not depend on
    // rounding in the frame times.
    world.runFor(4.75 - 1.0 / 60.0);
    EXPECT_EQ(game->ComboCount(), 1);
    while (timer->m_ComboTimer > 0.0f) world.runFrame();
    EXPECT_EQ(game->ComboCount(), 1) << "the frame that closes the window keeps the combo";
    world.runFrame();
    EXPECT_EQ(game->ComboCount(), 0);
    EXPECT_EQ(ui->ComboCountLabel->text(), "0");
}

TEST_F(ClassicGameLoop, TimeItemsGoAboveThePlayTimeButExplosionsDoNot) {
    startGame(kStripes);
    // Half a second below the cap, so any explosion bonus reaches it.
    timer->m_Timer = 59.5f;
    game->Action(COLORTYPE::RED, 2);
    EXPECT_FLOAT_EQ(timer->m_Timer, 60.0f);
    // A time item is used when it arrives in the hand.
    PuzzleBlock* item = view->CreateItemBlock(ITEMTYPE::BIGTIME);
    item->SetBlockPosition(PuzzleBoard::kHand);
    // The arrival moment does not matter: ten seconds are added at some point and the clock runs
    // on meanwhile, so the total is 70 less the time passed.
    const double before = world.time().time;
    world.runFor(0.3);
    const float elapsed = static_cast<float>(world.time().time - before);
    EXPECT_NEAR(timer->m_Timer, 70.0f - elapsed, 1e-3f);
}

TEST_F(ClassicGameLoop, TimeOverEmptiesTheRingAndReportsHalfASecondLater) {
    startGame(kStripes);
    // A few frames of play are left, so the game ends through the normal ticks and the reported
    // play time comes out longer than ranBefore.
    timer->m_Timer = 0.05f;
    game->setScore(1234);
    const float ranBefore = timer->m_RunTime;
    while (timer->isActive()) world.runFrame();
    EXPECT_EQ(gsm->m_State(), STATE::GAME_STATE);
    EXPECT_TRUE(board->blocks().empty());
    EXPECT_FALSE(board->UpdateFlag);
    for (int i = 0; i < kPanels; ++i) {
        EXPECT_EQ(missionOf(i), nullptr);
        EXPECT_FALSE(wild(i)->activeSelf());
    }
    EXPECT_EQ(ui->LeftTimeLabel->text(), "0.00");
    EXPECT_TRUE(game->resultPending());

    // The two waits lie on either side of the half second: at about 0.45 s the result is still
    // held back, at about 0.55 s it has been shown.
    world.runFor(0.45);
    EXPECT_EQ(gsm->m_State(), STATE::GAME_STATE);
    EXPECT_TRUE(board->blocks().empty()) << "the ring stays empty while the result waits";
    world.runFor(0.1);
    EXPECT_EQ(gsm->m_State(), STATE::RESULT_STATE);
    ASSERT_EQ(shownResults.size(), 1u);
    EXPECT_EQ(shownResults[0].Score, 1234);
    EXPECT_GT(shownResults[0].Playtime, ranBefore);
    EXPECT_FLOAT_EQ(shownResults[0].Playtime, timer->m_RunTime);
    EXPECT_EQ(gsm->LastData, shownResults[0]);
    EXPECT_TRUE(result->gameObject()->activeSelf());
}

TEST_F(ClassicGameLoop, AGameExtendedByBonusesReportsMoreThanItsLength) {
    // The timer reads its play time when the game starts, so this has to come first.
    timer->PLAYTIME = 2.0f;
    startGame(kStripes);
    // Two seconds plus one make about three seconds of play. The report must give the time really
    // played, not the length the game was set to.
    game->AddPlayTime(1.0f);
    while (gsm->m_State() == STATE::GAME_STATE) world.runFrame();
    ASSERT_EQ(shownResults.size(), 1u);
    EXPECT_GT(shownResults[0].Playtime, 2.9f);
}

TEST_F(ClassicGameLoop, RestartingARunningGameLeavesOneBlockPerCell) {
    startGame(kStripes);
    // A known mission that begins with red, so the explosion below fits its first colour and the
    // restart has progress to throw away.
    setMission(0, "rrb");
    game->Action(COLORTYPE::RED, 2);
    gsm->StartGame();
    settle();
    EXPECT_EQ(game->Score(), 0);
    // Blocks left over from the first game would make the count larger than the number of cells,
    // even where the snapshot looks right.
    EXPECT_EQ(board->blocks().size(), static_cast<std::size_t>(board->XCounts * board->YCounts));
    EXPECT_EQ(snapshot(), kStripes);
    ASSERT_NE(missionOf(0), nullptr);
    EXPECT_EQ(missionOf(0)->ClearIndex(), 0) << "a new game starts with fresh missions";
}

TEST_F(ClassicGameLoop, ANewGameDuringTheResultWaitIsNotEndedByTheOldResult) {
    startGame(kStripes);
    // With no time left, the next frame ends the game and starts the wait for the result.
    timer->m_Timer = 0.0f;
    world.runFrame();
    ASSERT_TRUE(game->resultPending());
    gsm->StartGame();
    // Much longer than the half second, so a result still pending from the first game would have
    // shown itself by now.
    world.runFor(1.0);
    EXPECT_EQ(gsm->m_State(), STATE::GAME_STATE);
    EXPECT_TRUE(shownResults.empty());
    EXPECT_TRUE(timer->isActive());
}

// --- the state machine ----------------------------------------------------------------------------

using ClassicStates = ClassicGame;

TEST_F(ClassicStates, OpeningShowsOnlyTheTitle) {
    EXPECT_EQ(gsm->m_State(), STATE::MENU_STATE);
    EXPECT_TRUE(title->gameObject()->activeSelf());
    EXPECT_FALSE(result->gameObject()->activeSelf());
    EXPECT_FALSE(ranking->gameObject()->activeSelf());
    EXPECT_TRUE(board->blocks().empty()) << "no game before the player starts one";
}

// Takes the state machine through one request at a time and compares state and screens. Requests
// that do not fit the state leave it unchanged: a pause outside a game, a resume without a pause,
// or a game over outside a game. From the result, the way to the title leads through the ranking.
TEST_F(ClassicStates, TransitionTable) {
    enum class Op { Start, Pause, Resume, ToTitle, ToRanking, Quit, GameOver };
    struct Case {
        STATE from;
        Op op;
        STATE to;
    };
    const Case cases[] = {
        {STATE::MENU_STATE, Op::Start, STATE::GAME_STATE},
        {STATE::RESULT_STATE, Op::Start, STATE::GAME_STATE},
        {STATE::RANKING_STATE, Op::Start, STATE::GAME_STATE},
        {STATE::GAME_STATE, Op::Pause, STATE::PAUSE_STATE},
        {STATE::MENU_STATE, Op::Pause, STATE::MENU_STATE},
        {STATE::RESULT_STATE, Op::Pause, STATE::RESULT_STATE},
        {STATE::PAUSE_STATE, Op::Resume, STATE::GAME_STATE},
        {STATE::GAME_STATE, Op::Resume, STATE::GAME_STATE},
        {STATE::MENU_STATE, Op::Resume, STATE::MENU_STATE},
        {STATE::RESULT_STATE, Op::ToTitle, STATE::RANKING_STATE},
        {STATE::RANKING_STATE, Op::ToTitle, STATE::MENU_STATE},
        {STATE::MENU_STATE, Op::ToTitle, STATE::MENU_STATE},
        {STATE::GAME_STATE, Op::ToTitle, STATE::GAME_STATE},
        {STATE::PAUSE_STATE, Op::ToTitle, STATE::PAUSE_STATE},
        {STATE::MENU_STATE, Op::ToRanking, STATE::RANKING_STATE},
        {STATE::GAME_STATE, Op::ToRanking, STATE::RANKING_STATE},
        {STATE::RESULT_STATE, Op::ToRanking, STATE::RANKING_STATE},
        {STATE::GAME_STATE, Op::Quit, STATE::GAME_STATE},
        {STATE::MENU_STATE, Op::GameOver, STATE::MENU_STATE},
        {STATE::RANKING_STATE, Op::GameOver, STATE::RANKING_STATE},
        {STATE::GAME_STATE, Op::GameOver, STATE::RESULT_STATE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "from " << static_cast<int>(c.from) << " op " << static_cast<int>(c.op));
        // A pause is reached through a real start, so that there is a game to resume. The other
        // states can be set directly.
        if (c.from == STATE::PAUSE_STATE) {
            gsm->StartGame();
            gsm->PauseGame();
        } else {
            gsm->setState(c.from);
        }
        // The cases share one machine and each starts from what the last one left. If the starting
        // state is not reached, the rest of the table would say nothing.
        ASSERT_EQ(gsm->m_State(), c.from);
        switch (c.op) {
            case Op::Start:
                gsm->StartGame();
                break;
            case Op::Pause:
                gsm->PauseGame();
                break;
            case Op::Resume:
                gsm->ResumeGame();
                break;
            case Op::ToTitle:
                gsm->MoveToTitle();
                break;
            case Op::ToRanking:
                gsm->MoveToRanking();
                break;
            case Op::Quit:
                gsm->QuitGame();
                break;
            case Op::GameOver:
                gsm->GameOver(PuzzleResultData(5, 1.0f));
                break;
        }
        EXPECT_EQ(gsm->m_State(), c.to);
        // Each screen is shown in its own state only.
        EXPECT_EQ(title->gameObject()->activeSelf(), c.to == STATE::MENU_STATE);
        EXPECT_EQ(result->gameObject()->activeSelf(), c.to == STATE::RESULT_STATE);
        EXPECT_EQ(ranking->gameObject()->activeSelf(), c.to == STATE::RANKING_STATE);
    }
}

TEST_F(ClassicStates, MoveToTitleFromTheResultGoesToTheRankingWithTheLastResultOnce) {
    startGame(kStripes);
    game->setScore(777);
    timer->m_Timer = 0.0f;
    // Covers the frame that ends the game and the half second wait after it.
    world.runFor(0.6);
    ASSERT_EQ(gsm->m_State(), STATE::RESULT_STATE);
    // A copy, because moving on to the ranking resets LastData.
    const PuzzleResultData last = gsm->LastData;
    EXPECT_EQ(last.Score, 777);

    gsm->MoveToTitle();
    EXPECT_EQ(gsm->m_State(), STATE::RANKING_STATE);
    EXPECT_EQ(rankedRows(777), 1) << "the ranking entered the last result";
    // The reset is what keeps the result from being entered again on the next visit.
    EXPECT_EQ(gsm->LastData, PuzzleResultData(0, 0.0f));
    world.runFrame();
    EXPECT_EQ(ranking->uiGroup->state(), 2) << "the ranking screen is updated while shown";

    gsm->MoveToTitle();
    EXPECT_EQ(gsm->m_State(), STATE::MENU_STATE);
    // This visit comes from the title with an empty LastData, so the count of rows with 777 stays
    // at one.
    gsm->MoveToRanking();
    EXPECT_EQ(rankedRows(777), 1) << "a second visit without a game enters nothing";
    EXPECT_TRUE(prefs.HasKey("RANKING_DATA"));
}

TEST_F(ClassicStates, PauseFreezesTheGameAndResumeContinuesIt) {
    startGame(kStripes);
    game->Action(COLORTYPE::RED, 3);
    // Taken before the pause, so that two seconds of paused time must leave both clocks exactly
    // where they were.
    const float left = timer->m_Timer;
    const float combo = timer->m_ComboTimer;
    gsm->PauseGame();
    world.runFor(2.0);
    EXPECT_FLOAT_EQ(timer->m_Timer, left);
    EXPECT_FLOAT_EQ(timer->m_ComboTimer, combo);
    // The cell holds a red block that could be grabbed in a running game, so the empty hand is due
    // to the pause.
    aimAt(3, 2);
    click();
    EXPECT_EQ(board->PickBlock(PuzzleBoard::kHand), nullptr) << "no grabbing while paused";

    gsm->ResumeGame();
    EXPECT_EQ(gsm->m_State(), STATE::GAME_STATE);
    EXPECT_EQ(game->Score(), 310) << "resuming continues the paused game";
    EXPECT_EQ(game->ComboCount(), 1);
    // Resuming takes no time by itself; the clock moves again only with the next frame.
    EXPECT_FLOAT_EQ(timer->m_Timer, left);
    world.runFrame();
    EXPECT_LT(timer->m_Timer, left);
}

TEST_F(ClassicStates, AGameThatEndsWhilePausedReportsOnResume) {
    startGame(kStripes);
    timer->m_Timer = 0.0f;
    world.runFrame();  // time over: the result is on its way
    gsm->PauseGame();
    // Twice the length of the wait, so the result is overdue by the time the game is resumed.
    world.runFor(1.0);
    EXPECT_EQ(gsm->m_State(), STATE::PAUSE_STATE);
    EXPECT_TRUE(shownResults.empty());
    gsm->ResumeGame();
    // No frame is run in between: an overdue result is reported from within ResumeGame, so callers
    // may find the state already moved on to the result.
    EXPECT_EQ(gsm->m_State(), STATE::RESULT_STATE);
    EXPECT_EQ(shownResults.size(), 1u);
}

TEST_F(ClassicStates, ResultScreenSwitchesItsPanelsEveryFrame) {
    // Entering the state is not enough to see the panel state; the screen sets it in its frame
    // update, so one frame is run first.
    gsm->setState(STATE::RESULT_STATE);
    world.runFrame();
    EXPECT_EQ(result->uiGroup->state(), 1);
}

}  // namespace
}  // namespace ringshot::classic::test
