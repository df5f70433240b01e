/*
 * Adds two rules to PuzzleBBoard: a throw without a bracket is turned down, and closed pockets
 * beside the landing cell are filled. After the inherited check, FindBlank looks at the four
 * neighbours and CheckFill floods from each empty one, placing blocks only if _checkFillSub finds
 * the pocket closed.
 */
#include "prototypes/bracket/PuzzleCBoard.h"

#include "platform/engine/Transform.h"
#include "prototypes/bracket/BlockBase.h"
#include "prototypes/bracket/ViewBase.h"

namespace ringshot::prototypes {

void PuzzleCBoard::MakeStartBoard() {
    makePillarBoard();
}

void PuzzleCBoard::Throw(POSITION position) {
    if (!mHands || !ThrowableFlag || !inGrid(position.X, position.Y) || !View) return;
    // Tested while the block is still in the hand; the inherited Throw would release it and let it
    // fly off as a miss.
    if (!preCheckBoard(position.X, position.Y, mHands->Color())) return;
    PuzzleBBoard::Throw(position);
}

Routine PuzzleCBoard::CheckBoard(int x, int y) {
    co_await PuzzleBBoard::CheckBoard(x, y);
    FindBlank(x, y);
}

void PuzzleCBoard::FindBlank(int x, int y) {
    if (!blockAt(wrapX(x - 1), y)) CheckFill(wrapX(x - 1), y);
    if (!blockAt(wrapX(x + 1), y)) CheckFill(wrapX(x + 1), y);
    if (y > 0 && !blockAt(x, y - 1)) CheckFill(x, y - 1);
    if (y < height() - 1 && !blockAt(x, y + 1)) CheckFill(x, y + 1);
}

void PuzzleCBoard::CheckFill(int x, int y) {
    std::vector<bool> visited(static_cast<std::size_t>(width() * height()), false);
    std::vector<POSITION> list;
    if (!_checkFillSub(x, y, visited, list)) return;
    for (const POSITION& cell : list) pushBlock(cell.X, cell.Y, randomColor());
}

bool PuzzleCBoard::_checkFillSub(int x, int y, std::vector<bool>& visited,
                                 std::vector<POSITION>& list) const {
    const auto index = static_cast<std::size_t>(x * height() + y);
    // Here true only means that this path adds no opening; an open cell has already reported false
    // to its own caller.
    if (visited[index]) return true;
    visited[index] = true;
    if (blockAt(x, y)) return true;
    list.emplace_back(x, y);
    // A pocket touching row 0 or the top row is open. Returning here also keeps y - 1 and y + 1
    // below inside the grid.
    if (y == 0 || y == height() - 1) return false;
    // All four are always visited, so the whole pocket is marked even once it is known to be open.
    const bool left = _checkFillSub(wrapX(x - 1), y, visited, list);
    const bool right = _checkFillSub(wrapX(x + 1), y, visited, list);
    const bool below = _checkFillSub(x, y - 1, visited, list);
    const bool above = _checkFillSub(x, y + 1, visited, list);
    return left && right && below && above;
}

}  // namespace ringshot::prototypes
