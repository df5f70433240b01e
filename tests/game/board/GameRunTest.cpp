#include "BoardScene.h"

namespace ringshot::test {
namespace {

using GameRunTest = BoardScene;

// A whole 100 s game on the fixed clock: random sets shot at random cells (some by the automatic shot),
// lines generated with gaps, so shots land, fail, clear lines and slide the ring. The grid invariants
// must hold throughout and the game must end when the time is up.
TEST_F(GameRunTest, AHundredSecondGameKeepsTheGridConsistent) {
    Random& random = world.random();
    board->generatedColor = COLORTYPE::YELLOW;
    board->generatedRows = 4;
    for (int x = 0; x < 40; ++x)
        for (int y = 0; y < random.Range(0, 6); ++y)
            board->place(x, y, static_cast<COLORTYPE>(random.Range(1, 8)));
    // Every fifth column one block short of full, so that some shot completes a column whatever the draws.
    for (int x = 0; x < 40; x += 5)
        for (int y = 0; y < 5; ++y)
            if (!board->m_Blocks(x, y)) board->place(x, y, static_cast<COLORTYPE>(random.Range(1, 8)));
    board->setHP(1000);
    board->setTimer(PuzzleRBaseSystem::MAX_PLAYTIME);
    board->driving = true;

    int shots = 0;
    int checks = 0;
    // Cleared columns add time: the game runs past 100 s, but not without end.
    while (board->endWorkCalls == 0 && world.time().time < 400.0) {
        if (!board->m_HandSet && random.Range(0, 20) == 0) {
            board->MakeHandSet();
            // Two statements: the order of a call's arguments is the compiler's choice, and the run must be
            // the same under every compiler.
            const int column = random.Range(0, 40);
            const int row = random.Range(-1, 6);
            board->Selected = POSITION(column, row);
            board->m_HandSet->RumbleHandSet([this, &shots] {
                ++shots;
                board->Merge();
            });
        }
        if (board->m_HandSet && !board->m_HandSet->isMoving() && random.Range(0, 30) == 0) {
            ++shots;
            board->Merge();
        }
        frames(1);
        if (world.time().frameCount % 36 == 0) {
            ++checks;
            for (int x = 0; x < 40; ++x)
                for (int y = 0; y < 6; ++y)
                    if (PuzzleRBlock* block = board->m_Blocks(x, y).get()) {
                        ASSERT_EQ(block->Position(), POSITION(x, y));
                        ASSERT_EQ(block->transform()->parent(), blockRoot);
                    }
        }
    }
    EXPECT_EQ(board->endWorkCalls, 1);
    EXPECT_EQ(board->HP(), 0);
    EXPECT_GE(board->PlayTime(), 99.9f) << "the time ran out; line bonuses only add to it";
    EXPECT_LT(board->PlayTime(), 400.0f);
    EXPECT_GT(shots, 50);
    EXPECT_GT(checks, 100);
    EXPECT_GT(board->Score(), 0);
    EXPECT_FALSE(board->generatedLines.empty());
}

}  // namespace
}  // namespace ringshot::test
