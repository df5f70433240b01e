#pragma once

#include <cstddef>
#include <vector>

#include "prototypes/common/MatchGrid.h"

namespace ringshot::prototypes {

// A match ring on which every group of three or more connected blocks of one colour vanishes. The
// members are instantiated once, in the source of the board that uses them.
template <class BlockType, class ViewType>
class MatchThreeBoard : public MatchGrid<BlockType, ViewType> {
public:
    using typename MatchGrid<BlockType, ViewType>::COLORTYPE;
    using typename MatchGrid<BlockType, ViewType>::POSITION;

    void changeColor(int x, int y, COLORTYPE color);
    // Removes the group of (x, y) if it has three or more blocks, then tops the queue up.
    void CheckBoard(int x, int y);

protected:
    // The head of the queue; a random colour only should the queue be empty (no draw otherwise).
    COLORTYPE drawFillColor();

private:
    // Neighbours are up, left, down and right; left and right wrap around the ring.
    void _subCheck(int x, int y, COLORTYPE color, std::vector<bool>& visited,
                   std::vector<POSITION>& list) const;
};

template <class BlockType, class ViewType>
void MatchThreeBoard<BlockType, ViewType>::changeColor(int x, int y, COLORTYPE color) {
    if (BlockType* block = this->blockAt(x, y)) block->ChangeColor(color);
}

template <class BlockType, class ViewType>
void MatchThreeBoard<BlockType, ViewType>::CheckBoard(int x, int y) {
    const COLORTYPE color = this->getColor(x, y);
    std::vector<bool> visited(this->mBlocks.size(), false);
    std::vector<POSITION> list;
    if (color != COLORTYPE::NONE && this->inGrid(x, y)) _subCheck(x, y, color, visited, list);
    if (list.size() > 2)
        for (const POSITION& cell : list) this->removeBlock(cell.X, cell.Y);
    this->MakeFillBlocks();
}

template <class BlockType, class ViewType>
typename MatchThreeBoard<BlockType, ViewType>::COLORTYPE
MatchThreeBoard<BlockType, ViewType>::drawFillColor() {
    // The queue is topped up after every check, so it is empty only before the first; only then is a
    // colour drawn here, and a seeded run keeps its sequence.
    if (this->mFillBlocks.empty()) return this->randomColor();
    const COLORTYPE next = this->mFillBlocks.front();
    this->mFillBlocks.pop_front();
    return next;
}

template <class BlockType, class ViewType>
void MatchThreeBoard<BlockType, ViewType>::_subCheck(int x, int y, COLORTYPE color,
                                                     std::vector<bool>& visited,
                                                     std::vector<POSITION>& list) const {
    const int w = this->XCounts;
    const int h = this->YCounts;
    const auto index = static_cast<std::size_t>(x * h + y);
    if (visited[index]) return;
    visited[index] = true;
    if (this->getColor(x, y) != color) return;
    list.emplace_back(x, y);
    if (y > 0) _subCheck(x, y - 1, color, visited, list);
    _subCheck((x - 1 + w) % w, y, color, visited, list);
    if (y < h - 1) _subCheck(x, y + 1, color, visited, list);
    _subCheck((x + 1) % w, y, color, visited, list);
}

}  // namespace ringshot::prototypes
