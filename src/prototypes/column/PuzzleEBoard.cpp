/*
 * Keeps the ring of mode E: random starting blocks, the piece in hand, and the deleting of full
 * columns. A turn of play asks isMergeable about the aimed cell, then calls Merge, which seats the
 * blocks, clears full columns and deals the next piece. makeHand and putBlock are shared with
 * boards derived from this one.
 */
#include "prototypes/column/PuzzleEBoard.h"

#include <algorithm>
#include <numeric>
#include <utility>
#include <vector>

#include "platform/engine/Random.h"
#include "platform/engine/Transform.h"
#include "prototypes/column/PuzzleEBlock.h"
#include "prototypes/column/PuzzleEBlockSet.h"
#include "prototypes/column/PuzzleEView.h"

namespace ringshot::prototypes {

template class RingBoard<PuzzleEBlock, PuzzleEBlockSet, PuzzleEView>;

int PuzzleEBoard::randomColor() {
    return Random::shared().Range(0, 8);
}

int PuzzleEBoard::shapeRange() const {
    return PuzzleEBlockSet::shapeCount;
}

void PuzzleEBoard::putBlock(int x, int y) {
    if (!View || !mBlocks.contains(x, y)) return;
    PuzzleEBlock* block = View->CreateBlankBlock();
    if (!block) return;
    block->ChangeColor(static_cast<COLORTYPE>(randomColor()));
    block->SetPosition(x, y);
    const vec3 centre = View->GetBlockPosition(POSITION(x, y));
    // In place from the first frame; the motion only settles the facing.
    block->transform()->setLocalPosition(centre);
    block->MoveAction(centre, 1.0f, 0.0f);
    mBlocks(x, y) = block;
}

void PuzzleEBoard::GenerateBoard() {
    for (int x = 0; x < XCounts; ++x) {
        // Negative draws clamp to 0, so columns often start empty. With six rows the draw is -3 to
        // 4: half the draws give no block, and the most is 4, so no column starts full.
        const int n = std::clamp(Random::shared().Range(-(YCounts / 2), YCounts - 1), 0, YCounts - 1);
        std::vector<int> rows(static_cast<std::size_t>(YCounts));
        std::iota(rows.begin(), rows.end(), 0);
        // Shuffles the row numbers, so that the first n are distinct cells.
        for (std::size_t k = 0; k < rows.size(); ++k)
            std::swap(rows[k], rows[static_cast<std::size_t>(Random::shared().Range(0, YCounts))]);
        for (int k = 0; k < n; ++k) putBlock(x, rows[static_cast<std::size_t>(k)]);
    }
}

void PuzzleEBoard::makeHand(bool oneColour) {
    const int shape = advanceQueue();
    const COLORTYPE color = oneColour ? static_cast<COLORTYPE>(randomColor()) : COLORTYPE::NONE;
    PuzzleEBlockSet* set = newHand();
    set->MakeSet(View.get(), shape, color);
    takeHand(set);
}

void PuzzleEBoard::MakeHandSet() {
    makeHand(false);
}

bool PuzzleEBoard::isMergeable(int x, int y) const {
    if (!mHands) return false;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            // Empty cells of the piece are skipped, so they may overlap blocks or stick out of the
            // ring. Aimed at y = 0, j = 0 falls on row -1, which fits only if the piece's lowest
            // row is empty.
            if (!mHands->GetBlock(i, j)) continue;
            const int row = y - 1 + j;
            if (row < 0 || row >= YCounts || blockAt(wrapX(x - 1 + i), row)) return false;
        }
    return true;
}

// Does not look whether a cell is taken: call isMergeable first.
void PuzzleEBoard::Merge(int x, int y) {
    if (!mHands || !View) return;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            PuzzleEBlock* block = mHands->GetBlock(i, j);
            if (!block) continue;
            const int column = wrapX(x - 1 + i);
            const int row = y - 1 + j;
            if (!mBlocks.contains(column, row)) continue;  // isMergeable keeps pieces inside the rows
            seat(block, column, row);
        }
    dropHand();
    CheckLine();
    MakeHandSet();
}

void PuzzleEBoard::CheckLine() {
    deleteFullColumns([this](const std::vector<PuzzleEBlock*>&) { _score += kLineScore; });
}

}  // namespace ringshot::prototypes
