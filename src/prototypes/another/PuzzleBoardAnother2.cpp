/*
 * Runs a cycle around one held block: getHandBlock() draws it, OnHanded() makes it throwable,
 * Throw() sends it to a cell, and ThrowEnded() checks the matches and fetches the next. mHands and
 * ThrowableFlag carry the state between these steps, and Throw() needs both set.
 */
#include "prototypes/another/PuzzleBoardAnother2.h"

#include "platform/engine/Transform.h"
#include "prototypes/another/PuzzleBlockAnother2.h"
#include "prototypes/another/PuzzleViewAnother2.h"

namespace ringshot::prototypes {

template class MatchGrid<PuzzleBlockAnother2, PuzzleViewAnother2>;
template class MatchThreeBoard<PuzzleBlockAnother2, PuzzleViewAnother2>;

void PuzzleBoardAnother2::RegistView(PuzzleViewAnother2* view) {
    View = view;
    if (view) view->Board = this;
}

void PuzzleBoardAnother2::GenerateNewBoard() {
    Awake();
    mFillBlocks.clear();
    for (int x = 0; x < XCounts; ++x)
        for (int y = 0; y < YCounts; ++y) {
            // Cells whose coordinates have equal parity start empty: (0,0) and (1,1) are holes,
            // (0,1) and (1,0) get blocks.
            if (x % 2 == y % 2)
                setCell(x, y, nullptr);
            else
                pushBlock(x, y, randomColor());
        }
    MakeFillBlocks();
    HandUpdate();
}

void PuzzleBoardAnother2::HandUpdate() {
    if (!mHands) getHandBlock();
    // Tops up the queue after getHandBlock() may have drawn from it.
    MakeFillBlocks();
}

void PuzzleBoardAnother2::getHandBlock() {
    if (!View) return;
    PuzzleBlockAnother2* block = View->createBlankBlock();
    if (!block) return;
    block->ChangeColor(drawFillColor());
    block->transform()->SetParent(HandTransform.get(), false);
    mHands = block;
    block->StartCoroutine(block->HandWorkProc([this] { return OnHanded(); }));
}

Routine PuzzleBoardAnother2::OnHanded() {
    co_await WaitForSeconds(kHandedDelay);
    ThrowableFlag = true;
}

void PuzzleBoardAnother2::Throw(int position_X, int position_Y) {
    if (!mHands || !ThrowableFlag || !inGrid(position_X, position_Y) || !View) return;
    PuzzleBlockAnother2* block = mHands.get();
    // The flight's target is a point in the view's space, so the block must leave the hand for the
    // view before the motion starts.
    block->transform()->SetParent(View->transform(), true);
    mHands = nullptr;
    ThrowableFlag = false;
    const int x = position_X;
    const int y = position_Y;
    // x and y are captured by value because the action runs after Throw() has returned.
    block->StartCoroutine(
        block->ThrowWork(View->GetBlockPosition(x, y), [this, x, y] { return ThrowEnded(x, y); }));
    if (getColor(x, y) != COLORTYPE::NONE) removeBlock(x, y);
    // The cell belongs to the thrown block while it is still flying; matching waits for
    // ThrowEnded().
    setCell(x, y, block);
}

Routine PuzzleBoardAnother2::ThrowEnded(int x, int y) {
    co_await NextFrame();
    CheckBoard(x, y);
    HandUpdate();
}

}  // namespace ringshot::prototypes
