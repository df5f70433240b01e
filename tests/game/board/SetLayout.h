#pragma once

#include <array>

#include "game/board/PuzzleRBlockSet.h"

namespace ringshot::test {

// Which block sits in each of a held set's four cells, so a test can tell a left turn from a right one.
using SetLayout = std::array<std::array<PuzzleRBlock*, 2>, 2>;

inline SetLayout layoutOf(const PuzzleRBlockSet& set) {
    SetLayout layout{};
    for (int i = 0; i < 2; ++i)
        for (int j = 0; j < 2; ++j) layout[i][j] = set.GetBlock(i, j);
    return layout;
}

}  // namespace ringshot::test
