#pragma once

#include <cstdint>

namespace ringshot::classic {

// The cell types of the classic mode's ring, which the bracket and match prototypes reuse: a block's
// colour and a cell's place. PuzzleBoard names them COLORTYPE and POSITION.
struct ClassicCellTypes {
    // The eight playable colours form a wheel: the complement of c is (c + 4) mod 8.
    enum class COLORTYPE : std::int32_t {
        RED = 0,
        MAGENTA = 1,
        YELLOW = 2,
        WHITE = 3,
        CYAN = 4,
        GREEN = 5,
        BLUE = 6,
        BLACK = 7,
        NONE = 8,
    };

    // A cell (x, y), or one of the codes that are not cells: (-1, -1) the hand, (-2, i) reward slot i,
    // (-3, -3) gone from the ring.
    struct POSITION {
        int X = 0;
        int Y = 0;
        constexpr POSITION() = default;
        constexpr POSITION(int x, int y) : X(x), Y(y) {}
        friend constexpr bool operator==(const POSITION&, const POSITION&) = default;
    };
};

}  // namespace ringshot::classic
