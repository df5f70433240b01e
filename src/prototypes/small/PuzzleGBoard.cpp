/*
 * Keeps mode G's rules for dropping a piece: Merge seats the blocks that fit, charges HP for the
 * others, clears full columns through CheckLine and then deals the next piece with MakeHandSet.
 * PuzzleG compares HP with zero only after the whole drop, so HP won back by a column counts in
 * time.
 */
#include "prototypes/small/PuzzleGBoard.h"

#include <algorithm>
#include <vector>

#include "prototypes/small/PuzzleGBlock.h"
#include "prototypes/small/PuzzleGBlockSet.h"
#include "prototypes/small/PuzzleGController.h"
#include "prototypes/small/PuzzleGView.h"

namespace ringshot::prototypes {

template class RingBoard<PuzzleGBlock, PuzzleGBlockSet, PuzzleGView>;

void PuzzleGBoard::RegistController(PuzzleGController* controller) {
    Controller = controller;
}

void PuzzleGBoard::StartGame() {
    _hp = MAXHP;
    RingBoard::StartGame();
}

void PuzzleGBoard::MakeHandSet() {
    advanceQueue();
    PuzzleGBlockSet* set = newHand();
    set->MakeSet(View.get());
    takeHand(set);
    // Called last, so that the clock starts with the piece already in hand.
    if (Controller) Controller->onHand();
}

bool PuzzleGBoard::fits(int column, int row) const {
    // The row is tested first so that blockAt is asked only about rows of the ring; the column
    // must already be wrapped.
    return row >= 0 && row < YCounts && !blockAt(column, row);
}

int PuzzleGBoard::isMergeable(int x, int y) const {
    if (!mHands) return 0;
    int misses = 0;
    for (int i = 0; i < 2; ++i)
        for (int j = 0; j < 2; ++j)
            if (mHands->GetBlock(i, j) && !fits(wrapX(x + i), y + j)) --misses;
    return misses;
}

void PuzzleGBoard::Merge(int x, int y, bool timeover) {
    if (!mHands) return;
    for (int i = 0; i < 2; ++i)
        for (int j = 0; j < 2; ++j) {
            PuzzleGBlock* block = mHands->GetBlock(i, j);
            if (!block) continue;
            const int column = wrapX(x + i);
            const int row = y + j;
            if (fits(column, row) && View) {
                seat(block, column, row);
            } else {
                // With 1 HP left, one misfit brings HP to 0, but a one-colour column finished by
                // the same drop brings it back to 1 and the game goes on.
                --_hp;
                block->DestroySelf();
            }
        }
    dropHand();
    // Scores before the combo count changes: a drop at a count of 3 pays kLineScore + 3 per
    // column, twice that in one colour, and only then does the count become 4.
    CheckLine();
    _comboCount = timeover ? 0 : _comboCount + 1;
    MakeHandSet();
}

void PuzzleGBoard::CheckLine() {
    deleteFullColumns([this](const std::vector<PuzzleGBlock*>& column) {
        const bool oneColour = std::all_of(column.begin(), column.end(), [&](const PuzzleGBlock* block) {
            return block->Color() == column.front()->Color();
        });
        if (oneColour) {
            ++_hp;
            _score += 2 * (kLineScore + _comboCount);
        } else {
            _score += kLineScore + _comboCount;
        }
    });
}

}  // namespace ringshot::prototypes
