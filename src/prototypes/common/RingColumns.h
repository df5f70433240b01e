#pragma once

#include <vector>

#include "game/board/Array2D.h"
#include "platform/engine/Ref.h"

namespace ringshot::prototypes {

// The column rule of the column-filling rings, on a grid of cells (x wraps, y does not). Block is a
// RingBlock kind; the board decides how a deleted column scores and how a block moves into a cell.
template <class Block>
struct RingColumns {
    using Grid = Array2D<Ref<Block>>;

    static int wrap(int x, int width) { return width > 0 ? ((x % width) + width) % width : 0; }

    static bool isFull(const Grid& cells, int x) {
        for (int y = 0; y < cells.height(); ++y)
            if (!cells(x, y)) return false;
        return true;
    }

    // Every full column is destroyed; the columns after it on the side of increasing index, up to half
    // the ring, shift one step toward it, and the same index is examined again, since it now holds its
    // former neighbour. `deleted(blocks)` sees the column's blocks, bottom first, before they go;
    // `moved(block, x, y)` is told the block's new cell, which the grid already holds.
    template <class Deleted, class Moved>
    static int CheckLine(Grid& cells, Deleted deleted, Moved moved) {
        const int width = cells.width();
        int count = 0;
        for (int a = 0; a < width; ++a) {
            while (cells.height() > 0 && isFull(cells, a)) {
                std::vector<Block*> column;
                for (int y = 0; y < cells.height(); ++y) column.push_back(cells(a, y).get());
                deleted(column);
                for (int y = 0; y < cells.height(); ++y) {
                    if (Block* block = cells(a, y).get()) block->DestroySelf();
                    cells(a, y) = nullptr;
                }
                for (int c = a; c <= a + width / 2 - 1; ++c)
                    for (int y = 0; y < cells.height(); ++y) {
                        const int from = wrap(c, width);
                        const int to = wrap(c - 1, width);
                        Block* block = cells(from, y).get();
                        if (!block) continue;
                        cells(from, y) = nullptr;
                        cells(to, y) = block;
                        moved(block, to, y);
                    }
                ++count;
            }
        }
        return count;
    }
};

}  // namespace ringshot::prototypes
