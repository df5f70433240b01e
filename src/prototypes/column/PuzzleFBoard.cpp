/*
 * Fills the ring, cuts one piece-shaped hole into each group of three columns, and starts the drop
 * clock with each new piece.
 */
#include "prototypes/column/PuzzleFBoard.h"

#include "platform/engine/Random.h"
#include "prototypes/column/PuzzleEBlock.h"
#include "prototypes/column/PuzzleEBlockSet.h"
#include "prototypes/column/PuzzleFController.h"

namespace ringshot::prototypes {

void PuzzleFBoard::GenerateBoard() {
    // With 40 columns, 39 are filled, giving 13 groups.
    for (int x = 0; x < XCounts - XCounts % 3; ++x)
        for (int y = 0; y < YCounts; ++y) putBlock(x, y);
    for (int c = 0; c + 2 < XCounts; c += 3) {
        // With six rows r is 0 to 3, so the hole's top row r + 2 is at most 5.
        const int r = Random::shared().Range(0, YCounts - 2);
        const auto& shape = PuzzleEBlockSet::shapes()[static_cast<std::size_t>(
            Random::shared().Range(0, PuzzleEBlockSet::shapeCount))];
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j) {
                if (shape[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)] == COLORTYPE::NONE)
                    continue;
                if (!mBlocks.contains(c + i, r + j)) continue;
                if (PuzzleEBlock* block = mBlocks(c + i, r + j).get()) block->DestroySelf();
                mBlocks(c + i, r + j) = nullptr;
            }
    }
}

void PuzzleFBoard::MakeHandSet() {
    makeHand(true);
    // Merge ends by calling this method, so a drop starts the next clock.
    if (Controller) Controller->arm(kShotTime);
}

}  // namespace ringshot::prototypes
