/*
 * Holds the steps the bracketing boards share: building a new board, refilling the hand and
 * removing blocks. GenerateNewBoard fixes the order and calls the virtual MakeStartBoard and
 * getHandBlock, which do nothing here and are supplied by derived boards.
 */
#include "prototypes/bracket/BoardBase.h"

#include "prototypes/bracket/BlockBase.h"
#include "prototypes/bracket/ViewBase.h"

namespace ringshot::prototypes {

template class MatchGrid<BlockBase, ViewBase>;

// The cells, the queue and the hand are the live state of one board; a copy starts with none of its own.
BoardBase::BoardBase(const BoardBase& other) : MatchGrid(other), HandTransform(other.HandTransform) {
    // Left empty, the cells make GenerateNewBoard create fresh ones for the copy.
    mBlocks.clear();
    mFillBlocks.clear();
}

void BoardBase::RegistView(ViewBase* view) {
    View = view;
    if (view) view->RegistBoard(this);
}

void BoardBase::GenerateNewBoard() {
    if (mBlocks.empty()) createCells();
    mFillBlocks.clear();
    MakeStartBoard();
    // The queue is filled before the hand, which takes its colour from the queue's head.
    MakeFillBlocks();
    HandUpdate();
}

void BoardBase::HandUpdate() {
    if (!mHands) getHandBlock();
    MakeFillBlocks();
}

BoardBase::COLORTYPE BoardBase::takeFillColor() {
    if (mFillBlocks.empty()) return randomColor();
    const COLORTYPE next = mFillBlocks.front();
    mFillBlocks.pop_front();
    return next;
}

std::string BoardBase::outsideLine(int x, int y) const {
    std::string line = "[";
    line += std::to_string(x);
    line += ',';
    line += std::to_string(y);
    line += "] the cell is outside the board";
    return line;
}

void BoardBase::removeBlock(BlockBase* block) {
    if (!block) return;
    const POSITION at = block->_position;
    if (blockAt(at.X, at.Y) == block) setCell(at.X, at.Y, nullptr);
    block->DestroySelf();
}

void BoardBase::Throw(POSITION) {}

}  // namespace ringshot::prototypes
