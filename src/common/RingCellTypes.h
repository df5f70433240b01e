#pragma once

#include <cstdint>

namespace ringshot {

// The cell types of the main mode's ring: a block's colour and a cell's place. The board, the tutorial,
// the bots and the prototypes share them; PuzzleRBaseSystem names them COLORTYPE and POSITION.
struct RingCellTypes {
    enum class COLORTYPE : std::int32_t {
        NONE = 0,
        RED = 1,
        GREEN = 2,
        BLUE = 3,
        YELLOW = 4,
        BLACK = 5,
        WHITE = 6,
        COIN = 7,
    };

    struct POSITION {
        int x = 0;
        int y = 0;
        POSITION() = default;
        POSITION(int _x, int _y) : x(_x), y(_y) {}
        friend bool operator==(const POSITION&, const POSITION&) = default;
    };
};

}  // namespace ringshot
